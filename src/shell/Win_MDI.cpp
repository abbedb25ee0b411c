/*
 * The program's main window: it builds menus, a button bar, function tabs, a sequence loader pane
 * and a workspace of function windows, and routes commands to the active function window or to the
 * loader pane. Opening a function goes through SwitchToFuncX, which closes the windows of other
 * tab functions, reuses or creates the target's window, and keeps the tab, arrow buttons and
 * status hint in step. ChildActivateCallBack repeats the tab and arrow sync when the user
 * activates a window. FIsSeqLoaderOn is changed only by ToggleSequenceLoaderPane and is read by
 * copy, print, code conversion and arrow logic. The constructor installs progress and event-pump
 * hooks for long loops; the destructor puts back the previous ones and frees windows before the
 * stores.
 */
#include "Win_MDI.h"

#include "CTL_Progress.h"
#include "CTL_SequenceLoaderPane.h"
#include "EntryLine.h"
#include "Icons.h"
#include "MessageBox.h"
#include "Progress.h"
#include "QuickStartTour.h"
#include "StringGrid.h"
#include "TabSet.h"
#include "UiServices.h"
#include "Win_FuncXChildTemplate.h"
#include "Win_Help.h"
#include "Win_OptGraphics.h"
#include "base/FuncDecl.h"
#include "data/AEDB.h"
#include "data/AESeq.h"
#include "data/DataContext.h"
#include "data/DatabaseBackup.h"
#include "data/ProgramMetaData.h"
#include "notation/SeqTransFacade.h"
#include "notation/SeqUtility.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace Quillon::Presentation {

using Logic::TmSequenceLoadDirection;
using Logic::TnFuncIndex;

namespace {

/** @brief An empty box of a fixed size: the menu bar lays its corner widgets out by their size hints. */
class TmFixedBox : public QWidget
{
public:
    // Uses the size it is given both as its fixed size and as its size hint, so it can hold a
    // corner of the menu bar at a set width.
    TmFixedBox(QSize size, QWidget* parent)
        : QWidget(parent)
        , FSize(size)
    {
        setFixedSize(size);
    }
    [[nodiscard]] QSize sizeHint() const override { return FSize; }

private:
    QSize FSize;
};

// Caption colour for bold group boxes, matching the progress bar's #008080; boxes already this
// colour are skipped.
const QColor teal(0x00, 0x80, 0x80);
// The program's settings key of "Options > Show All Functions".
const QString showAllFunctionsKey = QStringLiteral("ShowAllFunctions");
// Each main window adds itself when built and removes itself when destroyed; Instance returns the
// newest one still alive.
QList<TmWin_MDI*> mainWindows;

// Suspends painting of a widget for one operation, also when it fails.
class PaintLock
{
public:
    // The previous state is saved, so nested locks undo correctly: an inner lock on a widget
    // already locked restores "disabled", and painting stays off for the outer one.
    explicit PaintLock(QWidget* widget)
        : FWidget(widget)
        , FWasEnabled(widget->updatesEnabled())
    {
        FWidget->setUpdatesEnabled(false);
    }
    ~PaintLock() { FWidget->setUpdatesEnabled(FWasEnabled); }
    PaintLock(const PaintLock&) = delete;
    PaintLock& operator=(const PaintLock&) = delete;

private:
    QWidget* FWidget;
    bool FWasEnabled;
};

// Icon only, unless a caption is given; then the text sits beside the 20-pixel icon.
QToolButton* makeButton(
    QWidget* parent, const char* name, const QString& hint, const QIcon& icon, const QString& caption = {})
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    button->setIcon(icon);
    button->setIconSize(QSize(20, 20));
    if (!caption.isEmpty()) {
        button->setText(caption);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    button->setAutoRaise(true);
    return button;
}

// Long loops report to the status bar of the main window.
class GuiProgressSink : public Corvane::IProgressSink
{
public:
    // Forwards to the window through a plain pointer; the window puts the previous sink back in
    // its destructor, so this one does not stay installed after it.
    explicit GuiProgressSink(TmWin_MDI* window)
        : FWindow(window)
    {
    }
    void InitProgress(const QString& sCaption, int iMin, int iMax) override
    {
        FWindow->InitProgress(sCaption, iMin, iMax);
    }
    void ShowProgress(int iPosition) override { FWindow->ShowProgress(iPosition); }

private:
    TmWin_MDI* FWindow;
};

// A loop step asks for events every time; the window gets them at most every 20 ms, which keeps the loop
// fast and the window (and its Stop button) responsive.
class GuiEventPump : public Corvane::IEventPump
{
public:
    // The clock starts at construction, so calls in the first 20 ms are skipped too.
    GuiEventPump() { FLast.start(); }
    void ProcessPendingEvents() override
    {
        // With calls at 5, 12 and 25 ms after the last pass, only the one at 25 ms processes
        // events, and the clock restarts from there.
        if (FLast.elapsed() < 20)
            return;
        QCoreApplication::processEvents();
        FLast.restart();
    }

private:
    QElapsedTimer FLast;
};

// Keeps the progress bar inside its status panel with a one-pixel margin on every side, so the panel's
// sunken border stays visible around it, whatever size the status bar gives the panel.
class FitInsidePanel : public QObject
{
public:
    // Parented to the panel, so it is deleted with it; FChild is a guarded pointer, so once the
    // child is gone Fit does nothing.
    FitInsidePanel(QWidget* panel, QWidget* child)
        : QObject(panel)
        , FPanel(panel)
        , FChild(child)
    {
        panel->installEventFilter(this);
        Fit();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == FPanel && event->type() == QEvent::Resize)
            Fit();
        // The resize is only observed, never consumed, so the panel still gets it.
        return QObject::eventFilter(watched, event);
    }

private:
    void Fit()
    {
        // A 125 by 20 panel gives the child the rectangle at (1,1) of 123 by 18.
        if (FChild)
            FChild->setGeometry(FPanel->rect().adjusted(1, 1, -1, -1));
    }

    QWidget* FPanel;
    QPointer<QWidget> FChild;
};

// The room the largest tab function needs to show its controls without scrolling, in the fonts of the run:
// each window is made for the measurement and thrown away. It is shown, though not on the screen, because
// controls take their final sizes only when they are shown.
QSize LargestFunctionPanel(const TmFuncXItemList& aList)
{
    QSize largest(0, 0);
    for (const TnFuncIndex index : aList.FuncTabSet().Members()) {
        // Each window is top-level and is freed at the end of its loop turn.
        const std::unique_ptr<TmWin_FuncXChildTemplate> window(aList.CreateWindow(index, nullptr));
        window->setAttribute(Qt::WA_DontShowOnScreen);
        window->show();
        // Posted layout requests are delivered now, so the window's layouts have settled before
        // its panel size is read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // Width and height grow separately: 400 by 300 and 350 by 500 give 400 by 500.
        largest = largest.expandedTo(window->PanelSize());
    }
    return largest;
}

} // namespace

/**
 * @brief The button bar. Its layout is its own: the arrow centred, copy and print left of it, the code
 * toggles right of it, database and sequence buttons at the ends.
 */
