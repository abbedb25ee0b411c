/*
 * Builds the "Fragmentation" child window and runs it. The window holds a sequence memo, a result
 * grid with a memo that echoes the chosen row, the MS mode control, and the protocol and mass
 * options. "&Exec" reads the widgets into a TmFragInput, has FFragData collect and check it, runs
 * TmFragProcessor over the same data object and shows its result grid. FFragData keeps the last
 * run's peaks, and "Mass Spectra" turns them into a new spectrum window on each click. "&Clear"
 * resets both the widgets and FFragData. Copy and print give only the m/Z and Fragment columns.
 */
#include "Win_Frag.h"

#include "Progress.h"
#include "charts/Win_MSSpectra.h"
#include "data/AEDB.h"
#include "notation/SeqTransFacade.h"
#include "notation/SeqUtility.h"
#include "shell/CTL_MSMode.h"
#include "shell/EntryGrids.h"
#include "shell/FormHelper.h"
#include "shell/SequenceMemo.h"
#include "shell/StringGrid.h"
#include "shell/UiServices.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace Quillon::Presentation {

namespace {

// Widths of the m/Z, fragment and ion columns at 96 pixels per inch.
constexpr int MZWidth = 70;
constexpr int FragmentWidth = 278;
constexpr int IonWidth = 70;

// Gives every button made here the same 75-pixel floor, so short captions still get a usable
// width.
QPushButton* button(const QString& text, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumWidth(75);
    return b;
}

} // namespace

