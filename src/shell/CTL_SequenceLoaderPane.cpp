/*
 * Runs the sequence loader pane: a Load page where a name and sequence are typed or built and
 * where the groups of the sequence store are browsed, edited and loaded, and a View page showing
 * the loaded work list. The constructor builds the top bar and both pages, filters keys for Esc,
 * then opens the chosen group; ShowControls shows the page and controls matching the radio buttons
 * and binds the grids to their tables. Every loaded sequence goes through AddSequence into
 * FWorkListModel, whose one checked item ShowLoadedSequenceInfo mirrors into the entry line, the
 * two menu actions and the status bar. A file watcher on the open group's file and folder has the
 * store reread the group when another program writes it.
 */
#include "CTL_SequenceLoaderPane.h"

#include "Definition.h"
#include "EntryLine.h"
#include "FormHelper.h"
#include "MessageBox.h"
#include "Progress.h"
#include "SequenceLoaderHost.h"
#include "StringGrid.h"
#include "UiServices.h"
#include "Win_FuncXChildTemplate.h"
#include "Win_OptImportSeq.h"
#include "Win_OptNewSeqGroup.h"
#include "data/AEDB.h"
#include "data/AESeq.h"
#include "data/DataContext.h"
#include "data/TableModel.h"
#include "data/WorkList.h"
#include "notation/SeqTransFacade.h"
#include "notation/SeqUtility.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace Quillon::Presentation {

using Corvane::MessageBox;
using Logic::SeqUtility;
using Logic::TmSequenceLoadDirection;

namespace {

// A flat tool button; the tooltip is set only for a non-empty hint, so buttons without one carry
// no tooltip.
QToolButton* barButton(QWidget* parent, const char* name, const QString& caption, const QString& hint = {})
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    if (!hint.isEmpty())
        button->setToolTip(hint);
    button->setAutoRaise(true);
    return button;
}

// A read-only grid that selects whole rows, with rows as high as the font plus 6 pixels; FitGrid
// later uses that row height to fit whole rows into the box.
QTableView* codeGrid(QWidget* parent, const char* name, QAbstractItemModel* model)
{
    auto* grid = new QTableView(parent);
    grid->setObjectName(QLatin1String(name));
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    return grid;
}

// A code grid of the Build mode: the first column of a table, under a caption of its own.
class CaptionedCodeModel : public QIdentityProxyModel
{
public:
    // The proxy keeps the source's data as it is and only replaces the caption of the first
    // column.
    CaptionedCodeModel(const QString& caption, QAbstractItemModel* source, QObject* parent)
        : QIdentityProxyModel(parent)
        , FCaption(caption)
    {
        setSourceModel(source);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && section == 0 && role == Qt::DisplayRole)
            return FCaption;
        return QIdentityProxyModel::headerData(section, orientation, role);
    }

private:
    QString FCaption;
};

// The sequence store goes when the main window closes, which a loop that lets events through may see
// happen in its middle.
Database::TmMemoryData* openGroupTable()
{
    // Returns null instead of letting the exception out, so LoadAll can ask again after each batch
    // of events and stop cleanly.
    try {
        return &Database::AESeq().tblSequence;
    } catch (const Corvane::Exception&) {
        return nullptr;
    }
}

// Shows only the first column of a bound table (the codes of the Build mode).
void showFirstColumnOnly(QTableView* grid)
{
    // A grid without a model counts as having no columns, so nothing is hidden.
    const int columns = grid->model() ? grid->model()->columnCount() : 0;
    for (int col = 1; col < columns; ++col)
        grid->setColumnHidden(col, true);
}

} // namespace

TmCTL_SequenceLoaderPane::TmCTL_SequenceLoaderPane(ISequenceLoaderHost* aMainWindow, TmEntryLine* aEntryLine,
    QAction* aSequenceInfo, QAction* aSeqSingleN, QWidget* parent)
    : QWidget(parent)
    , FMainWindow(aMainWindow)
    , Pg_memSeq(aEntryLine)
    , Pg_mnuSequenceInfo(aSequenceInfo)
    , Pg_mnuSeqSingleN(aSeqSingleN)
{
    setObjectName(QStringLiteral("TmCTL_SequenceLoaderPane"));
    FSequenceModel = new Database::TmTableModel(this);
    FAminoModel = new Database::TmTableModel(this);
    FGroupModel = new Database::TmTableModel(this);
    // Another program (a second copy, quillon-cli) may write the open group: the pane shows its rows.
    FGroupWatcher = new QFileSystemWatcher(this);
    // A change to the group file and a change in its folder both lead to the same reload.
    connect(FGroupWatcher, &QFileSystemWatcher::fileChanged, this, &TmCTL_SequenceLoaderPane::ReloadChangedGroup);
    connect(FGroupWatcher, &QFileSystemWatcher::directoryChanged, this, &TmCTL_SequenceLoaderPane::ReloadChangedGroup);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(4);
    // The order matters: BuildTopBar makes the radio buttons and bars, BuildLoadPage the pad and
    // grids, BuildViewPage the work list, and the layout calls below and ShowControls use all of
    // them.
    BuildTopBar();
    BuildLoadPage();
    BuildViewPage();
    // The top bar is reached as the parent widget of its Load button.
    layout->addWidget(FOptLoad->parentWidget());
    layout->addWidget(FLoadPage, 1);
    layout->addWidget(FViewPage, 1);

    // Esc anywhere in the pane ends the quick-start tour.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);

    if (Pg_memSeq)
        connect(Pg_memSeq, &TmEntryLine::LoadedSequenceEdited, this, &TmCTL_SequenceLoaderPane::ShowEditedSequenceInfo);

    // FillGroups selects the first group and LoadChosenGroup opens it; with no groups the
    // drop-down stays at index -1, which ShowControls later takes as a sign to fill it again.
    FillGroups();
    LoadChosenGroup();
    // Set only after loading: SetSeqMultipleSelect returns early on an unchanged value, so the
    // pane starts in multi-select and only a switch to single-select redraws.
    FSeqMultipleSelect = true;
    FitColumns();
    ShowControls();
}

TmCTL_SequenceLoaderPane::~TmCTL_SequenceLoaderPane() = default;