class TmControlBar : public QWidget
{
public:
    explicit TmControlBar(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("pnlControlBar"));
        const QStyle* s = style();
        btnDatabase = makeButton(this, "btnDatabase", QStringLiteral("Manage Databases"), TmIcons::Database(),
            QStringLiteral("  Database   "));
        btnCopy = makeButton(this, "btnCopy", QStringLiteral("Copy Result To Clipboard"), TmIcons::Copy());
        btnPrint = makeButton(this, "btnPrint", QStringLiteral("Print Result"), TmIcons::Print());
        btnSeqDnLoad = makeButton(
            this, "btnSeqDnLoad", QStringLiteral("Sequence Parse To Module"), s->standardIcon(QStyle::SP_ArrowDown));
        btnSeqUpLoad
            = makeButton(this, "btnSeqUpLoad", QStringLiteral("Sequence Upload"), s->standardIcon(QStyle::SP_ArrowUp));
        btn123 = makeButton(this, "btn123", QStringLiteral("Code Base 1 -> 3"), QIcon());
        btn123->setText(QStringLiteral("1 > 3"));
        btn123->setToolButtonStyle(Qt::ToolButtonTextOnly);
        btn321 = makeButton(this, "btn321", QStringLiteral("Code Base 3 -> 1"), QIcon());
        btn321->setText(QStringLiteral("3 > 1"));
        btn321->setToolButtonStyle(Qt::ToolButtonTextOnly);
        btnSeqLoader = makeButton(this, "btnSeqLoader",
            QStringLiteral("Load Sequences From Database or Import from Delimited Text File."), TmIcons::Sequence(),
            QStringLiteral("  Sequence"));
        // Sizes are set now because LayoutButtons reads the button widths and never resizes the
        // buttons.
        for (QToolButton* b :
            { btnDatabase, btnCopy, btnPrint, btnSeqDnLoad, btnSeqUpLoad, btn123, btn321, btnSeqLoader })
            b->adjustSize();
        // Leaves three pixels above the buttons, the top that LayoutButtons uses, and three below.
        setFixedHeight(btnDatabase->sizeHint().height() + 6);
    }

    // Positions come from the bar's current width and the buttons' widths. At width 800, with
    // 28-pixel arrows and a 45-pixel btn321, the arrows sit at x 386 and the gap is 15; Print ends
    // at 361 and "1 > 3" starts at 439. Both arrows share one spot, and SetSeqUpDownArrow shows at
    // most one.
    void LayoutButtons()
    {
        const int top = 3;
        const int middle = width() / 2;
        const int gap = btn321->width() / 3;
        for (QToolButton* arrow : { btnSeqDnLoad, btnSeqUpLoad })
            arrow->move(middle - arrow->width() / 2, top);
        const int arrowLeft = middle - btnSeqDnLoad->width() / 2;
        const int arrowRight = arrowLeft + btnSeqDnLoad->width();
        btnPrint->move(arrowLeft - gap - 10 - btnPrint->width(), top);
        btnCopy->move(btnPrint->x() - gap - btnCopy->width(), top);
        btn123->move(arrowRight + gap + 10, top);
        btn321->move(btn123->x() + btn123->width() + gap, top);
        btnDatabase->move(4, top);
        // The Sequence button keeps the same 4-pixel margin from the right edge that Database has
        // from the left.
        btnSeqLoader->move(width() - btnDatabase->x() - btnSeqLoader->width(), top);
    }

    QToolButton* btnDatabase;
    QToolButton* btnCopy;
    QToolButton* btnPrint;
    QToolButton* btnSeqDnLoad;
    QToolButton* btnSeqUpLoad;
    QToolButton* btn123;
    QToolButton* btn321;
    QToolButton* btnSeqLoader;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // The buttons are not in a layout, so every resize places them again.
        LayoutButtons();
    }
};

TmWin_MDI::TmWin_MDI(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("TmWin_MDI"));
    // Registered first, so Instance finds this window from here on.
    mainWindows.append(this);
    // The program's icon, for this window and every window and dialog opened after it.
    QApplication::setWindowIcon(TmIcons::Program());
    setWindowIcon(QApplication::windowIcon());

    // The user's choice to show every function decides which tables the reference database loads.
    Logic::SetPublishAllChosen(ShowAllFunctionsSetting());
    // Runs before the menus and tabs are built, because both read the published function sets it
    // updates.
    FFuncXItemList.UpdatePublication();

    // The stores, in the order the reference database needs them.
    FDataContext = std::make_unique<Database::TmDataContext>();
    Database::TmAESeq::CreateSampleSeqGroup(*FDataContext);
    FAESeq = std::make_unique<Database::TmAESeq>();
    FAEDB = std::make_unique<Database::TmAEDB>();

    // Both must run before the loader pane is made: BuildBars creates the entry line and the
    // pane's panel, and BuildMenus creates the two actions the pane takes.
    BuildMenus();
    BuildBars();

    // The loader pane, inside its panel, with the entry line and the two menu items it keeps up to date.
    FSequenceLoaderPane
        = new TmCTL_SequenceLoaderPane(this, FEntryLine, FSequenceInfoAction, FSeqSingleNAction, FSequenceLoaderPanel);
    auto* paneLayout = new QVBoxLayout(FSequenceLoaderPanel);
    paneLayout->setContentsMargins(0, 0, 0, 0);
    paneLayout->addWidget(FSequenceLoaderPane);
    // The entry line resolves a sequence name through the loader pane.
    FEntryLine->SetSequenceLookup([this](const QString& name) { return FSequenceLoaderPane->GetSequenceByName(name); });
    // Activation colours only function windows, so the pane's group boxes are coloured once here.
    ColourGroupBoxes(FSequenceLoaderPane);

    // Relative to 96 pixels per inch: a 144 ppi screen gives 1.5.
    FScreenScaleFactor = UiServices::Get().ScreenPixelsPerInch() / 96.0;
    // The previous sink and pump are kept so the destructor can put them back.
    FPreviousProgressSink = Corvane::LmProgress::SetProgressSink(std::make_unique<GuiProgressSink>(this));
    FPreviousEventPump = Corvane::LmProgress::SetEventPump(std::make_unique<GuiEventPump>());

    // One tab per member of the tab set, in the set's order; TabClicked maps a tab back to its
    // function through the same texts.
    for (const TnFuncIndex index : FFuncXItemList.FuncTabSet().Members())
        FTabSet->AddTab(FFuncXItemList.Item(index).TabString);
    connect(FTabSet, &TmTabSet::TabClicked, this, &TmWin_MDI::TabClicked);

    // The loader pane stays hidden (one pixel high) until the user asks for it.
    FSequenceLoaderPanel->setFixedHeight(1);
    FSequenceLoaderPanel->setEnabled(false);
    SetSeqUpDownArrow(TmSequenceLoadDirection::arSeqNone);

    // During the splash only the bars are visible.
    FEntryPanel->setFixedHeight(1);

    setWindowTitle(ApplicationTitle);
    FSponsorsMenu->menuAction()->setVisible(false);

    FormatTabTexts();
    // Relative paths resolve against the program folder; changeEvent sets this again each time the
    // window is activated.
    QDir::setCurrent(QCoreApplication::applicationDirPath());

    const QRect workArea = UiServices::Get().ScreenWorkArea();
    // Only the width and position come from the golden size here. The height covers just the bars,
    // and InitMDIHeight sets the full height later.
    FMDIWinInitSizeInfo.CalculateGoldenSize(workArea, workArea.isValid());
    setGeometry(FMDIWinInitSizeInfo.LeftInit, FMDIWinInitSizeInfo.TopInit, FMDIWinInitSizeInfo.WInit,
        FControlBar->height() + statusBar()->sizeHint().height() + menuBar()->sizeHint().height());

    // Problems opening or loading the database are reported, but the window is still built.
    if (!FAEDB->OpenError().isEmpty())
        Corvane::MessageBox::Error(FAEDB->OpenError());
    if (!FAEDB->LoadReport().isEmpty())
        Corvane::MessageBox::Warning(FAEDB->LoadReportText());
}

TmWin_MDI* TmWin_MDI::Instance()
{
    // Null when no main window exists.
    return mainWindows.isEmpty() ? nullptr : mainWindows.last();
}

TmWin_MDI::~TmWin_MDI()
{
    // Deregistered first, so Instance never returns a window that is being destroyed.
    mainWindows.removeAll(this);
    Corvane::LmProgress::SetProgressSink(std::move(FPreviousProgressSink));
    Corvane::LmProgress::SetEventPump(std::move(FPreviousEventPump));
    // Function windows first, then the stores: sequence store, reference database (it writes changed
    // tables), data context.
    FWatchClientArea = false;
    // The list is copied because each delete removes a window from the workspace.
    const auto subWindows = FMdiArea->subWindowList();
    for (QMdiSubWindow* sub : subWindows)
        delete sub;
    FAESeq.reset();
    FAEDB.reset();
    FDataContext.reset();
}

