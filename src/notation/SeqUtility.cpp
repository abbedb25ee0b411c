#include "SeqUtility.h"

#include "Definition.h"
#include "EnclosePairFinder.h"
#include "MessageBox.h"
#include "data/AEDB.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace Quillon::Logic {

using Database::AEDBOrNull;
using Database::TmMemoryData;

namespace {

const QString formulaColumn = QStringLiteral("Formula");

bool isPieceSeparator(QChar c)
{
    switch (c.unicode()) {
    case u'(':
    case u')':
    case u'*':
    case u'.':
    case u'<':
    case u'>':
    case u'[':
    case u']':
        return true;
    default:
        return false;
    }
}

bool hasCyclicBracket(const QString& ASeq)
{
    return ASeq.contains(u'[') || ASeq.contains(u']');
}

bool lookup(TmMemoryData Database::TmAEDB::*table, const QString& key)
{
    Database::TmAEDB* db = AEDBOrNull();
    if (!db || key.isEmpty())
        return false;
    return ((*db).*table).FindKey(key) >= 0;
}

// Removes every occurrence of a two-character pattern, including those that the removals bring
// together, in one pass; the pattern cannot overlap itself, so the result is that of deleting the
// first occurrence again and again.
void removePairRepeatedly(QString& text, QChar first, QChar second)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : std::as_const(text)) {
        if (c == second && !out.isEmpty() && out.back() == first)
            out.chop(1);
        else
            out += c;
    }
    text = out;
}

/** Bracket pairs of one kind, matched as the pair finder matches them, ordered by their opening position. */
struct BracketPairs
{
    std::vector<std::pair<qsizetype, qsizetype>> Pairs; // only those before the first unclosed opener
    qsizetype FirstUnclosed = -1;
};

BracketPairs findPairs(const QString& text, QChar open, QChar close)
{
    BracketPairs result;
    std::vector<qsizetype> stack;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == open) {
            stack.push_back(i);
        } else if (c == close && !stack.empty()) {
            result.Pairs.emplace_back(stack.back(), i);
            stack.pop_back();
        }
    }
    std::sort(result.Pairs.begin(), result.Pairs.end());
    if (!stack.empty()) {
        // The finder works pair by pair from the left and stops at the first opener it cannot close;
        // every pair before it lies wholly before it.
        result.FirstUnclosed = stack.front();
        std::erase_if(result.Pairs, [&](const auto& pair) { return pair.first > result.FirstUnclosed; });
    }
    return result;
}

std::int32_t parseCount(const QString& digits)
{
    bool ok = false;
    const qlonglong value = digits.toLongLong(&ok);
    if (!ok || value > std::numeric_limits<std::int32_t>::max())
        throw Corvane::EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(digits));
    return static_cast<std::int32_t>(value);
}

// Tokens and elements alike: the first item of that name gets the count, or a new item is appended.
template <class T> void addNamedCount(const QString& name, std::int32_t count, Corvane::TmEntityList<T>& list)
{
    if (name.isEmpty())
        return;
    for (T& item : list) {
        if (item.Name == name) {
            item.Count += count;
            return;
        }
    }
    list.Emplace(name, count);
}

[[noreturn]] void throwTooLong()
{
    throw Corvane::Exception(QStringLiteral("Repeat expansion too long: the sequence would exceed %1 characters.")
                                 .arg(SeqUtility::MaxExpandedLength));
}

// Reads a text left to right as a stack of frames: the text itself, and above it each rewrite still being
// read. A rewrite is read again from its start, which is what rescanning the rewritten text from its
// start would find, without the rescans.
class FrameReader
{
public:
    explicit FrameReader(const QString& text)
    {
        FFrames.push_back({ text, 0 });
        FOut.reserve(text.size());
    }

