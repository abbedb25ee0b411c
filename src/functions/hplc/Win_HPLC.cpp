/*
 * The window of the HPLC function. It builds the peptide entries (name, terminal types, residue
 * grid, and a peptide list with a New/Add/Change/Delete menu), the pH and wave-length choices, and
 * three checkable correction groups, and it owns the TmHPLCData collector those entries feed. Rows
 * become a TmHPLCPeptideInput through EntryPeptide and options become a TmHPLCInput through Input.
 * The list widget is appended, taken from and cleared together with the collector's
 * PepHPLCInfoList, so its rows follow that list's order. Exec collects the options, runs
 * TmHPLCProcessor::Calculate with the list menu disabled, and then opens a chromatogram window fed
 * by ElutionGrid and TimeRange.
 */
#include "Win_HPLC.h"

#include "Definition.h"
#include "MessageBox.h"
#include "data/AEDB.h"
#include "functions/hplc/Win_HPLCOut.h"
#include "notation/SeqUtility.h"
#include "shell/EntryGrids.h"
#include "shell/FormHelper.h"
#include "shell/StringGrid.h"
#include "shell/UiServices.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace Quillon::Presentation {

using Logic::TmHPLCData;

namespace {

// Rows the residue grid starts with, header row included. LoadPeptide and SeqDnLoad grow the grid
// to count + 1 rows once a peptide has at least this many residues: 100 rows hold residues 1 to
// 99, so a 100-residue peptide grows the grid to 101 rows.
constexpr int AminoAcidRows = 100;
// Number of rows FitGrid sizes the residue grid to show.
constexpr int VisibleGridRows = 12;

// The right-aligned, 56-pixel-wide edit used for every numeric option, named so it can be found by
// object name.
QLineEdit* numberEdit(const char* name, const QString& text, QWidget* parent)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QLatin1String(name));
    edit->setAlignment(Qt::AlignRight);
    edit->setFixedWidth(56);
    return edit;
}

