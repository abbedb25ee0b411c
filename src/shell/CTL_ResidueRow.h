#pragma once

#include "shell/StringGrid.h"

#include <QStringList>

namespace Quillon::Database {
class TmMemoryData;
}

namespace Quillon::Presentation {

/**
 * @brief The one-row residue grid of the windows that profile a stretch of a sequence (grdResidues):
 * a residue a column after the row's label, numbered in the header, growing as the user moves right.
 */
class TmCTL_ResidueRow : public TmStringGrid
{
    Q_OBJECT

public:
    explicit TmCTL_ResidueRow(QWidget* parent = nullptr);

    /** @brief Fixes the grid's size to show its label, 18 residue columns and the scroll bar (after fonts are set). */
    void FitVisibleColumns();
    /** @return the residues left to right, gaps skipped. */
    [[nodiscard]] QStringList Residues() const;
    /** @return the residues left to right without gaps, and rewrites the row that way. */
    QStringList CollectRow();
    /** @brief Replaces the row by these residues, adding columns when needed, and scrolls to its start. */
    void SetResidues(const QStringList& lstResidues);
    void ClearResidues();
    /** @brief Converts every residue cell from three-letter to one-letter code. */
    void Toggle321(const Database::TmMemoryData& tbl321);
    /** @brief Converts the residue cells of exactly one character to three-letter code. */
    void Toggle123(const Database::TmMemoryData& tbl321);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void GrowColumns(int iCol);
    void AddColumns(int iCount);

    int FFirstColumnWidth = 0;
};

} // namespace Quillon::Presentation