void TmCTL_SequenceLoaderPane::BuildTopBar()
{
    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("pnlTopBar"));
    auto* layout = new QHBoxLayout(top);
    layout->setContentsMargins(0, 0, 0, 0);
    FOptLoad = new QRadioButton(QStringLiteral("Load"), top);
    FOptLoad->setObjectName(QStringLiteral("optPGLoad"));
    FOptLoad->setChecked(true);
    FOptView = new QRadioButton(QStringLiteral("View"), top);
    FOptView->setObjectName(QStringLiteral("optPGView"));
    layout->addWidget(FOptLoad);
    layout->addWidget(FOptView);
    connect(FOptLoad, &QRadioButton::clicked, this, &TmCTL_SequenceLoaderPane::ShowControls);
    connect(FOptView, &QRadioButton::clicked, this, &TmCTL_SequenceLoaderPane::ShowControls);

    FLoadBar = new QWidget(top);
    FLoadBar->setObjectName(QStringLiteral("tbLoad"));
    auto* load = new QHBoxLayout(FLoadBar);
    load->setContentsMargins(0, 0, 0, 0);
    QToolButton* seqDB = barButton(FLoadBar, "btnSeqDB", QStringLiteral("  Seq DB"));
    auto* menu = new QMenu(seqDB);
    menu->setObjectName(QStringLiteral("mnuSeqDB"));
    menu->addAction(QStringLiteral("  New Sequence Group"), this, &TmCTL_SequenceLoaderPane::NewSequenceGroup)
        ->setObjectName(QStringLiteral("mnuNewSeqGroup"));
    menu->addAction(QStringLiteral("  Import From Text File"), this, &TmCTL_SequenceLoaderPane::ImportFromTextFile)
        ->setObjectName(QStringLiteral("mnuImportSeq"));
    menu->addSeparator();
    menu->addAction(QStringLiteral("  Delete Sequence Group"), this, &TmCTL_SequenceLoaderPane::DeleteSequenceGroup)
        ->setObjectName(QStringLiteral("mnuDeleteSeqGroup"));
    seqDB->setMenu(menu);
    seqDB->setPopupMode(QToolButton::InstantPopup);
    load->addWidget(seqDB);
    // Each entry names a member function as its slot, so the loop below connects all load buttons
    // the same way.
    const struct
    {
        const char* Name;
        const char* Caption;
        void (TmCTL_SequenceLoaderPane::*Slot)();
        const char* Hint;
    } loadButtons[] = {
        { "btnAdd", "  Add", &TmCTL_SequenceLoaderPane::AddToGroup, "" },
        { "btnChange", "  Change", &TmCTL_SequenceLoaderPane::ChangeInGroup, "" },
        { "btnDelete", "  Delete", &TmCTL_SequenceLoaderPane::DeleteFromGroup, "" },
        { "btnLoad", "  Load", &TmCTL_SequenceLoaderPane::SeqUpLoad, "Load Current or Selected" },
        { "btnLoadAll", "  Load All  ", &TmCTL_SequenceLoaderPane::LoadAll, "" },
    };
    for (const auto& b : loadButtons) {
        QToolButton* button = barButton(FLoadBar, b.Name, QLatin1String(b.Caption), QLatin1String(b.Hint));
        connect(button, &QToolButton::clicked, this, b.Slot);
        load->addWidget(button);
    }
    // Found again by object name because the loop keeps no pointers; ShowLoadAllRunning swaps it
    // with the Stop button.
    FLoadAllButton = FLoadBar->findChild<QToolButton*>(QStringLiteral("btnLoadAll"));
    // Takes the place of Load All while it runs.
    FStopLoadButton = barButton(FLoadBar, "btnStopLoad", QStringLiteral("  Stop"));
    FStopLoadButton->hide();
    // Stop only raises the shared stop request; LoadAll's loop reads it after letting pending
    // events run.
    connect(FStopLoadButton, &QToolButton::clicked, this, [] { TmWin_FuncXChildTemplate::AskStop(); });
    load->addWidget(FStopLoadButton);
    QToolButton* closeLoad = barButton(FLoadBar, "btnCloseLoad", QStringLiteral("  Close"));
    // Each Close button asks the main window to toggle the pane for its own page's mode.
    connect(closeLoad, &QToolButton::clicked, this,
        [this] { FMainWindow->ToggleSequenceLoaderPane(TmSeqLoaderMode::SeqLoaderMode_Load); });
    load->addWidget(closeLoad);
    layout->addWidget(FLoadBar);

    FViewBar = new QWidget(top);
    FViewBar->setObjectName(QStringLiteral("tbView"));
    auto* view = new QHBoxLayout(FViewBar);
    view->setContentsMargins(0, 0, 0, 0);
    const struct
    {
        const char* Name;
        const char* Caption;
        void (TmCTL_SequenceLoaderPane::*Slot)();
    } viewButtons[] = {
        { "btnClearOne", "  Clear One ", &TmCTL_SequenceLoaderPane::ClearOne },
        { "btnClearAll", "  Clear All ", &TmCTL_SequenceLoaderPane::ClearAll },
        { "btnSaveAs", "  Save As ", &TmCTL_SequenceLoaderPane::SaveAs },
    };
    for (const auto& b : viewButtons) {
        QToolButton* button = barButton(FViewBar, b.Name, QLatin1String(b.Caption));
        connect(button, &QToolButton::clicked, this, b.Slot);
        view->addWidget(button);
    }
    QToolButton* closeView = barButton(FViewBar, "btnCloseView", QStringLiteral("  Close"));
    connect(closeView, &QToolButton::clicked, this,
        [this] { FMainWindow->ToggleSequenceLoaderPane(TmSeqLoaderMode::SeqLoaderMode_View); });
    view->addWidget(closeView);
    layout->addWidget(FViewBar);
    layout->addStretch(1);
}

