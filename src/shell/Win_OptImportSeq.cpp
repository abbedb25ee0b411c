/*
 * Runs a four-page wizard in a QStackedWidget that imports sequences from a text file into a
 * sequence database. Next drives the steps. On page 0, LeaveSource loads the file into FFileText.
 * On page 1, ParseFile splits it into FEntries with the chosen mode, delimiter and qualifier. Page
 * 2 previews one entry at a time, and page 3's Finish hands FEntries and FParsedMode to
 * LmSeqImport::FinishImport. FBusy blocks Next, Back and reparsing while events are pumped during
 * long work. FFinishing turns Cancel into a stop request instead of closing.
 */
#include "Win_OptImportSeq.h"

#include "data/AEHelper.h"

#include "FormHelper.h"

#include "Definition.h"
#include "FileHelper.h"
#include "MessageBox.h"
#include "Progress.h"
#include "StringGrid.h"
#include "data/AEHelper.h"
#include "data/AESeq.h"

#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace Quillon::Presentation {

using Corvane::LmFileHelper;
using Corvane::MessageBox;
using Database::LmSeqImport;
using Database::TmSeqImportSettings;
using Database::TnSeqImportMode;
using Logic::TmNameSeq;

namespace {

// Placeholder combo items; ReadSettings maps them to a tab, a space, no qualifier, or the text of
// the matching "other" edit.
const QString tabItem = QStringLiteral("{tab}");
const QString spaceItem = QStringLiteral("{space}");
const QString noneItem = QStringLiteral("{none}");
const QString otherItem = QStringLiteral("Other");

// The sample and the preview show at most this much of a text: laying out a line of megabytes would stall
// the window. Only the display is cut; the import takes the whole text.
constexpr qsizetype displayLength = 10000;

// Example: a 25,000-character sequence shows as its first 10,000 characters followed by an
// ellipsis.
QString displayText(const QString& text)
{
    return text.size() > displayLength ? text.left(displayLength) + QChar(0x2026) : text;
}

/**
 * The file chooser lives inside the wizard's page, so its own accept and reject must not close it: a
 * double-click on a file (or Enter on a name) moves the wizard on, Escape cancels the wizard.
 */
class TmEmbeddedFileChooser : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    std::function<void()> OnAccept;
    std::function<void()> OnReject;

    void accept() override
    {
        const QStringList files = selectedFiles();
        // A chosen directory is entered instead of accepted, so double-clicking a folder browses
        // into it rather than moving the wizard on.
        if (!files.isEmpty() && QFileInfo(files.first()).isDir()) {
            setDirectory(files.first());
            return;
        }
        if (OnAccept)
            OnAccept();
    }

    void reject() override
    {
        if (OnReject)
            OnReject();
    }
};

QPushButton* plainButton(const QString& text, const QString& objectName, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    // Enter in an edit of the wizard must not press a button by itself.
    button->setAutoDefault(false);
    return button;
}

// Gives the page a margin-free layout holding only the new group box; the caller fills the box
// with its own layout.
QGroupBox* pageBox(const QString& title, const QString& objectName, QWidget* page)
{
    auto* box = new QGroupBox(title, page);
    box->setObjectName(objectName);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box);
    return box;
}

} // namespace

TmWin_OptImportSeq::TmWin_OptImportSeq(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TmWin_OptImportSeq"));
    setWindowTitle(QStringLiteral("Import Sequences"));

    FPages = new QStackedWidget(this);
    FPages->setObjectName(QStringLiteral("pgcImport"));
    // The page order here must match the case numbers in Next: source, options, preview, save as.
    FPages->addWidget(BuildSourcePage());
    FPages->addWidget(BuildOptionsPage());
    FPages->addWidget(BuildPreviewPage());
    FPages->addWidget(BuildSaveAsPage());

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("bvlBottom"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    FStep = new QLabel(this);
    FStep->setObjectName(QStringLiteral("lblStep"));
    FBack = plainButton(QStringLiteral("   Back     "), QStringLiteral("btnBack"), this);
    FNext = plainButton(QStringLiteral("   Next     "), QStringLiteral("btnNext"), this);
    connect(FBack, &QPushButton::clicked, this, &TmWin_OptImportSeq::Back);
    connect(FNext, &QPushButton::clicked, this, &TmWin_OptImportSeq::Next);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(FStep);
    bottom->addStretch(1);
    bottom->addWidget(FBack);
    bottom->addWidget(FNext);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FPages, 1);
    layout->addWidget(line);
    layout->addLayout(bottom);
    ShowPage(0);
}

