/*
 * Checks the mass-spectrum helpers. The cases cover decimal width from a typed resolution,
 * two-significant-digit text, collecting and validating the x range, listing peaks by range and
 * included charges, building peak tables, and choosing x and y axis ticks. The last part checks
 * the layout of margins and the mapping of data values onto pixel positions. TmMSSpectraData
 * carries the range, the options and the validation errors from one call to the next, so some
 * steps here rely on Reset or on fields set just before.
 */
#include "notation/MSSpectraData.h"

#include "StringGridCells.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

using namespace Quillon::Logic;

namespace {

// Builds a peak list from rows of eight texts, in order ratio, frequencies for charges 1–3,
// sequences for charges 1–3 and the marked flag; the texts are stored as written, including
// leading blanks.
Corvane::TmEntityList<TmRatioFreq123Seq123Marked> peaks(std::initializer_list<std::array<const char*, 8>> rows)
{
    Corvane::TmEntityList<TmRatioFreq123Seq123Marked> list;
    for (const auto& r : rows) {
        auto& p = list.Instantiate_n_AppendEntityItem();
        p.Ratio = QLatin1String(r[0]);
        p.Freq_1 = QLatin1String(r[1]);
        p.Freq_2 = QLatin1String(r[2]);
        p.Freq_3 = QLatin1String(r[3]);
        p.Seq_1 = QLatin1String(r[4]);
        p.Seq_2 = QLatin1String(r[5]);
        p.Seq_3 = QLatin1String(r[6]);
        p.Marked = QLatin1String(r[7]);
    }
    return list;
}

} // namespace

TEST(MSSpectraDataTest, DecimalsFollowTheResolutionAsTyped)
{
    struct Case
    {
        const char* Text;
        double Value;
        int Expected;
    };
    // Decimals are counted as typed, not from the value: "0.10" gives 2 although the value is 0.1,
    // and surrounding blanks are ignored.
    const Case cases[] = { { "1", 1, 0 }, { "0.1", 0.1, 1 }, { "0.01", 0.01, 2 }, { "0.0001", 0.0001, 4 },
        { "0.10", 0.1, 2 }, { "10", 10, 0 }, { "2.5", 2.5, 1 }, { " 0.001 ", 0.001, 3 } };
    for (const Case& c : cases)
        EXPECT_EQ(DeciWidthOf(QLatin1String(c.Text), c.Value), c.Expected) << c.Text;

    TmMSSpectraData data;
    // A non-numeric resolution records an error under "Option", yet a mode is still returned with
    // charge sign 1.
    const TmMSMode mode = CollectMSMode(data, QStringLiteral("abc"), true);
    EXPECT_EQ(mode.ChargeSign, 1);
    EXPECT_EQ(data.ValidationErrorList.Errors(QStringLiteral("Option")),
        QStringList { "Resolution: Entry abc is not numeric." });
}

TEST(MSSpectraDataTest, TwoSignificantDigitsForTheIsotopicProfile)
{
    struct Case
    {
        long double Value;
        const char* Expected;
    };
    // Values of 1 or more keep two decimals ("1.00", "100.00"). Smaller values keep two
    // significant digits and drop a trailing zero ("0.5"). 0.0999 becomes "0.099", so digits are
    // cut, not rounded. 1234567 turns exponential while 1000000 stays fixed.
    const Case cases[] = { { 98.89L, "98.89" }, { 1.11L, "1.11" }, { 1.0L, "1.00" }, { 100.0L, "100.00" },
        { 0.012345L, "0.012" }, { 0.5L, "0.5" }, { 0.0999L, "0.099" }, { 0.00000123L, "0.0000012" },
        { 1234567.0L, "1.2E6" }, { 1000000.0L, "1000000.00" }, { 30000000.0L, "3E7" } };
    for (const Case& c : cases)
        EXPECT_EQ(DoubleToStringSignificantDigit(c.Value), QLatin1String(c.Expected)) << c.Expected;
}

