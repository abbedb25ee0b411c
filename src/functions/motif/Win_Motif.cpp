/*
 * Builds the "Motif" window and runs the motif search from it. The window holds a sequence grid
 * (row number, name, sequence), the Scan or Pattern Match choice with its From/To lists and
 * pattern grid, a threshold field and the calculation buttons. "&Exec" trims the entries and reads
 * them through Input() into the one collector the window owns, which every run fills afresh. A
 * processor then runs on that collector, and a newly numbered result window receives the
 * collector's motifs and sequence list. Loaded sequences go into free grid rows, and the code
 * toggles convert the sequence cells in place.
 */
#include "Win_Motif.h"

#include "Progress.h"
#include "data/AEDB.h"
#include "functions/motif/Win_MotifResult.h"
#include "notation/SeqTransFacade.h"
#include "shell/EntryGrids.h"
#include "shell/FormHelper.h"
#include "shell/StringGrid.h"
#include "shell/UiServices.h"
#include "shell/Win_MDI.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace Quillon::Presentation {

namespace {

constexpr int SequenceRows = 15;
// Input and Clear read the pattern grid from row 1, so the extra row the grid is given leaves this
// many rows for patterns.
constexpr int PatternRows = 100;
// A cell chosen this close to the grid's end adds GrowRows rows.
constexpr int GrowMargin = 15;
// With a grid of 40 rows, choosing row 25 or later (25 >= 40 - GrowMargin) makes it 45 rows.
constexpr int GrowRows = 5;

// Teal paints the caption of the chosen mode, olive the other.
const QColor teal(0x00, 0x80, 0x80);
const QColor olive(0x80, 0x80, 0x00);

// Scales design sizes from 96 pixels per inch: at 144 the factor is 1.5, so a 38-pixel column
// becomes 57.
double screenScale()
{
    return UiServices::Get().ScreenPixelsPerInch() / 96.0;
}

// The lists are editable, so text outside 1 to 18 can still be typed; CollectInput files it as an
// error when it is no integer.
QStringList sizeItems()
{
    QStringList items;
    for (int i = 1; i <= 18; ++i)
        items << QString::number(i);
    return items;
}

// A style sheet, as the main window resets the text colour of the controls inside coloured boxes.
void setCaptionColor(QRadioButton* button, const QColor& color)
{
    button->setStyleSheet(QStringLiteral("QRadioButton { color: %1; }").arg(color.name()));
}

} // namespace