TmWin_OptImportSeq::~TmWin_OptImportSeq() = default;

QWidget* TmWin_OptImportSeq::BuildSourcePage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tabSource"));
    QGroupBox* box = pageBox(QStringLiteral("Source"), QStringLiteral("grpSource"), page);

    auto* chooser = new TmEmbeddedFileChooser(box);
    chooser->setObjectName(QStringLiteral("fcSource"));
    // Qt::Widget makes the dialog a child widget inside the page rather than a separate window.
    // The non-native dialog is required so it can be embedded and its child widgets found by name
    // below.
    chooser->setWindowFlags(Qt::Widget);
    chooser->setOption(QFileDialog::DontUseNativeDialog, true);
    chooser->setAcceptMode(QFileDialog::AcceptOpen);
    chooser->setFileMode(QFileDialog::ExistingFile);
    chooser->setViewMode(QFileDialog::List);
    chooser->setNameFilter(QStringLiteral("Text File (*.txt *.csv *.asc)"));
    chooser->setSizeGripEnabled(false);
    chooser->setDirectory(QDir::rootPath());
    // The wizard's own buttons move on; the chooser's Open and Cancel would only confuse.
    if (auto* buttons = chooser->findChild<QDialogButtonBox*>())
        buttons->hide();
    // A completion list would pop up over the wizard while a name is typed, and the click on "Next" would only
    // close it: names are completed in the line instead.
    if (auto* nameEdit = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        nameEdit && nameEdit->completer())
        nameEdit->completer()->setCompletionMode(QCompleter::InlineCompletion);
    // Accepting a file in the chooser acts like Next, and rejecting it cancels the whole wizard
    // through reject.
    chooser->OnAccept = [this] { Next(); };
    chooser->OnReject = [this] { reject(); };
    FFileChooser = chooser;

    auto* layout = new QVBoxLayout(box);
    layout->addWidget(chooser);
    return page;
}

