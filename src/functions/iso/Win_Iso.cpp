/*
 * Builds the Isotopic Profile window and runs its calculation. The constructor puts the element
 * grid on the left and, on the right, the labelled-isotope grid, MS mode, threshold, method and
 * buttons, then fixes the panel at its natural size. On Exec, Input copies every grid row and
 * control into a TmIsoInput. TmIsoData validates it and builds the rows, TmIsoProcessor computes
 * the profile, and a numbered spectrum window opens. The one TmIsoData made here lives as long as
 * the window and is used by every run; Clear and a sequence download reset it.
 */
#include "Win_Iso.h"

#include "MessageBox.h"
#include "Progress.h"
#include "charts/Win_MSSpectra.h"
#include "shell/CTL_MSMode.h"
#include "shell/CTL_Methods.h"
#include "shell/EntryGrids.h"
#include "shell/FormHelper.h"
#include "shell/StringGrid.h"
#include "shell/UiServices.h"
#include "shell/Win_MDI.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace Quillon::Presentation {

namespace {

constexpr int ElementRows = 50;
constexpr int IsotopeRows = 10;

} // namespace

// The collector is built from the reference database here, and its header requires that database
// to outlive it.
TmWin_Iso::TmWin_Iso(QWidget* parent)
    : TmWin_FuncXChildTemplate(parent)
    , FIsoData(std::make_unique<Logic::TmIsoData>(ReferenceDatabase()))
{
    setObjectName(QStringLiteral("TmWin_Iso"));
    setWindowTitle(QStringLiteral("Isotopic Profile"));
    SetSpaceActsAsTab(true);

    auto* base = new QWidget(this);
    base->setObjectName(QStringLiteral("pnlBase"));

    QGroupBox* elements = LmFormHelper::BoldGroupBox(QStringLiteral("Elements"), QStringLiteral("grpElements"), base);
    FElements = CreateEntryGrid(
        QStringLiteral("grdEntry_Elements"), 3, ElementRows, 1, QStringLiteral(".||Symbol||Count"), elements);
    (new QVBoxLayout(elements))->addWidget(FElements);

    QGroupBox* labelled
        = LmFormHelper::BoldGroupBox(QStringLiteral("Isotope Labeled"), QStringLiteral("grpIsotopes"), base);
    FIsotopes = CreateEntryGrid(
        QStringLiteral("grdEntry_Isotopes"), 3, IsotopeRows, 0, QStringLiteral("Symbol||Count||Definition"), labelled);
    (new QVBoxLayout(labelled))->addWidget(FIsotopes);

    QGroupBox* msMode = LmFormHelper::BoldGroupBox(QStringLiteral("MS Mode"), QStringLiteral("grpMSMode"), base);
    FMSMode = new TmCTL_MSMode(msMode);
    (new QVBoxLayout(msMode))->addWidget(FMSMode);

    QGroupBox* threshold
        = LmFormHelper::BoldGroupBox(QStringLiteral("Threshold"), QStringLiteral("grpThreshold"), base);
    FThreshold = LmFormHelper::EditableList(QStringLiteral("cboPercentFreqThresh"),
        { "10", "5", "1", "0.1", "0.01", "0.001", "0.0001", "0" }, QStringLiteral("0.001"), threshold);
    auto* thresholdLayout = new QHBoxLayout(threshold);
    auto* frequency = new QLabel(QStringLiteral("Frequency %"), threshold);
    frequency->setObjectName(QStringLiteral("lblFrequency"));
    thresholdLayout->addWidget(frequency);
    thresholdLayout->addWidget(FThreshold, 1);

    FMethods
        = new TmCTL_Methods({ "1000000", "100000", "75000", "50000", "25000", "10000", "7500", "5000", "2500", "1000" },
            QStringLiteral("10000"), base);

    QHBoxLayout* buttons = LmFormHelper::CalculationButtonRow(base, FExec, FClear, FStop);
    connect(FExec, &QPushButton::clicked, this, &TmWin_Iso::btnExecClick);
    connect(FClear, &QPushButton::clicked, this, &TmWin_Iso::btnClearClick);
    SetCalculationButtons(FExec, FClear, FStop);

    auto* right = new QVBoxLayout;
    right->addWidget(labelled);
    right->addWidget(msMode);
    right->addWidget(threshold);
    right->addWidget(FMethods);
    right->addStretch(1);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(base);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(elements);
    layout->addLayout(right, 1);

    // The captions of the boxes stay bold; what is inside uses the normal font.
    LmFormHelper::UseNormalFontInside({ elements, labelled, threshold });

    // Column widths are counted in widths of the digit 0 plus padding, so they follow the grid's
    // font: the element Symbol and Count columns get seven digits each, the first column three.
    const QFontMetrics metrics(FElements->font());
    const int digit = metrics.horizontalAdvance(QLatin1Char('0'));
    FElements->SetColWidths(0, digit * 3 + 10);
    FElements->SetColWidths(1, digit * 7 + 10);
    FElements->SetColWidths(2, digit * 7 + 10);
    FElements->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // FitColumnsToCaptions runs before the width is pinned, so any widening it does for the
    // captions is included in the fixed width below.
    FitColumnsToCaptions(FElements);
    // The element grid is pinned to exactly its three columns plus the vertical scroll bar, both
    // frames and 2 pixels, which is why its horizontal scroll bar can be turned off.
    FElements->setFixedWidth(FElements->ColWidths(0) + FElements->ColWidths(1) + FElements->ColWidths(2)
        + FElements->verticalScrollBar()->sizeHint().width() + 2 * FElements->frameWidth() + 2);
    FIsotopes->SetColWidths(0, digit * 7 + 10);
    FIsotopes->SetColWidths(1, digit * 6 + 10);
    FIsotopes->SetColWidths(2, digit * 34);
    const int rowHeight = FIsotopes->verticalHeader()->defaultSectionSize();
    // The labelled grid is sized to its header plus five rows, so rows past the fifth scroll.
    FIsotopes->setFixedHeight(
        FIsotopes->horizontalHeader()->sizeHint().height() + 5 * rowHeight + 2 * FIsotopes->frameWidth());
    FitColumnsToCaptions(FIsotopes);
    FIsotopes->setMinimumWidth(FIsotopes->ColWidths(0) + FIsotopes->ColWidths(1) + FIsotopes->ColWidths(2)
        + FIsotopes->verticalScrollBar()->sizeHint().width() + 2 * FIsotopes->frameWidth() + 2);
    FIsotopes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The element grid shows at least its header and fourteen rows, measured with the isotope
    // grid's row height.
    FElements->setMinimumHeight(FElements->horizontalHeader()->sizeHint().height() + 14 * rowHeight);
    base->adjustSize();
    // The panel is frozen at its size hint only after every fixed and minimum size above is set;
    // the window is then resized to it.
    base->setFixedSize(base->sizeHint());
    SetScrollingPanel(base, TnPanelFit::Centred);
    resize(base->size());

    SetEntriesEnabled(true);
}

