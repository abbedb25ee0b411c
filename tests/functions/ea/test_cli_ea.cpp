/*
 * Runs the ea command. It prints the composition, formula weight and mass percentages of a
 * formula, taken either from a sequence or from --element NAME=COUNT pairs. With --scan it also
 * compares measured --exp percentages against multiples of that formula. The checks cover exact
 * output, an ash entry that lets diluted measurements match, and the exit codes. A refused value
 * exits with 1 and sectioned messages on standard error. An argument combination the command does
 * not accept exits with 2.
 */
#include "cli/CliTestSupport.h"

#include <gtest/gtest.h>

using Quillon::Test::CliTest;
using Quillon::Test::Result;

TEST_F(CliTest, ElementalAnalysisPrintsTheTheoreticalText)
{
    // Glycine, from its sequence and from its formula.
    const QByteArray expected("C2.00H5.00N1.00O2.00 Or C2H5N1O2\nFW:      75.07\n"
                              "Percent: C32.001%; H6.714%; N18.659%; O42.627%; \n");
    Result r = Run({ "ea", "G" });
    EXPECT_EQ(r.Exit, 0) << r.Err.constData();
    EXPECT_EQ(r.Out, expected);
    // Explicit counts give the same text as the sequence, and the --element=O=2 form is read like
    // the spaced form.
    r = Run({ "ea", "--element", "C=2", "--element", "H=5", "--element", "N=1", "--element=O=2" });
    EXPECT_EQ(r.Out, expected);
}

TEST_F(CliTest, ElementalAnalysisScansMeasuredPercentagesWithAsh)
{
    // Glycine measured in a sample with 10 % ash.
    const QStringList scan = { "ea", "G", "--scan", "--exp", "C=28.80", "--exp", "H=6.039", "--exp", "N=16.794",
        "--exp", "O=38.367", "--threshold", "0.3", "--target-fw", "75" };
    // Each measured value is 0.9 times glycine's share, for example 32.001 × 0.9 ≈ 28.80, so only
    // with ASH=10 do they fall within the 0.3 threshold.
    Result r = Run(scan + QStringList { "--exp", "ASH=10" });
    EXPECT_EQ(r.Exit, 0) << r.Err.constData();
    EXPECT_EQ(r.Out,
        QByteArray("C2.00H5.00N1.00O2.00 Or C2H5N1O2\nFW:      75.07\n"
                   "Percent: C32.001%; H6.714%; N18.659%; O42.627%; \n"
                   "Dif: C0.001%; H0.004%; N-0.001%; O-0.003%; \n"));
    r = Run(scan);
    EXPECT_EQ(r.Exit, 0);
    // Finding no match is not a failure: the exit code stays 0 and the message goes to standard
    // output.
    EXPECT_EQ(r.Out, QByteArray("No match has been found. Increate [Threshold%] and try again.\n"));
}

TEST_F(CliTest, ElementalAnalysisRefusesBadInput)
{
    Result r = Run({ "ea", "--element", "C=2", "--scan", "--exp", "C=40", "--exp", "ash=100", "--aggregate", "x" });
    EXPECT_EQ(r.Exit, 1);
    EXPECT_TRUE(r.Out.isEmpty());
    // Both problems are reported at once, each under its own section, with a blank line between
    // sections. The lowercase "ash" is taken as the ash entry.
    EXPECT_EQ(r.Err,
        QByteArray("Section: Options\nMaxAggregateCount: \"x\" Is Not Integer.\n\n"
                   "Section: Exp. Composition\nash: Must be less than 100.\n"));
    r = Run({ "ea", "--element", "C=0" });
    EXPECT_EQ(r.Exit, 1);
    // A formula whose only count is zero weighs nothing and is refused.
    EXPECT_EQ(r.Err, QByteArray("Section: General\nFormula weight must be larger than 0.\n"));
    EXPECT_EQ(Run({ "ea" }).Exit, 2);
    EXPECT_EQ(Run({ "ea", "--element", "C" }).Exit, 2);
    EXPECT_EQ(Run({ "ea", "G", "--scan" }).Exit, 2) << "a scan needs measured percentages";
    EXPECT_EQ(Run({ "ea", "G", "--exp", "C=30" }).Exit, 2) << "measured percentages go with --scan";
}
