/*
 * Checks the two ways the engine turns rows into compositions: Monte Carlo sampling of one bin per
 * row into a frequency list, and the range scans that search block counts for a target mass,
 * exhaustively or by sampling. Rows of TmBinFreq come from TextRow, CodeText or
 * GetRNDRowPascalTriangle. Several tests reseed LmRandom before the engine run and again before
 * drawing the same stream by hand, so both runs see identical numbers. ScopedEngineEnvironment
 * records progress captions, ranges and positions, counts events, and can request a stop at a
 * chosen event, which the stop tests use to check that partial results are kept.
 */
#include "EngineTestSupport.h"
#include "Random.h"
#include "engine/HashedStringList.h"
#include "notation/SeqTransFacade.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <set>
#include <vector>

using Quillon::Logic::SeqTransFacade;
using Quillon::Logic::TmBinFreq;
using Quillon::Logic::TmHashedStringList;
using Quillon::Logic::TmRNDVarPara_RangeScan;
using Quillon::Logic::TmUniqueRNDVarInfo;
using Quillon::Test::CodeText;
using Quillon::Test::ScopedEngineEnvironment;
using Quillon::Test::TextRow;

namespace {

using Row = Corvane::TmEntityList<TmBinFreq>;
using Rows = Corvane::TmEntityList<Row>;

// Turns a row into code → frequency and flags any code that appears twice, because the sampler
// must merge equal sums into one bin.
std::map<QString, long double> AsMap(const Row& row)
{
    std::map<QString, long double> result;
    for (const TmBinFreq& bin : row) {
        EXPECT_EQ(result.count(bin.BinSerial()), 0U) << "code listed twice: " << qPrintable(bin.BinSerial());
        result[bin.BinSerial()] = bin.Freq;
    }
    return result;
}

// Adds up every bin's frequency. For a sample list this is the number of samples drawn.
long double Total(const Row& row)
{
    long double total = 0;
    for (const TmBinFreq& bin : row)
        total += bin.Freq;
    return total;
}

// Copies the hit codes in list order, so tests compare the order the scan produced and not just
// the set.
QStringList Texts(const TmHashedStringList& list)
{
    QStringList texts;
    for (int i = 0; i < list.Count(); ++i)
        texts.append(list.Strings(i));
    return texts;
}

} // namespace

// The weights 99 and 1 are deliberately lopsided. With 10000 draws at p = 1/2, one standard
// deviation is sqrt(10000 × 0.25) = 50, so ±250 allows five of them around 5000.
TEST(MonteCarloTest, OneRowOfTwoBinsCountsEverySample)
{
    ScopedEngineEnvironment env;
    Corvane::LmRandom::SetSeed(1);
    Rows rows;
    rows.Add(std::make_unique<Row>(TextRow({ { CodeText({ 1, 0 }), 99 }, { CodeText({ 0, 1 }), 1 } })));
    const Row sample = SeqTransFacade::CreateMonteCarloSampleList(6, rows, 10000, { "a", "b" });
    EXPECT_EQ(sample.Count(), 2);
    EXPECT_EQ(Total(sample), 10000.0L);
    // Bins are drawn with equal chance whatever their weights.
    for (const TmBinFreq& bin : sample)
        EXPECT_NEAR(static_cast<double>(bin.Freq), 5000, 250);
    EXPECT_EQ(env.Record().Captions, QStringList({ "Sampling ..." }));
    // Progress runs over the sample count, starting at 0 and going to 10000.
    EXPECT_EQ(env.Record().Ranges.front(), std::make_pair(0, 10000));
    EXPECT_EQ(env.Record().Positions.front(), 1000);
    EXPECT_EQ(env.Record().Positions.back(), -1);
}

// With one row and 777 samples, the single bin takes all 777 draws.
TEST(MonteCarloTest, ASingleRowsCodeIsTakenAsItStands)
{
    // Not rewritten field by field: even a code that is not one passes through.
    Rows rows;
    rows.Add(std::make_unique<Row>(TextRow({ { QStringLiteral("abc"), 1 } })));
    const Row sample = SeqTransFacade::CreateMonteCarloSampleList(6, rows, 777, { "a" });
    ASSERT_EQ(sample.Count(), 1);
    EXPECT_EQ(sample[0].BinSerial(), QStringLiteral("abc"));
    EXPECT_EQ(sample[0].Freq, 777.0L);
}

