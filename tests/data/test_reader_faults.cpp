// Faults the fuzz targets of the document readers showed in group files that the program itself never writes
// (a hand-edited or damaged file). Each test states what must hold.
#include "Definition.h"
#include "data/AESeq.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quillon::Database;
using Quillon::Test::ReadBytes;
using Quillon::Test::WriteBytes;

namespace {

QByteArray columnDef(const QByteArray& name, const QByteArray& type)
{
    return "  <Qlon_ColumnDef><Qlon_DefName>" + name + "</Qlon_DefName><Qlon_DefType>" + type
        + "</Qlon_DefType><Qlon_DefSize>100</Qlon_DefSize><Qlon_DefRequired>False</Qlon_DefRequired></"
          "Qlon_ColumnDef>\r\n";
}

QByteArray row(const QList<QByteArray>& fields)
{
    QByteArray text = "  <Qlon_Row>\r\n";
    for (const QByteArray& field : fields)
        text += "    <Qlon_Field>" + field + "</Qlon_Field>\r\n";
    return text + "  </Qlon_Row>\r\n";
}

QByteArray groupFile(const QByteArray& schema, const QByteArray& rows)
{
    return "<Qlon_Database Name=\"Quillon60\">\r\n<Qlon_Table Name=\"tblSequence\">\r\n<Qlon_Schema>\r\n" + schema
        + "</Qlon_Schema>\r\n" + rows + "</Qlon_Table>\r\n</Qlon_Database>";
}

// The names of the open group's rows, as one text that a failure prints readably.
std::string names(const TmAESeq& store)
{
    QStringList result;
    const int col = store.tblSequence.FindField(QStringLiteral("NAME"));
    for (int r = 0; r < store.tblSequence.RecordCount(); ++r)
        result << store.tblSequence.Text(r, col);
    return result.join(u'|').toStdString();
}

class ReaderFaultTest : public Quillon::Test::DataFolderFixture
{
protected:
    QString GroupPath() const { return DataDir() + QStringLiteral("/SeqGroups/G.Seq"); }
};

} // namespace

TEST_F(ReaderFaultTest, AGroupReadOnlyInPartKeepsTheUnreadRowsInItsFile)
{
    // A third column of numbers, and a row whose number is not one: the reading stops there.
    const QByteArray file
        = groupFile(columnDef("NAME", "ftString") + columnDef("SEQUENCE", "ftMemo") + columnDef("MW", "ftFloat"),
            row({ "A1", "AG", "1.5" }) + row({ "B2", "KK", "x" }) + row({ "C3", "PP", "2" }));
    WriteBytes(GroupPath(), file);
    FSeq->LoadSeqGroup(QStringLiteral("G"));
    ASSERT_EQ(FSeq->CurrentSeqGroupName(), QStringLiteral("G"));
    EXPECT_TRUE(FSeq->CurrentSeqGroupDamaged());
    EXPECT_EQ(ReadBytes(GroupPath()), file) << "loading leaves the file as it is";
    ASSERT_EQ(FSeq->AddSequence(QStringLiteral("new"), QStringLiteral("GG")), TnSeqGroupEdit::sgeDone);
    // The rows after the bad one were never read: the file they are in is kept beside the new one.
    EXPECT_EQ(ReadBytes(GroupPath() + QStringLiteral(".DAMAGED")), file);
    TmAESeq fresh(FSeq->SeqDataDirectory());
    fresh.LoadSeqGroup(QStringLiteral("G"));
    EXPECT_EQ(names(fresh), "A1|new");
}

TEST_F(ReaderFaultTest, ARefusedSequenceLeavesTheOpenGroupAsItWas)
{
    WriteBytes(
        GroupPath(), groupFile(columnDef("NAME", "ftFloat") + columnDef("SEQUENCE", "ftMemo"), row({ "1", "AG" })));
    FSeq->LoadSeqGroup(QStringLiteral("G"));
    ASSERT_EQ(FSeq->CurrentSeqGroupName(), QStringLiteral("G"));
    EXPECT_THROW(FSeq->AddSequence(QStringLiteral("not a number"), QStringLiteral("GG")), Corvane::EConvertError);
    EXPECT_EQ(names(*FSeq), "1");
}

TEST_F(ReaderFaultTest, AColumnNameHoldingMarkupDoesNotChangeTheRowsAtASave)
{
    const QByteArray file = groupFile(columnDef("NAME", "ftString") + columnDef("SEQUENCE", "ftMemo")
            + columnDef("Note" + row({ "x", "y", "z" }).trimmed(), "ftMemo"),
        row({ "A1", "AG", "first" }));
    WriteBytes(GroupPath(), file);
    FSeq->LoadSeqGroup(QStringLiteral("G"));
    if (FSeq->CurrentSeqGroupName() != QLatin1String("G")) {
        EXPECT_EQ(ReadBytes(GroupPath()), file) << "a group that is not opened is left as it was";
        return;
    }
    ASSERT_EQ(FSeq->AddSequence(QStringLiteral("new"), QStringLiteral("GG")), TnSeqGroupEdit::sgeDone);
    TmAESeq fresh(FSeq->SeqDataDirectory());
    fresh.LoadSeqGroup(QStringLiteral("G"));
    EXPECT_EQ(names(fresh), names(*FSeq));
}