// FFragData is built in the initializer from ReferenceDatabase(), so it exists before any handler
// wired below can use it.
TmWin_Frag::TmWin_Frag(QWidget* parent)
    : TmWin_FuncXChildTemplate(parent)
    , FFragData(std::make_unique<Logic::TmFragData>(ReferenceDatabase()))
{
    setObjectName(QStringLiteral("TmWin_Frag"));
    setWindowTitle(QStringLiteral("Fragmentation"));

    auto* base = new QWidget(this);
    base->setObjectName(QStringLiteral("pnlBase"));

    QGroupBox* sequence = LmFormHelper::BoldGroupBox(QStringLiteral("Sequence"), QStringLiteral("grpSequence"), base);
    FSequence = CreateMemo("memSequence", 3, sequence);
    (new QVBoxLayout(sequence))->addWidget(FSequence);

    QGroupBox* result = LmFormHelper::BoldGroupBox(QStringLiteral("Result"), QStringLiteral("grpResult"), base);
    FResult = CreatePieceGrid(QStringLiteral("m/Z||Fragment"), result);
    // The ions as chemists name them, beside the label texts.
    FResult->SetColCount(3);
    // Grid row 0 is the header row, so this names the third column, which the grid has only after
    // SetColCount(3).
    FResult->SetCells(2, 0, QStringLiteral("Ion"));
    FSelected = CreateMemo("memSelected", 2, result);
    // The memo only echoes the chosen row, so it is not typed into.
    FSelected->setReadOnly(true);
    auto* resultLayout = new QVBoxLayout(result);
    resultLayout->addWidget(FResult, 1);
    resultLayout->addWidget(FSelected);
    // Table rows count from 0 below the header, while grid rows count the header as row 0, so both
    // handlers add one to get the grid row.
    connect(FResult, &QTableWidget::cellClicked, this, [this](int row, int) { ShowSelectedRow(row + 1); });
    connect(FResult, &QTableWidget::currentCellChanged, this, [this](int row, int) { ShowSelectedRow(row + 1); });

    QGroupBox* msMode = LmFormHelper::BoldGroupBox(QStringLiteral("MS Mode"), QStringLiteral("grpMSMode"), base);
    FMSMode = new TmCTL_MSMode(msMode);
    (new QVBoxLayout(msMode))->addWidget(FMSMode);

    QGroupBox* protocol = LmFormHelper::BoldGroupBox(QStringLiteral("Protocol"), QStringLiteral("grpProtocol"), base);
    FClvPrimary = new QRadioButton(QStringLiteral("1'"), protocol);
    FClvPrimary->setObjectName(QStringLiteral("optClvPrimary"));
    // A fresh window starts with the "1'" protocol; Input() reports only whether "All" is checked.
    FClvPrimary->setChecked(true);
    FClvAll = new QRadioButton(QStringLiteral("All"), protocol);
    FClvAll->setObjectName(QStringLiteral("optClvAll"));
    auto* protocolLayout = new QHBoxLayout(protocol);
    protocolLayout->addWidget(FClvPrimary);
    protocolLayout->addWidget(FClvAll);
    protocolLayout->addStretch(1);

    QGroupBox* masses = LmFormHelper::BoldGroupBox(QStringLiteral("Masses"), QStringLiteral("grpMasses"), base);
    FMassAverage = new QRadioButton(QStringLiteral("Average"), masses);
    FMassAverage->setObjectName(QStringLiteral("optMassAverage"));
    // A fresh window starts with average masses; Input() reports only whether "Monoisotopic" is
    // checked.
    FMassAverage->setChecked(true);
    FMassMono = new QRadioButton(QStringLiteral("Monoisotopic"), masses);
    FMassMono->setObjectName(QStringLiteral("optMassMono"));
    FMassMono->setToolTip(QStringLiteral("Masses from the fragments' formulas, each charge the proton"));
    auto* massesLayout = new QHBoxLayout(masses);
    massesLayout->addWidget(FMassAverage);
    massesLayout->addWidget(FMassMono);
    massesLayout->addStretch(1);

    FSpectra = button(QStringLiteral("      Mass Spectra"), "btnSpectra", base);
    FSpectra->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    // It appears only after a run that leaves peaks, as set at the end of btnExecClick.
    FSpectra->hide();
    connect(FSpectra, &QPushButton::clicked, this, &TmWin_Frag::btnSpectraClick);

    FExec = button(QStringLiteral("&Exec"), "btnExec", base);
    FClear = button(QStringLiteral("&Clear"), "btnClear", base);
    FStop = button(QStringLiteral("&Stop"), "btnStopCalc", base);
    connect(FExec, &QPushButton::clicked, this, &TmWin_Frag::btnExecClick);
    connect(FClear, &QPushButton::clicked, this, &TmWin_Frag::btnClearClick);
    // FStop gets no handler here; it is handed over with Exec and Clear to SetCalculationButtons.
    SetCalculationButtons(FExec, FClear, FStop);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(FExec);
    buttons->addWidget(FClear);
    buttons->addWidget(FStop);
    auto* right = new QVBoxLayout;
    right->addWidget(msMode);
    right->addWidget(protocol);
    right->addWidget(masses);
    right->addSpacing(12);
    right->addWidget(FSpectra);
    right->addStretch(1);
    right->addLayout(buttons);
    auto* left = new QVBoxLayout;
    left->addWidget(sequence);
    left->addWidget(result, 1);
    auto* layout = new QHBoxLayout(base);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(left);
    layout->addLayout(right);

    // The captions of the boxes stay bold; what is inside uses the normal font.
    QFont normal = font();
    normal.setBold(false);
    for (QGroupBox* box : { sequence, result, protocol, masses })
        for (QWidget* inner : box->findChildren<QWidget*>())
            inner->setFont(normal);

    // The columns are fitted first so the width below is taken from the scaled widths.
    FitResultColumns();
    // At 96 pixels per inch the three columns add up to 70 + 278 + 70 = 418 pixels, plus the
    // scroll bar, both frames and 2.
    const int gridWidth = FResult->ColWidths(0) + FResult->ColWidths(1) + FResult->ColWidths(2)
        + FResult->verticalScrollBar()->sizeHint().width() + 2 * FResult->frameWidth() + 2;
    FResult->setFixedWidth(gridWidth);
    // The memos take the grid's width so the left column lines up.
    FSequence->setFixedWidth(gridWidth);
    FSelected->setFixedWidth(gridWidth);
    // This leaves room for the header and 16 rows.
    FResult->setMinimumHeight(FResult->horizontalHeader()->sizeHint().height()
        + 16 * FResult->verticalHeader()->defaultSectionSize() + 2 * FResult->frameWidth());
    // The spectrum button is hidden at first; the right column keeps its room so nothing moves when it shows.
    QSizePolicy keep = FSpectra->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    FSpectra->setSizePolicy(keep);
    base->adjustSize();
    // The panel is fixed at its natural size, so a larger window does not stretch the layout;
    // SetScrollingPanel then centres it.
    base->setFixedSize(base->sizeHint());
    SetScrollingPanel(base, TnPanelFit::Centred);
    resize(base->size());

    SetEntriesEnabled(true);
}

TmWin_Frag::~TmWin_Frag() = default;

// At 144 pixels per inch the scale is 1.5, so the Fragment column gets at least 417 pixels, or
// more if a cell or its header needs more.
void TmWin_Frag::FitResultColumns()
{
    // The usual texts fit the base widths; a longer m/Z or fragment widens its column instead of being cut.
    const double scale = UiServices::Get().ScreenPixelsPerInch() / 96.0;
    const int widths[] = { MZWidth, FragmentWidth, IonWidth };
    const QAbstractItemView* view = FResult;
    for (int col = 0; col < 3; ++col) {
        const int needed = std::max(view->sizeHintForColumn(col), FResult->horizontalHeader()->sectionSizeHint(col));
        FResult->SetColWidths(col, std::max(static_cast<int>(widths[col] * scale), needed));
    }
}

Logic::TmFragInput TmWin_Frag::Input() const
{
    Logic::TmFragInput input;
    input.Sequence = FSequence->toPlainText();
    input.Resolution = FMSMode->cboResolution()->currentText();
    input.Negative = FMSMode->optNegMode()->isChecked();
    input.ExactProton = FMSMode->ExactProton();
    input.CleaveAll = FClvAll->isChecked();
    input.Mono = FMassMono->isChecked();
    return input;
}

