/*
 * Tests the composition logic below the command line. TmCompData collects and validates the text
 * inputs, TmCompProcessor searches the blocks, and ResultGrid renders the matches. The fixture's
 * Run calls CollectInput before Process, and a refused input stops there with ValidationErrorList
 * filled by section. The later tests check TmBoundedRangeScanner against
 * SeqTransFacade::ScanCombinatorial as an oracle. They build both scanners' lists as the collector
 * does and compare the accepted code lists on hand-made, boundary and random block sets, and they
 * also check the event count and stopping.
 */
#include "Definition.h"
#include "Random.h"
#include "data/AEDB.h"
#include "engine/EngineTestSupport.h"
#include "functions/comp/BoundedRangeScanner.h"
#include "functions/comp/Proc_Comp.h"
#include "notation/SeqTransFacade.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using namespace Quillon::Logic;

namespace {

// Masses of the free amino acids in the built-in database, and the water lost per peptide bond.
constexpr double Gly = 75.067;
constexpr double Ala = 89.0938;
// The expected masses below subtract this once per peptide bond and once per amide bridge.
constexpr double Water = 18.01528;

// Each test gets a fresh TmCompData over the fixture's database FDB.
class ProcCompTest : public Quillon::Test::DataFolderFixture
{
protected:
    void SetUp() override
    {
        DataFolderFixture::SetUp();
        // Follows the base SetUp, which provides FDB.
        FData = std::make_unique<TmCompData>(*FDB);
    }

    // Leaves every other TmCompInput field at its default, so a test sets only what it changes:
    // Precision, Method, sample count or bridges.
    static TmCompInput Input(const QString& target, const QString& threshold, const QList<TmCompBlockText>& blocks)
    {
        TmCompInput input;
        input.TargetMW = target;
        input.Threshold = threshold;
        input.Blocks = blocks;
        return input;
    }

    /** Collects and runs; false when the inputs are refused. */
    bool Run(const TmCompInput& input)
    {
        // A refused input returns before any processing, so the test can read the errors.
        if (!FData->CollectInput(input, false))
            return false;
        // The processor is a temporary; its results stay in FData for Rows to read.
        TmCompProcessor(*FData).Process();
        return true;
    }

    /** The result grid's data rows as "mass|compositions". */
    QStringList Rows() const
    {
        // Row 0 must be the header. Each data row joins its MW and composition cells with '|', so
        // the no-match row reads "|No match has been found.".
        const Corvane::TmStringGridCells cells = TmCompProcessor::ResultGrid(*FData);
        EXPECT_EQ(cells.Rows(0), QStringList({ "MW", "Composition" }));
        QStringList rows;
        for (int row = 1; row < cells.RowCount(); ++row)
            rows << cells.Cells(0, row) + u'|' + cells.Cells(1, row);
        return rows;
    }

    QStringList Errors(const QString& section) const { return FData->ValidationErrorList.Errors(section); }

    std::unique_ptr<TmCompData> FData;
};

// Two blocks of 0–2 each give 3 × 3 = 9 combinations, the empty one among them.
const QList<TmCompBlockText> GlyAla = { { "G", "0", "2" }, { "A", "0", "2" } };

} // namespace

TEST_F(ProcCompTest, GlyAndAlaMake203Point2AsOneAlaTwoGly)
{
    ASSERT_TRUE(Run(Input("203.2", "0.1", GlyAla)));
    // 89.0938 + 2 × 75.067 − 2 × 18.01528 = 203.1972
    EXPECT_EQ(Rows(), QStringList({ "203.2|1A2G" }));
    // One distinct mass text means one entry.
    ASSERT_EQ(FData->FW_SerialListHash.size(), 1U);
    // The stored mass text is padded on the left to a width of 20 characters.
    EXPECT_EQ(FData->FW_SerialListHash[0].MassText, QStringLiteral("203.2").rightJustified(20));
    // Checks that the constants give the 203.1972 worked out above.
    EXPECT_NEAR(Ala + 2 * Gly - 2 * Water, 203.1972, 5e-5);
}

