/*
 * Unit tests of the library calculation without the GUI. A TmLibInput is filled in code and
 * validated by TmLibData::CollectInput against the fixture's database. TmLibProcessor::Process
 * then fills the composition list and the total weight, which the tests read back. The same
 * TmLibData is reused for every run within a test, so each run must replace the previous results.
 * The cases cover exhaustive enumeration, seeded Monte Carlo sampling, mass shifts from fixed
 * residues and bridges, and the exact sectioned error text for refused input.
 */
#include "Random.h"
#include "functions/lib/Proc_Lib.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>

using namespace Quillon::Logic;

namespace {

// Masses the expectations are built from: free glycine, free alanine, and the water lost per
// peptide bond.
constexpr double Gly = 75.067;
constexpr double Ala = 89.0938;
constexpr double Water = 18.01528;

class ProcLibTest : public Quillon::Test::DataFolderFixture
{
protected:
    void SetUp() override
    {
        DataFolderFixture::SetUp();
        // Built from the fixture's database and kept for the whole test, so later runs within a
        // test exercise reuse.
        FData = std::make_unique<TmLibData>(*FDB);
    }

    /** Collects and runs; false when the inputs are refused. */
    bool Run(const TmLibInput& input)
    {
        // The processor runs only when validation accepts the input; the false second argument is
        // passed as is.
        if (!FData->CollectInput(input, false))
            return false;
        TmLibProcessor(*FData).Process();
        return true;
    }

    /** Composition text to mass and weight. */
    std::map<QString, std::pair<double, long double>> Compositions() const
    {
        std::map<QString, std::pair<double, long double>> found;
        // Keyed by composition text, so tests look compositions up by name and ignore list order.
        for (const TmMWFreqSeqZ& c : FData->FMWFreqSeqZList)
            found[c.Seq] = { c.MW, c.Freq };
        return found;
    }

    static TmLibInput GlyAla()
    {
        TmLibInput input;
        // A single random row of two sites, each either G or A.
        input.Random = { { QStringLiteral("2"), { QStringLiteral("G"), QStringLiteral("A") } } };
        return input;
    }

    std::unique_ptr<TmLibData> FData;
};

} // namespace

TEST_F(ProcLibTest, TwoSitesOfGlyAndAla)
{
    ASSERT_TRUE(Run(GlyAla()));
    const auto found = Compositions();
    ASSERT_EQ(found.size(), 3u);
    // Weights 1, 2, 1: the mixed composition arises both as GA and as AG.
    EXPECT_EQ(found.at(QStringLiteral("2G")).second, 1.0L);
    EXPECT_EQ(found.at(QStringLiteral("1A1G")).second, 2.0L);
    EXPECT_EQ(found.at(QStringLiteral("2A")).second, 1.0L);
    // Two residues joined by one bond: 2 x 75.067 - 18.01528 = 132.11872.
    EXPECT_NEAR(found.at(QStringLiteral("2G")).first, 2 * Gly - Water, 1e-9);
    EXPECT_NEAR(found.at(QStringLiteral("1A1G")).first, Ala + Gly - Water, 1e-9);
    EXPECT_NEAR(found.at(QStringLiteral("2A")).first, 2 * Ala - Water, 1e-9);
    EXPECT_EQ(FData->SumFreq, 4.0L);
    const TmSpectrumResult result = TmLibProcessor::SpectrumResult(*FData);
    EXPECT_EQ(result.Creator, TnFuncIndex::FNC_Lib);
    EXPECT_EQ(result.Summary,
        QStringLiteral("    Actual 3 occurrences out of total 4 with weighted average formula weight 146.1"));
    // 2G at charge 3: (132.11872 + 3.02382) / 3 = 45.0; 2A at charge 1: 161.2.
    EXPECT_EQ(result.From, 35);
    EXPECT_EQ(result.To, 171);
}

