#pragma once

#include <QString>

#include <initializer_list>

class QWidget;

namespace Quillon::Presentation {

class TmStringGrid;

/** @brief Sets the header row of a grid from "A||B": one part per column; "." leaves a cell as it is. */
void SetGridHeader(TmStringGrid* grid, const QString& sCaptions);

/**
 * @brief An editable entry grid of iColCount columns and iDataRows rows below its header, with its header
 * set from sCaptions; with a fixed column, that column numbers the rows and its header cell stays empty.
 */
[[nodiscard]] TmStringGrid* CreateEntryGrid(const QString& sObjectName, int iColCount, int iDataRows, int iFixedCols,
    const QString& sCaptions, QWidget* parent);

/**
 * @brief The result grid of the windows that list the pieces of a peptide (grdMWSeq): two columns, a header
 * from "A||B", one row chosen at a time, whole.
 */
[[nodiscard]] TmStringGrid* CreatePieceGrid(const QString& sCaptions, QWidget* parent);

/**
 * @brief Widens every column that is narrower than its caption in the header's bold font, so that no caption is
 * cut at a larger font.
 */
void FitColumnsToCaptions(TmStringGrid* grid);

/** @brief Fits a grid to its columns and iRows visible rows below its header, without a horizontal scroll bar. */
void FitGrid(TmStringGrid* grid, int iRows);

/**
 * @brief Converts the residue names in column iCol of the grids below their headers: to one-letter code
 * every name that is not empty, or to three-letter code every name of one character.
 */
void ConvertGridResidues(std::initializer_list<TmStringGrid*> grids, int iCol, bool bToOneLetter);

/**
 * @brief Writes the elemental formula of a sequence into an element grid (symbol in column 1, count in
 * column 2, from row 1; numbered rows added as needed) and shows its bridge counts in the main window's
 * status line. @return false, after the box that names the token, when a residue has no formula.
 */
bool ShowSequenceFormula(TmStringGrid* grid, const QString& ASeq);

} // namespace Quillon::Presentation
