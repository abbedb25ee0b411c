/*
 * Runs the hplc command of the command-line tool through CliTest and checks its exit code,
 * standard output and standard error. A good run prints a tab-separated table of name, time and
 * CH3CN percentage, sorted earliest first. Refused peptide data or options exit with 1, and badly
 * formed arguments exit with 2. Neither prints anything to standard output.
 */
#include "cli/CliTestSupport.h"

#include <gtest/gtest.h>

using Quillon::Test::CliTest;
using Quillon::Test::Result;

// The command works in a build that hides the function: it opens the coefficients' table all the same.
// H-Gly-Gly-OH at pH 2: 2 × -0.2 - 6.9 - 0.8 = -8.1; RGG: -0.6 - 0.4 - 3.0 - 0.8 = -4.8; H-Phe-Phe-OH: 16.2 - 7.7
// = 8.5.
TEST_F(CliTest, HplcPrintsTheChromatogramTableEarliestFirst)
{
    // The peptides are given out of time order, and the output is expected sorted by time: GG
    // -8.1, R -4.8, FF 8.5.
    Result r = Run({ "hplc", "--peptide", "FF=H-Phe-Phe-OH", "--peptide", "GG=H-Gly-Gly-OH", "--peptide", "R=RGG" });
    EXPECT_EQ(r.Exit, 0) << r.Err.constData();
    EXPECT_EQ(r.Out, QByteArray("Name\tTime\tCH3CN%\nGG\t-8.1\t-8.1\nR\t-4.8\t-4.8\nFF\t 8.5\t 8.5\n"));

    // pH 7 (GG: -0.4 - 2.4 - 5.2 = -8.0), a time correction of 1 and the gradient 2 % per minute from 0 minutes.
    r = Run({ "hplc", "--peptide", "GG=H-Gly-Gly-OH", "--ph", "7", "--time-correction", "1", "--gradient", "0:2" });
    EXPECT_EQ(r.Exit, 0) << r.Err.constData();
    // The gradient 0:2 gives 0 + (-8.0 + 1 - 0) / 2 = -3.5 minutes, and the organic phase is -3.5
    // × 2 = -7.0 %.
    EXPECT_EQ(r.Out, QByteArray("Name\tTime\tCH3CN%\nGG\t-3.5\t-7.0\n"));
}

TEST_F(CliTest, HplcRefusesBadInputClearly)
{
    struct Case
    {
        QStringList Args;
        int Exit;
        const char* Err;
    };
    const Case cases[] = {
        { { "--peptide", "GG=GG", "--gradient", "0:0" }, 1, "Gradient Should Be Positive." },
        { { "--peptide", "GG=GG", "--flow", "5:0" }, 1, "Flow Rate Should Be Positive." },
        { { "--peptide", "A=GG", "--peptide", "A=FF" }, 1, "A: This peptide is already in the list." },
        { { "--peptide", "=GG" }, 1, "Please enter peptide name." },
        { { "--peptide", "A=H-Lys(Ac)-OH" }, 1, "linear peptide with no side chain" },
        { { "--peptide", "A=H-Gly-Xyz-OH" }, 1, "Amino Acid Xyz Is Not In HPLC Para Database." },
        { { "--peptide", "A=Ac-NH2" }, 1, "A: A peptide needs at least one residue." },
        { { "--peptide", "GG" }, 2, "--peptide takes NAME=SEQ." },
        { { "--peptide", "A=GG", "--length", "1" }, 2, "--length takes two numbers A:B." },
        { { "--peptide", "A=GG", "--ph", "5" }, 2, "" },
        { {}, 2, "--peptide" },
    };
    for (const Case& c : cases) {
        // The trace labels any failure with the arguments of the case.
        SCOPED_TRACE(c.Args.join(u' ').toStdString());
        const Result r = Run(QStringList { "hplc" } + c.Args);
        EXPECT_EQ(r.Exit, c.Exit) << r.Err.constData();
        // Refused runs print nothing to standard output.
        EXPECT_TRUE(r.Out.isEmpty());
        EXPECT_TRUE(r.Err.contains(c.Err)) << r.Err.constData();
    }
}