// Row 4 lists V twice, so its V bin gets weight 2. The oracle must still draw it by bin index, not
// by weight.
TEST(MonteCarloTest, SeededRunMatchesSamplingWrittenFromTheDefinition)
{
    // Three rows of repeat 1 (a site drawing one residue each) plus a row of repeat 2.
    const QStringList all = { "A", "G", "S", "V" };
    Rows rows;
    rows.Add(std::make_unique<Row>(SeqTransFacade::GetRNDRowPascalTriangle(6, 1, all, { "A", "G" })));
    rows.Add(std::make_unique<Row>(SeqTransFacade::GetRNDRowPascalTriangle(6, 1, all, { "A", "S", "V" })));
    rows.Add(std::make_unique<Row>(SeqTransFacade::GetRNDRowPascalTriangle(6, 2, all, { "G", "S", "V" })));
    rows.Add(std::make_unique<Row>(SeqTransFacade::GetRNDRowPascalTriangle(6, 1, all, { "V", "V", "A" })));

    // The same seed is used here and before the hand-written loop. Any extra or reordered Random
    // call in the engine would change the result map.
    Corvane::LmRandom::SetSeed(123);
    const Row sample = SeqTransFacade::CreateMonteCarloSampleList(6, rows, 5000, all);

    Corvane::LmRandom::SetSeed(123);
    std::map<QString, long double> expected;
    for (int i = 0; i < 5000; ++i) {
        std::vector<int> sum(4, 0);
        for (const Row& row : rows) {
            // Exactly one Random(row.Count()) per row per sample, in row order. That is the draw
            // sequence the engine has to reproduce.
            const QString text = row[static_cast<int>(Corvane::LmRandom::Random(row.Count()))].BinSerial();
            for (int f = 0; f < 4; ++f)
                sum[f] += text.mid(f * 6, 6).trimmed().toInt();
        }
        expected[CodeText(sum)] += 1;
    }
    EXPECT_EQ(AsMap(sample), expected);
    EXPECT_EQ(Total(sample), 5000.0L);
}

// Two independent equal-chance sites, so the exact answer is binomial with n = 2.
TEST(MonteCarloTest, FrequenciesApproachTheExactDistribution)
{
    // Two sites, each A or B with equal chance: 2A, AB, 2B with 1/4, 1/2, 1/4.
    const QStringList all = { "A", "B" };
    Rows rows;
    for (int r = 0; r < 2; ++r)
        rows.Add(std::make_unique<Row>(SeqTransFacade::GetRNDRowPascalTriangle(6, 1, all, all)));
    Corvane::LmRandom::SetSeed(99);
    const std::map<QString, long double> sample
        = AsMap(SeqTransFacade::CreateMonteCarloSampleList(6, rows, 40000, all));
    // With 40000 samples, all three outcomes show up.
    ASSERT_EQ(sample.size(), 3U);
    // Five standard deviations: about 433 for p = 1/4 and 500 for p = 1/2.
    EXPECT_NEAR(static_cast<double>(sample.at(CodeText({ 2, 0 }))), 10000, 433);
    EXPECT_NEAR(static_cast<double>(sample.at(CodeText({ 1, 1 }))), 20000, 500);
    EXPECT_NEAR(static_cast<double>(sample.at(CodeText({ 0, 2 }))), 10000, 433);
}

// The stop lands partway through 100000 samples. The result must keep the 2499 samples drawn
// before it rather than dropping them.
TEST(MonteCarloTest, StopKeepsTheSamplesDrawnBeforeIt)
{
    Rows rows;
    rows.Add(std::make_unique<Row>(SeqTransFacade::GetRNDRowPascalTriangle(6, 1, { "A", "B" }, { "A", "B" })));
    rows.Add(std::make_unique<Row>(SeqTransFacade::GetRNDRowPascalTriangle(6, 1, { "A", "B" }, { "A", "B" })));
    ScopedEngineEnvironment env;
    env.StopAtEvent(2500); // sample 2500 sees the flag before drawing
    const Row sample = SeqTransFacade::CreateMonteCarloSampleList(6, rows, 100000, { "A", "B" });
    EXPECT_EQ(Total(sample), 2499.0L);
    // Progress is reported every 1000 samples and closed with -1, even after a stop.
    EXPECT_EQ(env.Record().Positions, std::vector<int>({ 1000, 2000, -1 }));
}

