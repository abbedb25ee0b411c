/*
 * Merges a table by a three-way merge keyed on its first column: aBase is the table as it was
 * read, aMine the copy edited here, and aTheirs the table as another program has since written it.
 * Each key's rows become sorted lists of joined row texts, so a key counts as changed when its set
 * of rows differs from the base's. When both sides changed a key in different ways, the keys are
 * reported and aMine is left as it was. Otherwise aMine is rebuilt from aTheirs, with this side's
 * changed keys in place of the other program's rows. ConflictText turns the reported keys into a
 * message.
 */
#include "TableMerge.h"

#include "MemoryData.h"

#include <QHash>
#include <QList>
#include <QVariant>

#include <algorithm>
#include <vector>

namespace Quillon::Database {

namespace {

using RowsByKey = QHash<QString, QStringList>;

QString rowText(const TmMemoryData& table, int row)
{
    QString text;
    for (int col = 0; col < table.FieldCount(); ++col) {
        if (col > 0)
            text += QChar(0x1F);
        text += table.Text(row, col);
    }
    return text;
}

// Each key's rows, as texts in a fixed order, so that two sides holding the same rows compare equal.
RowsByKey rowsByKey(const TmMemoryData& table)
{
    RowsByKey rows;
    if (table.FieldCount() == 0)
        return rows;
    for (int row = 0; row < table.RecordCount(); ++row)
        rows[table.Text(row, 0)].append(rowText(table, row));
    for (QStringList& list : rows)
        list.sort();
    return rows;
}

// One row's values by column name, so that a row copies between tables of other column orders.
struct RowValues
{
    QStringList Names;
    QList<QVariant> Values;
};

RowValues valuesOf(const TmMemoryData& table, int row)
{
    RowValues values;
    for (int col = 0; col < table.FieldCount(); ++col) {
        values.Names.append(table.FieldDefs().at(col).Name);
        values.Values.append(table.Value(row, col));
    }
    return values;
}

} // namespace

bool LmTableMerge::Merge(
    const TmMemoryData& aBase, TmMemoryData& aMine, const TmMemoryData& aTheirs, QStringList& aConflicts)
{
    aConflicts.clear();
    const RowsByKey base = rowsByKey(aBase);
    const RowsByKey mine = rowsByKey(aMine);
    const RowsByKey theirs = rowsByKey(aTheirs);
    // A key missing on one side gives an empty list, so a key added or deleted here also counts as
    // changed.
    const auto changedHere = [&](const QString& key) { return mine.value(key) != base.value(key); };

    QStringList keys;
    for (int row = 0; row < aMine.RecordCount(); ++row)
        keys.append(aMine.Text(row, 0));
    for (int row = 0; row < aBase.RecordCount(); ++row)
        keys.append(aBase.Text(row, 0));
    keys.removeDuplicates();
    for (const QString& key : std::as_const(keys))
        if (changedHere(key) && theirs.value(key) != base.value(key) && theirs.value(key) != mine.value(key))
            aConflicts.append(key);
    if (!aConflicts.isEmpty())
        return false;

    // The other program's table, with this program's changed keys in place of its rows.
    std::vector<RowValues> merged;
    // Their rows are kept for each key left alone here, which includes keys they added or edited.
    // A key deleted here is changed here and has no row in aMine, so the deletion holds.
    for (int row = 0; row < aTheirs.RecordCount(); ++row)
        if (!changedHere(aTheirs.Text(row, 0)))
            merged.push_back(valuesOf(aTheirs, row));
    for (int row = 0; row < aMine.RecordCount(); ++row)
        if (changedHere(aMine.Text(row, 0)))
            merged.push_back(valuesOf(aMine, row));

    aMine.DisableControls();
    while (aMine.RecordCount() > 0)
        aMine.DeleteRow(aMine.RecordCount() - 1);
    for (const RowValues& values : merged) {
        const int row = aMine.AppendRow();
        for (int i = 0; i < values.Names.size(); ++i) {
            // Values are matched by column name. A column that aMine lacks is skipped, and a
            // column of aMine that the source lacks keeps its new row's default.
            const int col = aMine.FindField(values.Names.at(i));
            if (col >= 0)
                aMine.SetValue(row, col, values.Values.at(i));
        }
    }
    aMine.EnableControls();
    return true;
}

QString LmTableMerge::ConflictText(const QString& sWhat, const QStringList& aConflicts)
{
    QStringList quoted;
    // At most ten keys are quoted: 13 conflicts give ten names followed by "3 more".
    for (const QString& key : aConflicts.mid(0, 10))
        quoted.append(u'"' + key + u'"');
    if (aConflicts.size() > 10)
        quoted.append(QStringLiteral("%1 more").arg(aConflicts.size() - 10));
    return QStringLiteral("%1: %2 changed both here and in another program since the file was read. This change "
                          "was not written; the file as it is now is shown.")
        .arg(sWhat, quoted.join(QStringLiteral(", ")));
}

} // namespace Quillon::Database
