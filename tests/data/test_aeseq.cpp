/*
 * Tests the sequence group store, which keeps one file per group under the SeqGroups folder and a
 * single tblSequence table of name and sequence columns for the open group. Groups are made with
 * NewSeqGroup and opened with LoadSeqGroup. The table is written back by SaveSeqGroup when its
 * change mark is 1, or at once by AddSequence, ChangeSequence and RemoveSequence. The tests fix
 * the exact file text and show that broken or missing files are refused without disturbing the
 * open group. They also show that names leading out of the folder throw and that the sample group
 * is created only on a first start. The fixture supplies FSeq, the data folder and the message box
 * recorder FBoxes.
 */
#include "Definition.h"
#include "data/AESeq.h"
#include "notation/SeqUtility.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Quillon::Database;
using Quillon::Test::ReadBytes;
using Quillon::Test::WriteBytes;

namespace {

class AESeqTest : public Quillon::Test::DataFolderFixture
{
protected:
    // Path the store is expected to use for a group: <data>/SeqGroups/<name>.Seq.
    QString GroupPath(const QString& name) const
    {
        return DataDir() + QStringLiteral("/SeqGroups/") + name + QStringLiteral(".Seq");
    }

    // Adds a row straight to the table and marks it changed, bypassing the store's edit methods,
    // so that only SaveSeqGroup writes it.
    void AddSequence(const QString& name, const QString& seq)
    {
        const int row = FSeq->tblSequence.AppendRow();
        FSeq->tblSequence.SetText(row, 0, name);
        FSeq->tblSequence.SetText(row, 1, seq);
        FSeq->tblSequence.SetChangeMark(1);
    }
};

// Exact text of a new empty group. The SEQUENCE column definition has runs of spaces between its
// tags, which a later save writes without them, as the saving test's expected text shows.
const QByteArray newGroupFile
    = "<Qlon_Database Name=\"Quillon60\">\r\n"
      "<Qlon_Table Name=\"tblSequence\">\r\n"
      "<Qlon_Schema>\r\n"
      "  "
      "<Qlon_ColumnDef><Qlon_DefName>NAME</Qlon_DefName><Qlon_DefType>ftString</Qlon_DefType><Qlon_DefSize>100</"
      "Qlon_DefSize><Qlon_DefRequired>False</Qlon_DefRequired></Qlon_ColumnDef>\r\n"
      "  <Qlon_ColumnDef><Qlon_DefName>SEQUENCE</Qlon_DefName>    <Qlon_DefType>ftMemo</Qlon_DefType>    "
      "<Qlon_DefSize>1</Qlon_DefSize>    <Qlon_DefRequired>False</Qlon_DefRequired></Qlon_ColumnDef>\r\n"
      "</Qlon_Schema>\r\n"
      "</Qlon_Table>\r\n"
      "</Qlon_Database>";

} // namespace

TEST_F(AESeqTest, NewGroupFileHasTheExactTextAndLoadsEmpty)
{
    FSeq->NewSeqGroup(QStringLiteral("Peptides"));
    // A new group is written byte for byte as above.
    EXPECT_EQ(ReadBytes(GroupPath(QStringLiteral("Peptides"))), newGroupFile);
    EXPECT_TRUE(FSeq->IsSeqGroupExist(QStringLiteral("Peptides")));
    EXPECT_TRUE(FSeq->CurrentSeqGroupName().isEmpty()) << "creating a group does not open it";

    FSeq->LoadSeqGroup(QStringLiteral("Peptides"));
    EXPECT_EQ(FSeq->CurrentSeqGroupName(), QStringLiteral("Peptides"));
    EXPECT_EQ(FSeq->tblSequence.RecordCount(), 0);
    ASSERT_EQ(FSeq->tblSequence.FieldCount(), 2);
    // The memo type of SEQUENCE survives reading the spaced schema.
    EXPECT_EQ(FSeq->tblSequence.FieldDefs()[1].DataType, TFieldType::ftMemo);
}

