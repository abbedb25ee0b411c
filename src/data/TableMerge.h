#pragma once

#include <QString>
#include <QStringList>

namespace Quillon::Database {

class TmMemoryData;

/**
 * @brief Brings the changes this program made to a table into the table as another program has written it
 * meanwhile. Rows are matched by their key (the first column); a key's rows (a key may stand on several
 * rows) count as changed on one side when their values differ from what both sides started from.
 */
class LmTableMerge
{
public:
    LmTableMerge() = delete;

    /**
     * @brief Makes aMine the table aTheirs with every key that changed between aBase and aMine taken from
     * aMine: rows the other program added, changed or removed stay as it left them, and this program's
     * added, changed and removed rows are applied. A key changed on both sides, not to the same rows, is a
     * conflict: then aMine is left as it was.
     * @param aConflicts receives the conflicting keys, in the order met.
     * @return whether there was no conflict (and aMine was merged).
     */
    [[nodiscard]] static bool Merge(
        const TmMemoryData& aBase, TmMemoryData& aMine, const TmMemoryData& aTheirs, QStringList& aConflicts);

    /** @return the message that refuses a change because of conflicting keys. */
    [[nodiscard]] static QString ConflictText(const QString& sWhat, const QStringList& aConflicts);
};

} // namespace Quillon::Database
