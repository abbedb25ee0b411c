/*
 * Builds the database management window: a checklist of table names, a read-only grid of the
 * checked table, an entry pad of up to PadSize label and edit pairs, and Add, Change and Delete
 * buttons. Checking a name shows that table through the TmTableModel, labels the pad with its
 * first field names and sizes the columns. Clicking a row, or moving to it with the arrow keys,
 * copies that record into the pad. The buttons hand the pad's texts to a TmDBManData, which checks
 * them and changes the database; the grid then selects the row found by the first collected entry.
 */
#include "Win_DB.h"

#include "StringHelper.h"

#include "Definition.h"
#include "MessageBox.h"
#include "data/AEDB.h"
#include "data/TableModel.h"
#include "shell/FormHelper.h"
#include "shell/StringGrid.h"
#include "shell/UiServices.h"
#include "shell/Win_MDI.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace Quillon::Presentation {

using Database::TmMemoryData;
using Logic::TnFuncIndex;

namespace {

// No table caption equals this text, so the first ShowTable is never skipped by its title check.
const QString initialCaption = QStringLiteral("Selected Database Name");

bool isPublished(TnFuncIndex nIndex)
{
    return Logic::TmFuncCatalog::IsPublished(nIndex);
}

double screenScaleFactor()
{
    // The main window's factor is preferred; without it, pixels per inch over 96 is used, so 120
    // gives 1.25.
    if (TmWin_MDI* main = TmWin_MDI::Instance())
        return main->ScreenScaleFactor();
    return UiServices::Get().ScreenPixelsPerInch() / 96.0;
}

} // namespace