QWidget* TmWin_OptImportSeq::BuildOptionsPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tabOptions"));
    QGroupBox* box = pageBox(QStringLiteral("Options"), QStringLiteral("grpOptions"), page);

    auto* mode = new QGroupBox(QStringLiteral("Mode"), box);
    mode->setObjectName(QStringLiteral("grpMode"));
    FNameSeqPair = new QRadioButton(QStringLiteral("Name/Sequence Pair"), mode);
    FNameSeqPair->setObjectName(QStringLiteral("rbNameSeqPair"));
    FNameSeqPair->setChecked(true);
    FSeqOnly = new QRadioButton(QStringLiteral("Sequence Only"), mode);
    FSeqOnly->setObjectName(QStringLiteral("rbSeqOnly"));
    auto* modeLayout = new QHBoxLayout(mode);
    modeLayout->addWidget(FNameSeqPair);
    modeLayout->addWidget(FSeqOnly);
    modeLayout->addStretch(1);

    // Only shown; ReadSettings never reads it, and rows are always split by line breaks.
    auto* rowDelimiter = new QLineEdit(QStringLiteral("{link break}"), box);
    rowDelimiter->setObjectName(QStringLiteral("edtRowDelimiter"));
    rowDelimiter->setReadOnly(true);
    rowDelimiter->setEnabled(false);

    // Nothing is chosen at first: the user picks the delimiter the file uses.
    FFieldDelimiter = new QComboBox(box);
    FFieldDelimiter->setObjectName(QStringLiteral("cboFieldDelimiter"));
    FFieldDelimiter->addItems({ QStringLiteral(";"), QStringLiteral(","), tabItem, spaceItem, otherItem });
    // With index -1 the current text is empty, so ReadSettings gives an empty delimiter until the
    // user picks one.
    FFieldDelimiter->setCurrentIndex(-1);
    FOtherDelimiter = new QLineEdit(box);
    FOtherDelimiter->setObjectName(QStringLiteral("edtOtherDelimiter"));
    FOtherDelimiter->setVisible(false);

    FTextQualifier = new QComboBox(box);
    FTextQualifier->setObjectName(QStringLiteral("cboTextQualifier"));
    FTextQualifier->addItems({ noneItem, QStringLiteral("\""), QStringLiteral("'"), otherItem });
    FTextQualifier->setCurrentIndex(-1);
    FOtherQualifier = new QLineEdit(box);
    FOtherQualifier->setObjectName(QStringLiteral("edtOtherQualifier"));
    FOtherQualifier->setVisible(false);

    auto* settings = new QGridLayout;
    const auto label = [box](const QString& text, const QString& name) {
        auto* l = new QLabel(text, box);
        l->setObjectName(name);
        return l;
    };
    settings->addWidget(label(QStringLiteral("Row Delimiter"), QStringLiteral("lblRowDelimiter")), 0, 0);
    settings->addWidget(rowDelimiter, 0, 1);
    settings->addWidget(label(QStringLiteral("Field Delimiter"), QStringLiteral("lblFieldDelimiter")), 1, 0);
    settings->addWidget(FFieldDelimiter, 1, 1);
    settings->addWidget(FOtherDelimiter, 1, 2);
    settings->addWidget(label(QStringLiteral("Text Qualifier"), QStringLiteral("lblTextQualifier")), 2, 0);
    settings->addWidget(FTextQualifier, 2, 1);
    settings->addWidget(FOtherQualifier, 2, 2);
    settings->setColumnMinimumWidth(1, 120);
    settings->setColumnMinimumWidth(2, 120);
    settings->setColumnStretch(3, 1);

    FSample = new TmStringGrid(box);
    FSample->setObjectName(QStringLiteral("grdSample"));
    // Row 0 holds the captions, and SetCells takes the column first; entries start at row 1 in
    // FillSample.
    FSample->SetColCount(2);
    FSample->SetFixedCols(0);
    FSample->SetCells(0, 0, QStringLiteral("Name"));
    FSample->SetCells(1, 0, QStringLiteral("Sequence"));
    FSample->SetColWidths(0, 137);
    FSample->SetColWidths(1, 287);
    FSample->setSelectionBehavior(QAbstractItemView::SelectRows);
    FSample->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FSample->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const int rowHeight = FSample->verticalHeader()->defaultSectionSize();
    const int frame = 2 * FSample->frameWidth();
    // Sized to show the caption row plus five entry rows. The width equals both column widths plus
    // the vertical scroll bar, so the disabled horizontal bar is never needed.
    FSample->setFixedHeight(FSample->horizontalHeader()->sizeHint().height() + 5 * rowHeight + frame);
    FSample->setFixedWidth(137 + 287 + FSample->verticalScrollBar()->sizeHint().width() + frame);

    auto* layout = new QVBoxLayout(box);
    layout->addWidget(mode);
    layout->addLayout(settings);
    layout->addWidget(FSample);
    layout->addStretch(1);

    // One toggled connection covers both mode buttons, since switching either one toggles this
    // one.
    connect(FNameSeqPair, &QRadioButton::toggled, this, [this] { OptionsChanged(); });
    connect(FFieldDelimiter, &QComboBox::currentIndexChanged, this, &TmWin_OptImportSeq::OptionsChanged);
    connect(FTextQualifier, &QComboBox::currentIndexChanged, this, &TmWin_OptImportSeq::OptionsChanged);
    // The "other" edits reparse only when Enter is pressed, not on every keystroke.
    connect(FOtherDelimiter, &QLineEdit::returnPressed, this, [this] { OptionsChanged(); });
    connect(FOtherQualifier, &QLineEdit::returnPressed, this, [this] { OptionsChanged(); });
    return page;
}

