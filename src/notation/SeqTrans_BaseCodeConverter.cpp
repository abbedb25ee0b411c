#include "SeqTrans_BaseCodeConverter.h"

#include "Definition.h"
#include "EnclosePairFinder.h"
#include "SeqUtility.h"
#include "data/MemoryData.h"

#include <QStringList>

#include <optional>

namespace Quillon::Logic {

using Database::TmMemoryData;

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

/** @return the index just past the run of digits that starts at from (from itself when there is none). */
qsizetype digitsEnd(const QString& s, qsizetype from)
{
    while (from < s.size() && isDigit(s.at(from)))
        ++from;
    return from;
}

/** @return the index of the ")" that closes the "(" at open; the content is handed back in content. */
qsizetype matchingParenthesis(const QString& s, qsizetype open, QString& content)
{
    TmEnclosePairFinder finder(QStringLiteral("("), QStringLiteral(")"));
    // The "(" stands at open, so the finder takes this very pair (or raises for an unclosed one).
    finder.Find(s, static_cast<int>(open) + 1);
    content = finder.EncloseContent;
    return finder.iEncloseEnd - 1;
}

/** @return the index of the ">" that closes the pseudo residue opened at open. */
qsizetype closingAngle(const QString& s, qsizetype open)
{
    const qsizetype close = s.indexOf(u'>', open + 1);
    // The bracket check only counts brackets, so a "<" can still come after the last ">".
    if (close < 0)
        throw Corvane::Exception(TmEnclosePairFinder::UnbalancedMessage(s));
    return close;
}

/**
 * One conversion run. Parenthesised content is converted by recursion, one level per nesting level of
 * the text, so the depth is counted and bounded: a pathological text must not exhaust the stack.
 */
class TmCodeConversion
{
public:
    explicit TmCodeConversion(const TmMemoryData& tbl321)
        : Ftbl321(tbl321)
    {
    }

    QString Seq123(const QString& ASeq, int depth);
    QString Seq321(const QString& ASeq, int depth);

private:
    QString Piece123(const QString& APiece, int depth);
    std::optional<QString> Code1Of(const QString& ACode3);