void TmWin_MDI::BuildMenus()
{
    QMenuBar* bar = menuBar();

    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    // Adds an action with an object name, an optional shortcut and a slot, which may be a member
    // function or a lambda; the action is returned for further settings.
    const auto add
        = [this](QMenu* menu, const char* name, const QString& caption, auto slot, const QKeySequence& key = {}) {
              QAction* action = menu->addAction(caption);
              action->setObjectName(QLatin1String(name));
              if (!key.isEmpty())
                  action->setShortcut(key);
              connect(action, &QAction::triggered, this, slot);
              return action;
          };
    // An application shortcut, so Ctrl+C copies the result whichever of the program's windows is
    // active.
    add(file, "mnuCopy", QStringLiteral("Copy Result To Clipboard"), &TmWin_MDI::CopyResult,
        QKeySequence(Qt::CTRL | Qt::Key_C))
        ->setShortcutContext(Qt::ApplicationShortcut);
    file->addSeparator();
    add(file, "mnuPrinterSetup", QStringLiteral("Printer Setup"), &TmWin_MDI::PrinterSetup);
    add(file, "mnuPrint", QStringLiteral("Print Result"), &TmWin_MDI::PrintResult, QKeySequence(Qt::CTRL | Qt::Key_P));
    file->addSeparator();
    add(file, "mnuBackupDatabase", QStringLiteral("Backup Database"), &TmWin_MDI::BackupDatabase);
    add(file, "mnuRecoverDatabase", QStringLiteral("Recover Database"), &TmWin_MDI::RecoverDatabase);
    add(file, "mnuLocateFolder", QStringLiteral("Locate Folder"), &TmWin_MDI::LocateFolder);
    file->addSeparator();
    // Goes through closeEvent, which refuses to close while calculations are being stopped.
    add(file, "mnuExit", QStringLiteral("Exit"), &QWidget::close);

    FModulesMenu = bar->addMenu(QStringLiteral("&Modules"));
    FModulesMenu->setObjectName(QStringLiteral("mnuModules"));
    // One item per declared function, in the order of the function list; unpublished ones stay hidden.
    for (const Logic::TmFuncDecl& decl : Logic::TmFuncCatalog::Items()) {
        // A function without a menu caption gets no item at all, not a hidden one.
        if (decl.MenuCaption.isEmpty())
            continue;
        QAction* action = FModulesMenu->addAction(decl.MenuCaption);
        action->setObjectName(decl.MenuName());
        // The function index in the data marks the items that SetShowAllFunctions re-evaluates;
        // the fixed items added below carry none.
        action->setData(static_cast<int>(decl.FuncIndex));
        action->setVisible(FFuncXItemList.FuncMenuSet().Contains(decl.FuncIndex));
        const TnFuncIndex index = decl.FuncIndex;
        connect(action, &QAction::triggered, this, [this, index] { SwitchToFuncX(index); });
    }
    FModulesMenu->addSeparator();
    add(FModulesMenu, "mnuDatabaseManagement", QStringLiteral("Database Management"),
        [this] { SwitchToFuncX(TnFuncIndex::FNC_DB); });
    FSequenceLoaderAction = add(FModulesMenu, "mnuSequenceLoader", QStringLiteral("Sequence Loader"),
        [this] { ToggleSequenceLoaderPane(TmSeqLoaderMode::SeqLoaderMode_Load); });
    FModulesMenu->addSeparator();
    add(FModulesMenu, "mnuCorvaneOnLine", QStringLiteral("Corvane On-Line"), [this] {
        // The address is read from the program's metadata in the configuration folder on every
        // use; a blank address or a failed open is reported in the status bar.
        const Database::TmProgramMetaData metaData(FDataContext->ConfigDirectory);
        const QString address = metaData
                                    .Value(Database::TmProgramMetaData::WebSiteAddressKey,
                                        Database::TmProgramMetaData::DefaultWebSiteAddress)
                                    .trimmed();
        if (address.isEmpty() || !UiServices::Get().OpenUrl(address))
            ShowStatusMessage(QString(), QStringLiteral("Browse Web Page Failed."));
    });

    FOptionsMenu = bar->addMenu(QStringLiteral("&Options"));
    FOptionsMenu->setObjectName(QStringLiteral("mnuOptions"));
    add(FOptionsMenu, "mnuGraphicsSetting", QStringLiteral("Graphics Setting For Printers"), [this] {
        TmWin_OptGraphics dialog(this);
        UiServices::Get().ExecDialog(dialog);
    });
    FShowAllFunctionsAction = FOptionsMenu->addAction(QStringLiteral("Show All Functions"));
    FShowAllFunctionsAction->setObjectName(QStringLiteral("mnuShowAllFunctions"));
    FShowAllFunctionsAction->setCheckable(true);
    // The check state is set before the toggled signal is connected, so setting it does not write
    // the setting back.
    FShowAllFunctionsAction->setChecked(ShowAllFunctionsSetting());
    connect(FShowAllFunctionsAction, &QAction::toggled, this, &TmWin_MDI::SetShowAllFunctions);
    // The Options menu stays hidden as the menu bar is laid out; its switch is reached with its keys, which the
    // main window itself listens to (a hidden menu's shortcuts would not fire).
    FShowAllFunctionsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    FShowAllFunctionsAction->setShortcutContext(Qt::WindowShortcut);
    addAction(FShowAllFunctionsAction);
    FOptionsMenu->menuAction()->setVisible(false);

    FSponsorsMenu = bar->addMenu(QStringLiteral("&Sponsors"));
    FSponsorsMenu->setObjectName(QStringLiteral("mnuSponsors"));

    QMenu* windows = bar->addMenu(QStringLiteral("&Windows"));
    windows->setObjectName(QStringLiteral("mnuWindows"));
    add(windows, "mnuTile", QStringLiteral("Tile"), [this] { FMdiArea->tileSubWindows(); });
    add(windows, "mnuCascade", QStringLiteral("Cascade"), [this] { FMdiArea->cascadeSubWindows(); });
    add(windows, "mnuArrangeAll", QStringLiteral("Arrange All"), [this] {
        // Minimized windows line up along the bottom again; the others keep their places.
        for (QMdiSubWindow* sub : FMdiArea->subWindowList()) {
            if (sub->isMinimized()) {
                // Restoring and minimizing again makes the workspace place the icon anew.
                sub->showNormal();
                sub->showMinimized();
            }
        }
    });

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    // Contents goes back to the first page even when the help window was already open on another
    // one.
    add(help, "mnuContents", QStringLiteral("Contents"), [this] {
        if (auto* window = qobject_cast<TmWin_Help*>(SwitchToFuncX(TnFuncIndex::FNC_Help)))
            window->ShowContents();
    });
    // F1 searches for the active function's keyword; see TopicSearch.
    add(
        help, "mnuTopicSearch", QStringLiteral("Topic Search"), [this] { TopicSearch(); }, QKeySequence(Qt::Key_F1));
    add(help, "mnuQuickStart", QStringLiteral("Quick Start (Demo)"), &TmWin_MDI::QuickStart);
    help->addSeparator();
    FSeqIconAction = bar->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QString());
    FSeqIconAction->setObjectName(QStringLiteral("mnuSeqIcon"));
    FSeqIconAction->setToolTip(QStringLiteral("Show Loaded Sequence(s)"));
    connect(FSeqIconAction, &QAction::triggered, this, [this] {
        // With nothing loaded the icon opens the load page; otherwise it opens the view page.
        ToggleSequenceLoaderPane(FSequenceLoaderPane->LoadedSequenceCount() == 0 ? TmSeqLoaderMode::SeqLoaderMode_Load
                                                                                 : TmSeqLoaderMode::SeqLoaderMode_View);
    });
    FSequenceInfoAction = bar->addAction(QString());
    FSequenceInfoAction->setObjectName(QStringLiteral("g_mnuSequenceInfo"));
    connect(FSequenceInfoAction, &QAction::triggered, this,
        [this] { ToggleSequenceLoaderPane(TmSeqLoaderMode::SeqLoaderMode_View); });
    FSeqSingleNAction = bar->addAction(QString());
    FSeqSingleNAction->setObjectName(QStringLiteral("g_mnuSeqSingleN"));
    // Hidden at start.
    FSeqSingleNAction->setVisible(false);
    connect(FSeqSingleNAction, &QAction::triggered, this,
        [this] { ToggleSequenceLoaderPane(TmSeqLoaderMode::SeqLoaderMode_View); });

    // Added after the menu bar actions, but it still lands in the Help menu, right under its
    // separator.
    add(help, "mnuAbout", QStringLiteral("About"),
        [] { Corvane::MessageBox::Show(QStringLiteral("About"), AboutText(), Corvane::TmMsgDlgType::mtInformation); });
}

