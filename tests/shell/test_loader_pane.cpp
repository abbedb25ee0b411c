/*
 * Drives the main window's sequence loader pane through widget clicks and direct pane calls. Each
 * test checks the outcome in the entry line, the status bar, menu texts, recorded message boxes,
 * the global sequence store and the files on disk. LoaderPaneTest writes a "Default" group of
 * three rows and an empty "Zeta" group before the window is built, so tests start with Default
 * open. Message boxes are recorded in FBoxes and answered from its Answers queue. Dialogs run from
 * scripts queued on FUi before the call that opens them, and LoaderPaneFirstStartTest starts on a
 * groups folder with no group files.
 */
#include "Progress.h"
#include "functions/mw/Win_MW.h"
#include "shell/CTL_SequenceLoaderPane.h"
#include "shell/EntryLine.h"
#include "shell/StringGrid.h"
#include "shell/Win_MDI.h"
#include "shell/Win_OptImportSeq.h"
#include "shell/Win_OptNewSeqGroup.h"
#include "support/UiTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace Quillon::Presentation;
using Corvane::TmMsgDlgBtn;
using Quillon::Logic::TmSequenceLoadDirection;
using Quillon::Logic::TnFuncIndex;
using Quillon::Test::TmRecordingFunctionWindow;

namespace {

using Quillon::Test::ScopedEventPump;

// Fixture for every test but those of LoaderPaneFirstStartTest: SetUp fills the data folder first,
// then builds and shows the main window and keeps its pane in FPane; TearDown deletes the window
// before the base fixture tears down.
class LoaderPaneTest : public Quillon::Test::UiFixture
{
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        // A group to work with, made before the program starts, as a user's data folder holds it.
        {
            // The store works in the same SeqGroups folder the window reads, and the enclosing
            // block ends its life before TmWin_MDI is made.
            Quillon::Database::TmAESeq store(DataDir() + QStringLiteral("/SeqGroups"));
            QDir().mkpath(store.SeqDataDirectory());
            store.NewSeqGroup(QStringLiteral("Default"));
            store.LoadSeqGroup(QStringLiteral("Default"));
            // Three rows, so the first test finds RecordCount 3 once the window has opened
            // Default.
            const QStringList rows[]
                = { { "Angiotensin", "DRVYIHPF" }, { "Dipeptide", "H-Ala-Gly-OH" }, { "Tripeptide", "AGK" } };
            for (const QStringList& row : rows) {
                const int r = store.tblSequence.AppendRow();
                store.tblSequence.SetText(r, 0, row[0]);
                store.tblSequence.SetText(r, 1, row[1]);
            }
            // Marked changed and then saved, the same two calls OpenLargeGroup makes before its
            // rows show up in the opened group.
            store.tblSequence.SetChangeMark(1);
            store.SaveSeqGroup();
            // A second, empty group gives the deletion test a group other than Default to delete
            // and reopen from.
            store.NewSeqGroup(QStringLiteral("Zeta"));
        }
        FMain = new TmWin_MDI;
        // FNC_Motif is replaced by a recording window that takes several sequences at once; the
        // multiple-mode test reads back what it received.
        FMain->FuncXItemList().SetFuncClass(TnFuncIndex::FNC_Motif, [](QWidget* parent) {
            auto* window = new TmRecordingFunctionWindow(parent);
            window->mSeqMultipleSelect = true;
            return window;
        });
        FMain->show();
        // A failed wait ends SetUp, and gtest then skips the test body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FMain));
        // FPane comes from this window, so it must be read again whenever FMain is replaced, as
        // the unreadable-group test does.
        FPane = FMain->SequenceLoaderPane();
    }

    void TearDown() override
    {
        delete FMain;
        UiFixture::TearDown();
    }

    // Looks up any descendant of the main window by object name; the result is null when no child
    // has that name.
    template <class T> T* Find(const char* name) const { return FMain->findChild<T*>(QLatin1String(name)); }

    void Click(const char* name) { QTest::mouseClick(Find<QToolButton>(name), Qt::LeftButton); }

    // Fills the pane's name field and sequence pad, which the Load, Add, Change and Delete buttons
    // read.
    void Pad(const QString& name, const QString& seq)
    {
        Find<QLineEdit>("edtSeqName")->setText(name);
        Find<QPlainTextEdit>("memSeq")->setPlainText(seq);
    }

    // Each recorded message box as "Caption/Text" in the order shown, e.g. "Information/The
    // sequence has already been loaded."
    QStringList BoxTexts() const
    {
        QStringList texts;
        for (const auto& box : (*FBoxes)->Boxes)
            texts << box.Caption + u'/' + box.Text;
        return texts;
    }

    // The pane numbers its sequences from 1, so the loop runs 1 to GetSequenceCount(); each item
    // reads "Name|Seq", e.g. "A|AGK".
    QStringList WorkList() const
    {
        QStringList items;
        for (int i = 1; i <= FPane->GetSequenceCount(); ++i)
            items << FPane->GetSequence(i).Name + u'|' + FPane->GetSequence(i).Seq;
        return items;
    }

    /** @return the rows whose check box the work list shows checked. */
    QList<int> CheckedRows() const
    {
        // Reads only column 0's check state, row by row; the tests expect at most one row to come
        // back.
        const QAbstractItemModel* model = FPane->WorkList()->model();
        QList<int> rows;
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked)
                rows << row;
        return rows;
    }

    // Checks a row through the model as a click on its box would; the pane then clears the other
    // check, since after CheckRow(1) CheckedRows gives {1} alone.
    void CheckRow(int row) const
    {
        QAbstractItemModel* model = FPane->WorkList()->model();
        model->setData(model->index(row, 0), Qt::Checked, Qt::CheckStateRole);
    }

    /** @brief Writes a group of rows "P00000" ... with the store, as an import leaves one, and opens it. */
    void OpenLargeGroup(int rows)
    {
        {
            // Writes a fresh group through its own store, apart from the global one the window
            // uses, and saves it before the pane opens it.
            Quillon::Database::TmAESeq store(DataDir() + QStringLiteral("/SeqGroups"));
            store.NewSeqGroup(QStringLiteral("Large"));
            store.LoadSeqGroup(QStringLiteral("Large"));
            const QString seqs[]
                = { QStringLiteral("H-Ala-Gly-OH"), QStringLiteral("DRVYIHPF"), QStringLiteral("AGK") };
            for (int i = 0; i < rows; ++i) {
                const int row = store.tblSequence.AppendRow();
                // Names are zero-padded to five digits, so row 7 is "P00007" and the last of 5000
                // is "P04999"; sequences cycle through the three entries by i % 3, so row 19999
                // (remainder 1) holds "DRVYIHPF".
                store.tblSequence.SetText(row, 0, QStringLiteral("P%1").arg(i, 5, 10, QLatin1Char('0')));
                store.tblSequence.SetText(row, 1, seqs[i % 3]);
            }
            store.tblSequence.SetChangeMark(1);
            store.SaveSeqGroup();
        }
        // FillGroups refills the drop-down with Large chosen, and LoadChosenGroup opens it as the
        // global store's current group.
        FPane->FillGroups(QStringLiteral("Large"));
        FPane->LoadChosenGroup();
        // A failure here returns from this helper only; the calling test goes on.
        ASSERT_EQ(Quillon::Database::AESeq().tblSequence.RecordCount(), rows);
    }

    TmWin_MDI* FMain = nullptr;
    TmCTL_SequenceLoaderPane* FPane = nullptr;
};

} // namespace

