/*
 * Stress tests for sequence groups at library scale: a 100 000-row group built from generated
 * lines, and a file of about 50 MB. Names go through ParseText and FinishImport into a new group,
 * and the group is then reloaded and edited. Timings are printed, but only row counts and contents
 * are asserted.
 */
#include "data/SeqImport.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdio>

// Groups and import files of the size a chemist's whole library reaches: they load, change and save
// without losing a row.

using namespace Quillon::Database;
using Quillon::Logic::TmNameSeq;

namespace {

// Rows cycle through these four sequences by index, so row i always holds peptides[i % 4].
const QString peptides[] = { QStringLiteral("DRVYIHPF"), QStringLiteral("H-Ala-Gly-Lys(Boc)-OH"),
    QStringLiteral("GIGAVLKVLTTGLPALISWIKRKRQQ"), QStringLiteral("Ac-[CYFQNCPRG]-NH2") };

QString rowName(int i)
{
    // The number is zero-padded to six digits, for example rowName(42) is "P000042", so text order
    // matches numeric order.
    return QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0'));
}

/** name<TAB>sequence lines, the rows named P000000 ... in reverse order so the save has to sort them. */
QString pairLines(int rows, int seqLength = 0)
{
    QString text;
    // The rows are written from the highest index down, which forces the group to be sorted when
    // it is saved.
    for (int i = rows - 1; i >= 0; --i) {
        text += rowName(i);
        text += u'\t';
        const QString& seq = peptides[i % 4];
        // A positive seqLength repeats the peptide past that length and cuts it. For "DRVYIHPF"
        // and 1000 this is repeated(126), which is 1008 characters, cut to 1000.
        text += seqLength > 0 ? seq.repeated(seqLength / seq.size() + 1).left(seqLength) : seq;
        text += QStringLiteral("\r\n");
    }
    return text;
}

class DataLoadTest : public Quillon::Test::DataFolderFixture
{
protected:
    // Times go to the test's output for the record; nothing is asserted on them.
    void Report(const char* step, const QElapsedTimer& timer) const
    {
        std::printf("  %s: %lld ms\n", step, static_cast<long long>(timer.elapsed()));
    }

    [[nodiscard]] QString Row(int row) const
    {
        return FSeq->tblSequence.Text(row, 0) + u'|' + FSeq->tblSequence.Text(row, 1);
    }
};

} // namespace

