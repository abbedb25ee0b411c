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
 * The first FixedRows rows (the header, 1 unless set) and FixedCols columns (0 unless set) are headings.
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

    [[nodiscard]] int FixedCols() const { return FFixedCols; }
    void SetFixedCols(int iCount) { FFixedCols = iCount < 0 ? 0 : iCount; }
    [[nodiscard]] int FixedRows() const { return FFixedRows; }
    void SetFixedRows(int iCount) { FFixedRows = iCount < 0 ? 0 : iCount; }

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
    int FFixedCols = 0;
    int FFixedRows = 1;
    std::vector<std::vector<QString>> FRows;
};

/** @brief Result grids as text: the same text for the clipboard, the command line and the printer. */
class LmGridText
{
public:
    LmGridText() = delete;

    /** @brief Rows end with CR LF on the clipboard. */
    static inline const QString ClipboardLineEnd = QStringLiteral("\r\n");

    /**
     * @return the grid as text: rows from the first (or, without the header, from the first row below the
     * fixed rows), cells separated by a tab, every row, the last too, ended by sLineEnd.
     */
    [[nodiscard]] static QString GridToText(const TmStringGridCells& aCells, bool bWithHeader, const QString& sLineEnd);
    /**
     * @return the grid as a bordered HTML page for printing: rows through the last that is not blank,
     * heading cells bold on grey, a column right-aligned when its cells below the header are numbers
     * (looking no further than the first non-empty cell after row 20).
     */
    [[nodiscard]] static QString GridToHtml(const TmStringGridCells& aCells);
};

} // namespace Corvane