TEST_F(LoaderPaneTest, OpensOnTheFirstGroupAndTogglesWithTheSequenceButton)
{
    // Default is both chosen in the drop-down and opened at start, with its three rows in the
    // global store.
    EXPECT_EQ(Find<QComboBox>("cboSeqGroups")->currentText(), QStringLiteral("Default"));
    EXPECT_EQ(Quillon::Database::AESeq().tblSequence.RecordCount(), 3);
    EXPECT_FALSE(FMain->IsSeqLoaderOn());
    Click("btnSeqLoader");
    EXPECT_TRUE(FMain->IsSeqLoaderOn());
    EXPECT_TRUE(FPane->isVisible());
    // Opened by its own button the pane is in load mode, with the arrow pointing up.
    EXPECT_EQ(FMain->SeqUpDownArrow(), TmSequenceLoadDirection::arSeqUp);
    // btnDatabase is hidden while the pane is shown and visible again once it closes.
    EXPECT_FALSE(Find<QToolButton>("btnDatabase")->isVisible());
    auto* grid = Find<QTableView>("AllGrid");
    EXPECT_TRUE(grid->isColumnHidden(1)) << "the grid lists names only";
    FMain->resize(890, 680);
    // The screenshot goes into the fixture's FDir at a fixed window size.
    Quillon::Test::SaveScreenshot(*FMain, QStringLiteral("loader-pane"), FDir);
    Click("btnCloseLoad");
    EXPECT_FALSE(FMain->IsSeqLoaderOn());
    EXPECT_TRUE(Find<QToolButton>("btnDatabase")->isVisible());
}

// The menu bar's items stay where they are when the pane opens and closes over a maximized function window.
TEST_F(LoaderPaneTest, TheMenuBarDoesNotShiftWhenThePaneOpensOrCloses)
{
    // A function window is open before the pane, so the pane has a window to hide and give back.
    FMain->SwitchToFuncX(TnFuncIndex::FNC_MW);
    QApplication::processEvents();
    QMenuBar* bar = FMain->menuBar();
    // The first menu action's rectangle is the reference; processEvents lets each layout change
    // settle before it is measured again.
    QAction* file = bar->actions().first();
    const QRect before = bar->actionGeometry(file);
    Click("btnSeqLoader");
    QApplication::processEvents();
    EXPECT_EQ(bar->actionGeometry(file), before) << "the pane is open";
    Click("btnCloseLoad");
    QApplication::processEvents();
    EXPECT_EQ(bar->actionGeometry(file), before) << "the pane is closed again";
}

// The pane hides the function windows while it is shown; they used to come back with none of them
// active, so the send arrow (and copy, print and the code toggles) did nothing until a click in a window.
TEST_F(LoaderPaneTest, ClosingThePaneGivesTheActiveWindowBack)
{
    auto* mw = qobject_cast<TmWin_MW*>(FMain->SwitchToFuncX(TnFuncIndex::FNC_MW));
    ASSERT_NE(mw, nullptr);
    Click("btnSeqLoader");
    ASSERT_TRUE(FMain->IsSeqLoaderOn());
    Click("btnCloseLoad");
    ASSERT_FALSE(FMain->IsSeqLoaderOn());
    // The window active before the pane opened must be active again right after it closes, with no
    // click in between.
    EXPECT_EQ(FMain->ActiveFunctionWindow(), mw);

    TmEntryLine* line = FMain->EntryLine();
    // Typing goes into the entry line, then btnSeqDnLoad hands its text to the active window.
    QTest::mouseClick(line->viewport(), Qt::LeftButton);
    QTest::keyClicks(line, QStringLiteral("H-Ala-Gly-Ala-OH"));
    Click("btnSeqDnLoad");
    auto* residues = mw->findChild<TmStringGrid*>(QStringLiteral("grdResidues"));
    ASSERT_NE(residues, nullptr);
    // H-Ala-Gly-Ala-OH holds Ala twice and Gly once, which rows 1 and 2 of the residue grid
    // report.
    EXPECT_EQ(residues->Cells(0, 1) + u' ' + residues->Cells(1, 1), QStringLiteral("Ala 2"));
    EXPECT_EQ(residues->Cells(0, 2) + u' ' + residues->Cells(1, 2), QStringLiteral("Gly 1"));
    // No box means the send went through without a message.
    EXPECT_TRUE(BoxTexts().isEmpty()) << BoxTexts().join(u'\n').toStdString();
}

TEST_F(LoaderPaneTest, ShowingThePaneClosesTheDatabaseWindow)
{
    FMain->SwitchToFuncX(TnFuncIndex::FNC_DB);
    ASSERT_EQ(FMain->FunctionWindows().size(), 1);
    // The database window is the only function window before the pane opens, and showing the pane
    // leaves none.
    EXPECT_EQ(FMain->ActiveFunctionWindow()->windowTitle(), QStringLiteral("Database Management"));
    Click("btnSeqLoader");
    EXPECT_TRUE(FMain->FunctionWindows().isEmpty());
}

TEST_F(LoaderPaneTest, LoadingTheSameNameAndSequenceTwiceAddsItOnce)
{
    Click("btnSeqLoader");
    Pad(QStringLiteral("A"), QStringLiteral("AGK"));
    Click("btnLoad");
    // The second load of the same name and sequence adds nothing and shows one box.
    Click("btnLoad");
    EXPECT_EQ(BoxTexts(), QStringList { "Information/The sequence has already been loaded." });
    // The same sequence under another name is added: only a match on both name and sequence is
    // refused.
    Pad(QStringLiteral("B"), QStringLiteral("AGK"));
    Click("btnLoad");
    EXPECT_EQ(WorkList(), (QStringList { "A|AGK", "B|AGK" }));

    (*FBoxes)->Boxes.clear();
    // A pad of blanks counts as empty and is refused before any validation runs.
    Pad(QStringLiteral("C"), QStringLiteral("   "));
    Click("btnLoad");
    // An unbalanced "(" fails validation; that message ends in CRLF.
    Pad(QStringLiteral("C"), QStringLiteral("K(Boc"));
    Click("btnLoad");
    EXPECT_EQ(BoxTexts(),
        (QStringList { "Information/Sequence is empty, select or build a sequence first.",
            "Validation Error/Count Of \"(\" Is Not Equal To \")\".\r\n" }));
    // Neither refused load changed the two items already loaded.
    EXPECT_EQ(FPane->GetSequenceCount(), 2);
}