    /**
     * Copies the text up to the next opener out and stops at the opener, which stays unread.
     * @return false when everything has been read.
     */
    bool NextOpen(QChar cOpen)
    {
        while (!FFrames.empty()) {
            Frame& frame = FFrames.back();
            const qsizetype open = frame.Text.indexOf(cOpen, frame.Pos);
            if (open < 0) {
                FOut += QStringView(frame.Text).mid(frame.Pos);
                FFrames.pop_back();
                continue;
            }
            FOut += QStringView(frame.Text).mid(frame.Pos, open - frame.Pos);
            frame.Pos = open;
            return true;
        }
        return false;
    }

    /** @return the position of the closer matching the opener under the read position, in the top frame. */
    qsizetype MatchingClose(QChar cOpen, QChar cClose) const
    {
        const Frame& frame = FFrames.back();
        int depth = 1;
        for (qsizetype i = frame.Pos + 1; i < frame.Text.size(); ++i) {
            const QChar c = frame.Text.at(i);
            if (c == cOpen)
                ++depth;
            if (c == cClose && --depth == 0)
                return i;
        }
        // Only the text itself can be unbalanced: rewrites come from balanced parts. The message shows the
        // text as rewritten so far, as the pair finder sees it.
        QString source = FOut;
        for (auto it = FFrames.rbegin(); it != FFrames.rend(); ++it)
            source += QStringView(it->Text).mid(it->Pos);
        throw Corvane::Exception(TmEnclosePairFinder::UnbalancedMessage(source));
    }

    [[nodiscard]] const QString& Text() const { return FFrames.back().Text; }
    [[nodiscard]] qsizetype Pos() const { return FFrames.back().Pos; }
    /** Moves the read position of the top frame, copying the characters passed over out when asked. */
    void Advance(qsizetype to, bool copy)
    {
        Frame& frame = FFrames.back();
        if (copy)
            FOut += QStringView(frame.Text).mid(frame.Pos, to - frame.Pos);
        frame.Pos = to;
    }
    /** Reads a rewrite next; a result that would grow past the limit stops with an error. */
    void Push(QString text)
    {
        if (FOut.size() + text.size() > SeqUtility::MaxExpandedLength)
            throwTooLong();
        FFrames.push_back({ std::move(text), 0 });
    }
    [[nodiscard]] QString& Out() { return FOut; }

private:
    struct Frame
    {
        QString Text;
        qsizetype Pos = 0;
    };
    std::vector<Frame> FFrames;
    QString FOut;
};

} // namespace

bool SeqUtility::IsAmino(const QString& ARes)
{
    return lookup(&Database::TmAEDB::tblAmino, ARes);
}

bool SeqUtility::IsGroup(const QString& ARes)
{
    return lookup(&Database::TmAEDB::tblFrag, ARes);
}

bool SeqUtility::IsElement(const QString& ARes)
{
    return lookup(&Database::TmAEDB::tblElement, ARes);
}

bool SeqUtility::IsProtectionGroup(const QString& Content)
{
    QString s = Content;
    RemoveTerm3(s);
    return IsGroup(s);
}

bool SeqUtility::IsAcid(const QString& ARes, const TmMemoryData& GroupTable)
{
    if (ARes.isEmpty() || GroupTable.FieldCount() < 3)
        return false;
    const int row = GroupTable.FindKey(ARes);
    if (row < 0)
        return false;
    const QString formula = GroupTable.Text(row, 2);
    const qsizetype slash = formula.indexOf(u'/');
    const QString removed = slash < 0 ? formula : formula.mid(slash + 1);
    return removed != QLatin1String("OH");
}

int SeqUtility::GetSeqCodeBase(const QString& ASeq)
{
    QString s = ASeq;
    if (s.contains(u'-'))
        RemoveDL3(s);
    // Brackets, salts and dots separate pieces as "-" does. A plain chain has none: it is not copied.
    if (std::any_of(s.cbegin(), s.cend(), isPieceSeparator))
        for (QChar& c : s)
            if (isPieceSeparator(c))
                c = u'-';
    // One piece (a plain chain) is a residue, a group or neither; no list of pieces is made for it.
    if (!s.contains(u'-')) {
        if (IsAmino(s))
            return s.size() == 3 ? 3 : 1;
        return IsGroup(s) ? 3 : 1;
    }
    const QStringList pieces = s.split(u'-');
    for (const QString& piece : pieces)
        if (piece.size() == 3 && IsAmino(piece))
            return 3;
    int residues = 0;
    int groups = 0;
    for (const QString& piece : pieces) {
        if (IsAmino(piece))
            ++residues;
        if (IsGroup(piece))
            ++groups;
    }
    return residues == 0 && groups > 0 ? 3 : 1;
}