    const TmMemoryData& Ftbl321;
};

void checkDepth(int depth)
{
    if (depth > TmSeqTrans_BaseCodeConverter::MaxNestingDepth)
        throw Corvane::Exception(QStringLiteral("Sequence nested too deeply: more than %1 levels of parentheses.")
                                     .arg(TmSeqTrans_BaseCodeConverter::MaxNestingDepth));
}

QString TmCodeConversion::Seq123(const QString& ASeq, int depth)
{
    checkDepth(depth);
    if (SeqUtility::GetSeqCodeBase(ASeq) != 1)
        return ASeq;

    QString s = ASeq;
    QString salt;
    const qsizetype star = s.indexOf(u'*');
    const bool hasSalt = star >= 0;
    if (hasSalt) {
        salt = s.mid(star + 1);
        s.truncate(star);
    }

    if (!s.contains(u'-')) {
        QString t = Piece123(s, depth);
        if (t.isEmpty())
            return t;
        if (!t.startsWith(u'(') && !t.startsWith(u'['))
            t.prepend(QStringLiteral("H-"));
        if (!t.endsWith(u')') && !t.endsWith(u']'))
            t.append(QStringLiteral("-OH"));
        if (hasSalt)
            t += u'*' + salt;
        return t;
    }

    // Up to three parts: an N-terminal part, a middle part and a C-terminal part. A "-" inside a side
    // chain or branch does not cut: the first cut must come before the first "(", the second after the
    // last ")".
    QStringList parts;
    const qsizetype firstDash = s.indexOf(u'-');
    const qsizetype firstOpen = s.indexOf(u'(');
    if (firstOpen < 0 || firstDash < firstOpen) {
        parts << s.left(firstDash);
        s.remove(0, firstDash + 1);
    }
    const qsizetype lastDash = s.lastIndexOf(u'-');
    if (lastDash >= 0 && lastDash > s.lastIndexOf(u')')) {
        parts << s.left(lastDash);
        s.remove(0, lastDash + 1);
    }
    if (!s.isEmpty())
        parts << s;

    QString t;
    if (parts.size() == 2) {
        // One end carries a group: the free terminus goes on the other end.
        if (SeqUtility::IsGroup(parts.at(0)))
            t = parts.at(0) + u'-' + Piece123(parts.at(1), depth) + QStringLiteral("-OH");
        else
            t = QStringLiteral("H-") + Piece123(parts.at(0), depth) + u'-' + parts.at(1);
    } else {
        QStringList converted;
        for (const QString& part : std::as_const(parts))
            converted << (SeqUtility::IsGroup(part) ? part : Piece123(part, depth));
        t = converted.join(u'-');
    }
    if (hasSalt)
        t += u'*' + salt;
    return t;
}

QString TmCodeConversion::Piece123(const QString& APiece, int depth)
{
    const QString p = APiece.trimmed();
    QString t;
    qsizetype i = 0;
    while (i < p.size()) {
        const QChar c = p.at(i);
        switch (c.unicode()) {
        case u'<': {
            const qsizetype close = closingAngle(p, i);
            t += QStringView(p).mid(i, close - i + 1);
            i = close + 1;
            break;
        }
        case u'(': {
            QString content;
            const qsizetype close = matchingParenthesis(p, i, content);
            const qsizetype end = digitsEnd(p, close + 1);
            if (end > close + 1) {
                // A repeat: its unit is one-letter text of the same kind.
                t += u'(' + Piece123(content, depth + 1) + u')' + p.mid(close + 1, end - close - 1);
            } else {
                QString inner = content;
                SeqUtility::RemoveTerm3(inner);
                if (SeqUtility::IsProtectionGroup(inner)) {
                    t += u'(' + inner + u')';
                } else {
                    // A branch is a chain of its own: it gets its C-terminus, but its N-terminus is the
                    // side chain it hangs on.
                    QString branch = Seq123(inner, depth + 1);
                    SeqUtility::RemoveTerm3L(branch);
                    t += u'(' + branch + u')';
                }
            }
            i = end;
            break;
        }
        case u'*':
            t += QStringView(p).mid(i);
            i = p.size();
            break;
        case u')':
        case u']':
        case u'>':
            t += c;
            ++i;
            break;
        case u'[':
            if (!t.isEmpty())
                t += u'-';
            t += c;
            ++i;
            break;
        default: {
            const QString x = SeqUtility::Residue123(QString(c), Ftbl321);
            if (t.isEmpty() || t.endsWith(u'(') || t.endsWith(u'>') || t.endsWith(u'['))
                t += x;
            else
                t += u'-' + x;
            ++i;
            break;
        }
        }
    }
    if (t.endsWith(u'-'))
        t.chop(1);
    return t;
}

std::optional<QString> TmCodeConversion::Code1Of(const QString& ACode3)
{
    const int col = Ftbl321.FindField(QStringLiteral("Code3"));
    const int row = col < 0 ? -1 : Ftbl321.FindValue(col, ACode3);
    if (row < 0)
        return std::nullopt;
    return Ftbl321.Text(row, Ftbl321.FieldIndex(QStringLiteral("Code1"))).trimmed();
}

QString TmCodeConversion::Seq321(const QString& ASeq, int depth)
{
    checkDepth(depth);
    if (SeqUtility::GetSeqCodeBase(ASeq) != 3)
        return ASeq;
    QString s = ASeq.trimmed();
    if (s.isEmpty())
        return s;
    SeqUtility::RemoveTerm3(s);
    SeqUtility::RemoveDL3(s);

    QString t;
    const auto appendToken = [&](const QString& token) {
        // "H" and "OH" are free termini that the outer strip did not reach (before a salt, for instance).
        if (token.isEmpty() || token == QLatin1String("H") || token == QLatin1String("OH"))
            return;
        const QString code = SeqUtility::Residue321(token, Ftbl321);
        // A token kept as written (a group, a residue without a one-letter code) stands between
        // separators, so the one-letter text reads back: "A-Hyp-G", not "AHyp-G".
        if (code == token && !t.isEmpty() && !t.endsWith(u'-') && !t.endsWith(u'(') && !t.endsWith(u'[')
            && !t.endsWith(u'<'))
            t += u'-';
        t += code;
        if (code == token)
            t += u'-';
    };
    const auto isDelimiter = [&s](qsizetype i) {
        const QChar c = s.at(i);
        switch (c.unicode()) {
        case u'[':
        case u']':
        case u'(':
        case u')':
        case u'<':
        case u'>':
        case u'*':
        case u'-':
            return true;
        default:
            return isDigit(c) && i > 0 && s.at(i - 1) == u')';
        }
    };

    qsizetype tokenStart = 0;
    qsizetype i = 0;
    while (true) {
        while (i < s.size() && !isDelimiter(i))
            ++i;
        if (i >= s.size())
            break;
        appendToken(s.mid(tokenStart, i - tokenStart));
        const QChar c = s.at(i);
        if (c == u'[' || c == u']' || isDigit(c))
            t += c;
        if (c == u'<') {
            const qsizetype close = closingAngle(s, i);
            t += QStringView(s).mid(i, close - i + 1);
            i = close + 1;
            tokenStart = i;
            continue;
        }
        if (c == u'(') {
            QString content;
            const qsizetype close = matchingParenthesis(s, i, content);
            const qsizetype end = digitsEnd(s, close + 1);
            if (end > close + 1) {
                t += u'(' + Seq321(content, depth + 1) + u')' + s.mid(close + 1, end - close - 1);
            } else {
                SeqUtility::RemoveTerm3(content);
                if (SeqUtility::IsProtectionGroup(content))
                    t += u'(' + content + u')';
                else
                    t += u'(' + Seq321(content, depth + 1) + u')';
            }
            // The next token starts right after the ")" or the repeat count.
            i = end;
            tokenStart = i;
            continue;
        }
        if (c == u'*') {
            // The salt ends the sequence: it is copied as written, and no final token follows it. A group
            // just before it keeps no separator ("Ac-A-NH2*DCHA").
            if (t.endsWith(u'-'))
                t.chop(1);
            t += QStringView(s).mid(i);
            return t;
        }
        ++i;
        tokenStart = i;
    }

    const QString token = s.mid(tokenStart);
    const std::optional<QString> code = token.size() == 3 ? Code1Of(token) : std::nullopt;
    if (code)
        t += *code;
    else if (t.isEmpty() || t.endsWith(u'-'))
        t += token;
    else
        t += u'-' + token;
    if (t.endsWith(u'-'))
        t.chop(1);
    return t;
}

} // namespace

QString TmSeqTrans_BaseCodeConverter::Seq123(const QString& ASeq, const TmMemoryData& tbl321) const
{
    return TmCodeConversion(tbl321).Seq123(ASeq, 0);
}

QString TmSeqTrans_BaseCodeConverter::Seq321(const QString& ASeq, const TmMemoryData& tbl321) const
{
    return TmCodeConversion(tbl321).Seq321(ASeq, 0);
}

} // namespace Quillon::Logic