void TmWin_MDI::TopicSearch()
{
    // The keyword is the function of the active window, or of the function that opened a result window.
    QString keyword;
    if (const TmWin_FuncXChildTemplate* active = ActiveFunctionWindow()) {
        TnFuncIndex index = active->mFuncIndex;
        // A result window is searched under the function that created it.
        if (active->mCreatorFuncIndex != TnFuncIndex::FNC_None)
            index = active->mCreatorFuncIndex;
        // From the help window itself the keyword stays empty, so the search shows nothing new and
        // the result list is hidden.
        if (index != TnFuncIndex::FNC_None && index != TnFuncIndex::FNC_Help)
            keyword = QLatin1String(Logic::FuncIndexName(index));
    }
    if (auto* window = qobject_cast<TmWin_Help*>(SwitchToFuncX(TnFuncIndex::FNC_Help)))
        window->SearchKeyword(keyword);
}

QString TmWin_MDI::AboutText()
{
    // Fills in the program's build version, the Qt version it was built against and the Qt version
    // loaded at run time.
    return QStringLiteral(
        "Quillon %1\r\n"
        "A workbench for peptide chemists.\r\n"
        "\r\n"
        "Built with Qt %2 (running on Qt %3), used under the GNU Lesser General Public License v3.\r\n"
        "The command line quillon-cli uses the same Qt libraries.\r\n"
        "\r\n"
        "Corvane")
        .arg(QStringLiteral(QUILLON_VERSION), QStringLiteral(QT_VERSION_STR), QString::fromLatin1(qVersion()));
}

void TmWin_MDI::BuildBars()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("pnlCentral"));
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    FSplitter = new QSplitter(Qt::Vertical, central);
    FSplitter->setObjectName(QStringLiteral("splSeqEntry"));
    // Neither the entry panel nor the work area can be dragged down to nothing.
    FSplitter->setChildrenCollapsible(false);
    outer->addWidget(FSplitter);

    // Splitter child 0 is the entry panel and child 1 the work area; with the stretch factors set
    // below, extra height goes to the work area.
    FEntryPanel = new QWidget(FSplitter);
    FEntryPanel->setObjectName(QStringLiteral("pnlSeqEntry"));
    auto* entryLayout = new QVBoxLayout(FEntryPanel);
    entryLayout->setContentsMargins(2, 2, 2, 0);
    FEntryLine = new TmEntryLine(FEntryPanel);
    entryLayout->addWidget(FEntryLine);

    auto* lower = new QWidget(FSplitter);
    lower->setObjectName(QStringLiteral("pnlWork"));
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->setSpacing(0);
    FControlBar = new TmControlBar(lower);
    lowerLayout->addWidget(FControlBar);
    FTabSet = new TmTabSet(lower);
    lowerLayout->addWidget(FTabSet);
    FSequenceLoaderPanel = new QWidget(lower);
    FSequenceLoaderPanel->setObjectName(QStringLiteral("pnlSequenceLoader"));
    // The loader panel and the workspace both stretch; the panel is held at one pixel while
    // closed, so the workspace gets the room.
    lowerLayout->addWidget(FSequenceLoaderPanel, 1);
    FMdiArea = new QMdiArea(lower);
    FMdiArea->setObjectName(QStringLiteral("MdiArea"));
    FMdiArea->setBackground(QBrush(QColor(0xA0, 0xA0, 0xA0)));
    // Without scroll bars the workspace asks for room for its largest window, so Tile and Cascade would grow the
    // main window past the screen; with them, windows that do not fit are scrolled to inside the workspace.
    FMdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    FMdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lowerLayout->addWidget(FMdiArea, 1);
    FSplitter->setStretchFactor(0, 0);
    FSplitter->setStretchFactor(1, 1);
    setCentralWidget(central);

    // Activation keeps the tabs and arrows in step; see ChildActivateCallBack.
    connect(FMdiArea, &QMdiArea::subWindowActivated, this, &TmWin_MDI::SubWindowActivated);

    connect(FControlBar->btnDatabase, &QToolButton::clicked, this, [this] { SwitchToFuncX(TnFuncIndex::FNC_DB); });
    connect(FControlBar->btnCopy, &QToolButton::clicked, this, &TmWin_MDI::CopyResult);
    connect(FControlBar->btnPrint, &QToolButton::clicked, this, &TmWin_MDI::PrintResult);
    connect(FControlBar->btnSeqDnLoad, &QToolButton::clicked, this, &TmWin_MDI::SeqDnLoadToFunction);
    connect(FControlBar->btn123, &QToolButton::clicked, this, &TmWin_MDI::CodeBase123);
    connect(FControlBar->btn321, &QToolButton::clicked, this, &TmWin_MDI::CodeBase321);
    connect(FControlBar->btnSeqLoader, &QToolButton::clicked, this,
        [this] { ToggleSequenceLoaderPane(TmSeqLoaderMode::SeqLoaderMode_Load); });
    // Upload is handled by the pane alone.
    connect(FControlBar->btnSeqUpLoad, &QToolButton::clicked, this, [this] { FSequenceLoaderPane->SeqUpLoad(); });
    connect(FEntryLine->ViewerButton(), &QToolButton::clicked, this,
        [this] { ToggleSequenceLoaderPane(TmSeqLoaderMode::SeqLoaderMode_View); });

    // Status bar: left message, middle message, progress caption, progress bar, a small end panel.
    auto* panels = new QWidget(this);
    panels->setObjectName(QStringLiteral("pnlStatusPanels"));
    auto* panelLayout = new QHBoxLayout(panels);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(2);
    // -1 marks the one panel that stretches; the others have fixed widths. Panel 2 takes the
    // progress caption and panel 3 the bar.
    const int widths[5] = { 125, -1, 125, 125, 28 };
    for (int i = 0; i < 5; ++i) {
        auto* label = new QLabel(panels);
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        if (widths[i] > 0)
            label->setFixedWidth(widths[i]);
        panelLayout->addWidget(label, widths[i] > 0 ? 0 : 1);
        FStatusPanels[i] = label;
    }
    statusBar()->addWidget(panels, 1);
    statusBar()->setSizeGripEnabled(true);

    // The bar is a child of panel 3 but is not in a layout; FitInsidePanel positions it.
    FProgressBar = new QProgressBar(FStatusPanels[3]);
    FProgressBar->setObjectName(QStringLiteral("pbrProgress"));
    FProgressBar->setTextVisible(false);
    FProgressBar->setStyleSheet(
        QStringLiteral("QProgressBar { border: none; } QProgressBar::chunk { background-color: #008080; }"));
    FProgressBar->hide();
    // Owned by the panel through its parent, so it needs no other reference.
    new FitInsidePanel(FStatusPanels[3], FProgressBar);
    FCTL_Progress = new TmCTL_Progress(FStatusPanels[2], FProgressBar, this);
}