bool SeqUtility::RemoveTerm3L(QString& ASeq)
{
    if (ASeq.size() >= 2 && ASeq.startsWith(QLatin1String("H-"))) {
        ASeq.remove(0, 2);
        return true;
    }
    return false;
}

bool SeqUtility::RemoveTerm3R(QString& ASeq)
{
    if (ASeq.size() >= 3 && ASeq.endsWith(QLatin1String("-OH"))) {
        ASeq.chop(3);
        return true;
    }
    return false;
}

bool SeqUtility::RemoveTerm3(QString& ASeq)
{
    const bool left = RemoveTerm3L(ASeq);
    const bool right = RemoveTerm3R(ASeq);
    return left || right;
}

void SeqUtility::RemoveDL3(QString& ASeq)
{
    removePairRepeatedly(ASeq, u'D', u'-');
    removePairRepeatedly(ASeq, u'L', u'-');
}

QString SeqUtility::CleanEntryText(const QString& AText)
{
    const auto removed = [](QChar c) {
        const char16_t code = c.unicode();
        return code <= 31 || (code >= 127 && code <= 255) || code == u' ';
    };
    // A clean text, the usual case, is handed back as it is.
    const auto first = std::find_if(AText.cbegin(), AText.cend(), removed);
    if (first == AText.cend())
        return AText;
    QString result;
    result.reserve(AText.size());
    result.append(AText.constData(), first - AText.cbegin());
    for (auto it = first; it != AText.cend(); ++it)
        if (!removed(*it))
            result.append(*it);
    return result;
}

void SeqUtility::TrimAllWhiteSpace(QString& AText)
{
    AText.remove(u' ');
}

void SeqUtility::DeleteSalt(QString& ASeq)
{
    if (!ASeq.contains(u'*'))
        return;
    // Each salt runs from its "*" to the next ")" (which stays) or to the end of the text.
    QString out;
    out.reserve(ASeq.size());
    qsizetype from = 0;
    while (from < ASeq.size()) {
        const qsizetype star = ASeq.indexOf(u'*', from);
        if (star < 0) {
            out += QStringView(ASeq).mid(from);
            break;
        }
        out += QStringView(ASeq).mid(from, star - from);
        const qsizetype close = ASeq.indexOf(u')', star);
        if (close < 0)
            break;
        from = close;
        // The ")" itself is kept; copy it now so the next search starts behind it.
        out += u')';
        ++from;
    }
    ASeq = out;
}

void SeqUtility::DeleteEnclosed(QString& ASeq, QChar cOpen, QChar cClose, QStringList* aContents)
{
    if (!ASeq.contains(cOpen))
        return;
    // One pass that gives the text of deleting the leftmost pair again and again; an unclosed bracket
    // raises with the text as it stands by then, as the pair finder does.
    QString out;
    out.reserve(ASeq.size());
    int depth = 0;
    qsizetype groupStart = 0;
    for (qsizetype i = 0; i < ASeq.size(); ++i) {
        const QChar c = ASeq.at(i);
        if (depth == 0) {
            if (c == cOpen) {
                depth = 1;
                groupStart = i;
            } else {
                out += c;
            }
            continue;
        }
        if (c == cOpen)
            ++depth;
        if (c == cClose && --depth == 0 && aContents)
            aContents->append(ASeq.mid(groupStart + 1, i - groupStart - 1));
    }
    if (depth > 0)
        throw Corvane::Exception(TmEnclosePairFinder::UnbalancedMessage(out + ASeq.mid(groupStart)));
    ASeq = out;
}

