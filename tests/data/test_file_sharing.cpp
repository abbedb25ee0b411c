// Two programs on one data folder (two desktop copies, quillon-cli scripts beside the desktop): each edit
// starts from the file as it is on disk, so nothing another program wrote in the meantime is lost.
#include "Definition.h"
#include "Progress.h"
#include "data/AEDB.h"
#include "data/AEHelper.h"
#include "data/AESeq.h"
#include "data/SeqImport.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <gtest/gtest.h>

using namespace Quillon::Database;
using Quillon::Test::ReadBytes;
using Quillon::Test::WriteBytes;

namespace {

class FileSharingTest : public Quillon::Test::DataFolderFixture
{
protected:
    [[nodiscard]] QString Groups() const { return DataDir() + QStringLiteral("/SeqGroups"); }
    [[nodiscard]] QString GroupPath(const QString& name) const
    {
        return Groups() + QStringLiteral("/") + name + QStringLiteral(".Seq");
    }

    /** A group with the rows given, written by a store of its own, as another program would. */
    void MakeGroup(const QString& name, const QList<std::pair<QString, QString>>& rows)
    {
        TmAESeq store(Groups());
        store.NewSeqGroup(name);
        store.LoadSeqGroup(name);
        for (const auto& [rowName, seq] : rows)
            ASSERT_EQ(store.AddSequence(rowName, seq), TnSeqGroupEdit::sgeDone);
    }

    /** The group as a fresh program reads it: NAME=SEQUENCE, sorted. */
    [[nodiscard]] QStringList OnDisk(const QString& name) const
    {
        TmAESeq store(Groups());
        store.LoadSeqGroup(name);
        return Rows(store.tblSequence);
    }

    [[nodiscard]] static QStringList Rows(const TmMemoryData& table)
    {
        QStringList rows;
        for (int row = 0; row < table.RecordCount(); ++row)
            rows << table.Text(row, 0) + u'=' + table.Text(row, 1);
        rows.sort();
        return rows;
    }
};

} // namespace

// Two programs that each read a group and then added to it used to write over each other's rows.
TEST_F(FileSharingTest, AGroupEditKeepsWhatAnotherProgramWroteSinceTheGroupWasRead)
{
    MakeGroup(QStringLiteral("P"), { { "a", "AG" }, { "b", "GG" }, { "c", "KK" } });
    FSeq->LoadSeqGroup(QStringLiteral("P"));
    {
        TmAESeq other(Groups());
        other.LoadSeqGroup(QStringLiteral("P"));
        ASSERT_EQ(other.AddSequence(QStringLiteral("theirs"), QStringLiteral("W")), TnSeqGroupEdit::sgeDone);
        ASSERT_EQ(other.RemoveSequence(QStringLiteral("b")), TnSeqGroupEdit::sgeDone);
    }
    ASSERT_EQ(FSeq->AddSequence(QStringLiteral("mine"), QStringLiteral("Y")), TnSeqGroupEdit::sgeDone);
    const QStringList expected { "a=AG", "c=KK", "mine=Y", "theirs=W" };
    EXPECT_EQ(OnDisk(QStringLiteral("P")), expected);
    EXPECT_EQ(Rows(FSeq->tblSequence), expected) << "the store shows the other program's rows too";

    // A table changed in memory and saved as a whole merges the same way.
    {
        TmAESeq other(Groups());
        other.LoadSeqGroup(QStringLiteral("P"));
        ASSERT_EQ(other.ChangeSequence(QStringLiteral("a"), QStringLiteral("AGA")), TnSeqGroupEdit::sgeDone);
    }
    const int row = FSeq->FindSequenceRow(QStringLiteral("c"));
    FSeq->tblSequence.SetText(row, 1, QStringLiteral("KKK"));
    FSeq->tblSequence.SetChangeMark(1);
    FSeq->SaveSeqGroup();
    EXPECT_EQ(OnDisk(QStringLiteral("P")), (QStringList { "a=AGA", "c=KKK", "mine=Y", "theirs=W" }));
}

