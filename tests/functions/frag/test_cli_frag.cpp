/*
 * Runs the command-line frag tool and checks its exact standard output, error text and exit code.
 * The exit code is 0 on success, 1 when the input is refused with a sectioned message, and 2 when
 * the arguments themselves are unusable, in which case nothing is printed.
 */
#include "cli/CliTestSupport.h"

#include <gtest/gtest.h>

using Quillon::Test::CliTest;
using Quillon::Test::Result;

TEST_F(CliTest, FragmentationPrintsWhatTheWindowAndItsSpectrumShow)
{
    // One residue: the molecule alone, weight 6, at charges 3, 2 and 1: (75.067 + z x 1.00794) / z.
    Result r = Run({ "frag", "G" });
    EXPECT_EQ(r.Exit, 0);
    // G at charge 3: (75.067 + 3 × 1.00794) / 3 = 26.03, printed with one decimal as 26.0. Charge
    // 2 gives 38.54 and charge 1 gives 76.07.
    EXPECT_EQ(r.Out,
        QByteArray("m/Z\tFrequency\tRandom Section Combinations\n"
                   "26.0\t6\tZ/3: G;    \n"
                   "38.5\t6\tZ/2: G;    \n"
                   "76.1\t6\tZ/1: G;    \n"
                   "    Actual 1 occurrences out of total 6 with weighted average formula weight 75.1\n"));
    EXPECT_TRUE(r.Err.isEmpty());

    // Blanks are cleaned away as the entry line does.
    r = Run({ "frag", " A G ", "--grid" });
    EXPECT_EQ(r.Exit, 0);
    EXPECT_EQ(r.Out,
        QByteArray("m/Z\tFragment\n"
                   "   44.1\tA(-CH/)\n"
                   "   59.0\t(/CH-)G\n"
                   "   72.1\tA(-CO/)\n"
                   "   76.1\t(/NH-)G\n"
                   "   89.1\tA(-NH/)\n"
                   "  102.1\t(/CO-)G\n"));

    // With --compositions, each line holds the unrounded neutral mass, weight and text in
    // generation order, regardless of resolution. For example, 72.0865 is 89.0938 − 17.0073.
    r = Run({ "frag", "AG", "--compositions", "--resolution", "0.01" });
    EXPECT_EQ(r.Exit, 0);
    EXPECT_EQ(r.Out,
        QByteArray("72.0865\t1\tA(-CO/)\n44.0761\t1\tA(-CH/)\n89.117\t1\tA(-NH/)\n"
                   "76.0749\t1\t(/NH-)G\n102.0695\t1\t(/CO-)G\n59.0444\t1\t(/CH-)G\n"
                   "146.14552\t6\tAG\n"));

    // Negative mode and the "All" protocol: the molecule at charge 1 is 146.14552 - 1.00794, weight 4 x 9.
    r = Run({ "frag", "AG", "--all", "--negative" });
    EXPECT_EQ(r.Exit, 0);
    // 146.14552 − 1.00794 = 145.13758, which rounds to 145.1.
    EXPECT_TRUE(r.Out.contains("\n145.1\t36\tZ/1: AG;    \n")) << r.Out.toStdString();
}

TEST_F(CliTest, FragmentationInputErrors)
{
    Result r = Run({ "frag", "H-Ala-Xyz-OH", "--resolution", "fine" });
    EXPECT_EQ(r.Exit, 1);
    EXPECT_TRUE(r.Out.isEmpty());
    EXPECT_EQ(r.Err, QByteArray("Section: Option\nResolution: Entry fine is not numeric.\n"));
    r = Run({ "frag", "H-Ala-Xyz-OH" });
    EXPECT_EQ(r.Err, QByteArray("Section: Sequence\n\"Xyz\" is not in Amino Acid or Fragment database.\n"));
    r = Run({ "frag", "A(G" });
    EXPECT_EQ(r.Exit, 1);
    // The bracket count error is printed without a Section line.
    EXPECT_EQ(r.Err, QByteArray("Count Of \"(\" Is Not Equal To \")\".\n"));
    // A missing sequence, --grid combined with --compositions, and two sequences are all usage
    // errors.
    for (const QStringList& args : { QStringList { "frag" }, QStringList { "frag", "AG", "--grid", "--compositions" },
             QStringList { "frag", "AG", "GA" } }) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        r = Run(args);
        EXPECT_EQ(r.Exit, 2);
        EXPECT_TRUE(r.Out.isEmpty());
    }
}