void TmWin_MDI::FormatTabTexts()
{
    // Small means a known work area under 651 pixels high; a height of 0 counts as large.
    const bool small
        = UiServices::Get().ScreenWorkArea().height() > 0 && UiServices::Get().ScreenWorkArea().height() < 651;
    for (int i = 0; i < FTabSet->TabCount(); ++i) {
        // Trimmed first, so repeated calls do not pile up spaces: "Mass" becomes " Mass " on a
        // 1080-pixel screen and stays "Mass" on a 600-pixel one.
        const QString text = FTabSet->TabText(i).trimmed();
        FTabSet->SetTabText(i, small ? text : u' ' + text + u' ');
        if (QToolButton* tab = FTabSet->TabButton(i))
            tab->setStyleSheet(
                small ? QStringLiteral("padding: 2px 3px 2px 1px;") : QStringLiteral("padding: 2px 5px 2px 3px;"));
    }
}

bool TmWin_MDI::ShowAllFunctionsSetting()
{
    // The organisation and application names select the settings store; a missing value reads as
    // off.
    return QSettings(QStringLiteral("Corvane"), QStringLiteral("Quillon")).value(showAllFunctionsKey, false).toBool();
}

void TmWin_MDI::SetShowAllFunctions(bool bOn)
{
    // Saved first, so the choice is kept even if a later step fails.
    QSettings(QStringLiteral("Corvane"), QStringLiteral("Quillon")).setValue(showAllFunctionsKey, bOn);
    Logic::SetPublishAllChosen(bOn);
    FFuncXItemList.UpdatePublication();

    // Windows of functions that are no longer offered close; the others stay as they are.
    for (TmWin_FuncXChildTemplate* window : FunctionWindows()) {
        // A result window is judged by the function that created it.
        const TnFuncIndex shown
            = window->mFuncIndex != TnFuncIndex::FNC_None ? window->mFuncIndex : window->mCreatorFuncIndex;
        if (shown != TnFuncIndex::FNC_None && !Logic::TmFuncCatalog::IsPublished(shown))
            if (QMdiSubWindow* sub = SubWindowOf(window))
                sub->close();
    }
    // Closed windows are freed before the tabs are rebuilt, so FunctionWindows and activation no
    // longer see them.
    FlushClosedWindows();

    // Clearing drops the tab selection, so the active window's tab is selected again below.
    FTabSet->Clear();
    for (const TnFuncIndex index : FFuncXItemList.FuncTabSet().Members())
        FTabSet->AddTab(FFuncXItemList.Item(index).TabString);
    FormatTabTexts();
    if (TmWin_FuncXChildTemplate* active = ActiveFunctionWindow())
        ChildActivateCallBack(active);
    // Only items that carry a function index change; the fixed items keep their visibility.
    for (QAction* action : FModulesMenu->actions())
        if (action->data().isValid())
            action->setVisible(FFuncXItemList.FuncMenuSet().Contains(static_cast<TnFuncIndex>(action->data().toInt())));

    // A failure here is shown, not passed on; the settings, windows, tabs and menus have already
    // changed.
    try {
        FAEDB->UpdatePublication();
    } catch (const Corvane::Exception& e) {
        Corvane::MessageBox::Error(e.Message());
    }
}

QAction* TmWin_MDI::ModuleAction(const QString& sObjectName) const
{
    // Null when no item has that object name.
    for (QAction* action : FModulesMenu->actions())
        if (action->objectName() == sObjectName)
            return action;
    return nullptr;
}

TmWin_FuncXChildTemplate* TmWin_MDI::ActiveFunctionWindow() const
{
    QMdiSubWindow* sub = FMdiArea->activeSubWindow();
    // Null when no window is active or the active one holds no function window.
    return sub ? qobject_cast<TmWin_FuncXChildTemplate*>(sub->widget()) : nullptr;
}

QList<TmWin_FuncXChildTemplate*> TmWin_MDI::FunctionWindows() const
{
    QList<TmWin_FuncXChildTemplate*> windows;
    // In creation order, oldest first.
    for (QMdiSubWindow* sub : FMdiArea->subWindowList(QMdiArea::CreationOrder))
        if (auto* window = qobject_cast<TmWin_FuncXChildTemplate*>(sub->widget()))
            windows.append(window);
    return windows;
}

QMdiSubWindow* TmWin_MDI::SubWindowOf(TmWin_FuncXChildTemplate* aWindow) const
{
    for (QMdiSubWindow* sub : FMdiArea->subWindowList())
        if (sub->widget() == aWindow)
            return sub;
    return nullptr;
}

QString TmWin_MDI::StatusText(int iPanel) const
{
    // Empty text for an index outside 0 to 4.
    return iPanel >= 0 && iPanel < 5 ? FStatusPanels[iPanel]->text() : QString();
}

void TmWin_MDI::ShowStatusMessage(const QString& sLeft, const QString& sMiddle)
{
    FStatusPanels[0]->setText(sLeft);
    FStatusPanels[1]->setText(sMiddle);
}

void TmWin_MDI::InitProgress(const QString& sCaption, int iMin, int iMax)
{
    // Guards against progress reports that arrive before the progress control exists.
    if (FCTL_Progress)
        FCTL_Progress->Init(sCaption, iMin, iMax);
}

void TmWin_MDI::ShowProgress(int iPosition)
{
    if (FCTL_Progress)
        FCTL_Progress->BarTo(iPosition);
}

TmWin_FuncXChildTemplate* TmWin_MDI::SwitchToFuncX(TnFuncIndex nTarget)
{
    // Painting of the workspace is held until return, so the closing, creating and maximizing
    // below show as one change.
    PaintLock lock(FMdiArea);
    const TmFuncIndexSet& tabSet = FFuncXItemList.FuncTabSet();

    // Only a tab function replaces others. Windows belonging to tab functions close newest first,
    // unless their own function is the target; result windows are included. A result window made
    // by the target closes as well, because its own index is not the target. A target without a
    // tab leaves every window open.
    if (tabSet.Contains(nTarget)) {
        const QList<QMdiSubWindow*> subs = FMdiArea->subWindowList(QMdiArea::CreationOrder);
        for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
            auto* window = qobject_cast<TmWin_FuncXChildTemplate*>((*it)->widget());
            if (!window)
                continue;
            if ((tabSet.Contains(window->mFuncIndex) || tabSet.Contains(window->mCreatorFuncIndex))
                && window->mFuncIndex != nTarget) {
                (*it)->close();
                // Each closed window is freed at once, before the next one is looked at.
                FlushClosedWindows();
            }
        }
    }

    // An open loader pane is closed so the function's window can be seen.
    if (FIsSeqLoaderOn)
        ToggleSequenceLoaderPane(TmSeqLoaderMode::SeqLoaderMode_View);

    FTabSet->SetTabIndex(FTabSet->IndexOfText(FFuncXItemList.Item(nTarget).TabString));

    // When several windows match, the last one in creation order, the newest, is kept.
    TmWin_FuncXChildTemplate* window = nullptr;
    // Result windows carry no function of their own; they are never the window of a function.
    for (TmWin_FuncXChildTemplate* open : FunctionWindows())
        if (open->mFuncIndex == nTarget && open->mCreatorFuncIndex == TnFuncIndex::FNC_None)
            window = open;
    QMdiSubWindow* sub = nullptr;
    if (!window) {
        // A new window gets no parent; AddSubWindow hands it to the workspace.
        window = FFuncXItemList.CreateWindow(nTarget, nullptr);
        sub = AddSubWindow(window);
    } else {
        sub = SubWindowOf(window);
    }

    // The pane's multiple selection follows the window's.
    if (window->mSeqMultipleSelect != FSequenceLoaderPane->SeqMultipleSelect())
        FSequenceLoaderPane->SetSeqMultipleSelect(window->mSeqMultipleSelect);

    if (FMdiArea->activeSubWindow() != sub)
        FMdiArea->setActiveSubWindow(sub);
    if (!sub->isMaximized())
        sub->showMaximized();

    // The database and network functions leave the arrow buttons as they were.
    if (nTarget != TnFuncIndex::FNC_DB && nTarget != TnFuncIndex::FNC_Net)
        SetSeqUpDownArrow(FIsSeqLoaderOn ? TmSequenceLoadDirection::arSeqUp : TmSequenceLoadDirection::arSeqDn);

    const QString hint = FEntryLine->Hint();
    // The entry line's hint goes to the middle status panel unless it is empty, is the
    // multiple-selection hint, or is already shown.
    if (!hint.isEmpty() && hint != TmEntryLine::MultiSelectHint && FStatusPanels[1]->text() != hint)
        ShowStatusMessage(QString(), hint);
    return window;
}