TEST_F(LoaderPaneTest, SingleModeShowsTheCheckedSequenceAndItsPosition)
{
    // Added straight to the pane without opening it.
    for (const char* seq : { "AAA", "GGG", "KKK" })
        FPane->AddSequence(QStringLiteral("Seq ") + QLatin1String(seq), QLatin1String(seq));
    // Row 1 (GGG) is checked, which is the row single mode shows later.
    CheckRow(1);
    FPane->ShowLoadedSequenceInfo();
    // With no function window active yet, the entry line holds the multi-select summary and the
    // status bar the count.
    EXPECT_EQ(FMain->EntryLine()->Text(), QStringLiteral("Total :3 Sequence(s) Loaded."))
        << "multiple mode after start";
    EXPECT_EQ(FMain->EntryLine()->Hint(), TmEntryLine::MultiSelectHint);
    EXPECT_EQ(FMain->StatusText(0), QStringLiteral("Multi-Select: 3"));

    // Switching to FNC_MW turns multiple select off, and the checked sequence takes the summary's
    // place.
    FMain->SwitchToFuncX(TnFuncIndex::FNC_MW);
    EXPECT_FALSE(FPane->SeqMultipleSelect());
    EXPECT_EQ(FMain->EntryLine()->Text(), QStringLiteral("GGG"));
    EXPECT_EQ(FMain->EntryLine()->Hint(), QStringLiteral("Seq GGG"));
    // " 2/3" is the 1-based position of row 1 among three rows.
    EXPECT_EQ(Find<QAction>("g_mnuSeqSingleN")->text(), QStringLiteral(" 2/3"));
    EXPECT_EQ(FMain->StatusText(0), QStringLiteral(" 2/3"));
    EXPECT_EQ(FMain->StatusText(1), QStringLiteral("Seq GGG"));
    EXPECT_EQ(CheckedRows(), QList<int> { 1 });

    // The checked sequence goes to the function window through the entry line.
    QTest::mouseClick(Find<QToolButton>("btnSeqDnLoad"), Qt::LeftButton);
    // The sequence went to the active window, whose first residue is "G" from GGG.
    auto* mw = qobject_cast<TmWin_MW*>(FMain->ActiveFunctionWindow());
    ASSERT_NE(mw, nullptr);
    EXPECT_EQ(mw->Input().Residues.first().Name, QStringLiteral("G"));

    FPane->AddSequence(QStringLiteral("A name of exactly thirty chars"), QStringLiteral("W"));
    FPane->ShowLoadedSequenceInfo();
    // A 30-character name is cut to its first 20 characters followed by " ..."; a short name is
    // padded with trailing blanks instead.
    EXPECT_EQ(Find<QAction>("g_mnuSequenceInfo")->text(), QStringLiteral("A name of exactly th ..."));
    FPane->AddSequence(QStringLiteral("Short"), QStringLiteral("W"));
    FPane->ShowLoadedSequenceInfo();
    EXPECT_EQ(Find<QAction>("g_mnuSequenceInfo")->text(), QStringLiteral("Short                    "));
}

// Typing or pasting over the loaded sequence: the menu bar and the status bar no longer name it for what is
// calculated now; an empty entry line is not an empty work list.
TEST_F(LoaderPaneTest, TheIndicatorSaysWhenTheEntryLineNoLongerHoldsTheLoadedSequence)
{
    for (const char* seq : { "AAA", "GGG" })
        FPane->AddSequence(QStringLiteral("Seq ") + QLatin1String(seq), QLatin1String(seq));
    CheckRow(1);
    FMain->SwitchToFuncX(TnFuncIndex::FNC_MW);
    // Before any typing, the hint and the menu item both name the checked sequence.
    ASSERT_EQ(FMain->EntryLine()->Hint(), QStringLiteral("Seq GGG"));
    ASSERT_EQ(Find<QAction>("g_mnuSequenceInfo")->text().trimmed(), QStringLiteral("Seq GGG"));

    FMain->EntryLine()->setFocus();
    FMain->EntryLine()->moveCursor(QTextCursor::End);
    // One key typed at the end is enough for the entry line no longer to match the loaded
    // sequence.
    QTest::keyClicks(FMain->EntryLine(), QStringLiteral("K"));
    EXPECT_EQ(FMain->EntryLine()->Hint(), QString());
    // EditedText replaces the name in the menu item and in status field 1; status field 0 is
    // emptied and the position item hidden.
    EXPECT_EQ(Find<QAction>("g_mnuSequenceInfo")->text(), TmCTL_SequenceLoaderPane::EditedText);
    EXPECT_FALSE(Find<QAction>("g_mnuSeqSingleN")->isVisible());
    EXPECT_EQ(FMain->StatusText(0), QString());
    EXPECT_EQ(FMain->StatusText(1), TmCTL_SequenceLoaderPane::EditedText);

    // Choosing the sequence again names it again.
    FPane->ShowLoadedSequenceInfo();
    // ShowLoadedSequenceInfo puts the name back in status field 1.
    EXPECT_EQ(FMain->StatusText(1), QStringLiteral("Seq GGG"));

    FMain->EntryLine()->SetText(QString());
    QTest::mouseClick(Find<QToolButton>("btnSeqDnLoad"), Qt::LeftButton);
    // With a work list still loaded, an empty entry line gives "No sequence is entered." and not
    // the empty-list message the multiple-mode test expects.
    EXPECT_EQ(BoxTexts(), QStringList { QStringLiteral("Information/No sequence is entered.") });
}

// The work list's selected row is drawn in the palette's highlight colours, whatever the items' style sheet.
TEST_F(LoaderPaneTest, TheSelectedWorkListRowUsesTheHighlightColours)
{
    for (const char* seq : { "AAA", "GGG", "KKK" })
        FPane->AddSequence(QStringLiteral("Seq ") + QLatin1String(seq), QLatin1String(seq));
    // Opens the pane on its view page, where the work list is shown.
    FMain->ToggleSequenceLoaderPane(TmSeqLoaderMode::SeqLoaderMode_View);
    QTreeView* list = FPane->WorkList();
    // Row 1 becomes current; processEvents lets the view repaint before it is grabbed.
    list->setCurrentIndex(list->model()->index(1, 1));
    QApplication::processEvents();
    const QRect row = list->visualRect(list->model()->index(1, 1));
    const QImage image = list->viewport()->grab().toImage();
    // A point of the row's background, right of its text.
    const QColor background = image.pixelColor(row.right() - 4, row.center().y());
    // The colour is read from the painted image, so it reflects what was drawn rather than what
    // the model holds.
    EXPECT_EQ(background, list->palette().color(QPalette::Highlight)) << background.name().toStdString();
}