TEST_F(ProcCompTest, TheEmptyCompositionIsSkipped)
{
    // Only no block at all weighs 0; it is not a composition.
    ASSERT_TRUE(Run(Input("0", "0.5", { { "G", "0", "3" }, { "A", "0", "3" } })));
    // With no composition left, the grid gets one row whose MW cell is empty.
    EXPECT_EQ(Rows(), QStringList({ "|No match has been found." }));
}

TEST_F(ProcCompTest, CompositionsOfOneMassTextShareARowSortedAsText)
{
    // Leucine and isoleucine weigh the same. Blocks typed in another order than the names'.
    ASSERT_TRUE(Run(Input("160", "30", { { "L", "0", "1" }, { "I", "0", "1" }, { "G", "0", "1" } })));
    // G + L − water = 75.067 + 131.1742 − 18.01528 = 188.2259, shown as 188.2. Within a row,
    // compositions sort as text, 1I before 1L, whatever order the blocks were typed in.
    EXPECT_EQ(Rows(), QStringList({ "131.2|1I; 1L", "188.2|1G1I; 1G1L" }));
}

TEST_F(ProcCompTest, TheAmideBridgeIsABlockOfItsOwn)
{
    TmCompInput input = Input("114.1", "0.05", { { "G", "0", "2" } });
    input.Amide = true;
    // The bridge count is text and is validated like the block counts.
    input.AmideCount = QStringLiteral("1");
    ASSERT_TRUE(Run(input));
    // 2 × 75.067 − 18.01528 (one peptide bond) − 18.01528 (the bridge) = 114.10344
    EXPECT_EQ(Rows(), QStringList({ "114.1|2G1AmideBridge" }));
    // Without the bridge the same composition weighs 132.1; with it, a lone bridge is a composition too.
    ASSERT_TRUE(Run(Input("132.1", "0.05", { { "G", "0", "2" } })));
    EXPECT_EQ(Rows(), QStringList({ "132.1|2G" }));
    // Target −20 within 2.5 admits only bridges without residues. The amide bridge alone weighs
    // −18.0, and with the disulfide bridge it weighs about −20.0. Any composition that holds a
    // glycine weighs over 50.
    input = Input("-20", "2.5", { { "G", "0", "2" } });
    input.Amide = true;
    input.AmideCount = QStringLiteral("1");
    input.Disulfide = true;
    input.DisulfideCount = QStringLiteral("1");
    ASSERT_TRUE(Run(input));
    // Rows ascend by mass, so −20.0 comes before −18.0.
    EXPECT_EQ(Rows(), QStringList({ "-20.0|1AmideBridge1DisulfideBridge", "-18.0|1AmideBridge" }));
}

TEST_F(ProcCompTest, ThePrecisionGivesTheDecimalsOfTheMasses)
{
    // Precision 1 shows no decimals, and each tenfold step down shows one more. At 0.01, 203.1972
    // rounds to 203.20 and keeps its trailing zero.
    const struct
    {
        const char* precision;
        const char* row;
    } cases[] = {
        { "1", "203|1A2G" },
        { "0.1", "203.2|1A2G" },
        { "0.01", "203.20|1A2G" },
        { "0.001", "203.197|1A2G" },
        { "0.0001", "203.1972|1A2G" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.precision);
        // The target and threshold stay the same, so only the displayed mass changes.
        TmCompInput input = Input("203.2", "0.1", GlyAla);
        input.Precision = QString::fromLatin1(c.precision);
        ASSERT_TRUE(Run(input));
        EXPECT_EQ(Rows(), QStringList({ QString::fromLatin1(c.row) }));
    }
}