// Three empty outcomes: no rows at all, one row that has no bins (which empties the whole
// product), and zero samples.
TEST(MonteCarloTest, NothingToSampleGivesAnEmptyResult)
{
    Rows none;
    EXPECT_EQ(SeqTransFacade::CreateMonteCarloSampleList(6, none, 100, { "a" }).Count(), 0);
    Rows withEmptyRow;
    withEmptyRow.Add(std::make_unique<Row>(TextRow({ { CodeText({ 1 }), 1 } })));
    withEmptyRow.Add(std::make_unique<Row>());
    EXPECT_EQ(SeqTransFacade::CreateMonteCarloSampleList(6, withEmptyRow, 100, { "a" }).Count(), 0);
    Rows one;
    one.Add(std::make_unique<Row>(TextRow({ { CodeText({ 1 }), 1 } })));
    EXPECT_EQ(SeqTransFacade::CreateMonteCarloSampleList(6, one, 0, { "a" }).Count(), 0);
}

namespace {

// Residues and a group as the composition search enters them; the unique list sorted by name.
class RangeScanTest : public ::testing::Test
{
protected:
    // Each block is entered in both lists so the scan can find its field in the unique list. Low
    // and high are the inclusive count range.
    void AddBlock(const QString& name, double mw, std::int8_t id, int low, int high)
    {
        FInfo.RNDVarParaList.Emplace(name, mw, id);
        FBlocks.Emplace(name, mw, id, low, high);
    }

    // The unique variable list. A block's position here decides which code field its counts go to.
    TmUniqueRNDVarInfo FInfo;
    // Blocks in the order the scan walks them.
    Corvane::TmEntityList<TmRNDVarPara_RangeScan> FBlocks;
};

} // namespace

TEST_F(RangeScanTest, OneBlockAcceptsExactlyTheCountsWithinTheTolerance)
{
    AddBlock(QStringLiteral("G"), 75.067, 1, 0, 3); // 0, 75.067, 132.11872, 189.17044
    struct Case
    {
        const char* name;
        double target;
        double tolerance;
        QStringList codes;
    };
    // At 100 ± 60, count 1 (off by 24.9) and count 2 (off by 32.1) are hits. Count 0 (off by 100)
    // and count 3 (off by 89.2) are not. Hits come out in ascending count order.
    const Case cases[] = {
        { "two glycines", 132.1, 0.1, { CodeText({ 2 }) } },
        { "count 0 weighs 0", 0, 1, { CodeText({ 0 }) } },
        { "one and two", 100, 60, { CodeText({ 1 }), CodeText({ 2 }) } },
        { "nothing near", 300, 1, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Texts(SeqTransFacade::ScanCombinatorial(6, FBlocks, c.tolerance, c.target, FInfo)), c.codes);
    }
}

TEST_F(RangeScanTest, TheToleranceItselfCountsAsAHit)
{
    // Masses 0, 0.5, 1, 1.5, 2 are exact in binary, so the differences to 1.25 are exactly 0.25.
    AddBlock(QStringLiteral("X"), 0.5, 0, 0, 4);
    // Counts 2 and 3 (masses 1 and 1.5) sit exactly 0.25 away, so the check has to be ≤, not <.
    EXPECT_EQ(Texts(SeqTransFacade::ScanCombinatorial(6, FBlocks, 0.25, 1.25, FInfo)),
        QStringList({ CodeText({ 2 }), CodeText({ 3 }) }));
    EXPECT_TRUE(Texts(SeqTransFacade::ScanCombinatorial(6, FBlocks, 0.2499, 1.25, FInfo)).isEmpty());
    // 500 draws over five possible counts are enough to hit both counts.
    Corvane::LmRandom::SetSeed(5);
    const QStringList sampled = Texts(SeqTransFacade::ScanMonteCarlo(6, FBlocks, 500, 0.25, 1.25, FInfo));
    EXPECT_EQ(QSet<QString>(sampled.begin(), sampled.end()), QSet<QString>({ CodeText({ 2 }), CodeText({ 3 }) }));
}

