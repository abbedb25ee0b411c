#pragma once

#include "functions/mw/Proc_MW.h"
#include "shell/Win_FuncXChildTemplate.h"

#include <initializer_list>
#include <memory>

class QGroupBox;
class QLabel;
class QPushButton;

namespace Quillon::Presentation {

class TmCTL_CyclicBridge;
class TmStringGrid;

/**
 * @brief "Molecular Weight": residue and group rows with counts, element rows, cyclic bridges, and the
 * average molecular weight on "=".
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

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FitGrids();
    void FitFirstColumns();

    TmStringGrid* FResidues = nullptr;
    TmStringGrid* FElements = nullptr;
    TmCTL_CyclicBridge* FBridge = nullptr;
    QLabel* FOutput = nullptr;
    QPushButton* FExec = nullptr;
    QPushButton* FClear = nullptr;
    std::unique_ptr<Logic::TmMWData> FMWData;
};

} // namespace Quillon::Presentation
