/*
 * Runs the aaa command through the CLI fixture, with each residue given as NAME=count:peak. A good
 * run prints the tab-separated result grid. Rejected values exit with 1 and put the validation
 * text on stderr, while malformed arguments exit with 2.
 */
#include "cli/CliTestSupport.h"

#include <gtest/gtest.h>

using Quillon::Test::CliTest;
using Quillon::Test::Result;

TEST_F(CliTest, AminoAcidAnalysisPrintsTheResultGrid)
{
    Result r = Run({ "aaa", "--row", "A=2:4", "--row", "G=3:6", "--exclude", "W=1:10", "--method", "square" });
    EXPECT_EQ(r.Exit, 0) << r.Err.constData();
    EXPECT_EQ(r.Out,
        QByteArray("Name\tCalc.\tExp.\tError%\nA\t2\t    2.00\t      0.00\nG\t3\t    3.00\t      0.00\n"
                   "W*\t1\t    5.00\t    400.00\n"));
    // A: 2 from peak 1, B: 1 from peak 3; the least difference keeps a = 3 / 4.
    r = Run({ "aaa", "--row", "A=2:1", "--row", "B=1:3", "--method=difference" });
    // Factor 0.75 gives A an Exp. of 1 × 0.75; its error is (0.75 − 2) / 2 = −62.50%.
    EXPECT_EQ(r.Out, QByteArray("Name\tCalc.\tExp.\tError%\nA\t2\t    0.75\t    -62.50\nB\t1\t    2.25\t    125.00\n"));
}

TEST_F(CliTest, AminoAcidAnalysisRefusesBadInput)
{
    Result r = Run({ "aaa", "--exclude", "A=1:2" });
    EXPECT_EQ(r.Exit, 1);
    EXPECT_TRUE(r.Out.isEmpty());
    EXPECT_EQ(r.Err, QByteArray("Section: General\nAt least one residue (To Be Optimized) should be entered.\n"));
    r = Run({ "aaa", "--row", "A=0:2" });
    EXPECT_EQ(r.Err, QByteArray("Section: To Be Optimized\nRow 1 Count: Must be larger than 0.\n"));
    // A row with no peak part and an unknown method name are argument errors, so the exit code is
    // 2 rather than 1.
    EXPECT_EQ(Run({ "aaa", "--row", "A=1" }).Exit, 2);
    EXPECT_EQ(Run({ "aaa", "--row", "A=1:2", "--method", "best" }).Exit, 2);
}
