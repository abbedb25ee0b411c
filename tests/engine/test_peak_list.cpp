/*
 * Checks TmProc_Mass::MergeSortSample, which turns compositions (mass, frequency, text, charge
 * correction Z) into a peak list. Each composition yields a peak per charge 1..3, and peaks are
 * keyed by their m/z text right-justified to nine characters. A composition that lands on an
 * existing peak adds its frequency to that charge's field, each sum being rounded to 15
 * significant digits. Its text is joined on with "; " unless already contained. The finished list
 * is sorted by value. RoundThroughText is the reference for that rounding, and OracleMergeSort
 * rebuilds the whole list literally for random comparison. The Sorter tests check that the heap
 * sorts order grid rows by their first column and carry the chosen columns along.
 */
#include "EngineTestSupport.h"
#include "StringGridCells.h"
#include "engine/Sorter.h"
#include "notation/Proc_Mass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <random>
#include <vector>

using Quillon::Logic::Sorter;
using Quillon::Logic::TmMWFreqSeqZ;
using Quillon::Logic::TmProc_Mass;
using Quillon::Logic::TmRatioFreq123Seq123Marked;
using Quillon::Test::ScopedEngineEnvironment;

namespace {

using Compositions = Corvane::TmEntityList<TmMWFreqSeqZ>;
using Peaks = Corvane::TmEntityList<TmRatioFreq123Seq123Marked>;

// Z defaults to 0, which leaves the m/z formula unshifted.
void AddComposition(Compositions& list, double mw, long double freq, const QString& seq, int z = 0)
{
    TmMWFreqSeqZ& item = list.Emplace();
    item.MW = mw;
    item.Freq = freq;
    item.Seq = seq;
    item.Z = z;
}

// A fresh processor and an empty peak list for each call, so earlier runs leave nothing behind.
Peaks MergeSort(const Compositions& list, int chargeSign, int decimals)
{
    Peaks peaks;
    TmProc_Mass processor;
    processor.MergeSortSample(list, chargeSign, peaks, decimals);
    return peaks;
}

// Index 0..2 of freq and seq stands for charge 1..3.
struct ExpectedPeak
{
    const char* ratio;
    const char* freq[3];
    const char* seq[3];
};

void ExpectPeaks(const Peaks& peaks, const std::vector<ExpectedPeak>& expected)
{
    ASSERT_EQ(peaks.Count(), static_cast<int>(expected.size()));
    for (int p = 0; p < peaks.Count(); ++p) {
        SCOPED_TRACE(expected[p].ratio);
        EXPECT_EQ(peaks[p].Ratio, QString::fromLatin1(expected[p].ratio));
        EXPECT_EQ(peaks[p].Freq_1, QString::fromLatin1(expected[p].freq[0]));
        EXPECT_EQ(peaks[p].Freq_2, QString::fromLatin1(expected[p].freq[1]));
        EXPECT_EQ(peaks[p].Freq_3, QString::fromLatin1(expected[p].freq[2]));
        EXPECT_EQ(peaks[p].Seq_1, QString::fromLatin1(expected[p].seq[0]));
        EXPECT_EQ(peaks[p].Seq_2, QString::fromLatin1(expected[p].seq[1]));
        EXPECT_EQ(peaks[p].Seq_3, QString::fromLatin1(expected[p].seq[2]));
        // Every built peak is expected to carry the mark "N".
        EXPECT_EQ(peaks[p].Marked, QStringLiteral("N"));
    }
}

// Scientific format with 14 digits after the point gives 15 significant digits in all. Reading
// that back is the rounding the engine must match bit for bit.
long double RoundThroughText(long double value)
{
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    long double result = 0;
    std::from_chars(buffer, written.ptr, result);
    return result;
}

} // namespace

