/*
 * Hosts the digest function as an MDI child window, with a sequence memo, a result grid with a
 * line echoing the chosen row, and a cleavage panel. The panel's method list comes from tblDigest
 * and fills the pattern field. Exec checks the entries through TmDigestData, runs
 * TmDigestProcessor, shows its sorted grid and writes the linearised sequence back into the memo.
 * The method list is reread whenever the window becomes active, keeping a pattern the user typed.
 * After a successful run, a Chromatogram button can send every fragment to an HPLC window.
 */
#include "Win_Digest.h"

#include "base/FuncDecl.h"
#include "data/AEDB.h"
#include "functions/hplc/Win_HPLC.h"
#include "shell/EntryGrids.h"
#include "shell/FormHelper.h"
#include "shell/SequenceMemo.h"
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
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

namespace Quillon::Presentation {

namespace {

// Widths of the weight and fragment columns at 96 pixels per inch, and the rows the grid shows.
constexpr int MWWidth = 80;
constexpr int FragmentWidth = 330;
// The count includes the header row, so ten fragments show before the grid scrolls.
constexpr int VisibleRows = 11;

} // namespace

// Builds the widgets, sizes the grid from the screen density, fixes the panel at that size and
// fills the method list. FDigestData stays bound to the reference database for the window's
// lifetime.
TmWin_Digest::TmWin_Digest(QWidget* parent)
    : TmWin_FuncXChildTemplate(parent)
    , FDigestData(std::make_unique<Logic::TmDigestData>(ReferenceDatabase()))
{
    setObjectName(QStringLiteral("TmWin_Digest"));
    setWindowTitle(QStringLiteral("Digest"));

    auto* base = new QWidget(this);
    base->setObjectName(QStringLiteral("pnlBase"));

    QGroupBox* sequence = LmFormHelper::BoldGroupBox(QStringLiteral("Sequence"), QStringLiteral("grpSequence"), base);
    FSequence = CreateMemo("memSequence", 3, sequence);
    (new QVBoxLayout(sequence))->addWidget(FSequence);

    QGroupBox* result = LmFormHelper::BoldGroupBox(QStringLiteral("Result"), QStringLiteral("grpResult"), base);
    FResult = CreatePieceGrid(QStringLiteral("MW||Sequence"), result);
    FResult->horizontalHeader()->setStretchLastSection(true);
    FSelected = CreateMemo("memSelected", 2, result);
    FSelected->setReadOnly(true);
    auto* resultLayout = new QVBoxLayout(result);
    resultLayout->addWidget(FResult, 1);
    resultLayout->addWidget(FSelected);
    // The wrapper grid counts the header as row 0, while QTableWidget rows start at the first data
    // row, hence row + 1. A cleared current cell (-1) maps to 0, which ShowSelectedRow ignores.
    connect(FResult, &QTableWidget::cellClicked, this, [this](int row, int) { ShowSelectedRow(row + 1); });
    connect(FResult, &QTableWidget::currentCellChanged, this, [this](int row, int) { ShowSelectedRow(row + 1); });

    QGroupBox* cleavage = LmFormHelper::BoldGroupBox(QStringLiteral("Cleavage"), QStringLiteral("grpCleavage"), base);
    FMethod = new QComboBox(cleavage);
    FMethod->setObjectName(QStringLiteral("cboMethod"));
    FMethod->setMinimumWidth(160);
    FPattern = new QLineEdit(cleavage);
    FPattern->setObjectName(QStringLiteral("edtPattern"));
    FPrecision = LmFormHelper::EditableList(
        QStringLiteral("cboPrecision"), { "1", "0.1", "0.01", "0.001", "0.0001" }, QStringLiteral("0.1"), cleavage);
    auto* form = new QFormLayout(cleavage);
    form->addRow(QStringLiteral("Method"), FMethod);
    form->addRow(QStringLiteral("Pattern"), FPattern);
    form->addRow(QStringLiteral("Precision"), FPrecision);
    // A column of monoisotopic masses on request; the grid is as specified without it.
    FMono = new QCheckBox(QStringLiteral("Monoisotopic"), cleavage);
    FMono->setObjectName(QStringLiteral("chkMono"));
    FMono->setToolTip(QStringLiteral("Add each fragment's monoisotopic mass, from its formula"));
    form->addRow(QString(), FMono);
    // Fires on every index change, including those RefreshMethods makes, which MethodChanged
    // screens out through FFillingMethods.
    connect(FMethod, &QComboBox::currentIndexChanged, this, &TmWin_Digest::MethodChanged);

    FChromatogram
        = LmFormHelper::CommandButton(QStringLiteral("        Chromatogram"), QStringLiteral("btnChromatogram"), base);
    FChromatogram->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    FChromatogram->hide();
    connect(FChromatogram, &QPushButton::clicked, this, &TmWin_Digest::btnChromatogramClick);

    FExec = LmFormHelper::CommandButton(QStringLiteral("&Exec"), QStringLiteral("btnExec"), base);
    FClear = LmFormHelper::CommandButton(QStringLiteral("&Clear"), QStringLiteral("btnClear"), base);
    connect(FExec, &QPushButton::clicked, this, &TmWin_Digest::btnExecClick);
    connect(FClear, &QPushButton::clicked, this, &TmWin_Digest::btnClearClick);
    SetCalculationButtons(FExec, FClear, nullptr);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(FExec);
    buttons->addWidget(FClear);
    auto* right = new QVBoxLayout;
    right->addWidget(cleavage);
    right->addSpacing(12);
    right->addWidget(FChromatogram);
    right->addStretch(1);
    right->addLayout(buttons);
    auto* left = new QVBoxLayout;
    left->addWidget(sequence);
    left->addWidget(result, 1);
    auto* layout = new QHBoxLayout(base);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(left);
    layout->addLayout(right);

    LmFormHelper::UseNormalFontInside({ sequence, result, cleavage });

    // At 144 pixels per inch the scale is 1.5, so the columns become 120 and 495 pixels.
    const double scale = UiServices::Get().ScreenPixelsPerInch() / 96.0;
    FResult->SetColWidths(0, static_cast<int>(MWWidth * scale));
    FResult->SetColWidths(1, static_cast<int>(FragmentWidth * scale));
    // The memo, grid and echo line share this width: both columns, the scrollbar, two frames and 2
    // pixels.
    const int gridWidth = FResult->ColWidths(0) + FResult->ColWidths(1)
        + FResult->verticalScrollBar()->sizeHint().width() + 2 * FResult->frameWidth() + 2;
    FResult->setFixedWidth(gridWidth);
    FSequence->setFixedWidth(gridWidth);
    FSelected->setFixedWidth(gridWidth);
    // The header plus ten data rows plus both frames.
    FResult->setFixedHeight(FResult->horizontalHeader()->sizeHint().height()
        + (VisibleRows - 1) * FResult->verticalHeader()->defaultSectionSize() + 2 * FResult->frameWidth());
    // The button is hidden at first; the column keeps its room so nothing moves when it shows.
    QSizePolicy keep = FChromatogram->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    FChromatogram->setSizePolicy(keep);
    base->adjustSize();
    base->setFixedSize(base->sizeHint());
    SetScrollingPanel(base, TnPanelFit::Centred);
    resize(base->size());

    // With no earlier choice, the first rule and its table pattern are shown.
    RefreshMethods();
    SetEntriesEnabled(true);
}

TmWin_Digest::~TmWin_Digest() = default;

void TmWin_Digest::showEvent(QShowEvent* event)
{
    TmWin_FuncXChildTemplate::showEvent(event);
    // The rules may have been edited in the database window meanwhile: every activation reads them again.
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    // showEvent runs on every show, so the flag keeps a single connection to the frame.
    if (frame && !FWatchingActivation) {
        FWatchingActivation = true;
        connect(frame, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates before, Qt::WindowStates now) {
            if (now.testFlag(Qt::WindowActive) && !before.testFlag(Qt::WindowActive))
                RefreshMethods();
        });
    }
}