TEST_F(ProcLibTest, FixedResiduesAndBridgesShiftEveryMass)
{
    struct Case
    {
        const char* Name;
        QList<TmNameCountText> Fixed;
        const char* Amide;
        const char* Disulfide;
        double Shift;
    };
    // Each case gives the shift expected on every composition mass relative to the plain G/A run,
    // with weights unchanged. A fixed row with no name is ignored whatever its count, so its shift
    // is 0.
    const Case cases[] = {
        { "fixed Gly", { { "G", "1" } }, nullptr, nullptr, Gly - Water },
        { "fixed Boc", { { "Boc", "1" } }, nullptr, nullptr, 100.11732 },
        { "amide bridge", {}, "1", nullptr, -Water },
        { "disulfide bridge", {}, nullptr, "1", -2.0159 },
        { "empty fixed row", { { "", "7" } }, nullptr, nullptr, 0.0 },
    };
    // The unshifted run is done once, and each case is compared against it.
    ASSERT_TRUE(Run(GlyAla()));
    const auto plain = Compositions();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TmLibInput input = GlyAla();
        input.Fixed = c.Fixed;
        // A null count leaves the bridge off and also yields an empty count string.
        input.Amide = c.Amide != nullptr;
        input.AmideCount = QLatin1String(c.Amide);
        input.Disulfide = c.Disulfide != nullptr;
        input.DisulfideCount = QLatin1String(c.Disulfide);
        // The streamed error text shows why validation refused the case.
        ASSERT_TRUE(Run(input)) << FData->ValidationErrorList.ErrorText().toStdString();
        const auto shifted = Compositions();
        ASSERT_EQ(shifted.size(), plain.size());
        for (const auto& [text, massWeight] : plain) {
            EXPECT_NEAR(shifted.at(text).first, massWeight.first + c.Shift, 1e-9) << text.toStdString();
            EXPECT_EQ(shifted.at(text).second, massWeight.second);
        }
    }
}

TEST_F(ProcLibTest, RowsWithoutTimesAreIgnoredAndRepeatedVariantsCountTwice)
{
    TmLibInput input;
    // Row 1 has one site with G listed twice and an empty cell. Row 2 has a blank repeat count, so
    // it is skipped even though Xyz is unknown.
    input.Random = { { QStringLiteral("1"),
                         { QStringLiteral("G"), QStringLiteral(""), QStringLiteral("G"), QStringLiteral("A") } },
        { QStringLiteral(" "), { QStringLiteral("K"), QStringLiteral("Xyz") } } };
    ASSERT_TRUE(Run(input)) << FData->ValidationErrorList.ErrorText().toStdString();
    auto found = Compositions();
    ASSERT_EQ(found.size(), 2u);
    // The repeated G doubles its weight, and the empty cell adds nothing.
    EXPECT_EQ(found.at(QStringLiteral("1G")).second, 2.0L);
    EXPECT_EQ(found.at(QStringLiteral("1A")).second, 1.0L);
    // A single residue forms no bond, so its mass is the free Gly mass.
    EXPECT_NEAR(found.at(QStringLiteral("1G")).first, Gly, 1e-9);

    // Sampling draws the doubled variant twice as often.
    Corvane::LmRandom::SetSeed(7);
    // The fixed seed makes the draw reproducible, so the tolerance below holds on every run.
    input.Method = TmRandomProcType::rndMonteCarlo;
    input.SampleCount = QStringLiteral("30000");
    ASSERT_TRUE(Run(input));
    found = Compositions();
    EXPECT_EQ(found.at(QStringLiteral("1G")).second + found.at(QStringLiteral("1A")).second, 30000.0L);
    // G is two of the three listed variants, so its expected share is 2/3 of 30000, that is 20000,
    // with 600 of tolerance.
    EXPECT_NEAR(static_cast<double>(found.at(QStringLiteral("1G")).second), 20000.0, 600.0);
    EXPECT_EQ(FData->SumFreq, 30000.0L);
}

