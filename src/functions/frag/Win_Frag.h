#pragma once

#include "functions/frag/Proc_Frag.h"
#include "shell/Win_FuncXChildTemplate.h"

#include <memory>

class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace Quillon::Presentation {

class TmCTL_MSMode;
class TmStringGrid;

/**
 * @brief "Fragmentation": the a, b, c and x, y, z ions of a linear peptide (one cleavage, or with "All" one
 * or two) in a grid; "Mass Spectra" opens the run's spectrum for charges 1 to 3, once more per click.
 */
class TmWin_Frag : public TmWin_FuncXChildTemplate
{
    Q_OBJECT

public:
    explicit TmWin_Frag(QWidget* parent = nullptr);
    ~TmWin_Frag() override;

    /** @brief Shows the sequence, trimmed and made linear, in the sequence memo. */
    void SeqDnLoad(const QString& AName, const QString& ASeq) override;
    void Toggle321() override;
    void Toggle123() override;
    /** @brief Copies the fragment grid with its header row. */
    void CopyResult() override;
    void PrintResult() override;

    /** @brief "&Exec": collects, validates, fragments and fills the grid. */
    void btnExecClick();
    /** @brief "&Clear": empties the sequence and the result and forgets the last run. */
    void btnClearClick();
    /** @brief "Mass Spectra": opens one more spectrum window of the last run. */
    void btnSpectraClick();

    /** @return the inputs as the window holds them. */
    [[nodiscard]] Logic::TmFragInput Input() const;
    /** @return the number of spectrum windows this window has opened. */
    [[nodiscard]] int OutputCount() const { return m_iOutput; }

private:
    void ClearResult();
    void ShowSelectedRow(int iRow);
    void FitResultColumns();
    /** @return the result grid's m/Z and Fragment columns, which copy and print give as they always have. */
    [[nodiscard]] Corvane::TmStringGridCells SpecifiedCells() const;

    QPlainTextEdit* FSequence = nullptr;
    TmStringGrid* FResult = nullptr;
    QPlainTextEdit* FSelected = nullptr;
    TmCTL_MSMode* FMSMode = nullptr;
    QRadioButton* FClvPrimary = nullptr;
    QRadioButton* FClvAll = nullptr;
    QRadioButton* FMassAverage = nullptr;
    QRadioButton* FMassMono = nullptr;
    QPushButton* FSpectra = nullptr;
    QPushButton* FExec = nullptr;
    QPushButton* FClear = nullptr;
    QPushButton* FStop = nullptr;
    int m_iOutput = 0;
    std::unique_ptr<Logic::TmFragData> FFragData;
};

} // namespace Quillon::Presentation