void TmWin_MDI::ShowResultWindow(TmWin_FuncXChildTemplate* aWindow)
{
    QMdiSubWindow* sub = SubWindowOf(aWindow);
    // A window not yet in the workspace is added first. Unlike SwitchToFuncX, this does not
    // maximize it and closes nothing else.
    if (!sub)
        sub = AddSubWindow(aWindow);
    sub->show();
    FMdiArea->setActiveSubWindow(sub);
}

QMdiSubWindow* TmWin_MDI::AddSubWindow(TmWin_FuncXChildTemplate* aWindow)
{
    QMdiSubWindow* sub = FMdiArea->addSubWindow(aWindow);
    // Closing frees the window; FlushClosedWindows makes that happen at once.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // Without an icon of its own a child window shows the toolkit's logo.
    sub->setWindowIcon(windowIcon());
    // Destroying the last sub-window clears the tab selection, and the window's CalculationRunning
    // signal holds or frees the rest of the interface.
    connect(sub, &QObject::destroyed, this, &TmWin_MDI::SubWindowDestroyed);
    connect(aWindow, &TmWin_FuncXChildTemplate::CalculationRunning, this,
        [this, aWindow](bool running) { HoldForCalculation(aWindow, running); });
    return sub;
}

void TmWin_MDI::HoldForCalculation(TmWin_FuncXChildTemplate* aWindow, bool bRunning)
{
    // Releasing enables exactly what holding disabled; the guarded pointers skip anything deleted
    // in between.
    if (!bRunning) {
        for (const QPointer<QWidget>& widget : std::as_const(FHeldWidgets))
            if (widget)
                widget->setEnabled(true);
        for (const QPointer<QAction>& action : std::as_const(FHeldActions))
            if (action)
                action->setEnabled(true);
        FHeldWidgets.clear();
        FHeldActions.clear();
        return;
    }
    // While a calculation runs its loops let events in: only its Stop button, the status bar and moving
    // or resizing windows stay live. Nothing may switch functions, edit the tables or start another run.
    const auto holdWidget = [this](QWidget* widget) {
        // Only controls enabled at the start are recorded, so ones that were already off stay off
        // afterwards. A second hold during a run records nothing new, and the first release frees
        // everything.
        if (widget && widget->isEnabled()) {
            widget->setEnabled(false);
            FHeldWidgets.append(widget);
        }
    };
    const auto holdAction = [this](QAction* action) {
        if (action && action->isEnabled()) {
            action->setEnabled(false);
            FHeldActions.append(action);
        }
    };
    holdWidget(FTabSet);
    holdWidget(FControlBar);
    holdWidget(FEntryPanel);
    holdWidget(FSequenceLoaderPanel);
    // The running window itself stays live, so its Stop button works.
    for (TmWin_FuncXChildTemplate* window : FunctionWindows())
        if (window != aWindow)
            holdWidget(window);
    for (QAction* menu : menuBar()->actions()) {
        // The Windows menu stays live, so windows can still be tiled, cascaded and arranged.
        if (menu->menu() && menu->menu()->objectName() == QLatin1String("mnuWindows"))
            continue;
        if (menu->menu())
            for (QAction* action : menu->menu()->actions())
                holdAction(action);
        // The entries on the menu bar itself are held too, including actions placed straight on
        // it, as well as the items inside each menu.
        holdAction(menu);
    }
}

void TmWin_MDI::SubWindowActivated(QMdiSubWindow* aSubWindow)
{
    // A null window comes when the workspace loses its active window, for example when it is
    // hidden; it changes nothing.
    if (!aSubWindow)
        return;
    if (auto* window = qobject_cast<TmWin_FuncXChildTemplate*>(aSubWindow->widget()))
        ChildActivateCallBack(window);
}

void TmWin_MDI::ChildActivateCallBack(TmWin_FuncXChildTemplate* aWindow)
{
    const TmFuncIndexSet& tabSet = FFuncXItemList.FuncTabSet();
    // While the loader pane is closed, a function window shows the down arrow if its function has
    // a tab and no arrow otherwise; result windows leave the arrows alone.
    if (!FIsSeqLoaderOn && aWindow->mFuncIndex != TnFuncIndex::FNC_None)
        SetSeqUpDownArrow(tabSet.Contains(aWindow->mFuncIndex) ? TmSequenceLoadDirection::arSeqDn
                                                               : TmSequenceLoadDirection::arSeqNone);
    const TnFuncIndex shown
        = aWindow->mFuncIndex != TnFuncIndex::FNC_None ? aWindow->mFuncIndex : aWindow->mCreatorFuncIndex;
    // A result window selects the tab of the function that created it.
    if (shown != TnFuncIndex::FNC_None)
        SelectTabOf(shown);
    // Every function window is recoloured, which covers group boxes created since the last pass.
    for (TmWin_FuncXChildTemplate* window : FunctionWindows())
        ColourGroupBoxes(window);
}

void TmWin_MDI::SelectTabOf(TnFuncIndex nIndex)
{
    FTabSet->SetTabIndex(FTabSet->IndexOfText(FFuncXItemList.Item(nIndex).TabString));
}

void TmWin_MDI::ColourGroupBoxes(QWidget* aRoot)
{
    for (QObject* child : aRoot->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget)
            continue;
        auto* box = qobject_cast<QGroupBox*>(widget);
        // A box is coloured only if it is bold, has a caption with no leading or trailing blanks,
        // and is not yet teal. A caption such as " Options ", or an empty one, is skipped, and the
        // box's children are searched instead.
        const bool plainCaption = box && box->title() == box->title().trimmed() && !box->title().isEmpty();
        if (box && box->font().bold() && plainCaption && box->palette().color(QPalette::WindowText) != teal) {
            QPalette palette = box->palette();
            palette.setColor(QPalette::WindowText, teal);
            box->setPalette(palette);
            // The caption takes the colour; the controls inside keep theirs.
            for (QWidget* inner : box->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                QPalette innerPalette = inner->palette();
                innerPalette.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::WindowText));
                inner->setPalette(innerPalette);
            }
            // The inside of a coloured box is not searched, so a box nested in it stays as it is.
            continue;
        }
        ColourGroupBoxes(widget);
    }
}

