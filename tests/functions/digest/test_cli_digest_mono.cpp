/*
 * Runs digest with and without --mono. The flag adds a Monoisotopic column to the header and to
 * every fragment row, while the average weight stays in the MW column. Each case pairs its
 * arguments with the exact standard output expected.
 */
#include "cli/CliTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using Quillon::Test::CliTest;
using Quillon::Test::Result;

// The fragments gain their monoisotopic masses: AGR is 71.03711 + 57.02146 + 156.10111 + 18.01056, a group cut
// off alone weighs as the free molecule it becomes.
TEST_F(CliTest, DigestGivesMonoisotopicMassesOnRequest)
{
    struct Case
    {
        QStringList Args;
        const char* Out;
    };
    // Without --mono the same fragments print without the extra column. With two sequences the
    // header is dropped and each row starts with its sequence.
    const Case cases[] = {
        { { "digest", "--method", "Trypsin", "--mono", "GASPVTLNDKAGR" },
            "MW\tSequence\tMonoisotopic\n302.3\tAGR\t302.1702\n1001.1\tGASPVTLNDK\t1000.5188\n" },
        { { "digest", "--method", "Trypsin", "GASPVTLNDKAGR" }, "MW\tSequence\n302.3\tAGR\n1001.1\tGASPVTLNDK\n" },
        { { "digest", "--method", "Trypsin", "--mono", "GASPVTLNDKAGR", "YGGFLK" },
            "GASPVTLNDKAGR\t302.3\tAGR\t302.1702\nGASPVTLNDKAGR\t1001.1\tGASPVTLNDK\t1000.5188\n"
            "YGGFLK\t683.8\tYGGFLK\t683.3642\n" },
    };
    for (const Case& c : cases) {
        // The joined arguments name the failing case in the test log.
        SCOPED_TRACE(c.Args.join(u' ').toStdString());
        const Result r = Run(c.Args);
        EXPECT_EQ(r.Exit, 0) << r.Err.toStdString();
        EXPECT_EQ(r.Out, QByteArray(c.Out));
    }
}
