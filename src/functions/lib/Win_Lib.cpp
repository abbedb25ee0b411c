/*
 * Builds the combinatorial library window: a fixed-site grid of names and counts, a random-site
 * grid whose rows hold a repeat count in "Times" and 99 variant columns, and boxes for cyclic
 * bridges, MS mode, method and the calculation buttons. Exec trims the cells, reads them into a
 * TmLibInput through Input, hands that to the TmLibData the window keeps for its whole life, runs
 * TmLibProcessor on it and, unless stopped, opens a numbered spectrum window. Clear, the sequence
 * download and the two code toggles only rewrite grid cells and bridge boxes; Clear also resets
 * the collector.
 */
#include "Win_Lib.h"

#include "Progress.h"
#include "charts/Win_MSSpectra.h"
#include "data/AEDB.h"
#include "notation/SeqUtility.h"
#include "notation/SequenceRows.h"
#include "shell/CTL_CyclicBridge.h"
#include "shell/CTL_MSMode.h"
#include "shell/CTL_Methods.h"
#include "shell/EntryGrids.h"
#include "shell/FormHelper.h"
#include "shell/StringGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace Quillon::Presentation {

namespace {

constexpr int FixedRows = 99;
constexpr int RandomRows = 100;
// RandomCols counts the Times column, so the random grid has 99 variant columns, numbered 1 to 99
// in their captions.
constexpr int RandomCols = 100;

// A raised, centred caption panel; two of them sit side by side above the random grid to label its
// repeat column and its variant columns.
QLabel* headingPanel(const QString& sCaption, const char* name, QWidget* parent)
{
    auto* panel = new QLabel(sCaption, parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setAlignment(Qt::AlignCenter);
    return panel;
}

} // namespace

// The collector is bound to the reference database at construction. Layout: fixed grid on the
// left, random grid taking the extra width, control boxes and buttons stacked on the right.
TmWin_Lib::TmWin_Lib(QWidget* parent)
    : TmWin_FuncXChildTemplate(parent)
    , FLibData(std::make_unique<Logic::TmLibData>(ReferenceDatabase()))
{
    setObjectName(QStringLiteral("TmWin_Lib"));
    setWindowTitle(QStringLiteral("Combinatorial Library"));
    SetSpaceActsAsTab(true);

    auto* base = new QWidget(this);
    base->setObjectName(QStringLiteral("pnlBase"));

    QGroupBox* fixed = LmFormHelper::BoldGroupBox(QStringLiteral("Fixed Sites"), QStringLiteral("grpFixedSites"), base);
    // Captions are one string split at "||": row number, Name, Count.
    FFixed = CreateEntryGrid(QStringLiteral("grdFixEntry"), 3, FixedRows, 1, QStringLiteral(".||Name||Count"), fixed);
    (new QVBoxLayout(fixed))->addWidget(FFixed);

    QGroupBox* random
        = LmFormHelper::BoldGroupBox(QStringLiteral("Random Sites"), QStringLiteral("grpRandomSites"), base);
    // The random captions use the same "||" form: "Times", then the site numbers 1 to 99.
    QStringList randomHeader { QStringLiteral("Times") };
    for (int col = 1; col < RandomCols; ++col)
        randomHeader << QString::number(col);
    FRandom = CreateEntryGrid(
        QStringLiteral("grdRandomEntry"), RandomCols, RandomRows, 0, randomHeader.join(QStringLiteral("||")), random);
    QLabel* repeat = headingPanel(QStringLiteral("Repeat"), "pnlRepeat", random);
    QLabel* variants = headingPanel(QStringLiteral("Random Variants Per Site"), "pnlRandomVariants", random);
    auto* headings = new QHBoxLayout;
    headings->setSpacing(0);
    headings->addWidget(repeat);
    headings->addWidget(variants, 1);
    auto* randomLayout = new QVBoxLayout(random);
    randomLayout->setSpacing(0);
    randomLayout->addLayout(headings);
    randomLayout->addWidget(FRandom, 1);

    QGroupBox* cyclic = LmFormHelper::BoldGroupBox(QStringLiteral("Cyclic ?"), QStringLiteral("grpCyclic"), base);
    FBridge = new TmCTL_CyclicBridge(cyclic);
    (new QVBoxLayout(cyclic))->addWidget(FBridge);

    QGroupBox* msMode = LmFormHelper::BoldGroupBox(QStringLiteral("MS Mode"), QStringLiteral("grpMSMode"), base);
    FMSMode = new TmCTL_MSMode(msMode);
    (new QVBoxLayout(msMode))->addWidget(FMSMode);

    QGroupBox* methodBox = LmFormHelper::BoldGroupBox(QStringLiteral("Methods"), QStringLiteral("grpMethods"), base);
    FMethods = new TmCTL_Methods({ "100000", "75000", "50000", "25000", "10000", "7500", "5000", "2500", "1000" },
        QStringLiteral("10000"), methodBox);
    (new QVBoxLayout(methodBox))->addWidget(FMethods);

    // The helper creates all three buttons into FExec, FClear and FStop; Exec and Clear are wired
    // here, and all three go to SetCalculationButtons.
    QHBoxLayout* buttons = LmFormHelper::CalculationButtonRow(base, FExec, FClear, FStop);
    connect(FExec, &QPushButton::clicked, this, &TmWin_Lib::btnExecClick);
    connect(FClear, &QPushButton::clicked, this, &TmWin_Lib::btnClearClick);
    SetCalculationButtons(FExec, FClear, FStop);

    auto* right = new QVBoxLayout;
    right->addWidget(cyclic);
    right->addWidget(msMode);
    right->addWidget(methodBox);
    right->addStretch(1);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(base);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(fixed);
    layout->addWidget(random, 1);
    layout->addLayout(right);
    // The panel fills the window, so a larger window shows more of the random sites.
    SetScrollingPanel(base, TnPanelFit::Filling);

    // The captions of the boxes stay bold; what is inside uses the normal font.
    LmFormHelper::UseNormalFontInside({ fixed, random, cyclic, msMode, methodBox });

    // Widths are counted in digit widths of the grid font, so they follow the font: with a 7-pixel
    // digit the Name column is 7 * 7 + 10 = 59 pixels.
    const QFontMetrics metrics(FFixed->font());
    const int digit = metrics.horizontalAdvance(QLatin1Char('0'));
    FFixed->SetColWidths(0, digit * 3 + 10);
    FFixed->SetColWidths(1, digit * 7 + 10);
    FFixed->SetColWidths(2, digit * 5 + 10);
    FFixed->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FitColumnsToCaptions(FFixed);
    // The fixed grid is pinned to its three columns plus vertical scroll bar and both frames; with
    // the horizontal bar off it never scrolls sideways, and the random grid takes the remaining
    // width.
    FFixed->setFixedWidth(FFixed->ColWidths(0) + FFixed->ColWidths(1) + FFixed->ColWidths(2)
        + FFixed->verticalScrollBar()->sizeHint().width() + 2 * FFixed->frameWidth() + 2);
    // A variant cell holds a residue or group abbreviation of a few letters; the two-digit site numbers
    // above it must show whole. The grid scrolls sideways through its 99 sites.
    FRandom->SetColWidths(0, digit * 6 + 10);
    for (int col = 1; col < RandomCols; ++col)
        FRandom->SetColWidths(col, digit * 5 + 8);
    // The rows carry their numbers at the side, as the error messages name them, without a column of their own.
    FRandom->verticalHeader()->show();
    FRandom->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    FRandom->verticalHeader()->setStyleSheet(FRandom->horizontalHeader()->styleSheet());
    FRandom->verticalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FRandom->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FRandom->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The "Repeat" panel is as wide as the row header plus the Times column, so it stands over
    // them and the variants panel over the site columns.
    repeat->setFixedWidth(
        FRandom->verticalHeader()->sizeHint().width() + FRandom->ColWidths(0) + FRandom->frameWidth());
    // The minimum width shows the row header, Times and nine site columns: with a 7-pixel digit
    // one site is 43 pixels, nine are 387. Both grids show at least 14 rows below their captions.
    const int rowHeight = FRandom->verticalHeader()->defaultSectionSize();
    const int shownSites = 9;
    FRandom->setMinimumWidth(FRandom->verticalHeader()->sizeHint().width() + FRandom->ColWidths(0)
        + shownSites * FRandom->ColWidths(1) + FRandom->verticalScrollBar()->sizeHint().width()
        + 2 * FRandom->frameWidth());
    FRandom->setMinimumHeight(FRandom->horizontalHeader()->sizeHint().height() + 14 * rowHeight);
    FFixed->setMinimumHeight(FFixed->horizontalHeader()->sizeHint().height() + 14 * rowHeight);

    SetEntriesEnabled(true);
}

TmWin_Lib::~TmWin_Lib() = default;

// Every row after the caption row is read, empty ones included, so row i of each list is grid row
// i + 1 as the collector's error messages expect. Column 0 of the fixed grid, the row number, is
// not read. Box texts go over unparsed; CollectInput checks them.
Logic::TmLibInput TmWin_Lib::Input() const
{
    Logic::TmLibInput input;
    for (int row = 1; row < FFixed->RowCount(); ++row)
        input.Fixed.append({ FFixed->Cells(1, row), FFixed->Cells(2, row) });
    for (int row = 1; row < FRandom->RowCount(); ++row) {
        Logic::TmLibRandomRow random;
        random.Times = FRandom->Cells(0, row);
        for (int col = 1; col < FRandom->ColCount(); ++col)
            random.Variants.append(FRandom->Cells(col, row));
        input.Random.append(std::move(random));
    }
    input.Amide = FBridge->chkAmideBridge()->isChecked();
    input.AmideCount = FBridge->edtAmideBridgeCount()->text();
    input.Disulfide = FBridge->chkDisulfideBridge()->isChecked();
    input.DisulfideCount = FBridge->edtDisulfideBridgeCount()->text();
    input.Resolution = FMSMode->cboResolution()->currentText();
    input.Negative = FMSMode->optNegMode()->isChecked();
    input.ExactProton = FMSMode->ExactProton();
    // The sample count is read whatever the method; only Monte Carlo uses it.
    input.Method
        = FMethods->IsMonteCarlo() ? Logic::TmRandomProcType::rndMonteCarlo : Logic::TmRandomProcType::rndCombinatorial;
    input.SampleCount = FMethods->cboRNDSampleCount()->currentText();
    return input;
}

// Trimming comes first so Input sees trimmed cells. A false CollectInput has already shown its
// errors, so nothing opens. The stop flag is checked after Process so a stopped run opens no
// window. m_iOutput counts opened windows only: the third opened one is captioned "Combinatorial
// Library 3".
void TmWin_Lib::btnExecClick()
{
    RunCalculation([this] {
        TrimEntries();
        if (!FLibData->CollectInput(Input(), true))
            return;
        Logic::TmLibProcessor processor(*FLibData);
        processor.Process();
        if (Corvane::LmStopFlag::IsSet())
            return;
        Logic::TmSpectrumResult result = Logic::TmLibProcessor::SpectrumResult(*FLibData);
        ++m_iOutput;
        result.Caption = windowTitle() + u' ' + QString::number(m_iOutput);
        OpenSpectrumWindow(std::move(result));
    });
}

// After the cells are emptied the fixed rows get their row numbers again, from row 1 on.
void TmWin_Lib::btnClearClick()
{
    ClearEntries();
    FFixed->NumberRows(1);
    FLibData->Reset();
}

// Clears first so no row of an earlier input remains. The fixed grid grows only when the residues
// do not fit below the caption row: with 99 rows and 120 residues it becomes 121 rows and the new
// rows are numbered. The name argument is not used.
void TmWin_Lib::SeqDnLoad(const QString& /*AName*/, const QString& ASeq)
{
    btnClearClick();
    const Logic::TmSequenceRows input = Logic::TmSequenceRows::FromSequence(ASeq);
    if (FFixed->RowCount() <= input.Residues.size()) {
        const int old = FFixed->RowCount();
        FFixed->SetRowCount(static_cast<int>(input.Residues.size()) + 1);
        FFixed->NumberRows(old);
    }
    for (int i = 0; i < input.Residues.size(); ++i) {
        FFixed->SetCells(1, i + 1, input.Residues[i].Name);
        FFixed->SetCells(2, i + 1, input.Residues[i].Count);
    }
    // Shows the first residue after filling a possibly long grid.
    FFixed->scrollToTop();
    FBridge->chkAmideBridge()->setChecked(input.Amide);
    FBridge->edtAmideBridgeCount()->setText(input.AmideCount);
    FBridge->chkDisulfideBridge()->setChecked(input.Disulfide);
    FBridge->edtDisulfideBridgeCount()->setText(input.DisulfideCount);
}

// Trims first so names are converted without surrounding spaces. Column 0 of both grids, row
// numbers and Times, is never touched.
void TmWin_Lib::ConvertNames(const std::function<QString(const QString&)>& convert)
{
    TrimEntries();
    // Only cells that change are written: most of the 9900 variant cells stay empty.
    const auto convertCell = [&convert](TmStringGrid* grid, int col, int row) {
        const QString name = grid->Cells(col, row);
        const QString converted = convert(name);
        if (converted != name)
            grid->SetCells(col, row, converted);
    };
    for (int row = 1; row < FFixed->RowCount(); ++row)
        convertCell(FFixed, 1, row);
    for (int row = 1; row < FRandom->RowCount(); ++row)
        for (int col = 1; col < FRandom->ColCount(); ++col)
            convertCell(FRandom, col, row);
}

// Empty cells pass through unchanged; every other name goes to Residue321 with the tbl321 table.
void TmWin_Lib::Toggle321()
{
    const Database::TmMemoryData& table = ReferenceDatabase().tbl321;
    ConvertNames(
        [&table](const QString& name) { return name.isEmpty() ? name : Logic::SeqUtility::Residue321(name, table); });
}

// Only one-character names are converted, so three-letter names and longer group names stay as
// they are; this direction also uses tbl321.
void TmWin_Lib::Toggle123()
{
    const Database::TmMemoryData& table = ReferenceDatabase().tbl321;
    ConvertNames(
        [&table](const QString& name) { return name.size() == 1 ? Logic::SeqUtility::Residue123(name, table) : name; });
}

} // namespace Quillon::Presentation

namespace Quillon::Functions::lib {

// The returned window belongs to the given parent under Qt's parent-child ownership.
Presentation::TmWin_FuncXChildTemplate* CreateWindow(QWidget* parent)
{
    return new Presentation::TmWin_Lib(parent);
}

} // namespace Quillon::Functions::lib
