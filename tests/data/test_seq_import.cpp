/*
 * Tests the sequence import and the file name rules it relies on. LmFileHelper::IsValidFileName
 * checks group names, and StatusText puts a message on one line. LmSeqImport::LoadImportFile reads
 * a file into text; SplitLines and ParseText cut that text into name and sequence entries,
 * following a TmSeqImportSettings of mode, delimiter and qualifier. FinishImport then adds the
 * entries to a sequence group through a TmAESeq store and saves the group. The finish tests work
 * in the DataFolderFixture's data folder: MakeGroup writes a starting group and Rows reads back
 * the group that is open, and the tests check both the returned counts and the bytes of the group
 * file.
 */
#include "Definition.h"
#include "FileHelper.h"
#include "data/SeqImport.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <gtest/gtest.h>

using namespace Quillon::Database;
using Corvane::LmFileHelper;
using Quillon::Logic::TmNameSeq;
using Quillon::Test::ReadBytes;
using Quillon::Test::WriteBytes;

namespace {

// Every refused-name message ends with this text; the cases build their expected message by
// putting the offending characters in front of it.
const QString cannotBeUsed = QStringLiteral(" Can Not Be Used In File Name. ");

// Each entry becomes one "name|sequence" string, so a single comparison covers both fields and
// their order.
QStringList entries(const Corvane::TmEntityList<TmNameSeq>& list)
{
    QStringList result;
    for (const TmNameSeq& entry : list)
        result << entry.Name + u'|' + entry.Seq;
    return result;
}

// The qualifier defaults to an empty string, which means fields are not wrapped.
QStringList parse(const QString& text, TnSeqImportMode mode, const QString& delimiter, const QString& qualifier = {})
{
    Corvane::TmEntityList<TmNameSeq> list;
    LmSeqImport::ParseText(text, { mode, delimiter, qualifier }, list);
    return entries(list);
}

constexpr auto Pair = TnSeqImportMode::simNameSeqPair;
constexpr auto SeqOnly = TnSeqImportMode::simSeqOnly;

} // namespace

TEST(FileNameRuleTest, RefusedNamesListEachForbiddenCharacterInOrder)
{
    struct Case
    {
        const char* Name;
        QString Error;
    };
    // Each forbidden character is listed once per occurrence, in order, with a blank after it, so
    // "x..y" gives ". . " before the fixed text.
    const Case cases[] = {
        { "", QStringLiteral("File Name Can Not Be Empty. ") },
        { "Pep.tides", QStringLiteral(". ") + cannotBeUsed },
        { "a/b:c", QStringLiteral("/ : ") + cannotBeUsed },
        { "x..y", QStringLiteral(". . ") + cannotBeUsed },
        { "\"q\"", QStringLiteral("\" \" ") + cannotBeUsed },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QString error;
        EXPECT_FALSE(LmFileHelper::IsValidFileName(QString::fromUtf8(c.Name), error));
        EXPECT_EQ(error, c.Error);
    }
    // Each character of the forbidden set is tried alone in the middle of a name and gives its own
    // one-character message.
    for (const QChar c : QStringLiteral("\"'*+,./:;<=>[\\]|")) {
        SCOPED_TRACE(QString(c).toStdString());
        QString error;
        EXPECT_FALSE(LmFileHelper::IsValidFileName(QStringLiteral("ab") + c + QStringLiteral("cd"), error));
        EXPECT_EQ(error, c + QStringLiteral(" ") + cannotBeUsed);
    }
}

TEST(FileNameRuleTest, BlanksQuestionMarksAndNonAsciiAreAccepted)
{
    for (const QString& name : { QStringLiteral("My group ?"), QStringLiteral("Pept\u00efde (2)"),
             QStringLiteral("tab\there"), QStringLiteral("a-b_c~!@#$%^&{}`"), QStringLiteral(" ") }) {
        SCOPED_TRACE(name.toStdString());
        // The error starts out as "stale", so an accepted name is shown to clear it.
        QString error = QStringLiteral("stale");
        EXPECT_TRUE(LmFileHelper::IsValidFileName(name, error));
        EXPECT_TRUE(error.isEmpty());
    }
}