// Sign 0 adds the charge's protons: (1000 + 1.00794)/1 = 1001.00794 gives "1001.0", and (1000 +
// 2.01588)/2 = 501.00794 gives "501.0". The ascending sort puts charge 3 first.
TEST(MergeSortSampleTest, OneCompositionGivesThreeRightAlignedPeaks)
{
    ScopedEngineEnvironment env;
    Compositions list;
    AddComposition(list, 1000, 1, QStringLiteral("2A1G"));
    ExpectPeaks(MergeSort(list, 0, 1),
        { { "    334.3", { "0", "0", "1" }, { "", "", "2A1G" } },
            { "    501.0", { "0", "1", "0" }, { "", "2A1G", "" } },
            { "   1001.0", { "1", "0", "0" }, { "2A1G", "", "" } } });
    EXPECT_EQ(env.Record().Captions, QStringList({ "Sorting ..." }));
    EXPECT_EQ(env.Record().Ranges.front(), std::make_pair(0, 1));
    // Progress runs over the one composition: position 0, then −1 when done.
    EXPECT_EQ(env.Record().Positions, std::vector<int>({ 0, -1 }));
}

// Sign 1 subtracts instead: (1000 − 2.01588)/2 = 498.99206 gives "499.0", and (1000 − 3.02382)/3 =
// 332.32539 gives "332.3".
TEST(MergeSortSampleTest, NegativeModeSubtractsTheProtons)
{
    Compositions list;
    AddComposition(list, 1000, 1, QStringLiteral("x"));
    ExpectPeaks(MergeSort(list, 1, 1),
        { { "    332.3", { "0", "0", "1" }, { "", "", "x" } }, { "    499.0", { "0", "1", "0" }, { "", "x", "" } },
            { "    999.0", { "1", "0", "0" }, { "x", "", "" } } });
}

TEST(MergeSortSampleTest, ChargeCorrectionAndLongTexts)
{
    Compositions list;
    AddComposition(list, 500, 2, QStringLiteral("y"), 1); // (500 + 1.00794 − 1) / 1
    AddComposition(list, 123456.5, 1, QStringLiteral("big"));
    // Charge 2 of "y" is (500 + 2.01588 − 1)/2 = 250.50794 and charge 3 is 167.34127. Both sort
    // before charge 1, which is why charge 1 sits at index 2. "big" at charge 1 is the largest
    // value and comes last.
    const Peaks peaks = MergeSort(list, 0, 5);
    ASSERT_EQ(peaks.Count(), 6);
    EXPECT_EQ(peaks[2].Ratio, QStringLiteral("500.00794")); // exactly nine characters, no padding
    EXPECT_EQ(peaks[2].Freq_1, QStringLiteral("2"));
    EXPECT_EQ(peaks[5].Ratio, QStringLiteral("123457.50794")); // longer numbers widen the text
}

// 1000.02 and 1000.01 round to the same texts as 1000.0 at one decimal, e.g. 1001.02794 gives
// "1001.0". All three therefore merge, and 1 + 2 + 4 = 7.
TEST(MergeSortSampleTest, CompositionsOnOneTextShareAPeak)
{
    Compositions list;
    AddComposition(list, 1000.0, 1, QStringLiteral("1A"));
    AddComposition(list, 1000.02, 2, QStringLiteral("1G"));
    AddComposition(list, 1000.01, 4, QStringLiteral("1A")); // the same text again: listed once, counted
    ExpectPeaks(MergeSort(list, 0, 1),
        { { "    334.3", { "0", "0", "7" }, { "", "", "1A; 1G" } },
            { "    501.0", { "0", "7", "0" }, { "", "1A; 1G", "" } },
            { "   1001.0", { "7", "0", "0" }, { "1A; 1G", "", "" } } });
}