TEST_F(ProcLibTest, MonteCarloCountsEverySample)
{
    Corvane::LmRandom::SetSeed(11);
    TmLibInput input = GlyAla();
    input.Method = TmRandomProcType::rndMonteCarlo;
    ASSERT_TRUE(Run(input));
    // No SampleCount is set, so the total is the default of 10000 samples.
    EXPECT_EQ(FData->SumFreq, 10000.0L);
    const auto found = Compositions();
    EXPECT_LE(found.size(), 3u);
    // 1A1G is drawn half the time, about 5000. The LE on size above allows a composition to go
    // undrawn.
    EXPECT_NEAR(static_cast<double>(found.at(QStringLiteral("1A1G")).second), 5000.0, 300.0);
    EXPECT_TRUE(TmLibProcessor::SummaryText(*FData).contains(QStringLiteral(" out of total 10000 ")));
}

// A run that kept nothing went on showing the average and range of the run before.
TEST_F(ProcLibTest, ARunThatKeepsNothingShowsNoOldSummary)
{
    ASSERT_TRUE(Run(GlyAla()));
    TmLibInput input = GlyAla();
    input.Disulfide = true;
    input.DisulfideCount = QStringLiteral("1000"); // every mass below 0.1
    ASSERT_TRUE(Run(input));
    // Nothing from the previous run may remain in the list, the summary or the peaks.
    EXPECT_EQ(FData->FMWFreqSeqZList.Count(), 0);
    EXPECT_EQ(TmLibProcessor::SummaryText(*FData),
        QStringLiteral("    Actual 0 occurrences out of total 0 with weighted average formula weight 0.0"));
    EXPECT_EQ(TmLibProcessor::SpectrumResult(*FData).Peaks.Count(), 0);
}