TEST_F(ProcCompTest, MassesAreListedInAscendingOrder)
{
    // Every G/A composition up to two of each, the empty one excepted: eight masses.
    ASSERT_TRUE(Run(Input("150", "150", GlyAla)));
    const QStringList rows = Rows();
    ASSERT_EQ(rows.size(), 8);
    EXPECT_EQ(rows.front(), QStringLiteral("75.1|1G"));
    EXPECT_EQ(rows.back(), QStringLiteral("274.3|2A2G"));
    // Masses must rise strictly, so no two rows here share a mass text.
    for (int i = 1; i < rows.size(); ++i)
        EXPECT_LT(rows[i - 1].section(u'|', 0, 0).toDouble(), rows[i].section(u'|', 0, 0).toDouble()) << i;
}

TEST_F(ProcCompTest, InputErrorsAreFiledBySectionAndField)
{
    // One input holds faults in every section at once: an empty target, text in numeric fields, an
    // unknown name, 1000000 above the 999999 limit, and zeros where positive counts are needed.
    TmCompInput input = Input("", "x", { { "G", "abc", "2" }, { "Xyz", "0", "1" }, { "A", "0", "1000000" } });
    input.Precision = QStringLiteral("p");
    input.Method = TmRandomProcType::rndMonteCarlo;
    input.SampleCount = QStringLiteral("0");
    input.Amide = true;
    input.AmideCount = QStringLiteral("0");
    input.Disulfide = true;
    input.DisulfideCount = QStringLiteral("2000000");
    EXPECT_FALSE(Run(input));
    EXPECT_EQ(Errors("Methods"),
        QStringList({ "Precision: Entry p is not numeric.", "Random Sample Counts: Is Not Positive Integer" }));
    EXPECT_EQ(Errors("Target"), QStringList({ "MW: Entry  is not numeric.", "Threshold: Entry x is not numeric." }));
    EXPECT_EQ(Errors("Building Blocks"),
        QStringList({ "Row 1 Min: \"abc\" Is Not Integer.", "Xyz is not in Amino Acid or Fragment database.",
            "Row 3 Max: Is Above 999999" }));
    EXPECT_EQ(Errors("Cyclic"),
        QStringList({ "Amide Bridge Count: Is Not Positive Integer", "Disulfide Bridge Count: Is Above 999999" }));
    EXPECT_TRUE(Errors("General").isEmpty()) << "the general check waits for the other errors to be mended";
    // The joined text begins with the Methods section and ends its lines with CRLF.
    EXPECT_TRUE(FData->ValidationErrorList.ErrorText().startsWith(QStringLiteral("Section: Methods\r\n")));

    // An empty block list passes every field check and so reaches the general check.
    EXPECT_FALSE(Run(Input("100", "1", {})));
    EXPECT_EQ(Errors("General"), QStringList({ "No Building Blocks are provided." }));

    // A name in both tables is refused.
    const int row = FDB->tblFrag.AppendRow();
    FDB->tblFrag.SetText(row, 0, QStringLiteral("G"));
    FDB->tblFrag.SetText(row, 1, QStringLiteral("57.05"));
    EXPECT_FALSE(Run(Input("100", "1", GlyAla)));
    EXPECT_EQ(Errors("Building Blocks"), QStringList({ "G is in both Amino Acid and Fragment databases." }));
}

TEST_F(ProcCompTest, AMinimumAboveItsMaximumMatchesNothingInBothMethods)
{
    // A's minimum of 2 above its maximum of 1 leaves A no count. Even a threshold of 1000 then
    // finds nothing, whether the blocks are scanned or sampled.
    const QList<TmCompBlockText> blocks = { { "G", "0", "2" }, { "A", "2", "1" } };
    ASSERT_TRUE(Run(Input("150", "1000", blocks)));
    EXPECT_EQ(Rows(), QStringList({ "|No match has been found." }));
    TmCompInput sampled = Input("150", "1000", blocks);
    sampled.Method = TmRandomProcType::rndMonteCarlo;
    ASSERT_TRUE(Run(sampled));
    EXPECT_EQ(Rows(), QStringList({ "|No match has been found." }));
}