void TmWin_MDI::FlushClosedWindows()
{
    // A closed window is freed at once, so the window list never shows one that is going.
    QCoreApplication::processEvents();
    // Deferred deletions are delivered explicitly, because processEvents alone does not run them
    // here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TmWin_MDI::SubWindowDestroyed()
{
    // When the last sub-window goes, no tab stays selected; this is skipped once the main window
    // is closing or being destroyed.
    if (FWatchClientArea && FMdiArea->subWindowList().isEmpty())
        FTabSet->SetTabIndex(-1);
}

void TmWin_MDI::TabClicked(int iIndex)
{
    // Tab texts may carry padding from FormatTabTexts, so both sides are compared trimmed; a tab
    // matching no function does nothing.
    const QString text = FTabSet->TabText(iIndex).trimmed();
    for (const TnFuncIndex index : FFuncXItemList.FuncTabSet().Members()) {
        if (FFuncXItemList.Item(index).TabString.trimmed() == text) {
            SwitchToFuncX(index);
            return;
        }
    }
}

void TmWin_MDI::SetSeqUpDownArrow(TmSequenceLoadDirection nDirection)
{
    FArrow = nDirection;
    // At most one arrow shows; arSeqNone hides both.
    FControlBar->btnSeqUpLoad->setVisible(nDirection == TmSequenceLoadDirection::arSeqUp);
    FControlBar->btnSeqDnLoad->setVisible(nDirection == TmSequenceLoadDirection::arSeqDn);
}

void TmWin_MDI::ToggleSequenceLoaderPane(TmSeqLoaderMode nMode)
{
    // The pane flips on every call; nMode only picks the page and whether the layout changes. With
    // SeqLoaderMode_None the flag, the buttons and the panel's enabled state change, but the panel
    // keeps its height and the workspace stays as it is.
    FIsSeqLoaderOn = !FIsSeqLoaderOn;
    if (FIsSeqLoaderOn) {
        // Opening the pane closes every database management window.
        for (TmWin_FuncXChildTemplate* window : FunctionWindows())
            if (window->mFuncIndex == TnFuncIndex::FNC_DB)
                if (QMdiSubWindow* sub = SubWindowOf(window))
                    sub->close();
        FlushClosedWindows();
    }
    // With the pane open, ChildActivateCallBack leaves the arrows alone; it only selects the tab
    // and recolours.
    if (TmWin_FuncXChildTemplate* active = ActiveFunctionWindow())
        ChildActivateCallBack(active);
    if (nMode == TmSeqLoaderMode::SeqLoaderMode_Load)
        FSequenceLoaderPane->SetViewPage(false);
    else if (nMode == TmSeqLoaderMode::SeqLoaderMode_View)
        FSequenceLoaderPane->SetViewPage(true);
    if (nMode != TmSeqLoaderMode::SeqLoaderMode_None) {
        if (FIsSeqLoaderOn) {
            // The pane takes the room of the function windows until it is closed.
            FSequenceLoaderPanel->setMinimumHeight(0);
            FSequenceLoaderPanel->setMaximumHeight(QWIDGETSIZE_MAX);
            // Hiding the area drops its active window; it is given back when the pane closes.
            FActiveBeforeLoaderPane
                = FMdiArea->activeSubWindow() ? FMdiArea->activeSubWindow() : FMdiArea->currentSubWindow();
            // A maximized window keeps its menu button at the left of the menu bar; hidden, it takes the button
            // away and every menu would move left, so an empty box of its width holds the place.
            const QWidget* corner = menuBar()->cornerWidget(Qt::TopLeftCorner);
            const int cornerWidth = corner && corner->isVisible() ? corner->width() : 0;
            FMdiArea->hide();
            // The placeholder is added only when hiding removed a visible corner button: a
            // 40-pixel button leaves a 40 by 1 box.
            if (cornerWidth > 0 && !menuBar()->cornerWidget(Qt::TopLeftCorner)) {
                auto* placeholder = new TmFixedBox(QSize(cornerWidth, 1), menuBar());
                placeholder->setObjectName(QStringLiteral("pnlMenuCorner"));
                menuBar()->setCornerWidget(placeholder, Qt::TopLeftCorner);
                placeholder->show();
                FMenuCornerPlaceholder = placeholder;
            }
            FEntryLine->ViewerButton()->setArrowType(Qt::UpArrow);
            FSequenceLoaderPane->ShowControls();
            // The view page shows no arrow; the load page shows the up arrow, which uploads.
            SetSeqUpDownArrow(nMode == TmSeqLoaderMode::SeqLoaderMode_View ? TmSequenceLoadDirection::arSeqNone
                                                                           : TmSequenceLoadDirection::arSeqUp);
        } else {
            FSequenceLoaderPanel->setFixedHeight(1);
            if (FMenuCornerPlaceholder) {
                // The corner is emptied only if the placeholder is still there, since a maximized
                // window may have put its own button back.
                if (menuBar()->cornerWidget(Qt::TopLeftCorner) == FMenuCornerPlaceholder)
                    menuBar()->setCornerWidget(nullptr, Qt::TopLeftCorner);
                FMenuCornerPlaceholder->deleteLater();
            }
            FMdiArea->show();
            // The window that was active before the pane opened becomes active again.
            if (FActiveBeforeLoaderPane && FMdiArea->activeSubWindow() != FActiveBeforeLoaderPane)
                FMdiArea->setActiveSubWindow(FActiveBeforeLoaderPane);
            FActiveBeforeLoaderPane.clear();
            FEntryLine->ViewerButton()->setArrowType(Qt::DownArrow);
            // The down arrow shows only when a tab is selected.
            SetSeqUpDownArrow(
                FTabSet->TabIndex() < 0 ? TmSequenceLoadDirection::arSeqNone : TmSequenceLoadDirection::arSeqDn);
        }
    }
    // The Database and Sequence buttons hide while the pane is open.
    FControlBar->btnDatabase->setVisible(!FIsSeqLoaderOn);
    FControlBar->btnSeqLoader->setVisible(!FIsSeqLoaderOn);
    FSequenceLoaderPanel->setEnabled(FIsSeqLoaderOn);
    // Lay out at once, so the pane is usable the moment it shows.
    if (QLayout* layout = FSequenceLoaderPanel->parentWidget()->layout())
        layout->activate();
}

void TmWin_MDI::SeqDnLoadToFunction()
{
    // Without an active function window the command does nothing.
    TmWin_FuncXChildTemplate* window = ActiveFunctionWindow();
    if (!window)
        return;
    try {
        // There are three cases. With multiple selection and sequences loaded, each loaded
        // sequence is sent under its name. With multiple selection and nothing loaded, the entry
        // text is sent as one unnamed work list. With single selection, the entry is checked and
        // sent under the entry line's hint.
        if (FSequenceLoaderPane->SeqMultipleSelect() && FSequenceLoaderPane->LoadedSequenceCount() > 0) {
            // Every loaded sequence goes; one that fails the check is skipped without a word.
            for (int i = 1; i <= FSequenceLoaderPane->LoadedSequenceCount(); ++i) {
                // The pane numbers its sequences from 1 to the count.
                const Logic::TmNameSeq entry = FSequenceLoaderPane->GetSequence(i);
                const QString text = Logic::SeqUtility::CleanEntryText(entry.Seq);
                if (Logic::SeqUtility::SeqCheck(text, false))
                    window->SeqDnLoad(entry.Name, text);
            }
            return;
        }
        // The name is read before cleaning: a loaded sequence written with blanks keeps its name.
        const QString hint = FEntryLine->Hint() == TmEntryLine::MultiSelectHint ? QString() : FEntryLine->Hint();
        const QString text = Logic::SeqUtility::CleanEntryText(FEntryLine->Text());
        // The cleaned text is written back, so the entry shows what was sent.
        FEntryLine->SetText(text);
        if (FSequenceLoaderPane->SeqMultipleSelect()) {
            if (text.isEmpty()) {
                Corvane::MessageBox::Information(QStringLiteral("Load sequence work list first."));
                return;
            }
            window->SeqDnLoad(QString(), text);
            return;
        }
        if (text.isEmpty()) {
            // With sequences loaded the work list is not empty: what is missing is the entry.
            Corvane::MessageBox::Information(FSequenceLoaderPane->LoadedSequenceCount() > 0
                    ? QStringLiteral("No sequence is entered.")
                    : QStringLiteral("Sequence Work List is empty, click Sequence button to load sequence(s)."));
            return;
        }
        // A text that fails the check is not sent.
        if (!Logic::SeqUtility::SeqCheck(text, true))
            return;
        window->SeqDnLoad(hint, text);
    } catch (const Corvane::Exception& e) {
        // An exception from cleaning, checking or sending ends the command with an error box.
        Corvane::MessageBox::Error(e.Message());
    }
}

void TmWin_MDI::CodeBase321()
{
    ConvertCodeBase(false);
}

void TmWin_MDI::CodeBase123()
{
    ConvertCodeBase(true);
}

void TmWin_MDI::ConvertCodeBase(bool bToThreeLetters)
{
    const QString text = FEntryLine->Text().trimmed();
    try {
        // With the pane open, only the pane converts; the entry line and the function window are
        // left alone.
        if (FIsSeqLoaderOn) {
            bToThreeLetters ? FSequenceLoaderPane->Toggle123() : FSequenceLoaderPane->Toggle321();
            return;
        }
        const Database::TmMemoryData& table = Database::AEDB().tbl321;
        // One to three only takes a text in one-letter code; three to one takes any.
        if (bToThreeLetters && !text.isEmpty() && Logic::SeqUtility::GetSeqCodeBase(text) == 1)
            FEntryLine->SetText(Logic::SeqTransFacade::Seq123(text, table));
        else if (!bToThreeLetters && !text.isEmpty()) {
            FEntryLine->SetText(Logic::SeqTransFacade::Seq321(text, table));
            // The one-letter code has no D-/L- prefixes: the user is told, so the conversion can be undone.
            if (const int dropped = Logic::SeqTransFacade::DroppedChiralPrefixes(text); dropped > 0)
                ShowStatusMessage(QStringLiteral("3 > 1"),
                    QStringLiteral("3 > 1 dropped the D-/L- prefix of %1 %2.")
                        .arg(dropped)
                        .arg(dropped == 1 ? QStringLiteral("residue") : QStringLiteral("residues")));
        }
        // The active window converts its own display even when the entry line was empty or not in
        // one-letter code.
        if (TmWin_FuncXChildTemplate* window = ActiveFunctionWindow())
            bToThreeLetters ? window->Toggle123() : window->Toggle321();
    } catch (const Corvane::Exception& e) {
        Corvane::MessageBox::Error(e.Message());
    }
}

void TmWin_MDI::CopyResult()
{
    // The open pane takes precedence over the active window.
    if (FIsSeqLoaderOn) {
        FSequenceLoaderPane->CopyResult();
        return;
    }
    if (TmWin_FuncXChildTemplate* window = ActiveFunctionWindow())
        window->CopyResult();
}

void TmWin_MDI::PrintResult()
{
    TmWin_FuncXChildTemplate* window = ActiveFunctionWindow();
    // With nothing to print no dialog opens, and a cancelled dialog prints nothing. After the
    // dialog has set up the shared printer, the pane or the window prints; the help window, for
    // one, prints on that same printer.
    if ((!window && !FIsSeqLoaderOn) || !UiServices::Get().ExecPrintDialog(UiServices::Printer(), this))
        return;
    if (FIsSeqLoaderOn)
        FSequenceLoaderPane->PrintResult();
    else
        window->PrintResult();
}

void TmWin_MDI::PrinterSetup()
{
    UiServices::Get().ExecPrinterSetup(UiServices::Printer(), this);
}

void TmWin_MDI::LocateFolder()
{
    UiServices::Get().OpenFolder(FDataContext->ConfigDirectory);
}

void TmWin_MDI::BackupDatabase()
{
    Database::BackupDatabase(FDataContext->QuillonDatabasePathName);
}

void TmWin_MDI::RecoverDatabase()
{
    // Grids bound to the tables show the recovered rows at once; lookups notice the tables' new revision.
    if (Database::RecoverDatabase(FDataContext->QuillonDatabasePathName, [] { Database::AEDB().ReloadAllTable(); }))
        ShowStatusMessage(QString(), QStringLiteral("Tables read again from the recovered database."));
}

void TmWin_MDI::InitMDIHeight()
{
    // HInit comes from the golden size computed in the constructor.
    const int h = FMDIWinInitSizeInfo.HInit;
    // Releases the one-pixel height the entry panel had during the splash.
    FEntryPanel->setMinimumHeight(0);
    FEntryPanel->setMaximumHeight(QWIDGETSIZE_MAX);
    // Above 700 pixels the entry gets 83, at 600 or less it gets 28, and in between 54: an HInit
    // of 650 gives splitter sizes of 54 and 596.
    const int entryHeight = h > 700 ? 83 : (h <= 600 ? 28 : 54);
    FSplitter->setSizes({ entryHeight, std::max(1, h - entryHeight) });
    FEntryLine->setStyleSheet(QStringLiteral("QPlainTextEdit { background-color: palette(base); }"));
    QMdiSubWindow* active = FMdiArea->activeSubWindow();
    if (active) {
        // Restoring and maximizing again fits the active window to the workspace's new size.
        active->showNormal();
        active->showMaximized();
    }
    resize(width(), h);
    // Pending resizes are handled now, so the sizes measured below are current.
    QCoreApplication::processEvents();
    // The golden size is the least: the window grows, within the screen, until the largest function fits.
    const QRect workArea = UiServices::Get().ScreenWorkArea();
    const QSize frame = frameGeometry().size() - size();
    // The room is the largest function panel plus everything the window spends outside the
    // workspace's viewport.
    const QSize room = LargestFunctionPanel(FFuncXItemList) + (size() - FMdiArea->viewport()->size());
    if (workArea.isValid() && (room.width() > width() || room.height() > height())) {
        // Take a 900 by 700 window, 1000 by 650 of room, a 1920 by 1040 work area and a 16 by 39
        // frame. The window becomes 1000 by 700, at x = left + (1920 - 1000 - 16) / 2, which is
        // left + 452.
        resize(size().expandedTo(room).boundedTo(workArea.size() - frame));
        move(workArea.left() + std::max(0, (workArea.width() - width() - frame.width()) / 2),
            workArea.top() + std::max(0, (workArea.height() - height() - frame.height()) / 2));
        QCoreApplication::processEvents();
    }
    if (active) {
        // The active window's height is recorded as the reference height, and its panels are
        // centred.
        TmWin_FuncXChildTemplate::SetReferenceHeight(active->widget()->height());
        if (auto* window = qobject_cast<TmWin_FuncXChildTemplate*>(active->widget()))
            window->CenterPanels();
    }
}

void TmWin_MDI::closeEvent(QCloseEvent* event)
{
    bool stopping = false;
    // Load All runs inside the pane's own handler: it is asked to stop, as a calculation is.
    if (FSequenceLoaderPane->IsLoadingAll()) {
        TmWin_FuncXChildTemplate::AskStop();
        stopping = true;
    }
    // Each window with a stoppable process is asked to stop.
    for (TmWin_FuncXChildTemplate* window : FunctionWindows()) {
        if (window->HasStoppableProcess()) {
            window->StopProcess();
            stopping = true;
        }
    }
    if (stopping) {
        // Closing waits until the calculations have ended; the user closes again then.
        FWatchClientArea = false;
        event->ignore();
        return;
    }
    FWatchClientArea = false;
    const QList<QMdiSubWindow*> subs = FMdiArea->subWindowList(QMdiArea::CreationOrder);
    // Sub-windows close newest first, each freed at once.
    for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
        (*it)->close();
        FlushClosedWindows();
    }
    // The sequence store goes before the reference database; the data context stays until the
    // destructor.
    try {
        FAESeq.reset();
        FAEDB.reset();
    } catch (...) {
        // Errors while closing are ignored.
    }
    event->accept();
}

