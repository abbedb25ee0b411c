/*
 * Shows the molecular-weight window and wires its entries to TmMWData and TmMWProcessor. It has a
 * residue grid, an element "Exception" grid, the cyclic-bridge control, the result label and a
 * monoisotopic panel. "=" reads the grids and bridge boxes into a TmMWInput, and the window-owned
 * collector checks it. Only on success does the label show the average weight; the monoisotopic
 * panel is then refreshed. The panel reuses the collected data and treats an empty label as
 * "nothing collected", so clearing the label first is what keeps it from showing stale input.
 * Clear resets the entries and keeps the panel's options. Copy and print report the average
 * weight, plus the monoisotopic values when they are shown.
 */
#include "Win_MW.h"

#include "Definition.h"
#include "MessageBox.h"
#include "data/AEDB.h"
#include "notation/SeqUtility.h"
#include "shell/CTL_CyclicBridge.h"
#include "shell/EntryGrids.h"
#include "shell/FormHelper.h"
#include "shell/StringGrid.h"
#include "shell/UiServices.h"
#include "shell/Win_MDI.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

namespace Quillon::Presentation {

namespace {

// Row 0 of each grid is its header, so these give 999 and 99 entry rows.
constexpr int ResidueRows = 1000;
constexpr int ElementRows = 100;

double screenScale()
{
    // 96 pixels per inch gives 1.0 and 144 gives 1.5; the design widths below are multiplied by
    // this.
    return UiServices::Get().ScreenPixelsPerInch() / 96.0;
}

TmStringGrid* nameCountGrid(const char* name, int rows, QWidget* parent)
{
    // Name and Count columns with no fixed column, editable, and columns that can be reordered by
    // dragging headers.
    auto* grid = new TmStringGrid(parent);
    grid->setObjectName(QLatin1String(name));
    grid->SetFixedCols(0);
    grid->SetColCount(2);
    grid->SetRowCount(rows);
    grid->SetEditable(true);
    grid->horizontalHeader()->setSectionsMovable(true);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont font = grid->font();
    font.setBold(false);
    grid->setFont(font);
    return grid;
}

} // namespace

TmWin_MW::TmWin_MW(QWidget* parent)
    : TmWin_FuncXChildTemplate(parent)
    , FMWData(std::make_unique<Logic::TmMWData>(ReferenceDatabase()))
{
    setObjectName(QStringLiteral("TmWin_MW"));
    setWindowTitle(QStringLiteral("Molecular Weight"));
    SetSpaceActsAsTab(true);

    auto* base = new QWidget(this);
    base->setObjectName(QStringLiteral("pnlBase"));

    QGroupBox* residues = LmFormHelper::BoldGroupBox(QStringLiteral("Residues"), QStringLiteral("grpResidues"), base);
    FResidues = nameCountGrid("grdResidues", ResidueRows, residues);
    auto* residueLayout = new QVBoxLayout(residues);
    residueLayout->addWidget(FResidues);

    QGroupBox* exceptions
        = LmFormHelper::BoldGroupBox(QStringLiteral("Exception"), QStringLiteral("grpException"), base);
    FElements = nameCountGrid("grdElements", ElementRows, exceptions);
    auto* elementLayout = new QVBoxLayout(exceptions);
    elementLayout->addWidget(FElements);

    QGroupBox* cyclic = LmFormHelper::BoldGroupBox(QStringLiteral("Cyclic ?"), QStringLiteral("grpCyclic"), base);
    FBridge = new TmCTL_CyclicBridge(cyclic);
    auto* cyclicLayout = new QVBoxLayout(cyclic);
    cyclicLayout->addWidget(FBridge);

    FOutput = new QLabel(base);
    FOutput->setObjectName(QStringLiteral("pnlOutput"));
    FOutput->setFrameShape(QFrame::Panel);
    FOutput->setFrameShadow(QFrame::Sunken);
    FOutput->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FOutput->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont outputFont = FOutput->font();
    outputFont.setBold(true);
    outputFont.setPointSize(outputFont.pointSize() + 3);
    outputFont.setFamily(QStringLiteral("Monospace"));
    outputFont.setStyleHint(QFont::TypeWriter);
    FOutput->setFont(outputFont);
    FOutput->setMinimumHeight(34);
    FOutput->setAutoFillBackground(true);
    QPalette outputPalette = FOutput->palette();
    outputPalette.setColor(QPalette::Window, Qt::white);
    outputPalette.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    FOutput->setPalette(outputPalette);

    // The monoisotopic side: off by default, so the result and its copy stay the average mass alone.
    QGroupBox* monoBox
        = LmFormHelper::BoldGroupBox(QStringLiteral("Monoisotopic"), QStringLiteral("grpMonoisotopic"), base);
    FMonoCheck = new QCheckBox(QStringLiteral("Monoisotopic"), monoBox);
    FMonoCheck->setObjectName(QStringLiteral("chkMono"));
    FMono = new QLineEdit(monoBox);
    FMono->setObjectName(QStringLiteral("edtMono"));
    FMono->setReadOnly(true);
    // Wide enough for seven integer digits and four decimals, plus 12 pixels.
    FMono->setMinimumWidth(FMono->fontMetrics().horizontalAdvance(QStringLiteral("0000000.0000")) + 12);
    auto* chargeLabel = new QLabel(QStringLiteral("Charges up to"), monoBox);
    FChargeCount = new QSpinBox(monoBox);
    FChargeCount->setObjectName(QStringLiteral("spnCharges"));
    // From 1 to 20 charges; the default of 4 matches the 5 rows (header plus 4) that the charge
    // table starts with.
    FChargeCount->setRange(1, 20);
    FChargeCount->setValue(4);
    chargeLabel->setBuddy(FChargeCount);
    FNegative = new QCheckBox(QStringLiteral("Negative"), monoBox);
    FNegative->setObjectName(QStringLiteral("chkNegative"));
    FCharges = new TmStringGrid(monoBox);
    FCharges->setObjectName(QStringLiteral("grdCharges"));
    FCharges->SetFixedCols(0);
    FCharges->SetColCount(2);
    FCharges->SetRowCount(5);
    FCharges->SetEditable(false);
    auto* monoLayout = new QGridLayout(monoBox);
    monoLayout->addWidget(FMonoCheck, 0, 0, 1, 2);
    monoLayout->addWidget(FMono, 1, 0, 1, 2);
    monoLayout->addWidget(chargeLabel, 2, 0);
    monoLayout->addWidget(FChargeCount, 2, 1);
    monoLayout->addWidget(FNegative, 3, 0, 1, 2);
    monoLayout->addWidget(FCharges, 4, 0, 1, 2);
    // Any change of the monoisotopic options recomputes the panel from the data already collected.
    for (QCheckBox* check : { FMonoCheck, FNegative })
        connect(check, &QCheckBox::toggled, this, &TmWin_MW::ShowMonoisotopic);
    connect(FChargeCount, &QSpinBox::valueChanged, this, &TmWin_MW::ShowMonoisotopic);

    FExec = new QPushButton(QStringLiteral("="), base);
    FExec->setObjectName(QStringLiteral("btnExec"));
    FClear = new QPushButton(QStringLiteral("CE"), base);
    FClear->setObjectName(QStringLiteral("btnClear"));
    for (QPushButton* button : { FExec, FClear }) {
        QFont font = button->font();
        font.setBold(true);
        font.setPointSize(font.pointSize() + 2);
        button->setFont(font);
        // At least the usual size; a larger font makes the buttons larger.
        button->setMinimumSize(56, 34);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    connect(FExec, &QPushButton::clicked, this, &TmWin_MW::btnExecClick);
    SetCalculationButtons(FExec, FClear, nullptr);
    connect(FClear, &QPushButton::clicked, this, &TmWin_MW::btnClearClick);

    auto* right = new QVBoxLayout;
    right->addWidget(exceptions);
    right->addWidget(cyclic);
    right->addStretch(1);
    auto* monoColumn = new QVBoxLayout;
    monoColumn->addWidget(monoBox);
    monoColumn->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(residues);
    top->addLayout(right);
    top->addLayout(monoColumn);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(FOutput, 1);
    bottom->addWidget(FExec);
    bottom->addWidget(FClear);
    auto* layout = new QVBoxLayout(base);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(top);
    layout->addLayout(bottom);

    const double scale = screenScale();
    FResidues->SetColWidths(0, static_cast<int>(67 * scale));
    FResidues->SetColWidths(1, static_cast<int>(66 * scale));
    FElements->SetColWidths(0, static_cast<int>(53 * scale));
    FElements->SetColWidths(1, static_cast<int>(53 * scale));
    SetGridHeader(FResidues, QStringLiteral("Name||Count"));
    SetGridHeader(FElements, QStringLiteral("Element||Count"));
    // The second caption follows the Negative box; ShowMonoisotopic rewrites it on each refresh.
    SetGridHeader(FCharges, QStringLiteral("z||") + ChargeHeader());
    FCharges->SetColWidths(0, FCharges->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 12);
    // Wide enough for the longer caption or a seven-digit mass.
    FCharges->SetColWidths(1, FCharges->fontMetrics().horizontalAdvance(QStringLiteral("[M+zH]z+ 0000000.0000")));
    // A header caption is never cut, and a count shows whole up to the largest one a cell takes.
    for (TmStringGrid* grid : { FResidues, FElements }) {
        FitColumnsToCaptions(grid);
        // "2147483647" is the largest 32-bit integer, plus 12 pixels of room.
        const int widest = grid->fontMetrics().horizontalAdvance(QStringLiteral("2147483647")) + 12;
        grid->SetColWidths(1, std::max(grid->ColWidths(1), widest));
    }
    // The bold captions of the boxes stay theirs; the controls inside use the normal font.
    QFont normal = font();
    normal.setBold(false);
    for (QGroupBox* box : { residues, exceptions, cyclic, monoBox })
        for (QWidget* inner : box->findChildren<QWidget*>())
            inner->setFont(normal);
    // Heights are fixed before the widths below, and before the panel's size is taken from its
    // size hint.
    FitGrids();
    // Width = both columns + a vertical scroll bar + both frames + 2 pixels, so no horizontal
    // scrolling is needed.
    for (TmStringGrid* grid : { FResidues, FElements })
        grid->setFixedWidth(grid->ColWidths(0) + grid->ColWidths(1) + grid->verticalScrollBar()->sizeHint().width()
            + 2 * grid->frameWidth() + 2);
    base->adjustSize();
    // The panel keeps the size its content needs; SetScrollingPanel centres it in the window.
    base->setFixedSize(base->sizeHint());
    SetScrollingPanel(base, TnPanelFit::Centred);

    // Clearing also builds the empty charge table for the default options.
    btnClearClick();
    SetEntriesEnabled(true);
}

TmWin_MW::~TmWin_MW() = default;

void TmWin_MW::FitGrids()
{
    // The residue grid shows exactly 17 rows, the element grid 9 (the header row counted).
    for (const auto& [grid, rows] : { std::pair { FResidues, 17 }, std::pair { FElements, 9 } }) {
        const int rowHeight = grid->verticalHeader()->defaultSectionSize();
        const int header = grid->horizontalHeader()->sizeHint().height();
        // For example, a header of 22 pixels, rows of 20 and a frame of 1 give the residue grid 22
        // + 16 × 20 + 2 = 344 pixels.
        grid->setFixedHeight(header + (rows - 1) * rowHeight + 2 * grid->frameWidth());
    }
}

void TmWin_MW::FitFirstColumns()
{
    // The first column takes what the second column leaves of the grid's width.
    for (TmStringGrid* grid : { FResidues, FElements }) {
        // If the viewport is narrower than the second column plus four average characters, the
        // first column keeps its width.
        const int first = grid->viewport()->width() - grid->columnWidth(1);
        if (first > grid->fontMetrics().averageCharWidth() * 4)
            grid->setColumnWidth(0, first);
    }
}

void TmWin_MW::resizeEvent(QResizeEvent* event)
{
    TmWin_FuncXChildTemplate::resizeEvent(event);
    // The base's resize handling runs first, so the viewport width read here is current.
    FitFirstColumns();
}

Logic::TmMWInput TmWin_MW::Input() const
{
    Logic::TmMWInput input;
    // Every row is passed, empty ones included; CollectInput skips rows with empty names and does
    // the trimming.
    for (int row = 1; row < FResidues->RowCount(); ++row)
        input.Residues.append({ FResidues->Cells(0, row), FResidues->Cells(1, row) });
    for (int row = 1; row < FElements->RowCount(); ++row)
        input.Elements.append({ FElements->Cells(0, row), FElements->Cells(1, row) });
    input.Amide = FBridge->chkAmideBridge()->isChecked();
    input.AmideCount = FBridge->edtAmideBridgeCount()->text();
    input.Disulfide = FBridge->chkDisulfideBridge()->isChecked();
    input.DisulfideCount = FBridge->edtDisulfideBridgeCount()->text();
    return input;
}

QString TmWin_MW::ResultText() const
{
    return FOutput->text();
}

void TmWin_MW::btnExecClick()
{
    RunCalculation([this] {
        // The label is cleared first, so a failed validation leaves it empty and ShowMonoisotopic
        // shows nothing.
        FOutput->clear();
        TrimEntries();
        if (FMWData->CollectInput(Input(), true))
            FOutput->setText(Logic::TmMWProcessor().GetMWString(*FMWData));
        // Runs after every calculation, whether it succeeded or not, so the panel always matches
        // the label.
        ShowMonoisotopic();
    });
}

QString TmWin_MW::ChargeHeader() const
{
    // The negative caption uses U+2212, the minus sign, rather than a hyphen.
    return FNegative->isChecked() ? QStringLiteral("[M\u2212zH]z\u2212") : QStringLiteral("[M+zH]z+");
}

void TmWin_MW::ShowMonoisotopic()
{
    FMono->clear();
    FMono->setToolTip(QString());
    FCharges->SetCells(1, 0, ChargeHeader());
    // The table is cut to its header row, then grown to one row per charge: 4 charges give 5 rows.
    FCharges->SetRowCount(1);
    FCharges->SetRowCount(FChargeCount->value() + 1);
    // Only a shown result has collected input behind it.
    if (!FMonoCheck->isChecked() || FOutput->text().isEmpty())
        return;
    double mass = 0.0;
    QString error;
    // On failure the error text is shown in the mass field, and the charge rows stay empty.
    if (!Logic::TmMWProcessor().GetMonoMW(*FMWData, mass, error)) {
        // The average result stands; the field names what has no monoisotopic mass.
        FMono->setText(error);
        FMono->setToolTip(error);
        FMono->setCursorPosition(0);
        return;
    }
    FMono->setText(Logic::TmMWProcessor::MassText(mass));
    // One row per charge from 1 up to the spin box's value, each an m/z from IonMZ with the proton
    // mass.
    for (int z = 1; z <= FChargeCount->value(); ++z) {
        FCharges->SetCells(0, z, QString::number(z));
        FCharges->SetCells(
            1, z, Logic::TmMWProcessor::MassText(Logic::IonMZ(mass, z, FNegative->isChecked(), Logic::ProtonMass)));
    }
}

void TmWin_MW::btnClearClick()
{
    // The monoisotopic choices are display options, not entries: clearing keeps them.
    const bool mono = FMonoCheck->isChecked();
    const bool negative = FNegative->isChecked();
    const int charges = FChargeCount->value();
    ClearEntries();
    FOutput->clear();
    // Signals are blocked while the options are restored, so ShowMonoisotopic runs once at the end
    // and not for each change.
    const QSignalBlocker blockMono(FMonoCheck);
    const QSignalBlocker blockNegative(FNegative);
    const QSignalBlocker blockCharges(FChargeCount);
    FMonoCheck->setChecked(mono);
    FNegative->setChecked(negative);
    // Clearing emptied the spin box's text; a change of value writes it again.
    FChargeCount->setValue(charges == FChargeCount->minimum() ? charges + 1 : charges - 1);
    FChargeCount->setValue(charges);
    ShowMonoisotopic();
}

void TmWin_MW::SeqDnLoad(const QString& /*AName*/, const QString& ASeq)
{
    // Cleared first, so rows from an earlier entry do not remain below the new ones.
    btnClearClick();
    // FromSequence can throw for unbalanced brackets; the grids are then left cleared.
    const Logic::TmMWInput input = Logic::TmMWInput::FromSequence(ASeq);
    FBridge->chkAmideBridge()->setChecked(input.Amide);
    FBridge->edtAmideBridgeCount()->setText(input.AmideCount);
    FBridge->chkDisulfideBridge()->setChecked(input.Disulfide);
    FBridge->edtDisulfideBridgeCount()->setText(input.DisulfideCount);
    // n residues need n + 1 rows with the header; 1200 residues give 1201 rows.
    if (FResidues->RowCount() <= input.Residues.size())
        FResidues->SetRowCount(static_cast<int>(input.Residues.size()) + 1);
    for (int i = 0; i < input.Residues.size(); ++i) {
        FResidues->SetCells(0, i + 1, input.Residues[i].Name);
        FResidues->SetCells(1, i + 1, input.Residues[i].Count);
    }
    FResidues->scrollToTop();
}

void TmWin_MW::Toggle321()
{
    TrimEntries();
    // Every non-empty name is rewritten through Residue321 with table tbl321.
    const Database::TmMemoryData& table = ReferenceDatabase().tbl321;
    for (int row = 1; row < FResidues->RowCount(); ++row) {
        const QString name = FResidues->Cells(0, row);
        if (!name.isEmpty())
            FResidues->SetCells(0, row, Logic::SeqUtility::Residue321(name, table));
    }
}

void TmWin_MW::Toggle123()
{
    TrimEntries();
    const Database::TmMemoryData& table = ReferenceDatabase().tbl321;
    for (int row = 1; row < FResidues->RowCount(); ++row) {
        const QString name = FResidues->Cells(0, row);
        // Only one-character names are passed to Residue123; longer ones are left as they are.
        if (name.size() == 1)
            FResidues->SetCells(0, row, Logic::SeqUtility::Residue123(name, table));
    }
}

QString TmWin_MW::CopyText() const
{
    QString text = FOutput->text();
    // The monoisotopic lines are added only when the option is on and its field has text.
    if (!FMonoCheck->isChecked() || FMono->text().isEmpty())
        return text;
    text += QStringLiteral("\r\nMonoisotopic\t") + FMono->text();
    // An empty first charge row means the mass failed, so only the mass field's text is added.
    if (FCharges->Cells(0, 1).isEmpty())
        return text;
    text += QStringLiteral("\r\nz\t") + ChargeHeader();
    // Lines are CR LF separated, with a tab between charge and value, for example "2\t<m/z>".
    for (int z = 1; z < FCharges->RowCount(); ++z)
        text += QStringLiteral("\r\n") + FCharges->Cells(0, z) + u'\t' + FCharges->Cells(1, z);
    return text;
}

void TmWin_MW::CopyResult()
{
    QApplication::clipboard()->setText(CopyText());
}

void TmWin_MW::PrintResult()
{
    QString html = QStringLiteral("The molecular weight is ") + FOutput->text();
    if (FMonoCheck->isChecked() && !FMono->text().isEmpty()) {
        // The mass field may hold an error text, so it is escaped for the HTML page.
        html += QStringLiteral("<br>The monoisotopic mass is ") + FMono->text().toHtmlEscaped();
        for (int z = 1; z < FCharges->RowCount() && !FCharges->Cells(0, z).isEmpty(); ++z)
            html += QStringLiteral("<br>") + ChargeHeader().replace(u'z', FCharges->Cells(0, z)).toHtmlEscaped()
                + QStringLiteral(" ") + FCharges->Cells(1, z);
    }
    LmFormHelper::PrintText(html, UiServices::Printer());
}

} // namespace Quillon::Presentation

namespace Quillon::Functions::mw {

Presentation::TmWin_FuncXChildTemplate* CreateWindow(QWidget* parent)
{
    // The window factory for this function; the new window gets the given parent.
    return new Presentation::TmWin_MW(parent);
}

} // namespace Quillon::Functions::mw
