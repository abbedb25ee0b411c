/*
 * Tests the engine's two row builders reached through SeqTransFacade. GetRNDRowPascalTriangle
 * lists every choice of r sites among the alternatives as a bin: its code counts each variable of
 * the all-variable list, and its weight is the number of orderings. MultiplyRNDRow combines one
 * bin from each row, summing the counts and multiplying the weights, and merges equal codes. The
 * expected codes are built separately with CodeText and with a naive product on code texts, and
 * the binomials are checked against exact integers. ScopedEngineEnvironment records progress and
 * sets the stop flag at a chosen event-pump call, so the tests also check what a stopped loop
 * keeps. The tests pass 6 as the first argument throughout, matching CodeText's default width.
 */
#include "EngineTestSupport.h"
#include "engine/BigLoop_RandomRowMultiplier.h"
#include "engine/BigLoop_RandomRowRepeater.h"
#include "notation/SeqTransFacade.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <vector>

using Quillon::Logic::SeqTransFacade;
using Quillon::Logic::TmBigLoop_RandomRowRepeater;
using Quillon::Logic::TmBinFreq;
using Quillon::Test::CodeText;
using Quillon::Test::ScopedEngineEnvironment;
using Quillon::Test::TextRow;

namespace {

using Row = Corvane::TmEntityList<TmBinFreq>;
using Rows = Corvane::TmEntityList<Row>;

// Counts follow the order of the all-variable list; freq is the exact weight expected.
struct ExpectedBin
{
    std::vector<int> counts;
    long double freq;
};

// Checks the bin count, the order, and each exact weight. Codes are compared with text written by
// CodeText, so a fault in the engine's own writer cannot hide itself.
void ExpectBins(const Row& row, const std::vector<ExpectedBin>& expected)
{
    ASSERT_EQ(row.Count(), static_cast<int>(expected.size()));
    for (int i = 0; i < row.Count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(row[i].BinSerial(), CodeText(expected[i].counts));
        EXPECT_EQ(row[i].Freq, expected[i].freq);
    }
}

// Turns a row into a code-to-weight map and fails on a repeated code, so products compare whatever
// order their bins come in.
std::map<QString, long double> AsMap(const Row& row)
{
    std::map<QString, long double> result;
    for (const TmBinFreq& bin : row) {
        EXPECT_EQ(result.count(bin.BinSerial()), 0U) << "code listed twice: " << qPrintable(bin.BinSerial());
        result[bin.BinSerial()] = bin.Freq;
    }
    return result;
}

// Multiplication written straight from its definition, on code texts: every choice of one bin per row in
// order (row 0 slowest), fields summed after reading them from the texts, weights multiplied from 1 in
// row order and added in visiting order.
std::map<QString, long double> NaiveProduct(const Rows& rows, int fields)
{
    std::map<QString, long double> result;
    // An odometer with one bin index per row; the last row turns fastest.
    std::vector<int> choice(rows.Count(), 0);
    for (;;) {
        std::vector<int> sum(fields, 0);
        long double freq = 1.0L;
        for (int r = 0; r < rows.Count(); ++r) {
            const TmBinFreq& bin = rows[r][choice[r]];
            const QString text = bin.BinSerial();
            for (int f = 0; f < fields; ++f)
                sum[f] += text.mid(f * 6, 6).trimmed().toInt();
            freq = freq * bin.Freq;
        }
        const QString code = CodeText(sum);
        if (result.count(code))
            result[code] += freq;
        else
            result[code] = freq;
        // Advances the odometer with carry. With two rows of two bins it visits (0,0), (0,1),
        // (1,0), (1,1); r then drops below 0 and the map is returned.
        int r = rows.Count() - 1;
        while (r >= 0 && ++choice[r] == rows[r].Count())
            choice[r--] = 0;
        if (r < 0)
            return result;
    }
}

} // namespace

