/*
 * Drives the sequence-import wizard and the new-group dialog with real mouse and key events. It
 * checks what each page shows, what it refuses and what ends up in the group files on disk.
 * ImportWizardTest builds a fresh wizard for each test, waits until it is exposed, and looks up
 * the shared buttons, step label, delimiter and qualifier combos and sample grid by object name.
 * Its helpers write input files into the fixture's folder, step through pages with Next, and read
 * back the sample grid, the recorded boxes and the saved group rows. Every wizard test follows the
 * page order: file, delimiter, preview, target group.
 */
#include "shell/StringGrid.h"
#include "shell/Win_OptImportSeq.h"
#include "shell/Win_OptNewSeqGroup.h"
#include "support/UiTestSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Quillon::Presentation;
using Quillon::Test::ReadBytes;
using Quillon::Test::WriteBytes;

namespace {

// Shared tail of every forbidden-character status. The offending characters come first, each
// followed by a blank, so typing 'a/b:c' gives '/ : ' followed by this text.
const QString cannotBeUsed = QStringLiteral(" Can Not Be Used In File Name. ");

// Looks a widget up by object name. A miss records a non-fatal failure that names the widget and
// still returns null, so the helper can be used inside expressions and in SetUp.
template <class T> T* child(const QWidget& parent, const char* name)
{
    T* widget = parent.findChild<T*>(QLatin1String(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Adds nothing to the data-folder fixture. Each test builds its own dialog on the stack and uses
// the fixture's folder only for screenshots.
class NewSeqGroupDialogTest : public Quillon::Test::DataFolderFixture
{
};

class ImportWizardTest : public Quillon::Test::DataFolderFixture
{
protected:
    // The wizard is shown and exposed before any lookup or click, so later simulated input reaches
    // a mapped window. The ASSERT ends the test at once if the window never appears.
    void SetUp() override
    {
        DataFolderFixture::SetUp();
        FWizard = std::make_unique<TmWin_OptImportSeq>();
        FWizard->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FWizard.get()));
        FNext = child<QPushButton>(*FWizard, "btnNext");
        FBack = child<QPushButton>(*FWizard, "btnBack");
        FStep = child<QLabel>(*FWizard, "lblStep");
        FDelimiter = child<QComboBox>(*FWizard, "cboFieldDelimiter");
        FQualifier = child<QComboBox>(*FWizard, "cboTextQualifier");
        FSample = child<TmStringGrid>(*FWizard, "grdSample");
    }

    void TearDown() override
    {
        // Releases the wizard before the base teardown runs, in the reverse order of SetUp.
        FWizard.reset();
        DataFolderFixture::TearDown();
    }

    // Writes the raw bytes, line endings included, into the fixture's folder and returns the full
    // path for ChooseFile or a direct check.
    QString File(const char* name, const QByteArray& bytes)
    {
        const QString path = FDir.filePath(QLatin1String(name));
        WriteBytes(path, bytes);
        return path;
    }

    // Builds the group file path the tests expect: 'Imported' gives
    // DataDir()/SeqGroups/Imported.Seq. It is used to check that a group file exists, is missing
    // or is unchanged.
    QString GroupPath(const QString& name) const
    {
        return DataDir() + QStringLiteral("/SeqGroups/") + name + QStringLiteral(".Seq");
    }

    // Clicks the shared Next button, which the last page relabels as Finish.
    void Next() { QTest::mouseClick(FNext, Qt::LeftButton); }

    /** Chooses the file on page 1 and moves on. */
    void ChooseFile(const QString& path)
    {
        // Selects the path in the embedded chooser without typing it, then presses Next. A path
        // the wizard refuses leaves it on page 1 with a box recorded.
        FWizard->FileChooser()->selectFile(path);
        Next();
    }

    QStringList SampleRows() const
    {
        QStringList rows;
        // Row 0 holds the Name/Sequence headings, so data starts at row 1. Each row becomes
        // 'name|sequence', for example 'A1|AGK'. A grid with only the heading row yields an empty
        // list.
        for (int row = 1; row < FSample->RowCount(); ++row)
            rows << FSample->Cells(0, row) + u'|' + FSample->Cells(1, row);
        return rows;
    }

    QStringList Boxes() const
    {
        QStringList texts;
        // Flattens the recorded boxes to 'Caption/Text', for example 'Information/File is empty',
        // in the order they were recorded.
        for (const auto& box : (*FBoxes)->Boxes)
            texts << box.Caption + u'/' + box.Text;
        return texts;
    }

    QStringList GroupRows(const QString& group)
    {
        // Loads the group into the fixture's store first, so the rows come from the saved group
        // rather than from the wizard. Columns 0 and 1 are joined as 'name|sequence'.
        FSeq->LoadSeqGroup(group);
        QStringList rows;
        for (int r = 0; r < FSeq->tblSequence.RecordCount(); ++r)
            rows << FSeq->tblSequence.Text(r, 0) + u'|' + FSeq->tblSequence.Text(r, 1);
        return rows;
    }

    void Save(const char* name)
    {
        // Screenshots go into the test's folder with an 'import-' prefix, for example
        // import-page2.
        Quillon::Test::SaveScreenshot(*FWizard, QStringLiteral("import-") + QLatin1String(name), FDir);
    }

    // Recreated for each test. The raw widget pointers below point into it and are valid only
    // while it lives.
    std::unique_ptr<TmWin_OptImportSeq> FWizard;
    QPushButton* FNext = nullptr;
    QPushButton* FBack = nullptr;
    QLabel* FStep = nullptr;
    QComboBox* FDelimiter = nullptr;
    QComboBox* FQualifier = nullptr;
    TmStringGrid* FSample = nullptr;
};

} // namespace

TEST_F(NewSeqGroupDialogTest, ForbiddenCharactersShowInTheStatusAndOKIsRefused)
{
    TmWin_OptNewSeqGroup dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("New Sequence Group"));
    QLineEdit* edit = dialog.edtNewSeqGroupName();
    ASSERT_EQ(edit, child<QLineEdit>(dialog, "edtNewSeqGroupName"));
    auto* status = child<QLabel>(dialog, "lblStatus");
    auto* ok = child<QPushButton>(dialog, "btnOK");
    EXPECT_EQ(ok->text(), QStringLiteral("   OK    "));
    EXPECT_EQ(child<QPushButton>(dialog, "btnCancel")->text(), QStringLiteral("   Cancel    "));
    EXPECT_TRUE(status->text().isEmpty());