TEST_F(AESeqTest, SavingWritesRowsSortedWithoutCaseInsideTheGroupFile)
{
    FSeq->NewSeqGroup(QStringLiteral("Peptides"));
    FSeq->LoadSeqGroup(QStringLiteral("Peptides"));
    AddSequence(QStringLiteral("b2"), QStringLiteral("AGK"));
    AddSequence(QStringLiteral("A1"), QStringLiteral("H-Ala-Gly-OH"));
    // Rows were added as b2 then A1, but the file lists A1 first because saving sorts by name
    // without case.
    FSeq->SaveSeqGroup();
    EXPECT_EQ(FSeq->tblSequence.ChangeMark(), 0);
    const QByteArray expected
        = "<Qlon_Database Name=\"Quillon60\">\r\n"
          "<Qlon_Table Name=\"tblSequence\">\r\n"
          "<Qlon_Schema>\r\n"
          "  "
          "<Qlon_ColumnDef><Qlon_DefName>NAME</Qlon_DefName><Qlon_DefType>ftString</Qlon_DefType><Qlon_DefSize>100</"
          "Qlon_DefSize><Qlon_DefRequired>False</Qlon_DefRequired></Qlon_ColumnDef>\r\n"
          "  "
          "<Qlon_ColumnDef><Qlon_DefName>SEQUENCE</Qlon_DefName><Qlon_DefType>ftMemo</Qlon_DefType><Qlon_DefSize>1</"
          "Qlon_DefSize><Qlon_DefRequired>False</Qlon_DefRequired></Qlon_ColumnDef>\r\n"
          "</Qlon_Schema>\r\n"
          "  <Qlon_Row>\r\n"
          "    <Qlon_Field>A1</Qlon_Field>\r\n"
          "    <Qlon_Field>H-Ala-Gly-OH</Qlon_Field>\r\n"
          "  </Qlon_Row>\r\n"
          "  <Qlon_Row>\r\n"
          "    <Qlon_Field>b2</Qlon_Field>\r\n"
          "    <Qlon_Field>AGK</Qlon_Field>\r\n"
          "  </Qlon_Row>\r\n"
          "</Qlon_Table>\r\n"
          "</Qlon_Database>";
    EXPECT_EQ(ReadBytes(GroupPath(QStringLiteral("Peptides"))), expected);
}

TEST_F(AESeqTest, SpecialCharactersAndLineBreaksReadBackUnchanged)
{
    FSeq->NewSeqGroup(QStringLiteral("Odd"));
    FSeq->LoadSeqGroup(QStringLiteral("Odd"));
    // An ampersand, angle brackets, CRLF, both quote kinds and a non-ASCII letter must all survive
    // writing and reading.
    const QString seq = QStringLiteral("Lys(Boc)&<Gly>\r\nSecond line \"quoted\" 'x' \u00e9");
    AddSequence(QStringLiteral("R&D <1>"), seq);
    FSeq->SaveSeqGroup();
    // Deleting the row in memory first proves that the row seen after loading comes from the file.
    FSeq->tblSequence.DeleteRow(0);
    FSeq->LoadSeqGroup(QStringLiteral("Odd"));
    ASSERT_EQ(FSeq->tblSequence.RecordCount(), 1);
    EXPECT_EQ(FSeq->tblSequence.Text(0, 0), QStringLiteral("R&D <1>"));
    EXPECT_EQ(FSeq->tblSequence.Text(0, 1), seq);
}

TEST_F(AESeqTest, UnchangedTableIsNotWritten)
{
    FSeq->NewSeqGroup(QStringLiteral("Peptides"));
    FSeq->LoadSeqGroup(QStringLiteral("Peptides"));
    // Overwrites the file behind the store. With the mark still 0, saving must leave it alone.
    WriteBytes(GroupPath(QStringLiteral("Peptides")), "edited elsewhere");
    FSeq->SaveSeqGroup();
    EXPECT_EQ(ReadBytes(GroupPath(QStringLiteral("Peptides"))), "edited elsewhere");
}

TEST_F(AESeqTest, MissingGroupShowsTheWarningAndChangesNothing)
{
    FSeq->NewSeqGroup(QStringLiteral("Peptides"));
    FSeq->LoadSeqGroup(QStringLiteral("Peptides"));
    AddSequence(QStringLiteral("A1"), QStringLiteral("AGK"));

    // Loading a missing group warns once and keeps the open group and its unsaved row.
    FSeq->LoadSeqGroup(QStringLiteral("Nowhere"));
    ASSERT_EQ((*FBoxes)->Boxes.size(), 1);
    EXPECT_EQ((*FBoxes)->Boxes[0].Caption, QStringLiteral("Warning"));
    EXPECT_EQ((*FBoxes)->Boxes[0].Text, QStringLiteral("Sequence group file: Nowhere not found."));
    EXPECT_EQ(FSeq->CurrentSeqGroupName(), QStringLiteral("Peptides"));
    EXPECT_EQ(FSeq->tblSequence.RecordCount(), 1);

    // An empty name returns without a warning.
    FSeq->LoadSeqGroup(QString());
    EXPECT_EQ((*FBoxes)->Boxes.size(), 1) << "an empty name does nothing";
}

