// Damaged database and group files, and writes that fail part-way: whatever happens, the user's file keeps
// every byte until a whole new text replaces it, and nothing that was read or changed is lost.
#include "Definition.h"
#include "FileHelper.h"
#include "XmlHelper.h"
#include "data/AEDB.h"
#include "data/AEHelper.h"
#include "data/AESeq.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace Quillon::Database;
using Corvane::LmFileHelper;
using Corvane::LmXmlHelper;
using Quillon::Test::ReadBytes;
using Quillon::Test::ScopedStepFault;
using Quillon::Test::ScopedWriteFault;
using Quillon::Test::WriteBytes;

namespace {

// Reads one prepared damaged file from the folder the build passes in QUILLON_BROKEN_DIR; a
// missing file shows up as empty bytes.
QByteArray brokenFile(const char* name)
{
    return ReadBytes(QStringLiteral(QUILLON_BROKEN_DIR "/") + QLatin1String(name));
}

// Flattens the table row by row, each row in column order, so comparing two results checks every
// value and its place, though not how they split into rows.
QStringList cells(const TmMemoryData& table)
{
    QStringList result;
    for (int row = 0; row < table.RecordCount(); ++row)
        for (int col = 0; col < table.FieldCount(); ++col)
            result << table.Text(row, col);
    return result;
}

// Takes column 0 of each row in table order; the tests use it as the row's name.
QStringList keys(const TmMemoryData& table)
{
    QStringList result;
    for (int row = 0; row < table.RecordCount(); ++row)
        result << table.Text(row, 0);
    return result;
}

class BrokenFilesTest : public Quillon::Test::DataFolderFixture
{
protected:
    // Stores are not created at setup, so each test first writes the file it needs and then calls
    // CreateStores, which reads it.
    BrokenFilesTest() { FCreateOnSetUp = false; }

    // For example "G" gives DataDir()/SeqGroups/G.Seq.
    [[nodiscard]] QString GroupPath(const QString& name) const
    {
        return DataDir() + QStringLiteral("/SeqGroups/") + name + QStringLiteral(".Seq");
    }
    // Hidden files are included and both folders are listed, so a temporary or copied file left by
    // a failing write changes the result.
    [[nodiscard]] QStringList FolderEntries() const
    {
        return QDir(DataDir()).entryList(QDir::Files | QDir::Hidden)
            + QDir(DataDir() + QStringLiteral("/SeqGroups")).entryList(QDir::Files | QDir::Hidden);
    }
    // Joining the lines lets one contains() search the whole report.
    [[nodiscard]] QString Report() const { return FDB->LoadReport().join(u'\n'); }
};

} // namespace

