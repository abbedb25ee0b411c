#include "SeqUtility.h"

#include "Definition.h"
#include "EnclosePairFinder.h"
#include "MessageBox.h"
#include "data/AEDB.h"

#include <QStringList>

namespace Quillon::Logic {

using Database::AEDBOrNull;
using Database::TmMemoryData;

namespace {

bool lookup(TmMemoryData Database::TmAEDB::*table, const QString& key)
{
    Database::TmAEDB* db = AEDBOrNull();
    if (!db || key.isEmpty())
        return false;
    return ((*db).*table).Locate(key) >= 0;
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

bool SeqUtility::IsAcid(const QString& ARes, TmMemoryData& GroupTable)
{
    if (ARes.isEmpty() || GroupTable.FieldCount() < 3)
        return false;
    const int row = GroupTable.Locate(ARes);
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
    for (QChar& c : s) {
        switch (c.unicode()) {
        case u'(':
        case u')':
        case u'*':
        case u'.':
        case u'<':
        case u'>':
        case u'[':
        case u']':
            c = u'-';
            break;
        default:
            break;
        }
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

void SeqUtility::DeleteEnclosed(QString& ASeq, QChar cOpen, QChar cClose)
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
        if (c == cClose)
            --depth;
    }
    if (depth > 0)
        throw Corvane::Exception(TmEnclosePairFinder::UnbalancedMessage(out + ASeq.mid(groupStart)));
    ASeq = out;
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
    const auto check = [&](QChar open, QChar close) {
        if (ASeq.count(open) != ASeq.count(close))
            errorMsg += QStringLiteral("Count Of \"%1\" Is Not Equal To \"%2\".\r\n").arg(open).arg(close);
    };
    check(u'(', u')');
    check(u'[', u']');
    check(u'<', u'>');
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
