/*
 * Builds the elemental analysis window and runs its calculation. The window holds an element grid
 * of symbols and counts, an experimental composition table whose caption checkbox switches to scan
 * mode, the scan option fields, a result memo and the calculation buttons. Exec trims the entries,
 * packs them into a TmEAInput through Input(), has the persistent TmEAData collect and validate
 * them, and then runs a TmEAProcessor scan or theoretical calculation whose ResultLines fill the
 * memo. In theoretical mode it also writes the element names and "Ash" into the experimental
 * table, ready for measured values.
 */
#include "Win_EA.h"

#include "shell/EntryGrids.h"
#include "shell/FormHelper.h"
#include "shell/StringGrid.h"
#include "shell/UiServices.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>

namespace Quillon::Presentation {

namespace {

// Rows for elements below the header row; Input reads from row 1 on.
constexpr int ElementRows = 99;
// Starting column count; SetExpCell adds columns when more are needed.
constexpr int ExpColumns = 8;
// Caption colours for the mode: teal for scan, olive for theoretical.
const QColor teal(0x00, 0x80, 0x80);
const QColor olive(0x80, 0x80, 0x00);

QLineEdit* optionEdit(const char* name, const QString& text, QWidget* parent)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaximumWidth(90);
    return edit;
}

} // namespace