TmWin_Iso::~TmWin_Iso() = default;

Logic::TmIsoInput TmWin_Iso::Input() const
{
    Logic::TmIsoInput input;
    // Row 0 of each grid holds captions, so list index i is grid row i + 1. Every row is copied,
    // empty or not.
    for (int row = 1; row < FElements->RowCount(); ++row)
        input.Elements.append({ FElements->Cells(1, row), FElements->Cells(2, row) });
    for (int row = 1; row < FIsotopes->RowCount(); ++row)
        input.Isotopes.append({ FIsotopes->Cells(0, row), FIsotopes->Cells(1, row), FIsotopes->Cells(2, row) });
    input.Resolution = FMSMode->cboResolution()->currentText();
    input.Negative = FMSMode->optNegMode()->isChecked();
    input.ExactProton = FMSMode->ExactProton();
    input.Threshold = FThreshold->currentText();
    // Anything that is not Monte Carlo is taken as the combinatorial method.
    input.Method
        = FMethods->IsMonteCarlo() ? Logic::TmRandomProcType::rndMonteCarlo : Logic::TmRandomProcType::rndCombinatorial;
    input.SampleCount = FMethods->cboRNDSampleCount()->currentText();
    return input;
}

void TmWin_Iso::btnExecClick()
{
    RunCalculation([this] {
        TrimEntries();
        // CollectInput is asked to show its own error box, so a failure simply returns here.
        if (!FIsoData->CollectInput(Input(), true))
            return;
        Logic::TmIsoProcessor processor(*FIsoData);
        processor.Process();
        // A stopped run shows neither the warning nor a spectrum window.
        if (Corvane::LmStopFlag::IsSet())
            return;
        // An empty result gets the method's own warning and leaves the output counter unchanged.
        if (FIsoData->FMWFreqSeqZList.Count() == 0) {
            Corvane::MessageBox::Show(QStringLiteral("Warning"),
                Logic::TmIsoProcessor::NothingKeptText(FIsoData->ProcessingMethod), Corvane::TmMsgDlgType::mtWarning);
            return;
        }
        Logic::TmSpectrumResult result = processor.SpectrumResult();
        // The counter advances only when a window actually opens, so captions run "Isotopic
        // Profile 1", "2", … with no gaps left by failed runs.
        ++m_iOutput;
        result.Caption = windowTitle() + u' ' + QString::number(m_iOutput);
        OpenSpectrumWindow(std::move(result));
    });
}

void TmWin_Iso::btnClearClick()
{
    // Row 0 and each grid's fixed columns are skipped, so captions and fixed cells stay; the
    // collector's results are then reset too.
    for (TmStringGrid* grid : { FElements, FIsotopes })
        for (int row = 1; row < grid->RowCount(); ++row)
            for (int col = grid->FixedCols(); col < grid->ColCount(); ++col)
                grid->SetCells(col, row, QString());
    FIsoData->Reset();
}

void TmWin_Iso::SeqDnLoad(const QString& /*AName*/, const QString& ASeq)
{
    // Clearing first keeps rows of an earlier formula from mixing with the sequence's formula.
    btnClearClick();
    ShowSequenceFormula(FElements, ASeq);
}

} // namespace Quillon::Presentation

namespace Quillon::Functions::iso {

Presentation::TmWin_FuncXChildTemplate* CreateWindow(QWidget* parent)
{
    // The new window is parented to parent, which owns it under Qt's parent rules.
    return new Presentation::TmWin_Iso(parent);
}

} // namespace Quillon::Functions::iso