// Keeps the chosen rule by name while it still exists; otherwise the first rule and its table
// pattern are shown. FTablePattern is the pattern last taken from the table, so different text in
// the field counts as typed and survives a refresh, for example "Lys/" edited to "Lys/, Arg/".
// With no rules the combo is empty and the field keeps its text.
void TmWin_Digest::RefreshMethods()
{
    const QString chosen = FMethod->currentText();
    const QString typed = FPattern->text();
    const QList<Logic::TmDigestMethod> methods = Logic::TmDigestData::Methods(ReferenceDatabase());
    // Stops MethodChanged from overwriting the field while the combo is cleared and refilled.
    FFillingMethods = true;
    FMethod->clear();
    for (const Logic::TmDigestMethod& method : methods)
        FMethod->addItem(method.Method);
    FFillingMethods = false;
    if (methods.isEmpty()) {
        FTablePattern.clear();
        return;
    }
    int found = -1;
    for (int i = 0; i < methods.size() && found < 0; ++i)
        if (methods[i].Method == chosen)
            found = i;
    const int index = found < 0 ? 0 : found;
    // Switching windows must not throw away the rule the user chose, nor a pattern typed for it.
    const bool userPattern = found >= 0 && typed != FTablePattern;
    // Setting the index fires currentIndexChanged, so it is guarded the same way.
    FFillingMethods = true;
    FMethod->setCurrentIndex(index);
    FFillingMethods = false;
    FTablePattern = methods[index].Pattern;
    FPattern->setText(userPattern ? typed : FTablePattern);
}

// A user's pick replaces the field with that rule's table pattern. A name with no row leaves the
// field as it is.
void TmWin_Digest::MethodChanged()
{
    if (FFillingMethods)
        return;
    const std::optional<QString> pattern
        = Logic::TmDigestData::MethodPattern(ReferenceDatabase(), FMethod->currentText());
    if (!pattern)
        return;
    FTablePattern = *pattern;
    FPattern->setText(*pattern);
}

