/*
 * Checks the "mw --mono" monoisotopic mode and the "--charges" m/z listing through the command
 * line. Monoisotopic values print without the ten-character padding. With a charge range, each
 * line gives z and m/z, and with several sequences every line also starts with its sequence.
 * Option combinations that make no sense, or charge ranges out of bounds, are usage errors with
 * exit 2.
 */
#include "cli/CliTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using Quillon::Test::CliTest;
using Quillon::Test::Result;

// Angiotensin II, C50H71N13O12: 1045.5345 from the standard masses, 1045.5344 from the table's 5 decimals.
TEST_F(CliTest, MonoisotopicMassesAndChargeStates)
{
    struct Case
    {
        QStringList Args;
        const char* Out;
    };
    // Worked m/z: (1045.5344 + 1 × 1.0073) / 1 = 1046.5417 and (1045.5344 + 2 × 1.0073) / 2 =
    // 523.7745. For average AG, 146.1455 + 1.008 = 147.1535, while "--proton exact" adds 1.0073 to
    // give 147.1528. A negative z=2 gives (1045.5344 − 2.0146) / 2 = 521.7599.
    const Case cases[] = {
        { { "mw", "--mono", "DRVYIHPF" }, "1045.5344\n" },
        { { "mw", "--mono", "--element", "Na=1" }, "22.9898\n" },
        { { "mw", "--mono", "DRVYIHPF", "YGGFL" }, "DRVYIHPF\t1045.5344\nYGGFL\t555.2692\n" },
        // Monoisotopic m/z charge with the proton, average ones with the hydrogen atom, unless told.
        { { "mw", "--charges", "1-3", "--mono", "DRVYIHPF" }, "1\t1046.5417\n2\t523.7745\n3\t349.5187\n" },
        { { "mw", "--charges", "1-2", "AG" }, "1\t147.1535\n2\t74.0807\n" },
        { { "mw", "--charges", "1-2", "--proton", "exact", "AG" }, "1\t147.1528\n2\t74.0800\n" },
        { { "mw", "--charges", "2", "--mono", "--negative", "DRVYIHPF" }, "2\t521.7599\n" },
        // A batch names every line of every sequence.
        { { "mw", "--charges", "1-2", "--mono", "DRVYIHPF", "YGGFL" },
            "DRVYIHPF\t1\t1046.5417\nDRVYIHPF\t2\t523.7745\nYGGFL\t1\t556.2765\nYGGFL\t2\t278.6419\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Args.join(u' ').toStdString());
        const Result r = Run(c.Args);
        EXPECT_EQ(r.Exit, 0) << r.Err.toStdString();
        EXPECT_EQ(r.Out, QByteArray(c.Out));
    }
}

TEST_F(CliTest, MonoisotopicMassErrorsAndUsage)
{
    // A bad residue in mono mode reports only the Residues section.
    const Result r = Run({ "mw", "--mono", "H-Ala-Xyz-OH" });
    EXPECT_EQ(r.Exit, 1);
    EXPECT_TRUE(r.Out.isEmpty());
    EXPECT_EQ(r.Err, QByteArray("Section: Residues\nRow 2: \"Xyz\" is not in Amino Acid or Fragment database.\n"));
    // Rejected: --negative or --proton without --charges, a range starting at 0, a reversed range,
    // an upper bound of 101, a non-numeric bound, and an unknown --proton value.
    for (const QStringList& args :
        { QStringList { "mw", "--negative", "AG" }, QStringList { "mw", "--proton", "exact", "AG" },
            QStringList { "mw", "--charges", "0-2", "AG" }, QStringList { "mw", "--charges", "3-2", "AG" },
            QStringList { "mw", "--charges", "1-101", "AG" }, QStringList { "mw", "--charges", "1-x", "AG" },
            QStringList { "mw", "--charges", "1", "--proton", "half", "AG" } }) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        EXPECT_EQ(Run(args).Exit, 2);
    }
}