TEST(FileNameRuleTest, StatusTextPutsTheLinesOnOneLine)
{
    // Each CR and each LF becomes one blank, so CR LF gives two blanks, and a lone CR or LF gives
    // one.
    EXPECT_EQ(LmFileHelper::StatusText(QStringLiteral("a\r\nb")), QStringLiteral("a  b"));
    EXPECT_EQ(LmFileHelper::StatusText(QStringLiteral("a\rb\nc\r\n")), QStringLiteral("a b c  "));
    EXPECT_EQ(LmFileHelper::StatusText(QStringLiteral("\n\r")), QStringLiteral("  ")) << "LF then CR is no CR LF";
}

TEST(SeqImportParseTest, LinesEndAtCrLfLoneCrAndLoneLf)
{
    EXPECT_EQ(LmSeqImport::SplitLines(QStringLiteral("a\r\nb\rc\nd")), (QStringList { "a", "b", "c", "d" }));
    // "\n\r\n" is a lone LF followed by a CR LF: two line ends, with an empty line between them. A
    // final line end adds no empty line after it.
    EXPECT_EQ(LmSeqImport::SplitLines(QStringLiteral("a\n\r\nb\n")), (QStringList { "a", "", "b" }));
    // Two lone CRs give two empty lines, and empty text gives no lines at all.
    EXPECT_EQ(LmSeqImport::SplitLines(QStringLiteral("\r\r")), (QStringList { "", "" }));
    EXPECT_TRUE(LmSeqImport::SplitLines(QString()).isEmpty());
}

