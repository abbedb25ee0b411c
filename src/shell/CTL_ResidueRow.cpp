/*
 * Keeps a sequence as one residue per column in row 1, with the column numbers in row 0 and the
 * labels in the fixed column 0. The grid starts with 1000 columns and adds five whenever the
 * current cell comes within 16 columns of the end, so moving right never runs out of cells.
 * Residues and CollectRow read the non-empty residue cells left to right, SetResidues and
 * ClearResidues write them, and the two Toggle methods convert each cell through the residue code
 * table. FitVisibleColumns fixes the size from the first column's width measured in the
 * constructor.
 */
#include "CTL_ResidueRow.h"

#include "notation/SeqUtility.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>

namespace Quillon::Presentation {

namespace {

// The grid starts this wide, so growth matters only for long rows.
constexpr int StartColumns = 1000;
constexpr int FirstColumnWidth = 76;
constexpr int ColumnWidth = 30;
// Counts the label column too: 1 label and 18 residue columns.
constexpr int VisibleColumns = 19;

} // namespace

TmCTL_ResidueRow::TmCTL_ResidueRow(QWidget* parent)
    : TmStringGrid(parent)
{
    setObjectName(QStringLiteral("grdResidues"));
    SetColCount(StartColumns);
    SetRowCount(2);
    SetFixedCols(1);
    SetEditable(true);
    SetCells(0, 0, QStringLiteral(" Residue No.:"));
    SetCells(0, 1, QStringLiteral(" H --  "));
    // The column index is also the residue number, so column 1 holds residue 1.
    for (int col = 1; col < ColCount(); ++col)
        SetCells(col, 0, QString::number(col));
    // The row labels are never cut: the first column is at least as wide as its bold caption.
    QFont bold = horizontalHeader()->font();
    bold.setBold(true);
    // The 12 pixels pad the bold caption's measured width; a caption measuring 70 gives 82, which
    // then wins over the 76 default.
    FFirstColumnWidth = std::max(FirstColumnWidth, QFontMetrics(bold).horizontalAdvance(Cells(0, 0)) + 12);
    SetColWidths(0, FFirstColumnWidth);
    for (int col = 1; col < ColCount(); ++col)
        SetColWidths(col, ColumnWidth);
    horizontalHeader()->setMinimumSectionSize(ColumnWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Only the new current column matters; each move of the current cell may add columns.
    connect(this, &QTableWidget::currentCellChanged, this, [this](int, int col, int, int) { GrowColumns(col); });
}

void TmCTL_ResidueRow::FitVisibleColumns()
{
    const int rowHeight = verticalHeader()->defaultSectionSize();
    // The height takes the header, one row and the scroll bar, plus the frame on both sides.
    setFixedHeight(horizontalHeader()->sizeHint().height() + rowHeight + horizontalScrollBar()->sizeHint().height()
        + 2 * frameWidth());
    // With the defaults this is 76 + 18 × 30 = 616 pixels plus the two frames.
    setFixedWidth(FFirstColumnWidth + (VisibleColumns - 1) * ColumnWidth + 2 * frameWidth());
}

void TmCTL_ResidueRow::resizeEvent(QResizeEvent* event)
{
    TmStringGrid::resizeEvent(event);
    // The row keeps its first column and 18 residue columns in view.
    SetColWidths(0, FFirstColumnWidth);
}

void TmCTL_ResidueRow::GrowColumns(int iCol)
{
    // With 1000 columns, moving to column 985 (985 + 16 = 1001 > 1000) adds 5 columns for 1005 in
    // all, while column 984 adds none.
    if (iCol >= 0 && ColCount() < iCol + 16)
        AddColumns(5);
}

void TmCTL_ResidueRow::AddColumns(int iCount)
{
    // Each new column gets its number, an empty residue cell and the standard width, like the
    // first ones.
    const int old = ColCount();
    SetColCount(old + iCount);
    for (int col = old; col < ColCount(); ++col) {
        SetCells(col, 0, QString::number(col));
        SetCells(col, 1, QString());
        SetColWidths(col, ColumnWidth);
    }
}

QStringList TmCTL_ResidueRow::Residues() const
{
    QStringList residues;
    for (int col = 1; col < ColCount(); ++col) {
        const QString cell = Cells(col, 1);
        if (!cell.isEmpty())
            residues.append(cell);
    }
    return residues;
}

// Closes the gaps: cells "A", "", "G" become "A", "G", "" and the list is A, G; value() gives an
// empty text past the list's end, which clears the rest.
QStringList TmCTL_ResidueRow::CollectRow()
{
    const QStringList residues = Residues();
    for (int col = 1; col < ColCount(); ++col)
        SetCells(col, 1, residues.value(col - 1));
    return residues;
}

void TmCTL_ResidueRow::SetResidues(const QStringList& lstResidues)
{
    ClearResidues();
    // Keeps at least one column beyond the residues: 1000 residues in 1000 columns add 1000 + 1 −
    // 1000 = 1 column.
    if (ColCount() <= lstResidues.size())
        AddColumns(static_cast<int>(lstResidues.size()) + 1 - ColCount());
    for (int i = 0; i < lstResidues.size(); ++i)
        SetCells(i + 1, 1, lstResidues[i]);
    // Scrolls to the label cell so the row is seen from its first residue.
    scrollToItem(item(0, 0));
}

void TmCTL_ResidueRow::ClearResidues()
{
    for (int col = 1; col < ColCount(); ++col)
        SetCells(col, 1, QString());
}

void TmCTL_ResidueRow::Toggle321(const Database::TmMemoryData& tbl321)
{
    for (int col = 1; col < ColCount(); ++col) {
        const QString name = Cells(col, 1);
        if (!name.isEmpty())
            SetCells(col, 1, Logic::SeqUtility::Residue321(name, tbl321));
    }
}

void TmCTL_ResidueRow::Toggle123(const Database::TmMemoryData& tbl321)
{
    for (int col = 1; col < ColCount(); ++col) {
        const QString name = Cells(col, 1);
        // Only single-character cells are taken as one-letter code; longer cells stay as they are.
        if (name.size() == 1)
            SetCells(col, 1, Logic::SeqUtility::Residue123(name, tbl321));
    }
}

} // namespace Quillon::Presentation