TmWin_Motif::TmWin_Motif(QWidget* parent)
    : TmWin_FuncXChildTemplate(parent)
    , FMotifData(std::make_unique<Logic::TmMotifData>())
{
    setObjectName(QStringLiteral("TmWin_Motif"));
    setWindowTitle(QStringLiteral("Motif"));
    // Lets the loader pane hand over several sequences, each arriving through SeqDnLoad.
    mSeqMultipleSelect = true;

    auto* base = new QWidget(this);
    base->setObjectName(QStringLiteral("pnlBase"));

    QGroupBox* sequences
        = LmFormHelper::BoldGroupBox(QStringLiteral("Sequences"), QStringLiteral("grpSequences"), base);
    // Column 0 carries the row numbers; Input reads the name from column 1 and the sequence from
    // column 2.
    FSequences = CreateEntryGrid(
        QStringLiteral("grdSequences"), 3, SequenceRows, 1, QStringLiteral(".||Name||Sequence"), sequences);
    (new QVBoxLayout(sequences))->addWidget(FSequences);
    // Qt reports -1 when no cell is current; that becomes 0, which SequenceCellChosen ignores.
    connect(FSequences, &QTableWidget::currentCellChanged, this,
        [this](int currentRow, int, int, int) { SequenceCellChosen(currentRow + 1); });

    QGroupBox* methods = LmFormHelper::BoldGroupBox(QStringLiteral("Methods"), QStringLiteral("grpMethods"), base);
    FOptScan = new QRadioButton(QStringLiteral("Scan"), methods);
    FOptScan->setObjectName(QStringLiteral("optScan"));
    FOptScan->setChecked(true);
    FOptPattern = new QRadioButton(QStringLiteral("Pattern Match"), methods);
    FOptPattern->setObjectName(QStringLiteral("optPattern"));
    // The two buttons are exclusive, so Scan toggles on every change of mode and one connection is
    // enough to recolour both captions.
    connect(FOptScan, &QRadioButton::toggled, this, &TmWin_Motif::ModeChanged);
    FFragMinSize
        = LmFormHelper::EditableList(QStringLiteral("cboFragMinSize"), sizeItems(), QStringLiteral("2"), methods);
    FFragMaxSize
        = LmFormHelper::EditableList(QStringLiteral("cboFragMaxSize"), sizeItems(), QStringLiteral("3"), methods);
    auto* from = new QLabel(QStringLiteral("From"), methods);
    from->setObjectName(QStringLiteral("lblFrom"));
    auto* to = new QLabel(QStringLiteral("To"), methods);
    to->setObjectName(QStringLiteral("lblTo"));
    FPatterns = new TmStringGrid(methods);
    FPatterns->setObjectName(QStringLiteral("grdPatterns"));
    FPatterns->SetColCount(1);
    FPatterns->SetFixedCols(0);
    FPatterns->SetRowCount(PatternRows + 1);
    FPatterns->SetEditable(true);
    // One pattern a row, without a header.
    FPatterns->horizontalHeader()->hide();
    FPatterns->horizontalHeader()->setStretchLastSection(true);
    FPatterns->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* methodLayout = new QGridLayout(methods);
    methodLayout->addWidget(FOptScan, 0, 0, 1, 2);
    methodLayout->addWidget(from, 1, 0);
    methodLayout->addWidget(FFragMinSize, 1, 1);
    methodLayout->addWidget(to, 2, 0);
    methodLayout->addWidget(FFragMaxSize, 2, 1);
    methodLayout->addWidget(FOptPattern, 3, 0, 1, 2);
    methodLayout->addWidget(FPatterns, 4, 0, 1, 2);
    methodLayout->setColumnStretch(1, 1);

    QGroupBox* options = LmFormHelper::BoldGroupBox(QStringLiteral("Options"), QStringLiteral("grpOptions"), base);
    auto* thresholdLabel = new QLabel(QStringLiteral("Frequency Threshold"), options);
    thresholdLabel->setObjectName(QStringLiteral("lblFreqThreshold"));
    FFreqThreshold = new QLineEdit(QStringLiteral("2"), options);
    FFreqThreshold->setObjectName(QStringLiteral("edtFreqThreshold"));
    QHBoxLayout* buttons = LmFormHelper::CalculationButtonRow(options, FExec, FClear, FStop);
    connect(FExec, &QPushButton::clicked, this, &TmWin_Motif::btnExecClick);
    connect(FClear, &QPushButton::clicked, this, &TmWin_Motif::btnClearClick);
    SetCalculationButtons(FExec, FClear, FStop);
    auto* optionLayout = new QVBoxLayout(options);
    auto* thresholdRow = new QHBoxLayout;
    thresholdRow->addWidget(thresholdLabel);
    thresholdRow->addWidget(FFreqThreshold, 1);
    optionLayout->addLayout(thresholdRow);
    optionLayout->addLayout(buttons);

    auto* right = new QVBoxLayout;
    right->addWidget(methods, 1);
    right->addWidget(options);
    auto* layout = new QHBoxLayout(base);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(sequences);
    layout->addLayout(right);

    LmFormHelper::UseNormalFontInside({ sequences, methods, options });

    const double scale = screenScale();
    // Design widths are scaled first; FitColumnsToCaptions may then widen a column, so the fixed
    // width below is summed from the final widths, plus the scroll bar and frame, leaving no
    // horizontal scrolling.
    FSequences->SetColWidths(0, static_cast<int>(38 * scale));
    FSequences->SetColWidths(1, static_cast<int>(122 * scale));
    FSequences->SetColWidths(2, static_cast<int>(413 * scale));
    const int rowHeight = FSequences->verticalHeader()->defaultSectionSize();
    FitColumnsToCaptions(FSequences);
    FSequences->setFixedWidth(FSequences->ColWidths(0) + FSequences->ColWidths(1) + FSequences->ColWidths(2)
        + FSequences->verticalScrollBar()->sizeHint().width() + 2 * FSequences->frameWidth() + 2);
    // Tall enough for the header and SequenceRows rows without scrolling.
    FSequences->setMinimumHeight(
        FSequences->horizontalHeader()->sizeHint().height() + SequenceRows * rowHeight + 2 * FSequences->frameWidth());
    FPatterns->setMinimumWidth(static_cast<int>(200 * scale));
    // Called once so that the captions are coloured before any toggle: Scan teal, Pattern Match
    // olive.
    ModeChanged();
    base->adjustSize();
    // The panel keeps its natural size; the scrolling panel centres it when the window is larger.
    base->setFixedSize(base->sizeHint());
    SetScrollingPanel(base, TnPanelFit::Centred);
    resize(base->size());

    SetEntriesEnabled(true);
}

TmWin_Motif::~TmWin_Motif() = default;

void TmWin_Motif::ModeChanged()
{
    setCaptionColor(FOptScan, FOptScan->isChecked() ? teal : olive);
    setCaptionColor(FOptPattern, FOptPattern->isChecked() ? teal : olive);
}

void TmWin_Motif::SequenceCellChosen(int iRow)
{
    // Row 0 and rows farther than GrowMargin from the end change nothing.
    if (iRow <= 0 || iRow < FSequences->RowCount() - GrowMargin)
        return;
    const int old = FSequences->RowCount();
    FSequences->SetRowCount(old + GrowRows);
    FSequences->NumberRows(1);
}