QWidget* TmWin_OptImportSeq::BuildPreviewPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tabPreview"));
    QGroupBox* box = pageBox(QStringLiteral("Preview"), QStringLiteral("grpPreview"), page);

    auto* nameLabel = new QLabel(QStringLiteral("Name"), box);
    nameLabel->setObjectName(QStringLiteral("lblPreviewName"));
    FPreviewName = new QLineEdit(box);
    FPreviewName->setObjectName(QStringLiteral("edtPreviewName"));
    FPreviewName->setReadOnly(true);
    auto* seqLabel = new QLabel(QStringLiteral("Sequence"), box);
    seqLabel->setObjectName(QStringLiteral("lblPreviewSequence"));
    FPreviewSequence = new QPlainTextEdit(box);
    FPreviewSequence->setObjectName(QStringLiteral("memPreviewSequence"));
    FPreviewSequence->setReadOnly(true);

    FPreviewFirst = plainButton(QStringLiteral("|<"), QStringLiteral("btnPreviewFirst"), box);
    FPreviewFirst->setToolTip(QStringLiteral("First"));
    FPreviewBack = plainButton(QStringLiteral("<"), QStringLiteral("btnPreviewBack"), box);
    FPreviewBack->setToolTip(QStringLiteral("Back"));
    FPreviewForward = plainButton(QStringLiteral(">"), QStringLiteral("btnPreviewForward"), box);
    FPreviewForward->setToolTip(QStringLiteral("Forward"));
    FPreviewLast = plainButton(QStringLiteral(">|"), QStringLiteral("btnPreviewLast"), box);
    FPreviewLast->setToolTip(QStringLiteral("Last"));
    // FPreviewRow is 1-based. The Back and Forward buttons pass one past the ends, and ShowPreview
    // clamps that back into range.
    connect(FPreviewFirst, &QPushButton::clicked, this, [this] { ShowPreview(1); });
    connect(FPreviewBack, &QPushButton::clicked, this, [this] { ShowPreview(FPreviewRow - 1); });
    connect(FPreviewForward, &QPushButton::clicked, this, [this] { ShowPreview(FPreviewRow + 1); });
    connect(FPreviewLast, &QPushButton::clicked, this, [this] { ShowPreview(FEntries.Count()); });

    auto* navigation = new QHBoxLayout;
    navigation->addStretch(1);
    for (QPushButton* button : { FPreviewFirst, FPreviewBack, FPreviewForward, FPreviewLast }) {
        button->setFixedWidth(48);
        navigation->addWidget(button);
    }
    navigation->addStretch(1);

    auto* layout = new QVBoxLayout(box);
    layout->addWidget(nameLabel);
    layout->addWidget(FPreviewName);
    layout->addWidget(seqLabel);
    layout->addWidget(FPreviewSequence, 1);
    layout->addLayout(navigation);
    return page;
}

QWidget* TmWin_OptImportSeq::BuildSaveAsPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tabSaveAs"));
    QGroupBox* box = pageBox(QStringLiteral("Save As"), QStringLiteral("grpSaveAs"), page);

    FNewDB = new QRadioButton(QStringLiteral("New DB"), box);
    FNewDB->setObjectName(QStringLiteral("rbNewDB"));
    FNewDB->setChecked(true);
    FNewDBName = new QLineEdit(box);
    FNewDBName->setObjectName(QStringLiteral("edtNewDBName"));
    FStatus = LmFormHelper::RedStatusLabel(QStringLiteral("lblStatus"), box);
    FExistingDB = new QRadioButton(QStringLiteral("Existing DB"), box);
    FExistingDB->setObjectName(QStringLiteral("rbExistingDB"));
    FExistingDBName = new QComboBox(box);
    FExistingDBName->setObjectName(QStringLiteral("cboExistingDBName"));
    // The name is checked as it is typed, so the red status appears before Finish.
    connect(FNewDBName, &QLineEdit::textChanged, this, &TmWin_OptImportSeq::NewDBNameChanged);

    auto* grid = new QGridLayout(box);
    grid->addWidget(FNewDB, 0, 0);
    grid->addWidget(FNewDBName, 0, 1);
    grid->addWidget(FStatus, 1, 1);
    grid->addWidget(FExistingDB, 2, 0);
    grid->addWidget(FExistingDBName, 2, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);
    return page;
}

int TmWin_OptImportSeq::PageIndex() const
{
    return FPages->currentIndex();
}

void TmWin_OptImportSeq::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs after the base show so that the focus set by the chooser is overridden.
    FocusFileList();
}

void TmWin_OptImportSeq::FocusFileList()
{
    // The chooser puts the focus in its name edit when shown; a focused name edit keeps its text to
    // itself, so a file picked in the list (or given by selectFile) would not reach it. The list holds
    // the focus on the first page instead.
    if (PageIndex() != 0)
        return;
    if (auto* list = FFileChooser->findChild<QWidget*>(QStringLiteral("listView")))
        list->setFocus();
}

void TmWin_OptImportSeq::ShowPage(int iIndex)
{
    FPages->setCurrentIndex(iIndex);
    FStep->setText(QStringLiteral("Step ") + QString::number(iIndex + 1));
    FBack->setEnabled(iIndex > 0);
    // On the last page the same button reads "Finish", and Next then runs Finish.
    FNext->setText(iIndex == FPages->count() - 1 ? QStringLiteral("   Finish   ") : QStringLiteral("   Next     "));
    FocusFileList();
}