void TmCTL_SequenceLoaderPane::BuildLoadPage()
{
    FLoadPage = new QWidget(this);
    FLoadPage->setObjectName(QStringLiteral("pnlLoadPage"));
    auto* input = new QGroupBox(QStringLiteral("Input Panel"), FLoadPage);
    input->setObjectName(QStringLiteral("grpInputPanel"));
    QFont bold = input->font();
    bold.setBold(true);
    input->setFont(bold);

    FSeqName = new QLineEdit(input);
    FSeqName->setObjectName(QStringLiteral("edtSeqName"));
    FMemSeq = new QPlainTextEdit(input);
    FMemSeq->setObjectName(QStringLiteral("memSeq"));
    FMemSeq->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FMemSeq->setWordWrapMode(QTextOption::WrapAnywhere);
    auto* clearPad = new QPushButton(QStringLiteral("Clear Entry Pad"), input);
    clearPad->setObjectName(QStringLiteral("btnClearEntryPad"));
    // Empties only the entry pad; the work list and the open group stay as they are.
    connect(clearPad, &QPushButton::clicked, this, [this] {
        FSeqName->clear();
        FMemSeq->clear();
    });
    FOptData = new QRadioButton(QStringLiteral("Data"), input);
    FOptData->setObjectName(QStringLiteral("optBDRetrieve"));
    FOptData->setChecked(true);
    FOptBuild = new QRadioButton(QStringLiteral("Build"), input);
    FOptBuild->setObjectName(QStringLiteral("optBDBuild"));
    connect(FOptData, &QRadioButton::clicked, this, &TmCTL_SequenceLoaderPane::ShowControls);
    connect(FOptBuild, &QRadioButton::clicked, this, &TmCTL_SequenceLoaderPane::ShowControls);

    FGroupsBox = new QWidget(input);
    auto* groupsLayout = new QHBoxLayout(FGroupsBox);
    groupsLayout->setContentsMargins(0, 0, 0, 0);
    groupsLayout->addWidget(new QLabel(QStringLiteral("Seq DB"), FGroupsBox));
    FGroups = new QComboBox(FGroupsBox);
    FGroups->setObjectName(QStringLiteral("cboSeqGroups"));
    FGroups->setMinimumWidth(160);
    groupsLayout->addWidget(FGroups, 1);
    // activated fires only on the user's choice, not on setCurrentIndex, so FillGroups' own
    // changes of the selection don't reload the group.
    connect(FGroups, &QComboBox::activated, this, [this] { LoadChosenGroup(); });

    FSymbolBar = new QWidget(input);
    FSymbolBar->setObjectName(QStringLiteral("tbSymbols"));
    auto* symbols = new QHBoxLayout(FSymbolBar);
    symbols->setContentsMargins(0, 0, 0, 0);
    symbols->setSpacing(1);
    // Each button inserts its own symbol at the cursor, with no separator added.
    for (const char* symbol : { "[", "(", "<", "*", "-", ">", ")", "]" }) {
        QToolButton* button = barButton(FSymbolBar, "btnSymbol", QLatin1String(symbol));
        // The symbol is appended to the object name, such as btnSymbol[, so the eight buttons are
        // named apart.
        button->setObjectName(QStringLiteral("btnSymbol") + QLatin1String(symbol));
        button->setFixedWidth(24);
        connect(button, &QToolButton::clicked, this, [this, symbol] { InsertSymbol(QLatin1String(symbol)); });
        symbols->addWidget(button);
    }

    auto* pad = new QGridLayout(input);
    pad->addWidget(new QLabel(QStringLiteral("Name"), input), 0, 0);
    pad->addWidget(FSeqName, 0, 1);
    pad->addWidget(clearPad, 0, 2);
    pad->addWidget(new QLabel(QStringLiteral("Sequence"), input), 1, 0, Qt::AlignTop);
    pad->addWidget(FMemSeq, 1, 1, 1, 2);
    auto* modes = new QHBoxLayout;
    modes->addWidget(FOptData);
    modes->addWidget(FOptBuild);
    modes->addStretch(1);
    modes->addWidget(FGroupsBox);
    modes->addWidget(FSymbolBar);
    pad->addLayout(modes, 2, 0, 1, 3);
    pad->setColumnStretch(1, 1);

    FGridBox = new QGroupBox(QStringLiteral("Sequence"), FLoadPage);
    FGridBox->setObjectName(QStringLiteral("grpSequence"));
    FGridBox->setFont(bold);
    FAllGrid = codeGrid(FGridBox, "AllGrid", FSequenceModel);
    FAllGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FAllGrid->setToolTip(QStringLiteral(
        "To select multiple sequences:\r\n    Hold down Ctrl key then click on desired rows to highlight."));
    // A click fills the pad with the clicked row's column 0 as name and column 1 as sequence; a
    // row outside the table's record count is ignored.
    connect(FAllGrid, &QTableView::clicked, this, [this](const QModelIndex& index) {
        Database::TmMemoryData& table = Database::AESeq().tblSequence;
        if (index.row() < 0 || index.row() >= table.RecordCount())
            return;
        FSeqName->setText(table.Text(index.row(), 0));
        FMemSeq->setPlainText(table.Text(index.row(), 1));
    });
    // The proxies show each table's first column under their own caption; showFirstColumnOnly
    // hides the other columns once Build mode binds the tables.
    FAminoGrid = codeGrid(FGridBox, "grdAmino", new CaptionedCodeModel(QStringLiteral("Amino"), FAminoModel, this));
    FGroupGrid = codeGrid(FGridBox, "grdGroup", new CaptionedCodeModel(QStringLiteral("Group"), FGroupModel, this));
    // siblingAtColumn(0) takes the code from the first column whichever cell of the row is
    // clicked.
    connect(FAminoGrid, &QTableView::clicked, this,
        [this](const QModelIndex& index) { InsertAmino(index.siblingAtColumn(0).data().toString()); });
    connect(FGroupGrid, &QTableView::clicked, this,
        [this](const QModelIndex& index) { InsertGroup(index.siblingAtColumn(0).data().toString()); });
    auto* grids = new QHBoxLayout(FGridBox);
    grids->addWidget(FAllGrid);
    grids->addWidget(FAminoGrid);
    grids->addWidget(FGroupGrid);

    // Children inherit the group boxes' bold font, so every control inside is set back to the
    // pane's normal weight; only the captions stay bold.
    QFont normal = font();
    normal.setBold(false);
    for (QGroupBox* box : { input, FGridBox })
        for (QWidget* inner : box->findChildren<QWidget*>())
            inner->setFont(normal);

    auto* layout = new QHBoxLayout(FLoadPage);
    layout->setContentsMargins(0, 0, 0, 0);
    // The pad and the grid box share the width 3 to 2.
    layout->addWidget(input, 3);
    layout->addWidget(FGridBox, 2);
}