// Only the header row is kept. The columns are refitted so that widths grown for a long earlier
// result shrink back.
void TmWin_Frag::ClearResult()
{
    FResult->clearSelection();
    FResult->SetRowCount(1);
    FSelected->clear();
    FitResultColumns();
}

// iRow is a grid row, with the header at 0. Zero, which also comes from a current row of -1, and
// rows past the end are ignored; otherwise the memo shows "m/Z: fragment".
void TmWin_Frag::ShowSelectedRow(int iRow)
{
    if (iRow < 1 || iRow >= FResult->RowCount())
        return;
    FSelected->setPlainText(FResult->Cells(0, iRow) + QStringLiteral(": ") + FResult->Cells(1, iRow));
}

void TmWin_Frag::btnExecClick()
{
    // Any early return inside leaves the grid cleared and the spectrum button hidden.
    RunCalculation([this] {
        FSpectra->hide();
        ClearResult();
        TrimEntries();
        if (!FFragData->CollectInput(Input(), true))
            return;
        // The memo is rewritten with the sequence as the data holds it after collection, so it
        // shows what is fragmented.
        FSequence->setPlainText(FFragData->strSequence);
        Logic::TmFragProcessor(*FFragData).Process();
        // A stopped run shows no rows.
        if (Corvane::LmStopFlag::IsSet())
            return;
        FResult->ShowCells(Logic::TmFragProcessor::ResultGrid(*FFragData, true));
        // Grid row `row` is table row `row - 1`, hence the offset in item().
        for (int row = 1; row < FResult->RowCount(); ++row) {
            if (QTableWidgetItem* cell = FResult->item(row - 1, 0))
                cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The ion names annotate a row; choosing a row chooses its m/Z and fragments, as it always has.
            if (QTableWidgetItem* ion = FResult->item(row - 1, 2))
                ion->setFlags(ion->flags() & ~Qt::ItemIsSelectable);
        }
        FitResultColumns();
        FResult->scrollToTop();
        // A fresh grid has no row chosen yet.
        FResult->setCurrentCell(-1, -1);
        FSelected->clear();
    });
    // A run that was refused, stopped or failed leaves no peaks behind, and so no spectrum to offer.
    FSpectra->setVisible(FFragData->RatioFreq123Seq123MarkedList.Count() > 0);
}

// Resetting FFragData empties the peak list, so the spectrum button has nothing to offer until the
// next run.
void TmWin_Frag::btnClearClick()
{
    FSequence->clear();
    ClearResult();
    FFragData->Reset();
    SetEntriesEnabled(true);
    FSpectra->hide();
}

void TmWin_Frag::btnSpectraClick()
{
    // This guard keeps a click with no peaks from opening an empty window.
    if (FFragData->RatioFreq123Seq123MarkedList.Count() == 0)
        return;
    Logic::TmSpectrumResult result = Logic::TmFragProcessor::SpectrumResult(*FFragData);
    // The count rises before use, so the first window is captioned "Fragmentation 1", the next
    // "Fragmentation 2".
    ++m_iOutput;
    result.Caption = windowTitle() + u' ' + QString::number(m_iOutput);
    OpenSpectrumWindow(std::move(result));
}

void TmWin_Frag::SeqDnLoad(const QString& /*AName*/, const QString& ASeq)
{
    // The sequence's name is not used.
    ShowLinearSequence(FSequence, ASeq);
}

void TmWin_Frag::Toggle321()
{
    ToggleSequenceCode(FSequence, true);
}

void TmWin_Frag::Toggle123()
{
    ToggleSequenceCode(FSequence, false);
}

// A three-column grid gives two columns with the same rows, the header row included.
Corvane::TmStringGridCells TmWin_Frag::SpecifiedCells() const
{
    const Corvane::TmStringGridCells all = FResult->GridCells();
    Corvane::TmStringGridCells cells(std::min(all.ColCount(), 2), all.RowCount());
    for (int row = 0; row < all.RowCount(); ++row)
        for (int col = 0; col < cells.ColCount(); ++col)
            cells.SetCells(col, row, all.Cells(col, row));
    return cells;
}

void TmWin_Frag::CopyResult()
{
    LmFormHelper::CopyGridToClipboard(SpecifiedCells(), true);
}

void TmWin_Frag::PrintResult()
{
    LmFormHelper::PrintGrid(SpecifiedCells(), UiServices::Printer());
}

} // namespace Quillon::Presentation

namespace Quillon::Functions::frag {

// The window comes back as its template base; with a non-null parent, Qt's parent–child ownership
// deletes it along with the parent.
Presentation::TmWin_FuncXChildTemplate* CreateWindow(QWidget* parent)
{
    return new Presentation::TmWin_Frag(parent);
}

} // namespace Quillon::Functions::frag
