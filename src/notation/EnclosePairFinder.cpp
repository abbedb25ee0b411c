/*
 * Finds an enclosed section: the first start character at or after a 1-based position, then the
 * end character that closes it, with nested pairs counted by depth. Find stores the 1-based
 * positions of both characters and the text between them in public fields for the caller to read.
 */
#include "EnclosePairFinder.h"

#include "Definition.h"

namespace Quillon::Logic {

TmEnclosePairFinder::TmEnclosePairFinder(const QString& encloseStartChar, const QString& encloseEndChar)
{
    if (encloseStartChar.size() != 1 || encloseEndChar.size() != 1)
        throw Corvane::Exception(QStringLiteral("Enclose Start/End Must Be Single Character: ") + encloseStartChar
            + QStringLiteral("/") + encloseEndChar);
    FEncloseStartChar = encloseStartChar.at(0);
    FEncloseEndChar = encloseEndChar.at(0);
}

QString TmEnclosePairFinder::UnbalancedMessage(const QString& source)
{
    return QStringLiteral("Unbalanced enclosing character count: ") + source;
}

bool TmEnclosePairFinder::Find(const QString& source, int iSearchStart)
{
    // The search start is 1-based, and 0 or negatives count as 1. Example: "a(b(c)d)e" from 1
    // finds "(" at index 1. The depth rises to 2 at index 3, drops to 1 at index 5 and reaches 0
    // at index 7. This gives iEncloseStart 2, iEncloseEnd 8 and content "b(c)d".
    const qsizetype start = source.indexOf(FEncloseStartChar, std::max(iSearchStart, 1) - 1);
    if (start < 0)
        return false;
    iEncloseStart = static_cast<int>(start) + 1;
    int depth = 1;
    for (qsizetype i = start + 1; i < source.size(); ++i) {
        const QChar c = source.at(i);
        if (c == FEncloseStartChar)
            ++depth;
        if (c == FEncloseEndChar)
            --depth;
        if (depth == 0) {
            iEncloseEnd = static_cast<int>(i) + 1;
            EncloseContent = source.mid(start + 1, i - start - 1);
            return true;
        }
    }
    // A start with no closing partner throws, with iEncloseStart already overwritten; no start at
    // all returns false and leaves the fields untouched.
    throw Corvane::Exception(UnbalancedMessage(source));
}

} // namespace Quillon::Logic