void TmCTL_SequenceLoaderPane::BuildViewPage()
{
    FViewPage = new QWidget(this);
    FViewPage->setObjectName(QStringLiteral("pnlViewPage"));
    FWorkListModel = new Database::TmWorkListModel(this);
    FWorkList = new QTreeView(FViewPage);
    FWorkList->setObjectName(QStringLiteral("lstNameSequences"));
    FWorkList->setModel(FWorkListModel);
    FWorkList->setHeaderHidden(true);
    FWorkList->setRootIsDecorated(false);
    FWorkList->setItemsExpandable(false);
    // Rows of one height: tens of thousands of them are laid out without measuring each.
    FWorkList->setUniformRowHeights(true);
    FWorkList->setAllColumnsShowFocus(true);
    FWorkList->setSelectionBehavior(QAbstractItemView::SelectRows);
    FWorkList->setSelectionMode(QAbstractItemView::SingleSelection);
    FWorkList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A style sheet for the items drops the style's own selection colours: the selected row takes the palette's
    // highlight colours again, so it stays readable in light and dark themes alike.
    FWorkList->setStyleSheet(QStringLiteral(
        "QTreeView::item { border-bottom: 1px solid #D8D8D8; border-right: 1px solid #D8D8D8; }"
        "QTreeView::item:selected { background-color: palette(highlight); color: palette(highlighted-text); }"));
    FWorkList->setColumnWidth(0, 300);
    // Selecting an item makes it the current sequence.
    connect(
        FWorkList->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
            // ClearOne sets FUpdatingChecks around a removal, so the view's own move of the
            // current row doesn't check another item.
            if (!FUpdatingChecks && current.isValid())
                FWorkListModel->SetChecked(current.row());
        });
    // clicked also covers a click on the row that is already current, which emits no
    // currentRowChanged.
    connect(FWorkList, &QTreeView::clicked, this, [this] { ShowLoadedSequenceInfo(); });
    auto* layout = new QVBoxLayout(FViewPage);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FWorkList);
}

bool TmCTL_SequenceLoaderPane::eventFilter(QObject* watched, QEvent* event)
{
    // Only notes the Esc for the tour; the event still goes on to its widget.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        TmWin_FuncXChildTemplate::SetTourEscape(true);
    return QWidget::eventFilter(watched, event);
}

void TmCTL_SequenceLoaderPane::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FitColumns();
    for (QTableView* grid : { FAllGrid, FAminoGrid, FGroupGrid })
        FitGrid(grid);
}

void TmCTL_SequenceLoaderPane::FitGrid(QTableView* aGrid)
{
    // A whole number of rows fits the grid's box.
    const int rowHeight = aGrid->verticalHeader()->defaultSectionSize() + (aGrid->showGrid() ? 1 : 0);
    // The box's inner height less two scaled 22-pixel margins: with a scale factor of 1 and 300
    // pixels inside, 256 remain.
    const int available
        = FGridBox->contentsRect().height() - 2 * static_cast<int>(22 * FMainWindow->ScreenScaleFactor());
    // The grid is left as it is when the row height is not positive or the box holds no more than
    // one row.
    if (rowHeight <= 0 || available <= rowHeight)
        return;
    // Rounded to the nearest whole row: with a row height of 25 (24 plus 1 for the grid lines),
    // 256 / 25 = 10.24 gives 10 rows, so the maximum height is the header plus 250 plus both
    // frames.
    const int rows = qRound(static_cast<double>(available) / rowHeight);
    aGrid->setMaximumHeight(aGrid->horizontalHeader()->height() + rows * rowHeight + 2 * aGrid->frameWidth());
}

void TmCTL_SequenceLoaderPane::FitColumns()
{
    // The header stretches the sequence over what the name leaves of the viewport, which leaves out the
    // scroll bar when the rows overflow, and follows the rows and the width by itself from then on.
    FWorkList->setColumnWidth(0, 300);
    FWorkList->header()->setStretchLastSection(true);
}

int TmCTL_SequenceLoaderPane::GetSequenceCount() const
{
    return FWorkListModel->List().Count();
}

Logic::TmNameSeq TmCTL_SequenceLoaderPane::GetSequence(int iIndex) const
{
    const Database::TmWorkList& list = FWorkListModel->List();
    // The index is one-based: 1 is the first work-list item, while 0 or anything past Count gives
    // an empty TmNameSeq.
    return iIndex >= 1 && iIndex <= list.Count() ? list.Item(iIndex - 1) : Logic::TmNameSeq();
}

QString TmCTL_SequenceLoaderPane::GetSequenceByName(const QString& sName) const
{
    return FWorkListModel->List().SequenceByName(sName);
}

bool TmCTL_SequenceLoaderPane::SequenceExist(const QString& sName, const QString& sSeq) const
{
    return FWorkListModel->List().Exists(sName, sSeq);
}

void TmCTL_SequenceLoaderPane::AddSequence(const QString& sName, const QString& sSeq)
{
    // Append returns the new item's row, which becomes the checked item, so the sequence added
    // last is the one shown.
    FWorkListModel->SetChecked(FWorkListModel->Append(sName, sSeq));
    // A batch refits once at its end.
    if (!FWorkListModel->InBatch())
        FitColumns();
}

void TmCTL_SequenceLoaderPane::KeepOne()
{
    // Nothing to undo: the work list holds one check at most, so the first checked item is the only one.
}

void TmCTL_SequenceLoaderPane::SetSeqMultipleSelect(bool bMultiple)
{
    // An unchanged mode returns at once, without redrawing the indicators.
    if (FSeqMultipleSelect == bMultiple)
        return;
    FSeqMultipleSelect = bMultiple;
    if (!bMultiple)
        KeepOne();
    ShowLoadedSequenceInfo();
}

