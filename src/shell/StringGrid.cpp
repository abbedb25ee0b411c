/*
 * Wraps a QTableWidget in a string-grid interface in which row 0 is the horizontal header and grid
 * row r is table row r − 1. Fixed columns are ordinary columns drawn bold on grey and never
 * editable. SetColCount, SetFixedCols, SetEditable and SetCells all go through StyleFixedCell, so
 * a cell's font and flags follow FFixedCols and FEditable. GridCells and ShowCells copy the whole
 * grid to and from a TmStringGridCells value. TmWordWrapDelegate draws wrapped text and queues row
 * growth from inside paint.
 */
#include "StringGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QTimer>

namespace Quillon::Presentation {

namespace {
// The same grey as the header's style sheet (#E0E0E0), so fixed cells look like header cells.
const QColor fixedBackground(0xE0, 0xE0, 0xE0);
}

TmStringGrid::TmStringGrid(QWidget* parent)
    : QTableWidget(1, 1, parent)
{
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: #E0E0E0; font-weight: bold; "
                       "border: 0px; border-right: 1px solid #C0C0C0; "
                       "border-bottom: 1px solid #C0C0C0; padding: 2px; }"));
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Zero table rows leaves only the header row, so RowCount() reports 1.
    setRowCount(0);
    SetColCount(1);
}

void TmStringGrid::SetColCount(int iCount)
{
    const int old = columnCount();
    // A negative count clamps to 0.
    setColumnCount(std::max(iCount, 0));
    // Only the columns added by this call get an empty header item, so SetCells and Cells on row 0
    // find one.
    for (int col = old; col < columnCount(); ++col)
        if (!horizontalHeaderItem(col))
            setHorizontalHeaderItem(col, new QTableWidgetItem(QString()));
    // Only items that already exist in the new columns left of FFixedCols are restyled.
    for (int row = 0; row < rowCount(); ++row)
        for (int col = old; col < std::min(columnCount(), FFixedCols); ++col)
            if (QTableWidgetItem* cell = item(row, col))
                StyleFixedCell(cell, col);
}

void TmStringGrid::SetRowCount(int iCount)
{
    // For example, SetRowCount(5) makes 4 table rows under the header, and RowCount() then returns
    // 5; 0 or a negative count leaves the header alone.
    setRowCount(std::max(iCount, 1) - 1);
}

void TmStringGrid::SetFixedCols(int iCount)
{
    // Every existing cell is restyled, because changing the count can move any column into or out
    // of the fixed range.
    FFixedCols = std::max(iCount, 0);
    for (int row = 0; row < rowCount(); ++row)
        for (int col = 0; col < columnCount(); ++col)
            if (QTableWidgetItem* cell = item(row, col))
                StyleFixedCell(cell, col);
}

void TmStringGrid::StyleFixedCell(QTableWidgetItem* cell, int iCol) const
{
    // With FFixedCols 1, only column 0 is bold, grey and read-only.
    const bool fixed = iCol < FFixedCols;
    QFont font = cell->font();
    font.setBold(fixed);
    cell->setFont(font);
    cell->setBackground(fixed ? QBrush(fixedBackground) : QBrush());
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A cell becomes editable only when it is not fixed and FEditable is set; SetEditable sets the
    // edit triggers separately.
    if (!fixed && FEditable)
        flags |= Qt::ItemIsEditable;
    cell->setFlags(flags);
}

QString TmStringGrid::Cells(int iCol, int iRow) const
{
    if (iCol < 0 || iCol >= columnCount() || iRow < 0 || iRow >= RowCount())
        return {};
    // For example, Cells(2, 3) reads table item (2, 2), and Cells(2, 0) reads column 2's header
    // item.
    const QTableWidgetItem* cell = iRow == 0 ? horizontalHeaderItem(iCol) : item(iRow - 1, iCol);
    return cell ? cell->text() : QString();
}

void TmStringGrid::SetCells(int iCol, int iRow, const QString& sText)
{
    if (iCol < 0 || iCol >= columnCount() || iRow < 0 || iRow >= RowCount())
        return;
    if (iRow == 0) {
        QTableWidgetItem* header = horizontalHeaderItem(iCol);
        if (!header)
            setHorizontalHeaderItem(iCol, header = new QTableWidgetItem);
        header->setText(sText);
        return;
    }
    QTableWidgetItem* cell = item(iRow - 1, iCol);
    // Items are created on first write and styled before insertion, so a new cell follows the
    // fixed-column rule from the start.
    if (!cell) {
        cell = new QTableWidgetItem;
        StyleFixedCell(cell, iCol);
        setItem(iRow - 1, iCol, cell);
    }
    cell->setText(sText);
}

