#include "SeqTrans_Stacker.h"

#include "SeqUtility.h"
#include "base/Constants.h"
#include "data/MemoryData.h"

#include <QHash>

#include <algorithm>
#include <array>

namespace Quillon::Logic {

namespace {

using TokenList = Corvane::TmEntityList<TmSeqTokenInfo>;

// The texts of the one-character tokens, made once and shared by every stack list.
const QString& oneCharText(QChar c)
{
    static const std::array<QString, 128> texts = [] {
        std::array<QString, 128> made;
        for (std::size_t i = 0; i < made.size(); ++i)
            made[i] = QString(QChar(static_cast<char16_t>(i)));
        return made;
    }();
    return texts[c.unicode()];
}

// Adds tokens as AddSeqTokenToList does, finding a token already listed through a hash, so a long
// sequence of many distinct tokens stays linear.
class TokenAdder
{
public:
    explicit TokenAdder(TokenList& list)
        : FList(list)
    {
        FCharIndex.fill(-1);
        for (int i = FList.Count() - 1; i >= 0; --i) {
            const QString& name = FList[i].Name;
            if (name.size() == 1 && name[0].unicode() < FCharIndex.size())
                FCharIndex[name[0].unicode()] = i;
            else
                FIndex.insert(name, i);
        }
    }

    /** @brief A one-character token, found without making a text of it. */
    void Add(QChar c)
    {
        if (c.unicode() >= FCharIndex.size()) {
            AddNamed(QString(c));
            return;
        }
        int& index = FCharIndex[c.unicode()];
        if (index < 0) {
            index = static_cast<int>(FList.Count());
            FList.Emplace(oneCharText(c), 0);
        }
        FList[index].Count += 1;
    }

    void Add(const QString& name)
    {
        if (name.size() == 1)
            Add(name[0]);
        else if (!name.isEmpty())
            AddNamed(name);
    }

private:
    void AddNamed(const QString& name)
    {
        const auto it = FIndex.constFind(name);
        if (it != FIndex.cend()) {
            FList[*it].Count += 1;
            return;
        }
        FIndex.insert(name, FList.Count());
        FList.Emplace(name, 1);
    }

    TokenList& FList;
    // One-character tokens (the residues of one-letter code) by their code; longer ones by name.
    std::array<int, 128> FCharIndex;
    QHash<QString, int> FIndex;
};

// A salt is everything after the first "*"; it is counted once and cut off.
void takeSalt(QString& s, TokenAdder& list)
{
    const qsizetype star = s.indexOf(u'*');
    if (star < 0)
        return;
    list.Add(s.mid(star + 1));
    s.truncate(star);
}

QString withoutTermini(const QString& content)
{
    QString c = content;
    SeqUtility::RemoveTerm3(c);
    return c;
}

void stackOneLetter(TokenAdder& list, QString s)
{
    // A plain chain of residue codes (no salt, group, branch, repeat, bridge or pseudo residue) is
    // counted letter by letter; the steps below would leave it as it is.
    const bool plain = std::none_of(s.cbegin(), s.cend(), [](QChar c) {
        switch (c.unicode()) {
        case u'*':
        case u'-':
        case u'(':
        case u')':
        case u'[':
        case u']':
        case u'<':
        case u'>':
            return true;
        default:
            return false;
        }
    });
    if (plain) {
        for (const QChar c : std::as_const(s))
            if (c != u' ')
                list.Add(c);
        return;
    }
    takeSalt(s, list);
    if (s.contains(u'-'))
        SeqUtility::RemoveTerm3(s);

    s = SeqUtility::ExpandRepeat(s, 1);
    // A protecting group stands apart; a branch of residues joins the chain.
    s = SeqUtility::ReplaceEnclosed(s, u'(', u')', [](const QString& content) {
        const QString c = withoutTermini(content);
        return SeqUtility::IsProtectionGroup(c) ? u'-' + c + u'-' : c;
    });
    SeqUtility::CollapseSeparators(s);
    SeqUtility::ReduceCyclic(s);

    QStringList pseudo;
    SeqUtility::DeleteEnclosed(s, u'<', u'>', &pseudo);
    for (const QString& token : pseudo)
        list.Add(token);

    if (s.contains(u'-')) {
        QString rest;
        for (const QString& piece : s.split(u'-')) {
            if (SeqUtility::IsGroup(piece))
                list.Add(piece);
            else
                rest += piece;
        }
        s = rest;
    }
    for (const QChar c : std::as_const(s))
        if (c != u' ' && c != u'-')
            list.Add(c);
}

void stackThreeLetter(TokenAdder& list, QString s)
{
    takeSalt(s, list);
    SeqUtility::ReduceCyclic(s);
    SeqUtility::RemoveTerm3(s);

    s = SeqUtility::ExpandRepeat(s, 3);
    s = SeqUtility::ReplaceEnclosed(
        s, u'(', u')', [](const QString& content) { return u'-' + withoutTermini(content) + u'-'; });
    SeqUtility::CollapseSeparators(s);
    s.replace(u'<', u'-');
    s.replace(u'>', u'-');

    // One-character pieces ("D", "L", "p") are prefixes of the token that follows them.
    const QStringList pieces = s.split(u'-');
    QString prefix;
    const auto add = [&](const QString& piece) {
        list.Add(prefix.isEmpty() ? piece : prefix + u'-' + piece);
        prefix.clear();
    };
    for (qsizetype i = 0; i + 1 < pieces.size(); ++i) {
        const QString& piece = pieces[i];
        if (piece.size() == 1)
            prefix = piece;
        else if (piece.size() > 1 && !piece.trimmed().isEmpty())
            add(piece);
    }
    const QString last = pieces.last().trimmed();
    if (!last.isEmpty())
        add(last);
    else if (!prefix.isEmpty())
        // A one-letter group at the end, such as Z in Lys(Z), has nothing to prefix: it counts on its own.
        list.Add(prefix);
}

} // namespace

void TmSeqTrans_Stacker::SeqToStackList(TokenList& aSeqTokenInfoList, const QString& ASeq, int CodeBase) const
{
    TokenAdder adder(aSeqTokenInfoList);
    if (CodeBase == 1)
        stackOneLetter(adder, ASeq);
    else if (CodeBase == 3)
        stackThreeLetter(adder, ASeq);
}

double TmSeqTrans_Stacker::StackListToMW(const TokenList& aSeqTokenInfoList, const Database::TmMemoryData& AminoTable,
    const Database::TmMemoryData& GroupTable, const Database::TmMemoryData& /*ElementTable*/) const
{
    const int mwCol = AminoTable.FindField(QStringLiteral("MW"));
    const int addOnCol = GroupTable.FindField(QStringLiteral("Add_On"));
    double sum = 0;
    qint64 residues = 0;
    for (const TmSeqTokenInfo& token : aSeqTokenInfoList) {
        const int aminoRow = mwCol < 0 ? -1 : AminoTable.FindKey(token.Name);
        if (aminoRow >= 0) {
            sum += AminoTable.AsFloat(aminoRow, mwCol) * token.Count;
            residues += token.Count;
        }
        const int groupRow = addOnCol < 0 ? -1 : GroupTable.FindKey(token.Name);
        if (groupRow >= 0)
            sum += GroupTable.AsFloat(groupRow, addOnCol) * token.Count;
    }
    sum -= PeptideBondWaterMW(residues);
    return sum;
}

} // namespace Quillon::Logic