TEST_F(ProcCompTest, SamplingFindsWhatTheScanFinds)
{
    TmCompInput input = Input("250", "60", GlyAla);
    ASSERT_TRUE(Run(input));
    const QStringList scanned = Rows();
    ASSERT_GE(scanned.size(), 3);
    input.Method = TmRandomProcType::rndMonteCarlo;
    input.SampleCount = QStringLiteral("5000");
    // Seeding the generator makes the 5000 draws repeat from run to run.
    Corvane::LmRandom::SetSeed(3);
    ASSERT_TRUE(Run(input));
    EXPECT_EQ(Rows(), scanned) << "nine combinations drawn 5000 times";
}

TEST_F(ProcCompTest, AStoppedScanLeavesNoResult)
{
    // The environment counts engine events and records progress captions and positions.
    // StopAtEvent(3) stops the run at the third event, as the flag check below shows.
    Quillon::Test::ScopedEngineEnvironment env;
    env.StopAtEvent(3);
    // Run still returns true: a stop discards the partial matches but is not a refusal.
    ASSERT_TRUE(Run(Input("150", "150", GlyAla)));
    EXPECT_TRUE(Corvane::LmStopFlag::IsSet());
    EXPECT_TRUE(FData->FW_SerialListHash.empty());
    EXPECT_EQ(env.Record().Captions, QStringList({ "Scanning ..." }));
    EXPECT_EQ(env.Record().Positions.back(), -1) << "the progress display is closed";
}

namespace {

/** One unique-variable set and its blocks, for the bounded scan and the full scan alike. */
struct TmScanCase
{
    // In the cases below, residues carry ID 1, while groups, bridges and the massless block carry
    // 0.
    struct Block
    {
        const char* Name;
        double MW;
        std::int8_t ID;
        int Min;
        int Max;
    };
    const char* Title;
    std::vector<Block> Blocks;
    // A composition of mass m is accepted when |m − Target| <= Threshold.
    double Target;
    double Threshold;
};

/** Builds the lists as the collector does: the unique list sorted by name, bridges (names ending in "Bridge") last. */
void BuildLists(const std::vector<TmScanCase::Block>& blocks, TmUniqueRNDVarInfo& info,
    Corvane::TmEntityList<TmRNDVarPara_RangeScan>& ranges)
{
    // Non-bridge names go in first and are sorted by name. Bridges are appended after the sort, so
    // they stay at the end of the unique list.
    for (const auto& b : blocks)
        if (!QString::fromLatin1(b.Name).endsWith(QLatin1String("Bridge")))
            info.RNDVarParaList.Emplace(QString::fromLatin1(b.Name), b.MW, b.ID);
    info.SortByVarName();
    for (const auto& b : blocks)
        if (QString::fromLatin1(b.Name).endsWith(QLatin1String("Bridge")))
            info.RNDVarParaList.Emplace(QString::fromLatin1(b.Name), b.MW, b.ID);
    // The range list keeps every block in its given order, a repeated name included.
    for (const auto& b : blocks)
        ranges.Emplace(QString::fromLatin1(b.Name), b.MW, b.ID, b.Min, b.Max);
}

// Copies the texts in their stored order, so that two scans compare with one EXPECT_EQ.
QStringList Texts(const TmHashedStringList& list)
{
    QStringList texts;
    for (int i = 0; i < list.Count(); ++i)
        texts << list[i];
    return texts;
}

/**
 * The accepted codes of the full scan and those of the bounded scan, the latter visiting every block one
 * by one, with a table of a few light blocks, and with its usual table.
 */
std::pair<QStringList, std::vector<QStringList>> BothScans(
    const std::vector<TmScanCase::Block>& blocks, double target, double threshold)
{
    TmUniqueRNDVarInfo info;
    Corvane::TmEntityList<TmRNDVarPara_RangeScan> ranges;
    BuildLists(blocks, info, ranges);
    // The full scan is the reference that each bounded way must match exactly, order included.
    const QStringList full = Texts(SeqTransFacade::ScanCombinatorial(6, ranges, threshold, target, info));
    std::vector<QStringList> bounded;
    // Table sizes 0, 12 and the default. Per the comment above, 0 makes the bounded scan visit
    // every block one by one.
    for (const int table : { 0, 12, TmBoundedRangeScanner::DefaultTailCombinations })
        bounded.push_back(Texts(TmBoundedRangeScanner(table).ScanCombinatorial(6, ranges, threshold, target, info)));
    return { full, bounded };
}

/** Every way of the bounded scan gives what the full scan gives. */
void ExpectSameAsFullScan(const std::pair<QStringList, std::vector<QStringList>>& scans)
{
    for (std::size_t way = 0; way < scans.second.size(); ++way)
        EXPECT_EQ(scans.second[way], scans.first) << "way " << way;
}

/** The mass the full scan gives a combination of the blocks' counts. */
double MassOf(const std::vector<TmScanCase::Block>& blocks, const std::vector<int>& counts)
{
    // Builds the same lists as a scan, so each count lands in the field of its name in the unique
    // list's order. Counts of one name given on two rows add up in one field.
    TmUniqueRNDVarInfo info;
    Corvane::TmEntityList<TmRNDVarPara_RangeScan> ranges;
    BuildLists(blocks, info, ranges);
    const QStringList& names = info.GetRNDVarList();
    std::vector<std::int32_t> fields(static_cast<std::size_t>(names.size()), 0);
    for (std::size_t i = 0; i < blocks.size(); ++i)
        fields[static_cast<std::size_t>(names.indexOf(QString::fromLatin1(blocks[i].Name)))] += counts[i];
    // This is the mass the full scan gives, so a target built from it lies exactly on a
    // composition.
    return info.CountArrayToMW(fields);
}

// Four residues of 0–4, 0–4, 0–3 and 0–3 give 5 × 5 × 4 × 4 = 400 combinations.
const std::vector<TmScanCase::Block> Peptide
    = { { "G", 75.067, 1, 0, 4 }, { "A", 89.0938, 1, 0, 4 }, { "S", 105.0932, 1, 0, 3 }, { "K", 146.1888, 1, 0, 3 } };

} // namespace

