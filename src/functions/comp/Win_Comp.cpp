/*
 * Builds the composition window and connects it to TmCompData and TmCompProcessor. The constructor
 * lays out the target edits, an entry grid of EntryRows block rows, the bridge control, the
 * precision, monoisotopic and method settings, and a result grid. It sizes columns from the font
 * and the screen density. Exec clears the old result, trims the entries and copies every control
 * into a TmCompInput through Input. It validates that with CollectInput, runs the processor and
 * shows ResultGrid unless stopped. Sequence download, name conversion, clear, copy and print act
 * on the same entry and result grids.
 */
#include "Win_Comp.h"

#include "Progress.h"
#include "data/AEDB.h"
#include "notation/SeqUtility.h"
#include "notation/SequenceRows.h"
#include "shell/CTL_CyclicBridge.h"
#include "shell/CTL_Methods.h"
#include "shell/EntryGrids.h"
#include "shell/FormHelper.h"
#include "shell/StringGrid.h"
#include "shell/UiServices.h"
#include "shell/Win_MDI.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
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

// Rows the block entry grid starts with; SeqDnLoad grows it when a sequence has more residues.
constexpr int EntryRows = 100;
// Widths of the mass and composition columns at 96 pixels per inch.
constexpr int MassWidth = 78;
constexpr int CompositionWidth = 209;

// Makes a line edit with an object name, owned by its parent widget.
QLineEdit* edit(const char* name, QWidget* parent)
{
    auto* line = new QLineEdit(parent);
    line->setObjectName(QLatin1String(name));
    return line;
}

} // namespace