TEST_F(RangeScanTest, TwoBlocksFindTheDipeptideOfTheTargetMass)
{
    AddBlock(QStringLiteral("G"), 75.067, 1, 0, 2);
    AddBlock(QStringLiteral("A"), 89.0938, 1, 0, 2);
    // Sorting renames the fields to A, G. The expected code {1, 2} therefore means one A and two
    // G.
    FInfo.SortByVarName(); // fields in name order: A, G
    ScopedEngineEnvironment env;
    const TmHashedStringList found = SeqTransFacade::ScanCombinatorial(6, FBlocks, 0.1, 203.2, FInfo);
    ASSERT_EQ(found.Count(), 1);
    EXPECT_EQ(found[0], CodeText({ 1, 2 }));
    EXPECT_EQ(FInfo.FullBinSerialToNameSerial(found[0], 6), QStringLiteral("1A2G"));
    // The mass of the hit is the residue sum less 2 × 18.01528, as FullBinSerialToMW gives for
    // this pair.
    EXPECT_NEAR(FInfo.FullBinSerialToMW(found.Codes(0), 6), 89.0938 + 2 * 75.067 - 2 * 18.01528, 1e-9);
    EXPECT_EQ(env.Record().Captions, QStringList({ "Scanning ..." }));
    EXPECT_EQ(env.EventCount, 3 + 3 * 3); // one step per count tried at every depth
}

TEST_F(RangeScanTest, ExhaustiveScanMatchesBruteForceInOrderOfFirstHit)
{
    // Random blocks, some sharing a name (the second copy's counts go to the first field of that name),
    // negative counts, a group, and a range list in another order than the unique list.
    std::mt19937 random(77);
    const QStringList names = { "A", "G", "S", "Ac" };
    const double masses[] = { 89.0938, 75.067, 105.0932, 42.0367 };
    const std::int8_t ids[] = { 1, 1, 1, 0 };
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE(round);
        TmUniqueRNDVarInfo info;
        for (int i = 0; i < 4; ++i)
            info.RNDVarParaList.Emplace(names[i], masses[i], ids[i]);
        Corvane::TmEntityList<TmRNDVarPara_RangeScan> blocks;
        const int blockCount = 1 + static_cast<int>(random() % 4);
        for (int b = 0; b < blockCount; ++b) {
            const int v = static_cast<int>(random() % 4);
            // Low can be −1, so negative counts get tried. High is low plus 0..3, so no range here
            // is empty.
            const int low = static_cast<int>(random() % 4) - 1;
            blocks.Emplace(names[v], masses[v], ids[v], low, low + static_cast<int>(random() % 4));
        }
        const double target = 50.0 + static_cast<double>(random() % 400);
        const double tolerance = 1.0 + static_cast<double>(random() % 80);

        QStringList expected;
        std::vector<int> counts(blockCount);
        for (int b = 0; b < blockCount; ++b)
            counts[b] = blocks[b].RangeMin;
        for (;;) {
            std::vector<std::int32_t> all(4, 0);
            for (int b = 0; b < blockCount; ++b)
                all[names.indexOf(blocks[b].Name)] += counts[b];
            // Inclusive tolerance, as in TheToleranceItselfCountsAsAHit.
            if (std::abs(info.CountArrayToMW(all) - target) <= tolerance) {
                const QString code = CodeText(std::vector<int>(all.begin(), all.end()));
                // A sum can be reached by several count choices. It is kept once, at its first
                // hit, and the scan must list it in that same order.
                if (!expected.contains(code))
                    expected.append(code);
            }
            int b = blockCount - 1;
            // Carry: a block that passes RangeMax resets to RangeMin and bumps the block before
            // it. When b goes below 0, every combination has been visited.
            while (b >= 0 && ++counts[b] > blocks[b].RangeMax)
                counts[b] = blocks[b].RangeMin, --b;
            if (b < 0)
                break;
        }
        EXPECT_EQ(Texts(SeqTransFacade::ScanCombinatorial(6, blocks, tolerance, target, info)), expected);
    }
}