TEST(RepeaterTest, TwoAlternativesGivePascalsRow)
{
    ScopedEngineEnvironment env;
    const QStringList all = { "[C12]", "[C13]" };
    // Three sites over two alternatives give row 3 of Pascal's triangle, 1 3 3 1. Progress starts
    // over 0..1000000 and ends at -1.
    const Row row = SeqTransFacade::GetRNDRowPascalTriangle(6, 3, all, all);
    ExpectBins(row, { { { 3, 0 }, 1 }, { { 2, 1 }, 3 }, { { 1, 2 }, 3 }, { { 0, 3 }, 1 } });
    EXPECT_EQ(env.Record().Captions, QStringList({ "Looping ..." }));
    EXPECT_EQ(env.Record().Ranges.front(), std::make_pair(0, 1000000));
    EXPECT_EQ(env.Record().Positions.back(), -1);
}

TEST(RepeaterTest, ThreeAlternativesInLexicographicOrderWithFieldsFromTheAllVariableList)
{
    // Codes follow the all-variable list (C, A, B), bins the alternatives' order (A, B, C).
    const QStringList all = { "C", "A", "B" };
    const Row row = SeqTransFacade::GetRNDRowPascalTriangle(6, 2, all, { "A", "B", "C" });
    ExpectBins(row,
        { { { 0, 2, 0 }, 1 }, // (0,0) = AA
            { { 0, 1, 1 }, 2 }, // (0,1) = AB
            { { 1, 1, 0 }, 2 }, // (0,2) = AC
            { { 0, 0, 2 }, 1 }, // (1,1) = BB
            { { 1, 0, 1 }, 2 }, // (1,2) = BC
            { { 2, 0, 0 }, 1 } }); // (2,2) = CC
}

TEST(RepeaterTest, OneAlternativeGivesOneBinHoldingTheRepeat)
{
    // With one alternative there is a single bin: 150 in the "[O16]" field, with weight 1.
    const Row row = SeqTransFacade::GetRNDRowPascalTriangle(6, 150, { "[H1]", "[H2]", "[O16]" }, { "[O16]" });
    ExpectBins(row, { { { 0, 0, 150 }, 1 } });
}

TEST(RepeaterTest, DuplicateAlternativesAreNotMerged)
{
    // Two "A" alternatives give two bins with the same code (1,0), each of weight 1. With G, A, G
    // and r = 2 the pairs run (0,0) GG, (0,1) GA, (0,2) GG, and so on, each kept apart.
    ExpectBins(SeqTransFacade::GetRNDRowPascalTriangle(6, 1, { "A", "G" }, { "A", "A" }),
        { { { 1, 0 }, 1 }, { { 1, 0 }, 1 } });
    ExpectBins(SeqTransFacade::GetRNDRowPascalTriangle(6, 2, { "A", "G" }, { "G", "A", "G" }),
        { { { 0, 2 }, 1 }, { { 1, 1 }, 2 }, { { 0, 2 }, 2 }, { { 2, 0 }, 1 }, { { 1, 1 }, 2 }, { { 0, 2 }, 1 } });
}

TEST(RepeaterTest, BinCountAndTotalWeightFollowFromKAndR)
{
    struct Case
    {
        int k;
        int r;
        int bins; // C(k + r − 1, r)
        long double total; // k^r
    };
    // For example, k=3 and r=7 give C(9,7) = 36 bins and 3^7 = 2187 in total.
    const Case cases[] = { { 2, 10, 11, 1024 }, { 3, 7, 36, 2187 }, { 5, 4, 70, 625 }, { 20, 3, 1540, 8000 },
        { 4, 12, 455, 16777216 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "k=" << c.k << " r=" << c.r);
        QStringList names;
        for (int i = 0; i < c.k; ++i)
            names.append(QStringLiteral("V%1").arg(i));
        const Row row = SeqTransFacade::GetRNDRowPascalTriangle(6, c.r, names, names);
        EXPECT_EQ(row.Count(), c.bins);
        long double total = 0;
        for (const TmBinFreq& bin : row) {
            total += bin.Freq;
            int sites = 0;
            for (int f = 0; f < c.k; ++f)
                sites += bin.BinCode().Field(f);
            EXPECT_EQ(sites, c.r);
        }
        // Cast to double, a ratio within 1e-17 of 1.0 rounds to exactly 1.0, so the total must be
        // right to extended precision.
        EXPECT_NEAR(static_cast<double>(total / c.total), 1.0, 1e-17);
    }
}

