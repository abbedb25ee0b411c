/*
 * Runs the comp command through the test support's Run, which returns the exit code and the
 * captured output and error streams, and checks the tab-separated grid it prints. A successful run
 * exits 0 and prints a header row and then one row per mass. Invalid entries exit 1: every fault
 * is reported on the error stream, grouped by section, and nothing is printed. A missing or
 * malformed option exits 2.
 */
#include "cli/CliTestSupport.h"

#include <gtest/gtest.h>

using Quillon::Test::CliTest;
using Quillon::Test::Result;

TEST_F(CliTest, CompositionPrintsTheResultGrid)
{
    // Two G of 0–2 and two A of 0–2 give nine combinations, and only 1A2G lies within 0.1 of
    // 203.2.
    Result r = Run({ "comp", "--target", "203.2", "--threshold", "0.1", "--block", "G=0:2", "--block", "A=0:2" });
    EXPECT_EQ(r.Exit, 0) << r.Err.constData();
    EXPECT_EQ(r.Out, QByteArray("MW\tComposition\n203.2\t1A2G\n"));

    r = Run({ "comp", "--target", "160", "--threshold", "30", "--block", "L=0:1", "--block", "I=0:1", "--block",
        "G=0:1", "--precision", "0.001" });
    // Leucine and isoleucine weigh the same, so their compositions share one row, joined by "; ".
    // The three decimals come from --precision 0.001.
    EXPECT_EQ(r.Out, QByteArray("MW\tComposition\n131.174\t1I; 1L\n188.226\t1G1I; 1G1L\n"));

    r = Run({ "comp", "--target", "114.1", "--threshold", "0.05", "--block", "G=0:2", "--bridge", "amide=1" });
    EXPECT_EQ(r.Out, QByteArray("MW\tComposition\n114.1\t2G1AmideBridge\n"));

    // A target of 0 is met only by the empty composition, which is not listed, so the grid holds
    // the single no-match row.
    r = Run({ "comp", "--target", "0", "--threshold", "0.5", "--block", "G=0:3", "--block", "A=0:3" });
    EXPECT_EQ(r.Exit, 0);
    EXPECT_EQ(r.Out, QByteArray("MW\tComposition\n\tNo match has been found.\n"));

    // Sampling every one of nine combinations many times finds what the scan finds; a seed repeats it.
    const QStringList sampled = { "comp", "--target", "250", "--threshold", "60", "--block", "G=0:2", "--block",
        "A=0:2", "--monte-carlo", "5000", "--seed", "7" };
    const Result first = Run(sampled);
    EXPECT_EQ(first.Exit, 0) << first.Err.constData();
    // mid(0, 9) keeps "comp" through "A=0:2" and drops the sampling options, so the same search
    // runs as a full scan.
    EXPECT_EQ(first.Out, Run(sampled.mid(0, 9)).Out) << "the scan finds the same";
    EXPECT_EQ(first.Out, Run(sampled).Out);
}

TEST_F(CliTest, CompositionRefusesBadInput)
{
    Result r = Run({ "comp", "--target", "x", "--threshold", "1", "--block", "Xyz=0:1", "--block", "G=a:2" });
    EXPECT_EQ(r.Exit, 1);
    EXPECT_TRUE(r.Out.isEmpty());
    // One call with three faults reports all three, not only the first.
    EXPECT_TRUE(r.Err.contains("Section: Target\nMW: Entry x is not numeric.\n")) << r.Err.constData();
    EXPECT_TRUE(r.Err.contains("Xyz is not in Amino Acid or Fragment database.")) << r.Err.constData();
    EXPECT_TRUE(r.Err.contains("Row 2 Min: \"a\" Is Not Integer.")) << r.Err.constData();

    r = Run({ "comp", "--target", "100", "--threshold", "1" });
    EXPECT_EQ(r.Exit, 1);
    EXPECT_TRUE(r.Err.contains("No Building Blocks are provided.")) << r.Err.constData();

    // Far too many matches end in a clear error, not in an exhausted machine.
    r = Run({ "comp", "--target", "0", "--threshold", "1e9", "--block", "G=0:999999", "--block", "A=0:5" });
    EXPECT_EQ(r.Exit, 1);
    EXPECT_TRUE(r.Out.isEmpty());
    EXPECT_TRUE(r.Err.contains("compositions match the target")) << r.Err.constData();

    EXPECT_EQ(Run({ "comp", "--threshold", "1", "--block", "G=0:1" }).Exit, 2) << "the target is required";
    // A block without a ":max" part is refused by option parsing, with exit 2, before any
    // validation.
    EXPECT_EQ(Run({ "comp", "--target", "1", "--threshold", "1", "--block", "G=0" }).Exit, 2);
    EXPECT_EQ(Run({ "comp", "--target", "1", "--threshold", "1", "--block", "G=0:1", "--bridge", "x=1" }).Exit, 2);
}
