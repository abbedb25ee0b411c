#pragma once

#include "functions/aaa/Proc_AAA.h"
#include "shell/Win_FuncXChildTemplate.h"

#include <memory>

class QPushButton;
class QRadioButton;

namespace Quillon::Presentation {

class TmStringGrid;

/**
 * @brief "Amino Acid Analysis": residues with expected counts and measured peaks, those fitted and those
 * only reported; the scale factor from peaks to counts under the chosen criterion, and every residue's
 * observed count and error.
 */
class TmWin_AAA : public TmWin_FuncXChildTemplate
{
    Q_OBJECT

public:
    explicit TmWin_AAA(QWidget* parent = nullptr);
    ~TmWin_AAA() override;

    /** @brief Fills the rows to be optimised with the residues of a sequence and their counts. */
    void SeqDnLoad(const QString& AName, const QString& ASeq) override;
    void Toggle321() override;
    void Toggle123() override;
    void CopyResult() override;
    void PrintResult() override;

    /** @brief "&Exec": collects, validates, optimises and fills the result grid. */
    void btnExecClick();
    /** @brief "&Clear": empties both entry grids and the result grid; the method stays. */
    void btnClearClick();

    /** @return the inputs as the window holds them. */
    [[nodiscard]] Logic::TmAAAInput Input() const;

private:
    /** @brief Keeps at least 15 empty rows below the selected row of an entry grid. */
    static void GrowRows(TmStringGrid* grid, int iRow);

    TmStringGrid* FOptimized = nullptr;
    TmStringGrid* FNotOptimized = nullptr;
    TmStringGrid* FResult = nullptr;
    QRadioButton* FMethods[3] = {};
    QPushButton* FExec = nullptr;
    QPushButton* FClear = nullptr;
    std::unique_ptr<Logic::TmAAAData> FAAAData;
};

} // namespace Quillon::Presentation