TEST(MergeSortSampleTest, ATextAlreadyContainedInTheListIsNotAddedAgain)
{
    struct Case
    {
        const char* name;
        std::vector<const char*> seqs;
        const char* joined;
    };
    // Containment is a plain substring test on the whole joined field, separators included. "A; 1"
    // matches across "1A; 1G", and an empty text is always contained. Frequencies are still
    // counted, which is why Freq_1 equals the number of entries.
    const Case cases[] = {
        { "longer text first", { "12A", "2A" }, "12A" },
        { "shorter text first", { "2A", "12A" }, "2A; 12A" },
        { "inside a later entry", { "1G", "2A1G1S", "A1G" }, "1G; 2A1G1S" },
        { "across the separator", { "1A", "1G", "A; 1" }, "1A; 1G" },
        { "blank after the separator", { "1A", "1G", " 1G" }, "1A; 1G" },
        { "not a substring", { "1A2G", "1A1G" }, "1A2G; 1A1G" },
        { "empty text adds nothing", { "1A", "" }, "1A" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Compositions list;
        for (const char* seq : c.seqs)
            AddComposition(list, 700, 1, QString::fromLatin1(seq));
        const Peaks peaks = MergeSort(list, 0, 1);
        ASSERT_EQ(peaks.Count(), 3);
        EXPECT_EQ(peaks[2].Seq_1, QString::fromLatin1(c.joined));
        EXPECT_EQ(peaks[2].Freq_1, QString::number(c.seqs.size()));
    }
}

TEST(MergeSortSampleTest, EachSumIsKeptAsItsFifteenDigitText)
{
    Compositions list;
    AddComposition(list, 700, 0.1L, QStringLiteral("a"));
    AddComposition(list, 700, 0.2L, QStringLiteral("b"));
    EXPECT_EQ(MergeSort(list, 0, 1)[2].Freq_1, QStringLiteral("0.3"));

    // 1 + 4E-16 rounds back to 1 at every step; summed first, twenty of them would show.
    Compositions small;
    AddComposition(small, 700, 1, QStringLiteral("a"));
    for (int i = 0; i < 20; ++i)
        AddComposition(small, 700, 4e-16L, QStringLiteral("a"));
    EXPECT_EQ(MergeSort(small, 0, 1)[2].Freq_1, QStringLiteral("1"));

    Compositions large;
    AddComposition(large, 700, 1.5e20L, QStringLiteral("a"));
    // Z = 1000 pushes "b" below zero: charge 1 gives (700 + 1.00794 − 1000) ≈ −298.99, the lowest
    // value, so its Freq_1 is on peaks[0]. Large and small sums are written with an "E" exponent.
    AddComposition(large, 700, 1.25e-7L, QStringLiteral("b"), 1000);
    const Peaks peaks = MergeSort(large, 0, 1);
    EXPECT_EQ(peaks[peaks.Count() - 1].Freq_1, QStringLiteral("1.5E20"));
    EXPECT_EQ(peaks[0].Freq_1, QStringLiteral("1.25E-7"));
}

TEST(MergeSortSampleTest, RoundingAgreesWithWritingAndReadingTheText)
{
    // Values across the whole range, many near the edges of the exact integer path.
    std::mt19937_64 random(314159);
    std::uniform_real_distribution<double> exponent(-30, 30);
    for (int i = 0; i < 200000; ++i) {
        // Magnitudes are spread from 1e−30 to 1e30, each nudged by up to about 1e−7 relative.
        // Every third is made an integer and every fifth negative.
        long double value = std::pow(10.0L, static_cast<long double>(exponent(random)));
        value *= 1.0L + static_cast<long double>(random() % 1000000) * 1e-13L;
        if (i % 3 == 0)
            value = std::round(value);
        if (i % 5 == 0)
            value = -value;
        // Exact equality: any difference in the last bit fails.
        ASSERT_EQ(TmProc_Mass::RoundToSignificant15(value), RoundThroughText(value)) << static_cast<double>(value);
    }
    // Ties at the 15th digit in binary cannot occur for these, but values one unit away from 10^k can.
    for (const long double value : { 999999999999999.5L, 9999999999999995.0L, 0.000099999999999999995L, 1e-5L, 1e19L,
             99999999999999999.0L, 123456789012345678.0L }) {
        EXPECT_EQ(TmProc_Mass::RoundToSignificant15(value), RoundThroughText(value)) << static_cast<double>(value);
    }
}

TEST(MergeSortSampleTest, PeaksAreSortedByValueAndKeepEveryWeight)
{
    std::mt19937 random(5);
    Compositions list;
    long double total = 0;
    for (int i = 0; i < 500; ++i) {
        // Masses from −5.0 to 3994.9 in tenths, so some m/z values are negative under both signs.
        const double mw = static_cast<double>(random() % 40000) / 10.0 - 5.0; // a few below zero
        const long double freq = 1 + random() % 9;
        total += freq;
        AddComposition(list, mw, freq, QStringLiteral("c%1").arg(random() % 50));
    }
    for (const int sign : { 0, 1 }) {
        SCOPED_TRACE(sign);
        const Peaks peaks = MergeSort(list, sign, 1);
        long double sums[3] = { 0, 0, 0 };
        double previous = -1e300;
        for (const TmRatioFreq123Seq123Marked& peak : peaks) {
            const double value = peak.Ratio.trimmed().toDouble();
            // Strictly greater: equal texts must have merged into one peak.
            EXPECT_GT(value, previous) << qPrintable(peak.Ratio);
            previous = value;
            EXPECT_GE(peak.Ratio.size(), 9);
            sums[0] += peak.Freq_1.toDouble();
            sums[1] += peak.Freq_2.toDouble();
            sums[2] += peak.Freq_3.toDouble();
        }
        // Integer weights of 1..9 add exactly, so each charge column must return the full total
        // with nothing lost to merging.
        for (const long double sum : sums)
            EXPECT_EQ(sum, total);
    }
}

namespace {

// The peak list built literally: a scan over the peaks for each m/z text, weights kept as 15-digit texts
// (here: their values), and composition texts joined with "; " unless already contained.
struct OraclePeak
{
    QString ratio;
    long double freq[3] = { 0, 0, 0 };
    QString seq[3];
};

// Peaks are looked up by linear search on the text. A new peak takes the rounded frequency and the
// text as they stand. A found peak rounds after every addition and appends the text only when it
// is not already a substring.
std::vector<OraclePeak> OracleMergeSort(const Compositions& list, int chargeSign, int decimals)
{
    const double protons[3] = { 1.00794, 2.01588, 3.02382 };
    std::vector<OraclePeak> peaks;
    for (const TmMWFreqSeqZ& item : list) {
        for (int z = 1; z <= 3; ++z) {
            const double value
                = chargeSign == 0 ? (item.MW + protons[z - 1] - item.Z) / z : (item.MW - protons[z - 1] - item.Z) / z;
            const QString ratio = QString::number(value, 'f', decimals).rightJustified(9, u' ');
            auto peak = std::find_if(peaks.begin(), peaks.end(), [&](const OraclePeak& p) { return p.ratio == ratio; });
            if (peak == peaks.end()) {
                peaks.push_back({ ratio, { 0, 0, 0 }, {} });
                peak = peaks.end() - 1;
                peak->freq[z - 1] = RoundThroughText(item.Freq);
                peak->seq[z - 1] = item.Seq;
                continue;
            }
            peak->freq[z - 1] = RoundThroughText(peak->freq[z - 1] + item.Freq);
            QString& field = peak->seq[z - 1];
            if (!field.contains(item.Seq))
                field = field.isEmpty() ? item.Seq : field + QStringLiteral("; ") + item.Seq;
        }
    }
    // stable_sort keeps first-seen order among texts of equal value.
    std::stable_sort(peaks.begin(), peaks.end(),
        [](const OraclePeak& a, const OraclePeak& b) { return a.ratio.toDouble() < b.ratio.toDouble(); });
    return peaks;
}

// from_chars reads both plain and exponent texts such as "1.5E20". An unparsable text leaves 0.
long double ParseFreq(const QString& text)
{
    const std::string latin = text.toStdString();
    long double value = 0;
    std::from_chars(latin.data(), latin.data() + latin.size(), value);
    return value;
}

} // namespace

TEST(MergeSortSampleTest, AgreesWithTheLiteralAlgorithmOnCrowdedPeaks)
{
    // Few distinct masses and short texts over a small alphabet: most compositions share peaks, and
    // texts often contain one another or hold "; ".
    std::mt19937 random(8);
    // The pieces include "; " and " 1", so joined fields and new texts often overlap across
    // separators.
    const char* pieces[] = { "1A", "2A", "12A", "1G", "A1G", "2A1G", "; ", " 1", "G", "1A2G" };
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        Compositions list;
        const int count = 50 + static_cast<int>(random() % 1500);
        for (int i = 0; i < count; ++i) {
            QString seq;
            const int parts = static_cast<int>(random() % 3);
            for (int k = 0; k < parts; ++k)
                seq += QString::fromLatin1(pieces[random() % 10]);
            const double mw = 200.0 + static_cast<double>(random() % 400) / 7.0;
            // Even rounds use small integers. Odd rounds use thirds, which need the 15-digit
            // rounding after each sum.
            const long double freq = round % 2 == 0 ? static_cast<long double>(1 + random() % 5)
                                                    : static_cast<long double>(random() % 100000) / 3.0L;
            AddComposition(list, mw, freq, seq, static_cast<int>(random() % 2));
        }
        // Sign alternates and decimals cycle 0, 1, 2, so all six combinations appear.
        const int sign = round % 2;
        const int decimals = round % 3;
        const Peaks peaks = MergeSort(list, sign, decimals);
        const std::vector<OraclePeak> expected = OracleMergeSort(list, sign, decimals);
        ASSERT_EQ(peaks.Count(), static_cast<int>(expected.size()));
        for (int p = 0; p < peaks.Count(); ++p) {
            SCOPED_TRACE(qPrintable(expected[p].ratio));
            ASSERT_EQ(peaks[p].Ratio, expected[p].ratio);
            const QString freqs[3] = { peaks[p].Freq_1, peaks[p].Freq_2, peaks[p].Freq_3 };
            const QString seqs[3] = { peaks[p].Seq_1, peaks[p].Seq_2, peaks[p].Seq_3 };
            for (int z = 0; z < 3; ++z) {
                // Compared as numbers: the engine writes its own text form and the oracle keeps
                // values.
                EXPECT_EQ(ParseFreq(freqs[z]), expected[p].freq[z]) << "charge " << z + 1;
                EXPECT_EQ(seqs[z], expected[p].seq[z]) << "charge " << z + 1;
            }
        }
    }
}