void TmWin_MDI::QuickStart()
{
    TmQuickStartTour::Run(*this);
}

void TmWin_MDI::SetKeyPreview(bool bOn)
{
    // Repeated calls with the same value do nothing, so the filter is installed once and removed
    // once.
    if (bOn == FKeyPreview)
        return;
    FKeyPreview = bOn;
    // Keys go to the focused control first; only an application-wide filter sees them before it.
    if (bOn)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool TmWin_MDI::eventFilter(QObject* watched, QEvent* event)
{
    if (FKeyPreview && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Escape counts only in this window or a control inside it, and the event is never
        // consumed.
        if (widget && (widget == this || isAncestorOf(widget)))
            TmWin_FuncXChildTemplate::SetTourEscape(true);
    }
    return QMainWindow::eventFilter(watched, event);
}

void TmWin_MDI::keyPressEvent(QKeyEvent* event)
{
    // An Escape that reaches the main window itself also sets the tour's escape flag.
    if (event->key() == Qt::Key_Escape)
        TmWin_FuncXChildTemplate::SetTourEscape(true);
    QMainWindow::keyPressEvent(event);
}

void TmWin_MDI::changeEvent(QEvent* event)
{
    // Each activation sets the working folder back to the program folder.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        QDir::setCurrent(QCoreApplication::applicationDirPath());
    QMainWindow::changeEvent(event);
}

} // namespace Quillon::Presentation