TEST_F(FileSharingTest, TheSameEntryChangedByBothProgramsIsRefusedAndTheFileKeepsTheOtherChange)
{
    MakeGroup(QStringLiteral("P"), { { "a", "AG" }, { "b", "GG" } });
    FSeq->LoadSeqGroup(QStringLiteral("P"));
    {
        TmAESeq other(Groups());
        other.LoadSeqGroup(QStringLiteral("P"));
        ASSERT_EQ(other.ChangeSequence(QStringLiteral("a"), QStringLiteral("THEIRS")), TnSeqGroupEdit::sgeDone);
        ASSERT_EQ(other.RemoveSequence(QStringLiteral("b")), TnSeqGroupEdit::sgeDone);
    }
    const QByteArray written = ReadBytes(GroupPath(QStringLiteral("P")));
    EXPECT_EQ(FSeq->ChangeSequence(QStringLiteral("a"), QStringLiteral("MINE")), TnSeqGroupEdit::sgeChangedElsewhere);
    EXPECT_TRUE(TmAESeq::EditMessage(TnSeqGroupEdit::sgeChangedElsewhere).contains(QLatin1String("another program")));
    EXPECT_EQ(FSeq->RemoveSequence(QStringLiteral("b")), TnSeqGroupEdit::sgeNotThere);
    EXPECT_EQ(ReadBytes(GroupPath(QStringLiteral("P"))), written);
    EXPECT_EQ(Rows(FSeq->tblSequence), (QStringList { "a=THEIRS" })) << "the store shows the file as it is";

    // The same through a whole-table save: refused with a message naming the entry, nothing written.
    {
        TmAESeq other(Groups());
        other.LoadSeqGroup(QStringLiteral("P"));
        ASSERT_EQ(other.ChangeSequence(QStringLiteral("a"), QStringLiteral("AGAIN")), TnSeqGroupEdit::sgeDone);
    }
    const QByteArray again = ReadBytes(GroupPath(QStringLiteral("P")));
    FSeq->tblSequence.SetText(0, 1, QStringLiteral("MINE"));
    FSeq->tblSequence.SetChangeMark(1);
    try {
        FSeq->SaveSeqGroup();
        ADD_FAILURE() << "the conflict was written";
    } catch (const Corvane::Exception& e) {
        EXPECT_TRUE(e.Message().contains(QLatin1String("\"a\""))) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QLatin1String("another program")));
    }
    EXPECT_EQ(ReadBytes(GroupPath(QStringLiteral("P"))), again);
    EXPECT_EQ(Rows(FSeq->tblSequence), (QStringList { "a=AGAIN" }));
    EXPECT_EQ(FSeq->tblSequence.ChangeMark(), 0);
}

TEST_F(FileSharingTest, AStoreReadsItsGroupAgainOnlyWhenAnotherProgramWroteIt)
{
    MakeGroup(QStringLiteral("P"), { { "a", "AG" } });
    FSeq->LoadSeqGroup(QStringLiteral("P"));
    EXPECT_FALSE(FSeq->ReloadIfChanged());
    ASSERT_EQ(FSeq->AddSequence(QStringLiteral("mine"), QStringLiteral("Y")), TnSeqGroupEdit::sgeDone);
    EXPECT_FALSE(FSeq->ReloadIfChanged()) << "its own write is no change";
    {
        TmAESeq other(Groups());
        other.LoadSeqGroup(QStringLiteral("P"));
        ASSERT_EQ(other.AddSequence(QStringLiteral("theirs"), QStringLiteral("W")), TnSeqGroupEdit::sgeDone);
    }
    EXPECT_TRUE(FSeq->ReloadIfChanged());
    EXPECT_EQ(Rows(FSeq->tblSequence), (QStringList { "a=AG", "mine=Y", "theirs=W" }));
}