TEST_F(RangeScanTest, SampledScanListsEachHitOnceAndOnlyHits)
{
    AddBlock(QStringLiteral("A"), 89.0938, 1, 0, 6);
    AddBlock(QStringLiteral("G"), 75.067, 1, 0, 6);
    AddBlock(QStringLiteral("S"), 105.0932, 1, 0, 6);
    // Seven counts per block gives 7³ = 343 combinations.
    const QStringList exhaustive = Texts(SeqTransFacade::ScanCombinatorial(6, FBlocks, 40, 500, FInfo));
    ASSERT_GT(exhaustive.size(), 3);
    Corvane::LmRandom::SetSeed(11);
    // A given combination is missed with chance (342/343)^20000 ≈ e^−58, so every hit turns up.
    const QStringList sampled = Texts(SeqTransFacade::ScanMonteCarlo(6, FBlocks, 20000, 40, 500, FInfo));
    const QSet<QString> distinct(sampled.begin(), sampled.end());
    // Sampling can repeat a combination, but each hit code must be listed only once.
    EXPECT_EQ(distinct.size(), sampled.size());
    // 343 combinations sampled 20000 times: every hit is found.
    EXPECT_EQ(distinct, QSet<QString>(exhaustive.begin(), exhaustive.end()));
}

TEST_F(RangeScanTest, AnEmptyRangeAcceptsNothingInBothScans)
{
    AddBlock(QStringLiteral("G"), 75.067, 1, 0, 3);
    // Range 2..1 holds no count. One empty block leaves no combination, whatever the tolerance.
    AddBlock(QStringLiteral("A"), 89.0938, 1, 2, 1);
    ScopedEngineEnvironment env;
    EXPECT_EQ(SeqTransFacade::ScanCombinatorial(6, FBlocks, 1000, 0, FInfo).Count(), 0);
    EXPECT_EQ(SeqTransFacade::ScanMonteCarlo(6, FBlocks, 1000, 1000, 0, FInfo).Count(), 0);
    // Each scan posts its own caption, and the last progress position is −1 even when nothing was
    // found.
    EXPECT_EQ(env.Record().Captions, QStringList({ "Scanning ...", "Sampling ..." }));
    EXPECT_EQ(env.Record().Positions.back(), -1);
}

TEST_F(RangeScanTest, StopReturnsTheHitsFoundSoFar)
{
    for (const char* name : { "A", "G", "S", "V" })
        AddBlock(QString::fromLatin1(name), 80.0 + name[0] % 7, 1, 0, 9);
    const QStringList full = Texts(SeqTransFacade::ScanCombinatorial(6, FBlocks, 30, 900, FInfo));
    ScopedEngineEnvironment env;
    env.StopAtEvent(5000);
    const QStringList partial = Texts(SeqTransFacade::ScanCombinatorial(6, FBlocks, 30, 900, FInfo));
    ASSERT_FALSE(partial.isEmpty());
    ASSERT_LT(partial.size(), full.size());
    // A stopped exhaustive scan returns exactly the leading part of the full hit list, in the same
    // order.
    EXPECT_EQ(partial, full.mid(0, partial.size()));

    // The sampled scan tests 9 samples before the tenth sees the flag.
    env.StopAtEvent(env.EventCount + 10);
    // Clears the stop flag left by the earlier run, so the sampled scan stops only at the new
    // event.
    Corvane::LmStopFlag::Clear();
    const TmHashedStringList sampled = SeqTransFacade::ScanMonteCarlo(6, FBlocks, 100000, 30, 900, FInfo);
    EXPECT_LE(sampled.Count(), 9);
}

TEST_F(RangeScanTest, ABlockMissingFromTheUniqueListIsAnError)
{
    AddBlock(QStringLiteral("G"), 75.067, 1, 0, 3);
    // "Hyp" is added only to the block list, so no field in FInfo carries its name.
    FBlocks.Emplace(QStringLiteral("Hyp"), 131.13, 1, 0, 1);
    EXPECT_THROW((void)SeqTransFacade::ScanCombinatorial(6, FBlocks, 1, 75, FInfo), Corvane::Exception);
    EXPECT_THROW((void)SeqTransFacade::ScanMonteCarlo(6, FBlocks, 10, 1, 75, FInfo), Corvane::Exception);
}