// Both texts are trimmed, so the duplicate test compares trimmed sequences and ignores the name.
void TmWin_Motif::SeqDnLoad(const QString& AName, const QString& ASeq)
{
    const QString name = AName.trimmed();
    const QString seq = ASeq.trimmed();
    int free = -1;
    // The whole grid is searched for the duplicate before a row is chosen, so a match below the
    // first free row still stops the load.
    for (int row = 1; row < FSequences->RowCount(); ++row) {
        const QString cell = FSequences->Cells(2, row).trimmed();
        if (cell == seq)
            return;
        // Only the sequence cell decides whether a row is free; a name already in that row is
        // overwritten.
        if (free < 0 && cell.isEmpty())
            free = row;
    }
    // With no free row the grid grows by exactly one row, and the sequence goes there.
    if (free < 0) {
        free = FSequences->RowCount();
        FSequences->SetRowCount(free + 1);
        FSequences->NumberRows(1);
    }
    FSequences->SetCells(1, free, name);
    FSequences->SetCells(2, free, seq);
}

void TmWin_Motif::Toggle321()
{
    ConvertSequences(&Logic::SeqTransFacade::Seq321);
}

void TmWin_Motif::Toggle123()
{
    ConvertSequences(&Logic::SeqTransFacade::Seq123);
}

void TmWin_Motif::ConvertSequences(QString (*convert)(const QString&, const Database::TmMemoryData&))
{
    // Every sequence is converted, named or not: a row without a name is a sequence all the same.
    const Database::TmMemoryData& table = ReferenceDatabase().tbl321;
    for (int row = 1; row < FSequences->RowCount(); ++row)
        if (!FSequences->Cells(2, row).isEmpty())
            FSequences->SetCells(2, row, convert(FSequences->Cells(2, row), table));
}

void TmWin_Motif::CopyResult()
{
    // Copies the input grid, not any result.
    LmFormHelper::CopyGridToClipboard(*FSequences, true);
}

void TmWin_Motif::PrintResult()
{
}

void TmWin_Motif::btnClearClick()
{
    // Row 0 and the fixed columns (the row numbers) stay; the mode, the lists and the threshold
    // are left as they are.
    for (TmStringGrid* grid : { FSequences, FPatterns })
        for (int row = 1; row < grid->RowCount(); ++row)
            for (int col = grid->FixedCols(); col < grid->ColCount(); ++col)
                if (!grid->Cells(col, row).isEmpty())
                    grid->SetCells(col, row, QString());
}

Logic::TmMotifInput TmWin_Motif::Input() const
{
    Logic::TmMotifInput input;
    input.Scan = FOptScan->isChecked();
    input.From = FFragMinSize->currentText();
    input.To = FFragMaxSize->currentText();
    input.Threshold = FFreqThreshold->text();
    // Every row is passed, empty ones included; CollectInput trims the entries and keeps only rows
    // with a sequence.
    for (int row = 1; row < FSequences->RowCount(); ++row)
        input.Sequences.append({ FSequences->Cells(1, row), FSequences->Cells(2, row) });
    for (int row = 1; row < FPatterns->RowCount(); ++row)
        input.Patterns.append(FPatterns->Cells(0, row));
    return input;
}

void TmWin_Motif::btnExecClick()
{
    RunCalculation([this] {
        // Trimming happens in the grids themselves before Input reads them, so the trimmed text
        // stays visible.
        TrimEntries();
        // A false return means errors were shown; no search runs and no window opens.
        if (!FMotifData->CollectInput(Input(), true))
            return;
        Logic::TmMotifProcessor(*FMotifData).Process();
        // A stopped run still shows what it has counted so far.
        OpenResultWindow();
    });
}

TmWin_MotifResult* TmWin_Motif::OpenResultWindow()
{
    auto* window = new TmWin_MotifResult;
    window->mCreatorFuncIndex = Logic::TnFuncIndex::FNC_Motif;
    // Counted before the title is built, so the first window is "Motif Result 1".
    ++m_iOutput;
    window->setWindowTitle(QStringLiteral("Motif Result") + u' ' + QString::number(m_iOutput));
    window->SetMotifs(*FMotifData);
    window->SetNameSeqList(FMotifData->NameSeqList);
    if (TmWin_MDI* main = TmWin_MDI::Instance()) {
        main->ShowResultWindow(window);
        QMdiArea* area = main->MdiArea();
        area->cascadeSubWindows();
        if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
            // Cascading leaves a window at its smallest; the list and the highlights need room.
            const QRect room = area->viewport()->rect();
            // Width is the viewport's remaining room to the right, capped at 720 and never below
            // the minimum: a viewport 1000 wide with the window at x 60 gives min(940, 720) = 720.
            // Height works the same with 640.
            sub->resize(std::max(sub->minimumWidth(), std::min(room.width() - sub->x(), 720)),
                std::max(sub->minimumHeight(), std::min(room.height() - sub->y(), 640)));
            sub->raise();
            area->setActiveSubWindow(sub);
        }
    } else {
        // Without the main window the result opens as its own top-level window.
        window->show();
        window->raise();
        window->activateWindow();
    }
    return window;
}

} // namespace Quillon::Presentation

namespace Quillon::Functions::motif {

// The factory for this function's window; the caller owns the result through the parent it passes.
Presentation::TmWin_FuncXChildTemplate* CreateWindow(QWidget* parent)
{
    return new Presentation::TmWin_Motif(parent);
}

} // namespace Quillon::Functions::motif
