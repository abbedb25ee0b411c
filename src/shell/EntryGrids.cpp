/*
 * Free helpers that build, size and fill the string grids of the shell's windows. CreateEntryGrid
 * and CreatePieceGrid make a grid and set its header row through SetGridHeader, which needs
 * exactly one caption per column. FitGrid first widens the columns to their bold captions through
 * FitColumnsToCaptions, then fixes the widget's size to those columns. ConvertGridResidues
 * rewrites residue names against the reference database's table. ShowSequenceFormula fills an
 * element grid from a parsed sequence and reports its bridge counts on the main window's status
 * line.
 */
#include "EntryGrids.h"

#include "Definition.h"
#include "data/AEDB.h"
#include "notation/SeqTransFacade.h"
#include "notation/SeqUtility.h"
#include "shell/StringGrid.h"
#include "shell/Win_FuncXChildTemplate.h"
#include "shell/Win_MDI.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>

namespace Quillon::Presentation {

void SetGridHeader(TmStringGrid* grid, const QString& sCaptions)
{
    const QStringList parts = sCaptions.split(QStringLiteral("||"));
    // A caption count that differs from the column count throws instead of leaving columns
    // uncaptioned; for example, "A||B" on a three-column grid throws.
    if (parts.size() != grid->ColCount())
        throw Corvane::Exception(QStringLiteral("Caption Count Does Not Match ColCount"));
    for (int col = 0; col < parts.size(); ++col)
        if (parts[col] != QLatin1String("."))
            grid->SetCells(col, 0, parts[col]);
}

void FitColumnsToCaptions(TmStringGrid* grid)
{
    QFont bold = grid->horizontalHeader()->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    for (int col = 0; col < grid->ColCount(); ++col)
        grid->SetColWidths(col, std::max(grid->ColWidths(col), metrics.horizontalAdvance(grid->Cells(col, 0)) + 12));
}

void FitGrid(TmStringGrid* grid, int iRows)
{
    FitColumnsToCaptions(grid);
    // The frame on both sides, the scroll bar's hinted width and 2 spare pixels, plus the sum of
    // the column widths, so every column fits beside the vertical bar.
    int width = 2 * grid->frameWidth() + grid->verticalScrollBar()->sizeHint().width() + 2;
    for (int col = 0; col < grid->ColCount(); ++col)
        width += grid->ColWidths(col);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setFixedWidth(width);
    // For example, a 20-pixel header, 5 rows of 24 and a 1-pixel frame give 20 + 120 + 2 = 142.
    grid->setFixedHeight(grid->horizontalHeader()->sizeHint().height()
        + iRows * grid->verticalHeader()->defaultSectionSize() + 2 * grid->frameWidth());
}

void ConvertGridResidues(std::initializer_list<TmStringGrid*> grids, int iCol, bool bToOneLetter)
{
    const Database::TmMemoryData& table = TmWin_FuncXChildTemplate::ReferenceDatabase().tbl321;
    for (TmStringGrid* grid : grids)
        for (int row = 1; row < grid->RowCount(); ++row) {
            const QString name = grid->Cells(iCol, row);
            if (bToOneLetter && !name.isEmpty())
                grid->SetCells(iCol, row, Logic::SeqUtility::Residue321(name, table));
            else if (!bToOneLetter && name.size() == 1)
                grid->SetCells(iCol, row, Logic::SeqUtility::Residue123(name, table));
        }
}

TmStringGrid* CreateEntryGrid(
    const QString& sObjectName, int iColCount, int iDataRows, int iFixedCols, const QString& sCaptions, QWidget* parent)
{
    auto* grid = new TmStringGrid(parent);
    grid->setObjectName(sObjectName);
    grid->SetColCount(iColCount);
    // The extra row is the header row 0.
    grid->SetRowCount(iDataRows + 1);
    grid->SetFixedCols(iFixedCols);
    grid->SetEditable(true);
    SetGridHeader(grid, sCaptions);
    if (iFixedCols > 0) {
        // Left unchanged by the header, the corner would show the section number.
        grid->SetCells(0, 0, QString());
        // Numbering starts at row 1, below the header.
        grid->NumberRows(1);
    }
    return grid;
}

TmStringGrid* CreatePieceGrid(const QString& sCaptions, QWidget* parent)
{
    auto* grid = new TmStringGrid(parent);
    grid->setObjectName(QStringLiteral("grdMWSeq"));
    grid->SetFixedCols(0);
    grid->SetColCount(2);
    // The grid holds only its header row until rows are added.
    grid->SetRowCount(1);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    SetGridHeader(grid, sCaptions);
    return grid;
}

bool ShowSequenceFormula(TmStringGrid* grid, const QString& ASeq)
{
    Corvane::TmEntityList<Logic::TmElementInfo> elements;
    std::int32_t amide = 0;
    std::int32_t disulfide = 0;
    if (!Logic::SeqTransFacade::SeqToElementList(ASeq, elements, amide, disulfide))
        return false;
    // The grid needs one row per element plus the header; only rows from the old count on are
    // numbered. For example, 4 rows and 6 elements give 7 rows, numbered from row 4.
    if (grid->RowCount() <= elements.Count()) {
        const int old = grid->RowCount();
        grid->SetRowCount(elements.Count() + 1);
        grid->NumberRows(old);
    }
    for (int i = 0; i < elements.Count(); ++i) {
        grid->SetCells(1, i + 1, elements[i].Name);
        grid->SetCells(2, i + 1, QString::number(elements[i].Count));
    }
    grid->scrollToTop();
    // The status message is skipped when no main window instance exists.
    if (TmWin_MDI* main = TmWin_MDI::Instance())
        main->ShowStatusMessage(QStringLiteral("Parsing Info"),
            QStringLiteral("Amide Bridge Count = %1, Disulfide Bridge Count = %2").arg(amide).arg(disulfide));
    return true;
}

} // namespace Quillon::Presentation