QString SeqUtility::ReplaceEnclosed(
    const QString& ASeq, QChar cOpen, QChar cClose, const std::function<QString(const QString& content)>& replace)
{
    FrameReader reader(ASeq);
    while (reader.NextOpen(cOpen)) {
        const qsizetype open = reader.Pos();
        const qsizetype close = reader.MatchingClose(cOpen, cClose);
        QString replacement = replace(reader.Text().mid(open + 1, close - open - 1));
        reader.Advance(close + 1, false);
        reader.Push(std::move(replacement));
    }
    return reader.Out();
}

void SeqUtility::CollapseSeparators(QString& ASeq)
{
    if (!ASeq.contains(QLatin1String("--")))
        return;
    QString result;
    result.reserve(ASeq.size());
    for (const QChar c : std::as_const(ASeq))
        if (c != u'-' || result.isEmpty() || result.back() != u'-')
            result += c;
    ASeq = result;
}

void SeqUtility::DeleteSideChain(QString& ASeq)
{
    DeleteEnclosed(ASeq, u'(', u')');
}

void SeqUtility::DeletePseudo(QString& ASeq)
{
    DeleteEnclosed(ASeq, u'<', u'>');
}

bool SeqUtility::SeqCheck(const QString& ASeq, QString& errorMsg)
{
    errorMsg.clear();
    // One pass counts all three kinds of bracket.
    qsizetype counts[6] = {};
    for (const QChar c : ASeq) {
        switch (c.unicode()) {
        case u'(':
            ++counts[0];
            break;
        case u')':
            ++counts[1];
            break;
        case u'[':
            ++counts[2];
            break;
        case u']':
            ++counts[3];
            break;
        case u'<':
            ++counts[4];
            break;
        case u'>':
            ++counts[5];
            break;
        default:
            break;
        }
    }
    const auto check = [&](int kind, QChar open, QChar close) {
        if (counts[kind] != counts[kind + 1])
            errorMsg += QStringLiteral("Count Of \"%1\" Is Not Equal To \"%2\".\r\n").arg(open).arg(close);
    };
    check(0, u'(', u')');
    check(2, u'[', u']');
    check(4, u'<', u'>');
    return errorMsg.isEmpty();
}

bool SeqUtility::SeqCheck(const QString& ASeq, bool showErrorMsg)
{
    QString errorMsg;
    const bool ok = SeqCheck(ASeq, errorMsg);
    if (!ok && showErrorMsg)
        Corvane::MessageBox::Show(QStringLiteral("Validation Error"), errorMsg, Corvane::TmMsgDlgType::mtError);
    return ok;
}

} // namespace Quillon::Logic