TEST_F(LoaderPaneTest, MultipleModeSendsEveryLoadedSequenceThatPassesTheCheck)
{
    // FNC_Motif is the recording window registered in SetUp, so multiple mode stays on.
    auto* motif = static_cast<TmRecordingFunctionWindow*>(FMain->SwitchToFuncX(TnFuncIndex::FNC_Motif));
    // Three sequences: "AG K" holds a blank and "K(Boc" an unbalanced bracket.
    FPane->AddSequence(QStringLiteral("one"), QStringLiteral("AG K"));
    FPane->AddSequence(QStringLiteral("two"), QStringLiteral("K(Boc"));
    FPane->AddSequence(QStringLiteral("three"), QStringLiteral("W"));
    FPane->ShowLoadedSequenceInfo();
    QTest::mouseClick(Find<QToolButton>("btnSeqDnLoad"), Qt::LeftButton);
    // The blank is dropped on sending, so "AG K" arrives as "AGK"; "K(Boc" fails the check and is
    // left out.
    EXPECT_EQ(motif->Received, (QStringList { "one|AGK", "three|W" }));
    EXPECT_TRUE(BoxTexts().isEmpty()) << "a failing sequence is skipped without a word";

    // With nothing loaded the entry line is cleared, so the summary is never sent as a sequence.
    FPane->ClearAll();
    // ClearAll empties the list and the entry line together.
    EXPECT_TRUE(FMain->EntryLine()->Text().isEmpty());
    QTest::mouseClick(Find<QToolButton>("btnSeqDnLoad"), Qt::LeftButton);
    EXPECT_EQ(BoxTexts(), QStringList { "Information/Load sequence work list first." });
    // The refused send added nothing to the two sequences received before.
    EXPECT_EQ(motif->Received.size(), 2);
}

