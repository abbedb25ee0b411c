#pragma once

#include "functions/comp/Proc_Comp.h"
#include "shell/Win_FuncXChildTemplate.h"

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace Quillon::Presentation {

class TmCTL_CyclicBridge;
class TmCTL_Methods;
class TmStringGrid;

/**
 * @brief "Building Block Composition": a target mass and threshold, building blocks with their least and
 * most counts, optional bridges; lists the compositions of the target's mass, grouped by mass.
 */
class TmWin_Comp : public TmWin_FuncXChildTemplate
{
    Q_OBJECT

public:
    explicit TmWin_Comp(QWidget* parent = nullptr);
    ~TmWin_Comp() override;

    /** @brief Writes the residues of a sequence as blocks from 0 to their count, and its bridges. */
    void SeqDnLoad(const QString& AName, const QString& ASeq) override;
    void Toggle321() override;
    void Toggle123() override;
    void CopyResult() override;
    void PrintResult() override;

    /** @brief "&Exec": collects, validates, scans and lists the matches. */
    void btnExecClick();
    /** @brief "&Clear": empties every entry and the result. */
    void btnClearClick();

    /** @return the inputs as the window holds them. */
    [[nodiscard]] Logic::TmCompInput Input() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ClearResult();
    void FitResultColumns();
    void ConvertNames(const std::function<QString(const QString&)>& convert);

    QLineEdit* FTargetMW = nullptr;
    QLineEdit* FThreshold = nullptr;
    TmStringGrid* FEntry = nullptr;
    TmCTL_CyclicBridge* FBridge = nullptr;
    TmStringGrid* FResult = nullptr;
    QComboBox* FPrecision = nullptr;
    QCheckBox* FMono = nullptr;
    TmCTL_Methods* FMethods = nullptr;
    QPushButton* FExec = nullptr;
    QPushButton* FClear = nullptr;
    QPushButton* FStop = nullptr;
    std::unique_ptr<Logic::TmCompData> FCompData;
};

} // namespace Quillon::Presentation