namespace Quillon::Logic {

QString SeqUtility::ExpandRepeat(const QString& ASeq, int CodeBase)
{
    // An expansion is read again from its start, so repeats nested in a repeat and repeats that follow
    // are found as a rescan of the rewritten text would find them.
    FrameReader reader(ASeq);
    while (reader.NextOpen(u'(')) {
        const QString& text = reader.Text();
        const qsizetype open = reader.Pos();
        const qsizetype close = reader.MatchingClose(u'(', u')');
        qsizetype digitsEnd = close + 1;
        while (digitsEnd < text.size() && text.at(digitsEnd) >= u'0' && text.at(digitsEnd) <= u'9')
            ++digitsEnd;
        if (digitsEnd == close + 1) {
            // A side chain or branch: it stays, and its content is read on.
            reader.Advance(open + 1, true);
            continue;
        }
        const std::int32_t count = parseCount(text.mid(close + 1, digitsEnd - close - 1));
        const QString content = text.mid(open + 1, close - open - 1);
        const QString unit = CodeBase == 3 ? u'-' + content : content;
        if (static_cast<qint64>(unit.size()) * count + reader.Out().size() > MaxExpandedLength)
            throwTooLong();
        QString expansion = unit.repeated(count);
        reader.Advance(digitsEnd, false);
        reader.Push(std::move(expansion));
    }
    QString out = std::move(reader.Out());
    CollapseSeparators(out);
    if (out.startsWith(u'-'))
        out.remove(0, 1);
    return out;
}

bool SeqUtility::ReduceCyclic(QString& ASeq)
{
    if (ASeq.trimmed().isEmpty())
        return false;
    // Without a bracket there is nothing to reduce.
    if (!hasCyclicBracket(ASeq))
        return true;
    const int codeBase = GetSeqCodeBase(ASeq);
    const bool beganWithBracket = ASeq.startsWith(u'[');
    const bool endedWithBracket = ASeq.endsWith(u']');
    const BracketPairs found = findPairs(ASeq, u'[', u']');

    QString s = ASeq;
    for (const auto& [open, close] : found.Pairs) {
        s[open] = QChar(0);
        s[close] = QChar(0);
    }
    // Brackets of the pairs handled are marked; one-letter code drops them, three-letter code writes "-".
    const auto rewrite = [codeBase](QString text) {
        if (codeBase == 3)
            text.replace(QChar(0), u'-');
        else
            text.remove(QChar(0));
        return text;
    };
    if (found.FirstUnclosed >= 0) {
        // The unclosed part keeps its brackets as written.
        ASeq = rewrite(s.left(found.FirstUnclosed)) + ASeq.mid(found.FirstUnclosed);
        throw Corvane::Exception(TmEnclosePairFinder::UnbalancedMessage(ASeq));
    }
    ASeq = rewrite(s);
    if (codeBase == 3) {
        if (beganWithBracket)
            ASeq.prepend(u'H');
        if (endedWithBracket)
            ASeq.append(QStringLiteral("OH"));
    }
    return true;
}

void SeqUtility::GetBothBridgeCount(
    const QString& ASeq, std::int32_t& amideBridgeCount, std::int32_t& disulfideBridgeCount)
{
    if (!hasCyclicBracket(ASeq)) {
        amideBridgeCount = 0;
        disulfideBridgeCount = 0;
        return;
    }
    const int width = GetSeqCodeBase(ASeq);
    const QString key = width == 3 ? QStringLiteral("CYS") : QStringLiteral("C");
    const BracketPairs found = findPairs(ASeq, u'[', u']');
    QString s = ASeq;
    std::int32_t cysStart = 0;
    std::int32_t otherStart = 0;
    std::int32_t cysEnd = 0;
    for (const auto& [open, close] : found.Pairs) {
        // Brackets of the pairs counted before are blanks by now, as the counting leaves them.
        if (s.mid(open + 1, width).toUpper() == key)
            ++cysStart;
        else
            ++otherStart;
        if (close - width >= 0 && s.mid(close - width, width).toUpper() == key)
            ++cysEnd;
        s[open] = u' ';
        s[close] = u' ';
    }
    if (found.FirstUnclosed >= 0)
        throw Corvane::Exception(TmEnclosePairFinder::UnbalancedMessage(s));
    disulfideBridgeCount = std::min(cysStart, cysEnd);
    amideBridgeCount = cysStart + otherStart - disulfideBridgeCount;
}

QString SeqUtility::Residue321(const QString& AResi, const TmMemoryData& tbl321)
{
    QString r = AResi.trimmed();
    RemoveDL3(r);
    const int col = tbl321.FindField(QStringLiteral("Code3"));
    const int row = col < 0 || r.isEmpty() ? -1 : tbl321.FindValue(col, r);
    if (row < 0)
        return r;
    return tbl321.Text(row, tbl321.FieldIndex(QStringLiteral("Code1"))).trimmed();
}

QString SeqUtility::Residue123(const QString& AResi, const TmMemoryData& tbl321)
{
    const QString r = AResi.trimmed();
    const int col = tbl321.FindField(QStringLiteral("Code1"));
    const int row = col < 0 || r.isEmpty() ? -1 : tbl321.FindValue(col, r);
    if (row < 0)
        return r;
    return tbl321.Text(row, tbl321.FieldIndex(QStringLiteral("Code3")));
}

void SeqUtility::AddSeqTokenToList(
    const QString& AName, std::int32_t ACount, Corvane::TmEntityList<TmSeqTokenInfo>& aSeqTokenInfoList)
{
    addNamedCount(AName, ACount, aSeqTokenInfoList);
}

void SeqUtility::GetElementList(const QString& AFormula, Corvane::TmEntityList<TmElementInfo>& aElementInfoList)
{
    const qsizetype slash = AFormula.indexOf(u'/');
    if (slash < 0) {
        ParseElementList(AFormula, 1, aElementInfoList);
        return;
    }
    ParseElementList(AFormula.left(slash), 1, aElementInfoList);
    ParseElementList(AFormula.mid(slash + 1), -1, aElementInfoList);
}

void SeqUtility::ParseElementList(
    const QString& AResidue, int iSign, Corvane::TmEntityList<TmElementInfo>& aElementInfoList)
{
    const QString& t = AResidue;
    qsizetype i = 0;
    while (i < t.size()) {
        qsizetype symbolLength = 1;
        if (i + 1 < t.size()) {
            const QChar second = t.at(i + 1);
            if (second >= u'a' && second <= u'z')
                symbolLength = 2;
        }
        const QString symbol = t.mid(i, symbolLength);
        i += symbolLength;
        const qsizetype digitsStart = i;
        while (i < t.size() && t.at(i) >= u'0' && t.at(i) <= u'9')
            ++i;
        const std::int32_t count = i == digitsStart ? 1 : parseCount(t.mid(digitsStart, i - digitsStart));
        AddElementInfoToList(symbol, iSign * count, aElementInfoList);
    }
}

void SeqUtility::AddElementInfoToList(
    const QString& AName, std::int32_t ACount, Corvane::TmEntityList<TmElementInfo>& aElementInfoList)
{
    addNamedCount(AName, ACount, aElementInfoList);
}

void SeqUtility::ResidueListToElementList(const Corvane::TmEntityList<TmSeqTokenInfo>& aSeqTokenInfoList,
    Corvane::TmEntityList<TmElementInfo>& aElementInfoList)
{
    Database::TmAEDB* db = AEDBOrNull();
    if (!db)
        return;
    qint64 residues = 0;
    for (const TmSeqTokenInfo& token : aSeqTokenInfoList) {
        QString formula;
        if (const auto amino = db->tblAmino.TextOf(token.Name, formulaColumn)) {
            formula = *amino;
            residues += token.Count;
        } else if (const auto group = db->tblFrag.TextOf(token.Name, formulaColumn)) {
            formula = *group;
        } else {
            continue;
        }
        if (token.Count <= 0 || formula.isEmpty())
            continue;
        // Adding the formula Count times is adding its atoms times Count.
        Corvane::TmEntityList<TmElementInfo> once;
        GetElementList(formula, once);
        for (const TmElementInfo& element : once) {
            const qint64 total = static_cast<qint64>(element.Count) * token.Count;
            if (total > std::numeric_limits<std::int32_t>::max() || total < std::numeric_limits<std::int32_t>::min())
                throw Corvane::EConvertError(QStringLiteral("Too many atoms of %1 in the formula.").arg(element.Name));
            AddElementInfoToList(element.Name, static_cast<std::int32_t>(total), aElementInfoList);
        }
    }
    if (residues > 0) {
        for (TmElementInfo& element : aElementInfoList) {
            if (element.Name == QLatin1String("H"))
                element.Count += static_cast<std::int32_t>(2 - 2 * residues);
            else if (element.Name == QLatin1String("O"))
                element.Count += static_cast<std::int32_t>(1 - residues);
        }
    }
}

void SeqUtility::SubtractBridgeElement(Corvane::TmEntityList<TmElementInfo>& aElementInfoList,
    std::int32_t amideBridgeCount, std::int32_t disulfideBridgeCount)
{
    if (amideBridgeCount <= 0 && disulfideBridgeCount <= 0)
        return;
    for (TmElementInfo& element : aElementInfoList) {
        if (element.Name == QLatin1String("H"))
            element.Count -= 2 * (amideBridgeCount + disulfideBridgeCount);
        else if (element.Name == QLatin1String("O"))
            element.Count -= amideBridgeCount;
    }
}

bool SeqUtility::AllFormulaExist(const Corvane::TmEntityList<TmSeqTokenInfo>& aSeqTokenInfoList)
{
    Database::TmAEDB* db = AEDBOrNull();
    const auto fail = [](const QString& text) {
        Corvane::MessageBox::Information(text);
        return false;
    };
    for (const TmSeqTokenInfo& token : aSeqTokenInfoList) {
        const QString quoted = QStringLiteral("'") + token.Name + QStringLiteral("'");
        const bool residue = IsAmino(token.Name);
        const bool group = IsGroup(token.Name);
        if (residue && group)
            return fail(QStringLiteral("Residue : ") + quoted
                + QStringLiteral(" is in both Amino Acid and Fragment databases."));
        if (residue) {
            const QString formula = db->tblAmino.TextOf(token.Name, formulaColumn).value_or(QString());
            if (formula.trimmed().isEmpty())
                return fail(QStringLiteral("No formula has been provided for residue : ") + quoted
                    + QStringLiteral(" in Amino Acid database."));
        } else if (group) {
            const QString formula = db->tblFrag.TextOf(token.Name, formulaColumn).value_or(QString());
            if (formula.trimmed().isEmpty())
                return fail(QStringLiteral("No formula has been provided for fragment : ") + quoted
                    + QStringLiteral(" in Fragment database."));
        } else {
            return fail(
                QStringLiteral("Residue : ") + quoted + QStringLiteral(" is not in Amino Acid or Fragment database."));
        }
    }
    return true;
}

QStringList SeqUtility::CheckIsotopeFormula(const QString& AFormula)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?\\s*$"));
    QStringList problems;
    const qsizetype open = AFormula.count(u'[');
    const qsizetype close = AFormula.count(u']');
    const qsizetype colon = AFormula.count(u':');
    const qsizetype percent = AFormula.count(u'%');
    if (open != close)
        problems << QStringLiteral("Count Of \"[\" Is Not Equal To \"]\".");
    if (open != close || open != colon || open != percent)
        problems << QStringLiteral("Count Of \"[\", \"]\", \":\", \"%\" is not the same.");
    if (!problems.isEmpty())
        return problems;

