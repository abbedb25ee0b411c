#pragma once

#include "StringGridCells.h"

#include <QStyledItemDelegate>
#include <QTableWidget>

namespace Quillon::Presentation {

/**
 * @brief The system's string grid: cells addressed as (column, row), row 0 the header row (shown as the
 * grid's frozen header), fixed columns counted as columns and drawn as header cells.
 * RowCount and ColCount include the header row and the fixed columns.
 */
class TmStringGrid : public QTableWidget
{
    Q_OBJECT

public:
    explicit TmStringGrid(QWidget* parent = nullptr);

    [[nodiscard]] int ColCount() const { return columnCount(); }
    void SetColCount(int iCount);
    /** @return the number of rows including the header row (at least 1). */
    [[nodiscard]] int RowCount() const { return rowCount() + 1; }
    /** @brief Sets the number of rows including the header row; below 1 counts as 1. */
    void SetRowCount(int iCount);
    [[nodiscard]] int FixedCols() const { return FFixedCols; }
    void SetFixedCols(int iCount);
    /** @brief The grid always has exactly one fixed row, the header. */
    [[nodiscard]] int FixedRows() const { return 1; }

    /** @return the text of a cell; empty outside the grid. */
    [[nodiscard]] QString Cells(int iCol, int iRow) const;
    /** @brief Sets the text of a cell inside the grid; a cell outside is ignored. */
    void SetCells(int iCol, int iRow, const QString& sText);
    /** @brief Empties every cell, the header row included. */
    void ClearCells();
    /** @brief Writes each row's number into column 0, from row iFromRow to the last. */
    void NumberRows(int iFromRow);

    /** @return a copy of every cell, with the grid's fixed columns and its header row. */
    [[nodiscard]] Corvane::TmStringGridCells GridCells() const;
    /** @brief Shows a result grid: its size, fixed columns and every cell. */
    void ShowCells(const Corvane::TmStringGridCells& aCells);

    [[nodiscard]] int ColWidths(int iCol) const { return columnWidth(iCol); }
    void SetColWidths(int iCol, int iWidth) { setColumnWidth(iCol, iWidth); }

    /** @brief Lets the user edit the cells that are not fixed. */
    void SetEditable(bool bEditable);
    /** @brief Wraps the cells' texts at word boundaries and grows rows to fit (the composition result). */
    void SetWordWrapCells(bool bWrap);

    /** @return the current row in the grid's own numbering (header row 0), or 0 when none. */
    [[nodiscard]] int Row() const { return currentRow() + 1; }
    [[nodiscard]] int Col() const { return currentColumn(); }

private:
    void StyleFixedCell(QTableWidgetItem* item, int iCol) const;

    int FFixedCols = 1;
    bool FEditable = false;
};

/**
 * @brief Draws a cell's text wrapped at word boundaries (a trailing CR LF dropped first) and raises the
 * row's height when the text needs more room; the cells right of and below the first non-fixed ones only.
 */
class TmWordWrapDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit TmWordWrapDelegate(TmStringGrid* grid);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    TmStringGrid* FGrid;
};

} // namespace Quillon::Presentation