// A lock left behind by a program that ended (a crash, a kill) does not block the group for ever.
TEST_F(FileSharingTest, ALockLeftByAProgramThatEndedIsRecovered)
{
    MakeGroup(QStringLiteral("P"), { { "a", "AG" } });
    FSeq->LoadSeqGroup(QStringLiteral("P"));
    // QLockFile's own format: process id, program name, host name. No process has this id.
    WriteBytes(GroupPath(QStringLiteral("P")) + QStringLiteral(".lock"),
        "2147483646\nquillon\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    ASSERT_EQ(FSeq->AddSequence(QStringLiteral("b"), QStringLiteral("GG")), TnSeqGroupEdit::sgeDone);
    EXPECT_EQ(OnDisk(QStringLiteral("P")), (QStringList { "a=AG", "b=GG" }));
    EXPECT_FALSE(QFileInfo::exists(GroupPath(QStringLiteral("P")) + QStringLiteral(".lock")));
}

// The same for the reference database: a table written by another program keeps its rows when this one
// writes its own change to that table.
TEST_F(FileSharingTest, ADatabaseWriteKeepsRowsAnotherProgramWroteAndRefusesTheSameRowChangedTwice)
{
    TmAEDB other(DatabasePath());
    ASSERT_EQ(other.tblDeriv.RecordCount(), 36);
    const int formyl = other.tblDeriv.FindKey(QStringLiteral("Formyl"));
    other.tblDeriv.SetText(formyl, 1, QStringLiteral("28.5"));
    const int theirs = other.tblDeriv.AppendRow();
    other.tblDeriv.SetText(theirs, 0, QStringLiteral("Theirs"));
    other.tblDeriv.SetText(theirs, 1, QStringLiteral("1"));
    other.tblDeriv.SetChangeMark(1);
    other.PostModifiedTable();

    const int mine = FDB->tblDeriv.AppendRow();
    FDB->tblDeriv.SetText(mine, 0, QStringLiteral("Mine"));
    FDB->tblDeriv.SetText(mine, 1, QStringLiteral("2"));
    FDB->tblDeriv.SetChangeMark(1);
    FDB->PostModifiedTable();
    {
        TmAEDB reread(DatabasePath());
        EXPECT_EQ(reread.tblDeriv.RecordCount(), 38);
        EXPECT_EQ(reread.tblDeriv.FloatOf(QStringLiteral("Formyl"), QStringLiteral("Difference")), 28.5);
        EXPECT_TRUE(reread.tblDeriv.FindKey(QStringLiteral("Theirs")) >= 0);
        EXPECT_TRUE(reread.tblDeriv.FindKey(QStringLiteral("Mine")) >= 0);
    }
    EXPECT_EQ(FDB->tblDeriv.FloatOf(QStringLiteral("Formyl"), QStringLiteral("Difference")), 28.5)
        << "this program computes with the other one's value now";

    // Both change the same row: the second write is refused and its table holds the file's rows.
    other.tblDeriv.SetText(other.tblDeriv.FindKey(QStringLiteral("Methyl")), 1, QStringLiteral("14.5"));
    other.tblDeriv.SetChangeMark(1);
    other.PostModifiedTable();
    const QByteArray file = ReadBytes(DatabasePath());
    FDB->tblDeriv.SetText(FDB->tblDeriv.FindKey(QStringLiteral("Methyl")), 1, QStringLiteral("99"));
    FDB->tblDeriv.SetChangeMark(1);
    try {
        FDB->PostModifiedTable();
        ADD_FAILURE() << "the conflict was written";
    } catch (const Corvane::Exception& e) {
        EXPECT_TRUE(e.Message().contains(QLatin1String("tblDeriv: \"Methyl\""))) << e.Message().toStdString();
    }
    EXPECT_EQ(ReadBytes(DatabasePath()), file);
    EXPECT_EQ(FDB->tblDeriv.FloatOf(QStringLiteral("Methyl"), QStringLiteral("Difference")), 14.5);
    EXPECT_EQ(FDB->tblDeriv.ChangeMark(), 0);
}

// Stopping an import (Ctrl+C, the wizard's Cancel) before its write leaves every file as it was; once the
// write has begun it completes.
TEST_F(FileSharingTest, AnImportStoppedBeforeItsWriteWritesNothingAndOneStoppedAfterCompletes)
{
    MakeGroup(QStringLiteral("Open"), { { "a", "AG" } });
    MakeGroup(QStringLiteral("P"), { { "p", "PP" } });
    Corvane::TmEntityList<Quillon::Logic::TmNameSeq> entries;
    for (int i = 0; i < 3000; ++i)
        entries.Emplace(QStringLiteral("n%1").arg(i), QStringLiteral("AGK"));
    const QByteArray before = ReadBytes(GroupPath(QStringLiteral("P")));

    struct Case
    {
        const char* Target;
        bool Create;
        bool AfterWriteBegan;
    };
    for (const Case& c : { Case { "P", false, false }, Case { "New", true, false }, Case { "P", false, true } }) {
        SCOPED_TRACE(std::string(c.Target) + (c.AfterWriteBegan ? " after" : " before"));
        FSeq->LoadSeqGroup(QStringLiteral("Open"));
        Corvane::LmStopFlag::ForgetWrite();
        const Quillon::Test::ScopedEventPumpAction stopper([&] {
            if (!c.AfterWriteBegan || Corvane::LmStopFlag::WriteBegun())
                Corvane::LmStopFlag::Set();
        });
        const TmTableEventScope answering;
        const auto result = LmSeqImport::FinishImport(
            *FSeq, QLatin1String(c.Target), c.Create, TnSeqImportMode::simNameSeqPair, entries);
        Corvane::LmStopFlag::Clear();
        if (c.AfterWriteBegan) {
            EXPECT_TRUE(result.Done);
            EXPECT_EQ(result.Added, 3000);
            EXPECT_EQ(OnDisk(QStringLiteral("P")).size(), 3001);
        } else {
            EXPECT_TRUE(result.Stopped);
            EXPECT_FALSE(result.Done);
            EXPECT_EQ(ReadBytes(GroupPath(QStringLiteral("P"))), before);
            EXPECT_FALSE(QFileInfo::exists(GroupPath(QStringLiteral("New"))));
            EXPECT_EQ(FSeq->CurrentSeqGroupName(), QStringLiteral("Open")) << "the group that was open is open";
            EXPECT_EQ(Rows(FSeq->tblSequence), (QStringList { "a=AG" }));
        }
    }
}
