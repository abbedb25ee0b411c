#pragma once

#include "functions/lib/Proc_Lib.h"
#include "shell/Win_FuncXChildTemplate.h"

#include <memory>

class QPushButton;

namespace Quillon::Presentation {

class TmCTL_CyclicBridge;
class TmCTL_Methods;
class TmCTL_MSMode;
class TmStringGrid;

/**
 * @brief "Combinatorial Library": fixed residues, rows of random sites with their variants, cyclic
 * bridges, the MS mode and the method; each run opens one more spectrum window.
 */
class TmWin_Lib : public TmWin_FuncXChildTemplate
{
    Q_OBJECT

public:
    explicit TmWin_Lib(QWidget* parent = nullptr);
    ~TmWin_Lib() override;

    /** @brief Fills the fixed rows with the stack list of a sequence and ticks its cyclic bridges. */
    void SeqDnLoad(const QString& AName, const QString& ASeq) override;
    /** @brief Turns the fixed names and the variant cells into one-letter code. */
    void Toggle321() override;
    /** @brief Turns the one-character fixed names and variant cells into three-letter code. */
    void Toggle123() override;
    /** @brief The result lives in the spectrum windows: nothing to copy here. */
    void CopyResult() override { }
    /** @brief The result lives in the spectrum windows: nothing to print here. */
    void PrintResult() override { }

    /** @brief "&Exec": collects, validates, calculates and opens the spectrum. */
    void btnExecClick();
    /** @brief "&Clear": empties the fixed and random rows and the bridges. */
    void btnClearClick();

    /** @return the inputs as the window holds them. */
    [[nodiscard]] Logic::TmLibInput Input() const;
    /** @return the number of spectrum windows this window has opened. */
    [[nodiscard]] int OutputCount() const { return m_iOutput; }

private:
    /** @brief Converts every non-empty name cell of both grids with the given conversion. */
    void ConvertNames(const std::function<QString(const QString&)>& convert);

    TmStringGrid* FFixed = nullptr;
    TmStringGrid* FRandom = nullptr;
    TmCTL_CyclicBridge* FBridge = nullptr;
    TmCTL_MSMode* FMSMode = nullptr;
    TmCTL_Methods* FMethods = nullptr;
    QPushButton* FExec = nullptr;
    QPushButton* FClear = nullptr;
    QPushButton* FStop = nullptr;
    int m_iOutput = 0;
    std::unique_ptr<Logic::TmLibData> FLibData;
};

} // namespace Quillon::Presentation