TEST(BoundedRangeScanTest, AcceptsExactlyWhatTheFullScanAccepts)
{
    // Each case probes an edge. Bridges push masses below zero, groups add no bond, and some
    // ranges are empty or negative. One name appears on two rows, one block has no mass,
    // everything is accepted, and a threshold of −1 accepts nothing because no distance is
    // negative. The last case has no blocks at all.
    const TmScanCase cases[] = {
        { "small set", Peptide, 400, 5 },
        { "small set, narrow", Peptide, 417.46, 0.01 },
        { "one residue, no water", { { "G", 75.067, 1, 0, 5 } }, 75.067, 0 },
        { "bridges lower the mass",
            { { "G", 75.067, 1, 0, 4 }, { "C", 121.1538, 1, 0, 2 }, { "AmideBridge", -Water, 0, 0, 2 },
                { "DisulfideBridge", -2.0159, 0, 0, 1 } },
            250, 3 },
        { "bridges alone reach below zero",
            { { "G", 75.067, 1, 0, 1 }, { "AmideBridge", -Water, 0, 0, 3 }, { "DisulfideBridge", -2.0159, 0, 0, 2 } },
            -30, 10 },
        { "groups add no peptide bond",
            { { "Ac", 42.0367, 0, 0, 3 }, { "G", 75.067, 1, 0, 3 }, { "Boc", 100.11732, 0, 0, 2 } }, 250, 30 },
        { "groups alone", { { "Ac", 42.0367, 0, 0, 6 }, { "Boc", 100.11732, 0, 0, 3 } }, 200, 20 },
        { "minimum above maximum", { { "G", 75.067, 1, 0, 4 }, { "A", 89.0938, 1, 3, 2 } }, 200, 500 },
        { "negative counts", { { "G", 75.067, 1, -2, 3 }, { "A", 89.0938, 1, -1, 2 }, { "Ac", 42.0367, 0, -1, 1 } }, 60,
            80 },
        { "one name on two rows", { { "G", 75.067, 1, 0, 3 }, { "A", 89.0938, 1, 0, 2 }, { "G", 75.067, 1, 1, 2 } },
            250, 40 },
        { "a block of no mass", { { "G", 75.067, 1, 0, 3 }, { "Zero", 0.0, 0, 0, 4 } }, 132.1, 0.1 },
        { "everything accepted", Peptide, 0, 1e9 },
        { "negative threshold", Peptide, 400, -1 },
        { "no blocks", {}, 0, 10 },
    };
    for (const TmScanCase& c : cases) {
        SCOPED_TRACE(c.Title);
        ExpectSameAsFullScan(BothScans(c.Blocks, c.Target, c.Threshold));
    }
}