TEST(MSSpectraDataTest, RangeIsExchangedWidenedOrRefused)
{
    TmMSSpectraData data;
    // Reversed ends are swapped into order.
    data.CollectRange(QStringLiteral("300"), QStringLiteral("100"));
    EXPECT_EQ(data.XRangeMin, 100.0);
    EXPECT_EQ(data.XRangeMax, 300.0);
    // Equal ends, blanks trimmed, widen by 0.1 on each side, giving 49.9 to 50.1, which then
    // validates.
    data.CollectRange(QStringLiteral("50"), QStringLiteral(" 50 "));
    EXPECT_DOUBLE_EQ(data.XRangeMin, 49.9);
    EXPECT_DOUBLE_EQ(data.XRangeMax, 50.1);
    EXPECT_TRUE(data.Validate(false));
    // Reset clears earlier state, so the error list holds only the "From" error checked next.
    data.Reset();
    data.CollectRange(QStringLiteral("x"), QStringLiteral("10"));
    EXPECT_EQ(
        data.ValidationErrorList.Errors(QStringLiteral("x-Axis")), QStringList { "From: Entry x is not numeric." });
}

TEST(MSSpectraDataTest, ListingKeepsPeaksInRangeWithIncludedFrequency)
{
    // Rows: 100.0 with 2 at charge 1; 150.5 with 3 at charge 2, 1 at charge 3, and marked; 200.0
    // with 4 at charge 2 only; 900.0 outside the range.
    const auto list
        = peaks({ { "   100.0", "2", "0", "0", "AG", "", "", "N" }, { "   150.5", "0", "3", "1", "", "GG", "AAA", "Y" },
            { "   200.0", "0", "4", "0", "", "K", "", "N" }, { "   900.0", "7", "0", "0", "W", "", "", "N" } });
    TmMSSpectraData data;
    data.XRangeMin = 100.0;
    data.XRangeMax = 200.0;
    // With charge 2 excluded, 150.5 keeps only its charge-3 count of 1 and 200.0 sums to 0, so it
    // drops.
    data.IncludeZ2 = false;
    const auto listed = data.ListPeaks(list, false);
    ASSERT_EQ(listed.size(), 2U) << "the charge-2 peak at 200 sums to 0 and 900 is out of range";
    EXPECT_EQ(listed[0].Ratio, QStringLiteral("100.0"));
    // Index is the peak's position in the source list (150.5 is row 1), and YRangeMax is the
    // largest included frequency, 2.
    EXPECT_EQ(listed[1].Index, 1);
    EXPECT_TRUE(listed[1].Marked);
    EXPECT_EQ(listed[1].FreqText, QStringLiteral("1"));
    EXPECT_EQ(data.YRangeMax, 2.0L);
    EXPECT_EQ(data.RangePeakCount, 2);

    // The table shows only included charges, so 150.5 lists Z/3 AAA but not Z/2 GG; ratios appear
    // trimmed.
    const Corvane::TmStringGridCells cells = PeakTableCells(data, list, listed);
    EXPECT_EQ(Corvane::LmGridText::GridToText(cells, true, QStringLiteral("\n")),
        QStringLiteral("m/Z\tFrequency\tRandom Section Combinations\n"
                       "100.0\t2\tZ/1: AG;    \n"
                       "150.5\t1\tZ/3: AAA;    \n"));
}