TmWin_DB::TmWin_DB(QWidget* parent)
    : TmWin_FuncXChildTemplate(parent)
    , FDBManData(std::make_unique<Logic::TmDBManData>())
{
    setObjectName(QStringLiteral("TmWin_DB"));
    setWindowTitle(QStringLiteral("Database Management"));
    mFuncIndex = TnFuncIndex::FNC_DB;

    auto* base = new QWidget(this);
    base->setObjectName(QStringLiteral("pnlBase"));
    auto* windowLayout = new QVBoxLayout(this);
    windowLayout->setContentsMargins(0, 0, 0, 0);
    windowLayout->addWidget(base);

    FTableNames = new QListWidget(base);
    FTableNames->setObjectName(QStringLiteral("lvTableNames"));
    FTableNames->setToolTip(QStringLiteral("Table Section"));
    FTableNames->setSelectionMode(QAbstractItemView::SingleSelection);

    FGridBox = LmFormHelper::BoldGroupBox(initialCaption, QStringLiteral("grpSelectedDatabase"), base);
    FAllGrid = new QTableView(FGridBox);
    FAllGrid->setObjectName(QStringLiteral("AllGrid"));
    FModel = new Database::TmTableModel(this);
    FAllGrid->setModel(FModel);
    FAllGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    FAllGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    FAllGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FAllGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A steady client width: the column widths are worked out from it.
    FAllGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FAllGrid->setWordWrap(false);
    FAllGrid->verticalHeader()->hide();
    FAllGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    FAllGrid->verticalHeader()->setDefaultSectionSize(FAllGrid->fontMetrics().height() + 8);
    FAllGrid->horizontalHeader()->setStretchLastSection(false);
    FAllGrid->horizontalHeader()->setMinimumSectionSize(8);
    FAllGrid->horizontalHeader()->setSectionsClickable(false);
    FAllGrid->horizontalHeader()->setHighlightSections(false);
    FAllGrid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    FAllGrid->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: #E0E0E0; font-weight: bold; border: 0px; "
                       "border-right: 1px solid #C0C0C0; border-bottom: 1px solid #C0C0C0; padding: 2px; }"));
    // The grid never gets lower than its header plus the frame on both sides.
    FAllGrid->setMinimumHeight(FAllGrid->horizontalHeader()->sizeHint().height() + 2 * FAllGrid->frameWidth());
    auto* gridLayout = new QVBoxLayout(FGridBox);
    gridLayout->addWidget(FAllGrid);
    // The stretch below the grid takes up the room left over when FitGridRows caps the grid's
    // height.
    gridLayout->addStretch(0);

    FInputPanel = LmFormHelper::BoldGroupBox(QStringLiteral("Input Panel"), QStringLiteral("grpInputPanel"), base);
    auto* pad = new QGridLayout(FInputPanel);
    pad->setHorizontalSpacing(6);
    // Pairs 0 to 2 down the first column, 3 to 5 down the second, 6 at the top of the third.
    for (int i = 0; i < PadSize; ++i) {
        FLabels[i] = new QLabel(FInputPanel);
        FLabels[i]->setObjectName(QStringLiteral("lblDBSeven_%1").arg(i));
        FLabels[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        FEdits[i] = new QLineEdit(FInputPanel);
        FEdits[i]->setObjectName(QStringLiteral("edtDBSeven_%1").arg(i));
        FLabels[i]->setBuddy(FEdits[i]);
        // For example, pair 4 goes to row 1, with its label in grid column 2 and its edit in
        // column 3.
        pad->addWidget(FLabels[i], i % 3, 2 * (i / 3));
        pad->addWidget(FEdits[i], i % 3, 2 * (i / 3) + 1);
    }
    // Only the edit columns 1, 3 and 5 stretch; the label columns keep their natural width.
    for (int col = 1; col < 6; col += 2)
        pad->setColumnStretch(col, 1);
    FClearEntryPad = new QPushButton(QStringLiteral("Clear Entry Pad"), FInputPanel);
    FClearEntryPad->setObjectName(QStringLiteral("btnClearEntryPad"));
    // Row 2 of column 5 is free, because pair 6 fills only row 0 of the third column pair.
    pad->addWidget(FClearEntryPad, 2, 5, Qt::AlignRight);

    FAdd = new QPushButton(QStringLiteral("&Add"), base);
    FAdd->setObjectName(QStringLiteral("btnAdd"));
    FChange = new QPushButton(QStringLiteral("&Change"), base);
    FChange->setObjectName(QStringLiteral("btnChange"));
    FDelete = new QPushButton(QStringLiteral("&Delete"), base);
    FDelete->setObjectName(QStringLiteral("btnDelete"));
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : { FAdd, FChange, FDelete }) {
        button->setMinimumWidth(80);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);

    auto* top = new QHBoxLayout;
    top->addWidget(FTableNames);
    top->addWidget(FGridBox, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(FInputPanel, 1);
    bottom->addLayout(buttons);
    auto* layout = new QVBoxLayout(base);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);

    // The bold captions stay on the boxes; the controls inside use the normal font.
    QFont normal = font();
    normal.setBold(false);
    // Only widgets that exist at this point get the normal font.
    for (QGroupBox* box : { FGridBox, FInputPanel })
        for (QWidget* inner : box->findChildren<QWidget*>())
            inner->setFont(normal);

    // itemChanged reports check-box toggles, while currentItemChanged turns selecting a name into
    // checking it.
    connect(FTableNames, &QListWidget::itemChanged, this, &TmWin_DB::TableItemChanged);
    connect(FTableNames, &QListWidget::currentItemChanged, this,
        [this](QListWidgetItem* current, QListWidgetItem*) { TableItemSelected(current); });
    connect(FAllGrid, &QTableView::clicked, this, [this] { PickRow(); });
    connect(FClearEntryPad, &QPushButton::clicked, this, &TmWin_DB::btnClearEntryPadClick);
    connect(FAdd, &QPushButton::clicked, this, &TmWin_DB::btnAddClick);
    connect(FChange, &QPushButton::clicked, this, &TmWin_DB::btnChangeClick);
    connect(FDelete, &QPushButton::clicked, this, &TmWin_DB::btnDeleteClick);

    BuildTableList();
}

TmWin_DB::~TmWin_DB() = default;