    // Each typed text paired with the status it must produce. The forbidden characters appear in
    // the order they first occur in the text.
    struct Case
    {
        const char* Typed;
        QString Status;
    };
    const Case cases[] = {
        { "Pep.tides", QStringLiteral(". ") + cannotBeUsed },
        { "a/b:c", QStringLiteral("/ : ") + cannotBeUsed },
        { "x*y|z", QStringLiteral("* | ") + cannotBeUsed },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        edit->clear();
        QTest::keyClicks(edit, QLatin1String(c.Typed));
        EXPECT_EQ(status->text(), c.Status);
        // Only the first case is photographed. Comparing the pointers works because c is an
        // element of cases itself.
        if (c.Typed == cases[0].Typed)
            Quillon::Test::SaveScreenshot(dialog, QStringLiteral("new-group-error"), FDir);
        // A bad name must neither close nor accept the dialog, so result() keeps Rejected, the
        // value it has before any accept.
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible()) << "OK is refused";
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    // Clearing the edit switches to the empty-name status, and OK refuses that too.
    edit->clear();
    EXPECT_EQ(status->text(), QStringLiteral("File Name Can Not Be Empty. "));
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());

    // A valid name clears the status and keeps the caret at the end, even after typing in the middle.
    QTest::keyClicks(edit, QStringLiteral("Pepides"));
    EXPECT_TRUE(status->text().isEmpty());
    // Inserting 'T' at position 3 of 'Pepides' gives 'Peptides'. The caret then sits at 8, the end
    // of the text, not at 4 after the inserted letter. The appended ' 2?' below lands at the end
    // for the same reason.
    edit->setCursorPosition(3);
    QTest::keyClick(edit, Qt::Key_T);
    EXPECT_EQ(edit->text(), QStringLiteral("Peptides"));
    EXPECT_EQ(edit->cursorPosition(), 8);
    QTest::keyClicks(edit, QStringLiteral(" 2?"));
    EXPECT_TRUE(status->text().isEmpty()) << "blanks and ? are allowed";
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.edtNewSeqGroupName()->text(), QStringLiteral("Peptides 2?"));
}