TEST_F(AESeqTest, DeletingTheOpenGroupKeepsItsRowsInMemory)
{
    FSeq->NewSeqGroup(QStringLiteral("Peptides"));
    FSeq->LoadSeqGroup(QStringLiteral("Peptides"));
    AddSequence(QStringLiteral("A1"), QStringLiteral("AGK"));
    FSeq->SaveSeqGroup();
    // Deleting removes the file and the group but leaves tblSequence as loaded.
    FSeq->DelSeqGroup(QStringLiteral("Peptides"));
    EXPECT_FALSE(FSeq->IsSeqGroupExist(QStringLiteral("Peptides")));
    EXPECT_FALSE(QFileInfo::exists(GroupPath(QStringLiteral("Peptides"))));
    EXPECT_EQ(FSeq->tblSequence.RecordCount(), 1);
}

// A group file deleted behind the program's back must not swallow the sequences being saved.
TEST_F(AESeqTest, SavingAGroupWhoseFileVanishedRebuildsTheFile)
{
    FSeq->NewSeqGroup(QStringLiteral("Peptides"));
    FSeq->LoadSeqGroup(QStringLiteral("Peptides"));
    // The file is removed after opening, so saving must write it again whole, root element and
    // schema included.
    QFile::remove(GroupPath(QStringLiteral("Peptides")));
    AddSequence(QStringLiteral("A1"), QStringLiteral("AGK"));
    FSeq->SaveSeqGroup();
    FSeq->tblSequence.DeleteRow(0);
    FSeq->LoadSeqGroup(QStringLiteral("Peptides"));
    ASSERT_EQ(FSeq->tblSequence.RecordCount(), 1);
    EXPECT_EQ(FSeq->tblSequence.Text(0, 1), QStringLiteral("AGK"));
    EXPECT_TRUE(ReadBytes(GroupPath(QStringLiteral("Peptides"))).startsWith("<Qlon_Database Name=\"Quillon60\">\r\n"));
}

TEST_F(AESeqTest, GroupNamesCannotLeadOutOfTheGroupFolder)
{
    // Names containing either path separator, or equal to . or .., throw on create and load and
    // never count as existing.
    for (const char* name : { "../escape", "a/b", "a\\b", "..", "." }) {
        SCOPED_TRACE(name);
        EXPECT_THROW(FSeq->NewSeqGroup(QLatin1String(name)), Corvane::Exception);
        EXPECT_THROW(FSeq->LoadSeqGroup(QLatin1String(name)), Corvane::Exception);
        EXPECT_FALSE(FSeq->IsSeqGroupExist(QLatin1String(name)));
    }
    // The ../escape attempt must not have left a file beside the group folder.
    EXPECT_FALSE(QFileInfo::exists(DataDir() + QStringLiteral("/escape.Seq")));
}