void TmWin_Digest::ClearResult()
{
    FResult->clearSelection();
    // One row keeps only the header.
    FResult->SetRowCount(1);
    FSelected->clear();
}

void TmWin_Digest::ShowSelectedRow(int iRow)
{
    // Rows outside 1 to RowCount - 1, the header included, are ignored.
    if (iRow < 1 || iRow >= FResult->RowCount())
        return;
    FSelected->setPlainText(FResult->Cells(0, iRow) + QStringLiteral("    ") + FResult->Cells(1, iRow));
}

Logic::TmDigestInput TmWin_Digest::Input() const
{
    Logic::TmDigestInput input;
    input.Sequence = FSequence->toPlainText();
    input.Pattern = FPattern->text();
    // An editable list is left alone when the entries are trimmed: its text is trimmed here.
    input.Precision = FPrecision->currentText().trimmed();
    input.Mono = FMono->isChecked();
    return input;
}

// done becomes true only when the lambda runs to its end. Refused input or an exception from
// Process leaves the Chromatogram button hidden.
void TmWin_Digest::btnExecClick()
{
    bool done = false;
    RunCalculation([this, &done] {
        FChromatogram->hide();
        ClearResult();
        TrimEntries();
        if (!FDigestData->CollectInput(Input(), true))
            return;
        // The memo shows the linear form the run used.
        FSequence->setPlainText(FDigestData->Sequence);
        Logic::TmDigestProcessor(*FDigestData).Process();
        FResult->ShowCells(Logic::TmDigestProcessor::ResultGrid(*FDigestData));
        // Grid row "row" is table row row - 1; the weight column is right-aligned.
        for (int row = 1; row < FResult->RowCount(); ++row)
            if (QTableWidgetItem* cell = FResult->item(row - 1, 0))
                cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        FResult->scrollToTop();
        // A fresh grid has no row chosen yet.
        FResult->setCurrentCell(-1, -1);
        FSelected->clear();
        done = true;
    });
    FChromatogram->setVisible(done && Logic::TmFuncCatalog::IsPublished(Logic::TnFuncIndex::FNC_HPLC));
}

void TmWin_Digest::btnClearClick()
{
    // The cleavage entries are kept; only the sequence and the results are cleared.
    FChromatogram->hide();
    FSequence->clear();
    ClearResult();
}

void TmWin_Digest::btnChromatogramClick()
{
    // The button may be pressed after HPLC became unpublished, so this is checked again.
    TmWin_MDI* main = TmWin_MDI::Instance();
    if (!main || !Logic::TmFuncCatalog::IsPublished(Logic::TnFuncIndex::FNC_HPLC))
        return;
    // The first HPLC window open takes the fragments; without one a new one is made beside this window
    // (opening it through the tabs would close this one).
    TmWin_HPLC* hplc = nullptr;
    for (TmWin_FuncXChildTemplate* window : main->FunctionWindows())
        if (window->mFuncIndex == Logic::TnFuncIndex::FNC_HPLC && (hplc = qobject_cast<TmWin_HPLC*>(window)))
            break;
    if (!hplc) {
        hplc = qobject_cast<TmWin_HPLC*>(main->FuncXItemList().CreateWindow(Logic::TnFuncIndex::FNC_HPLC, nullptr));
        if (!hplc)
            return;
    }
    // The HPLC window is cleared before loading, so only this run's fragments are sent.
    main->ShowResultWindow(hplc);
    hplc->btnClearClick();
    // Each row with a weight is sent under its grid row number as name, in the grid's sorted
    // order, and Exec then runs on them.
    for (int row = 1; row < FResult->RowCount(); ++row)
        if (!FResult->Cells(0, row).trimmed().isEmpty())
            hplc->SeqDnLoad(QString::number(row), FResult->Cells(1, row));
    hplc->btnExecClick();
}

void TmWin_Digest::SeqDnLoad(const QString& /*AName*/, const QString& ASeq)
{
    // The name is ignored; the sequence is shown in its linear form.
    ShowLinearSequence(FSequence, ASeq);
}

void TmWin_Digest::Toggle321()
{
    ToggleSequenceCode(FSequence, true);
}

void TmWin_Digest::Toggle123()
{
    ToggleSequenceCode(FSequence, false);
}

void TmWin_Digest::CopyResult()
{
    LmFormHelper::CopyGridToClipboard(*FResult, true);
}

void TmWin_Digest::PrintResult()
{
    LmFormHelper::PrintGrid(*FResult, UiServices::Printer());
}

} // namespace Quillon::Presentation

namespace Quillon::Functions::digest {

Presentation::TmWin_FuncXChildTemplate* CreateWindow(QWidget* parent)
{
    return new Presentation::TmWin_Digest(parent);
}

} // namespace Quillon::Functions::digest