TEST_F(NewSeqGroupDialogTest, CancelClosesWithCancel)
{
    TmWin_OptNewSeqGroup dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClicks(dialog.edtNewSeqGroupName(), QStringLiteral("Fine"));
    Quillon::Test::SaveScreenshot(dialog, QStringLiteral("new-group"), FDir);
    QTest::mouseClick(child<QPushButton>(dialog, "btnCancel"), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(ImportWizardTest, WalkedPageByPageIntoANewGroup)
{
    EXPECT_EQ(FWizard->windowTitle(), QStringLiteral("Import Sequences"));
    EXPECT_EQ(FWizard->PageIndex(), 0);
    EXPECT_EQ(FStep->text(), QStringLiteral("Step 1"));
    EXPECT_FALSE(FBack->isEnabled());
    EXPECT_EQ(FBack->text(), QStringLiteral("   Back     "));
    EXPECT_EQ(FNext->text(), QStringLiteral("   Next     "));
    Save("page1");

    // Page 1 refuses what it cannot read.
    Next();
    // Together with the bare Next above, this makes three refusals in order: no file name, a
    // missing file, and a file of only blanks and line breaks, which counts as empty. The wizard
    // stays on page 0 throughout.
    ChooseFile(FDir.filePath(QStringLiteral("missing.csv")));
    ChooseFile(File("blank.csv", "  \r\n\t\r\n"));
    EXPECT_EQ(Boxes(),
        (QStringList {
            "Information/File Name Is Empty", "Information/File Does Not Exist", "Information/File is empty" }));
    EXPECT_EQ(FWizard->PageIndex(), 0);

    // The file mixes CRLF and LF endings, a blank line, a three-field row and a quoted comma, so
    // the parsed rows below show which lines are kept.
    ChooseFile(
        File("peptides.csv", "\"A1\",\"AGK\"\r\n\"x\",\"y\",\"z\"\r\n\r\n\"b,2\",\"H-Gly-OH\"\n\"C3\",\"KK\"\n"));
    ASSERT_EQ(FWizard->PageIndex(), 1);
    EXPECT_EQ(FStep->text(), QStringLiteral("Step 2"));
    EXPECT_TRUE(FBack->isEnabled());
    EXPECT_TRUE(child<QRadioButton>(*FWizard, "rbNameSeqPair")->isChecked());
    EXPECT_EQ(FSample->Cells(0, 0), QStringLiteral("Name"));
    EXPECT_EQ(FSample->Cells(1, 0), QStringLiteral("Sequence"));
    EXPECT_EQ(FSample->ColWidths(0), 137);
    EXPECT_EQ(FSample->ColWidths(1), 287);
    EXPECT_EQ(FDelimiter->currentText(), QString()) << "no delimiter chosen yet";

    (*FBoxes)->Boxes.clear();
    // Clears the boxes from page 1 first, so only the delimiter warning is compared.
    Next();
    EXPECT_EQ(Boxes(), QStringList { "Information/Select or enter a delimiter." });
    EXPECT_EQ(FWizard->PageIndex(), 1);

    FDelimiter->setCurrentText(QStringLiteral(","));
    // The lines kept here are those that split into two fields. Without a qualifier, the '"b,2"'
    // line splits into three fields and drops out, just like the x,y,z row and the blank line.
    EXPECT_EQ(SampleRows(), (QStringList { "\"A1\"|\"AGK\"", "\"C3\"|\"KK\"" }))
        << "without a qualifier the quotes stay and the quoted comma cuts";
    // With '"' as qualifier the quotes are stripped and the comma inside 'b,2' stays part of the
    // name, so that row now survives.
    FQualifier->setCurrentText(QStringLiteral("\""));
    EXPECT_EQ(SampleRows(), (QStringList { "A1|AGK", "b,2|H-Gly-OH", "C3|KK" }));
    Save("page2");

    Next();
    ASSERT_EQ(FWizard->PageIndex(), 2);
    auto* name = child<QLineEdit>(*FWizard, "edtPreviewName");
    auto* seq = child<QPlainTextEdit>(*FWizard, "memPreviewSequence");
    auto* first = child<QPushButton>(*FWizard, "btnPreviewFirst");
    auto* back = child<QPushButton>(*FWizard, "btnPreviewBack");
    auto* forward = child<QPushButton>(*FWizard, "btnPreviewForward");
    auto* last = child<QPushButton>(*FWizard, "btnPreviewLast");
    // Packs the four navigation buttons' enabled flags (1 or 0) and the shown name and sequence
    // into one string, for example '0 0 1 1 A1|AGK' on the first record, so each navigation step
    // is one comparison.
    const auto states = [&] {
        return QStringLiteral("%1 %2 %3 %4 %5|%6")
            .arg(first->isEnabled())
            .arg(back->isEnabled())
            .arg(forward->isEnabled())
            .arg(last->isEnabled())
            .arg(name->text(), seq->toPlainText());
    };
    EXPECT_EQ(states(), QStringLiteral("0 0 1 1 A1|AGK"));
    Save("page3");
    // On the middle record all four buttons are enabled. On the last record Forward and Last are
    // disabled, mirroring First and Back on the first record.
    QTest::mouseClick(forward, Qt::LeftButton);
    EXPECT_EQ(states(), QStringLiteral("1 1 1 1 b,2|H-Gly-OH"));
    QTest::mouseClick(last, Qt::LeftButton);
    EXPECT_EQ(states(), QStringLiteral("1 1 0 0 C3|KK"));
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(states(), QStringLiteral("1 1 1 1 b,2|H-Gly-OH"));
    QTest::mouseClick(first, Qt::LeftButton);
    EXPECT_EQ(states(), QStringLiteral("0 0 1 1 A1|AGK"));

    Next();
    // On the last page Next reads Finish and the target defaults to a new group.
    ASSERT_EQ(FWizard->PageIndex(), 3);
    EXPECT_EQ(FStep->text(), QStringLiteral("Step 4"));
    EXPECT_EQ(FNext->text(), QStringLiteral("   Finish   "));
    EXPECT_TRUE(child<QRadioButton>(*FWizard, "rbNewDB")->isChecked());
    auto* newName = child<QLineEdit>(*FWizard, "edtNewDBName");
    auto* status = child<QLabel>(*FWizard, "lblStatus");
    // The dot in 'My.Group' is refused as in the new-group dialog, and Finish then writes no file
    // under that name.
    QTest::keyClicks(newName, QStringLiteral("My.Group"));
    EXPECT_EQ(status->text(), QStringLiteral(". ") + cannotBeUsed);
    Save("page4-error");
    Next();
    EXPECT_TRUE(FWizard->isVisible()) << "Finish refuses the name";
    EXPECT_FALSE(QFileInfo::exists(GroupPath(QStringLiteral("My.Group"))));

    newName->clear();
    EXPECT_EQ(status->text(), QStringLiteral("File Name Can Not Be Empty. "));
    QTest::keyClicks(newName, QStringLiteral("Imported"));
    EXPECT_TRUE(status->text().isEmpty());
    Save("page4");
    // A valid name lets Finish close and accept. The rows are then read back from the saved group.
    Next();
    EXPECT_FALSE(FWizard->isVisible());
    EXPECT_EQ(FWizard->result(), QDialog::Accepted);
    EXPECT_EQ(FWizard->sTargetDBName(), QStringLiteral("Imported"));
    EXPECT_EQ(GroupRows(QStringLiteral("Imported")), (QStringList { "A1|AGK", "b,2|H-Gly-OH", "C3|KK" }));
}

TEST_F(ImportWizardTest, SequenceOnlyIntoAnExistingGroupTakesTheFreeNumbers)
{
    // 'Existing' gets Seq_1 and Seq_3 with sequence AAA, leaving Seq_2 as a gap. 'Other' is
    // created empty and must stay so.
    FSeq->NewSeqGroup(QStringLiteral("Existing"));
    FSeq->LoadSeqGroup(QStringLiteral("Existing"));
    for (const char* n : { "Seq_1", "Seq_3" }) {
        const int r = FSeq->tblSequence.AppendRow();
        FSeq->tblSequence.SetText(r, 0, QLatin1String(n));
        FSeq->tblSequence.SetText(r, 1, QStringLiteral("AAA"));
    }
    FSeq->tblSequence.SetChangeMark(1);
    FSeq->SaveSeqGroup();
    FSeq->NewSeqGroup(QStringLiteral("Other"));
    // The combo is filled by hand because these groups were created after the wizard was built in
    // SetUp.
    FWizard->cboExistingDBName()->addItems({ QStringLiteral("Existing"), QStringLiteral("Other") });

    // CRLF, a blank line, a lone CR and a lone LF all end lines here, so the file gives the three
    // sequences KKK, LLL and MMM.
    ChooseFile(File("seqs.txt", "KKK\r\n\r\nLLL\rMMM\n"));
    // Sequence-only mode numbers the rows Seq_1, Seq_2 and so on in the sample and needs no
    // delimiter, so no box appears.
    QTest::mouseClick(child<QRadioButton>(*FWizard, "rbSeqOnly"), Qt::LeftButton);
    EXPECT_TRUE((*FBoxes)->Boxes.isEmpty()) << "sequence only needs no field delimiter";
    EXPECT_EQ(SampleRows(), (QStringList { "Seq_1|KKK", "Seq_2|LLL", "Seq_3|MMM" }));
    Next();
    Next();
    ASSERT_EQ(FWizard->PageIndex(), 3);
    QTest::mouseClick(child<QRadioButton>(*FWizard, "rbExistingDB"), Qt::LeftButton);
    FWizard->cboExistingDBName()->setCurrentText(QStringLiteral("Existing"));
    Next();
    EXPECT_EQ(FWizard->result(), QDialog::Accepted);
    EXPECT_EQ(FWizard->sTargetDBName(), QStringLiteral("Existing"));
    // The new rows take the free numbers in order: KKK fills the gap at Seq_2, then LLL and MMM
    // get Seq_4 and Seq_5 after the taken Seq_3. The existing rows keep their AAA.
    EXPECT_EQ(GroupRows(QStringLiteral("Existing")),
        (QStringList { "Seq_1|AAA", "Seq_2|KKK", "Seq_3|AAA", "Seq_4|LLL", "Seq_5|MMM" }));
    EXPECT_TRUE(GroupRows(QStringLiteral("Other")).isEmpty());
}

// The group list was read when the wizard opened; a group deleted since then must not take the
// sequences into the group that happens to be open.
TEST_F(ImportWizardTest, AGroupDeletedSinceTheListWasReadIsRefusedOnPageFour)
{
    // 'Open' ends up as the store's current group. Its bytes are kept to show that the refused
    // import writes nothing to it.
    FSeq->NewSeqGroup(QStringLiteral("Open"));
    FSeq->NewSeqGroup(QStringLiteral("Gone"));
    FSeq->LoadSeqGroup(QStringLiteral("Open"));
    const QByteArray openBefore = ReadBytes(GroupPath(QStringLiteral("Open")));
    FWizard->cboExistingDBName()->addItems({ QStringLiteral("Gone"), QStringLiteral("Open") });
    ChooseFile(File("pairs.csv", "A1;AGK\n"));
    FDelimiter->setCurrentText(QStringLiteral(";"));
    Next();
    Next();
    QTest::mouseClick(child<QRadioButton>(*FWizard, "rbExistingDB"), Qt::LeftButton);
    // The file is removed after the combo was filled, so the list still offers 'Gone'. Gone is
    // also the combo's current item, being the first added.
    ASSERT_TRUE(QFile::remove(GroupPath(QStringLiteral("Gone"))));
    Next();
    EXPECT_TRUE(FWizard->isVisible());
    EXPECT_EQ(FWizard->PageIndex(), 3);
    // Finish must answer with one Warning and stay on page 4. It must leave 'Open' current with
    // its file unchanged byte for byte, and must not recreate Gone.
    EXPECT_EQ(Boxes(), QStringList { "Warning/Sequence group file: Gone not found." });
    EXPECT_EQ(FSeq->CurrentSeqGroupName(), QStringLiteral("Open"));
    EXPECT_EQ(ReadBytes(GroupPath(QStringLiteral("Open"))), openBefore);
    EXPECT_FALSE(QFileInfo::exists(GroupPath(QStringLiteral("Gone"))));
}

TEST_F(ImportWizardTest, OtherDelimiterAndQualifierAreTypedAndTakenOnEnter)
{
    // Fields are separated by '::' and wrapped in '<<' and '>>'. The second line has three fields,
    // so it never shows in the sample.
    ChooseFile(File("odd.txt", "<<n1>>::<<AGK>>\nn2::GG::x\n"));
    auto* otherDelimiter = child<QLineEdit>(*FWizard, "edtOtherDelimiter");
    auto* otherQualifier = child<QLineEdit>(*FWizard, "edtOtherQualifier");
    EXPECT_FALSE(otherDelimiter->isVisible());
    EXPECT_FALSE(otherQualifier->isVisible());

    // Choosing Other shows the edit. While the edit is empty, the wizard already records the
    // delimiter box.
    FDelimiter->setCurrentText(QStringLiteral("Other"));
    EXPECT_TRUE(otherDelimiter->isVisible());
    EXPECT_EQ(Boxes(), QStringList { "Information/Select or enter a delimiter." }) << "the edit is still empty";
    QTest::keyClicks(otherDelimiter, QStringLiteral("::"));
    EXPECT_TRUE(SampleRows().isEmpty()) << "typing alone does not parse";
    // Only Return in the edit re-parses the file, and the wizard stays on page 1 instead of
    // treating the key as Next.
    QTest::keyClick(otherDelimiter, Qt::Key_Return);
    EXPECT_EQ(SampleRows(), QStringList { "<<n1>>|<<AGK>>" });
    EXPECT_EQ(FWizard->PageIndex(), 1) << "Enter in the edit does not press Next";

    FQualifier->setCurrentText(QStringLiteral("Other"));
    QTest::keyClicks(otherQualifier, QStringLiteral(">>"));
    // With '>>' as qualifier two characters are cut from each end, so '<<n1>>' becomes 'n1' even
    // though it starts with '<<'.
    QTest::keyClick(otherQualifier, Qt::Key_Return);
    // The qualifier is cut by length at both ends, whatever the characters.
    EXPECT_EQ(SampleRows(), QStringList { "n1|AGK" });
    Save("page2-other");
    // Switching to {space} hides the edit. No line of this file contains a blank, so no line
    // splits into two fields and the sample empties.
    FDelimiter->setCurrentText(QStringLiteral("{space}"));
    EXPECT_FALSE(otherDelimiter->isVisible());
    EXPECT_TRUE(SampleRows().isEmpty());
}

TEST_F(ImportWizardTest, BackKeepsNothingOfAnEarlierFile)
{
    // After Back and a new file, no row of one.csv remains. The comma is still chosen, so two.csv
    // is parsed straight away as 'b|2' and 'c|3'.
    ChooseFile(File("one.csv", "a,1\n"));
    FDelimiter->setCurrentText(QStringLiteral(","));
    EXPECT_EQ(SampleRows(), QStringList { "a|1" });
    QTest::mouseClick(FBack, Qt::LeftButton);
    EXPECT_EQ(FWizard->PageIndex(), 0);
    EXPECT_FALSE(FBack->isEnabled());
    ChooseFile(File("two.csv", "b,2\nc,3\n"));
    EXPECT_EQ(SampleRows(), (QStringList { "b|2", "c|3" }));
}

// The file chooser is part of the page: choosing a file by Enter moves the wizard on instead of closing
// the chooser, and Escape cancels the whole wizard.
TEST_F(ImportWizardTest, TheEmbeddedChooserMovesOnAndCancels)
{
    QFileDialog* chooser = FWizard->FileChooser();
    // The chooser offers only the three text extensions and shows its files as a list.
    EXPECT_EQ(chooser->nameFilters(), QStringList { "Text File (*.txt *.csv *.asc)" });
    EXPECT_EQ(chooser->viewMode(), QFileDialog::List);
    const QString path = File("pairs.csv", "a,1\n");
    chooser->selectFile(path);
    auto* nameEdit = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(nameEdit, nullptr);
    // Return in the chooser's own name edit acts as Next: the file is read and page 2 opens with
    // no box.
    QTest::keyClick(nameEdit, Qt::Key_Return);
    EXPECT_EQ(FWizard->PageIndex(), 1);
    EXPECT_TRUE((*FBoxes)->Boxes.isEmpty());

    QTest::mouseClick(FBack, Qt::LeftButton);
    EXPECT_TRUE(chooser->isVisible()) << "the chooser is still on its page";
    // Escape in that edit rejects the whole wizard, not just the chooser.
    QTest::keyClick(nameEdit, Qt::Key_Escape);
    EXPECT_FALSE(FWizard->isVisible());
    EXPECT_EQ(FWizard->result(), QDialog::Rejected);
}

// A name typed into the chooser is taken by the first "Next": no completion list pops up over the wizard to
// swallow that click (it once took two clicks).
TEST_F(ImportWizardTest, ATypedFileNameIsTakenByTheFirstNext)
{
    // Two names sharing the 'typ' prefix give a completer something to offer.
    File("typed.csv", "t,1\n");
    File("typed-too.csv", "u,2\n");
    QFileDialog* chooser = FWizard->FileChooser();
    chooser->setDirectory(FDir.path());
    auto* nameEdit = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(nameEdit, nullptr);
    // The chooser reads its folder in the background; completion needs the names.
    auto* files = chooser->findChild<QAbstractItemView*>(QStringLiteral("listView"));
    ASSERT_NE(files, nullptr);
    // Waits up to five seconds until the list view holds both files.
    ASSERT_TRUE(QTest::qWaitFor([files] { return files->model()->rowCount(files->rootIndex()) >= 2; }, 5000));
    nameEdit->setFocus();
    QTest::keyClicks(nameEdit, QStringLiteral("typ"));
    QApplication::processEvents();
    const QCompleter* completer = nameEdit->completer();
    // After 'typ' is typed and events have run, no completion popup may be visible. A missing
    // completer or popup also passes.
    EXPECT_FALSE(completer && completer->popup() && completer->popup()->isVisible());
    QTest::keyClicks(nameEdit, QStringLiteral("ed.csv"));
    // The edit now holds 'typed.csv' in full, and this single Next must reach page 2 with no box.
    Next();
    EXPECT_EQ(FWizard->PageIndex(), 1);
    EXPECT_TRUE((*FBoxes)->Boxes.isEmpty()) << Boxes().join(u'\n').toStdString();
}

// A line of megabytes must pass through the sample and the preview without stalling the window.
TEST_F(ImportWizardTest, AHugeLineFileIsShownAndImported)
{
    // One line of 'n1,' followed by 4 MiB of G, then a short second line. The sample keeps both
    // rows under its heading row, which makes three grid rows.
    QByteArray huge = "n1,";
    huge.append(QByteArray(4 * 1024 * 1024, 'G'));
    huge.append("\nn2,AGK\n");
    ChooseFile(File("huge.csv", huge));
    FDelimiter->setCurrentText(QStringLiteral(","));
    ASSERT_EQ(FSample->RowCount(), 3);
    EXPECT_EQ(FSample->Cells(0, 2), QStringLiteral("n2"));
    Next();
    // The preview shows a cut text ending in an ellipsis character, while the saved group keeps
    // all 4194304 residues.
    const QString shown = child<QPlainTextEdit>(*FWizard, "memPreviewSequence")->toPlainText();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("GGGG")));
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << "the display is cut and says so";
    QTest::mouseClick(child<QPushButton>(*FWizard, "btnPreviewForward"), Qt::LeftButton);
    EXPECT_EQ(child<QPlainTextEdit>(*FWizard, "memPreviewSequence")->toPlainText(), QStringLiteral("AGK"));
    Next();
    QTest::keyClicks(child<QLineEdit>(*FWizard, "edtNewDBName"), QStringLiteral("Huge"));
    Next();
    EXPECT_EQ(FWizard->result(), QDialog::Accepted);
    FSeq->LoadSeqGroup(QStringLiteral("Huge"));
    ASSERT_EQ(FSeq->tblSequence.RecordCount(), 2);
    EXPECT_EQ(FSeq->tblSequence.Text(0, 1).size(), 4 * 1024 * 1024) << "the whole sequence is imported";
}