void TmWin_OptImportSeq::Next()
{
    // The window answers while a large file is worked on; a second click waits for the first to end.
    if (FBusy)
        return;
    // Restores FBusy to false when Next returns, whichever branch ran or if an exception passes
    // through.
    const QScopedValueRollback<bool> busy(FBusy, true);
    switch (PageIndex()) {
    case 0:
        if (LeaveSource())
            ShowPage(1);
        break;
    case 1:
        if (ParseFile()) {
            // The preview is filled before the page shows, starting at the first entry or blank
            // when nothing was parsed.
            ShowPreview(1);
            ShowPage(2);
        }
        break;
    case 2:
        ShowPage(3);
        break;
    default:
        Finish();
        break;
    }
}

void TmWin_OptImportSeq::Back()
{
    if (FBusy)
        return;
    if (PageIndex() > 0)
        ShowPage(PageIndex() - 1);
}

bool TmWin_OptImportSeq::LeaveSource()
{
    // If nothing is selected, value(0) gives an empty name for LoadImportFile to judge. On any
    // failure, the earlier file and entries are kept.
    const QString fileName = FFileChooser->selectedFiles().value(0);
    QString text;
    QString error;
    try {
        if (!LmSeqImport::LoadImportFile(fileName, text, error)) {
            MessageBox::Information(error);
            return false;
        }
    } catch (const Corvane::Exception& e) {
        MessageBox::Error(e.Message());
        return false;
    }
    FFileName = fileName;
    FFileText = std::move(text);
    // The sample must show the file now chosen, not one chosen before "Back".
    FEntries.Clear();
    TmSeqImportSettings settings;
    // If a delimiter is already set (for example after Back and a new file), the sample is parsed
    // at once. Otherwise it stays empty until an option is chosen.
    if (ReadSettings(settings))
        LmSeqImport::ParseText(FFileText, settings, FEntries);
    // Records the mode the entries were parsed with, so Finish imports them in that mode even if
    // the radio buttons change later.
    FParsedMode = settings.Mode;
    FillSample();
    return true;
}

bool TmWin_OptImportSeq::ReadSettings(TmSeqImportSettings& aSettings) const
{
    aSettings.Mode = FSeqOnly->isChecked() ? TnSeqImportMode::simSeqOnly : TnSeqImportMode::simNameSeqPair;
    const QString delimiter = FFieldDelimiter->currentText();
    if (delimiter == tabItem)
        aSettings.Delimiter = QStringLiteral("\t");
    else if (delimiter == spaceItem)
        aSettings.Delimiter = QStringLiteral(" ");
    else if (delimiter == otherItem)
        aSettings.Delimiter = FOtherDelimiter->text();
    else
        aSettings.Delimiter = delimiter;
    const QString qualifier = FTextQualifier->currentText();
    if (qualifier == noneItem)
        aSettings.Qualifier.clear();
    else if (qualifier == otherItem)
        aSettings.Qualifier = FOtherQualifier->text();
    else
        aSettings.Qualifier = qualifier;
    // The result depends only on the delimiter; an empty qualifier is allowed.
    return aSettings.HasDelimiter();
}

bool TmWin_OptImportSeq::ParseFile()
{
    // Sets FBusy itself because OptionsChanged calls it outside Next. The rollback restores the
    // earlier value, so FBusy stays true when Next is the caller.
    const QScopedValueRollback<bool> busy(FBusy, true);
    TmSeqImportSettings settings;
    if (!ReadSettings(settings)) {
        // Keeps the wizard on the options page when no field delimiter is given.
        MessageBox::Information(LmSeqImport::NoDelimiterText);
        return false;
    }
    FEntries.Clear();
    LmSeqImport::ParseText(FFileText, settings, FEntries);
    FParsedMode = settings.Mode;
    FillSample();
    return true;
}

