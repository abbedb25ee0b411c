#pragma once

#include "functions/ea/Proc_EA.h"
#include "shell/Win_FuncXChildTemplate.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace Quillon::Presentation {

class TmStringGrid;

/**
 * @brief "Elemental Analysis": element rows, measured percentages and the scan options; the theoretical
 * composition of the formula, or the integer formulas that reproduce the measured percentages.
 */
class TmWin_EA : public TmWin_FuncXChildTemplate
{
    Q_OBJECT

public:
    explicit TmWin_EA(QWidget* parent = nullptr);
    ~TmWin_EA() override;

    /** @brief Fills the element rows with the formula of a sequence. */
    void SeqDnLoad(const QString& AName, const QString& ASeq) override;
    /** @brief Copies the whole result memo. */
    void CopyResult() override;
    /** @brief Prints the result memo, its line breaks kept. */
    void PrintResult() override;

    /** @brief "&Exec": collects, validates, calculates and shows the result. */
    void btnExecClick();
    /** @brief "&Clear": empties every entry and the result; Aggregate "2", Formula Weight "0". */
    void btnClearClick();

    /** @return the inputs as the window holds them. */
    [[nodiscard]] Logic::TmEAInput Input() const;
    /** @return the result memo's text. */
    [[nodiscard]] QString ResultText() const;

private:
    /** @brief Colours the scan-mode caption: teal when scanning, olive for the theoretical mode. */
    void ShowScanMode(bool bScan);
    /** @brief Writes a cell of the experimental grid (column 1.. as the user counts them), adding columns. */
    void SetExpCell(int iCol, int iRow, const QString& sText);
    [[nodiscard]] QString ExpCell(int iCol, int iRow) const;

    TmStringGrid* FElements = nullptr;
    QTableWidget* FExp = nullptr;
    QCheckBox* FScanMode = nullptr;
    QLineEdit* FFormulaWeight = nullptr;
    QLineEdit* FAggregate = nullptr;
    QComboBox* FThreshold = nullptr;
    QPlainTextEdit* FResult = nullptr;
    QPushButton* FExec = nullptr;
    QPushButton* FClear = nullptr;
    QPushButton* FStop = nullptr;
    std::unique_ptr<Logic::TmEAData> FEAData;
};

} // namespace Quillon::Presentation