TEST_F(AESeqTest, UnreadableGroupFilesAreNeitherOpenedNorTouched)
{
    FSeq->NewSeqGroup(QStringLiteral("Good"));
    FSeq->LoadSeqGroup(QStringLiteral("Good"));
    // AddSequence writes at once and reports sgeDone.
    ASSERT_EQ(FSeq->AddSequence(QStringLiteral("one"), QStringLiteral("AGK")), TnSeqGroupEdit::sgeDone);

    QByteArray noName = newGroupFile;
    noName.replace("<Qlon_DefName>NAME</Qlon_DefName>", "<Qlon_DefName>TITLE</Qlon_DefName>");
    // Three unreadable group files: bytes that are no group file, a file cut in half, and a schema
    // whose first column is not NAME.
    const struct
    {
        const char* Name;
        QByteArray Bytes;
    } broken[] = {
        { "Garbage", QByteArray("\x00\xff not a group", 15) },
        { "Truncated", newGroupFile.left(newGroupFile.size() / 2) },
        { "NoNameColumn", noName },
    };
    for (const auto& file : broken) {
        SCOPED_TRACE(file.Name);
        (*FBoxes)->Boxes.clear();
        const int rowsBefore = FSeq->tblSequence.RecordCount();
        WriteBytes(GroupPath(QLatin1String(file.Name)), file.Bytes);
        // The warning must start with the group's name; the rest of its text is not checked.
        FSeq->LoadSeqGroup(QLatin1String(file.Name));
        ASSERT_EQ((*FBoxes)->Boxes.size(), 1);
        EXPECT_EQ((*FBoxes)->Boxes[0].Caption, QStringLiteral("Warning"));
        EXPECT_TRUE(
            (*FBoxes)->Boxes[0].Text.startsWith(QStringLiteral("Sequence group file: ") + QLatin1String(file.Name)));
        EXPECT_EQ(FSeq->CurrentSeqGroupName(), QStringLiteral("Good")) << "the open group stays open";
        ASSERT_EQ(FSeq->tblSequence.RecordCount(), rowsBefore);
        EXPECT_EQ(FSeq->tblSequence.Text(0, 0), QStringLiteral("one"));

        // The next write goes to the open group, and the broken file keeps every byte.
        ASSERT_EQ(FSeq->AddSequence(QStringLiteral("two") + QLatin1String(file.Name), QStringLiteral("GG")),
            TnSeqGroupEdit::sgeDone);
        // The edit after the refused load goes to Good, and the broken file stays exactly as
        // written.
        EXPECT_EQ(ReadBytes(GroupPath(QLatin1String(file.Name))), file.Bytes);
    }
    // The last case's row landed in Good, showing that the open group received the edits.
    EXPECT_TRUE(ReadBytes(GroupPath(QStringLiteral("Good"))).contains("twoNoNameColumn"));

    // Rows of another width than the table's are skipped; the good ones load.
    QByteArray mixed = newGroupFile;
    // Puts a one-field row before a valid two-field row.
    mixed.replace("</Qlon_Schema>\r\n",
        "</Qlon_Schema>\r\n<Qlon_Row><Qlon_Field>one field only</Qlon_Field></Qlon_Row>"
        "<Qlon_Row><Qlon_Field>ok</Qlon_Field><Qlon_Field>AGK</Qlon_Field></Qlon_Row>\r\n");
    WriteBytes(GroupPath(QStringLiteral("Mixed")), mixed);
    FSeq->LoadSeqGroup(QStringLiteral("Mixed"));
    ASSERT_EQ(FSeq->tblSequence.RecordCount(), 1);
    EXPECT_EQ(FSeq->tblSequence.Text(0, 0), QStringLiteral("ok"));
}

TEST_F(AESeqTest, EditsOfTheOpenGroupAreWrittenAtOnceAndRefusalsChangeNothing)
{
    // No group open (a new data folder): nothing can be written, and no file appears anywhere.
    EXPECT_EQ(FSeq->AddSequence(QStringLiteral("lost"), QStringLiteral("AGK")), TnSeqGroupEdit::sgeNoGroup);
    EXPECT_EQ(FSeq->ChangeSequence(QStringLiteral("lost"), QStringLiteral("AGK")), TnSeqGroupEdit::sgeNoGroup);
    EXPECT_EQ(FSeq->RemoveSequence(QStringLiteral("lost")), TnSeqGroupEdit::sgeNoGroup);
    // AppendMissingSequences returns -1, not a count, when no group is open.
    EXPECT_EQ(FSeq->AppendMissingSequences({}), -1);
    EXPECT_FALSE(QFileInfo::exists(DataDir() + QStringLiteral("/SeqGroups.Seq")));
    EXPECT_TRUE(FSeq->tblSequence.RecordCount() == 0);
    // Empty and blank names have no file path and throw.
    for (const char* blank : { "", "   " })
        EXPECT_THROW((void)FSeq->SeqGroupFilePathName(QLatin1String(blank)), Corvane::Exception) << "[" << blank << "]";
    FSeq->tblSequence.AppendRow();
    FSeq->tblSequence.SetChangeMark(1);
    // Saving a marked table with no group open throws.
    EXPECT_THROW(FSeq->SaveSeqGroup(), Corvane::Exception);
    FSeq->tblSequence.DeleteRow(0);
    // Restores a clean, empty table before the group edits below.
    FSeq->tblSequence.SetChangeMark(0);

    FSeq->NewSeqGroup(QStringLiteral("P"));
    FSeq->LoadSeqGroup(QStringLiteral("P"));
    EXPECT_EQ(FSeq->AddSequence(QStringLiteral("a"), QStringLiteral("AGK")), TnSeqGroupEdit::sgeDone);
    // A second add under the same name is refused even with another sequence. Names match
    // case-sensitively, so A counts as new.
    EXPECT_EQ(FSeq->AddSequence(QStringLiteral("a"), QStringLiteral("GG")), TnSeqGroupEdit::sgeAlreadyThere);
    EXPECT_EQ(FSeq->AddSequence(QStringLiteral("A"), QStringLiteral("GG")), TnSeqGroupEdit::sgeDone)
        << "names are compared exactly";
    EXPECT_EQ(FSeq->ChangeSequence(QStringLiteral("a"), QStringLiteral("KKK")), TnSeqGroupEdit::sgeDone);
    EXPECT_EQ(FSeq->ChangeSequence(QStringLiteral("b"), QStringLiteral("KKK")), TnSeqGroupEdit::sgeNotThere);
    EXPECT_EQ(FSeq->RemoveSequence(QStringLiteral("A")), TnSeqGroupEdit::sgeDone);
    EXPECT_EQ(FSeq->RemoveSequence(QStringLiteral("A")), TnSeqGroupEdit::sgeNotThere);

    Corvane::TmEntityList<Quillon::Logic::TmNameSeq> loaded;
    for (const auto& [name, seq] :
        { std::pair { "a", "KKK" }, std::pair { "a", "AAA" }, std::pair { "c", "CC" }, std::pair { "c", "CC" } }) {
        auto& entry = loaded.Instantiate_n_AppendEntityItem();
        entry.Name = QLatin1String(name);
        entry.Seq = QLatin1String(seq);
    }
    // Of the four pairs, a=KKK is already in the group and c=CC appears twice. That leaves a=AAA
    // and c=CC, so 2 are added. A pair is judged by name and sequence together, not by name alone.
    EXPECT_EQ(FSeq->AppendMissingSequences(loaded), 2)
        << "pairs already in the group, or twice in the list, are added once";

    // What is written is what a fresh load reads back.
    TmAESeq reader(FSeq->SeqDataDirectory());
    reader.LoadSeqGroup(QStringLiteral("P"));
    QStringList rows;
    for (int row = 0; row < reader.tblSequence.RecordCount(); ++row)
        rows << reader.tblSequence.Text(row, 0) + u'=' + reader.tblSequence.Text(row, 1);
    EXPECT_EQ(rows, (QStringList { "a=KKK", "a=AAA", "c=CC" }));
    EXPECT_EQ(
        TmAESeq::EditMessage(TnSeqGroupEdit::sgeAlreadyThere), QStringLiteral("The entry is already in the database."));
    EXPECT_EQ(TmAESeq::EditMessage(TnSeqGroupEdit::sgeNotThere), QStringLiteral("The entry is not in the database."));
}

