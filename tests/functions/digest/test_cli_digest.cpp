/*
 * Exercises the digest command through the CLI fixture's Run and RunIn helpers and compares exit
 * codes and exact output. A single sequence prints a header row and then its fragments, lightest
 * first. A batch read from standard input prints one row per fragment, prefixed with the
 * sequence's name, and no header. Exit 2 marks a wrong choice of --method and --pattern. Exit 1
 * marks input the command reads but refuses, with the reason on standard error.
 */
#include "cli/CliTestSupport.h"

#include <gtest/gtest.h>

using Quillon::Test::CliTest;
using Quillon::Test::Result;

// Gly 75.067; Ala-Lys 89.0938 + 146.1888 - 18.01528; Gly-Arg 75.067 + 174.2022 - 18.01528.
TEST_F(CliTest, DigestPrintsTheFragmentGridLightestFirst)
{
    // Trypsin cuts after Arg and after Lys, giving Gly-Arg, Ala-Lys and a lone Gly. The default
    // precision prints them with one decimal.
    Result r = Run({ "digest", "H-Gly-Arg-Ala-Lys-Gly-OH", "--method", "Trypsin" });
    EXPECT_EQ(r.Exit, 0) << r.Err.constData();
    EXPECT_EQ(r.Out, QByteArray("MW\tSequence\n75.1\tH-Gly-OH\n217.3\tH-Ala-Lys-OH\n231.3\tH-Gly-Arg-OH\n"));

    // The same peptide in one-letter code with an explicit pattern. Precision 0.0001 gives four
    // decimals, and fragments keep the one-letter notation.
    r = Run({ "digest", "GRAKG", "--pattern", "Lys/, Arg/", "--precision", "0.0001" });
    EXPECT_EQ(r.Out, QByteArray("MW\tSequence\n75.0670\tG\n217.2673\tAK\n231.2539\tGR\n"));

    // One sequence a line, optionally named: every fragment row carries its sequence's name.
    r = RunIn(
        FDir.path(), { "digest", "-", "--method=Trypsin", "--precision=1" }, "GRAK\nsecond\tH-Ala-Lys-Gly-OH\n\n");
    // The unnamed line is named by its own text, the tab separates a name from its sequence, and
    // the blank line gives no rows. Precision 1 prints whole numbers.
    EXPECT_EQ(r.Exit, 0) << r.Err.constData();
    EXPECT_EQ(r.Out, QByteArray("GRAK\t217\tAK\nGRAK\t231\tGR\nsecond\t75\tH-Gly-OH\nsecond\t217\tH-Ala-Lys-OH\n"));
}

TEST_F(CliTest, DigestRefusesBadInputClearly)
{
    // Neither or both of --method and --pattern is bad usage.
    Result r = Run({ "digest", "AGK" });
    EXPECT_EQ(r.Exit, 2);
    r = Run({ "digest", "AGK", "--method", "Trypsin", "--pattern", "Lys/" });
    EXPECT_EQ(r.Exit, 2);

    // Method names match only with the exact letter case, and the error lists the known names,
    // Trypsin among them.
    r = Run({ "digest", "AGK", "--method", "trypsin" });
    EXPECT_EQ(r.Exit, 1);
    EXPECT_TRUE(r.Out.isEmpty());
    EXPECT_TRUE(r.Err.contains("Method \"trypsin\" is not in the digest table.")) << r.Err.constData();
    EXPECT_TRUE(r.Err.contains("Trypsin"));

    r = Run({ "digest", "AGK", "--pattern", "/Lys" });
    EXPECT_EQ(r.Exit, 1);
    EXPECT_TRUE(r.Out.isEmpty());
    EXPECT_TRUE(r.Err.contains("Section: Pattern")) << r.Err.constData();
    EXPECT_TRUE(r.Err.contains("Term 1 (\"/Lys\") needs a residue before its first \"/\"."));

    r = Run({ "digest", "AGK", "--pattern", "Lys/", "--precision", "x" });
    EXPECT_EQ(r.Exit, 1);
    EXPECT_TRUE(r.Err.contains("Precision \"x\" is not a number such as 0.1.")) << r.Err.constData();

    // In a batch a bad sequence is reported with its line and the others go on.
    r = RunIn(FDir.path(), { "digest", "-", "--pattern", "Lys/" }, "AG(K\nAKG\n");
    // The exit code is 1 because one line failed, yet the good line's rows are still printed.
    EXPECT_EQ(r.Exit, 1);
    EXPECT_EQ(r.Out, QByteArray("AKG\t75.1\tG\nAKG\t217.3\tAK\n"));
    EXPECT_TRUE(r.Err.contains("line 1: AG(K: ")) << r.Err.constData();
}