TEST_F(ProcLibTest, InputErrorsAreCollectedBySection)
{
    struct Case
    {
        const char* Name;
        TmLibInput Input;
        const char* Errors;
    };
    // Helpers that build one random row, and that switch an input to Monte Carlo with a given
    // sample count.
    const auto site = [](const char* times, QStringList variants) {
        return TmLibRandomRow { QLatin1String(times), variants };
    };
    const auto monteCarlo = [](TmLibInput input, const char* samples) {
        input.Method = TmRandomProcType::rndMonteCarlo;
        input.SampleCount = QLatin1String(samples);
        return input;
    };
    TmLibInput unknown;
    unknown.Random = { site("1", { "G", "Xyz" }) };
    unknown.Fixed = { { "Qqq", "1" } };
    TmLibInput badFixed = GlyAla();
    badFixed.Fixed = { { "Qqq", "x" }, { "G", "-2" } };
    TmLibInput zero;
    // Row 1 has repeat 0 and row 2 a non-number; row 3's variants are cleared next, so it has
    // none.
    zero.Random = { site("0", { "G" }), site("x", { "A" }), site("2", { "", " " }) };
    zero.Random[2].Variants.clear();
    TmLibInput noVariant;
    noVariant.Random = { site("2", { "G" }), site("3", {}) };
    TmLibInput tooManySites;
    tooManySites.Random = { site("600000", { "G" }), site("400000", { "A" }) };
    TmLibInput tooManyCompositions;
    // Forty sites over ten variants give C(40 + 9, 9) compositions, far above the limit for
    // enumeration.
    tooManyCompositions.Random = { site("40", { "G", "A", "K", "S", "T", "V", "L", "I", "F", "Y" }) };
    TmLibInput bridges = GlyAla();
    bridges.Amide = true;
    bridges.AmideCount = QStringLiteral("0");
    bridges.Disulfide = true;
    bridges.DisulfideCount = QStringLiteral("y");
    bridges.Resolution = QStringLiteral("r");

    // The error text uses CRLF line ends and closes each section with a blank line. An unknown
    // variant ends validation before the fixed rows. In the fixed rows only row 1 is reported.
    // Under Monte Carlo, the same row errors are labelled Count instead of Repeat. The sites
    // 600000 + 400000 reach 1000000, one over the limit, in both methods. Option comes before
    // Cyclic.
    const Case cases[] = {
        { "nothing", TmLibInput(), "Section: Random Sites\r\nNo Random Variants are entered.\r\n\r\n" },
        { "unknown variant stops before the fixed rows", unknown,
            "Section: Random Sites\r\nRow 1 Xyz is not in Amino Acid or Fragment database.\r\n\r\n" },
        { "fixed rows", badFixed,
            "Section: Residues\r\nRow 1: \"Qqq\" is not in Amino Acid or Fragment database.\r\n"
            "Row 1 Count: \"x\" Is Not Integer.\r\n\r\n" },
        { "repeats", zero,
            "Section: Random Sites\r\nRow 1 Repeat: Is Not Positive Integer\r\nRow 2 Repeat: \"x\" Is Not Integer.\r\n"
            "Row 3 has no random variant.\r\n\r\n" },
        { "sampled count of 0", monteCarlo(zero, "10"),
            "Section: Random Sites\r\nRow 1 Count: Is Not Positive Integer\r\nRow 2 Count: \"x\" Is Not Integer.\r\n"
            "Row 3 has no random variant.\r\n\r\n" },
        { "row without variants", noVariant, "Section: Random Sites\r\nRow 2 has no random variant.\r\n\r\n" },
        { "sample count", monteCarlo(GlyAla(), "0"),
            "Section: Methods\r\nSample Count: Is Not Positive Integer\r\n\r\n" },
        { "huge sample count", monteCarlo(GlyAla(), "2000000000"),
            "Section: Methods\r\nSample Count: Is Above 10000000\r\n\r\n" },
        { "too many sites", tooManySites,
            "Section: Random Sites\r\nThe random sites add up to 1000000; at most 999999 are allowed.\r\n\r\n" },
        { "too many sites to sample", monteCarlo(tooManySites, "10"),
            "Section: Random Sites\r\nThe random sites add up to 1000000; at most 999999 are allowed.\r\n\r\n" },
        // C(49, 9) = 2 054 455 634 compositions.
        { "too many compositions", tooManyCompositions,
            "Section: Random Sites\r\nRow 1 has more than 5000000 compositions; use Monte Carlo Sampling.\r\n\r\n" },
        { "bridges and resolution", bridges,
            "Section: Option\r\nResolution: Entry r is not numeric.\r\n\r\n"
            "Section: Cyclic\r\nAmide Bridge Count: Is Not Positive Integer\r\n"
            "Disulfide Bridge Count: \"y\" Is Not Integer.\r\n\r\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_FALSE(Run(c.Input));
        EXPECT_EQ(FData->ValidationErrorList.ErrorText(), QLatin1String(c.Errors));
        // A refused input must leave no row data behind.
        EXPECT_EQ(FData->FRowBinFreqListCollection.Count(), 0);
    }
    // Sampling the same library holds its cells, not its compositions.
    EXPECT_TRUE(Run(monteCarlo(tooManyCompositions, "100")));
}

TEST_F(ProcLibTest, ManyRowsWhoseProductIsLargeButWhoseCompositionsAreFew)
{
    // Eight rows of one site over two variants: 256 combinations, 9 compositions.
    TmLibInput input;
    for (int i = 0; i < 8; ++i)
        input.Random.append({ QStringLiteral("1"), { QStringLiteral("G"), QStringLiteral("A") } });
    ASSERT_TRUE(Run(input));
    EXPECT_EQ(FData->FMWFreqSeqZList.Count(), 9);
    EXPECT_EQ(FData->SumFreq, 256.0L);
    // The middle composition has weight C(8, 4) = 70.
    EXPECT_EQ(Compositions().at(QStringLiteral("4A4G")).second, 70.0L);
}