TEST_F(BrokenFilesTest, EachBrokenDatabaseLoadsWhatItCanSaysWhatItCouldNotAndKeepsItsBytes)
{
    struct Case
    {
        const char* File;
        const char* Reported; // a part of the report
        QStringList DerivKeys; // tblDeriv as it loads (sorted)
        // A case can leave this empty to skip the row-count check.
        std::optional<int> DigestRows; // tblDigest's rows, when they say something
    };
    const QStringList four { "Ethyl", "Formyl", "Methyl", "Nitro" };
    // cut-in-rows keeps the 2 tblDigest rows read before the cut, while cut-in-schema cannot read
    // tblDigest's columns and uses the built-in table's 18 rows. The text cases show Latin-1,
    // stray bytes and UTF-16 all decoded so that "Méthyl" reads back.
    const Case cases[] = {
        { "cut-in-rows.DB", "tblDigest: the table is not closed", four, 2 },
        { "cut-in-schema.DB", "tblDigest: the built-in table is used for this run", four, 18 },
        { "latin1.DB", "The file is not UTF-8 text; it was read as Latin-1",
            { "Formyl", QStringLiteral("M\u00e9thyl") }, 4 },
        { "stray-byte.DB", "The file holds bytes that are not UTF-8",
            { QStringLiteral("Form\uFFFDyl"), QStringLiteral("M\u00e9thyl") }, 4 },
        { "utf16.DB", "The file is UTF-16 text, not UTF-8", { "Formyl", QStringLiteral("M\u00e9thyl") }, 4 },
        { "bad-value.DB", "tblDeriv: reading stopped at row 2", { "Methyl" }, 4 },
        { "unknown-type.DB", "tblDeriv: the table's columns could not be read", {}, 4 },
        { "wrong-width.DB", "tblDeriv: 1 row(s) with a wrong number of fields were skipped", { "Ethyl", "Methyl" }, 4 },
        { "unclosed-middle.DB", "tblDeriv: the table is not closed", four, 4 },
        { "not-a-document.DB", "The file holds no database document", {}, 18 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        const QByteArray original = brokenFile(c.File);
        ASSERT_FALSE(original.isEmpty());
        WriteBytes(DatabasePath(), original);
        CreateStores();
        EXPECT_TRUE(Report().contains(QLatin1String(c.Reported))) << Report().toStdString();
        EXPECT_TRUE(FDB->LoadReportText().contains(QStringLiteral("could not be read completely")));
        // These two leave tblDeriv closed or replaced, so their tblDeriv is checked after the
        // loop.
        if (QLatin1String(c.File) != QLatin1String("unknown-type.DB")
            && QLatin1String(c.File) != QLatin1String("not-a-document.DB"))
            EXPECT_EQ(keys(FDB->tblDeriv), c.DerivKeys);
        if (c.DigestRows)
            EXPECT_EQ(FDB->tblDigest.RecordCount(), *c.DigestRows);
        // Tables absent from a damaged file are filled from the built-in document, whose tblAmino
        // has 81 rows and tblElement 84.
        EXPECT_EQ(FDB->tblAmino.RecordCount(), 81) << "a table the file lacks comes from the built-in document";
        EXPECT_EQ(FDB->tblElement.RecordCount(), 84);
        // Loading a damaged file must not write it.
        EXPECT_EQ(FDB->FileWriteCount(), 0);
        // Stores are destroyed before the bytes are read, so a write made at teardown would fail
        // the check too.
        DestroyStores();
        EXPECT_EQ(ReadBytes(DatabasePath()), original) << "the user's file keeps every byte";
        // Loading alone makes no copy; the copy comes only with the first write.
        EXPECT_FALSE(QFileInfo::exists(DatabasePath() + QStringLiteral(".DAMAGED")));
    }

    // A whole table whose columns do not read stays closed, as in a sound file; not-a-document has no table.
    WriteBytes(DatabasePath(), brokenFile("unknown-type.DB"));
    CreateStores();
    EXPECT_FALSE(FDB->tblDeriv.Active());
    DestroyStores();
    WriteBytes(DatabasePath(), brokenFile("not-a-document.DB"));
    CreateStores();
    // A file with no database document gets the built-in tblDeriv, which has 36 rows.
    EXPECT_EQ(FDB->tblDeriv.RecordCount(), 36);
}

TEST_F(BrokenFilesTest, TheFirstChangeKeepsTheDamagedFileAndWritesAWholeNewOne)
{
    const QByteArray original = brokenFile("cut-in-rows.DB");
    WriteBytes(DatabasePath(), original);
    CreateStores();
    ASSERT_FALSE(FDB->LoadReport().isEmpty());
    const int row = FDB->tblDeriv.Locate(QStringLiteral("Nitro"));
    ASSERT_GE(row, 0);
    FDB->tblDeriv.SetText(row, 1, QStringLiteral("45"));
    // Marking the table changed makes PostModifiedTable write; for a damaged file it first keeps
    // the old bytes as a .DAMAGED copy and then clears the load report.
    FDB->tblDeriv.SetChangeMark(1);
    FDB->PostModifiedTable();
    EXPECT_EQ(FDB->DamagedCopyPathName(), DatabasePath() + QStringLiteral(".DAMAGED"));
    EXPECT_EQ(ReadBytes(DatabasePath() + QStringLiteral(".DAMAGED")), original);
    EXPECT_TRUE(FDB->LoadReport().isEmpty());
    // Snapshots of memory, compared after reload to show the rewrite lost nothing.
    const QStringList deriv = cells(FDB->tblDeriv);
    const QStringList digest = cells(FDB->tblDigest);
    const QStringList amino = cells(FDB->tblAmino);
    DestroyStores();

    // The new file is whole: it loads without a report, with what was in memory, and is not written at load.
    CreateStores();
    EXPECT_TRUE(FDB->LoadReport().isEmpty()) << FDB->LoadReportText().toStdString();
    EXPECT_EQ(FDB->FileWriteCount(), 0);
    EXPECT_EQ(cells(FDB->tblDeriv), deriv);
    EXPECT_EQ(cells(FDB->tblDigest), digest) << "the rows read before the cut are kept";
    EXPECT_EQ(cells(FDB->tblAmino), amino);
    DestroyStores();

    // Damaged again later: the earlier copy stays, the new one takes the next name.
    WriteBytes(DatabasePath(), brokenFile("latin1.DB"));
    CreateStores();
    // A mark alone, with no changed value, is enough to rewrite the file.
    FDB->tblDeriv.SetChangeMark(1);
    FDB->PostModifiedTable();
    EXPECT_EQ(FDB->DamagedCopyPathName(), DatabasePath() + QStringLiteral(".DAMAGED2"));
    EXPECT_EQ(ReadBytes(DatabasePath() + QStringLiteral(".DAMAGED")), original);
    EXPECT_EQ(ReadBytes(DatabasePath() + QStringLiteral(".DAMAGED2")), brokenFile("latin1.DB"));
    EXPECT_TRUE(ReadBytes(DatabasePath()).contains(QStringLiteral("M\u00e9thyl").toUtf8())) << "written back as UTF-8";
}

TEST_F(BrokenFilesTest, WideAndCutDocumentsGeneratedFromTheDefaultLoadWithoutLoss)
{
    // A table of 10 000 columns: the row of that width loads, the one a field short is skipped and reported.
    QString wide = QStringLiteral("<Qlon_Table Name=\"tblDeriv\">\r\n<Qlon_Schema>\r\n");
    QString full;
    // Each column is Ci of type ftString, size 10; full holds one field per column, v0 to v9999.
    for (int col = 0; col < 10000; ++col) {
        wide += QStringLiteral(
            "<Qlon_ColumnDef><Qlon_DefName>C%1</Qlon_DefName><Qlon_DefType>ftString</Qlon_DefType>"
            "<Qlon_DefSize>10</Qlon_DefSize><Qlon_DefRequired>False</Qlon_DefRequired></Qlon_ColumnDef>\r\n")
                    .arg(col);
        full += QStringLiteral("<Qlon_Field>v%1</Qlon_Field>").arg(col);
    }
    // Cutting at the last field tag leaves 9999 fields, one short of the schema.
    const QString shortRow = full.left(full.lastIndexOf(QStringLiteral("<Qlon_Field>")));
    wide += QStringLiteral("</Qlon_Schema>\r\n<Qlon_Row>") + full + QStringLiteral("</Qlon_Row>\r\n<Qlon_Row>")
        + shortRow + QStringLiteral("</Qlon_Row>\r\n</Qlon_Table>");
    const QString defaults = TmAEDB::DefaultDocument();
    const QString open = TmAEHelper::TableOpenTag(QStringLiteral("tblDeriv"));
    // The test relies on SetTag putting wide in place of the default tblDeriv element, so every
    // other table stays as the default gives it and the report names only tblDeriv.
    const QByteArray wideFile = LmXmlHelper::SetTag(open, TmAEHelper::TableCloseTag(), defaults, wide).toUtf8();
    WriteBytes(DatabasePath(), wideFile);
    CreateStores();
    EXPECT_EQ(FDB->tblDeriv.FieldCount(), 10000);
    EXPECT_EQ(FDB->tblDeriv.RecordCount(), 1);
    EXPECT_EQ(FDB->tblDeriv.Text(0, 9999), QStringLiteral("v9999"));
    EXPECT_EQ(Report(), QStringLiteral("tblDeriv: 1 row(s) with a wrong number of fields were skipped."));
    DestroyStores();
    EXPECT_EQ(ReadBytes(DatabasePath()), wideFile);

    // The default document cut anywhere: never written at load, every loadable table open, the tables before
    // the cut exactly as the whole document gives them.
    WriteBytes(DatabasePath(), defaults.toUtf8());
    CreateStores();
    const QStringList wholeDeriv = cells(FDB->tblDeriv);
    DestroyStores();
    const QByteArray bytes = defaults.toUtf8();
    // Cuts fall at 101, 4090, 8079 and so on every 3989 bytes, spreading over the whole document
    // without trying each byte.
    for (qsizetype cut = 101; cut < bytes.size(); cut += 3989) {
        SCOPED_TRACE(cut);
        const QByteArray truncated = bytes.left(cut);
        WriteBytes(DatabasePath(), truncated);
        CreateStores();
        // Every loadable table must be open after any cut, its rows coming from the built-in
        // document where the file lacks them.
        for (TmMemoryData* table : FDB->Tables())
            if (TmAEDB::IsLoadableTable(*table))
                EXPECT_TRUE(table->Active()) << table->TableName().toStdString();
        // Once the cut lies past the start of tblDeriv's closing tag, its rows must match those of
        // the whole document.
        const qsizetype derivEnd = bytes.indexOf("</Qlon_Table>", bytes.indexOf("<Qlon_Table Name=\"tblDeriv\">"));
        if (cut > derivEnd)
            EXPECT_EQ(cells(FDB->tblDeriv), wholeDeriv);
        // Any cut before the end leaves the document unclosed, so a report is always expected.
        EXPECT_FALSE(FDB->LoadReport().isEmpty());
        DestroyStores();
        EXPECT_EQ(ReadBytes(DatabasePath()), truncated);
    }
}

TEST_F(BrokenFilesTest, ABrokenGroupOpensWithTheSequencesItHoldsAndIsKeptBeforeItIsWritten)
{
    CreateStores();
    struct Case
    {
        const char* File;
        QStringList Names;
        const char* Reported;
    };
    const Case cases[] = {
        { "cut-group.Seq", { "Angiotensin II", "Bradykinin", QStringLiteral("Caf\u00e9 peptide") },
            "the table is not closed" },
        { "latin1-group.Seq", { "Angiotensin II", "Bradykinin", QStringLiteral("Caf\u00e9 peptide"), "Leu-Enkephalin" },
            "read as Latin-1" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        const QByteArray original = brokenFile(c.File);
        // completeBaseName drops the extension, so "cut-group.Seq" gives "cut-group".
        const QString name = QFileInfo(QLatin1String(c.File)).completeBaseName();
        WriteBytes(GroupPath(name), original);
        (*FBoxes)->Boxes.clear();
        FSeq->LoadSeqGroup(name);
        EXPECT_EQ(FSeq->CurrentSeqGroupName(), name);
        EXPECT_EQ(keys(FSeq->tblSequence), c.Names);
        // Both files hold "AGK & more" in the third row, showing the escaped ampersand decodes.
        EXPECT_EQ(FSeq->tblSequence.Text(2, 1), QStringLiteral("AGK & more"));
        ASSERT_EQ((*FBoxes)->Boxes.size(), 1);
        EXPECT_EQ((*FBoxes)->Boxes[0].Caption, QStringLiteral("Warning"));
        EXPECT_TRUE((*FBoxes)->Boxes[0].Text.contains(QLatin1String(c.Reported)))
            << (*FBoxes)->Boxes[0].Text.toStdString();
        EXPECT_EQ(ReadBytes(GroupPath(name)), original) << "loading leaves the file as it is";

        // The first write of a damaged group keeps its old bytes as a .DAMAGED copy before
        // writing.
        ASSERT_EQ(FSeq->AddSequence(QStringLiteral("Added"), QStringLiteral("GGG")), TnSeqGroupEdit::sgeDone);
        EXPECT_EQ(ReadBytes(GroupPath(name) + QStringLiteral(".DAMAGED")), original);
        // A separate TmAESeq reads the written file afresh, so the check covers the disk, not
        // memory.
        TmAESeq reread(DataDir() + QStringLiteral("/SeqGroups"));
        reread.LoadSeqGroup(name);
        EXPECT_FALSE(reread.CurrentSeqGroupDamaged());
        // "Added" sorts before "Angiotensin II", so it comes first.
        EXPECT_EQ(keys(reread.tblSequence), QStringList { "Added" } + c.Names);
    }
}

TEST_F(BrokenFilesTest, ADatabaseWriteThatFailsAtAnyByteLeavesTheOldFileAndTheChangeMarked)
{
    // A small database, so that every byte position of the write can be failed.
    const QString defaults = TmAEDB::DefaultDocument();
    QString small = QStringLiteral("<Qlon_Database Name=\"Quillon60\">\r\n");
    // Each of the seven tables is cut to its schema and first two rows, so the whole file is small
    // enough to fail at every byte.
    for (const char* name : { "tblAmino", "tblDigest", "tblElement", "tbl321", "tblDeriv", "tblFrag", "tblOpt" }) {
        QString element
            = LmXmlHelper::GetTag(TmAEHelper::TableOpenTag(QLatin1String(name)), TmAEHelper::TableCloseTag(), defaults);
        const qsizetype firstRow = element.indexOf(QStringLiteral("<Qlon_Row>"));
        // thirdRow is where the third row begins; keeping text up to it and closing the tag leaves
        // two rows, which needs each table to have at least three.
        const qsizetype thirdRow = element.indexOf(
            QStringLiteral("<Qlon_Row>"), element.indexOf(QStringLiteral("<Qlon_Row>"), firstRow + 1) + 1);
        element = element.left(thirdRow) + TmAEHelper::TableCloseTag();
        small += element + QStringLiteral("\r\n");
    }
    small += QStringLiteral("</Qlon_Database>");
    const QByteArray oldBytes = small.toUtf8();
    WriteBytes(DatabasePath(), oldBytes);
    CreateStores();
    ASSERT_TRUE(FDB->LoadReport().isEmpty()) << FDB->LoadReportText().toStdString();
    ASSERT_EQ(FDB->tblDeriv.RecordCount(), 2);
    // The characters <, & and > check that the written file escapes them.
    FDB->tblDeriv.SetText(0, 0, QStringLiteral("Changed <&>"));
    const QStringList before = FolderEntries();

    qint64 newSize = -1;
    // Positions 0 through newSize inclusive must fail and the first larger one must succeed,
    // ending the loop.
    for (qint64 position = 0;; ++position) {
        // Set every round, since only a successful write clears it.
        FDB->tblDeriv.SetChangeMark(1);
        bool failed = false;
        {
            // The fault is told the size of the write, which is recorded, and returns the byte at
            // which to fail; it ends with its scope, so the checks below run without it.
            ScopedWriteFault fault([&](qint64 size) {
                newSize = size;
                return position;
            });
            try {
                FDB->PostModifiedTable();
            } catch (const Corvane::EFileError& e) {
                failed = true;
                EXPECT_FALSE(e.Message().isEmpty());
            }
        }
        ASSERT_EQ(failed, position <= newSize) << position;
        if (!failed)
            break;
        ASSERT_EQ(ReadBytes(DatabasePath()), oldBytes) << "failed at byte " << position;
        ASSERT_EQ(FDB->tblDeriv.ChangeMark(), 1) << "the change waits for the next write";
        ASSERT_EQ(FolderEntries(), before) << "no half-written file is left behind";
    }
    // Over a thousand failing positions were tried before the write succeeded.
    EXPECT_GT(newSize, 1000);
    EXPECT_EQ(FDB->tblDeriv.ChangeMark(), 0);
    const QByteArray newBytes = ReadBytes(DatabasePath());
    EXPECT_EQ(newBytes.size(), newSize);
    EXPECT_TRUE(newBytes.contains("Changed &lt;&amp;&gt;"));
    EXPECT_EQ(FolderEntries(), before);

    // A damaged file whose copy cannot be made is not written over either.
    DestroyStores();
    WriteBytes(DatabasePath(), brokenFile("cut-in-rows.DB"));
    CreateStores();
    FDB->tblDeriv.SetChangeMark(1);
    {
        // Failing halfway through whatever is written first stops the .DAMAGED copy, and then the
        // database must not be written at all.
        ScopedWriteFault fault([](qint64 size) { return size / 2; });
        EXPECT_THROW(FDB->PostModifiedTable(), Corvane::EFileError);
    }
    EXPECT_EQ(ReadBytes(DatabasePath()), brokenFile("cut-in-rows.DB"));
    EXPECT_EQ(FDB->tblDeriv.ChangeMark(), 1);
    EXPECT_FALSE(QFileInfo::exists(DatabasePath() + QStringLiteral(".DAMAGED")));
}

TEST_F(BrokenFilesTest, AGroupWriteThatFailsAtAnyByteLeavesTheOldFileAndTheChangeMarked)
{
    CreateStores();
    FSeq->NewSeqGroup(QStringLiteral("G"));
    FSeq->LoadSeqGroup(QStringLiteral("G"));
    ASSERT_EQ(FSeq->AddSequence(QStringLiteral("one"), QStringLiteral("H-Asp-Arg-Val-OH")), TnSeqGroupEdit::sgeDone);
    const QByteArray oldBytes = ReadBytes(GroupPath(QStringLiteral("G")));
    const QStringList before = FolderEntries();

    qint64 newSize = -1;
    for (qint64 position = 0;; ++position) {
        bool failed = false;
        {
            ScopedWriteFault fault([&](qint64 size) {
                newSize = size;
                return position;
            });
            try {
                // After a failed add, "two" stays in memory with the mark set, so later rounds
                // only save the group.
                if (FSeq->FindSequenceRow(QStringLiteral("two")) < 0)
                    FSeq->AddSequence(QStringLiteral("two"), QStringLiteral("A&<B"));
                else
                    FSeq->SaveSeqGroup();
            } catch (const Corvane::EFileError&) {
                failed = true;
            }
        }
        ASSERT_EQ(failed, position <= newSize) << position;
        if (!failed)
            break;
        ASSERT_EQ(ReadBytes(GroupPath(QStringLiteral("G"))), oldBytes) << "failed at byte " << position;
        ASSERT_EQ(FSeq->tblSequence.ChangeMark(), 1);
        ASSERT_EQ(FolderEntries(), before);
    }
    EXPECT_EQ(FSeq->tblSequence.ChangeMark(), 0);
    TmAESeq reread(DataDir() + QStringLiteral("/SeqGroups"));
    reread.LoadSeqGroup(QStringLiteral("G"));
    EXPECT_EQ(keys(reread.tblSequence), (QStringList { "one", "two" }));
    // The value with & and < reads back unchanged.
    EXPECT_EQ(reread.tblSequence.Text(1, 1), QStringLiteral("A&<B"));
}

// A full disk used to show only when Qt's buffer was flushed at the commit, after which the temporary file
// was put in place all the same: small group files became empty. Every step after the write is checked now.
TEST_F(BrokenFilesTest, ASaveFailedAtTheFlushTheSyncOrTheRenameKeepsTheOldFileAndTheChangeMarked)
{
    using Step = LmFileHelper::TnSaveStep;
    CreateStores();
    FSeq->NewSeqGroup(QStringLiteral("G"));
    FSeq->LoadSeqGroup(QStringLiteral("G"));
    ASSERT_EQ(FSeq->AddSequence(QStringLiteral("one"), QStringLiteral("AGK")), TnSeqGroupEdit::sgeDone);
    const QByteArray oldGroup = ReadBytes(GroupPath(QStringLiteral("G")));
    const QByteArray oldDB = ReadBytes(DatabasePath());
    const QStringList before = FolderEntries();

    struct Case
    {
        Step At;
        const char* Reason;
    };
    // Each step is failed in turn, and the error must carry the text of its reason.
    for (const Case& c : { Case { Step::ssFlush, "No space left on device" },
             Case { Step::ssSync, "Input/output error" }, Case { Step::ssRename, "could not be put in place" } }) {
        SCOPED_TRACE(c.Reason);
        // The fault holds only for this iteration, making the save fail at the chosen step.
        const ScopedStepFault fault(c.At);
        try {
            FSeq->AddSequence(QStringLiteral("two"), QStringLiteral("GG"));
            ADD_FAILURE() << "the group write was reported done";
        } catch (const Corvane::EFileError& e) {
            // The message names the file that could not be written as well as the reason.
            EXPECT_TRUE(e.Message().contains(GroupPath(QStringLiteral("G")))) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(QLatin1String(c.Reason))) << e.Message().toStdString();
        }
        EXPECT_EQ(ReadBytes(GroupPath(QStringLiteral("G"))), oldGroup);
        EXPECT_EQ(FSeq->tblSequence.ChangeMark(), 1) << "the change waits for the next write";

        // The database gets its own change so that both kinds of write are failed at the same
        // step.
        FDB->tblDeriv.SetText(0, 1, QStringLiteral("1.5"));
        FDB->tblDeriv.SetChangeMark(1);
        try {
            FDB->PostModifiedTable();
            ADD_FAILURE() << "the database write was reported done";
        } catch (const Corvane::EFileError& e) {
            EXPECT_TRUE(e.Message().contains(DatabasePath())) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(QLatin1String(c.Reason)));
        }
        EXPECT_EQ(ReadBytes(DatabasePath()), oldDB);
        EXPECT_EQ(FDB->tblDeriv.ChangeMark(), 1);
        EXPECT_EQ(FolderEntries(), before) << "no temporary file is left behind";

        // The next write without the fault puts both changes in place.
        FSeq->tblSequence.SetChangeMark(0);
        // With the mark cleared just before, reloading drops the unsaved "two" from memory, so the
        // next step's AddSequence starts from the stored group.
        FSeq->LoadSeqGroup(QStringLiteral("G"));
    }
    // Without a fault the pending database change now writes.
    FDB->PostModifiedTable();
    EXPECT_NE(ReadBytes(DatabasePath()), oldDB);
    EXPECT_EQ(FSeq->AddSequence(QStringLiteral("two"), QStringLiteral("GG")), TnSeqGroupEdit::sgeDone);
    TmAESeq reread(DataDir() + QStringLiteral("/SeqGroups"));
    reread.LoadSeqGroup(QStringLiteral("G"));
    EXPECT_EQ(keys(reread.tblSequence), (QStringList { "one", "two" }));
}
