/*
 * Runs the "iso" command line through CliTest::Run and checks its exit code, standard output and
 * error text. Covers the charged peak table and summary, plain compositions, formulas from
 * sequences and labelled rows, and input errors. It also checks that seeded Monte Carlo sampling
 * repeats exactly.
 */
#include "cli/CliTestSupport.h"

#include <gtest/gtest.h>

using Quillon::Test::CliTest;
using Quillon::Test::Result;

TEST_F(CliTest, IsotopicProfilePrintsThePeakTableAndSummary)
{
    // Each isotope appears at charges 3, 2 and 1, e.g. (12 + 3 × 1.00794) / 3 = 5.0079. The
    // average is 12 × 0.9889 + 13.00335 × 0.0111 = 12.0111.
    Result r = Run({ "iso", "--element", "C=1", "--threshold", "0", "--resolution", "0.0001" });
    EXPECT_EQ(r.Exit, 0) << r.Err.constData();
    EXPECT_EQ(r.Out,
        QByteArray("m/Z\tFrequency\tRandom Section Combinations\n"
                   "5.0079\t98.89\tZ/3: 1[C12];    \n"
                   "5.3424\t1.11\tZ/3: 1[C13];    \n"
                   "7.0079\t98.89\tZ/2: 1[C12];    \n"
                   "7.5096\t1.11\tZ/2: 1[C13];    \n"
                   "13.0079\t98.89\tZ/1: 1[C12];    \n"
                   "14.0113\t1.11\tZ/1: 1[C13];    \n"
                   "    2 occurrences with weighted average formula weight 12.0111\n"));

    // --compositions prints mass, percent and composition with no charge states. The
    // "--threshold=0" spelling is accepted too.
    r = Run({ "iso", "--element", "C=1", "--threshold=0", "--compositions" });
    EXPECT_EQ(r.Out, QByteArray("12\t98.89\t1[C12]\n13.00335\t1.11\t1[C13]\n"));

    // A sequence fills the element rows: glycine is C2H5NO2.
    const Result seq = Run({ "iso", "G", "--compositions" });
    const Result rows = Run(
        { "iso", "--element", "C=2", "--element", "H=5", "--element", "N=1", "--element", "O=2", "--compositions" });
    EXPECT_EQ(seq.Exit, 0);
    EXPECT_FALSE(seq.Out.isEmpty());
    EXPECT_EQ(seq.Out, rows.Out);

    // A labelled row carries its own isotopes.
    r = Run({ "iso", "--label", "C=2:[C13]13.00335:100%;", "--compositions" });
    // Two atoms drawn only from C13 give 2 × 13.00335 = 26.0067 at 100 %. The star marks isotopes
    // taken from a label.
    EXPECT_EQ(r.Out, QByteArray("26.0067\t100\t2[C13*]\n"));
}

TEST_F(CliTest, IsotopicProfileRefusesBadInputAndSamplesRepeatably)
{
    // Errors from every row are gathered into one report, and nothing is printed to standard
    // output.
    Result r = Run({ "iso", "--element", "Xx=1", "--element", "C=0", "--label", "C=1:[C13]13,0:100%;" });
    EXPECT_EQ(r.Exit, 1);
    EXPECT_TRUE(r.Out.isEmpty());
    EXPECT_TRUE(r.Err.contains("Row 1 Symbol Xx is not in Element database.")) << r.Err.constData();
    EXPECT_TRUE(r.Err.contains("Row 1 Symbol C Definition is not valid -- Isotope Weight: Entry 13,0 is not numeric."))
        << r.Err.constData();

    // All C12 in C10 is 0.9889^10, about 89.5 %, the most likely composition, and it is still
    // below 99 %.
    r = Run({ "iso", "--element", "C=10", "--threshold", "99" });
    EXPECT_EQ(r.Exit, 1);
    EXPECT_EQ(r.Err, QByteArray("No composition reaches the frequency threshold.\n"));

    // Exit code 2 is used for a call without input and for a label with no isotope definition.
    EXPECT_EQ(Run({ "iso" }).Exit, 2);
    EXPECT_EQ(Run({ "iso", "--label", "C=1" }).Exit, 2);

    const QStringList sampled
        = { "iso", "--element", "C=30", "--element", "H=40", "--monte-carlo", "5000", "--seed", "11" };
    const Result first = Run(sampled);
    const Result second = Run(sampled);
    EXPECT_EQ(first.Exit, 0) << first.Err.constData();
    EXPECT_EQ(first.Out, second.Out) << "a seed repeats the run";
    EXPECT_TRUE(first.Out.contains("30[C12]40[H1]"));
    // H2 is about 0.015 %, which rounds to 0 whole percent and so can never be drawn.
    EXPECT_FALSE(first.Out.contains("[H2]")) << "an isotope below 0.5 % is never drawn";
}
