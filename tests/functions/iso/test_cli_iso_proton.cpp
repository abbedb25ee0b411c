#include "cli/CliTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using Quillon::Test::CliTest;
using Quillon::Test::Result;

namespace {

// The line of a spectrum table whose compositions column starts with sComposition.
QByteArray lineOf(const QByteArray& table, const QByteArray& sComposition)
{
    for (const QByteArray& line : table.split('\n'))
        if (line.contains('\t' + sComposition))
            return line;
    return {};
}

} // namespace

// The profile's charge-1 monoisotopic peak of angiotensin II, C50H71N13O12: with the proton it is the
// composition's mass (from the table's isotopes) plus 1.007276; the hydrogen atom puts it 0.00066 higher.
TEST_F(CliTest, IsotopicProfileChargesWithTheChosenProton)
{
    const double mono = 50 * 12.0 + 71 * 1.007825 + 13 * 14.00307 + 12 * 15.99491;
    const QStringList formula = { "iso", "--resolution", "0.0001", "--element", "C=50", "--element", "H=71",
        "--element", "N=13", "--element", "O=12" };
    const QByteArray peak = "Z/1: 50[C12]71[H1]13[N14]12[O16];";
    struct Case
    {
        QStringList Extra;
        double MZ;
    };
    const Case cases[] = {
        { {}, mono + 1.00794 },
        { { "--proton", "atom" }, mono + 1.00794 },
        { { "--proton", "exact" }, mono + 1.007276467 },
        { { "--proton", "exact", "--negative" }, mono - 1.007276467 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Extra.join(u' ').toStdString());
        const Result r = Run(formula + c.Extra);
        ASSERT_EQ(r.Exit, 0) << r.Err.toStdString();
        EXPECT_TRUE(lineOf(r.Out, peak).startsWith(QByteArray::number(c.MZ, 'f', 4) + '\t'))
            << r.Out.left(400).toStdString();
    }
    EXPECT_EQ(Run(formula + QStringList { "--proton", "half" }).Exit, 2);
}

// The library and the fragmentation charge the same way: GlyGly at charge 3, and the a1 ion of H-Ala-Gly-Phe-OH,
// which carries its charge already, at charge 2 gains one more.
TEST_F(CliTest, LibraryAndFragmentationChargeWithTheChosenProton)
{
    const QStringList lib = { "lib", "--fixed", "Gly=1", "--site", "1:Ala,Gly", "--resolution", "0.0001" };
    EXPECT_TRUE(lineOf(Run(lib).Out, "Z/3: 1Gly;").startsWith("45.0475\t"));
    EXPECT_TRUE(lineOf(Run(lib + QStringList { "--proton", "exact" }).Out, "Z/3: 1Gly;").startsWith("45.0468\t"));

    const QStringList frag = { "frag", "--resolution", "0.0001", "H-Ala-Gly-Phe-OH" };
    EXPECT_TRUE(lineOf(Run(frag).Out, "Z/2: H-Ala(-CH/);").startsWith("22.5460\t"));
    EXPECT_TRUE(
        lineOf(Run(frag + QStringList { "--proton", "exact" }).Out, "Z/2: H-Ala(-CH/);").startsWith("22.5417\t"));
    // At charge 1 it is the grid's value, as it is.
    EXPECT_TRUE(
        lineOf(Run(frag + QStringList { "--proton", "exact" }).Out, "Z/1: H-Ala(-CH/);").startsWith("44.0761\t"));
    EXPECT_TRUE(Run(frag + QStringList { "--grid" }).Out.contains("44.0761\tH-Ala(-CH/)\n"));
}
