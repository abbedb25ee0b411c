#include "cli/CliTestSupport.h"

#include <gtest/gtest.h>

using Quillon::Test::CliTest;
using Quillon::Test::Result;

TEST_F(CliTest, SeqParaPrintsTheSeriesThenTheMoment)
{
    // The command works in every build: the user's database lacks the table until it needs it.
    Result r = Run({ "seqpara", "H-Ala-Gly-Lys-Arg-Ile-Val-Ala-OH", "--window", "3" });
    ASSERT_EQ(r.Exit, 0) << r.Err.constData();
    const QList<QByteArray> blocks = r.Out.split('\n');
    // Header, seven residues, an empty line, the moment's header and 101 angles, the final line end.
    ASSERT_EQ(blocks.size(), 1 + 7 + 1 + 1 + 101 + 1);
    EXPECT_EQ(blocks[0],
        QByteArray("Position\tResidue\tAggregation\tAmphipathicity\ta - Helix\t\xC3\x9F - Sheet\t"
                   "\xC3\x9F - Turn\tRandom Coil\tDifficult Seq"));
    // Aggregation of A, G, K averaged: 3.47 / 3; hydrophobicity (0.62 + 0.48 - 1.5) / 3; the first
    // difficult-sequence average (1.32 + 0.96 + 1.19 + 0.49 + 1.53) / 5.
    const QList<QByteArray> first = blocks[1].split('\t');
    ASSERT_EQ(first.size(), 9);
    EXPECT_EQ(first[0], "1");
    EXPECT_EQ(first[1], "Ala");
    EXPECT_EQ(first[2], "1.15666666666667");
    EXPECT_EQ(first[3], "-0.133333333333333");
    EXPECT_EQ(first[8], "1.098");
    // Five averages of three, three difficult-sequence averages: the last rows have empty cells.
    EXPECT_EQ(blocks[6], QByteArray("6\tVal\t\t\t\t\t\t\t"));
    EXPECT_EQ(blocks[3].split('\t')[8], "1.196");
    EXPECT_TRUE(blocks[4].endsWith('\t')) << blocks[4].constData();
    EXPECT_EQ(blocks[8], "");
    EXPECT_EQ(blocks[9], "Angle\tHydrophobic Moment");
    EXPECT_TRUE(blocks[10].startsWith("80\t"));
    EXPECT_TRUE(blocks[110].startsWith("180\t"));

    // A stretch numbered by its positions; a window wider than it counts as 1.
    r = Run({ "seqpara", "AGKRIVA", "--from", "6", "--to", "4", "--window", "9" });
    ASSERT_EQ(r.Exit, 0) << r.Err.constData();
    const QList<QByteArray> lines = r.Out.split('\n');
    EXPECT_EQ(lines[1], QByteArray("4\tR\t0.49\t-2.53\t0.98\t0.93\t1.01\t0.96\t"));
    EXPECT_TRUE(lines[3].startsWith("6\tV\t1.45\t")) << lines[3].constData();
    EXPECT_EQ(lines[4], "");
}

TEST_F(CliTest, SeqParaRefusesBadInput)
{
    struct Case
    {
        const char* Name;
        QStringList Args;
        int Exit;
        const char* Err;
    };
    const Case cases[] = {
        { "unknown residue", { "seqpara", "AGXK" }, 1,
            "Section: Sequence\nResidue 3: \"X\" Is Not In Sequence Parameter Database." },
        { "window not a number", { "seqpara", "AGK", "--window", "two" }, 1, "Avg Window: \"two\" Is Not Integer." },
        { "only end groups", { "seqpara", "Ac-OH" }, 1, "No residues have been entered." },
        { "unbalanced", { "seqpara", "Ala)-(Gly" }, 1, "Unbalanced" },
        { "no sequence", { "seqpara" }, 2, "seqpara" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const Result r = Run(c.Args);
        EXPECT_EQ(r.Exit, c.Exit);
        EXPECT_TRUE(r.Out.isEmpty());
        EXPECT_TRUE(r.Err.contains(c.Err)) << r.Err.constData();
    }
}