TEST_F(LoaderPaneTest, LoadAllReportsProgressRowByRow)
{
    // The open Default group's table, already holding three rows; 96 more make 99.
    Quillon::Database::TmMemoryData& table = Quillon::Database::AESeq().tblSequence;
    for (int i = 0; i < 96; ++i) {
        const int row = table.AppendRow();
        // Three-digit names here, "P000" to "P095", all with the sequence "AG".
        table.SetText(row, 0, QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0')));
        table.SetText(row, 1, QStringLiteral("AG"));
    }
    ASSERT_EQ(table.RecordCount(), 99);
    QList<int> positions;
    auto* bar = Find<QProgressBar>("pbrProgress");
    // Records every value the bar takes; the connection ends with the bar itself.
    QObject::connect(bar, &QProgressBar::valueChanged, bar, [&](int value) { positions.append(value); });
    FPane->LoadAll();
    QList<int> expected;
    for (int i = 1; i <= 99; ++i)
        expected << i;
    // One step per row: exactly 1, 2, ... 99, none skipped or repeated.
    EXPECT_EQ(positions, expected);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(FPane->GetSequenceCount(), 99);
    FPane->LoadAll();
    // The second Load All finds every row already loaded and adds none.
    EXPECT_EQ(FPane->GetSequenceCount(), 99) << "nothing loaded twice";
}

TEST_F(LoaderPaneTest, EditingTheGroupRefusesWhatItMust)
{
    Click("btnSeqLoader");
    // Each case fills the pad, clicks one button and expects exactly one box; "dipeptide" shows
    // that names are matched with case.
    const struct
    {
        const char* Button;
        const char* Name;
        const char* Seq;
        const char* Box;
    } cases[] = {
        { "btnAdd", "", "AGK", "Information/Sequence Name is empty." },
        { "btnAdd", "New", " ", "Information/Sequence is empty." },
        { "btnAdd", "Dipeptide", "AGK", "Information/The entry is already in the database." },
        { "btnChange", "dipeptide", "AGK", "Information/The entry is not in the database." },
        { "btnDelete", "Nobody", "AGK", "Information/The entry is not in the database." },
        { "btnAdd", "Broken", "[AGK", "Validation Error/Count Of \"[\" Is Not Equal To \"]\".\r\n" },
    };
    for (const auto& c : cases) {
        // Names the button in any failure from this pass of the loop.
        SCOPED_TRACE(c.Button);
        (*FBoxes)->Boxes.clear();
        Pad(QLatin1String(c.Name), QLatin1String(c.Seq));
        Click(c.Button);
        EXPECT_EQ(BoxTexts(), QStringList { QLatin1String(c.Box) });
    }
    // None of the refused edits reached the table.
    EXPECT_EQ(Quillon::Database::AESeq().tblSequence.RecordCount(), 3);

    (*FBoxes)->Boxes.clear();
    // Add, Change and Delete, each one allowed, in a row with no box between them.
    Pad(QStringLiteral("Added"), QStringLiteral("WW"));
    Click("btnAdd");
    Pad(QStringLiteral("Dipeptide"), QStringLiteral("GA"));
    Click("btnChange");
    Pad(QStringLiteral("Tripeptide"), QStringLiteral("AGK"));
    Click("btnDelete");
    EXPECT_TRUE(BoxTexts().isEmpty());
    // Read back from disk at once, with no save step, so each edit has already been written to
    // Default.Seq.
    const QByteArray file = Quillon::Test::ReadBytes(DataDir() + QStringLiteral("/SeqGroups/Default.Seq"));
    // Name and sequence fields sit on consecutive lines, joined by CRLF and a four-space indent.
    EXPECT_TRUE(file.contains("<Qlon_Field>Added</Qlon_Field>\r\n    <Qlon_Field>WW</Qlon_Field>"))
        << "written at once";
    EXPECT_TRUE(file.contains("<Qlon_Field>Dipeptide</Qlon_Field>\r\n    <Qlon_Field>GA</Qlon_Field>"));
    EXPECT_FALSE(file.contains("Tripeptide"));
}

TEST_F(LoaderPaneTest, DefaultIsNeverDeletedAndDeletingAnotherOpensTheFirst)
{
    Click("btnSeqLoader");
    // Default is refused at once with an information box and no question.
    FPane->DeleteSequenceGroup();
    EXPECT_EQ(BoxTexts(), QStringList { "Information/Default sequence group should not be deleted?" });

    auto* groups = Find<QComboBox>("cboSeqGroups");
    // Zeta is chosen in the drop-down and then opened as the current group.
    groups->setCurrentIndex(groups->findText(QStringLiteral("Zeta")));
    FPane->LoadChosenGroup();
    EXPECT_EQ(Quillon::Database::AESeq().CurrentSeqGroupName(), QStringLiteral("Zeta"));
    (*FBoxes)->Boxes.clear();
    (*FBoxes)->Answers = { Corvane::TmMsgDlgBtn::mbCancel };
    // The queued Cancel answers the confirmation, and Zeta stays.
    FPane->DeleteSequenceGroup();
    EXPECT_EQ(BoxTexts(), QStringList { "Confirmation/Delete Zeta sequence group?" });
    EXPECT_TRUE(Quillon::Database::AESeq().IsSeqGroupExist(QStringLiteral("Zeta")));
    // With the one queued answer used up, this call goes ahead; Zeta goes, and Default is then
    // chosen and opened.
    FPane->DeleteSequenceGroup();
    EXPECT_FALSE(Quillon::Database::AESeq().IsSeqGroupExist(QStringLiteral("Zeta")));
    EXPECT_EQ(groups->currentText(), QStringLiteral("Default"));
    EXPECT_EQ(Quillon::Database::AESeq().CurrentSeqGroupName(), QStringLiteral("Default"));
}

TEST_F(LoaderPaneTest, BuildModeInsertsCodesAtTheCaret)
{
    Click("btnSeqLoader");
    auto* build = Find<QRadioButton>("optBDBuild");
    QTest::mouseClick(build, Qt::LeftButton, {}, QPoint(8, build->height() / 2));
    // Build mode shows the code grids in place of AllGrid.
    EXPECT_FALSE(Find<QTableView>("AllGrid")->isVisible());
    EXPECT_TRUE(Find<QTableView>("grdAmino")->isVisible());
    // Both grids show a table's ABBREV column; the heading says which table.
    for (const auto& [grid, caption] : { std::pair("grdAmino", "Amino"), std::pair("grdGroup", "Group") }) {
        // Each code grid keeps its header visible, titled by the table it lists.
        QHeaderView* header = Find<QTableView>(grid)->horizontalHeader();
        EXPECT_TRUE(header->isVisible()) << grid;
        EXPECT_EQ(header->model()->headerData(0, Qt::Horizontal).toString(), QLatin1String(caption)) << grid;
    }
    // Of the edit and load buttons, only Close stays visible in this mode.
    EXPECT_FALSE(Find<QToolButton>("btnAdd")->isVisible()) << "only Close is offered in Build mode";
    EXPECT_FALSE(Find<QToolButton>("btnLoadAll")->isVisible());
    FMain->resize(890, 680);
    Quillon::Test::SaveScreenshot(*FMain, QStringLiteral("loader-pane-build"), FDir);
    EXPECT_TRUE(Find<QToolButton>("btnCloseLoad")->isVisible());
    auto* pad = Find<QPlainTextEdit>("memSeq");
    pad->clear();
    FPane->InsertAmino(QStringLiteral("Ala"));
    // The first code goes in alone.
    EXPECT_EQ(pad->toPlainText(), QStringLiteral("Ala"));
    FPane->InsertAmino(QStringLiteral("Gly"));
    // A hyphen goes between two amino codes: "Ala" then "Gly" give "Ala-Gly".
    EXPECT_EQ(pad->toPlainText(), QStringLiteral("Ala-Gly"));
    FPane->InsertSymbol(QStringLiteral("("));
    FPane->InsertAmino(QStringLiteral("Lys"));
    FPane->InsertAmino(QStringLiteral("K"));
    FPane->InsertGroup(QStringLiteral("Boc"));
    FPane->InsertSymbol(QStringLiteral(")"));
    // Traced: no hyphen after "(", so "(Lys"; "K" and the group "Boc" then join with no hyphen,
    // and ")" closes it.
    EXPECT_EQ(pad->toPlainText(), QStringLiteral("Ala-Gly(LysKBoc)"));
    QTextCursor start = pad->textCursor();
    start.setPosition(0);
    pad->setTextCursor(start);
    // The caret is at 0 here, so Ser goes in before everything else.
    FPane->InsertAmino(QStringLiteral("Ser"));
    EXPECT_EQ(pad->toPlainText(), QStringLiteral("-SerAla-Gly(LysKBoc)"))
        << "at the start a blank counts before the caret";

    // A click on a code row inserts it.
    pad->clear();
    // The first row of the amino grid; clicking its centre inserts exactly its displayed text into
    // the cleared pad.
    auto* amino = Find<QTableView>("grdAmino");
    const QModelIndex first = amino->model()->index(0, 0);
    QTest::mouseClick(amino->viewport(), Qt::LeftButton, {}, amino->visualRect(first).center());
    EXPECT_EQ(pad->toPlainText(), first.data().toString());
}

TEST_F(LoaderPaneTest, WorkListCommandsAndTheirCopy)
{
    FPane->AddSequence(QStringLiteral("one"), QStringLiteral("A"));
    FPane->AddSequence(QStringLiteral("two"), QStringLiteral("G"));
    FPane->AddSequence(QStringLiteral("three"), QStringLiteral("K"));
    FMain->ToggleSequenceLoaderPane(TmSeqLoaderMode::SeqLoaderMode_View);
    // Opened in view mode, the arrow points neither way.
    EXPECT_TRUE(FPane->IsViewPage());
    EXPECT_EQ(FMain->SeqUpDownArrow(), TmSequenceLoadDirection::arSeqNone);
    QTest::mouseClick(Find<QToolButton>("btnCopy"), Qt::LeftButton);
    // Copy gives a tab-separated header, then one line per sequence, each line ended by CRLF.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Name\tSequence\r\none\tA\r\ntwo\tG\r\nthree\tK\r\n"));

    // Clearing the checked last item checks the one that takes its place.
    FPane->WorkList()->setCurrentIndex(FPane->WorkList()->model()->index(2, 0));
    // Row 2 ("three") is both current and checked, as the last one added; once it goes, row 1
    // takes the check.
    FPane->ClearOne();
    EXPECT_EQ(WorkList(), (QStringList { "one|A", "two|G" }));
    EXPECT_EQ(CheckedRows(), QList<int> { 1 });

    // btn321 is clicked once with nothing to convert and again after "long" is added; the second
    // click turns H-Ala-Lys-OH into "AK" in the pane, the view and the lookups.
    QTest::mouseClick(Find<QToolButton>("btn321"), Qt::LeftButton);
    FPane->AddSequence(QStringLiteral("long"), QStringLiteral("H-Ala-Lys-OH"));
    QTest::mouseClick(Find<QToolButton>("btn321"), Qt::LeftButton);
    EXPECT_EQ(FPane->GetSequence(3).Seq, QStringLiteral("AK")) << "the view page converts every loaded sequence";
    EXPECT_EQ(FPane->WorkList()->model()->index(2, 1).data().toString(), QStringLiteral("AK"));
    EXPECT_TRUE(FPane->SequenceExist(QStringLiteral("long"), QStringLiteral("AK")));
    // After the conversion the old text no longer matches the item.
    EXPECT_FALSE(FPane->SequenceExist(QStringLiteral("long"), QStringLiteral("H-Ala-Lys-OH")));
    EXPECT_EQ(FPane->GetSequenceByName(QStringLiteral("long")), QStringLiteral("AK"));

    // Clearing an item that is not checked leaves the check where it is, wherever the view moves its cursor.
    FPane->WorkList()->setCurrentIndex(FPane->WorkList()->model()->index(0, 0));
    // "four" becomes row 3 and takes the check, while row 0 stays current; ClearOne removes row 0
    // ("one"), and the check follows "four" to row 2.
    FPane->AddSequence(QStringLiteral("four"), QStringLiteral("W"));
    FPane->ClearOne();
    EXPECT_EQ(WorkList(), (QStringList { "two|G", "long|AK", "four|W" }));
    EXPECT_EQ(CheckedRows(), QList<int> { 2 });
    Click("btnCloseView");
    EXPECT_FALSE(FMain->IsSeqLoaderOn());
}

// Selecting an item makes it the one current sequence, and a click shows it at once.
TEST_F(LoaderPaneTest, ClickingAnItemChecksItAloneAndShowsIt)
{
    for (const char* seq : { "AAA", "GGG", "KKK" })
        FPane->AddSequence(QStringLiteral("Seq ") + QLatin1String(seq), QLatin1String(seq));
    FMain->SwitchToFuncX(TnFuncIndex::FNC_MW);
    // The view page opens over the FNC_MW window, so a checked item goes straight to the entry
    // line.
    FMain->ToggleSequenceLoaderPane(TmSeqLoaderMode::SeqLoaderMode_View);
    QTreeView* view = FPane->WorkList();
    ASSERT_TRUE(view->isVisible());
    EXPECT_EQ(CheckedRows(), QList<int> { 2 }) << "the last one added is current";

    const QModelIndex first = view->model()->index(0, 1);
    // A click on row 0's sequence column checks row 0 alone and shows AAA.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(first).center());
    EXPECT_EQ(CheckedRows(), QList<int> { 0 });
    EXPECT_EQ(FMain->EntryLine()->Text(), QStringLiteral("AAA"));
    EXPECT_EQ(FMain->StatusText(0), QStringLiteral(" 1/3"));

    // The check box of another item: that item becomes the current one, not none.
    QStyleOptionViewItem option;
    // The check box rectangle is computed from the style as the view lays out row 1's first
    // column, so the click lands on the box itself.
    option.initFrom(view);
    option.rect = view->visualRect(view->model()->index(1, 0));
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    const QRect box = view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, box.center());
    EXPECT_EQ(CheckedRows(), QList<int> { 1 });
    EXPECT_EQ(FMain->EntryLine()->Text(), QStringLiteral("GGG"));

    // The keyboard selects too.
    QTest::keyClick(view, Qt::Key_End);
    // End moves to the last row, which then becomes the checked one.
    EXPECT_EQ(CheckedRows(), QList<int> { 2 });
    EXPECT_EQ(FPane->GetSequenceByName(QStringLiteral("Seq KKK")), QStringLiteral("KKK"));
}