TEST(RepeaterTest, BinomialMatchesExactIntegersToExtendedPrecision)
{
    // Exact C(m, n) from Pascal's rule in 128-bit integers. The factor-by-factor product divides along
    // the way, so it may miss the integer by a few units in the last place of the 64-bit mantissa.
    __extension__ using Uint128 = unsigned __int128;
    // Rows 0 to 60 of Pascal's triangle; the largest entry, C(60,30), fits easily in 128 bits.
    std::vector<std::vector<Uint128>> pascal(61);
    for (int m = 0; m <= 60; ++m) {
        pascal[m].assign(m + 1, 1);
        for (int n = 1; n < m; ++n)
            pascal[m][n] = pascal[m - 1][n - 1] + pascal[m - 1][n];
    }
    for (int m = 0; m <= 60; ++m)
        for (int n = 0; n <= m; ++n) {
            const long double exact = static_cast<long double>(pascal[m][n]);
            const long double computed = TmBigLoop_RandomRowRepeater::Binomial(m, n);
            ASSERT_LT(std::fabs(static_cast<double>((computed - exact) / exact)), 1e-17)
                << "C(" << m << "," << n << ")";
        }
    // The edge values must come out exact, not just close.
    EXPECT_EQ(TmBigLoop_RandomRowRepeater::Binomial(5, 0), 1.0L);
    EXPECT_EQ(TmBigLoop_RandomRowRepeater::Binomial(3, 1), 3.0L);
}

TEST(RepeaterTest, StopLeavesEveryLoopAtItsNextStepAndKeepsTheBinsMadeSoFar)
{
    // Two alternatives, r = 3, steps in order: a0 a0 [a0 emit] [a1 emit] a1 [a1 emit] a1 a1 [a1 emit].
    // Stopping at the fifth step keeps two bins; the outer loop takes one more step and leaves.
    ScopedEngineEnvironment env;
    env.StopAtEvent(5);
    const QStringList all = { "[C12]", "[C13]" };
    const Row row = SeqTransFacade::GetRNDRowPascalTriangle(6, 3, all, all);
    ExpectBins(row, { { { 3, 0 }, 1 }, { { 2, 1 }, 3 } });
    // The pump sets the flag at call 5; call 6 is the outer loop's one further step.
    EXPECT_EQ(env.EventCount, 6);
    // A stopped run still ends its progress display with -1.
    EXPECT_EQ(env.Record().Positions.back(), -1);
}

TEST(RepeaterTest, StopDuringALargeRowGivesAPrefixOfTheFullRow)
{
    QStringList names;
    for (int i = 0; i < 8; ++i)
        names.append(QStringLiteral("V%1").arg(i));
    // Built before the environment exists, so no stop applies to it.
    const Row full = SeqTransFacade::GetRNDRowPascalTriangle(6, 5, names, names);
    ScopedEngineEnvironment env;
    // Eight alternatives and r = 5 give C(12,5) = 792 bins, so the 500th pump call falls part-way
    // through.
    env.StopAtEvent(500);
    const Row partial = SeqTransFacade::GetRNDRowPascalTriangle(6, 5, names, names);
    ASSERT_GT(partial.Count(), 0);
    ASSERT_LT(partial.Count(), full.Count());
    for (int i = 0; i < partial.Count(); ++i) {
        EXPECT_EQ(partial[i].BinSerial(), full[i].BinSerial());
        EXPECT_EQ(partial[i].Freq, full[i].Freq);
    }
}

TEST(RepeaterTest, NoSitesOrNoAlternativesGiveAnEmptyRowAndAnUnknownNameIsAnError)
{
    // Zero sites or no alternatives give an empty row. "a" is not in the all-variable list (names
    // compare by case), so that call throws.
    EXPECT_EQ(SeqTransFacade::GetRNDRowPascalTriangle(6, 0, { "A" }, { "A" }).Count(), 0);
    EXPECT_EQ(SeqTransFacade::GetRNDRowPascalTriangle(6, 3, { "A" }, {}).Count(), 0);
    EXPECT_THROW((void)SeqTransFacade::GetRNDRowPascalTriangle(6, 2, { "A" }, { "A", "a" }), Corvane::Exception);
}