void TmCTL_SequenceLoaderPane::ShowLoadedSequenceInfo()
{
    if (!Pg_memSeq)
        return;
    // The entry line, both menu actions and the status bar are set together here, from the work
    // list's count and its checked item.
    const int count = GetSequenceCount();
    const auto clearDisplay = [this] {
        Pg_memSeq->SetHint(QString());
        Pg_memSeq->SetText(QString());
        Pg_mnuSequenceInfo->setText(QString());
        Pg_mnuSeqSingleN->setVisible(false);
        FMainWindow->ShowStatusMessage(QString(), QString());
    };
    // Only a non-empty hint shows loaded content; text the user typed with nothing loaded keeps
    // its place.
    if (count == 0) {
        // With nothing loaded the entry line must not keep showing what was loaded: the summary would
        // otherwise be sent as if it were a sequence.
        if (!Pg_memSeq->Hint().isEmpty())
            clearDisplay();
        return;
    }
    // A negative index means no item is checked, so every indicator is cleared.
    const int checked = FWorkListModel->List().CheckedIndex();
    if (checked < 0) {
        clearDisplay();
        return;
    }
    // In multi-select the entry line holds a summary under MultiSelectHint; Toggle321 and
    // Toggle123 compare against that hint so they never convert the summary.
    if (FSeqMultipleSelect) {
        Pg_memSeq->SetHint(TmEntryLine::MultiSelectHint);
        Pg_memSeq->SetText(QStringLiteral("Total :") + QString::number(count) + QStringLiteral(" Sequence(s) Loaded."));
        Pg_mnuSequenceInfo->setText(QStringLiteral("Multi-Select Mode"));
        Pg_mnuSeqSingleN->setText(QStringLiteral("Total: ") + QString::number(count));
        Pg_mnuSeqSingleN->setVisible(true);
        FMainWindow->ShowStatusMessage(QStringLiteral("Multi-Select: ") + QString::number(count), QString());
        return;
    }
    // In single-select the checked item's sequence goes into the entry line, with its name as the
    // hint.
    const Logic::TmNameSeq& item = FWorkListModel->List().Item(checked);
    const QString name = item.Name;
    Pg_memSeq->SetHint(name);
    Pg_memSeq->SetText(item.Seq);
    Pg_mnuSequenceInfo->setText(
        name.size() > 24 ? name.left(20) + QStringLiteral(" ...") : name.leftJustified(25, u' ', true));
    Pg_mnuSequenceInfo->setToolTip(name);
    // The third of 7 items shows " 3/7" in the menu and the status bar.
    const QString position = u' ' + QString::number(checked + 1) + u'/' + QString::number(count);
    Pg_mnuSeqSingleN->setText(position);
    Pg_mnuSeqSingleN->setVisible(true);
    FMainWindow->ShowStatusMessage(position, name);
}

void TmCTL_SequenceLoaderPane::ShowEditedSequenceInfo()
{
    // The entry line no longer holds the loaded sequence: the indicator must not name it for what is sent now.
    if (FSeqMultipleSelect || GetSequenceCount() == 0 || FWorkListModel->List().CheckedIndex() < 0)
        return;
    // Reached only in single-select with a checked item; the position is hidden because it no
    // longer describes what is in the entry line.
    Pg_mnuSequenceInfo->setText(EditedText);
    Pg_mnuSequenceInfo->setToolTip(QString());
    Pg_mnuSeqSingleN->setVisible(false);
    FMainWindow->ShowStatusMessage(QString(), EditedText);
}