// A group folder that cannot be written to: the system's error in the "Error" box, the wizard stays on
// its last page and nothing is lost.
TEST_F(ImportWizardTest, AnUnwritableGroupFolderShowsTheErrorAndKeepsTheWizardOpen)
{
    // Page 4 is reached first. Then the SeqGroups folder is replaced by a plain file of the same
    // name, so creating the group file fails.
    ChooseFile(File("pairs.csv", "A1,AGK\n"));
    FDelimiter->setCurrentText(QStringLiteral(","));
    Next();
    Next();
    const QString folder = DataDir() + QStringLiteral("/SeqGroups");
    ASSERT_TRUE(QDir(folder).removeRecursively());
    WriteBytes(folder, "not a folder");
    QTest::keyClicks(child<QLineEdit>(*FWizard, "edtNewDBName"), QStringLiteral("Blocked"));
    Next();
    // Exactly one Error box carries the system's 'Cannot create file' text. No target name is set,
    // and the blocking file still holds its bytes.
    ASSERT_EQ((*FBoxes)->Boxes.size(), 1);
    EXPECT_EQ((*FBoxes)->Boxes[0].Caption, QStringLiteral("Error"));
    EXPECT_TRUE((*FBoxes)->Boxes[0].Text.startsWith(QStringLiteral("Cannot create file \"")))
        << (*FBoxes)->Boxes[0].Text.toStdString();
    EXPECT_TRUE(FWizard->isVisible());
    EXPECT_EQ(FWizard->PageIndex(), 3);
    EXPECT_TRUE(FWizard->sTargetDBName().isEmpty());
    EXPECT_EQ(ReadBytes(folder), "not a folder");
}