TEST_F(DataLoadTest, HundredThousandRowGroupImportsLoadsChangesAndReloads)
{
    constexpr int rows = 100000;
    QElapsedTimer timer;
    timer.start();
    Corvane::TmEntityList<TmNameSeq> entries;
    LmSeqImport::ParseText(pairLines(rows), { TnSeqImportMode::simNameSeqPair, QStringLiteral("\t"), {} }, entries);
    ASSERT_EQ(entries.Count(), rows);
    const auto result
        = LmSeqImport::FinishImport(*FSeq, QStringLiteral("Library"), true, TnSeqImportMode::simNameSeqPair, entries);
    Report("parse and import", timer);
    EXPECT_TRUE(result.Done);
    EXPECT_EQ(result.Added, rows);
    EXPECT_TRUE((**FBoxes).Boxes.isEmpty());

    // Importing the same file again adds nothing: every name is there.
    timer.restart();
    // A second import into the existing group, with the same names, finds every name already
    // present, so all rows count as skipped.
    const auto again
        = LmSeqImport::FinishImport(*FSeq, QStringLiteral("Library"), false, TnSeqImportMode::simNameSeqPair, entries);
    Report("import again", timer);
    EXPECT_EQ(again.Added, 0);
    EXPECT_EQ(again.Skipped, rows);

    timer.restart();
    // Opening another group first means Library is loaded again, not left as it was after the
    // import.
    FSeq->LoadSeqGroup(QStringLiteral("Default"));
    FSeq->LoadSeqGroup(QStringLiteral("Library"));
    Report("load", timer);
    ASSERT_EQ(FSeq->tblSequence.RecordCount(), rows);
    EXPECT_EQ(Row(0), QStringLiteral("P000000|DRVYIHPF")) << "the group is kept sorted by name";
    EXPECT_EQ(Row(rows - 1), rowName(rows - 1) + u'|' + peptides[(rows - 1) % 4]);

    timer.restart();
    // Each edit writes the group. The reload below checks that all three edits survived.
    EXPECT_EQ(FSeq->ChangeSequence(rowName(77777), QStringLiteral("KKKK")), TnSeqGroupEdit::sgeDone);
    EXPECT_EQ(FSeq->AddSequence(QStringLiteral("Zz new"), QStringLiteral("AGK")), TnSeqGroupEdit::sgeDone);
    EXPECT_EQ(FSeq->RemoveSequence(rowName(5)), TnSeqGroupEdit::sgeDone);
    Report("change, add, remove (each saved)", timer);

    timer.restart();
    FSeq->LoadSeqGroup(QStringLiteral("Default"));
    FSeq->LoadSeqGroup(QStringLiteral("Library"));
    Report("reload", timer);
    ASSERT_EQ(FSeq->tblSequence.RecordCount(), rows);
    EXPECT_EQ(FSeq->tblSequence.Text(FSeq->FindSequenceRow(rowName(77777)), 1), QStringLiteral("KKKK"));
    EXPECT_EQ(FSeq->FindSequenceRow(rowName(5)), -1);
    EXPECT_EQ(FSeq->tblSequence.Text(FSeq->FindSequenceRow(QStringLiteral("Zz new")), 1), QStringLiteral("AGK"));
    // An untouched neighbour keeps its generated sequence. 77778 % 4 is 2, so its sequence is the
    // third peptide.
    EXPECT_EQ(FSeq->tblSequence.Text(FSeq->FindSequenceRow(rowName(77778)), 1), peptides[77778 % 4]);
}

TEST_F(DataLoadTest, FiftyMegabyteImportFileBecomesANewGroup)
{
    // About 50 MB: 48 000 rows of a thousand residues each.
    constexpr int rows = 48000;
    const QString path = FDir.filePath(QStringLiteral("library.txt"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(pairLines(rows, 1000).toUtf8());
    }
    // Each line is 8 name characters, a tab-separated 1000 residues and CR LF, 1010 bytes in all.
    // 48 000 lines give 48 480 000 bytes.
    ASSERT_GT(QFileInfo(path).size(), 48'000'000);

    QElapsedTimer timer;
    timer.start();
    QString text;
    QString error;
    ASSERT_TRUE(LmSeqImport::LoadImportFile(path, text, error)) << error.toStdString();
    Corvane::TmEntityList<TmNameSeq> entries;
    LmSeqImport::ParseText(text, { TnSeqImportMode::simNameSeqPair, QStringLiteral("\t"), {} }, entries);
    // The full file text is dropped before the import, so it is not held in memory alongside the
    // parsed entries.
    text.clear();
    Report("read and parse", timer);
    ASSERT_EQ(entries.Count(), rows);

    timer.restart();
    const auto result = LmSeqImport::FinishImport(
        *FSeq, QStringLiteral("Big import"), true, TnSeqImportMode::simNameSeqPair, entries);
    Report("import", timer);
    EXPECT_TRUE(result.Done);
    EXPECT_EQ(result.Added, rows);

    timer.restart();
    FSeq->LoadSeqGroup(QStringLiteral("Default"));
    FSeq->LoadSeqGroup(QStringLiteral("Big import"));
    Report("load", timer);
    ASSERT_EQ(FSeq->tblSequence.RecordCount(), rows);
    EXPECT_EQ(FSeq->tblSequence.Text(0, 1).size(), 1000);
    EXPECT_EQ(FSeq->tblSequence.Text(rows - 1, 0), rowName(rows - 1));
}
