#pragma once

#include "base/FuncIndex.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QAbstractButton;

namespace Quillon::Database {
class TmAEDB;
}

namespace Quillon::Presentation {

class TmStringGrid;

/**
 * @brief The window every function lives in, shown as a child of the main window. Its operations are the
 * main window's contract with a function: take a sequence, switch code base, copy and print the result,
 * and stop a running calculation.
 *
 * Direct child widgets whose object name starts with "pnl" are panels: on every resize each one that
 * does not fill the window is centred (see CenterPanels).
 */
class TmWin_FuncXChildTemplate : public QWidget
{
    Q_OBJECT

public:
    explicit TmWin_FuncXChildTemplate(QWidget* parent = nullptr);

    /** @brief Takes one named sequence from the main window into the window's input. */
    virtual void SeqDnLoad(const QString& AName, const QString& ASeq);
    /** @brief Converts the sequences shown from three-letter to one-letter code. */
    virtual void Toggle321();
    /** @brief Converts the sequences shown from one-letter to three-letter code. */
    virtual void Toggle123();
    /** @brief Copies the window's result to the clipboard. */
    virtual void CopyResult();
    /** @brief Prints the window's result on the printer the main window chose just before. */
    virtual void PrintResult();
    /** @return whether a calculation that can be stopped is running. */
    [[nodiscard]] virtual bool HasStoppableProcess() const;
    /** @brief Asks the running calculation to stop. */
    virtual void StopProcess();

    /** @brief Clears every cell of the grid and leaves it one row high. */
    static void InitResultGrid(TmStringGrid* grid);
    /** @return false for a grid without rows; for one row, whether its first cell holds more than blanks. */
    [[nodiscard]] static bool IsResultGridFilled(const TmStringGrid* grid);

    /** @brief How a panel of controls sits in the window's scroll area. */
    enum class TnPanelFit {
        /** Kept at its own size and centred (see CenterPanels). */
        Centred,
        /** Stretched over the window, never below its layout's minimum size. */
        Filling
    };
    /**
     * @brief Puts the window's panel of controls into a scroll area that fills the window, so that a window
     * smaller than the panel scrolls instead of cutting controls off.
     */
    void SetScrollingPanel(QWidget* aPanel, TnPanelFit nFit);
    /** @return the smallest size that shows the whole panel without scrolling (empty without a panel). */
    [[nodiscard]] QSize PanelSize() const;

    /**
     * @brief Centres each panel that does not fill the window (or its scroll area), then raises it, when lower,
     * to where it would sit centred in the reference height.
     */
    void CenterPanels();
    /** @brief The client height of the active function window at the end of start-up (-1 until known). */
    static void SetReferenceHeight(int iHeight) { FReferenceHeight = iHeight; }
    [[nodiscard]] static int ReferenceHeight() { return FReferenceHeight; }

    /** @brief Enables or disables every entry (grids, edits, memos, combo boxes, radio buttons); check boxes stay
     * usable. */
    void SetEntriesEnabled(bool bEnabled);
    /**
     * @brief Clears every entry: edits and memos emptied, check boxes unchecked, list boxes emptied, grid
     * cells below the header emptied with their rows at the default height; combo boxes and radio buttons keep their
     * values.
     */
    void ClearEntries();
    /** @brief Trims every edit, memo and grid cell below the header. */
    void TrimEntries();
    /**
     * @brief Runs a calculation as every function's "Exec" does: the stop flag cleared, the window busy
     * (entries and Exec disabled, Clear hidden, Stop shown), an error shown in the "Error" box, and the
     * window idle again and the flag cleared whatever happened.
     *
     * One calculation runs at a time: while one runs (its loops let events through), another is refused.
     * @return false when the calculation was refused because another one runs.
     */
    bool RunCalculation(const std::function<void()>& work);
    /** @return whether a calculation runs in any window. */
    [[nodiscard]] static bool IsCalculationRunning() { return FRunningCalculation != nullptr; }
    /**
     * @brief The Exec, Clear and Stop buttons. A window with a stoppable calculation hides Clear and
     * shows Stop while it runs; a window without Stop disables Clear instead.
     */
    void SetCalculationButtons(QAbstractButton* aExec, QAbstractButton* aClear, QAbstractButton* aStop);
    /** @brief "&Stop": asks "Terminate calculation?"; Yes sets the stop flag. */
    static void AskStop();
    /** @brief Makes the space key act as the Tab key inside the window. */
    void SetSpaceActsAsTab(bool bOn) { FSpaceActsAsTab = bOn; }

    /** @return the reference database of the run, which the window hands to its collector and processor. */
    [[nodiscard]] static const Database::TmAEDB& ReferenceDatabase();

    /** @brief The quick-start tour's escape flag, set by Esc in the windows the tour drives. */
    [[nodiscard]] static bool TourEscape() { return FTourEscape; }
    static void SetTourEscape(bool bOn) { FTourEscape = bOn; }

    Logic::TnFuncIndex mFuncIndex = Logic::TnFuncIndex::FNC_None;
    Logic::TnFuncIndex mCreatorFuncIndex = Logic::TnFuncIndex::FNC_None;
    bool mSeqMultipleSelect = false;

signals:
    /** @brief A calculation of this window starts (true) or has ended (false). */
    void CalculationRunning(bool bRunning);

protected:
    /** @brief Space as Tab, and Esc for the tour, for every control of the window. */
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    /** @brief A window whose calculation runs is not closed: it is asked to stop instead. */
    void closeEvent(QCloseEvent* event) override;

private:
    static inline int FReferenceHeight = -1;
    static inline bool FTourEscape = false;
    static inline const TmWin_FuncXChildTemplate* FRunningCalculation = nullptr;
    bool FSpaceActsAsTab = false;
    QPointer<QAbstractButton> FExecButton;
    QPointer<QAbstractButton> FClearButton;
    QPointer<QAbstractButton> FStopButton;
    QWidget* FClient = nullptr;
};

} // namespace Quillon::Presentation
