#pragma once

#include "functions/mw/Proc_MW.h"
#include "shell/Win_FuncXChildTemplate.h"

#include <initializer_list>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace Quillon::Presentation {

class TmCTL_CyclicBridge;
class TmStringGrid;

/**
 * @brief "Molecular Weight": residue and group rows with counts, element rows, cyclic bridges, and the
 * average molecular weight on "="; on request the monoisotopic mass and the m/z of its charge states.
 */
class TmWin_MW : public TmWin_FuncXChildTemplate
{
    Q_OBJECT

public:
    explicit TmWin_MW(QWidget* parent = nullptr);
    ~TmWin_MW() override;

    void SeqDnLoad(const QString& AName, const QString& ASeq) override;
    void Toggle321() override;
    void Toggle123() override;
    void CopyResult() override;
    void PrintResult() override;

    /** @brief "=": collects, validates and shows the result. */
    void btnExecClick();
    /** @brief "CE": clears every entry and the result. */
    void btnClearClick();

    /** @return the inputs as the window holds them. */
    [[nodiscard]] Logic::TmMWInput Input() const;
    /** @return the result panel's text. */
    [[nodiscard]] QString ResultText() const;
    /** @return what "Copy" puts on the clipboard: the result, then the monoisotopic lines when asked for. */
    [[nodiscard]] QString CopyText() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FitGrids();
    void FitFirstColumns();
    /** @brief Fills the monoisotopic field and the charge grid from the last collected input. */
    void ShowMonoisotopic();
    /** @return the header of the charge grid's m/z column in the current mode. */
    [[nodiscard]] QString ChargeHeader() const;

    TmStringGrid* FResidues = nullptr;
    TmStringGrid* FElements = nullptr;
    TmCTL_CyclicBridge* FBridge = nullptr;
    QLabel* FOutput = nullptr;
    QCheckBox* FMonoCheck = nullptr;
    QLineEdit* FMono = nullptr;
    QSpinBox* FChargeCount = nullptr;
    QCheckBox* FNegative = nullptr;
    TmStringGrid* FCharges = nullptr;
    QPushButton* FExec = nullptr;
    QPushButton* FClear = nullptr;
    std::unique_ptr<Logic::TmMWData> FMWData;
};

} // namespace Quillon::Presentation