TEST(MultiplierTest, ASingleRowKeepsItsCodesAndMergesRepeatedOnes)
{
    Rows rows;
    // The G, A, G row has code (0,2) three times with weights 1, 2 and 1, which merge to 4, and
    // code (1,1) twice with weight 2, which merge to 4.
    rows.Add(std::make_unique<Row>(SeqTransFacade::GetRNDRowPascalTriangle(6, 2, { "A", "G" }, { "G", "A", "G" })));
    const Row product = SeqTransFacade::MultiplyRNDRow(6, rows, { "A", "G" });
    const std::map<QString, long double> expected
        = { { CodeText({ 0, 2 }), 4 }, { CodeText({ 1, 1 }), 4 }, { CodeText({ 2, 0 }), 1 } };
    EXPECT_EQ(AsMap(product), expected);
}

TEST(MultiplierTest, EqualSumsMergeIntoOneBinWithTheSummedProducts)
{
    ScopedEngineEnvironment env;
    Rows rows;
    rows.Add(std::make_unique<Row>(TextRow({ { CodeText({ 1, 0 }), 2 }, { CodeText({ 0, 1 }), 3 } })));
    rows.Add(std::make_unique<Row>(TextRow({ { CodeText({ 0, 1 }), 5 }, { CodeText({ 1, 0 }), 7 } })));
    const Row product = SeqTransFacade::MultiplyRNDRow(6, rows, { "A", "G" });
    // (1,1) = 2×5 + 3×7; (2,0) = 2×7; (0,2) = 3×5.
    const std::map<QString, long double> expected
        = { { CodeText({ 1, 1 }), 31 }, { CodeText({ 2, 0 }), 14 }, { CodeText({ 0, 2 }), 15 } };
    EXPECT_EQ(AsMap(product), expected);
    EXPECT_EQ(env.Record().Captions, QStringList({ "Muptiplying ..." }));
    EXPECT_EQ(env.Record().Positions.back(), -1);
    // The rows stay as they were.
    EXPECT_EQ(rows[0][1].BinSerial(), CodeText({ 0, 1 }));
    // A multiplication must not change the rows it reads.
    EXPECT_EQ(rows[1][1].Freq, 7.0L);
}

TEST(MultiplierTest, AgreesWithANaiveProductOnRandomRows)
{
    // Random rows over four fields with overlapping compositions and non-integer weights, so merging,
    // multiplication order and addition order all show in the exact weights.
    std::mt19937 random(20240611);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        Rows rows;
        // One to four rows of one to five bins, counts 0 to 3 per field, and weights of 1 + n/7,
        // so they are not integers.
        const int rowCount = 1 + static_cast<int>(random() % 4);
        for (int r = 0; r < rowCount; ++r) {
            std::vector<std::pair<QString, long double>> bins;
            const int binCount = 1 + static_cast<int>(random() % 5);
            for (int n = 0; n < binCount; ++n) {
                std::vector<int> counts(4);
                for (int& count : counts)
                    count = static_cast<int>(random() % 4);
                bins.emplace_back(CodeText(counts), 1.0L + static_cast<long double>(random() % 1000) / 7.0L);
            }
            rows.Add(std::make_unique<Row>(TextRow(bins)));
        }
        // Maps are compared exactly, so the engine must multiply and add in the same order as
        // NaiveProduct.
        EXPECT_EQ(AsMap(SeqTransFacade::MultiplyRNDRow(6, rows, { "a", "b", "c", "d" })), NaiveProduct(rows, 4));
    }
}