void TmWin_OptImportSeq::FillSample()
{
    FSample->setUpdatesEnabled(false);
    // One row more than the entries, for the caption row. Rows left over from a longer earlier
    // parse are cut away by the new count.
    FSample->SetRowCount(FEntries.Count() + 1);
    int row = 1;
    for (const TmNameSeq& entry : std::as_const(FEntries)) {
        // Every PumpRows rows, pending events are processed so the window keeps answering; FBusy
        // keeps Next, Back and reparsing out meanwhile.
        if (row % LmSeqImport::PumpRows == 0)
            Corvane::LmProgress::ProcessPendingEvents();
        FSample->SetCells(0, row, displayText(entry.Name));
        FSample->SetCells(1, row, displayText(entry.Seq));
        ++row;
    }
    FSample->setUpdatesEnabled(true);
}

void TmWin_OptImportSeq::OptionsChanged()
{
    FOtherDelimiter->setVisible(FFieldDelimiter->currentText() == otherItem);
    FOtherQualifier->setVisible(FTextQualifier->currentText() == otherItem);
    // A change made while a large file is worked on waits for Next, which parses again.
    if (!FBusy)
        ParseFile();
}

void TmWin_OptImportSeq::ShowPreview(int iRow)
{
    const int count = FEntries.Count();
    // Zero means no entry is shown. Example: with 5 entries, ShowPreview(6) from Forward becomes
    // 5, and ShowPreview(0) from Back becomes 1.
    FPreviewRow = count == 0 ? 0 : std::clamp(iRow, 1, count);
    FPreviewName->setText(FPreviewRow > 0 ? displayText(FEntries[FPreviewRow - 1].Name) : QString());
    FPreviewName->setCursorPosition(0);
    FPreviewSequence->setPlainText(FPreviewRow > 0 ? displayText(FEntries[FPreviewRow - 1].Seq) : QString());
    FPreviewFirst->setEnabled(FPreviewRow > 1);
    FPreviewBack->setEnabled(FPreviewRow >= 2);
    FPreviewForward->setEnabled(FPreviewRow < count);
    FPreviewLast->setEnabled(FPreviewRow < count);
}

void TmWin_OptImportSeq::NewDBNameChanged()
{
    QString error;
    // Any valid name clears the red status; an invalid one shows the helper's text for the error.
    if (LmFileHelper::IsValidFileName(FNewDBName->text(), error))
        FStatus->clear();
    else
        FStatus->setText(LmFileHelper::StatusText(error));
}

void TmWin_OptImportSeq::Finish()
{
    const bool newGroup = FNewDB->isChecked();
    QString target;
    if (newGroup) {
        target = FNewDBName->text();
        QString error;
        // An invalid new name stops Finish and leaves the wizard open on this page with the reason
        // shown.
        if (!LmFileHelper::IsValidFileName(target, error)) {
            FStatus->setText(LmFileHelper::StatusText(error));
            return;
        }
    } else {
        target = FExistingDBName->currentText();
    }
    // Cancel while the entries go in stops the import through the stop flag; the flag is clear again after.
    Corvane::LmStopFlag::Clear();
    Corvane::LmStopFlag::ForgetWrite();
    bool stopped = false;
    try {
        // While FFinishing is true, reject only sets the stop flag. The rollback resets it before
        // any catch block runs or the dialog closes.
        const QScopedValueRollback<bool> finishing(FFinishing, true);
        // Next refuses a second start while this works, so a long group may let the window answer.
        const Database::TmTableEventScope answering;
        const LmSeqImport::TmImportResult result
            = LmSeqImport::FinishImport(Database::AESeq(), target, newGroup, FParsedMode, FEntries);
        stopped = result.Stopped;
        // Neither done nor stopped: the wizard stays open on the save page with the flag cleared,
        // so the user can change the target and retry.
        if (!result.Done && !stopped) {
            Corvane::LmStopFlag::Clear();
            return;
        }
    } catch (const Corvane::Exception& e) {
        Corvane::LmStopFlag::Clear();
        MessageBox::Error(e.Message());
        return;
    }
    Corvane::LmStopFlag::Clear();
    if (stopped) {
        // A stopped import closes the dialog as cancelled and FTargetDBName stays unset.
        QDialog::reject();
        return;
    }
    // Set only after a completed import, for the caller to read once the dialog is accepted.
    FTargetDBName = target;
    accept();
}

void TmWin_OptImportSeq::reject()
{
    // Escape, the chooser's cancel, or the window's close during Finish ask the import to stop;
    // FinishImport returns and Finish then closes the dialog.
    if (FFinishing) {
        Corvane::LmStopFlag::Set();
        return;
    }
    QDialog::reject();
}

} // namespace Quillon::Presentation