TEST(SeqImportParseTest, PairsAreCutAsTheDelimiterAndQualifierSay)
{
    struct Case
    {
        const char* Name;
        QString Text;
        QString Delimiter;
        QString Qualifier;
        QStringList Expected;
    };
    // Only a line cut into exactly two pieces becomes an entry. An empty name or an empty sequence
    // is still kept, and a blank line is dropped. In qualifier mode an unwrapped line stays one
    // piece, a trailing delimiter adds a third, empty piece, and doubled qualifiers inside a field
    // are kept as they are. With "::" as the delimiter, "n2:AGK" is one piece, and with a blank as
    // the delimiter, "n 2 AGK" gives three pieces.
    const Case cases[] = {
        { "quoted pair; three fields skipped", "\"A1\",\"AGK\"\r\n\"x\",\"y\",\"z\"\r\n\"B2\",\"GG\"", ",", "\"",
            { "A1|AGK", "B2|GG" } },
        { "delimiter inside a qualified field stays", "\"a,b\",\"K(Boc)\"", ",", "\"", { "a,b|K(Boc)" } },
        { "a doubled qualifier inside a field stays as it is", "\"say \"\"hi\"\"\",\"AG\"", ",", "\"",
            { "say \"\"hi\"\"|AG" } },
        { "an unqualified line in qualifier mode is one piece", "A1,AGK", ",", "\"", {} },
        { "a line ending in qualifier and delimiter has three pieces", "\"A1\",\"AGK\",", ",", "\"", {} },
        { "two-character qualifier", "''n'',''s''", ",", "''", { "n|s" } },
        { "semicolon; other field counts skipped", "n1;AGK\nsingle\na;b;c\n;empty name\nn2;", ";", "",
            { "n1|AGK", "|empty name", "n2|" } },
        { "tab", "n1\tH-Ala-OH\r\n\r\nn2\tGG", "\t", "", { "n1|H-Ala-OH", "n2|GG" } },
        { "space", "n1 AGK\nn 2 AGK", " ", "", { "n1|AGK" } },
        { "longer delimiter", "n1::AGK\nn2:AGK", "::", "", { "n1|AGK" } },
        { "mixed line ends", "a,1\rb,2\r\nc,3\nd,4", ",", "", { "a|1", "b|2", "c|3", "d|4" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(parse(c.Text, Pair, c.Delimiter, c.Qualifier), c.Expected);
    }
}

TEST(SeqImportParseTest, SequenceOnlyNamesAcceptedLinesAndIgnoresTheFieldDelimiter)
{
    // Each non-empty line is taken whole, commas included. Names are numbered Seq_1, Seq_2 and so
    // on by accepted lines only, so the blank line uses up no number.
    EXPECT_EQ(parse(QStringLiteral("AGK\r\n\r\nH-Gly,Ala-OH\nGG\n"), SeqOnly, QStringLiteral(",")),
        (QStringList { "Seq_1|AGK", "Seq_2|H-Gly,Ala-OH", "Seq_3|GG" }));
    // The qualifier is still stripped in this mode, even though no delimiter is given.
    EXPECT_EQ(parse(QStringLiteral("'AGK'\r\n'GG'"), SeqOnly, QString(), QStringLiteral("'")),
        (QStringList { "Seq_1|AGK", "Seq_2|GG" }));
}

TEST(SeqImportParseTest, WithoutADelimiterNothingIsParsed)
{
    const TmSeqImportSettings pair { Pair, QString(), QString() };
    // Name and sequence pairs need a delimiter, and without one ParseText yields nothing, while
    // the sequence-only mode reports one because it cuts only at line ends.
    EXPECT_FALSE(pair.HasDelimiter());
    EXPECT_TRUE(parse(QStringLiteral("a,b\nab"), Pair, QString()).isEmpty());
    const TmSeqImportSettings seqOnly { SeqOnly, QString(), QString() };
    EXPECT_TRUE(seqOnly.HasDelimiter()) << "sequence only cuts at line ends";
}

class SeqImportFileTest : public ::testing::Test
{
protected:
    QString Path(const char* name) const { return FDir.filePath(QLatin1String(name)); }
    // A fresh temporary folder for each test, removed with the fixture.
    QTemporaryDir FDir;
};

TEST_F(SeqImportFileTest, RefusedFilesSayWhy)
{
    // The file holds only blanks, tabs and line ends, which counts as empty.
    WriteBytes(Path("blank.txt"), " \r\n\t\n  ");
    QDir().mkpath(Path("folder.txt"));
    struct Case
    {
        QString File;
        QString Error;
    };
    // An empty or blank name is refused before any lookup. A path that is no regular file, such as
    // a folder or a device, gets the same error as a missing file.
    const Case cases[] = {
        { QString(), LmSeqImport::FileNameEmptyText },
        { QStringLiteral("  "), LmSeqImport::FileNameEmptyText },
        { Path("missing.txt"), LmSeqImport::FileNotExistText },
        { Path("folder.txt"), LmSeqImport::FileNotExistText },
        { QStringLiteral("/dev/zero"), LmSeqImport::FileNotExistText },
        { Path("blank.txt"), LmSeqImport::FileEmptyText },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File.toStdString());
        QString text;
        QString error;
        EXPECT_FALSE(LmSeqImport::LoadImportFile(c.File, text, error));
        EXPECT_EQ(error, c.Error);
    }
}

TEST_F(SeqImportFileTest, TextIsUtf8WithBadBytesReplacedUnlessAByteOrderMarkSaysOtherwise)
{
    QString text;
    QString error;
    // The file starts with a UTF-8 byte order mark. The two invalid bytes in the second name each
    // become one U+FFFD. They are not read as a byte order mark, because they are not at the start
    // of the file.
    WriteBytes(Path("utf8.csv"),
        "\xEF\xBB\xBF"
        "caf\xC3\xA9,AGK\nbad\xFF\xFE,GG\n");
    ASSERT_TRUE(LmSeqImport::LoadImportFile(Path("utf8.csv"), text, error));
    EXPECT_EQ(parse(text, Pair, QStringLiteral(",")),
        (QStringList { QStringLiteral("caf\u00e9|AGK"), QStringLiteral("bad\uFFFD\uFFFD|GG") }))
        << "the mark is dropped, so the first name is clean";

    const QString utf16 = QStringLiteral("\uFEFFn\u00e9,AGK\r\n");
    // The raw UTF-16 units are written in the host's byte order, and the leading mark makes the
    // loader decode UTF-16 instead of UTF-8.
    WriteBytes(Path("utf16.csv"), QByteArray(reinterpret_cast<const char*>(utf16.utf16()), utf16.size() * 2));
    ASSERT_TRUE(LmSeqImport::LoadImportFile(Path("utf16.csv"), text, error));
    EXPECT_EQ(parse(text, Pair, QStringLiteral(",")), QStringList { QStringLiteral("n\u00e9|AGK") });
}

// Files that are not text at all must give whatever lines they happen to hold, never a crash or a hang.
TEST_F(SeqImportFileTest, BinaryAndHugeLineFilesParse)
{
    QByteArray binary;
    for (int round = 0; round < 64; ++round)
        for (int b = 0; b < 256; ++b)
            binary.append(static_cast<char>((b * 7 + round) & 0xFF));
    WriteBytes(Path("binary.bin"), binary);
    QString text;
    QString error;
    ASSERT_TRUE(LmSeqImport::LoadImportFile(Path("binary.bin"), text, error));
    for (const QString& delimiter : { QStringLiteral(","), QStringLiteral("\t"), QStringLiteral(" ") }) {
        Corvane::TmEntityList<TmNameSeq> list;
        LmSeqImport::ParseText(text, { Pair, delimiter, QStringLiteral("\"") }, list);
        LmSeqImport::ParseText(text, { SeqOnly, delimiter, QString() }, list);
        // The list collects entries from both parses for each delimiter, and at least one line has
        // to yield an entry.
        EXPECT_GT(list.Count(), 0);
    }

    QByteArray huge(20 * 1024 * 1024, 'A');
    huge.append(",GG\r\nn,AGK");
    WriteBytes(Path("huge.csv"), huge);
    ASSERT_TRUE(LmSeqImport::LoadImportFile(Path("huge.csv"), text, error));
    Corvane::TmEntityList<TmNameSeq> list;
    LmSeqImport::ParseText(text, { Pair, QStringLiteral(","), QString() }, list);
    ASSERT_EQ(list.Count(), 2);
    // The first name is the whole 20 × 1024 × 1024 = 20971520-character run of 'A', with nothing
    // cut off.
    EXPECT_EQ(list[0].Name.size(), 20 * 1024 * 1024);
    EXPECT_EQ(list[1].Name, QStringLiteral("n"));
}

namespace {

class SeqImportFinishTest : public Quillon::Test::DataFolderFixture
{
protected:
    QString GroupPath(const QString& name) const
    {
        return DataDir() + QStringLiteral("/SeqGroups/") + name + QStringLiteral(".Seq");
    }

    /** Writes a group holding the given name|sequence rows. */
    void MakeGroup(const QString& group, const QStringList& rows)
    {
        // NewSeqGroup creates the group file and LoadSeqGroup opens it. Each row is split at its
        // first '|', so column 0 gets the name and column 1 the rest of the row.
        FSeq->NewSeqGroup(group);
        FSeq->LoadSeqGroup(group);
        for (const QString& row : rows) {
            const int r = FSeq->tblSequence.AppendRow();
            FSeq->tblSequence.SetText(r, 0, row.section(u'|', 0, 0));
            FSeq->tblSequence.SetText(r, 1, row.section(u'|', 1));
        }
        // Marks the table as changed, so that SaveSeqGroup has a change to write.
        FSeq->tblSequence.SetChangeMark(1);
        FSeq->SaveSeqGroup();
    }

    QStringList Rows()
    {
        QStringList rows;
        for (int r = 0; r < FSeq->tblSequence.RecordCount(); ++r)
            rows << FSeq->tblSequence.Text(r, 0) + u'|' + FSeq->tblSequence.Text(r, 1);
        return rows;
    }

    static Corvane::TmEntityList<TmNameSeq> List(const QString& text, TnSeqImportMode mode)
    {
        Corvane::TmEntityList<TmNameSeq> list;
        // Parses with a comma as delimiter and no qualifier, the same settings for every finish
        // test.
        LmSeqImport::ParseText(text, { mode, QStringLiteral(","), QString() }, list);
        return list;
    }
};

} // namespace

TEST_F(SeqImportFinishTest, SequenceOnlyNamesSkipTheTakenNumbersAndNeverGoBack)
{
    // Seq_1 and Seq_3 are taken, so the three new lines get Seq_2, Seq_4 and Seq_5. The counter
    // skips a taken number and moves only forward.
    MakeGroup(QStringLiteral("G"), { "Seq_1|AAA", "Seq_3|CCC" });
    const auto result = LmSeqImport::FinishImport(
        *FSeq, QStringLiteral("G"), false, SeqOnly, List(QStringLiteral("KKK\nLLL\nMMM\n"), SeqOnly));
    EXPECT_TRUE(result.Done);
    EXPECT_EQ(result.Added, 3);
    FSeq->LoadSeqGroup(QStringLiteral("G"));
    // The group is read back in name order, which places Seq_2 between Seq_1 and Seq_3.
    EXPECT_EQ(Rows(), (QStringList { "Seq_1|AAA", "Seq_2|KKK", "Seq_3|CCC", "Seq_4|LLL", "Seq_5|MMM" }));
}

TEST_F(SeqImportFinishTest, PairsWhoseNameTheGroupHoldsAreSkipped)
{
    MakeGroup(QStringLiteral("G"), { "A1|AGK" });
    const auto result = LmSeqImport::FinishImport(*FSeq, QStringLiteral("G"), false, Pair,
        List(QStringLiteral("A1,CHANGED\nB2,GG\nB2,twice\na1,other case\n"), Pair));
    EXPECT_EQ(result.Added, 2);
    EXPECT_EQ(result.Skipped, 2);
    FSeq->LoadSeqGroup(QStringLiteral("G"));
    // Rows are sorted ignoring case, so "A1" comes before "a1" and both come before "B2".
    EXPECT_EQ(Rows(), (QStringList { "A1|AGK", "a1|other case", "B2|GG" }));
}

// Names longer than the column are stored cut; two of them must not end up as one name twice.
TEST_F(SeqImportFinishTest, LongNamesAreComparedAsStored)
{
    // Each name is the stem plus one digit, 101 characters in all. The NAME column is 100 wide, so
    // both names are cut to the same 100 'n' characters.
    const QString stem(100, u'n');
    MakeGroup(QStringLiteral("G"), {});
    const auto result = LmSeqImport::FinishImport(*FSeq, QStringLiteral("G"), false, Pair,
        List(stem + QStringLiteral("1,AG\n") + stem + QStringLiteral("2,GG\n"), Pair));
    EXPECT_EQ(result.Added, 1);
    EXPECT_EQ(result.Skipped, 1);
}

TEST_F(SeqImportFinishTest, ANewGroupIsCreatedAndWrittenSorted)
{
    const auto result = LmSeqImport::FinishImport(
        *FSeq, QStringLiteral("Fresh"), true, Pair, List(QStringLiteral("b2,AGK\nA1,H-Ala&Gly<OH\n"), Pair));
    EXPECT_TRUE(result.Done);
    EXPECT_EQ(FSeq->CurrentSeqGroupName(), QStringLiteral("Fresh"));
    // "A1" is written before "b2" because the sort ignores case, and the '&' and '<' of the
    // sequence are escaped as entities.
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
          "    <Qlon_Field>H-Ala&amp;Gly&lt;OH</Qlon_Field>\r\n"
          "  </Qlon_Row>\r\n"
          "  <Qlon_Row>\r\n"
          "    <Qlon_Field>b2</Qlon_Field>\r\n"
          "    <Qlon_Field>AGK</Qlon_Field>\r\n"
          "  </Qlon_Row>\r\n"
          "</Qlon_Table>\r\n"
          "</Qlon_Database>";
    EXPECT_EQ(ReadBytes(GroupPath(QStringLiteral("Fresh"))), expected);

    // "New" on a group that exists uses it as it is.
    const auto again
        = LmSeqImport::FinishImport(*FSeq, QStringLiteral("Fresh"), true, Pair, List(QStringLiteral("C3,KK\n"), Pair));
    // The existing group keeps its two rows and gains "C3", which makes three.
    EXPECT_EQ(again.Added, 1);
    FSeq->LoadSeqGroup(QStringLiteral("Fresh"));
    EXPECT_EQ(FSeq->tblSequence.RecordCount(), 3);
}

// Loading a missing group keeps the open one in memory; the import must not pour into that one.
TEST_F(SeqImportFinishTest, AGroupDeletedBehindTheProgramsBackIsRefusedAndTheOpenGroupIsUntouched)
{
    MakeGroup(QStringLiteral("Open"), { "A1|AGK" });
    MakeGroup(QStringLiteral("Gone"), {});
    FSeq->LoadSeqGroup(QStringLiteral("Open"));
    const QByteArray openBefore = ReadBytes(GroupPath(QStringLiteral("Open")));
    // The file is removed while "Open" is still the open group.
    ASSERT_TRUE(QFile::remove(GroupPath(QStringLiteral("Gone"))));

    const auto result
        = LmSeqImport::FinishImport(*FSeq, QStringLiteral("Gone"), false, Pair, List(QStringLiteral("B2,GG\n"), Pair));
    // The import is refused with a warning. "Open" stays the open group with its rows, its file
    // keeps its bytes, and no "Gone" file is made again.
    EXPECT_FALSE(result.Done);
    ASSERT_EQ((*FBoxes)->Boxes.size(), 1);
    EXPECT_EQ((*FBoxes)->Boxes[0].Caption, QStringLiteral("Warning"));
    EXPECT_EQ((*FBoxes)->Boxes[0].Text, QStringLiteral("Sequence group file: Gone not found."));
    EXPECT_EQ(FSeq->CurrentSeqGroupName(), QStringLiteral("Open"));
    EXPECT_EQ(Rows(), QStringList { "A1|AGK" });
    EXPECT_EQ(ReadBytes(GroupPath(QStringLiteral("Open"))), openBefore);
    EXPECT_FALSE(QFileInfo::exists(GroupPath(QStringLiteral("Gone"))));

    // An empty name (the group list of an empty folder) is no group either, and makes no stray file.
    EXPECT_FALSE(LmSeqImport::FinishImport(*FSeq, QString(), true, Pair, List(QStringLiteral("B2,GG\n"), Pair)).Done);
    EXPECT_EQ(FSeq->CurrentSeqGroupName(), QStringLiteral("Open"));
    // The data folder itself must hold no group file afterwards.
    EXPECT_EQ(QDir(DataDir()).entryList({ QStringLiteral("*.Seq") }, QDir::Files), QStringList());
}

TEST_F(SeqImportFinishTest, AnUnwritableGroupFolderRaisesTheSystemError)
{
    const QString blocker = DataDir() + QStringLiteral("/blocker");
    // A plain file sits where the store expects its folder, so no group file can be created under
    // it. FinishImport throws EFileError, and the file keeps its contents.
    WriteBytes(blocker, "x");
    TmAESeq store(blocker);
    EXPECT_THROW((void)LmSeqImport::FinishImport(
                     store, QStringLiteral("New"), true, Pair, List(QStringLiteral("B2,GG\n"), Pair)),
        Corvane::EFileError);
    EXPECT_EQ(ReadBytes(blocker), "x");
}
