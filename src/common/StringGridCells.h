#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace Corvane {

/**
 * @brief The cells of a string grid: a plain table of texts with a fixed number of columns and rows,
 * addressed as (column, row) with row 0 the header row. The grid widget shows one of these; sorting,
 * result builders and the command line work on it without a widget.
 *
 * Changing the column or row count keeps the cells that stay inside the table; new cells are empty.
 * A cell outside the table raises EArgumentOutOfRange.
 */
class TmStringGridCells
{
public:
    TmStringGridCells() = default;
    TmStringGridCells(int iColCount, int iRowCount);

    [[nodiscard]] int ColCount() const { return FColCount; }
    void SetColCount(int iColCount);
    [[nodiscard]] int RowCount() const { return static_cast<int>(FRows.size()); }
    void SetRowCount(int iRowCount);

    /** @throws EArgumentOutOfRange for a cell outside the table. */
    [[nodiscard]] const QString& Cells(int ACol, int ARow) const;
    /** @throws EArgumentOutOfRange for a cell outside the table. */
    void SetCells(int ACol, int ARow, const QString& sValue);

    /** @return the cells of one row, left to right. */
    [[nodiscard]] QStringList Rows(int ARow) const;
    /** @brief Replaces the cells of one row from the left; missing texts leave empty cells, extra ones are dropped. */
    void SetRows(int ARow, const QStringList& aCells);

    /** @brief Takes row FromIndex out and puts it back at ToIndex; the rows between shift by one. */
    void MoveRow(int FromIndex, int ToIndex);
    /** @brief Swaps two whole rows. */
    void ExchangeRows(int ARow1, int ARow2);
    /** @brief Empties every cell; the size stays. */
    void Clear();

private:
    void CheckRow(int ARow) const;
    void CheckCell(int ACol, int ARow) const;

    int FColCount = 0;
    std::vector<std::vector<QString>> FRows;
};

} // namespace Corvane