TEST_F(AESeqTest, UnwritableGroupFolderRaisesTheSystemError)
{
    const QString blocker = DataDir() + QStringLiteral("/blocker");
    WriteBytes(blocker, "x");
    // A store whose folder path is a plain file: creating a group must throw EFileError with the
    // group file's name in its message.
    TmAESeq store(blocker);
    try {
        store.NewSeqGroup(QStringLiteral("Peptides"));
        FAIL() << "no error";
    } catch (const Corvane::EFileError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Peptides.Seq")));
    }
}

// A first start finds the sample group; a folder that already holds a group is left as it is.
TEST_F(AESeqTest, TheSampleGroupIsWrittenOnlyIntoAFolderWithoutGroups)
{
    const QString groups = DataDir() + QStringLiteral("/SeqGroups");
    // True means the sample group Default was created in a groups folder without groups.
    ASSERT_TRUE(TmAESeq::CreateSampleSeqGroup(groups));
    FSeq->LoadSeqGroup(QStringLiteral("Default"));
    const auto samples = TmAESeq::SampleSequences();
    ASSERT_EQ(FSeq->tblSequence.RecordCount(), samples.size());
    for (const auto& [name, seq] : samples) {
        SCOPED_TRACE(name.toStdString());
        const int row = FSeq->FindSequenceRow(name);
        ASSERT_GE(row, 0);
        EXPECT_EQ(FSeq->tblSequence.Text(row, 1), seq);
        QString error;
        // Each sample sequence must pass the sequence check.
        EXPECT_TRUE(Quillon::Logic::SeqUtility::SeqCheck(seq, error)) << error.toStdString();
    }

    const QByteArray written = ReadBytes(GroupPath(QStringLiteral("Default")));
    // A second call finds Default already there and creates nothing.
    EXPECT_FALSE(TmAESeq::CreateSampleSeqGroup(groups)) << "the group is there already";
    QFile::remove(GroupPath(QStringLiteral("Default")));
    WriteBytes(GroupPath(QStringLiteral("Mine")), newGroupFile);
    EXPECT_FALSE(TmAESeq::CreateSampleSeqGroup(groups)) << "a user's own group means this is no first start";
    EXPECT_FALSE(QFileInfo::exists(GroupPath(QStringLiteral("Default"))));
    // A groups folder that does not exist gets no sample either.
    EXPECT_FALSE(TmAESeq::CreateSampleSeqGroup(DataDir() + QStringLiteral("/missing")));
    EXPECT_FALSE(written.isEmpty());
}
