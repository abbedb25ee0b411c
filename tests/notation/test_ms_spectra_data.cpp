#include "notation/MSSpectraData.h"

#include "StringGridCells.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

using namespace Quillon::Logic;

namespace {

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
    const Case cases[] = {{"1", 1, 0}, {"0.1", 0.1, 1}, {"0.01", 0.01, 2}, {"0.0001", 0.0001, 4}, {"0.10", 0.1, 2},
                          {"10", 10, 0}, {"2.5", 2.5, 1}, {" 0.001 ", 0.001, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(DeciWidthOf(QLatin1String(c.Text), c.Value), c.Expected) << c.Text;

    TmMSSpectraData data;
    const TmMSMode mode = CollectMSMode(data, QStringLiteral("abc"), true);
    EXPECT_EQ(mode.ChargeSign, 1);
    EXPECT_EQ(data.ValidationErrorList.Errors(QStringLiteral("Option")),
              QStringList {"Resolution: Entry abc is not numeric."});
}

TEST(MSSpectraDataTest, TwoSignificantDigitsForTheIsotopicProfile)
{
    struct Case
    {
        long double Value;
        const char* Expected;
    };
    const Case cases[] = {{98.89L, "98.89"}, {1.11L, "1.11"}, {1.0L, "1.00"}, {100.0L, "100.00"},
                          {0.012345L, "0.012"}, {0.5L, "0.5"}, {0.0999L, "0.099"}, {0.00000123L, "0.0000012"},
                          {1234567.0L, "1.2E6"}, {1000000.0L, "1000000.00"}, {30000000.0L, "3E7"}};
    for (const Case& c : cases)
        EXPECT_EQ(DoubleToStringSignificantDigit(c.Value), QLatin1String(c.Expected)) << c.Expected;
}

TEST(MSSpectraDataTest, RangeIsExchangedWidenedOrRefused)
{
    TmMSSpectraData data;
    data.CollectRange(QStringLiteral("300"), QStringLiteral("100"));
    EXPECT_EQ(data.XRangeMin, 100.0);
    EXPECT_EQ(data.XRangeMax, 300.0);
    data.CollectRange(QStringLiteral("50"), QStringLiteral(" 50 "));
    EXPECT_DOUBLE_EQ(data.XRangeMin, 49.9);
    EXPECT_DOUBLE_EQ(data.XRangeMax, 50.1);
    EXPECT_TRUE(data.Validate(false));
    data.Reset();
    data.CollectRange(QStringLiteral("x"), QStringLiteral("10"));
    EXPECT_EQ(data.ValidationErrorList.Errors(QStringLiteral("x-Axis")), QStringList {"From: Entry x is not numeric."});
}

TEST(MSSpectraDataTest, ListingKeepsPeaksInRangeWithIncludedFrequency)
{
    const auto list = peaks({{"   100.0", "2", "0", "0", "AG", "", "", "N"},
                             {"   150.5", "0", "3", "1", "", "GG", "AAA", "Y"},
                             {"   200.0", "0", "4", "0", "", "K", "", "N"},
                             {"   900.0", "7", "0", "0", "W", "", "", "N"}});
    TmMSSpectraData data;
    data.XRangeMin = 100.0;
    data.XRangeMax = 200.0;
    data.IncludeZ2 = false;
    const auto listed = data.ListPeaks(list, false);
    ASSERT_EQ(listed.size(), 2U) << "the charge-2 peak at 200 sums to 0 and 900 is out of range";
    EXPECT_EQ(listed[0].Ratio, QStringLiteral("100.0"));
    EXPECT_EQ(listed[1].Index, 1);
    EXPECT_TRUE(listed[1].Marked);
    EXPECT_EQ(listed[1].FreqText, QStringLiteral("1"));
    EXPECT_EQ(data.YRangeMax, 2.0L);
    EXPECT_EQ(data.RangePeakCount, 2);

    const Corvane::TmStringGridCells cells = PeakTableCells(data, list, listed);
    EXPECT_EQ(Corvane::LmGridText::GridToText(cells, true, QStringLiteral("\n")),
              QStringLiteral("m/Z\tFrequency\tRandom Section Combinations\n"
                             "100.0\t2\tZ/1: AG;    \n"
                             "150.5\t1\tZ/3: AAA;    \n"));
}

TEST(MSSpectraDataTest, FullTableOfAnIsotopicResultUsesTwoDigits)
{
    TmSpectrumResult result;
    result.Peaks = peaks({{"   13.0", "1.11", "0", "0", "1[C13]", "", "", "N"}});
    result.Creator = TnFuncIndex::FNC_Iso;
    const auto cells = FullPeakTable(result);
    ASSERT_EQ(cells.RowCount(), 2);
    EXPECT_EQ(cells.Rows(1), (QStringList {"13.0", "1.11", "Z/1: 1[C13];    "}));
    result.Creator = TnFuncIndex::FNC_Lib;
    result.Peaks[0].Freq_1 = QStringLiteral("2.5");
    EXPECT_EQ(FullPeakTable(result).Cells(1, 1), QStringLiteral("2.5"));
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    EXPECT_EQ(RoundHalfEven(-0.6), -1);
}