// Load All lets events through at every row, so the user can stop it; No lets it run on, Yes stops it
// and keeps what was loaded, and a second Load All that the events let in is refused.
TEST_F(LoaderPaneTest, LoadAllOfALargeGroupStopsOnYesAndKeepsWhatItLoaded)
{
    // 5000 rows make a run long enough for the pump to act part of the way through.
    constexpr int rows = 5000;
    OpenLargeGroup(rows);
    Click("btnSeqLoader");
    FMain->resize(890, 680);
    auto* bar = Find<QProgressBar>("pbrProgress");
    auto* stop = Find<QToolButton>("btnStopLoad");
    auto* loadAll = Find<QToolButton>("btnLoadAll");
    auto* groups = Find<QComboBox>("cboSeqGroups");
    EXPECT_FALSE(stop->isVisible());
    EXPECT_TRUE(loadAll->isVisible());

    (*FBoxes)->Answers = { TmMsgDlgBtn::mbNo, TmMsgDlgBtn::mbYes };
    bool askedOnce = false;
    bool askedTwice = false;
    bool stopInPlaceOfLoadAll = false;
    int addedBySecondRun = -1;
    int countAfterNo = 0;
    {
        // The callback runs while Load All lets events through: once the bar passes 25, Stop is
        // clicked and answered No; once it passes 50, Stop is answered Yes.
        const ScopedEventPump pump([&] {
            if (!askedOnce && bar->value() > 25) {
                askedOnce = true;
                // While loading, Stop takes Load All's place and the group drop-down is disabled.
                stopInPlaceOfLoadAll = stop->isVisible() && !loadAll->isVisible() && !groups->isEnabled();
                // Lay the bar out as the main window's own pump would before taking the picture.
                QCoreApplication::processEvents();
                Quillon::Test::SaveScreenshot(*FMain, QStringLiteral("loader-pane-loading"), FDir);
                QTest::mouseClick(stop, Qt::LeftButton);
                countAfterNo = FPane->GetSequenceCount();
                // A nested Load All during the run; the counts before and after show what it
                // added.
                FPane->LoadAll();
                addedBySecondRun = FPane->GetSequenceCount() - countAfterNo;
            } else if (!askedTwice && bar->value() > 50) {
                askedTwice = true;
                QTest::mouseClick(stop, Qt::LeftButton);
            }
        });
        Click("btnLoadAll");
    }
    EXPECT_EQ(
        BoxTexts(), (QStringList { "Confirmation/Terminate calculation?", "Confirmation/Terminate calculation?" }));
    EXPECT_TRUE(stopInPlaceOfLoadAll);
    EXPECT_EQ(addedBySecondRun, 0) << "a Load All while one runs is refused";
    const int loaded = FPane->GetSequenceCount();
    // The count rose after the No answer, so loading went on.
    EXPECT_GT(loaded, countAfterNo) << "No let it run on";
    EXPECT_GT(loaded, rows / 2);
    EXPECT_LT(loaded, rows);
    EXPECT_EQ(FPane->WorkList()->model()->rowCount(), loaded) << "the work list shows every row loaded";
    // The last loaded row is the checked one.
    EXPECT_EQ(CheckedRows(), QList<int> { loaded - 1 });
    // The stop flag is cleared once the run has ended.
    EXPECT_FALSE(Corvane::LmStopFlag::IsSet());
    EXPECT_TRUE(loadAll->isVisible());
    EXPECT_FALSE(stop->isVisible());
    EXPECT_TRUE(groups->isEnabled());
    EXPECT_FALSE(bar->isVisible());
    // The entry line's summary gives the final count.
    EXPECT_EQ(FMain->EntryLine()->Text(), QStringLiteral("Total :%1 Sequence(s) Loaded.").arg(loaded))
        << "display refreshed";

    // The next Load All adds the rest, nothing twice.
    (*FBoxes)->Boxes.clear();
    // A second run loads the remaining rows, ending with "P04999", and asks nothing.
    Click("btnLoadAll");
    EXPECT_EQ(FPane->GetSequenceCount(), rows);
    EXPECT_EQ(FPane->GetSequence(rows).Name, QStringLiteral("P04999"));
    EXPECT_TRUE(BoxTexts().isEmpty());
}