TEST(BoundedRangeScanTest, HitsExactlyAtTheToleranceAreDecidedAsTheFullScanDecides)
{
    // Targets exactly one threshold away from real compositions, so that the test |m − target| <= threshold
    // is decided by the last bit of the rounding; and a threshold of 0 on a composition's own mass.
    const std::vector<std::vector<int>> compositions
        = { { 1, 2, 0, 0 }, { 2, 1, 1, 0 }, { 0, 1, 3, 2 }, { 4, 4, 3, 3 } };
    // 1.0 / 3.0 has no exact binary value, so mass ± threshold falls on rounding edges.
    for (const double threshold : { 0.0, 0.1, 0.3, 1.0 / 3.0, 2.5 }) {
        for (const auto& counts : compositions) {
            const double mass = MassOf(Peptide, counts);
            // For a positive threshold, the two nextafter targets sit one representable value
            // inside each edge, toward the mass.
            for (const double target : { mass, mass + threshold, mass - threshold,
                     std::nextafter(mass + threshold, 0.0), std::nextafter(mass - threshold, 1e9) }) {
                SCOPED_TRACE(
                    QStringLiteral("target %1 threshold %2").arg(target, 0, 'g', 17).arg(threshold).toStdString());
                const auto scans = BothScans(Peptide, target, threshold);
                ExpectSameAsFullScan(scans);
                // A target on a composition's own mass must be accepted, even at threshold 0.
                if (target == mass)
                    EXPECT_FALSE(scans.first.isEmpty());
            }
        }
    }
}

TEST(BoundedRangeScanTest, RandomBlockSetsAgreeWithTheFullScan)
{
    // An oracle check over many small searches: residues, groups, bridges, shared names, negative and
    // empty ranges, targets on and near real compositions.
    const std::vector<TmScanCase::Block> pool = { { "G", 75.067, 1, 0, 0 }, { "A", 89.0938, 1, 0, 0 },
        { "S", 105.0932, 1, 0, 0 }, { "L", 131.1742, 1, 0, 0 }, { "I", 131.1742, 1, 0, 0 }, { "K", 146.1888, 1, 0, 0 },
        { "Ac", 42.0367, 0, 0, 0 }, { "Boc", 100.11732, 0, 0, 0 }, { "AmideBridge", -Water, 0, 0, 0 },
        { "DisulfideBridge", -2.0159, 0, 0, 0 } };
    // A fixed seed makes the 300 rounds the same on every run.
    std::mt19937 random(20240611);
    int withHits = 0;
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        std::vector<TmScanCase::Block> blocks;
        // One to five blocks are drawn with repeats, so a name can occur on two rows.
        const int count = 1 + static_cast<int>(random() % 5);
        for (int b = 0; b < count; ++b) {
            TmScanCase::Block block = pool[random() % pool.size()];
            // Min is 0–6, lowered by 2 about one time in five, which gives negative counts.
            block.Min = static_cast<int>(random() % 7) - (random() % 5 == 0 ? 2 : 0);
            // Max lies 0–5 above Min and is lowered by 2 about one time in twelve, so Max can fall
            // below Min.
            block.Max = block.Min + static_cast<int>(random() % 6) - (random() % 12 == 0 ? 2 : 0);
            blocks.push_back(block);
        }
        std::vector<int> counts;
        for (const auto& b : blocks)
            counts.push_back(b.Max >= b.Min ? b.Min + static_cast<int>(random() % (b.Max - b.Min + 1)) : b.Min);
        const double thresholds[] = { 0.0, 0.05, 0.5, 3.0, 40.0 };
        const double threshold = thresholds[random() % 5];
        double target = MassOf(blocks, counts);
        // Half the targets sit exactly one threshold from that mass. The others are offset by −37
        // to +36.63 in steps of 0.37.
        if (random() % 2 == 0)
            target += (random() % 2 == 0 ? threshold : -threshold);
        else
            target += static_cast<double>(static_cast<int>(random() % 200) - 100) * 0.37;
        SCOPED_TRACE(QStringLiteral("target %1 threshold %2").arg(target, 0, 'g', 17).arg(threshold).toStdString());
        const auto scans = BothScans(blocks, target, threshold);
        ExpectSameAsFullScan(scans);
        withHits += scans.first.isEmpty() ? 0 : 1;
    }
    EXPECT_GT(withHits, 100) << "most searches have something to find";
}