TEST(MultiplierTest, IsotopeRowsOfAMoleculeSumToTheTotalWeight)
{
    // C6H12: rows of repeat 6 over C12/C13 and 12 over H1/H2; every combination is a distinct composition.
    const QStringList all = { "[C12]", "[C13]", "[H1]", "[H2]" };
    Rows rows;
    // Six sites over C12/C13 give 7 bins with weights summing to 64; the twelve H sites give 13
    // bins summing to 4096.
    rows.Add(std::make_unique<Row>(SeqTransFacade::GetRNDRowPascalTriangle(6, 6, all, { "[C12]", "[C13]" })));
    rows.Add(std::make_unique<Row>(SeqTransFacade::GetRNDRowPascalTriangle(6, 12, all, { "[H1]", "[H2]" })));
    const Row product = SeqTransFacade::MultiplyRNDRow(6, rows, all);
    // Carbon and hydrogen fill different fields, so no two combinations share a code and none
    // merge.
    EXPECT_EQ(product.Count(), 7 * 13);
    long double total = 0;
    for (const TmBinFreq& bin : product)
        total += bin.Freq;
    // All weights are integers well within long double's mantissa, so exact equality holds.
    EXPECT_EQ(total, 64.0L * 4096.0L);
    EXPECT_EQ(AsMap(product), NaiveProduct(rows, 4));

    // Stopped part-way, the bins made so far come first in the full result too.
    ScopedEngineEnvironment env;
    env.StopAtEvent(40);
    const Row partial = SeqTransFacade::MultiplyRNDRow(6, rows, all);
    ASSERT_GT(partial.Count(), 0);
    ASSERT_LT(partial.Count(), product.Count());
    for (int i = 0; i < partial.Count(); ++i) {
        EXPECT_EQ(partial[i].BinSerial(), product[i].BinSerial());
        EXPECT_EQ(partial[i].Freq, product[i].Freq);
    }
}

TEST(MultiplierTest, StopReturnsTheBinsMergedSoFar)
{
    Rows rows;
    const QStringList all = { "a", "b", "c" };
    // Three identical rows of C(8,6) = 28 bins over a, b and c; their sums overlap heavily, so
    // merging is exercised.
    for (int r = 0; r < 3; ++r)
        rows.Add(std::make_unique<Row>(SeqTransFacade::GetRNDRowPascalTriangle(6, 6, all, all)));
    const std::map<QString, long double> full = AsMap(SeqTransFacade::MultiplyRNDRow(6, rows, all));

    ScopedEngineEnvironment env;
    env.StopAtEvent(3000);
    const std::map<QString, long double> partial = AsMap(SeqTransFacade::MultiplyRNDRow(6, rows, all));
    ASSERT_FALSE(partial.empty());
    EXPECT_LT(partial.size(), full.size());
    for (const auto& [code, freq] : partial) {
        ASSERT_EQ(full.count(code), 1U);
        // Weights are positive and a stopped run adds only part of each sum, so no merged weight
        // may exceed its full value.
        EXPECT_LE(freq, full.at(code));
    }
    EXPECT_EQ(env.Record().Positions.back(), -1);
}

TEST(MultiplierTest, BadInputGivesAnEmptyResultOrAConversionError)
{
    Rows none;
    EXPECT_EQ(SeqTransFacade::MultiplyRNDRow(6, none, { "a" }).Count(), 0);

    Rows withEmptyRow;
    withEmptyRow.Add(std::make_unique<Row>(TextRow({ { CodeText({ 1 }), 1 } })));
    withEmptyRow.Add(std::make_unique<Row>());
    // A row with no bins leaves no combination to form.
    EXPECT_EQ(SeqTransFacade::MultiplyRNDRow(6, withEmptyRow, { "a" }).Count(), 0);

    Rows badCode;
    badCode.Add(std::make_unique<Row>(TextRow({ { QStringLiteral("    1x"), 1 } })));
    // "    1x" does not read as a number, so the conversion error comes through.
    EXPECT_THROW((void)SeqTransFacade::MultiplyRNDRow(6, badCode, { "a" }), Corvane::EConvertError);

    // Without variables every code is empty: all combinations merge into one bin.
    Rows noFields;
    noFields.Add(std::make_unique<Row>(TextRow({ { QString(), 2 }, { QString(), 3 } })));
    noFields.Add(std::make_unique<Row>(TextRow({ { QString(), 5 } })));
    const Row merged = SeqTransFacade::MultiplyRNDRow(6, noFields, {});
    ASSERT_EQ(merged.Count(), 1);
    EXPECT_EQ(merged[0].BinSerial(), QString());
    // Every combination has the empty code: 2×5 + 3×5 = 25.
    EXPECT_EQ(merged[0].Freq, 25.0L);
}