TmWin_Comp::TmWin_Comp(QWidget* parent)
    : TmWin_FuncXChildTemplate(parent)
    , FCompData(std::make_unique<Logic::TmCompData>(ReferenceDatabase()))
{
    setObjectName(QStringLiteral("TmWin_Comp"));
    setWindowTitle(QStringLiteral("Building Block Composition"));
    SetSpaceActsAsTab(true);

    auto* base = new QWidget(this);
    base->setObjectName(QStringLiteral("pnlBase"));

    QGroupBox* target = LmFormHelper::BoldGroupBox(QStringLiteral("Target"), QStringLiteral("grpTarget"), base);
    FTargetMW = edit("edtMW", target);
    FThreshold = edit("edtThreshold", target);
    auto* targetLayout = new QFormLayout(target);
    targetLayout->addRow(QStringLiteral("Molecuar Weight"), FTargetMW);
    targetLayout->addRow(QStringLiteral("Threshold "), FThreshold);

    QGroupBox* blocks
        = LmFormHelper::BoldGroupBox(QStringLiteral("Building Blocks"), QStringLiteral("grpBuildingBlocks"), base);
    // Four columns, the row number then Name, Min. and Max.; captions are separated by "||".
    FEntry
        = CreateEntryGrid(QStringLiteral("grdEntry"), 4, EntryRows, 1, QStringLiteral(".||Name||Min.||Max."), blocks);
    FEntry->horizontalHeader()->setSectionsMovable(true);
    FEntry->verticalHeader()->setSectionsMovable(true);
    (new QVBoxLayout(blocks))->addWidget(FEntry);

    QGroupBox* cyclic = LmFormHelper::BoldGroupBox(QStringLiteral("Cyclic ?"), QStringLiteral("grpCyclic"), base);
    FBridge = new TmCTL_CyclicBridge(cyclic);
    (new QVBoxLayout(cyclic))->addWidget(FBridge);

    QGroupBox* result = LmFormHelper::BoldGroupBox(QStringLiteral("Result"), QStringLiteral("grpResult"), base);
    FResult = new TmStringGrid(result);
    FResult->setObjectName(QStringLiteral("grdMatchList"));
    FResult->SetFixedCols(0);
    FResult->SetColCount(2);
    FResult->SetRowCount(1);
    // Word wrap lets a long composition list span several lines of one cell, since horizontal
    // scrolling is turned off.
    FResult->SetWordWrapCells(true);
    FResult->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SetGridHeader(FResult, QStringLiteral("MW||Composition"));
    (new QVBoxLayout(result))->addWidget(FResult);

    QGroupBox* methods = LmFormHelper::BoldGroupBox(QStringLiteral("Methods"), QStringLiteral("grpMethods"), base);
    // Editable, so a precision not in the list can be typed; its decimals decide how masses are
    // shown and grouped.
    FPrecision = LmFormHelper::EditableList(
        QStringLiteral("cboPrecision"), { "1", "0.1", "0.01", "0.001", "0.0001" }, QStringLiteral("0.1"), methods);
    auto* precision = new QLabel(QStringLiteral("Precision"), methods);
    precision->setObjectName(QStringLiteral("lblPrecision"));
    auto* precisionRow = new QHBoxLayout;
    precisionRow->addWidget(precision);
    precisionRow->addWidget(FPrecision, 1);
    // Sample-count choices for Monte Carlo, with 10000 preselected like TmCompInput's default.
    FMethods = new TmCTL_Methods({ "1000000", "750000", "500000", "250000", "100000", "75000", "50000", "25000",
                                     "10000", "7500", "5000", "2500", "1000" },
        QStringLiteral("10000"), methods);
    FMono = new QCheckBox(QStringLiteral("Monoisotopic"), methods);
    FMono->setObjectName(QStringLiteral("chkMono"));
    FMono->setToolTip(QStringLiteral("Weigh the blocks by the monoisotopic masses of their formulas"));
    auto* methodLayout = new QVBoxLayout(methods);
    methodLayout->addLayout(precisionRow);
    methodLayout->addWidget(FMono);
    methodLayout->addWidget(FMethods);

    // The helper creates the Exec, Clear and Stop buttons into the three members, which the
    // connects below then use.
    QHBoxLayout* buttons = LmFormHelper::CalculationButtonRow(base, FExec, FClear, FStop);
    connect(FExec, &QPushButton::clicked, this, &TmWin_Comp::btnExecClick);
    connect(FClear, &QPushButton::clicked, this, &TmWin_Comp::btnClearClick);
    SetCalculationButtons(FExec, FClear, FStop);

    auto* left = new QVBoxLayout;
    left->addWidget(target);
    // Only the entry grid stretches in the left column; the result box takes the row's spare
    // width.
    left->addWidget(blocks, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(cyclic);
    right->addWidget(methods);
    // The stretch pushes the buttons to the bottom of the right column.
    right->addStretch(1);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(base);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(left);
    layout->addWidget(result, 1);
    layout->addLayout(right);
    // The panel fills the window, so a larger window gives the compositions more room.
    SetScrollingPanel(base, TnPanelFit::Filling);

    // The captions of the boxes stay bold; what is inside uses the normal font.
    LmFormHelper::UseNormalFontInside({ target, blocks, cyclic, result, methods });

    // Entry columns are measured in '0' widths plus 10 pixels: 3 digits for the row number, 7 for
    // the name and 4 each for Min. and Max.; a 7-pixel digit gives the name column 59 pixels.
    const QFontMetrics metrics(FEntry->font());
    const int digit = metrics.horizontalAdvance(QLatin1Char('0'));
    FEntry->SetColWidths(0, digit * 3 + 10);
    FEntry->SetColWidths(1, digit * 7 + 10);
    FEntry->SetColWidths(2, digit * 4 + 10);
    FEntry->SetColWidths(3, digit * 4 + 10);
    FEntry->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Columns may widen here for their captions, so the fixed width below is summed afterwards.
    FitColumnsToCaptions(FEntry);
    // The grid is fixed to its columns plus the vertical scrollbar and frames, so it never needs
    // horizontal scrolling.
    FEntry->setFixedWidth(FEntry->ColWidths(0) + FEntry->ColWidths(1) + FEntry->ColWidths(2) + FEntry->ColWidths(3)
        + FEntry->verticalScrollBar()->sizeHint().width() + 2 * FEntry->frameWidth() + 2);
    const int rowHeight = FEntry->verticalHeader()->defaultSectionSize();
    // The header and at least 14 rows stay visible.
    FEntry->setMinimumHeight(FEntry->horizontalHeader()->sizeHint().height() + 14 * rowHeight);
    // At 144 pixels per inch the factor is 1.5, so the mass column becomes 117 and the composition
    // column 313 pixels.
    const double scale = UiServices::Get().ScreenPixelsPerInch() / 96.0;
    FResult->SetColWidths(0, static_cast<int>(MassWidth * scale));
    FResult->SetColWidths(1, static_cast<int>(CompositionWidth * scale));
    FResult->setMinimumWidth(static_cast<int>((MassWidth + CompositionWidth) * scale)
        + FResult->verticalScrollBar()->sizeHint().width() + 2 * FResult->frameWidth());

    SetEntriesEnabled(true);
}

TmWin_Comp::~TmWin_Comp() = default;

Logic::TmCompInput TmWin_Comp::Input() const
{
    Logic::TmCompInput input;
    input.TargetMW = FTargetMW->text();
    input.Threshold = FThreshold->text();
    // Row 0 is the header; every other row is taken, blank ones included, so list index i stays
    // grid row i + 1 and CollectBlocks skips the blanks.
    for (int row = 1; row < FEntry->RowCount(); ++row)
        input.Blocks.append({ FEntry->Cells(1, row), FEntry->Cells(2, row), FEntry->Cells(3, row) });
    input.Amide = FBridge->chkAmideBridge()->isChecked();
    input.AmideCount = FBridge->edtAmideBridgeCount()->text();
    input.Disulfide = FBridge->chkDisulfideBridge()->isChecked();
    input.DisulfideCount = FBridge->edtDisulfideBridgeCount()->text();
    // Texts are passed untrimmed; CollectInput trims each field itself.
    input.Precision = FPrecision->currentText();
    input.Method
        = FMethods->IsMonteCarlo() ? Logic::TmRandomProcType::rndMonteCarlo : Logic::TmRandomProcType::rndCombinatorial;
    input.SampleCount = FMethods->cboRNDSampleCount()->currentText();
    input.Mono = FMono->isChecked();
    return input;
}

void TmWin_Comp::ClearResult()
{
    // After clearing, the grid is back to one row under its header, and the composition column is
    // refit.
    FResult->ClearCells();
    FResult->SetRowCount(1);
    SetGridHeader(FResult, QStringLiteral("MW||Composition"));
    FitResultColumns();
}

void TmWin_Comp::FitResultColumns()
{
    // The composition column takes what the mass column leaves of the grid's width; the cells' painting
    // raises the rows whose compositions wrap.
    const int rest = FResult->viewport()->width() - FResult->ColWidths(0);
    // Below eight average characters the width is left alone; with a 400-pixel viewport and a
    // 78-pixel mass column the compositions get 322.
    if (rest > FResult->fontMetrics().averageCharWidth() * 8)
        FResult->SetColWidths(1, rest);
}

void TmWin_Comp::resizeEvent(QResizeEvent* event)
{
    // Base handling runs first so the viewport already has its new width when the columns are
    // refit.
    TmWin_FuncXChildTemplate::resizeEvent(event);
    FitResultColumns();
}

void TmWin_Comp::btnExecClick()
{
    RunCalculation([this] {
        // The old result is cleared first, so a failed validation or a stop leaves an empty grid
        // rather than stale matches.
        ClearResult();
        TrimEntries();
        // true asks CollectInput to show the filed errors; on failure nothing is scanned.
        if (!FCompData->CollectInput(Input(), true))
            return;
        Logic::TmCompProcessor(*FCompData).Process();
        // A stopped scan shows nothing.
        if (Corvane::LmStopFlag::IsSet())
            return;
        FResult->ShowCells(Logic::TmCompProcessor::ResultGrid(*FCompData));
        // Mass cells are right-aligned and pinned to the top so they line up with the first line
        // of a wrapped composition list.
        for (int row = 1; row < FResult->RowCount(); ++row)
            if (QTableWidgetItem* cell = FResult->item(row - 1, 0))
                cell->setTextAlignment(Qt::AlignRight | Qt::AlignTop);
        FitResultColumns();
        FResult->scrollToTop();
    });
}

void TmWin_Comp::btnClearClick()
{
    ClearEntries();
    // After the entries are emptied, the row labels are renumbered from row 1.
    FEntry->NumberRows(1);
    ClearResult();
    // Reset also drops the last run's codes and groups.
    FCompData->Reset();
}

void TmWin_Comp::SeqDnLoad(const QString& /*AName*/, const QString& ASeq)
{
    ClearEntries();
    FEntry->NumberRows(1);
    // Splits the sequence into residue names with counts, plus its bridge settings.
    const Logic::TmSequenceRows input = Logic::TmSequenceRows::FromSequence(ASeq);
    // The grid needs one row per residue after the header; 120 residues in a 100-row grid grow it
    // to 121 rows, numbered on from the old last row.
    if (FEntry->RowCount() <= input.Residues.size()) {
        const int old = FEntry->RowCount();
        FEntry->SetRowCount(static_cast<int>(input.Residues.size()) + 1);
        FEntry->NumberRows(old);
    }
    for (int i = 0; i < input.Residues.size(); ++i) {
        FEntry->SetCells(1, i + 1, input.Residues[i].Name);
        // Each residue may occur anywhere from 0 up to its count in the sequence.
        FEntry->SetCells(2, i + 1, QStringLiteral("0"));
        FEntry->SetCells(3, i + 1, input.Residues[i].Count);
    }
    FEntry->scrollToTop();
    FBridge->chkAmideBridge()->setChecked(input.Amide);
    FBridge->edtAmideBridgeCount()->setText(input.AmideCount);
    FBridge->chkDisulfideBridge()->setChecked(input.Disulfide);
    FBridge->edtDisulfideBridgeCount()->setText(input.DisulfideCount);
    // The status line shows 0 for an unchecked bridge instead of its count text.
    const QString amide = input.Amide ? input.AmideCount : QStringLiteral("0");
    const QString disulfide = input.Disulfide ? input.DisulfideCount : QStringLiteral("0");
    if (TmWin_MDI* main = TmWin_MDI::Instance())
        main->ShowStatusMessage(QStringLiteral("Parsing Info"),
            QStringLiteral("Amide Bridge Count = %1, Disulfide Bridge Count = %2").arg(amide, disulfide));
}

void TmWin_Comp::ConvertNames(const std::function<QString(const QString&)>& convert)
{
    // Cells are trimmed first so the comparison below sees the same text the conversion gets.
    TrimEntries();
    for (int row = 1; row < FEntry->RowCount(); ++row) {
        const QString name = FEntry->Cells(1, row);
        const QString converted = convert(name);
        // Only names the conversion changed are written back.
        if (converted != name)
            FEntry->SetCells(1, row, converted);
    }
}

void TmWin_Comp::Toggle321()
{
    const Database::TmMemoryData& table = ReferenceDatabase().tbl321;
    // Empty names pass through unchanged; others go through Residue321 with the tbl321 table.
    ConvertNames(
        [&table](const QString& name) { return name.isEmpty() ? name : Logic::SeqUtility::Residue321(name, table); });
}

void TmWin_Comp::Toggle123()
{
    const Database::TmMemoryData& table = ReferenceDatabase().tbl321;
    // Only single-character names are converted, with the same tbl321 table; longer names pass
    // unchanged.
    ConvertNames(
        [&table](const QString& name) { return name.size() == 1 ? Logic::SeqUtility::Residue123(name, table) : name; });
}

void TmWin_Comp::CopyResult()
{
    LmFormHelper::CopyGridToClipboard(*FResult, true);
}

void TmWin_Comp::PrintResult()
{
    LmFormHelper::PrintGrid(*FResult, UiServices::Printer());
}

} // namespace Quillon::Presentation

namespace Quillon::Functions::comp {

// The factory the shell calls to open this function's window, parented to parent.
Presentation::TmWin_FuncXChildTemplate* CreateWindow(QWidget* parent)
{
    return new Presentation::TmWin_Comp(parent);
}

} // namespace Quillon::Functions::comp