TEST(MergeSortSampleTest, StopKeepsThePeaksMadeSoFarUnsorted)
{
    ScopedEngineEnvironment env;
    env.StopAtEvent(3); // the third composition sees the flag
    Compositions list;
    AddComposition(list, 3000, 1, QStringLiteral("a"));
    AddComposition(list, 2100, 1, QStringLiteral("b"));
    AddComposition(list, 1000, 1, QStringLiteral("c"));
    Peaks peaks;
    // This leftover peak must not survive; the 6 peaks checked below come from the two
    // compositions handled before the stop.
    peaks.Emplace().Ratio = QStringLiteral("old");
    TmProc_Mass processor;
    processor.MergeSortSample(list, 0, peaks, 0);
    ASSERT_EQ(peaks.Count(), 6);
    // Unsorted: peaks stay in creation order, charges 1..3 per composition, so "b"'s charge 1
    // follows at index 3.
    EXPECT_EQ(peaks[0].Ratio, QStringLiteral("     3001"));
    EXPECT_EQ(peaks[3].Ratio, QStringLiteral("     2101"));
    EXPECT_EQ(env.Record().Positions.back(), -1);
}

TEST(SorterTest, RowsSortByTheNumberInTheFirstColumn)
{
    Corvane::TmStringGridCells grid(3, 4);
    grid.SetRows(0, { "MW", "Name", "Keep" });
    grid.SetRows(1, { "10", "ten", "k1" });
    grid.SetRows(2, { " 9.5 ", "nine and a half", "k2" });
    grid.SetRows(3, { "100", "hundred", "k3" });
    // Row 0 is a header and stays. Rows 1..3 sort by column 0 read as a number; " 9.5 " is parsed
    // despite its spaces. Column 1 moves with its row, while column 2 stays in place.
    Sorter::HeapSort_NumStr1(3, grid);
    EXPECT_EQ(grid.Rows(0), QStringList({ "MW", "Name", "Keep" }));
    EXPECT_EQ(grid.Rows(1), QStringList({ " 9.5 ", "nine and a half", "k1" }));
    EXPECT_EQ(grid.Rows(2), QStringList({ "10", "ten", "k2" }));
    EXPECT_EQ(grid.Rows(3), QStringList({ "100", "hundred", "k3" }));
}