void TmStringGrid::ClearCells()
{
    // Texts are emptied but the items, their styling and the grid's size stay.
    for (int col = 0; col < columnCount(); ++col) {
        if (QTableWidgetItem* header = horizontalHeaderItem(col))
            header->setText(QString());
        for (int row = 0; row < rowCount(); ++row)
            if (QTableWidgetItem* cell = item(row, col))
                cell->setText(QString());
    }
}

void TmStringGrid::NumberRows(int iFromRow)
{
    // Starts at row 1 at least, so column 0's header is never overwritten; row 3 gets the text
    // "3".
    for (int row = std::max(iFromRow, 1); row < RowCount(); ++row)
        SetCells(0, row, QString::number(row));
}

Corvane::TmStringGridCells TmStringGrid::GridCells() const
{
    // The header row becomes row 0 of the copy, matching the grid's own numbering.
    Corvane::TmStringGridCells cells(ColCount(), RowCount());
    cells.SetFixedCols(FFixedCols);
    for (int row = 0; row < RowCount(); ++row)
        for (int col = 0; col < ColCount(); ++col)
            cells.SetCells(col, row, Cells(col, row));
    return cells;
}

void TmStringGrid::ShowCells(const Corvane::TmStringGridCells& aCells)
{
    // Updates are off during the bulk fill, so the grid repaints once at the end instead of after
    // each cell.
    setUpdatesEnabled(false);
    // Columns come first, then the fixed count, then the rows, so SetCells styles each newly
    // created item with the final fixed count.
    SetColCount(aCells.ColCount());
    SetFixedCols(aCells.FixedCols());
    SetRowCount(aCells.RowCount());
    for (int row = 0; row < aCells.RowCount(); ++row)
        for (int col = 0; col < aCells.ColCount(); ++col)
            SetCells(col, row, aCells.Cells(col, row));
    setUpdatesEnabled(true);
}

void TmStringGrid::SetEditable(bool bEditable)
{
    FEditable = bEditable;
    setEditTriggers(bEditable ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    // Restyling every cell makes the editable flags follow the new FEditable.
    SetFixedCols(FFixedCols);
}

void TmStringGrid::SetWordWrapCells(bool bWrap)
{
    // The new delegate is parented to the grid.
    setItemDelegate(bWrap ? new TmWordWrapDelegate(this) : new QStyledItemDelegate(this));
    setWordWrap(bWrap);
}

TmWordWrapDelegate::TmWordWrapDelegate(TmStringGrid* grid)
    : QStyledItemDelegate(grid)
    , FGrid(grid)
{
}

void TmWordWrapDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QString text = index.data(Qt::DisplayRole).toString();
    // Example with one fixed column: table cell (0, 2) has gridRow 1, which equals FixedRows(), so
    // it paints plainly; cell (1, 2) wraps, and so does any cell from column 2 on below the first
    // row.
    const int gridRow = index.row() + 1;
    // Only cells right of and below the first non-fixed ones wrap; the others draw as usual.
    if (text.isEmpty() || index.column() <= FGrid->FixedCols() || gridRow <= FGrid->FixedRows()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // A trailing CR LF is cut so it does not add an empty line to the measured height.
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    // The text area is inset 2 pixels on each side, which is why 4 is added to the needed height
    // below.
    const QRect area = option.rect.adjusted(2, 2, -2, -2);
    const QRect needed = option.fontMetrics.boundingRect(area, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    if (needed.height() + 4 > option.rect.height()) {
        // Grow the row; the cell is drawn wrapped at the next paint.
        const int height = needed.height() + 4;
        const int row = index.row();
        // The resize is queued to the event loop instead of being done inside paint. The queued
        // call checks again that the row still exists and is still lower than needed, so a row
        // already made taller is not shrunk.
        QTimer::singleShot(0, FGrid, [grid = FGrid, row, height] {
            if (row < grid->rowCount() && grid->rowHeight(row) < height)
                grid->setRowHeight(row, height);
        });
    }
    QStyleOptionViewItem plain = option;
    initStyleOption(&plain, index);
    // The style draws background, selection and focus without text; the wrapped text is drawn by
    // hand afterwards.
    plain.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, widget);
    // save and restore keep the pen change from reaching the next cell's painting.
    painter->save();
    painter->setPen(option.state & QStyle::State_Selected ? option.palette.highlightedText().color()
                                                          : option.palette.text().color());
    painter->drawText(area, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    painter->restore();
}

} // namespace Quillon::Presentation
