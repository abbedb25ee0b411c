#pragma once

#include "FuncXItemList.h"
#include "SequenceLoaderHost.h"
#include "base/SeqTrans_Def.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>

namespace Corvane {
class IEventPump;
class IProgressSink;
} // namespace Corvane

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QProgressBar;
class QSplitter;
class QToolButton;

namespace Quillon::Database {
class TmAEDB;
class TmAESeq;
class TmDataContext;
} // namespace Quillon::Database

namespace Quillon::Presentation {

class TmControlBar;
class TmCTL_SequenceLoaderPane;
class TmCTL_Progress;
class TmEntryLine;
class TmStringGrid;
class TmTabSet;
class TmWin_FuncXChildTemplate;

/**
 * @brief The main window: menus, entry line, button bar, function tabs, status bar and the function
 * windows. It owns the data context, the sequence store and the reference database for the whole run.
 */
class TmWin_MDI : public QMainWindow, public ISequenceLoaderHost
{
    Q_OBJECT

public:
    /** @brief The application's title, the main window's caption. */
    static inline const QString ApplicationTitle = QStringLiteral("Corvane :: Quillon");

    explicit TmWin_MDI(QWidget* parent = nullptr);
    ~TmWin_MDI() override;

    /** @return the main window of the run, or null when there is none (the newest, when tests make several). */
    [[nodiscard]] static TmWin_MDI* Instance();
    /** @return the text of the about box: name, version and the libraries used with their licences. */
    [[nodiscard]] static QString AboutText();
    /** @brief "Topic Search": the help window, searching the active function's keyword. */
    void TopicSearch();

    /** @brief Opens the window of a function or brings it forward; closes other tab functions first. */
    TmWin_FuncXChildTemplate* SwitchToFuncX(Logic::TnFuncIndex nTarget);
    /** @brief Shows a result window (a spectrum, a chromatogram) that a function opened; it names its creator. */
    void ShowResultWindow(TmWin_FuncXChildTemplate* aWindow);
    /** @brief Called when a function window becomes active: arrow, tab, group-box captions. */
    void ChildActivateCallBack(TmWin_FuncXChildTemplate* aWindow);
    /** @brief Sets the texts of status panels 0 and 1. */
    void ShowStatusMessage(const QString& sLeft, const QString& sMiddle) override;
    /** @brief Forwards to the progress display. */
    void InitProgress(const QString& sCaption, int iMin, int iMax) override;
    void ShowProgress(int iPosition) override;
    /** @brief Applies the final height at the end of start-up. */
    void InitMDIHeight();
    /** @brief Shows the upload arrow, the send arrow or neither. */
    void SetSeqUpDownArrow(Logic::TmSequenceLoadDirection nDirection) override;
    [[nodiscard]] Logic::TmSequenceLoadDirection SeqUpDownArrow() const { return FArrow; }
    /** @brief Shows or hides the loader pane in a mode. */
    void ToggleSequenceLoaderPane(TmSeqLoaderMode nMode) override;
    [[nodiscard]] bool IsSeqLoaderOn() const override { return FIsSeqLoaderOn; }

    /** @brief "Sequence Parse To Module": sends the entry line (or the loaded sequences) to the active function. */
    void SeqDnLoadToFunction();
    /** @brief "Code Base 3 -> 1" and "Code Base 1 -> 3". */
    void CodeBase321();
    void CodeBase123();
    /** @brief The two code toggles: the loader pane, or the entry line and then the active function window. */
    void ConvertCodeBase(bool bToThreeLetters);
    /** @brief Copy and print of the active window's result (print shows the print dialog first). */
    void CopyResult();
    void PrintResult();
    void PrinterSetup();
    void LocateFolder();
    void BackupDatabase();
    void RecoverDatabase();

