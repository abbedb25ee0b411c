/*
 * The amino acid analysis window holds two entry grids (row number, residue name, expected count
 * and peak), a result grid, three method buttons and Exec/Clear. Exec reads the grids through
 * Input and hands them to the window's TmAAAData collector for validation. It then runs
 * TmAAAProcessor::Optimize on that collector and shows ResultGrid. SeqDnLoad fills the optimised
 * grid from a sequence. Entry grids add five rows at a time as the current cell nears their end.
 */
#include "Win_AAA.h"

#include "data/AEDB.h"
#include "notation/SeqUtility.h"
#include "shell/EntryGrids.h"
#include "shell/FormHelper.h"
#include "shell/StringGrid.h"
#include "shell/UiServices.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace Quillon::Presentation {

namespace {

constexpr int EntryRows = 100;

// Widths of the given columns, widened where a bold caption would not fit.
void setColumnWidths(TmStringGrid* grid, std::initializer_list<int> widths)
{
    QFont bold = grid->horizontalHeader()->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    int col = 0;
    for (const int width : widths) {
        // Each column gets the larger of its given width and the bold caption in row 0 plus 12, so
        // a header never clips.
        grid->SetColWidths(col, std::max(width, metrics.horizontalAdvance(grid->Cells(col, 0)) + 12));
        ++col;
    }
}

} // namespace

TmWin_AAA::TmWin_AAA(QWidget* parent)
    : TmWin_FuncXChildTemplate(parent)
    , FAAAData(std::make_unique<Logic::TmAAAData>())
{
    setObjectName(QStringLiteral("TmWin_AAA"));
    setWindowTitle(QStringLiteral("Amino Acid Analysis"));
    SetSpaceActsAsTab(true);

    auto* base = new QWidget(this);
    base->setObjectName(QStringLiteral("pnlBase"));

    const QString entryHeader = QStringLiteral(".||Name||Count||Peak HT/Area");
    QGroupBox* optimized = LmFormHelper::BoldGroupBox(
        QStringLiteral("Residues To Be Optimized"), QStringLiteral("grpToBeOptimized"), base);
    FOptimized = CreateEntryGrid(QStringLiteral("grdToBeOptimized"), 4, EntryRows, 1, entryHeader, optimized);
    (new QVBoxLayout(optimized))->addWidget(FOptimized);
    QGroupBox* notOptimized = LmFormHelper::BoldGroupBox(
        QStringLiteral("Residues Not To Be Optimized"), QStringLiteral("grpNotToBeOptimized"), base);
    FNotOptimized = CreateEntryGrid(QStringLiteral("grdNotToBeOptimized"), 4, EntryRows, 1, entryHeader, notOptimized);
    (new QVBoxLayout(notOptimized))->addWidget(FNotOptimized);

    QGroupBox* result = LmFormHelper::BoldGroupBox(QStringLiteral("Result"), QStringLiteral("grpResult"), base);
    FResult = new TmStringGrid(result);
    FResult->setObjectName(QStringLiteral("grdResult"));
    FResult->SetColCount(4);
    FResult->SetFixedCols(0);
    // The result grid starts with only its header and one row; Exec resizes it to fit all entries.
    FResult->SetRowCount(2);
    SetGridHeader(FResult, QStringLiteral("Name||Calc.||Exp.||Error%"));
    (new QVBoxLayout(result))->addWidget(FResult);

    QGroupBox* methods = LmFormHelper::BoldGroupBox(QStringLiteral("Methods"), QStringLiteral("grpMethods"), base);
    auto* methodLayout = new QVBoxLayout(methods);
    const char* methodNames[3] = { "optLeastSquare", "optLeastDifference", "optMinimalDifferenceCount" };
    const char* methodCaptions[3] = { "Least Square", "Least Difference", "Minimal (Difference/Count)" };
    for (int i = 0; i < 3; ++i) {
        FMethods[i] = new QRadioButton(QLatin1String(methodCaptions[i]), methods);
        FMethods[i]->setObjectName(QLatin1String(methodNames[i]));
        methodLayout->addWidget(FMethods[i]);
    }
    // The third method is checked at start, matching the default Method of 2 in TmAAAInput and the
    // weighted-difference default of the collector.
    FMethods[2]->setChecked(true);

    FExec = LmFormHelper::CommandButton(QStringLiteral("&Exec"), QStringLiteral("btnExec"), base);
    FClear = LmFormHelper::CommandButton(QStringLiteral("&Clear"), QStringLiteral("btnClear"), base);
    connect(FExec, &QPushButton::clicked, this, &TmWin_AAA::btnExecClick);
    connect(FClear, &QPushButton::clicked, this, &TmWin_AAA::btnClearClick);
    SetCalculationButtons(FExec, FClear, nullptr);

    // The row below the newly current one is passed, so moving onto row r keeps room below r + 1.
    for (TmStringGrid* grid : { FOptimized, FNotOptimized })
        connect(
            grid, &QTableWidget::currentCellChanged, this, [grid](int currentRow) { GrowRows(grid, currentRow + 1); });

    auto* entries = new QVBoxLayout;
    entries->addWidget(optimized);
    entries->addWidget(notOptimized);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(FExec);
    buttons->addWidget(FClear);
    auto* right = new QVBoxLayout;
    right->addWidget(result);
    right->addWidget(methods);
    right->addStretch(1);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(base);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(entries);
    layout->addLayout(right);

    LmFormHelper::UseNormalFontInside({ optimized, notOptimized, result, methods });
    for (TmStringGrid* grid : { FOptimized, FNotOptimized })
        setColumnWidths(grid, { 30, 50, 50, 74 });
    setColumnWidths(FResult, { 50, 50, 50, 73 });
    FitGrid(FOptimized, 11);
    FitGrid(FNotOptimized, 7);
    FitGrid(FResult, 13);
    base->adjustSize();
    base->setFixedSize(base->sizeHint());
    SetScrollingPanel(base, TnPanelFit::Centred);
    resize(base->size());

    SetEntriesEnabled(true);
}