TEST(SorterTest, EachVariantMovesItsColumnsWithTheRowAndAgreesWithASortedOracle)
{
    using Sort = void (*)(int, Corvane::TmStringGridCells&);
    const Sort sorts[] = { Sorter::HeapSort_NumStr1, Sorter::HeapSort_NumStr2, Sorter::HeapSort_NumStr3,
        Sorter::HeapSort_NumStr4, Sorter::HeapSort_NumStr5, Sorter::HeapSort_NumStr6, Sorter::HeapSort_NumStr7 };
    std::mt19937 random(3);
    for (int k = 1; k <= 7; ++k) {
        for (const int rows : { 2, 3, 7, 64, 201 }) {
            SCOPED_TRACE(testing::Message() << "K=" << k << " rows=" << rows);
            // Nine columns: column 0 is the key and columns 1..8 carry "row:column" tags that
            // reveal where a cell came from.
            Corvane::TmStringGridCells grid(9, rows + 2);
            std::vector<double> keys;
            for (int r = 1; r <= rows + 1; ++r) {
                // Keys are eighths between −125 and 125, at most six significant digits.
                // QString::number therefore writes them in a form that reads back exactly.
                const double key = static_cast<double>(static_cast<int>(random() % 2001) - 1000) / 8.0;
                keys.push_back(key);
                for (int c = 0; c < 9; ++c)
                    grid.SetCells(c, r, c == 0 ? QString::number(key) : QStringLiteral("%1:%2").arg(r).arg(c));
            }
            sorts[k - 1](rows, grid); // the last row lies beyond n and stays
            std::vector<double> expected(keys.begin(), keys.begin() + rows);
            std::sort(expected.begin(), expected.end());
            for (int r = 1; r <= rows; ++r) {
                ASSERT_EQ(grid.Cells(0, r).toDouble(), expected[r - 1]);
                // Column 1 moves for every K ≥ 1, so its tag names the row the sorted key came
                // from.
                const QString origin = grid.Cells(1, r).section(u':', 0, 0);
                ASSERT_EQ(grid.Cells(0, origin.toInt()).isEmpty(), false);
                for (int c = 1; c <= k; ++c)
                    ASSERT_EQ(grid.Cells(c, r), QStringLiteral("%1:%2").arg(origin).arg(c)) << "column moved with row";
                for (int c = k + 1; c < 9; ++c)
                    ASSERT_EQ(grid.Cells(c, r), QStringLiteral("%1:%2").arg(r).arg(c)) << "column beyond K stays";
                ASSERT_EQ(keys[origin.toInt() - 1], expected[r - 1]);
            }
            // Row rows+1 sits beyond n and must be left untouched.
            ASSERT_EQ(grid.Cells(0, rows + 1), QString::number(keys[rows]));
        }
    }
}

TEST(SorterTest, ShortListsStayAndBadCellsAreErrors)
{
    Corvane::TmStringGridCells grid(2, 3);
    grid.SetRows(1, { "5", "a" });
    grid.SetRows(2, { "x", "b" });
    // With n = 1 the cell "x" in row 2 is never parsed.
    Sorter::HeapSort_NumStr1(1, grid); // one row: nothing to do, the bad cell is not read
    EXPECT_EQ(grid.Cells(1, 1), QStringLiteral("a"));
    EXPECT_THROW(Sorter::HeapSort_NumStr1(2, grid), Corvane::EConvertError);
    // n = 3 reaches row 3, past the grid's rows 0..2.
    EXPECT_THROW(Sorter::HeapSort_NumStr1(3, grid), Corvane::EArgumentOutOfRange);
    Corvane::TmStringGridCells empty(2, 3);
    empty.SetRows(1, { "", "a" });
    empty.SetRows(2, { "1", "b" });
    // An empty key cell fails to convert, as in the other variants.
    EXPECT_THROW(Sorter::HeapSort_NumStr2(2, empty), Corvane::EConvertError);
}