    [[nodiscard]] const TmFuncXItemList& FuncXItemList() const { return FFuncXItemList; }
    [[nodiscard]] TmFuncXItemList& FuncXItemList() { return FFuncXItemList; }
    [[nodiscard]] QMdiArea* MdiArea() const { return FMdiArea; }
    [[nodiscard]] TmEntryLine* EntryLine() const { return FEntryLine; }
    [[nodiscard]] TmTabSet* TabSet() const { return FTabSet; }
    [[nodiscard]] TmCTL_Progress* Progress() const { return FCTL_Progress; }
    [[nodiscard]] TmCTL_SequenceLoaderPane* SequenceLoaderPane() const { return FSequenceLoaderPane; }
    /** @return the active child when it is a function window, else null. */
    [[nodiscard]] TmWin_FuncXChildTemplate* ActiveFunctionWindow() const;
    /** @return every open function window, in the order they were opened. */
    [[nodiscard]] QList<TmWin_FuncXChildTemplate*> FunctionWindows() const;
    /** @return a status panel's text (0 to 4). */
    [[nodiscard]] QString StatusText(int iPanel) const;
    /** @brief Screen pixels per inch over 96, for grid column widths. */
    [[nodiscard]] double ScreenScaleFactor() const override { return FScreenScaleFactor; }
    [[nodiscard]] const Logic::TmMainWinInitSizeInfo& MDIWinInitSizeInfo() const { return FMDIWinInitSizeInfo; }
    /** @brief The menu item of a function in the "Modules" menu (mnuFuncAAA … mnuFuncZpH). */
    [[nodiscard]] QAction* ModuleAction(const QString& sObjectName) const;
    /** @return the user's "Show All Functions" choice as the program's settings keep it (off when never made). */
    [[nodiscard]] static bool ShowAllFunctionsSetting();
    /**
     * @brief "Options > Show All Functions": offers the functions that are hidden by default (tabs, Modules
     * items, tables) or hides them again, and remembers the choice for later starts.
     */
    void SetShowAllFunctions(bool bOn);

    /**
     * @brief Key preview: every key pressed anywhere in the main window (its panes and function windows
     * included) reaches the main window before its control; Esc then ends the quick-start tour.
     */
    void SetKeyPreview(bool bOn);
    [[nodiscard]] bool KeyPreview() const { return FKeyPreview; }
    /** @brief "Quick Start (Demo)": the guided tour through loading, sending and calculating. */
    void QuickStart();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    /** @brief Esc in the main window ends the quick-start tour. */
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus();
    void BuildBars();
    void FormatTabTexts();
    void SubWindowActivated(QMdiSubWindow* aSubWindow);
    void SubWindowDestroyed();
    void FlushClosedWindows();
    void TabClicked(int iIndex);
    void SelectTabOf(Logic::TnFuncIndex nIndex);
    void ColourGroupBoxes(QWidget* aRoot);
    [[nodiscard]] QMdiSubWindow* SubWindowOf(TmWin_FuncXChildTemplate* aWindow) const;
    QMdiSubWindow* AddSubWindow(TmWin_FuncXChildTemplate* aWindow);
    /** @brief Disables everything but Stop and window moving while aWindow calculates, and gives it back after. */
    void HoldForCalculation(TmWin_FuncXChildTemplate* aWindow, bool bRunning);

    TmFuncXItemList FFuncXItemList;
    std::unique_ptr<Database::TmDataContext> FDataContext;
    std::unique_ptr<Database::TmAESeq> FAESeq;
    std::unique_ptr<Database::TmAEDB> FAEDB;

    QMdiArea* FMdiArea = nullptr;
    QSplitter* FSplitter = nullptr;
    QWidget* FEntryPanel = nullptr;
    TmEntryLine* FEntryLine = nullptr;
    TmControlBar* FControlBar = nullptr;
    TmTabSet* FTabSet = nullptr;
    QWidget* FSequenceLoaderPanel = nullptr;
    TmCTL_SequenceLoaderPane* FSequenceLoaderPane = nullptr;
    QAction* FSeqIconAction = nullptr;
    QAction* FSequenceInfoAction = nullptr;
    QAction* FSeqSingleNAction = nullptr;
    QLabel* FStatusPanels[5] = {};
    QProgressBar* FProgressBar = nullptr;
    TmCTL_Progress* FCTL_Progress = nullptr;
    QMenu* FModulesMenu = nullptr;
    QMenu* FOptionsMenu = nullptr;
    QAction* FShowAllFunctionsAction = nullptr;
    QMenu* FSponsorsMenu = nullptr;
    QAction* FSequenceLoaderAction = nullptr;
    /** @brief The window that was active when the loader pane hid the function windows. */
    QPointer<QMdiSubWindow> FActiveBeforeLoaderPane;
    // Holds the place of a maximized window's menu button in the menu bar while the pane hides the window.
    QPointer<QWidget> FMenuCornerPlaceholder;

    QList<QPointer<QWidget>> FHeldWidgets;
    QList<QPointer<QAction>> FHeldActions;
    std::unique_ptr<Corvane::IProgressSink> FPreviousProgressSink;
    std::unique_ptr<Corvane::IEventPump> FPreviousEventPump;
    Logic::TmSequenceLoadDirection FArrow = Logic::TmSequenceLoadDirection::arSeqNone;
    bool FIsSeqLoaderOn = false;
    bool FKeyPreview = false;
    bool FWatchClientArea = true;
    double FScreenScaleFactor = 1.0;
    Logic::TmMainWinInitSizeInfo FMDIWinInitSizeInfo;
};

} // namespace Quillon::Presentation