    // Between a position and the next one, empty when the second comes first.
    const auto between = [](const QString& text, qsizetype from, qsizetype to) {
        return from < 0 || to <= from ? QString() : text.mid(from + 1, to - from - 1);
    };
    // A number must also fit a double: "1E999" would read as infinity and carry it into every mass.
    const auto isNumber
        = [](const QString& text) { return number.match(text).hasMatch() && std::isfinite(text.trimmed().toDouble()); };
    QString t = AFormula;
    while (t.contains(u'[')) {
        const qsizetype bracket = t.indexOf(u']');
        const qsizetype colonAt = t.indexOf(u':');
        const qsizetype percentAt = t.indexOf(u'%');
        const QString weight = between(t, bracket, colonAt);
        if (!isNumber(weight))
            problems << QStringLiteral("Isotope Weight: Entry ") + weight + QStringLiteral(" is not numeric.");
        const QString abundance = between(t, colonAt, percentAt);
        if (!isNumber(abundance))
            problems << QStringLiteral("Isotope Abundance%: Entry ") + abundance + QStringLiteral(" is not numeric.");
        // Out-of-order marks could leave an entry without a "%"; stop rather than loop for ever.
        if (percentAt < 0)
            break;
        t.remove(0, percentAt + 1);
    }
    return problems;
}

} // namespace Quillon::Logic