QRadioButton* radio(const char* name, const QString& caption, QWidget* parent)
{
    auto* button = new QRadioButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

// The collector looks coefficients up in ReferenceDatabase(), which must outlive it. The widgets
// are built first, and the defaults and the disabled state of unchecked corrections are applied at
// the end.
TmWin_HPLC::TmWin_HPLC(QWidget* parent)
    : TmWin_FuncXChildTemplate(parent)
    , FHPLCData(std::make_unique<TmHPLCData>(ReferenceDatabase()))
{
    setObjectName(QStringLiteral("TmWin_HPLC"));
    setWindowTitle(QStringLiteral("HPLC Separation"));
    SetSpaceActsAsTab(true);
    mSeqMultipleSelect = true;

    auto* base = new QWidget(this);
    base->setObjectName(QStringLiteral("pnlBase"));

    QGroupBox* peptide = LmFormHelper::BoldGroupBox(QStringLiteral("Peptide"), QStringLiteral("grpPeptide"), base);
    FName = new QLineEdit(peptide);
    FName->setObjectName(QStringLiteral("edtPeptideName"));
    FNTerminal = new QComboBox(peptide);
    FNTerminal->setObjectName(QStringLiteral("cboNTerminal"));
    // Index 0 of each combo is the default: the activated handler below restores it, mnuNewClick
    // resets to it, and LoadPeptide falls back to it when a stored type is not among the items.
    FNTerminal->addItems({ TmHPLCData::NTermNotFromArg, TmHPLCData::NTermFromArg, TmHPLCData::TermOther });
    FCTerminal = new QComboBox(peptide);
    FCTerminal->setObjectName(QStringLiteral("cboCTerminal"));
    FCTerminal->addItems({ TmHPLCData::CTermCOOH, TmHPLCData::TermOther });
    // The types come from a loaded sequence or a listed peptide; a choice by hand is taken back.
    for (QComboBox* box : { FNTerminal, FCTerminal })
        connect(box, &QComboBox::activated, box, [box] { box->setCurrentIndex(0); });

    // Column 0 holds the row numbers that NumberRows writes. Columns 1 (Name) and 2 (Count) are
    // the ones EntryPeptide reads and LoadPeptide and SeqDnLoad write.
    FAminoAcids = CreateEntryGrid(
        QStringLiteral("grdAminoAcids"), 3, AminoAcidRows, 1, QStringLiteral(".||Name||Count"), peptide);
    FAminoAcids->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Column widths are given for 96 pixels per inch and scaled to the screen. At 144 ppi the
    // scale is 1.5, so 44 becomes 66 and 61 becomes 91 (91.5 truncated).
    const double scale = UiServices::Get().ScreenPixelsPerInch() / 96.0;
    const int widths[] = { 44, 61, 61 };
    for (int col = 0; col < 3; ++col)
        FAminoAcids->SetColWidths(col, static_cast<int>(widths[col] * scale));
    FitGrid(FAminoAcids, VisibleGridRows);

    FPeptides = new QListWidget(peptide);
    FPeptides->setObjectName(QStringLiteral("lstPeptide"));
    FPeptides->setMinimumWidth(130);
    // The row clicked is used as an index into PepHPLCInfoList, which relies on the widget and the
    // list keeping the same order.
    connect(FPeptides, &QListWidget::itemDoubleClicked, this,
        [this](QListWidgetItem* item) { LoadPeptide(FPeptides->row(item)); });

    FListHandler = new QToolButton(peptide);
    FListHandler->setObjectName(QStringLiteral("btnPeptideListHandler"));
    FListHandler->setText(QStringLiteral("Peptide List Handler"));
    FListHandler->setPopupMode(QToolButton::InstantPopup);
    FListHandler->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* menu = new QMenu(FListHandler);
    menu->setObjectName(QStringLiteral("mnuPeptideList"));
    // These four actions are disabled while Exec runs a calculation, so the list cannot change
    // while the processor reads it.
    FNew = menu->addAction(QStringLiteral("New"), this, &TmWin_HPLC::mnuNewClick);
    FAdd = menu->addAction(QStringLiteral("Add"), this, &TmWin_HPLC::mnuAddClick);
    FChange = menu->addAction(QStringLiteral("Change"), this, &TmWin_HPLC::mnuChangeClick);
    FDelete = menu->addAction(QStringLiteral("Delete"), this, &TmWin_HPLC::mnuDeleteClick);
    FNew->setObjectName(QStringLiteral("mnuNew"));
    FAdd->setObjectName(QStringLiteral("mnuAdd"));
    FChange->setObjectName(QStringLiteral("mnuChange"));
    FDelete->setObjectName(QStringLiteral("mnuDelete"));
    FListHandler->setMenu(menu);

    auto* types = new QHBoxLayout;
    types->addWidget(new QLabel(QStringLiteral("N "), peptide));
    types->addWidget(FNTerminal, 1);
    types->addSpacing(8);
    types->addWidget(new QLabel(QStringLiteral("C "), peptide));
    types->addWidget(FCTerminal);
    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(FListHandler);
    listColumn->addWidget(FPeptides, 1);
    auto* gridRow = new QHBoxLayout;
    auto* gridColumn = new QVBoxLayout;
    gridColumn->addWidget(new QLabel(QStringLiteral("Amino Acids :"), peptide));
    gridColumn->addWidget(FAminoAcids);
    gridRow->addLayout(gridColumn);
    gridRow->addLayout(listColumn, 1);
    auto* peptideLayout = new QGridLayout(peptide);
    peptideLayout->addWidget(new QLabel(QStringLiteral("Name :"), peptide), 0, 0);
    peptideLayout->addWidget(FName, 0, 1);
    peptideLayout->addWidget(new QLabel(QStringLiteral("Terminal Type :"), peptide), 1, 0);
    peptideLayout->addLayout(types, 1, 1);
    peptideLayout->addLayout(gridRow, 2, 0, 1, 2);

    QGroupBox* pH = LmFormHelper::BoldGroupBox(QStringLiteral("pH"), QStringLiteral("grpPH"), base);
    FPH2 = radio("rbPH2", QStringLiteral("2"), pH);
    FPH7 = radio("rbPH7", QStringLiteral("7"), pH);
    auto* pHLayout = new QHBoxLayout(pH);
    pHLayout->addWidget(FPH2);
    pHLayout->addWidget(FPH7);
    QGroupBox* wave = LmFormHelper::BoldGroupBox(QStringLiteral("Wave Length"), QStringLiteral("grpWaveLength"), base);
    FWave220 = radio("rbWave220", QStringLiteral("220"), wave);
    FWave254 = radio("rbWave254", QStringLiteral("254"), wave);
    auto* waveLayout = new QHBoxLayout(wave);
    waveLayout->addWidget(FWave220);
    waveLayout->addWidget(FWave254);

    FBasicTs = numberEdit("edtBasicTs", QStringLiteral("0"), base);
    auto* timeRow = new QHBoxLayout;
    timeRow->addWidget(new QLabel(QStringLiteral("Time ±"), base));
    timeRow->addWidget(FBasicTs);
    timeRow->addWidget(new QLabel(QStringLiteral("min"), base));
    timeRow->addStretch(1);

    // CorrectionGroup parents the group to the child named "pnlBase", so it can only be called
    // after base has been created and named.
    FGradient = CorrectionGroup(
        QStringLiteral("Gradient Correction"), QStringLiteral("grpGradient"), QStringLiteral("chkGradient"));
    FGradientTg = numberEdit("edtGradientTg", QStringLiteral("0"), FGradient);
    FGradientX = numberEdit("edtGradientX", QStringLiteral("1"), FGradient);
    auto* gradientLayout = new QGridLayout(FGradient);
    gradientLayout->addWidget(new QLabel(QStringLiteral("Gradient Elapsed Time"), FGradient), 0, 0);
    gradientLayout->addWidget(FGradientTg, 0, 1);
    gradientLayout->addWidget(new QLabel(QStringLiteral("min"), FGradient), 0, 2);
    gradientLayout->addWidget(new QLabel(QStringLiteral("Gradient"), FGradient), 1, 0);
    gradientLayout->addWidget(FGradientX, 1, 1);
    gradientLayout->addWidget(new QLabel(QStringLiteral("%"), FGradient), 1, 2);

    FFlowRate = CorrectionGroup(
        QStringLiteral("Flow Rate Corrrection"), QStringLiteral("grpFlowRate"), QStringLiteral("chkFlowRate"));
    FFlowRateTg = numberEdit("edtFlowRateTg", QStringLiteral("0"), FFlowRate);
    FFlowRateY = numberEdit("edtFlowRateY", QStringLiteral("1"), FFlowRate);
    auto* flowLayout = new QGridLayout(FFlowRate);
    flowLayout->addWidget(new QLabel(QStringLiteral("Gradient Elapsed Time"), FFlowRate), 0, 0);
    flowLayout->addWidget(FFlowRateTg, 0, 1);
    flowLayout->addWidget(new QLabel(QStringLiteral("min"), FFlowRate), 0, 2);
    flowLayout->addWidget(new QLabel(QStringLiteral("Flow"), FFlowRate), 1, 0);
    flowLayout->addWidget(FFlowRateY, 1, 1);
    flowLayout->addWidget(new QLabel(QStringLiteral("ml/min"), FFlowRate), 1, 2);
    // One column has one elapsed time: typing in either box writes the other.
    connect(FGradientTg, &QLineEdit::textEdited, FFlowRateTg, &QLineEdit::setText);
    connect(FFlowRateTg, &QLineEdit::textEdited, FGradientTg, &QLineEdit::setText);

    FLength = CorrectionGroup(
        QStringLiteral("Length Correction"), QStringLiteral("grpLength"), QStringLiteral("chkLength"));
    FLengthM = numberEdit("edtLengthM", QStringLiteral("0"), FLength);
    FLengthB = numberEdit("edtLengthB", QStringLiteral("0"), FLength);
    auto* lengthLayout = new QGridLayout(FLength);
    lengthLayout->addWidget(new QLabel(QStringLiteral("Slope"), FLength), 0, 0);
    lengthLayout->addWidget(FLengthM, 0, 1);
    lengthLayout->addWidget(new QLabel(QStringLiteral("Intercept"), FLength), 1, 0);
    lengthLayout->addWidget(FLengthB, 1, 1);
    lengthLayout->setColumnStretch(2, 1);

    FExec = LmFormHelper::CommandButton(QStringLiteral("&Exec"), QStringLiteral("btnExec"), base);
    FClear = LmFormHelper::CommandButton(QStringLiteral("&Clear"), QStringLiteral("btnClear"), base);
    connect(FExec, &QPushButton::clicked, this, &TmWin_HPLC::btnExecClick);
    connect(FClear, &QPushButton::clicked, this, &TmWin_HPLC::btnClearClick);
    SetCalculationButtons(FExec, FClear, nullptr);

    auto* choices = new QHBoxLayout;
    choices->addWidget(pH);
    choices->addWidget(wave);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(FExec);
    buttons->addWidget(FClear);
    auto* right = new QVBoxLayout;
    right->addLayout(choices);
    right->addLayout(timeRow);
    right->addWidget(FGradient);
    right->addWidget(FFlowRate);
    right->addWidget(FLength);
    right->addStretch(1);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(base);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(peptide);
    layout->addLayout(right);

    // Fixing base at its size hint keeps the layout from stretching. The window then starts at
    // exactly that size.
    LmFormHelper::UseNormalFontInside({ peptide, pH, wave });
    base->adjustSize();
    base->setFixedSize(base->sizeHint());
    SetScrollingPanel(base, TnPanelFit::Centred);
    resize(base->size());

    // btnClearClick sets every default and clears the collector. SyncCorrectionGroups must come
    // after SetEntriesEnabled(true), or the entries of the unchecked corrections would be left
    // enabled.
    btnClearClick();
    SetEntriesEnabled(true);
    SyncCorrectionGroups();
}

// The title check box belongs to the group itself and not to its children, so it stays usable
// while the edits and labels inside follow the checked state.
void TmWin_HPLC::SyncCorrectionGroups()
{
    // Entries are enabled all together after a run; those of a correction that is off stay disabled.
    for (QGroupBox* group : { FGradient, FFlowRate, FLength })
        for (QWidget* inner : group ? group->findChildren<QWidget*>() : QList<QWidget*>())
            inner->setEnabled(group->isChecked());
}

TmWin_HPLC::~TmWin_HPLC() = default;

// Each toggle recolours the caption and re-syncs the inner entries, so a correction's edits are
// enabled exactly while it is checked.
QGroupBox* TmWin_HPLC::CorrectionGroup(const QString& sCaption, const QString& sObjectName, const QString& sCheckName)
{
    auto* group = new QGroupBox(sCaption, findChild<QWidget*>(QStringLiteral("pnlBase")));
    group->setObjectName(sObjectName);
    group->setCheckable(true);
    // The check box of a checkable group is its title; tests and the tour find it by this name.
    group->setProperty("checkName", sCheckName);
    connect(group, &QGroupBox::toggled, this, [this, group] {
        SetCorrectionCaption(group);
        SyncCorrectionGroups();
    });
    return group;
}

void TmWin_HPLC::SetCorrectionCaption(QGroupBox* aGroup)
{
    // Teal while the correction is on, olive while it is off.
    aGroup->setStyleSheet(aGroup->isChecked() ? QStringLiteral("QGroupBox { color: #008080; }")
                                              : QStringLiteral("QGroupBox { color: #808000; }"));
}

// Every grid row from 1 to the end is passed on, blank ones included. Names and count texts are
// trimmed, and Count stays 0 here because CollectPeptide parses the text under "Peptides".
Logic::TmHPLCPeptideInput TmWin_HPLC::EntryPeptide() const
{
    Logic::TmHPLCPeptideInput peptide;
    peptide.Name = FName->text().trimmed();
    peptide.NTerminalType = FNTerminal->currentText();
    peptide.CTerminalType = FCTerminal->currentText();
    for (int row = 1; row < FAminoAcids->RowCount(); ++row)
        peptide.Residues.append({ FAminoAcids->Cells(1, row).trimmed(), FAminoAcids->Cells(2, row).trimmed(), 0 });
    return peptide;
}

// Texts are only trimmed here. Parsing and range checks (a negative elapsed time, a gradient or
// flow not above 0) happen in CollectInput.
Logic::TmHPLCInput TmWin_HPLC::Input() const
{
    Logic::TmHPLCInput input;
    input.PH2 = FPH2->isChecked();
    input.WaveLength220 = FWave220->isChecked();
    input.BasicTs = FBasicTs->text().trimmed();
    input.GradientCorrection = FGradient->isChecked();
    input.GradientTg = FGradientTg->text().trimmed();
    input.GradientX = FGradientX->text().trimmed();
    input.FlowRateCorrection = FFlowRate->isChecked();
    input.FlowRateTg = FFlowRateTg->text().trimmed();
    input.FlowRateY = FFlowRateY->text().trimmed();
    input.LengthCorrection = FLength->isChecked();
    input.LengthM = FLengthM->text().trimmed();
    input.LengthB = FLengthB->text().trimmed();
    return input;
}

// Clears only the entries; the peptide list and the collector are untouched. Only cells that hold
// text are written back empty. LoadPeptide, SeqDnLoad and btnClearClick call this first so that
// rows from an earlier, longer peptide do not linger.
void TmWin_HPLC::mnuNewClick()
{
    FName->clear();
    for (int row = 1; row < FAminoAcids->RowCount(); ++row)
        for (int col = 1; col <= 2; ++col)
            if (!FAminoAcids->Cells(col, row).isEmpty())
                FAminoAcids->SetCells(col, row, QString());
    FAminoAcids->scrollToTop();
    FNTerminal->setCurrentIndex(0);
    FCTerminal->setCurrentIndex(0);
    FName->setFocus();
}

// On success the widget shows the stored name of the last list entry, which is the peptide just
// appended, keeping both lists in step. An empty message means the errors already appeared in the
// "Input Error" box, so nothing more is shown.
void TmWin_HPLC::mnuAddClick()
{
    TrimEntries();
    QString message;
    if (FHPLCData->AddPeptide(EntryPeptide(), true, message))
        FPeptides->addItem(FHPLCData->PepHPLCInfoList[FHPLCData->PepHPLCInfoList.Count() - 1].PeptideName);
    else if (!message.isEmpty())
        Corvane::MessageBox::Information(message);
}

// The peptide is found by its name and the name does not change, so the list widget needs no
// update.
void TmWin_HPLC::mnuChangeClick()
{
    TrimEntries();
    QString message;
    if (!FHPLCData->ChangePeptide(EntryPeptide(), true, message) && !message.isEmpty())
        Corvane::MessageBox::Information(message);
}

// The index must be read before DeletePeptide, because once the peptide is removed IndexOfPeptide
// no longer finds its name.
void TmWin_HPLC::mnuDeleteClick()
{
    TrimEntries();
    const int index = FHPLCData->IndexOfPeptide(FName->text());
    QString message;
    if (FHPLCData->DeletePeptide(FName->text(), message))
        delete FPeptides->takeItem(index);
    else
        Corvane::MessageBox::Information(message);
}

// Indexes outside PepHPLCInfoList are ignored. The typed count text sCount is shown rather than
// the parsed Count, so the rows read back as they were entered. Example: with 100 grid rows, a
// 120-residue peptide grows the grid to 121 rows before the rows are filled.
void TmWin_HPLC::LoadPeptide(int iIndex)
{
    if (iIndex < 0 || iIndex >= FHPLCData->PepHPLCInfoList.Count())
        return;
    mnuNewClick();
    const Logic::TmPepHPLCInfo& peptide = FHPLCData->PepHPLCInfoList[iIndex];
    FName->setText(peptide.PeptideName);
    FNTerminal->setCurrentIndex(std::max(0, FNTerminal->findText(peptide.NTerminalType)));
    FCTerminal->setCurrentIndex(std::max(0, FCTerminal->findText(peptide.CTerminalType)));
    if (FAminoAcids->RowCount() <= peptide.NameCountList.Count())
        FAminoAcids->SetRowCount(peptide.NameCountList.Count() + 1);
    int row = 1;
    for (const Logic::TmNameCount& item : peptide.NameCountList) {
        FAminoAcids->SetCells(1, row, item.Name);
        FAminoAcids->SetCells(2, row, item.sCount);
        ++row;
    }
    FAminoAcids->NumberRows(1);
}

// An empty list is refused before the options are collected. If CollectInput files an error, it
// shows it and nothing runs.
void TmWin_HPLC::btnExecClick()
{
    if (FHPLCData->PepHPLCInfoList.Count() == 0) {
        Corvane::MessageBox::Information(QStringLiteral("No peptide has been added to the list"));
        return;
    }
    TrimEntries();
    if (!FHPLCData->CollectInput(Input(), true))
        return;
    // done becomes true only when Calculate returns inside RunCalculation. When it is false, the
    // menu is still re-enabled but no chromatogram opens.
    bool done = false;
    const QList<QAction*> actions = FListHandler->menu()->actions();
    for (QAction* action : actions)
        action->setEnabled(false);
    FListHandler->setEnabled(false);
    RunCalculation([this, &done] {
        Logic::TmHPLCProcessor(*FHPLCData).Calculate();
        done = true;
    });
    // Entries come back enabled all together after a run, so the unchecked corrections are
    // disabled again here.
    SyncCorrectionGroups();
    for (QAction* action : actions)
        action->setEnabled(true);
    FListHandler->setEnabled(true);
    if (!done)
        return;

    QString from;
    QString to;
    // FRunCount rises only on a finished run, so chromatogram titles are numbered 1, 2, 3 and so
    // on. Each run opens its own window, and GradientX is passed with the grid so the window gets
    // the gradient of that run.
    Logic::TmHPLCProcessor::TimeRange(*FHPLCData, from, to);
    FLastChromatogram
        = OpenChromatogramWindow(QStringLiteral("Predicted HPLC Elution Pattern ") + QString::number(++FRunCount),
            Logic::TmHPLCProcessor::ElutionGrid(*FHPLCData), from, to, FHPLCData->GradientX);
}

// Returns the window opened by the most recent finished Exec.
TmWin_HPLCOut* TmWin_HPLC::LastChromatogram() const
{
    return FLastChromatogram;
}

// The defaults here match those of TmHPLCInput. SetCorrectionCaption is called directly because
// toggled does not fire for a group that is already unchecked. The list widget and the collector
// are cleared together so their indices stay aligned.
void TmWin_HPLC::btnClearClick()
{
    mnuNewClick();
    FPH2->setChecked(true);
    FWave220->setChecked(true);
    FBasicTs->setText(QStringLiteral("0"));
    FGradientTg->setText(QStringLiteral("0"));
    FFlowRateTg->setText(QStringLiteral("0"));
    FGradientX->setText(QStringLiteral("1"));
    FFlowRateY->setText(QStringLiteral("1"));
    FLengthM->setText(QStringLiteral("0"));
    FLengthB->setText(QStringLiteral("0"));
    for (QGroupBox* group : { FGradient, FFlowRate, FLength }) {
        group->setChecked(false);
        SetCorrectionCaption(group);
    }
    FPeptides->clear();
    FHPLCData->Reset();
}

// A sequence with branches or cyclic bridges gets the information box. Brackets that do not pair
// throw and get the error box. In both cases the entries stay cleared.
void TmWin_HPLC::SeqDnLoad(const QString& AName, const QString& ASeq)
{
    mnuNewClick();
    Logic::TmHPLCPeptideInput peptide;
    QString message;
    try {
        if (!FHPLCData->PeptideFromSequence(AName, ASeq, peptide, message)) {
            Corvane::MessageBox::Information(message);
            return;
        }
    } catch (const std::exception& error) {
        Corvane::MessageBox::Error(QString::fromStdString(error.what()));
        return;
    }
    FName->setText(AName);
    // setCurrentText only selects a text that is among the items. Otherwise the combo keeps index
    // 0, which mnuNewClick has just set.
    FNTerminal->setCurrentText(peptide.NTerminalType);
    FCTerminal->setCurrentText(peptide.CTerminalType);
    if (FAminoAcids->RowCount() <= peptide.Residues.size())
        FAminoAcids->SetRowCount(static_cast<int>(peptide.Residues.size()) + 1);
    for (int i = 0; i < peptide.Residues.size(); ++i) {
        FAminoAcids->SetCells(1, i + 1, peptide.Residues[i].Name);
        FAminoAcids->SetCells(2, i + 1, peptide.Residues[i].sCount);
    }
    FAminoAcids->NumberRows(1);
    // A named sequence is added to the list straight away. An unnamed one is left in the entries
    // for the user to name and add.
    if (!AName.trimmed().isEmpty())
        mnuAddClick();
}

// Each non-blank name is rewritten through Residue321 with tbl321. Blank rows are skipped.
void TmWin_HPLC::Toggle321()
{
    TrimEntries();
    const Database::TmMemoryData& table = ReferenceDatabase().tbl321;
    for (int row = 1; row < FAminoAcids->RowCount(); ++row) {
        const QString name = FAminoAcids->Cells(1, row);
        if (!name.isEmpty())
            FAminoAcids->SetCells(1, row, Logic::SeqUtility::Residue321(name, table));
    }
}

// Only one-character names are rewritten through Residue123 with tbl321. Longer names are left as
// they are.
void TmWin_HPLC::Toggle123()
{
    TrimEntries();
    const Database::TmMemoryData& table = ReferenceDatabase().tbl321;
    for (int row = 1; row < FAminoAcids->RowCount(); ++row) {
        const QString name = FAminoAcids->Cells(1, row);
        if (name.size() == 1)
            FAminoAcids->SetCells(1, row, Logic::SeqUtility::Residue123(name, table));
    }
}

void TmWin_HPLC::CopyResult()
{
}

void TmWin_HPLC::PrintResult()
{
}

} // namespace Quillon::Presentation

namespace Quillon::Functions::hplc {

// Returns a new HPLC window parented to the given widget.
Presentation::TmWin_FuncXChildTemplate* CreateWindow(QWidget* parent)
{
    return new Presentation::TmWin_HPLC(parent);
}

} // namespace Quillon::Functions::hplc
