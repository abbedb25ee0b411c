/*
 * Runs the zph command through the test harness and checks its standard output, standard error and
 * exit code. A normal run prints the isoelectric pH to two decimals and the charge there to four.
 * When several sequences are given, each line starts with that sequence's own name. With --curve
 * it prints one line per pH grid point instead. A refused sequence is reported on standard error
 * while the others still print, and the run exits 1; usage errors exit 2.
 */
#include "cli/CliTestSupport.h"

#include <QList>

#include <gtest/gtest.h>

using Quillon::Test::CliTest;
using Quillon::Test::Result;

TEST_F(CliTest, ZpHPrintsTheIsoelectricPointInEveryBuild)
{
    // The table of a function the desktop build hides is read all the same.
    Result r = Run({ "zph", "G" });
    ASSERT_EQ(r.Exit, 0) << r.Err.constData();
    EXPECT_EQ(r.Out, QByteArray("5.97\t0.0000\n")) << "glycine: (2.34 + 9.6) / 2";

    // pKa 1.88 and side chain 3.65 of Asp: positive just before the crossing at 2.765.
    r = Run({ "zph", "H-Asp-OH" });
    ASSERT_EQ(r.Exit, 0) << r.Err.constData();
    EXPECT_EQ(r.Out, QByteArray("2.76\t0.0023\n"));

    // Several sequences, from the arguments and standard input, each with its name.
    r = RunIn(FDir.path(), { "zph", "KK", "-" }, "lysine\tK\nbad\tGXG\n");
    EXPECT_EQ(r.Exit, 1);
    // KK has no name, so its sequence stands in as the name. The standard-input line supplies
    // "lysine" before the tab. The refused third line does not stop the two earlier results from
    // printing.
    EXPECT_EQ(r.Out, QByteArray("KK\t10.55\t0.0015\nlysine\t9.74\t0.0000\n")) << r.Err.constData();
    EXPECT_TRUE(r.Err.contains("line 2: bad: ")) << r.Err.constData();
    EXPECT_TRUE(r.Err.contains("Mid 1 Residue X Is Not In pKa Database.")) << r.Err.constData();
}

TEST_F(CliTest, ZpHCurveHas281Points)
{
    const Result r = Run({ "zph", "G", "--curve" });
    ASSERT_EQ(r.Exit, 0) << r.Err.constData();
    QList<QByteArray> lines = r.Out.split('\n');
    ASSERT_EQ(lines.size(), 282) << "281 points and the final line end";
    EXPECT_EQ(lines[0], QByteArray("0.00\t0.9954")) << "the carboxyl group 1 / (1 + 10^2.34) dissociated already";
    EXPECT_EQ(lines[1], QByteArray("0.05\t0.9949"));
    // lines[280] is the last point: pH 0 to 14 in steps of 0.05 gives 14 / 0.05 + 1 = 281 points.
    EXPECT_EQ(lines[280], QByteArray("14.00\t-1.0000"));
}

TEST_F(CliTest, ZpHRefusesBadInput)
{
    struct Case
    {
        const char* Name;
        QStringList Args;
        int Exit;
        const char* Err;
    };
    const Case cases[] = {
        { "side chain", { "zph", "AK(Boc)G" }, 1,
            "Automatic convertion for Z-pH can only be performed on linear sequence with no side chain" },
        { "unbalanced", { "zph", "AK)G" }, 1, "Count Of \"(\" Is Not Equal To \")\"." },
        { "unknown residue", { "zph", "GBG" }, 1, "Section: Residues\nMid 1 Residue B Is Not In pKa Database." },
        { "curve of two", { "zph", "G", "K", "--curve" }, 2, "--curve takes one sequence." },
        { "no sequence", { "zph" }, 2, "zph" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const Result r = Run(c.Args);
        EXPECT_EQ(r.Exit, c.Exit);
        // Every refusal, usage error or not, leaves standard output empty.
        EXPECT_TRUE(r.Out.isEmpty()) << r.Out.constData();
        EXPECT_TRUE(r.Err.contains(c.Err)) << r.Err.constData();
    }
}