void TmWin_DB::BuildTableList()
{
    Database::TmAEDB* db = Database::AEDBOrNull();
    struct Candidate
    {
        const char* Caption;
        const char* TableName;
        TnFuncIndex Function; // listed only while this function is published; FNC_None: always
    };
    const Candidate candidates[] = {
        { "3 <> 1", "tbl321", TnFuncIndex::FNC_None },
        { "Amino Acid", "tblAmino", TnFuncIndex::FNC_None },
        { "Derivative", "tblDeriv", TnFuncIndex::FNC_None },
        { "Digest", "tblDigest", TnFuncIndex::FNC_None },
        { "Element", "tblElement", TnFuncIndex::FNC_None },
        { "Fragment", "tblFrag", TnFuncIndex::FNC_None },
        { "HPLC Index", "tblHPLC", TnFuncIndex::FNC_HPLC },
        { "pKa", "tblpKa", TnFuncIndex::FNC_ZpH },
        { "Seq Para", "tblSeqPara", TnFuncIndex::FNC_Seq },
    };

    // While the items are added and given their check states, the guard keeps TableItemChanged
    // from running before FEntries is complete.
    FUpdatingChecks = true;
    for (const Candidate& candidate : candidates) {
        // A table tied to a function that is not published is left out of both FEntries and the
        // list.
        if (candidate.Function != TnFuncIndex::FNC_None && !isPublished(candidate.Function))
            continue;
        const QString caption = QLatin1String(candidate.Caption);
        // FEntries and the list rows share indices; with no database, or no table of that name,
        // the entry's Table is null.
        FEntries.append({ caption, db ? db->TableByName(QLatin1String(candidate.TableName)) : nullptr });
        auto* item = new QListWidgetItem(caption, FTableNames);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    FUpdatingChecks = false;

    int width = 0;
    for (const TableEntry& entry : FEntries)
        width = std::max(width, FTableNames->fontMetrics().horizontalAdvance(entry.Caption));
    // The list is as wide as the longest caption plus a fixed 56 pixels.
    FTableNames->setFixedWidth(width + 56);

    // Amino Acid is checked after the guard is lifted, so this runs TableItemChanged and shows
    // that table first.
    for (int i = 0; i < FEntries.size(); ++i)
        if (FEntries[i].Caption == QLatin1String("Amino Acid"))
            FTableNames->item(i)->setCheckState(Qt::Checked);
}

void TmWin_DB::TableItemChanged(QListWidgetItem* aItem)
{
    if (FUpdatingChecks || !aItem)
        return;
    FUpdatingChecks = true;
    // Checking one name unchecks all the others, so the list behaves like radio buttons.
    if (aItem->checkState() == Qt::Checked) {
        for (int i = 0; i < FTableNames->count(); ++i)
            if (FTableNames->item(i) != aItem)
                FTableNames->item(i)->setCheckState(Qt::Unchecked);
        FTableNames->setCurrentItem(aItem);
    } else {
        // Exactly one entry stays checked: unchecking the checked one is undone.
        bool other = false;
        // other turns true when any other item is still checked.
        for (int i = 0; i < FTableNames->count(); ++i)
            other = other || (FTableNames->item(i) != aItem && FTableNames->item(i)->checkState() == Qt::Checked);
        if (!other)
            aItem->setCheckState(Qt::Checked);
    }
    FUpdatingChecks = false;
    // Runs after the guard is lifted; ShowTable returns early when the checked table is already
    // shown, so checking the same name again reloads nothing.
    for (int i = 0; i < FTableNames->count(); ++i)
        if (FTableNames->item(i)->checkState() == Qt::Checked)
            ShowTable(i);
}

void TmWin_DB::TableItemSelected(QListWidgetItem* aItem)
{
    // Selecting an unchecked name checks it, and that goes on through TableItemChanged.
    if (FUpdatingChecks || !aItem || aItem->checkState() == Qt::Checked)
        return;
    aItem->setCheckState(Qt::Checked);
}

TmMemoryData* TmWin_DB::CheckedTable() const
{
    // Both counts bound the loop, so a list row without an entry is never read.
    for (int i = 0; i < FTableNames->count() && i < FEntries.size(); ++i)
        if (FTableNames->item(i)->checkState() == Qt::Checked)
            return FEntries[i].Table;
    return nullptr;
}

void TmWin_DB::ShowTable(int iEntry)
{
    // A caption equal to the box's title means the table is already shown, so it is neither
    // reopened nor reset.
    if (iEntry < 0 || iEntry >= FEntries.size() || FGridBox->title() == FEntries[iEntry].Caption)
        return;
    const TableEntry& entry = FEntries[iEntry];
    // The grid is disabled and detached while the table opens. If opening fails, the error is
    // shown and the table is still attached.
    FAllGrid->setEnabled(false);
    FModel->SetTable(nullptr);
    FGridBox->setTitle(entry.Caption);
    try {
        if (entry.Table && !entry.Table->Active())
            entry.Table->Open();
    } catch (const Corvane::Exception& e) {
        Corvane::MessageBox::Error(e.Message());
    }
    FModel->SetTable(entry.Table);

    // The pad is emptied and every pair hidden first; then only the first min(fields, PadSize)
    // pairs are labelled and shown, so a table with 3 fields shows pairs 0 to 2.
    btnClearEntryPadClick();
    for (int i = 0; i < PadSize; ++i) {
        FLabels[i]->hide();
        FEdits[i]->hide();
    }
    const int columns = entry.Table ? entry.Table->FieldCount() : 0;
    for (int i = 0; i < std::min(columns, PadSize); ++i) {
        FLabels[i]->setText(entry.Table->FieldDefs()[i].Name);
        FLabels[i]->show();
        FEdits[i]->show();
    }

    FitColumns();
    FAllGrid->setEnabled(true);
    FAllGrid->viewport()->update();
    // Activating the layout at once lets the panel resize to the newly shown and hidden pairs.
    if (layout())
        layout()->activate();
}

void TmWin_DB::FitColumns()
{
    const TmMemoryData* table = FModel->Table();
    const int client = FAllGrid->viewport()->width();
    if (!table || table->FieldCount() == 0 || client <= 0)
        return;
    const int columns = table->FieldCount();
    const QFontMetrics metrics(font());
    // The unit is one '~' wide plus 1 pixel.
    const int unit = metrics.horizontalAdvance(QLatin1Char('~')) + 1;
    QList<int> widths;
    for (const Database::TmFieldDef& def : table->FieldDefs()) {
        // A field of Size 20 at a unit of 8 asks for 160 pixels; a Size of 0 counts as 7 units.
        // The width never falls below the field name plus three tildes.
        int width = std::max(
            (def.Size != 0 ? def.Size : 7) * unit, metrics.horizontalAdvance(def.Name + QStringLiteral("~~~")));
        // With 2 or more columns none may pass half the client width, and with 3 or more none may
        // pass a third.
        if (columns > 1)
            width = std::min(width, client / 2);
        if (columns > 2)
            width = std::min(width, client / 3);
        widths.append(std::max(width, 1));
    }

    // A column shows when it fits, or when it starts inside the grid with more than a quarter of it left.
    int sum = 0;
    int lastOfRun = -1;
    bool run = true;
    for (int col = 0; col < columns; ++col) {
        const int before = sum;
        sum += widths[col] + 1;
        // Example with a client width of 400 and widths of 150: the sums run 151, 302, 453, so the
        // third column fails to fit. It starts at 302, leaving 98, which is not more than 100, so
        // it is hidden.
        const bool visible = sum < client || (before < client && client - before > client / 4);
        FAllGrid->setColumnHidden(col, !visible);
        FAllGrid->setColumnWidth(col, widths[col]);
        // lastOfRun ends as the last column of the unbroken visible run from column 0; any hidden
        // column ends the run.
        if (visible && run)
            lastOfRun = col;
        else
            run = false;
    }
    if (lastOfRun >= 0) {
        int used = 0;
        for (int col = 0; col < lastOfRun; ++col)
            used += widths[col];
        // The run's last column takes the rest of the client width; in the example above, column 1
        // becomes 400 − 150 = 250 wide.
        FAllGrid->setColumnWidth(lastOfRun, std::max(client - used, 1));
    }
}

void TmWin_DB::FitGridRows()
{
    const int section = FAllGrid->verticalHeader()->defaultSectionSize();
    // The 22-pixel margin grows with the screen's scale factor.
    const int margin = static_cast<int>(22 * screenScaleFactor());
    const int available = FGridBox->contentsRect().height() - 2 * margin;
    // For example, 200 available pixels at a section of 24 round to 8 rows; there are never fewer
    // than 2.
    const int rows = std::max(2, static_cast<int>(std::lround(static_cast<double>(available) / section)));
    // The header counts as the first row.
    const int height
        = FAllGrid->horizontalHeader()->sizeHint().height() + (rows - 1) * section + 2 * FAllGrid->frameWidth();
    // The maximum height is set only when it changes.
    if (FAllGrid->maximumHeight() != height)
        FAllGrid->setMaximumHeight(height);
}

bool TmWin_DB::eventFilter(QObject* watched, QEvent* event)
{
    // Installed for the whole application from the template's constructor: the controls may not exist yet.
    if (!FAllGrid || !FGridBox || !FModel)
        return TmWin_FuncXChildTemplate::eventFilter(watched, event);
    if (watched == FAllGrid && event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Acting on key release means the current index has already moved to the new row.
        if (key == Qt::Key_Up || key == Qt::Key_Down)
            PickRow();
    } else if (watched == FGridBox && event->type() == QEvent::Resize) {
        FitGridRows();
    } else if (watched == FAllGrid->viewport() && event->type() == QEvent::Resize) {
        FitColumns();
    }
    return TmWin_FuncXChildTemplate::eventFilter(watched, event);
}

void TmWin_DB::PickRow()
{
    TmMemoryData* table = FModel->Table();
    const int row = FAllGrid->currentIndex().row();
    if (!table || row < 0 || row >= table->RecordCount())
        return;
    // The table's current record follows the grid row before the pad is filled.
    table->SetRecNo(row);
    for (int i = 0; i < std::min(table->FieldCount(), PadSize); ++i) {
        // Numbers are shown in the user's own format, the one the pad's check expects.
        const Database::TFieldType type = table->FieldDefs()[i].DataType;
        const bool decimal = type == Database::TFieldType::ftFloat || type == Database::TFieldType::ftCurrency;
        // A null decimal value falls back to the table's text form instead of a formatted number.
        FEdits[i]->setText(decimal && !table->Value(row, i).isNull()
                ? Corvane::LmStringHelper::FloatToStrLocale(table->AsFloat(row, i))
                : table->Text(row, i));
    }
}

void TmWin_DB::btnClearEntryPadClick()
{
    for (QLineEdit* edit : FEdits)
        edit->clear();
}

void TmWin_DB::btnAddClick()
{
    // Modes: 0 adds, 1 changes, and any other value, here 2, deletes.
    RunOperation(0);
}

void TmWin_DB::btnChangeClick()
{
    RunOperation(1);
}

void TmWin_DB::btnDeleteClick()
{
    RunOperation(2);
}

void TmWin_DB::RunOperation(int iMode)
{
    TmMemoryData* table = FModel->Table();
    if (!table)
        return;
    // The pad's entries are trimmed before they are collected.
    TrimEntries();
    FDBManData->Init(iMode, table);
    const int columns = table->FieldCount();
    for (int i = 0; i < columns; ++i) {
        const Database::TmFieldDef& def = table->FieldDefs()[i];
        // A column beyond the pad has no edit: it is collected as empty, and its check says so.
        FDBManData->CollectEntry(
            i, i < PadSize ? FLabels[i]->text() : def.Name, def.DataType, i < PadSize ? FEdits[i]->text() : QString());
    }
    // When the check fails, the database is left unchanged.
    if (!FDBManData->Validate(true))
        return;
    try {
        switch (iMode) {
        case 0:
            FDBManData->AddEntry(Database::AEDB());
            break;
        case 1:
            FDBManData->ChangeEntry(Database::AEDB());
            break;
        default:
            FDBManData->DeleteEntry(Database::AEDB());
            break;
        }
    } catch (const Corvane::Exception& e) {
        // After an error, the key row is still looked up below.
        Corvane::MessageBox::Error(e.Message());
    }
    // After an add or a change, the grid selects the row matching the first collected entry; after
    // a delete it selects nothing.
    if (iMode != 2 && !FDBManData->EntryCollection.isEmpty())
        SelectKeyRow(FDBManData->EntryCollection.first());
}

void TmWin_DB::SelectKeyRow(const QString& sKey)
{
    TmMemoryData* table = FModel->Table();
    // A row below 0 means no table or no matching record, so the selection stays as it is.
    const int row = table ? table->Locate(sKey) : -1;
    if (row < 0)
        return;
    const QModelIndex index = FModel->index(row, 0);
    FAllGrid->setCurrentIndex(index);
    FAllGrid->scrollTo(index);
}

Corvane::TmStringGridCells TmWin_DB::PadCells() const
{
    // Every row is data: the column names in the first column are the only headings.
    const TmMemoryData* table = FModel->Table();
    const int columns = table ? table->FieldCount() : 0;
    // Two columns and one row per field; with no table the grid has no rows.
    Corvane::TmStringGridCells cells(2, columns);
    cells.SetFixedCols(1);
    cells.SetFixedRows(0);
    for (int i = 0; i < columns; ++i) {
        cells.SetCells(0, i, table->FieldDefs()[i].Name);
        cells.SetCells(1, i, i < PadSize ? FEdits[i]->text() : QString());
    }
    return cells;
}

QString TmWin_DB::PadText() const
{
    // The pad's cells are turned into text with clipboard line ends.
    return Corvane::LmGridText::GridToText(PadCells(), true, Corvane::LmGridText::ClipboardLineEnd);
}

void TmWin_DB::CopyResult()
{
    const Corvane::TmStringGridCells cells = PadCells();
    // A table with no fields gives zero rows, and then nothing is copied.
    if (cells.RowCount() > 0)
        LmFormHelper::CopyGridToClipboard(cells, true);
}

void TmWin_DB::PrintResult()
{
    const Corvane::TmStringGridCells cells = PadCells();
    // Prints on the shared printer chosen through Printer Setup.
    if (cells.RowCount() > 0)
        LmFormHelper::PrintGrid(cells, UiServices::Printer());
}

} // namespace Quillon::Presentation