TmWin_EA::TmWin_EA(QWidget* parent)
    : TmWin_FuncXChildTemplate(parent)
    , FEAData(std::make_unique<Logic::TmEAData>(ReferenceDatabase()))
{
    setObjectName(QStringLiteral("TmWin_EA"));
    setWindowTitle(QStringLiteral("Elemental Analysis"));
    SetSpaceActsAsTab(true);

    auto* base = new QWidget(this);
    base->setObjectName(QStringLiteral("pnlBase"));

    QGroupBox* elements = LmFormHelper::BoldGroupBox(QStringLiteral("Elements"), QStringLiteral("grpElements"), base);
    FElements = CreateEntryGrid(
        QStringLiteral("grdEntry_Elements"), 3, ElementRows, 1, QStringLiteral(".||Symbol||Count"), elements);
    auto* elementLayout = new QVBoxLayout(elements);
    elementLayout->addWidget(FElements);
    elementLayout->addStretch(1);

    // The scan-mode box is the caption of the experimental group; its colour tells the mode.
    auto* experimental = new QGroupBox(base);
    experimental->setObjectName(QStringLiteral("grpExpComposition"));
    FScanMode = new QCheckBox(QStringLiteral("Exp. Composition"), experimental);
    FScanMode->setObjectName(QStringLiteral("chkScanMode"));
    QFont bold = FScanMode->font();
    bold.setBold(true);
    FScanMode->setFont(bold);
    FExp = new QTableWidget(2, ExpColumns, experimental);
    FExp->setObjectName(QStringLiteral("grdExpComposition"));
    FExp->setVerticalHeaderLabels({ QStringLiteral("Element"), QStringLiteral("Percentage") });
    FExp->horizontalHeader()->hide();
    // Any edit trigger, so typing into a cell starts editing it at once.
    FExp->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // At least the widths of the classic layout, wider where the font needs it.
    QFont boldHeader = FExp->verticalHeader()->font();
    boldHeader.setBold(true);
    // At least 64 px for the row header and 40 px per column, or the text width plus a margin if
    // that is larger.
    const int headerWidth = std::max(64, QFontMetrics(boldHeader).horizontalAdvance(QStringLiteral("Percentage")) + 12);
    const int columnWidth = std::max(40, FExp->fontMetrics().horizontalAdvance(QStringLiteral("00.000")) + 10);
    FExp->verticalHeader()->setFixedWidth(headerWidth);
    FExp->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    FExp->horizontalHeader()->setDefaultSectionSize(columnWidth);
    FExp->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    FExp->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int expRow = FExp->verticalHeader()->defaultSectionSize();
    // Exactly two rows plus the horizontal scroll bar, so no vertical scroll bar is needed.
    FExp->setFixedHeight(2 * expRow + 2 * FExp->frameWidth() + FExp->horizontalScrollBar()->sizeHint().height());
    FExp->setFixedWidth(headerWidth + ExpColumns * columnWidth + 2 * FExp->frameWidth());
    auto* expLayout = new QVBoxLayout(experimental);
    expLayout->addWidget(FScanMode);
    expLayout->addWidget(FExp);
    // Toggling only recolours the caption; Exec reads the mode from isChecked.
    connect(FScanMode, &QCheckBox::toggled, this, &TmWin_EA::ShowScanMode);

    QGroupBox* options = LmFormHelper::BoldGroupBox(QStringLiteral("Options"), QStringLiteral("grpOptions"), base);
    FFormulaWeight = optionEdit("edtFormulaWeight", QStringLiteral("0"), options);
    FAggregate = optionEdit("edtAggregate", QStringLiteral("2"), options);
    // Editable, so values other than those listed can be typed; the default 0.5 matches
    // TmEAInput's.
    FThreshold = LmFormHelper::EditableList(QStringLiteral("cboThreshold"),
        { "10", "7.5", "5", "2.5", "1", "0.75", "0.5", "0.25", "0.1", "0.075", "0.05", "0.025", "0.01" },
        QStringLiteral("0.5"), options);
    FThreshold->setMaximumWidth(90);
    auto* optionLayout = new QFormLayout(options);
    optionLayout->addRow(QStringLiteral("Formula Weight"), FFormulaWeight);
    optionLayout->addRow(QStringLiteral("Aggregate"), FAggregate);
    optionLayout->addRow(QStringLiteral("Threshold%"), FThreshold);

    QGroupBox* result = LmFormHelper::BoldGroupBox(QStringLiteral("Result"), QStringLiteral("grpResult"), base);
    FResult = new QPlainTextEdit(result);
    FResult->setObjectName(QStringLiteral("memResult"));
    FResult->setReadOnly(true);
    FResult->setLineWrapMode(QPlainTextEdit::NoWrap);
    FResult->setMinimumSize(420, 260);
    (new QVBoxLayout(result))->addWidget(FResult);

    QHBoxLayout* buttons = LmFormHelper::CalculationButtonRow(base, FExec, FClear, FStop);
    connect(FExec, &QPushButton::clicked, this, &TmWin_EA::btnExecClick);
    connect(FClear, &QPushButton::clicked, this, &TmWin_EA::btnClearClick);
    SetCalculationButtons(FExec, FClear, FStop);

    auto* top = new QHBoxLayout;
    top->addWidget(experimental);
    top->addWidget(options, 1);
    auto* right = new QVBoxLayout;
    right->addLayout(top);
    right->addWidget(result, 1);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(base);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(elements);
    layout->addLayout(right, 1);

    LmFormHelper::UseNormalFontInside({ elements, options, result });
    // A fixed-pitch font keeps the right-aligned formula weights in line.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setBold(false);
    FResult->setFont(fixed);

    FElements->SetColWidths(0, 25);
    FElements->SetColWidths(1, 56);
    FElements->SetColWidths(2, 56);
    // The panel is sized once from its size hint and then kept fixed.
    FitGrid(FElements, 15);
    base->adjustSize();
    base->setFixedSize(base->sizeHint());
    SetScrollingPanel(base, TnPanelFit::Centred);
    resize(base->size());

    // toggled does not fire for the initial unchecked state, so the theoretical colour is set
    // here.
    ShowScanMode(false);
    SetEntriesEnabled(true);
}

TmWin_EA::~TmWin_EA() = default;

void TmWin_EA::ShowScanMode(bool bScan)
{
    QPalette palette = FScanMode->palette();
    palette.setColor(QPalette::WindowText, bScan ? teal : olive);
    FScanMode->setPalette(palette);
}

void TmWin_EA::SetExpCell(int iCol, int iRow, const QString& sText)
{
    // Columns are 1-based here: column iCol is table column iCol − 1. With nine elements plus Ash,
    // writing column 10 grows the table from 8 to 10 columns.
    if (FExp->columnCount() < iCol)
        FExp->setColumnCount(iCol);
    QTableWidgetItem* item = FExp->item(iRow, iCol - 1);
    // Items are created on demand; cells never edited have none.
    if (!item) {
        item = new QTableWidgetItem;
        FExp->setItem(iRow, iCol - 1, item);
    }
    item->setText(sText);
}

QString TmWin_EA::ExpCell(int iCol, int iRow) const
{
    const QTableWidgetItem* item = FExp->item(iRow, iCol - 1);
    // A missing item reads as empty, which CollectInput skips as an unnamed column.
    return item ? item->text() : QString();
}