TEST_F(LoaderPaneTest, LoadAllOfTwentyThousandRowsFinishes)
{
    constexpr int rows = 20000;
    OpenLargeGroup(rows);
    Click("btnSeqLoader");
    Click("btnLoadAll");
    ASSERT_EQ(FPane->GetSequenceCount(), rows);
    QTreeView* view = FPane->WorkList();
    // The view holds one row per sequence.
    EXPECT_EQ(view->model()->rowCount(), rows);
    EXPECT_EQ(CheckedRows(), QList<int> { rows - 1 });
    // 12345 % 3 = 0, so P12345 holds the first sequence, "H-Ala-Gly-OH".
    EXPECT_TRUE(FPane->SequenceExist(QStringLiteral("P12345"), QStringLiteral("H-Ala-Gly-OH")));
    EXPECT_EQ(FPane->GetSequenceByName(QStringLiteral("P19999")), QStringLiteral("DRVYIHPF"));

    auto* viewOption = Find<QRadioButton>("optPGView");
    // Switches the pane to its view page by its radio button.
    QTest::mouseClick(viewOption, Qt::LeftButton, {}, QPoint(8, viewOption->height() / 2));
    ASSERT_TRUE(view->isVisible());
    FMain->resize(890, 680);
    // qWaitFor processes events until the two column widths add up to the viewport's width, or
    // times out.
    view->scrollToBottom();
    // The sequence fills the rest, beside the scroll bar and not beyond.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return view->columnWidth(0) + view->columnWidth(1) == view->viewport()->width(); }));
    // The name column is 300 pixels wide, and the sequence column takes the rest of the viewport.
    EXPECT_EQ(view->columnWidth(0), 300);
    EXPECT_TRUE(view->verticalScrollBar()->isVisible());
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
    Quillon::Test::SaveScreenshot(*FMain, QStringLiteral("loader-pane-work-list"), FDir);
}

// The whole way a chemist goes: a new group, a CSV imported into it, everything loaded, and each sequence
// weighed in turn in the molecular-weight window.
TEST_F(LoaderPaneTest, NewGroupImportLoadAllAndWeighEachInTurn)
{
    const QString csv = FDir.filePath(QStringLiteral("peptides.csv"));
    // Three comma-separated rows with CRLF endings, in the fixture's directory.
    Quillon::Test::WriteBytes(csv, "Dipeptide,H-Ala-Gly-OH\r\nGlycine,G\r\nCystine,[Cys-Cys]\r\n");
    Click("btnSeqLoader");

    // The script waits for the next TmWin_OptNewSeqGroup: it types the name, presses OK and hands
    // back the dialog's result.
    FUi->Script<TmWin_OptNewSeqGroup>([](TmWin_OptNewSeqGroup& dialog) {
        QTest::keyClicks(dialog.edtNewSeqGroupName(), QStringLiteral("Peptides"));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
        return dialog.result();
    });
    // Opens that dialog; the new group becomes both the open group and the drop-down's choice.
    FPane->NewSequenceGroup();
    ASSERT_EQ(Quillon::Database::AESeq().CurrentSeqGroupName(), QStringLiteral("Peptides"));
    EXPECT_EQ(Find<QComboBox>("cboSeqGroups")->currentText(), QStringLiteral("Peptides"));

    // The wizard picks the file, sets a comma delimiter, steps on, and imports into the existing
    // Peptides group.
    FUi->Script<TmWin_OptImportSeq>([csv](TmWin_OptImportSeq& wizard) {
        wizard.FileChooser()->selectFile(csv);
        wizard.Next();
        wizard.findChild<QComboBox*>(QStringLiteral("cboFieldDelimiter"))->setCurrentText(QStringLiteral(","));
        wizard.Next();
        wizard.Next();
        auto* existing = wizard.findChild<QRadioButton*>(QStringLiteral("rbExistingDB"));
        QTest::mouseClick(existing, Qt::LeftButton, {}, QPoint(8, existing->height() / 2));
        wizard.cboExistingDBName()->setCurrentText(QStringLiteral("Peptides"));
        wizard.Next();
        return wizard.result();
    });
    FPane->ImportFromTextFile();
    // A script is taken from the list when its dialog runs, so an empty list means both ran.
    EXPECT_TRUE(FUi->DialogScripts.isEmpty()) << "both dialogs opened";
    ASSERT_EQ(Quillon::Database::AESeq().CurrentSeqGroupName(), QStringLiteral("Peptides"));
    ASSERT_EQ(Quillon::Database::AESeq().tblSequence.RecordCount(), 3);

    // All three imported rows are loaded before the pane closes.
    Click("btnLoadAll");
    EXPECT_EQ(FPane->GetSequenceCount(), 3);
    Click("btnCloseLoad");

    auto* mw = qobject_cast<TmWin_MW*>(FMain->SwitchToFuncX(TnFuncIndex::FNC_MW));
    ASSERT_NE(mw, nullptr);
    // The FNC_MW window puts the pane in single mode, so each checked row is sent alone.
    EXPECT_FALSE(FPane->SeqMultipleSelect());
    QStringList results;
    // For each row: check it, show it, send it, run the calculation and record the hint with the
    // result text.
    for (int i = 0; i < FPane->GetSequenceCount(); ++i) {
        CheckRow(i);
        FPane->ShowLoadedSequenceInfo();
        QTest::mouseClick(Find<QToolButton>("btnSeqDnLoad"), Qt::LeftButton);
        QTest::mouseClick(mw->findChild<QPushButton*>(QStringLiteral("btnExec")), Qt::LeftButton);
        results << FMain->EntryLine()->Hint() + u'|' + mw->ResultText();
    }
    // Rows come back sorted by name; [Cys-Cys]: 2 x 121.1538 - 18.01528 - 2.0159.
    EXPECT_EQ(results, (QStringList { "Cystine|  222.2764", "Dipeptide|  146.1455", "Glycine|   75.0670" }));
    // No message box came up anywhere along the way.
    EXPECT_TRUE(BoxTexts().isEmpty()) << BoxTexts().join(u'\n').toStdString();
}

// A dialog that a test did not script fails that test at once and counts as cancelled, so no test waits
// for a user who is not there.
TEST_F(LoaderPaneTest, AnUnscriptedDialogFailsTheTestAndIsCancelled)
{
    Click("btnSeqLoader");
    ::testing::TestPartResultArray failures;
    {
        // Failures on this thread land in failures instead of failing this test, until the scope
        // ends.
        const ::testing::ScopedFakeTestPartResultReporter intercept(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        // The menu action opens the new-group dialog with no script queued.
        Find<QAction>("mnuNewSeqGroup")->trigger();
    }
    // Exactly one nonfatal failure, and the dialog counts as cancelled, so Default stays open.
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures.GetTestPartResult(0).nonfatally_failed());
    EXPECT_EQ(Quillon::Database::AESeq().CurrentSeqGroupName(), QStringLiteral("Default")) << "no group was made";
    EXPECT_TRUE(BoxTexts().isEmpty());
}