TEST(MSSpectraDataTest, FullTableOfAnIsotopicResultUsesTwoDigits)
{
    TmSpectrumResult result;
    // For an isotopic result the frequency keeps its two digits, "1.11". A library result shows
    // "2.5" as given.
    result.Peaks = peaks({ { "   13.0", "1.11", "0", "0", "1[C13]", "", "", "N" } });
    result.Creator = TnFuncIndex::FNC_Iso;
    const auto cells = FullPeakTable(result);
    ASSERT_EQ(cells.RowCount(), 2);
    EXPECT_EQ(cells.Rows(1), (QStringList { "13.0", "1.11", "Z/1: 1[C13];    " }));
    result.Creator = TnFuncIndex::FNC_Lib;
    result.Peaks[0].Freq_1 = QStringLiteral("2.5");
    EXPECT_EQ(FullPeakTable(result).Cells(1, 1), QStringLiteral("2.5"));
    // Halves round to the even neighbour (2.5 → 2, 3.5 → 4); other values round to nearest (−0.6 →
    // −1).
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    EXPECT_EQ(RoundHalfEven(-0.6), -1);
}

namespace {

QStringList labels(const std::vector<TmAxisTick>& ticks)
{
    QStringList texts;
    for (const TmAxisTick& tick : ticks)
        texts << tick.Label;
    return texts;
}

} // namespace

TEST(MSSpectrumGeometryTest, XTicksReduceTheRangeByTensAndStepByRoundNumbers)
{
    struct Case
    {
        double From;
        double To;
        QStringList Expected;
    };
    // Empty results come from a zero span, a NaN end and a span of 1e300.
    const Case cases[] = {
        // Divided to 100..300: step 200 div 5 = 40, its multiples scaled back.
        { 1000, 3000, { "1200", "1600", "2000", "2400", "2800" } },
        { 100, 300, { "120", "160", "200", "240", "280" } },
        { 500, 2000, { "600", "900", "1200", "1500", "1800" } },
        // Below a span of 50 the step grows to a multiple of 5.
        { 1040, 1052, { "1040", "1045", "1050" } },
        { 0, 4, { "0", "1", "2", "3", "4" } },
        // A widened single value: one tick; a rounded end outside the range gets none.
        { 1045.9, 1046.1, { "1046" } },
        { 1045.4, 1046.6, { "1046" } },
        // A range ending at 0 still scales back by ten.
        { -1000, 0, { "-1000", "-800", "-600", "-400", "-200", "0" } },
        { 5, 5, {} },
        { std::numeric_limits<double>::quiet_NaN(), 10, {} },
        { 0, 1e300, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.From) + ".." + std::to_string(c.To));
        // Each tick's value must equal its label read back as a number, so labels never round the
        // value away.
        const auto ticks = MSXAxisTicks(c.From, c.To);
        EXPECT_EQ(labels(ticks), c.Expected);
        for (const TmAxisTick& tick : ticks)
            EXPECT_EQ(tick.Value, tick.Label.toDouble());
    }
}

TEST(MSSpectrumGeometryTest, YTicksStayOnTheAxisAndTurnExponentialFrom99999)
{
    struct Case
    {
        long double Max;
        QStringList Expected;
    };
    // The zero and infinite maxima both yield no ticks.
    const Case cases[] = {
        // The empty picture's axis: step 100 div 4 = 25, raised to 30.
        { 100, { "0", "30", "60", "90" } },
        { 2, { "0", "1", "2" } },
        { 12, { "0", "5", "10" } },
        // 59.6 rounds to 60; a tick at 60 would stand above the axis.
        { 59.6L, { "0", "20", "40" } },
        { 250000, { "0", "7.0E+04", "1.4E+05", "2.1E+05" } },
        { 99999, { "0", "3.0E+04", "6.0E+04", "9.0E+04" } },
        { 99998, { "0", "30000", "60000", "90000" } },
        { 0, {} },
        { std::numeric_limits<long double>::infinity(), {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<double>(c.Max)));
        // 99999 is where labels turn exponential: 99998 keeps "30000", 99999 gives "3.0E+04".
        EXPECT_EQ(labels(MSYAxisTicks(c.Max)), c.Expected);
    }
    // The value stays exact, 210000, although its label reads "2.1E+05".
    EXPECT_DOUBLE_EQ(MSYAxisTicks(250000).back().Value, 210000.0);
    EXPECT_EQ(MSYAxisTop(0), 100.0L) << "an empty range draws its y axis from 0 to 100";
    // A non-empty maximum is used as the axis top unchanged.
    EXPECT_EQ(MSYAxisTop(12.5L), 12.5L);
}