Logic::TmEAInput TmWin_EA::Input() const
{
    Logic::TmEAInput input;
    // Grid column 1 holds the symbol and column 2 the count; row i of the list is grid row i + 1.
    for (int row = 1; row < FElements->RowCount(); ++row)
        input.Elements.append({ FElements->Cells(1, row), FElements->Cells(2, row) });
    input.ScanMode = FScanMode->isChecked();
    // Every column is passed on, including empty ones.
    for (int col = 1; col <= FExp->columnCount(); ++col)
        input.Experimental.append({ ExpCell(col, 0), ExpCell(col, 1) });
    input.TargetFormulaWeight = FFormulaWeight->text();
    input.Aggregate = FAggregate->text();
    input.Threshold = FThreshold->currentText();
    return input;
}

QString TmWin_EA::ResultText() const
{
    return FResult->toPlainText();
}

void TmWin_EA::btnExecClick()
{
    RunCalculation([this] {
        FResult->clear();
        TrimEntries();
        // Writes back only cells that change, so the table shows what was collected.
        for (int col = 1; col <= FExp->columnCount(); ++col)
            for (int row = 0; row < 2; ++row)
                if (ExpCell(col, row) != ExpCell(col, row).trimmed())
                    SetExpCell(col, row, ExpCell(col, row).trimmed());
        const bool valid = FEAData->CollectInput(Input(), true);
        // Runs before the validity check, so the box is unchecked even when the run stops on
        // errors.
        if (!FEAData->ScanModeKept)
            FScanMode->setChecked(false);
        if (!valid)
            return;
        // The processor works directly on FEAData; the items it creates live in FEAData's list
        // after it is gone.
        Logic::TmEAProcessor processor(*FEAData);
        if (FEAData->IsScanMode) {
            processor.Scan();
        } else {
            processor.PreCalc();
            const QStringList columns = Logic::TmEAProcessor::ExperimentalColumns(*FEAData);
            // Row 0 gets the element names, and "0" goes under the last column, which is Ash;
            // existing values in row 1 under the element columns are left as they were.
            for (int i = 0; i < columns.size(); ++i)
                SetExpCell(i + 1, 0, columns[i]);
            SetExpCell(static_cast<int>(columns.size()), 1, QStringLiteral("0"));
        }
        // Lines joined with '\n'; CopyResult turns them back into CR LF.
        FResult->setPlainText(Logic::TmEAProcessor::ResultLines(*FEAData).join(u'\n'));
        // Shows the top of the result rather than its end.
        FResult->moveCursor(QTextCursor::Start);
    });
}

void TmWin_EA::btnClearClick()
{
    // Only the entry columns are cleared, and only cells that hold text are written.
    for (int row = 1; row < FElements->RowCount(); ++row)
        for (int col = FElements->FixedCols(); col < FElements->ColCount(); ++col)
            if (!FElements->Cells(col, row).isEmpty())
                FElements->SetCells(col, row, QString());
    // clearContents keeps the column count and the row headers.
    FExp->clearContents();
    // Unchecking through setChecked fires toggled, which restores the theoretical colour.
    FScanMode->setChecked(false);
    FResult->clear();
    // The options return to their defaults; the threshold keeps its current choice.
    FFormulaWeight->setText(QStringLiteral("0"));
    FAggregate->setText(QStringLiteral("2"));
}

void TmWin_EA::SeqDnLoad(const QString& /*AName*/, const QString& ASeq)
{
    // The grid is cleared first, so the sequence's formula replaces what was typed; the name is
    // not used.
    btnClearClick();
    ShowSequenceFormula(FElements, ASeq);
}

void TmWin_EA::CopyResult()
{
    QString text = FResult->toPlainText();
    // CR LF line ends for the clipboard, as in the processor's display blocks.
    text.replace(u'\n', QStringLiteral("\r\n"));
    QApplication::clipboard()->setText(text);
}

void TmWin_EA::PrintResult()
{
    QString text = FResult->toPlainText();
    // Each newline becomes a <br> break in the text handed to the printer.
    text.replace(u'\n', QStringLiteral("<br>"));
    LmFormHelper::PrintText(text, UiServices::Printer());
}

} // namespace Quillon::Presentation

namespace Quillon::Functions::ea {

// The window is created with the given parent.
Presentation::TmWin_FuncXChildTemplate* CreateWindow(QWidget* parent)
{
    return new Presentation::TmWin_EA(parent);
}

} // namespace Quillon::Functions::ea
