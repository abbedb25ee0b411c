#include "cli/CliTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using Quillon::Test::CliTest;
using Quillon::Test::Result;

// Blocks weighed by their formulas' monoisotopic masses: angiotensin II's residues meet its monoisotopic mass
// (1045.5344), which the average masses miss by 0.66; a disulfide bridge releases H2 by its monoisotopic mass
// (cystine, C6H10N2O3S2: 222.0133).
TEST_F(CliTest, CompositionByMonoisotopicMasses)
{
    const QStringList angiotensin = { "comp", "--target", "1045.5344", "--threshold", "0.01", "--precision", "0.0001",
        "--block", "Asp=0:1", "--block", "Arg=0:1", "--block", "Val=0:1", "--block", "Tyr=0:1", "--block", "Ile=0:1",
        "--block", "His=0:1", "--block", "Pro=0:1", "--block", "Phe=0:1" };
    const QStringList cystine = { "comp", "--target", "222.0133", "--threshold", "0.001", "--precision", "0.0001",
        "--block", "Cys=2:2", "--bridge", "disulfide=1" };
    struct Case
    {
        QStringList Args;
        const char* Out;
    };
    const Case cases[] = {
        { angiotensin + QStringList { "--mono" }, "MW\tComposition\n1045.5344\t1Arg1Asp1His1Ile1Phe1Pro1Tyr1Val\n" },
        { angiotensin, "MW\tComposition\n\tNo match has been found.\n" },
        { cystine + QStringList { "--mono" }, "MW\tComposition\n222.0133\t2Cys1DisulfideBridge\n" },
        { cystine + QStringList { "--mono", "--monte-carlo", "200", "--seed", "1" },
            "MW\tComposition\n222.0133\t2Cys1DisulfideBridge\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Args.join(u' ').toStdString());
        const Result r = Run(c.Args);
        EXPECT_EQ(r.Exit, 0) << r.Err.toStdString();
        EXPECT_EQ(r.Out, QByteArray(c.Out));
    }
}