TmWin_AAA::~TmWin_AAA() = default;

void TmWin_AAA::GrowRows(TmStringGrid* grid, int iRow)
{
    // Row 0 (the header) and no current cell (currentRow −1 gives 0) are ignored. Example: with 30
    // rows, selecting row 14 gives iRow 15; 30 < 31, so the grid grows to 35.
    if (iRow < 1 || grid->RowCount() >= iRow + 16)
        return;
    const int old = grid->RowCount();
    grid->SetRowCount(old + 5);
    grid->NumberRows(old);
}

Logic::TmAAAInput TmWin_AAA::Input() const
{
    Logic::TmAAAInput input;
    // Every row below the header is read, empty ones too, and CollectInput skips those without a
    // name. Column 0 holds the row numbers and is not read.
    for (const auto& [grid, rows] :
        { std::pair { FOptimized, &input.Optimized }, std::pair { FNotOptimized, &input.NotOptimized } })
        for (int row = 1; row < grid->RowCount(); ++row)
            rows->append({ grid->Cells(1, row), grid->Cells(2, row), grid->Cells(3, row) });
    // If no button is checked, the method stays at the default 2.
    for (int i = 0; i < 3; ++i)
        if (FMethods[i]->isChecked())
            input.Method = i;
    return input;
}

void TmWin_AAA::btnExecClick()
{
    RunCalculation([this] {
        // One header row plus every data row of both grids: for 100 and 100 rows, 1 + 99 + 99 =
        // 199.
        FResult->SetRowCount(FOptimized->RowCount() + FNotOptimized->RowCount() - 1);
        FResult->scrollToTop();
        // Old results are blanked before validation, so a rejected input leaves an empty grid
        // rather than stale numbers.
        for (int row = 1; row < FResult->RowCount(); ++row)
            for (int col = 0; col < FResult->ColCount(); ++col)
                FResult->SetCells(col, row, QString());
        TrimEntries();
        // On an input error the errors are shown and nothing is optimised.
        if (!FAAAData->CollectInput(Input(), true))
            return;
        Logic::TmAAAProcessor processor;
        processor.Optimize(*FAAAData);
        FResult->ShowCells(Logic::TmAAAProcessor::ResultGrid(*FAAAData));
    });
}

void TmWin_AAA::btnClearClick()
{
    // Fixed columns (the row numbers) are kept, and only non-empty cells are written. The method
    // buttons are untouched.
    for (TmStringGrid* grid : { FOptimized, FNotOptimized, FResult })
        for (int row = 1; row < grid->RowCount(); ++row)
            for (int col = grid->FixedCols(); col < grid->ColCount(); ++col)
                if (!grid->Cells(col, row).isEmpty())
                    grid->SetCells(col, row, QString());
}

void TmWin_AAA::SeqDnLoad(const QString& /*AName*/, const QString& ASeq)
{
    // Both the entries and the results are cleared before loading, so rows from an earlier entry
    // never remain.
    btnClearClick();
    const QList<Logic::TmAAARowText> rows = Logic::TmAAAInput::FromSequence(ASeq, ReferenceDatabase());
    // The grid needs one row per residue plus the header, so it grows only when the residues do
    // not fit. The peak column is left empty for the user to fill.
    if (FOptimized->RowCount() <= rows.size()) {
        const int old = FOptimized->RowCount();
        FOptimized->SetRowCount(static_cast<int>(rows.size()) + 1);
        FOptimized->NumberRows(old);
    }
    for (int i = 0; i < rows.size(); ++i) {
        FOptimized->SetCells(1, i + 1, rows[i].Name);
        FOptimized->SetCells(2, i + 1, rows[i].Count);
    }
    FOptimized->scrollToTop();
}

void TmWin_AAA::Toggle321()
{
    // Entries are trimmed before the name column is converted, while Toggle123 converts without
    // trimming.
    TrimEntries();
    ConvertGridResidues({ FOptimized, FNotOptimized }, 1, true);
}

void TmWin_AAA::Toggle123()
{
    ConvertGridResidues({ FOptimized, FNotOptimized }, 1, false);
}

void TmWin_AAA::CopyResult()
{
    LmFormHelper::CopyGridToClipboard(*FResult, true);
}

void TmWin_AAA::PrintResult()
{
    LmFormHelper::PrintGrid(*FResult, UiServices::Printer());
}

} // namespace Quillon::Presentation

namespace Quillon::Functions::aaa {

// The window is created with parent as its Qt parent.
Presentation::TmWin_FuncXChildTemplate* CreateWindow(QWidget* parent)
{
    return new Presentation::TmWin_AAA(parent);
}

} // namespace Quillon::Functions::aaa