namespace {

// A first start: the data folder holds no group at all.
class LoaderPaneFirstStartTest : public Quillon::Test::UiFixture
{
protected:
    // Only an empty SeqGroups folder is made, with no group file and no recording Motif window.
    void SetUp() override
    {
        UiFixture::SetUp();
        // Not a first start: the user has since deleted every group, the sample group included.
        ASSERT_TRUE(QDir().mkpath(DataDir() + QStringLiteral("/SeqGroups")));
        FMain = new TmWin_MDI;
        FMain->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FMain));
    }

    void TearDown() override
    {
        delete FMain;
        UiFixture::TearDown();
    }

    TmWin_MDI* FMain = nullptr;
};

} // namespace

TEST_F(LoaderPaneFirstStartTest, EditingWithoutAnOpenGroupIsRefusedAndWritesNothing)
{
    // The pane opens even with no group to show.
    QTest::mouseClick(FMain->findChild<QToolButton*>(QStringLiteral("btnSeqLoader")), Qt::LeftButton);
    ASSERT_TRUE(FMain->IsSeqLoaderOn());
    FMain->findChild<QLineEdit*>(QStringLiteral("edtSeqName"))->setText(QStringLiteral("Mine"));
    FMain->findChild<QPlainTextEdit*>(QStringLiteral("memSeq"))->setPlainText(QStringLiteral("H-Ala-Gly-OH"));
    // Each edit button is refused with the same box, and none of them writes anything.
    for (const char* button : { "btnAdd", "btnChange", "btnDelete" }) {
        SCOPED_TRACE(button);
        (*FBoxes)->Boxes.clear();
        QTest::mouseClick(FMain->findChild<QToolButton*>(QLatin1String(button)), Qt::LeftButton);
        ASSERT_EQ((*FBoxes)->Boxes.size(), 1);
        EXPECT_EQ((*FBoxes)->Boxes[0].Caption, QStringLiteral("Information"));
        EXPECT_EQ((*FBoxes)->Boxes[0].Text,
            QStringLiteral("No sequence group is open. Create one with New Sequence Group first."));
    }
    // Nothing was written: not beside the groups folder, not in it.
    EXPECT_EQ(QDir(DataDir()).entryList({ QStringLiteral("*.Seq") }, QDir::Files), QStringList());
    // No *.Seq file in the data folder, and no file of any kind in SeqGroups.
    EXPECT_EQ(QDir(DataDir() + QStringLiteral("/SeqGroups")).entryList(QDir::Files), QStringList());
}

TEST_F(LoaderPaneTest, ClosingTheProgramDuringLoadAllAsksItToStopAndStaysOpen)
{
    // 3000 rows keep the run going while the pump closes the window.
    OpenLargeGroup(3000);
    Click("btnSeqLoader");
    auto* bar = Find<QProgressBar>("pbrProgress");
    (*FBoxes)->Answers = { TmMsgDlgBtn::mbYes };
    bool closed = true;
    bool asked = false;
    {
        // Once the bar passes 30, close() is called during the run; the queued Yes answers the
        // Terminate question.
        const ScopedEventPump pump([&] {
            if (!asked && bar->value() > 30) {
                asked = true;
                closed = FMain->close();
            }
        });
        Click("btnLoadAll");
    }
    EXPECT_TRUE(asked);
    // close() returned false, so the window stayed open while the run was going.
    EXPECT_FALSE(closed) << "the window does not close under a running Load All";
    ASSERT_EQ((*FBoxes)->Boxes.size(), 1);
    EXPECT_EQ((*FBoxes)->Boxes[0].Text, QStringLiteral("Terminate calculation?"));
    EXPECT_GT(FPane->GetSequenceCount(), 0);
    // The Yes answer stopped the run before all 3000 rows were loaded.
    EXPECT_LT(FPane->GetSequenceCount(), 3000) << "Yes stopped it";
    EXPECT_FALSE(FPane->IsLoadingAll());
    // With the run over, close() now succeeds.
    EXPECT_TRUE(FMain->close()) << "once it has ended the window closes";
}

TEST_F(LoaderPaneTest, AnUnreadableGroupIsNotOpenedAndKeepsItsBytes)
{
    // A group file cut off partway, which cannot be read as a group.
    const QByteArray broken("<Qlon_Database Name=\"Quillon60\">\r\n<Qlon_Table Name=\"tblSequence\">\r\n<Qlon_Sch");
    const QString brokenPath = DataDir() + QStringLiteral("/SeqGroups/Broken.Seq");
    Quillon::Test::WriteBytes(brokenPath, broken);
    // A program started on this folder lists the broken group.
    delete FMain;
    // A new main window reads the folder again with the broken file in it, and FPane is taken from
    // that window.
    FMain = new TmWin_MDI;
    FMain->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FMain));
    FPane = FMain->SequenceLoaderPane();
    Click("btnSeqLoader");
    auto* groups = Find<QComboBox>("cboSeqGroups");
    // The sorted list puts Broken before Default.
    ASSERT_EQ(groups->currentText(), QStringLiteral("Broken")) << "the first group in the sorted list";
    // No group is open, since Broken is the first in the list and was not opened.
    ASSERT_EQ(Quillon::Database::AESeq().CurrentSeqGroupName(), QString()) << "it was not opened at start either";

    (*FBoxes)->Boxes.clear();
    groups->setCurrentIndex(groups->findText(QStringLiteral("Default")));
    // setCurrentIndex alone does not emit activated, so the signal is emitted here as a user's
    // choice would emit it.
    emit groups->activated(groups->currentIndex());
    ASSERT_EQ(Quillon::Database::AESeq().CurrentSeqGroupName(), QStringLiteral("Default"));
    groups->setCurrentIndex(groups->findText(QStringLiteral("Broken")));
    // Choosing Broken shows one Warning box, and Default stays open and shown.
    emit groups->activated(groups->currentIndex());
    ASSERT_EQ((*FBoxes)->Boxes.size(), 1);
    EXPECT_EQ((*FBoxes)->Boxes[0].Caption, QStringLiteral("Warning"));
    EXPECT_EQ(Quillon::Database::AESeq().CurrentSeqGroupName(), QStringLiteral("Default"));
    EXPECT_EQ(groups->currentText(), QStringLiteral("Default")) << "the drop-down shows the open group";

    // An Add goes to the open group; the broken file keeps every byte.
    Pad(QStringLiteral("New"), QStringLiteral("GGG"));
    // The Add goes to Default, the open group.
    Click("btnAdd");
    // A row index of 0 or more means Default now holds "New".
    EXPECT_EQ(Quillon::Database::AESeq().FindSequenceRow(QStringLiteral("New")) >= 0, true);
    // The broken file is unchanged, byte for byte.
    EXPECT_EQ(Quillon::Test::ReadBytes(brokenPath), broken);
}
