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
#include <QVBoxLayout>

namespace Quillon::Presentation {

namespace {

constexpr int ResidueRows = 1000;
constexpr int ElementRows = 100;

double screenScale()
{
    return UiServices::Get().ScreenPixelsPerInch() / 96.0;
}

TmStringGrid* nameCountGrid(const char* name, int rows, QWidget* parent)
{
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

    FExec = new QPushButton(QStringLiteral("="), base);
    FExec->setObjectName(QStringLiteral("btnExec"));
    FClear = new QPushButton(QStringLiteral("CE"), base);
    FClear->setObjectName(QStringLiteral("btnClear"));
    for (QPushButton* button : { FExec, FClear }) {
        QFont font = button->font();
        font.setBold(true);
        font.setPointSize(font.pointSize() + 2);
        button->setFont(font);
        button->setFixedSize(56, 34);
    }
    connect(FExec, &QPushButton::clicked, this, &TmWin_MW::btnExecClick);
    SetCalculationButtons(FExec, FClear, nullptr);
    connect(FClear, &QPushButton::clicked, this, &TmWin_MW::btnClearClick);

    auto* right = new QVBoxLayout;
    right->addWidget(exceptions);
    right->addWidget(cyclic);
    right->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(residues);
    top->addLayout(right);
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
    // A header caption is never cut: a column is at least as wide as its bold caption.
    for (TmStringGrid* grid : { FResidues, FElements }) {
        QFont bold = grid->horizontalHeader()->font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        for (int col = 0; col < grid->ColCount(); ++col)
            grid->SetColWidths(
                col, std::max(grid->ColWidths(col), metrics.horizontalAdvance(grid->Cells(col, 0)) + 12));
    }
    // The bold captions of the boxes stay theirs; the controls inside use the normal font.
    QFont normal = font();
    normal.setBold(false);
    for (QGroupBox* box : { residues, exceptions, cyclic })
        for (QWidget* inner : box->findChildren<QWidget*>())
            inner->setFont(normal);
    FitGrids();
    for (TmStringGrid* grid : { FResidues, FElements })
        grid->setFixedWidth(grid->ColWidths(0) + grid->ColWidths(1) + grid->verticalScrollBar()->sizeHint().width()
            + 2 * grid->frameWidth() + 2);
    base->adjustSize();
    base->setFixedSize(base->sizeHint());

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
        grid->setFixedHeight(header + (rows - 1) * rowHeight + 2 * grid->frameWidth());
    }
}

void TmWin_MW::FitFirstColumns()
{
    // The first column takes what the second column leaves of the grid's width.
    for (TmStringGrid* grid : { FResidues, FElements }) {
        const int first = grid->viewport()->width() - grid->columnWidth(1);
        if (first > grid->fontMetrics().averageCharWidth() * 4)
            grid->setColumnWidth(0, first);
    }
}

void TmWin_MW::resizeEvent(QResizeEvent* event)
{
    TmWin_FuncXChildTemplate::resizeEvent(event);
    FitFirstColumns();
}

Logic::TmMWInput TmWin_MW::Input() const
{
    Logic::TmMWInput input;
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
        FOutput->clear();
        TrimEntries();
        if (FMWData->CollectInput(Input(), true))
            FOutput->setText(Logic::TmMWProcessor().GetMWString(*FMWData));
    });
}

void TmWin_MW::btnClearClick()
{
    ClearEntries();
    FOutput->clear();
}

void TmWin_MW::SeqDnLoad(const QString& /*AName*/, const QString& ASeq)
{
    btnClearClick();
    const Logic::TmMWInput input = Logic::TmMWInput::FromSequence(ASeq);
    FBridge->chkAmideBridge()->setChecked(input.Amide);
    FBridge->edtAmideBridgeCount()->setText(input.AmideCount);
    FBridge->chkDisulfideBridge()->setChecked(input.Disulfide);
    FBridge->edtDisulfideBridgeCount()->setText(input.DisulfideCount);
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
        if (name.size() == 1)
            FResidues->SetCells(0, row, Logic::SeqUtility::Residue123(name, table));
    }
}

void TmWin_MW::CopyResult()
{
    QApplication::clipboard()->setText(FOutput->text());
}

void TmWin_MW::PrintResult()
{
    LmFormHelper::PrintText(QStringLiteral("The molecular weight is ") + FOutput->text(), UiServices::Printer());
}

} // namespace Quillon::Presentation

namespace Quillon::Functions::mw {

Presentation::TmWin_FuncXChildTemplate* CreateWindow(QWidget* parent)
{
    return new Presentation::TmWin_MW(parent);
}

} // namespace Quillon::Functions::mw