TEST(BoundedRangeScanTest, TenBlocksOfNineCountsAreSearchedWithoutVisitingThemAll)
{
    // Ten residues of 0–8 each; the scan below uses the default table size.
    const std::vector<TmScanCase::Block> blocks
        = { { "G", 75.067, 1, 0, 8 }, { "A", 89.0938, 1, 0, 8 }, { "S", 105.0932, 1, 0, 8 }, { "P", 115.1316, 1, 0, 8 },
              { "V", 117.1474, 1, 0, 8 }, { "T", 119.12, 1, 0, 8 }, { "L", 131.1742, 1, 0, 8 },
              { "N", 132.1188, 1, 0, 8 }, { "D", 133.1036, 1, 0, 8 }, { "K", 146.1888, 1, 0, 8 } };
    TmUniqueRNDVarInfo info;
    Corvane::TmEntityList<TmRNDVarPara_RangeScan> ranges;
    BuildLists(blocks, info, ranges);
    Quillon::Test::ScopedEngineEnvironment env;
    const TmHashedStringList found = TmBoundedRangeScanner().ScanCombinatorial(6, ranges, 0.5, 1000, info);
    // 9^10 = 3.5e9 combinations; the visit takes a step for each count it tries.
    EXPECT_LT(env.EventCount, 5000000);
    EXPECT_GT(found.Count(), 1000);
    // Every returned code decodes back to a mass within 0.5 of 1000.
    for (int i = 0; i < found.Count(); ++i)
        ASSERT_LE(std::abs(info.FullBinSerialToMW(found.Codes(i), 6) - 1000), 0.5) << found[i].toStdString();
}

TEST(BoundedRangeScanTest, StopsOnTheFlagAndGivesUpOnTooManyMatches)
{
    TmUniqueRNDVarInfo info;
    Corvane::TmEntityList<TmRNDVarPara_RangeScan> ranges;
    BuildLists(Peptide, info, ranges);
    {
        Quillon::Test::ScopedEngineEnvironment env;
        // Threshold 1e9 around target 0 accepts every combination, so only the stop can end the
        // scan early.
        env.StopAtEvent(10);
        (void)TmBoundedRangeScanner().ScanCombinatorial(6, ranges, 1e9, 0, info);
        // Exactly 10 events means the scanner stepped no further once the flag was set.
        EXPECT_EQ(env.EventCount, 10) << "no step after the stop";
        EXPECT_EQ(env.Record().Positions.back(), -1);
    }
    // A block of no mass with a million counts: every count matches, far more than a list can show.
    TmUniqueRNDVarInfo zero;
    Corvane::TmEntityList<TmRNDVarPara_RangeScan> many;
    // Target 40 within 100 accepts −60 to 140. Every Zero count matches, with or without the one
    // G, which gives about two million matches, so the scanner throws.
    BuildLists({ { "Zero", 0.0, 0, 0, 999999 }, { "G", 75.067, 1, 0, 1 } }, zero, many);
    EXPECT_THROW((void)TmBoundedRangeScanner().ScanCombinatorial(6, many, 100, 40, zero), Corvane::Exception);
}