TEST(MSSpectrumGeometryTest, LayoutLeavesRoomForEveryTextAndMapsTheRangesOntoTheAxes)
{
    // 600 x 400, text 13 high, "1046.5" the longest m/z, y labels 20 wide, x labels 28 wide.
    const TmMSRectSetting rect = LayOutMSRect(600, 400, 1.0, 13, 6, 20, 28);
    EXPECT_EQ(rect.LeftMargin, 10);
    EXPECT_EQ(rect.RightMargin, 18);
    EXPECT_EQ(rect.TopMargin, 6 * 11 + 6) << "six characters stacked 11 apart, and half a line";
    EXPECT_EQ(rect.XYAxisGap, 5);
    EXPECT_EQ(rect.SpikeToMarkGap, 3);
    EXPECT_EQ(rect.XAxisSpikeLength, 13) << "(400 - 36) x 0.035 = 12.74";
    EXPECT_EQ(rect.BottomMargin, 13 + 3 + 2 * 13 + 1) << "ticks, labels and the caption below them";
    EXPECT_EQ(rect.YAxisSpikeLength, 9) << "(600 - 18) x 0.016 = 9.31";
    // 20 (labels) + 10 (left margin) + 3 (gap) + 9 (spike) = 42.
    EXPECT_EQ(rect.YAxisLeft, 20 + 10 + 3 + 9);

    TmMSFrame frame;
    frame.Width = 600;
    frame.Height = 400;
    frame.Rect = rect;
    frame.XRangeMin = 1000;
    frame.XRangeMax = 1100;
    frame.YMax = 50;
    // The x axis starts at YAxisLeft plus the axis gap, 42 + 5 = 47, and ends at 600 − RightMargin
    // 18 = 582, a span of 535.
    EXPECT_EQ(frame.X(1000), 47);
    EXPECT_EQ(frame.X(1100), 582);
    EXPECT_EQ(frame.X(1050), 47 + 268) << "535 x 0.5 = 267.5, rounded half to even";
    EXPECT_EQ(frame.AxisRight(), 582);
    // BottomMargin is 13 + 3 + 26 + 1 = 43, so zero sits 43 pixels above the bottom edge.
    EXPECT_EQ(frame.Y(0), 400 - 43);
    EXPECT_EQ(frame.AxisY(), 400 - 43);
    // The y scale maps YMax to TopMargin, 6 × 11 + 6 = 72.
    EXPECT_EQ(frame.Y(50), 72) << "the highest stick reaches the top margin";

    // Nothing listed: the top still holds the " freq." caption; wide x labels widen the right margin.
    const TmMSRectSetting empty = LayOutMSRect(600, 400, 1.0, 13, 0, 20, 60);
    // With no characters stacked on top, only the caption's two text lines plus 6 remain.
    EXPECT_EQ(empty.TopMargin, 2 * 13 + 6);
    EXPECT_EQ(empty.RightMargin, 32);
    // Drawn at twice the size, the fixed distances double.
    const TmMSRectSetting twice = LayOutMSRect(600, 400, 2.0, 26, 6, 40, 28);
    // Margins 10 and 18 double to 20 and 36 at scale 2.
    EXPECT_EQ(twice.LeftMargin, 20);
    EXPECT_EQ(twice.RightMargin, 36);
    EXPECT_EQ(twice.XAxisSpikeLength, 25) << "(800 - 72) x 0.035 = 25.48";
    // 25 + 6 + 52 + 1 = 84.
    EXPECT_EQ(twice.BottomMargin, 25 + 6 + 2 * 26 + 1);
    // A degenerate frame maps without dividing by zero.
    frame.XRangeMax = frame.XRangeMin;
    EXPECT_EQ(frame.X(1000), frame.AxisLeft());
}