void TmCTL_SequenceLoaderPane::SeqUpLoad()
{
    Database::TmMemoryData& table = Database::AESeq().tblSequence;
    // Without a selection model the selection counts as empty.
    QModelIndexList rows = FAllGrid->selectionModel() ? FAllGrid->selectionModel()->selectedRows() : QModelIndexList();
    // Several selected rows are loaded in table order; one row or none falls through to loading
    // the entry pad below.
    if (FAllGrid->isVisible() && rows.size() > 1) {
        std::sort(
            rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
        FMainWindow->InitProgress(QStringLiteral("Loading ..."), 0, static_cast<int>(rows.size()));
        // In a batch AddSequence skips its per-item refit; FitColumns runs once after EndBatch.
        FWorkListModel->BeginBatch();
        for (const QModelIndex& index : rows) {
            const int row = index.row();
            if (row >= table.RecordCount())
                continue;
            const QString name = table.Text(row, 0);
            const QString seq = table.Text(row, 1);
            // A name and sequence pair already in the work list is skipped, so loading again adds
            // no duplicates.
            if (!SequenceExist(name, seq))
                AddSequence(name, seq);
            FMainWindow->ShowProgress(row + 1);
        }
        FWorkListModel->EndBatch();
        FitColumns();
        FMainWindow->ShowProgress(-1);
        ShowLoadedSequenceInfo();
        return;
    }
    const QString name = FSeqName->text();
    // The pad text is trimmed, so a sequence of blanks alone counts as empty.
    const QString seq = FMemSeq->toPlainText().trimmed();
    if (seq.isEmpty()) {
        MessageBox::Information(QStringLiteral("Sequence is empty, select or build a sequence first."));
        return;
    }
    if (SequenceExist(name, seq)) {
        MessageBox::Information(QStringLiteral("The sequence has already been loaded."));
        return;
    }
    // A sequence that fails SeqCheck is not loaded.
    if (!SeqUtility::SeqCheck(seq, true))
        return;
    AddSequence(name, seq);
    ShowLoadedSequenceInfo();
}

void TmCTL_SequenceLoaderPane::LoadAll()
{
    // The events let through below may bring a second call; one run at a time.
    if (FLoadingAll)
        return;
    // With the store gone there is nothing to read, and the pane's state is left untouched.
    Database::TmMemoryData* table = openGroupTable();
    if (!table)
        return;
    FLoadingAll = true;
    // A stop request left from before is cleared so it doesn't end this run at once.
    Corvane::LmStopFlag::Clear();
    ShowLoadAllRunning();
    const int rows = table->RecordCount();
    FMainWindow->InitProgress(QStringLiteral("Loading ..."), 0, 100);
    FWorkListModel->BeginBatch();
    for (int row = 0; row < rows; ++row) {
        // The table is fetched again each round because the events let through may have closed the
        // store; the loop then ends early and the rows added so far stay loaded.
        table = openGroupTable();
        if (!table || row >= table->RecordCount())
            break;
        const QString name = table->Text(row, 0);
        const QString seq = table->Text(row, 1);
        if (!SequenceExist(name, seq))
            AddSequence(name, seq);
        // The bar runs from 0 to 100, and dividing by rows + 1 keeps each step below 100: 3 rows
        // give 25, 50 and 75.
        FMainWindow->ShowProgress((row + 1) * 100 / (rows + 1));
        Corvane::LmProgress::ProcessPendingEvents();
        if (Corvane::LmStopFlag::IsSet())
            break;
    }
    FWorkListModel->EndBatch();
    FitColumns();
    FMainWindow->ShowProgress(-1);
    table = openGroupTable();
    if (table && table->RecordCount() > 0)
        table->First();
    FLoadingAll = false;
    // Cleared again after the loop, so a Stop pressed during the run doesn't reach a later run.
    Corvane::LmStopFlag::Clear();
    ShowLoadAllRunning();
    ShowLoadedSequenceInfo();
}

void TmCTL_SequenceLoaderPane::ShowLoadAllRunning()
{
    FStopLoadButton->setVisible(FLoadingAll);
    // Load All is hidden while the run lasts, when Stop shows in its place, and also in Build
    // mode.
    FLoadAllButton->setVisible(!FLoadingAll && !FOptBuild->isChecked());
    // The loop reads the open group: it must not be swapped or edited under it.
    FGroups->setEnabled(!FLoadingAll);
    FOptBuild->setEnabled(!FLoadingAll);
    // These four are looked up by the object names BuildTopBar gave them; while the run lasts none
    // of them may change the group.
    for (const char* name : { "btnSeqDB", "btnAdd", "btnChange", "btnDelete" })
        FLoadBar->findChild<QToolButton*>(QLatin1String(name))->setEnabled(!FLoadingAll);
}

// Only checks the button; setChecked emits no clicked signal, so ShowControls is not called here,
// unlike in SetBuildMode.
void TmCTL_SequenceLoaderPane::SetViewPage(bool bView)
{
    (bView ? FOptView : FOptLoad)->setChecked(true);
}

bool TmCTL_SequenceLoaderPane::IsViewPage() const
{
    return FOptView->isChecked();
}

void TmCTL_SequenceLoaderPane::SetBuildMode(bool bBuild)
{
    (bBuild ? FOptBuild : FOptData)->setChecked(true);
    ShowControls();
}

void TmCTL_SequenceLoaderPane::ShowControls()
{
    // The direction arrow is set only while the main window reports the loader as shown.
    const bool shown = FMainWindow->IsSeqLoaderOn();
    if (FOptView->isChecked()) {
        FLoadBar->hide();
        FViewBar->show();
        FLoadPage->hide();
        FViewPage->show();
        if (shown)
            FMainWindow->SetSeqUpDownArrow(TmSequenceLoadDirection::arSeqNone);
    } else {
        FViewBar->hide();
        FLoadBar->show();
        FViewPage->hide();
        FLoadPage->show();
        if (shown)
            FMainWindow->SetSeqUpDownArrow(TmSequenceLoadDirection::arSeqUp);
        const bool build = FOptBuild->isChecked();
        FGroupsBox->setVisible(!build);
        FAllGrid->setVisible(!build);
        FSymbolBar->setVisible(build);
        FAminoGrid->setVisible(build);
        FGroupGrid->setVisible(build);
        FGridBox->setTitle(build ? QStringLiteral("Building Blocks") : QStringLiteral("Sequence"));
        // In Build mode only the Close button of the load bar is offered.
        for (QToolButton* button : FLoadBar->findChildren<QToolButton*>())
            if (button != FLoadAllButton && button != FStopLoadButton)
                button->setVisible(!build || button->text().contains(QLatin1String("Close")));
        ShowLoadAllRunning();
        // Build mode binds the amino and fragment tables of the main database; showFirstColumnOnly
        // runs after binding because it reads the column count from the model.
        if (build) {
            Database::TmAEDB& db = Database::AEDB();
            FAminoModel->SetTable(&db.tblAmino);
            FGroupModel->SetTable(&db.tblFrag);
            showFirstColumnOnly(FAminoGrid);
            showFirstColumnOnly(FGroupGrid);
        } else {
            // A negative index means the group list was empty when last filled, so it is filled
            // and opened again before the grid is bound.
            if (FGroups->currentIndex() < 0) {
                FillGroups();
                LoadChosenGroup();
            }
            FSequenceModel->SetTable(&Database::AESeq().tblSequence);
            // Column 1, the sequence, is hidden so the grid lists names only; a click still reads
            // the sequence from the table.
            FAllGrid->setColumnHidden(1, true);
        }
    }
    FitColumns();
    for (QTableView* grid : { FAllGrid, FAminoGrid, FGroupGrid })
        FitGrid(grid);
}

void TmCTL_SequenceLoaderPane::FillGroups(const QString& sSelect)
{
    QStringList groups;
    Database::GetSeqGroupList(groups);
    // Sorted ignoring case, so the drop-down order doesn't depend on the store's order.
    groups.sort(Qt::CaseInsensitive);
    FGroups->clear();
    FGroups->addItems(groups);
    // An empty sSelect or a name missing from the list selects the first entry.
    const int index = sSelect.isEmpty() ? 0 : FGroups->findText(sSelect);
    FGroups->setCurrentIndex(index < 0 ? 0 : index);
}

void TmCTL_SequenceLoaderPane::LoadChosenGroup()
{
    Database::AESeq().LoadSeqGroup(FGroups->currentText());
    // A group that could not be opened leaves the open one current: the drop-down shows that one again.
    const QString current = Database::AESeq().CurrentSeqGroupName();
    if (!current.isEmpty() && FGroups->currentText() != current && FGroups->findText(current) >= 0)
        FGroups->setCurrentIndex(FGroups->findText(current));
    QCoreApplication::processEvents();
    FSequenceModel->SetTable(&Database::AESeq().tblSequence);
    FAllGrid->setColumnHidden(1, true);
    FAllGrid->horizontalHeader()->setStretchLastSection(true);
    // Each group change moves the watch to the newly opened group.
    WatchOpenGroup();
}

void TmCTL_SequenceLoaderPane::WatchOpenGroup()
{
    // The old paths are dropped first, so only the open group's file and folder stay watched.
    const QStringList watched = FGroupWatcher->files() + FGroupWatcher->directories();
    if (!watched.isEmpty())
        FGroupWatcher->removePaths(watched);
    Database::TmAESeq& store = Database::AESeq();
    // With no open group nothing is watched.
    if (store.CurrentSeqGroupName().isEmpty())
        return;
    // A file replaced by a rename loses its watch; the folder's watch sees the rename.
    FGroupWatcher->addPath(store.SeqDataDirectory());
    FGroupWatcher->addPath(store.SeqGroupFilePathName(store.CurrentSeqGroupName()));
}

void TmCTL_SequenceLoaderPane::ReloadChangedGroup()
{
    Database::TmAESeq& store = Database::AESeq();
    if (store.CurrentSeqGroupName().isEmpty())
        return;
    const QString path = store.SeqGroupFilePathName(store.CurrentSeqGroupName());
    // The file's watch is renewed after a rename replaced the file, but only once the file exists
    // again, since a missing path can't be watched.
    if (!FGroupWatcher->files().contains(path) && QFileInfo::exists(path))
        FGroupWatcher->addPath(path);
    // The grid is bound to the table and shows what was read.
    store.ReloadIfChanged();
}

void TmCTL_SequenceLoaderPane::InsertAmino(const QString& sCode)
{
    QTextCursor cursor = FMemSeq->textCursor();
    QString text = sCode;
    // A code of three or more letters is joined with a hyphen unless the character before the
    // cursor is one of ( * < [: Ala after Gly gives Gly-Ala, after "(" gives "(Ala". An empty pad
    // or a one-letter code gets no hyphen.
    if (sCode.size() >= 3 && !FMemSeq->toPlainText().isEmpty()) {
        const int position = cursor.position();
        // At the very start the character before counts as a blank, which asks for a separator too.
        const QChar before = position > 0 ? FMemSeq->toPlainText().at(position - 1) : QChar(u' ');
        if (!QStringLiteral("(*<[").contains(before))
            text.prepend(u'-');
    }
    cursor.insertText(text);
    FMemSeq->setTextCursor(cursor);
}

void TmCTL_SequenceLoaderPane::InsertGroup(const QString& sCode)
{
    QTextCursor cursor = FMemSeq->textCursor();
    cursor.insertText(sCode);
    FMemSeq->setTextCursor(cursor);
}

// Symbols go in exactly as typed, with no separator.
void TmCTL_SequenceLoaderPane::InsertSymbol(const QString& sSymbol)
{
    InsertGroup(sSymbol);
}

bool TmCTL_SequenceLoaderPane::PadEntry(QString& sName, QString& sSeq)
{
    sName = FSeqName->text().trimmed();
    sSeq = FMemSeq->toPlainText().trimmed();
    // CheckEntry judges the trimmed name and sequence first; any result other than sgeDone shows
    // its message and stops before SeqCheck.
    const Database::TnSeqGroupEdit entry = Database::TmAESeq::CheckEntry(sName, sSeq);
    if (entry != Database::TnSeqGroupEdit::sgeDone) {
        MessageBox::Information(Database::TmAESeq::EditMessage(entry));
        return false;
    }
    return SeqUtility::SeqCheck(sSeq, true);
}

// Shared path of Add, Change and Delete: it checks for an open group, validates the pad, runs the
// given edit, and shows the message of any result other than sgeDone or of a thrown exception.
// Delete also passes through PadEntry, so it too needs a valid sequence in the pad.
void TmCTL_SequenceLoaderPane::EditGroup(
    const std::function<Database::TnSeqGroupEdit(Database::TmAESeq&, const QString&, const QString&)>& edit)
{
    Database::TmAESeq& store = Database::AESeq();
    // Without an open group there is nowhere to write: refuse before asking anything else.
    if (store.CurrentSeqGroupName().isEmpty()) {
        MessageBox::Information(Database::TmAESeq::EditMessage(Database::TnSeqGroupEdit::sgeNoGroup));
        return;
    }
    QString name;
    QString seq;
    if (!PadEntry(name, seq))
        return;
    try {
        const Database::TnSeqGroupEdit result = edit(store, name, seq);
        if (result != Database::TnSeqGroupEdit::sgeDone)
            MessageBox::Information(Database::TmAESeq::EditMessage(result));
    } catch (const Corvane::Exception& e) {
        MessageBox::Error(e.Message());
    }
}

void TmCTL_SequenceLoaderPane::AddToGroup()
{
    EditGroup(
        [](Database::TmAESeq& store, const QString& name, const QString& seq) { return store.AddSequence(name, seq); });
}

void TmCTL_SequenceLoaderPane::ChangeInGroup()
{
    EditGroup([](Database::TmAESeq& store, const QString& name, const QString& seq) {
        return store.ChangeSequence(name, seq);
    });
}

void TmCTL_SequenceLoaderPane::DeleteFromGroup()
{
    EditGroup([](Database::TmAESeq& store, const QString& name, const QString&) { return store.RemoveSequence(name); });
}

bool TmCTL_SequenceLoaderPane::AskNewGroupName(QString& sName)
{
    TmWin_OptNewSeqGroup dialog(this);
    if (UiServices::Get().ExecDialog(dialog) != QDialog::Accepted)
        return false;
    // Names are compared ignoring case, so "test" is refused when "Test" exists; a cancelled
    // dialog also returns false.
    sName = dialog.edtNewSeqGroupName()->text().trimmed();
    for (int i = 0; i < FGroups->count(); ++i) {
        if (FGroups->itemText(i).compare(sName, Qt::CaseInsensitive) == 0) {
            MessageBox::Information(QStringLiteral("Sequence group with same name already exists."));
            return false;
        }
    }
    return true;
}

void TmCTL_SequenceLoaderPane::CreateAndLoadGroup(const QString& sName)
{
    try {
        Database::AESeq().NewSeqGroup(sName);
    } catch (const Corvane::Exception&) {
        // The refreshed list tells whether the group could be made.
    }
    FillGroups(sName);
    // An empty name is in the list of an empty folder, but no group was made under it.
    if (sName.trimmed().isEmpty() || FGroups->findText(sName) < 0) {
        MessageBox::Information(QStringLiteral("Sequence group name should only contain alpha numeric characters."));
        return;
    }
    // The new group is opened and the pane switches to Data mode to show it.
    LoadChosenGroup();
    FOptData->setChecked(true);
    ShowControls();
}

void TmCTL_SequenceLoaderPane::NewSequenceGroup()
{
    QString name;
    if (AskNewGroupName(name))
        CreateAndLoadGroup(name);
}

void TmCTL_SequenceLoaderPane::ImportFromTextFile()
{
    // The pane switches to Data mode before the wizard opens, so the grid will show the group the
    // import goes into.
    FOptData->setChecked(true);
    ShowControls();
    QStringList groups;
    Database::GetSeqGroupList(groups);
    groups.sort(Qt::CaseInsensitive);
    TmWin_OptImportSeq wizard(this);
    wizard.cboExistingDBName()->addItems(groups);
    if (UiServices::Get().ExecDialog(wizard) != QDialog::Accepted)
        return;
    // The wizard's target group is selected and opened; FillGroups falls back to the first group
    // when the name is not listed.
    const QString target = wizard.sTargetDBName();
    FillGroups(target);
    LoadChosenGroup();
}

void TmCTL_SequenceLoaderPane::DeleteSequenceGroup()
{
    const QString name = FGroups->currentText();
    // Only the exact name "Default" is protected; the comparison is case-sensitive.
    if (name == QLatin1String("Default")) {
        MessageBox::Information(QStringLiteral("Default sequence group should not be deleted?"));
        return;
    }
    if (name.isEmpty())
        return;
    const Corvane::TmMsgDlgBtn answer = MessageBox::Show(QStringLiteral("Confirmation"),
        QStringLiteral("Delete ") + name + QStringLiteral(" sequence group?"), Corvane::TmMsgDlgType::mtConfirmation,
        { Corvane::TmMsgDlgBtn::mbOK, Corvane::TmMsgDlgBtn::mbCancel }, Corvane::TmMsgDlgBtn::mbOK);
    if (answer != Corvane::TmMsgDlgBtn::mbOK)
        return;
    // After the deletion the list is refilled and its first group opened.
    Database::AESeq().DelSeqGroup(name);
    FillGroups();
    LoadChosenGroup();
}

void TmCTL_SequenceLoaderPane::ClearOne()
{
    const int index = FWorkList->currentIndex().row();
    if (index < 0)
        return;
    // Whether the removed item was the checked one decides whether another item gets checked.
    const bool wasChecked = FWorkListModel->List().CheckedIndex() == index;
    // The view moves its current row off the removed one; that move is no choice of the user's.
    FUpdatingChecks = true;
    FWorkListModel->RemoveAt(index);
    FUpdatingChecks = false;
    const int count = GetSequenceCount();
    if (wasChecked && count > 0) {
        // The check moves to the item that took the removed one's place, or to the new last item:
        // removing index 4 of 5 checks index 3.
        const int next = std::min(index, count - 1);
        FWorkListModel->SetChecked(next);
        FWorkList->setCurrentIndex(FWorkListModel->index(next, 0));
    }
    ShowLoadedSequenceInfo();
}

void TmCTL_SequenceLoaderPane::ClearAll()
{
    FWorkListModel->Clear();
    FitColumns();
    ShowLoadedSequenceInfo();
}

void TmCTL_SequenceLoaderPane::SaveAs()
{
    QString name;
    if (!AskNewGroupName(name))
        return;
    CreateAndLoadGroup(name);
    // Goes on only when the new group is now the open one; a failed creation stops here.
    if (Database::AESeq().CurrentSeqGroupName() != name)
        return;
    Corvane::TmEntityList<Logic::TmNameSeq> loaded;
    // GetSequence is one-based, so the loop runs from 1 to the count.
    for (int i = 1; i <= GetSequenceCount(); ++i)
        loaded.Add(std::make_unique<Logic::TmNameSeq>(GetSequence(i)));
    try {
        Database::AESeq().AppendMissingSequences(loaded);
    } catch (const Corvane::Exception& e) {
        MessageBox::Error(e.Message());
    }
}

void TmCTL_SequenceLoaderPane::Toggle321()
{
    Database::TmMemoryData& table = Database::AEDB().tbl321;
    // The entry line is converted unless it holds the multi-select summary or is blank.
    if (Pg_memSeq->Hint() != TmEntryLine::MultiSelectHint && !Pg_memSeq->Text().trimmed().isEmpty())
        Pg_memSeq->SetText(Logic::SeqTransFacade::Seq321(Pg_memSeq->Text().trimmed(), table));
    // On the Load page the entry pad is converted; on the View page every loaded sequence is.
    if (!IsViewPage()) {
        const QString pad = FMemSeq->toPlainText().trimmed();
        if (!pad.isEmpty())
            FMemSeq->setPlainText(Logic::SeqTransFacade::Seq321(pad, table));
        return;
    }
    for (int i = 0; i < GetSequenceCount(); ++i)
        FWorkListModel->ReplaceSequence(i, Logic::SeqTransFacade::Seq321(FWorkListModel->List().Item(i).Seq, table));
}

void TmCTL_SequenceLoaderPane::Toggle123()
{
    Database::TmMemoryData& table = Database::AEDB().tbl321;
    // A text counts as one-letter code when its code base is 1.
    const auto oneLetter = [](const QString& text) { return SeqUtility::GetSeqCodeBase(text) == 1; };
    if (Pg_memSeq->Hint() != TmEntryLine::MultiSelectHint) {
        const QString line = Pg_memSeq->Text().trimmed();
        // A single-view line that is not in one-letter code stops the whole conversion, before the
        // pad and the work list.
        if (!oneLetter(line))
            return;
        if (!line.isEmpty())
            Pg_memSeq->SetText(Logic::SeqTransFacade::Seq123(line, table));
    }
    if (!IsViewPage()) {
        const QString pad = FMemSeq->toPlainText().trimmed();
        if (oneLetter(pad) && !pad.isEmpty())
            FMemSeq->setPlainText(Logic::SeqTransFacade::Seq123(pad, table));
        return;
    }
    for (int i = 0; i < GetSequenceCount(); ++i) {
        const QString seq = FWorkListModel->List().Item(i).Seq;
        // Only one-letter sequences are converted; the others stay as they are.
        if (oneLetter(seq))
            FWorkListModel->ReplaceSequence(i, Logic::SeqTransFacade::Seq123(seq, table));
    }
}

Corvane::TmStringGridCells TmCTL_SequenceLoaderPane::ContentCells() const
{
    Corvane::TmStringGridCells cells;
    cells.SetColCount(2);
    if (IsViewPage()) {
        // One caption row plus one row per sequence; cells are addressed by column first, then
        // row.
        cells.SetRowCount(GetSequenceCount() + 1);
        cells.SetCells(0, 0, FWorkListModel->headerData(0, Qt::Horizontal).toString());
        cells.SetCells(1, 0, FWorkListModel->headerData(1, Qt::Horizontal).toString());
        for (int i = 1; i <= GetSequenceCount(); ++i) {
            const Logic::TmNameSeq entry = GetSequence(i);
            cells.SetCells(0, i, entry.Name);
            cells.SetCells(1, i, entry.Seq);
        }
    } else {
        // On the Load page the open group's table is exported under fixed captions.
        const Database::TmMemoryData& table = Database::AESeq().tblSequence;
        cells.SetRowCount(table.RecordCount() + 1);
        cells.SetCells(0, 0, QStringLiteral("Name"));
        cells.SetCells(1, 0, QStringLiteral("Sequence"));
        for (int row = 0; row < table.RecordCount(); ++row) {
            cells.SetCells(0, row + 1, table.Text(row, 0));
            cells.SetCells(1, row + 1, table.Text(row, 1));
        }
    }
    return cells;
}

void TmCTL_SequenceLoaderPane::CopyResult()
{
    LmFormHelper::CopyGridToClipboard(ContentCells(), true);
}

void TmCTL_SequenceLoaderPane::PrintResult()
{
    LmFormHelper::PrintGrid(ContentCells(), UiServices::Printer());
}

} // namespace Quillon::Presentation
