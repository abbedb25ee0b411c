/*
 * Tests the sequence-parameter logic against a small in-memory parameter table: input collection,
 * moving averages and their plot ranges, the difficult-sequence and hydrophobic-moment series, the
 * combined scale, label spacing and chart geometry. A TmSeqData is built over the shared table;
 * CollectInput must succeed before TmSeqProcessor::Calculate fills the series and ranges from the
 * collected residues. Several static helpers of TmSeqProcessor and TmSeqChartGeometry are checked
 * directly with hand-computed numbers.
 */
#include "data/MemoryData.h"
#include "functions/seq/Proc_Seq.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>

using namespace Quillon::Logic;
using Quillon::Database::TFieldType;
using Quillon::Database::TmMemoryData;

namespace {

/** The sequence-parameter rows of a few residues, as the default table holds them, and a residue of zeros. */
class SeqParaTable : public TmMemoryData
{
public:
    // Defines an abbreviation column followed by six float columns, then fills one row per
    // residue. The Z row has every parameter at 1 and hydrophobicity 0, so its hydrophobic moment
    // is zero at every angle.
    SeqParaTable()
        : TmMemoryData(QStringLiteral("tblSeqPara"))
    {
        AddFieldDef({ QStringLiteral("Abbrev"), TFieldType::ftString, 10, true });
        for (const char* name : { "PAggreg", "PCoil", "PAlpha", "PB_Sheet", "PB_Turn", "Hydrophob" })
            AddFieldDef({ QLatin1String(name), TFieldType::ftFloat, 0, true });
        Open();
        const char* rows[][7] = {
            { "A", "1.32", "0.75", "1.42", "0.83", "0.74", "0.62" },
            { "G", "0.96", "1.47", "0.57", "0.75", "1.56", "0.48" },
            { "K", "1.19", "0.9", "1.16", "0.74", "1.19", "-1.5" },
            { "R", "0.49", "0.96", "0.98", "0.93", "1.01", "-2.53" },
            { "I", "1.53", "0.74", "1.08", "1.6", "0.47", "1.38" },
            { "V", "1.45", "0.73", "1.06", "1.7", "0.59", "1.08" },
            { "Z", "1", "1", "1", "1", "1", "0" },
        };
        for (const auto& row : rows) {
            // Values are set as text by column index, so the seven entries of each row must follow
            // the order of the AddFieldDef calls: abbreviation, aggregation, coil, alpha, sheet,
            // turn, hydrophobicity.
            const int r = AppendRow();
            for (int col = 0; col < 7; ++col)
                SetText(r, col, QLatin1String(row[col]));
        }
    }
};

// Splits a string into one-character codes, one per residue; an empty string gives an empty list.
// Multi-character names such as "Xaa" have to be passed as a list instead.
QStringList codes(const char* text)
{
    QStringList list;
    for (const char* c = text; *c; ++c)
        list << QString(QLatin1Char(*c));
    return list;
}

// Built once on first use and shared by every test; tests reach it only through a const reference.
const SeqParaTable& seqParaTable()
{
    static const SeqParaTable table;
    return table;
}

/** Collects and calculates a sequence of one-letter codes, with the combined page's series when given. */
void profile(TmSeqData& data, const char* seq, const QString& window, const QString& from = {}, const QString& to = {},
    const std::optional<TmCombinedInclude>& combined = std::nullopt)
{
    // The inner braces hold the residues with the From and To texts; the flag records whether a
    // combined include set was given, and a default include set stands in when it was not.
    const TmSeqInput input { { codes(seq), from, to }, window, combined.has_value(),
        combined.value_or(TmCombinedInclude()) };
    // A failed ASSERT inside this helper returns only from the helper, so Calculate is skipped
    // while the calling test continues.
    ASSERT_TRUE(data.CollectInput(input, false)) << data.ValidationErrorList.ErrorText().toStdString();
    TmSeqProcessor(data).Calculate();
}

// Absolute tolerance, tight enough that only rounding from a different summation order can pass.
constexpr double Tolerance = 1e-12;

} // namespace

TEST(ProcSeqTest, OptionsAreCorrectedSilently)
{
    struct Case
    {
        const char* Name;
        const char* From;
        const char* To;
        const char* Window;
        int Start;
        int End;
        int Thresh;
    };
    // The sequence has ten residues. An out-of-range From or To is pulled to 1 or 10, a reversed
    // pair is swapped, and a window of 0 or above 10 becomes 1.
    const Case cases[] = {
        { "blank stretch is the whole sequence", "", "", "3", 1, 10, 3 },
        { "From 8, To 3 profiles 3 to 8", "8", "3", "3", 3, 8, 3 },
        { "out of range on either side", "0", "11", "2", 1, 10, 2 },
        { "window 0 counts as 1", "", "", "0", 1, 10, 1 },
        { "window above the residue count counts as 1", "", "", "11", 1, 10, 1 },
        { "window of the whole sequence stays", "", "", "10", 1, 10, 10 },
        // A window wider than the stretch would leave every averaged series empty.
        { "window wider than the stretch counts as 1", "3", "4", "5", 3, 4, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TmSeqData data(seqParaTable());
        // Only the residues, stretch and window are given; the combined-page members keep their
        // defaults.
        EXPECT_TRUE(data.CollectInput(
            { codes("AGKRIVAGKR"), QLatin1String(c.From), QLatin1String(c.To), QLatin1String(c.Window) }, false));
        EXPECT_EQ(data.AvgStart, c.Start);
        EXPECT_EQ(data.AvgEnd, c.End);
        EXPECT_EQ(data.AvgThresh, c.Thresh);
    }
}

TEST(ProcSeqTest, BadOptionsAndUnknownResiduesAreInputErrors)
{
    TmSeqData data(seqParaTable());
    // From "x" and an empty window are refused while an empty To is not. Residues are numbered
    // from 1 in input order, so "Xaa" is 2 and "D-Ala" is 4.
    EXPECT_FALSE(
        data.CollectInput({ { { "A", "Xaa", "G", "D-Ala" }, QStringLiteral("x"), QString() }, QString() }, false));
    EXPECT_EQ(data.ValidationErrorList.ErrorText(),
        QStringLiteral("Section: Options\r\nFrom: \"x\" Is Not Integer.\r\nAvg Window: \"\" Is Not Integer.\r\n\r\n"
                       "Section: Sequence\r\n"
                       "Residue 2: \"Xaa\" Is Not In Sequence Parameter Database.\r\n"
                       "Residue 4: \"D-Ala\" Is Not In Sequence Parameter Database.\r\n\r\n"));
    // Even when collection fails, lstName keeps the recognised residues in their order.
    EXPECT_EQ(data.lstName, (QStringList { "A", "G" }));
    // The match is exact: case counts.
    EXPECT_FALSE(data.CollectInput({ { { "a" }, QString(), QString() }, QStringLiteral("1") }, false));
}

TEST(ProcSeqTest, MovingAveragesHoldOneValueForEachFullWindow)
{
    TmSeqData data(seqParaTable());
    profile(data, "AGKRIVA", QStringLiteral("3"));
    // The raw series holds one value per residue; each averaged series holds 7 - 3 + 1 = 5 values.
    ASSERT_EQ(data.lstAggreg.size(), 7);
    for (const QList<double>* list : { &data.lstAggregAvg, &data.lstCoilAvg, &data.lstAlphaAvg, &data.lstSheetAvg,
             &data.lstTurnAvg, &data.lstAmphiAvg })
        EXPECT_EQ(list->size(), 5);
    // Aggregation of A, G, K: (1.32 + 0.96 + 1.19) / 3; of I, V, A: (1.53 + 1.45 + 1.32) / 3.
    EXPECT_NEAR(data.lstAggregAvg[0], 3.47 / 3, Tolerance);
    EXPECT_NEAR(data.lstAggregAvg[4], 4.30 / 3, Tolerance);
    // Hydrophobicity of K, R, I: (-1.5 - 2.53 + 1.38) / 3.
    EXPECT_NEAR(data.lstAmphiAvg[2], -2.65 / 3, Tolerance);
    // Ranges: the extremes of the averages widened by 0.1.
    EXPECT_NEAR(data.PAggregMin, (0.96 + 1.19 + 0.49) / 3 - 0.1, Tolerance);
    // The lowest aggregation window is G, K, R at 0.88 and the highest is I, V, A at about 1.433.
    EXPECT_NEAR(data.PAggregMax, 4.30 / 3 + 0.1, Tolerance);
    // Amphipathicity has negative averages: its minimum is widened, its maximum likewise when positive.
    EXPECT_NEAR(data.PAmphiMin, (-1.5 - 2.53 + 0.48) / 3 - 0.1, Tolerance);
    EXPECT_NEAR(data.PAmphiMax, (1.38 + 1.08 + 0.62) / 3 + 0.1, Tolerance);

    // A window longer than the list gives an empty result, while a window of 1 returns the values
    // unchanged.
    EXPECT_EQ(TmSeqProcessor::MovingAverage({ 1, 2 }, 3).size(), 0);
    EXPECT_EQ(TmSeqProcessor::MovingAverage({ 1, 2, 3 }, 1), (QList<double> { 1, 2, 3 }));
}

TEST(ProcSeqTest, DifficultSequenceNeedsFiveResidues)
{
    TmSeqData data(seqParaTable());
    // Seeds a sentinel range to show that four residues leave it untouched.
    data.PDifSeqMin = 7;
    data.PDifSeqMax = 8;
    profile(data, "AGKR", QStringLiteral("1"));
    EXPECT_TRUE(data.lstDifSeq.isEmpty());
    EXPECT_EQ(data.PDifSeqMin, 7) << "the range of a short stretch is not recomputed";
    EXPECT_EQ(data.PDifSeqMax, 8);
    // The stale range does not reach the common scale: aggregation 0.49 to 1.32 is the widest series.
    EXPECT_NEAR(data.PCombinedMin, -2.53 - 0.1, Tolerance);
    EXPECT_NEAR(data.PCombinedMax, 1.56 + 0.1, Tolerance);

    profile(data, "AGKRI", QStringLiteral("1"));
    ASSERT_EQ(data.lstDifSeq.size(), 1);
    EXPECT_NEAR(data.lstDifSeq[0], (1.32 + 0.96 + 1.19 + 0.49 + 1.53) / 5, Tolerance);
    // 1.098 lies inside 0.8 to 1.2: the scale is 0.8 to 1.2.
    EXPECT_DOUBLE_EQ(data.PDifSeqMin, 0.8);
    EXPECT_DOUBLE_EQ(data.PDifSeqMax, 1.2);

    // The difficult-sequence window stays five wide whatever the averaging window: ten residues
    // give 10 - 5 + 1 = 6 values. These values leave 0.8 to 1.2, so the scale becomes their
    // extremes, IVIVI and RRRRR, widened by 0.1.
    profile(data, "IVIVIRRRRR", QStringLiteral("2"));
    ASSERT_EQ(data.lstDifSeq.size(), 6);
    EXPECT_NEAR(data.PDifSeqMax, (3 * 1.53 + 2 * 1.45) / 5 + 0.1, Tolerance);
    EXPECT_NEAR(data.PDifSeqMin, 0.49 - 0.1, Tolerance);
}

TEST(ProcSeqTest, HydrophobicMomentAgainstTheAngle)
{
    TmSeqData data(seqParaTable());
    profile(data, "ZZZZZZ", QStringLiteral("2"));
    // One moment for each whole degree from 80 to 180.
    ASSERT_EQ(data.lstHydroMoment.size(), 101);
    for (const double moment : data.lstHydroMoment)
        EXPECT_EQ(moment, 0.0);
    EXPECT_DOUBLE_EQ(data.PHydroMomentMin, -0.1);
    EXPECT_DOUBLE_EQ(data.PHydroMomentMax, 0.1);
    // Zero hydrophobicities: the bars' scale still holds the zero line.
    EXPECT_DOUBLE_EQ(data.PAmphiMin, -0.05);
    EXPECT_DOUBLE_EQ(data.PAmphiMax, 0.05);

    // n equal hydrophobicities h give h |sin(nθ/2) / sin(θ/2)|.
    const QList<double> five(5, 0.62);
    for (const int angle : { 80, 100, 137, 180 }) {
        SCOPED_TRACE(angle);
        // Converts degrees to radians and halves: θ/2 = angle·π/360. At 180° this gives sin(5π/2)
        // / sin(π/2) = 1, a moment of 0.62.
        const double half = angle * std::numbers::pi / 360.0;
        EXPECT_NEAR(TmSeqProcessor::HydrophobicMoment(five, angle),
            0.62 * std::abs(std::sin(5 * half) / std::sin(half)), 1e-12);
    }
    // Alternating signs add up at 180°: |0.62 + 1.5 + 0.62 + 1.5|.
    EXPECT_NEAR(TmSeqProcessor::HydrophobicMoment({ 0.62, -1.5, 0.62, -1.5 }, 180), 4.24, 1e-12);
    profile(data, "AKAK", QStringLiteral("1"));
    // The last entry is the moment at 180°, which matches the direct call.
    EXPECT_NEAR(data.lstHydroMoment.last(), 4.24, 1e-12);
    EXPECT_NEAR(data.PHydroMomentMax, 4.24 + 0.1, 1e-12);
}

TEST(ProcSeqTest, CombinedRangeTakesTheCheckedSeries)
{
    TmSeqData data(seqParaTable());
    // With only the first flag set, the combined scale is exactly the aggregation range.
    profile(data, "AGKRIVA", QStringLiteral("3"), {}, {},
        TmCombinedInclude { true, false, false, false, false, false, false });
    EXPECT_DOUBLE_EQ(data.PCombinedMin, data.PAggregMin);
    EXPECT_DOUBLE_EQ(data.PCombinedMax, data.PAggregMax);

    profile(data, "AGKRIVA", QStringLiteral("3"), {}, {},
        TmCombinedInclude { true, true, false, false, false, false, true });
    // Amphipathicity's negative averages give the lowest end of the three checked series.
    EXPECT_DOUBLE_EQ(data.PCombinedMin, data.PAmphiMin);
    EXPECT_DOUBLE_EQ(data.PCombinedMax, std::max({ data.PAggregMax, data.PAmphiMax, data.PDifSeqMax }));

    profile(data, "AGKRIVA", QStringLiteral("3"), {}, {},
        TmCombinedInclude { false, false, false, false, false, false, false });
    // An empty selection leaves an inverted range rather than a zero-width one.
    EXPECT_GT(data.PCombinedMin, data.PCombinedMax) << "nothing checked: no scale";
    // Without the combined page the series checked last stay.
    profile(data, "AGKRIVA", QStringLiteral("3"));
    EXPECT_GT(data.PCombinedMin, data.PCombinedMax);
}

TEST(ProcSeqTest, LongStretchesAreNumberedEveryTenthResidue)
{
    struct Case
    {
        int Residues;
        TnSeqLabel Label;
        int Interval;
    };
    // A stretch of 52 residues: numbers every tenth; of 51: the chosen labels every fifth.
    const Case cases[] = {
        { 21, TnSeqLabel::slBoth, 1 },
        { 22, TnSeqLabel::slBoth, 5 },
        { 51, TnSeqLabel::slBoth, 5 },
        { 52, TnSeqLabel::slNumber, 10 },
        { 150, TnSeqLabel::slNumber, 30 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Residues);
        TmSeqData data(seqParaTable());
        const std::string seq(static_cast<size_t>(c.Residues), 'A');
        profile(data, seq.c_str(), QStringLiteral("1"));
        EXPECT_EQ(TmSeqProcessor::EffectiveLabel(data, TnSeqLabel::slBoth), c.Label);
        EXPECT_EQ(TmSeqProcessor::LabelInterval(data), c.Interval);
    }
}

TEST(ProcSeqTest, ChartGeometryPlacesResiduesAndValues)
{
    TmSeqChartStyle style;
    style.YLabelWidth = 20;
    style.TextHeight = 12;
    style.MarkerSize = 6;
    style.LineGraphWidth = 2;
    // A 600 by 300 chart with ten residues: X runs from 50 to 590, a usable width of 540.
    const TmSeqChartGeometry few(style, 600, 300, 10);
    EXPECT_EQ(few.LeftSpace, 50);
    EXPECT_EQ(few.YAxisX, 30);
    EXPECT_EQ(few.TopSpace, 9);
    EXPECT_EQ(few.BottomSpace, 24);
    EXPECT_EQ(few.MarkerRadius, 3);
    // X(9) is LeftSpace plus 9 · XStep = 50 + 225.
    EXPECT_DOUBLE_EQ(few.XStep, 25) << "room for 60 a residue: the step stays 25";
    EXPECT_EQ(few.X(9), 50 + 225);
    EXPECT_EQ(few.BarWidth(), 14);
    // Plot height round(300.5 - 9 - 24) = 268 (half to even): the scale's ends at 276 and 8.
    EXPECT_EQ(few.Y(0.4, 0.4, 1.6), 276);
    EXPECT_EQ(few.Y(1.6, 0.4, 1.6), 8);
    // The midpoint of 0.4 to 1.6 lands halfway: 276 - 268 / 2 = 142.
    EXPECT_EQ(few.Y(1.0, 0.4, 1.6), 142);
    // A zero-height scale maps to the plot bottom instead of dividing by zero.
    EXPECT_EQ(few.Y(1.0, 1.0, 1.0), few.PlotBottom()) << "a scale without height";
    // Angles 80 to 180 span the same 50 to 590 as the residues.
    EXPECT_EQ(few.AngleX(80), 50);
    EXPECT_EQ(few.AngleX(180), 590);

    const TmSeqChartGeometry many(style, 600, 300, 100);
    // 540 / 99 is about 5.45, truncated to whole pixels.
    EXPECT_DOUBLE_EQ(many.XStep, 5); // trunc(540 / 99)
    EXPECT_EQ(many.BarWidth(), 5);
    const TmSeqChartGeometry crowded(style, 600, 300, 1000);
    EXPECT_DOUBLE_EQ(crowded.XStep, 540.0 / 999) << "below one pixel the step is the exact quotient";
    // The fractional step puts the last residue exactly at the right edge: 999 · 540 / 999 = 540,
    // plus 50.
    EXPECT_EQ(crowded.X(999), 590);
    EXPECT_EQ(crowded.BarWidth(), 1);

    // Ticks every (round(10 hi - 10 lo) div 5 + 1) tenths.
    EXPECT_EQ(TmSeqChartGeometry::YTicks(-0.1, 0.1), (QList<int> { -1, 0, 1 }));
    // For 0.4 to 1.6: round(16 - 4) = 12, 12 div 5 = 2, plus 1 gives a step of 3 tenths, starting
    // at 6. For -0.1 to 0.1 the step is 1.
    EXPECT_EQ(TmSeqChartGeometry::YTicks(0.4, 1.6), (QList<int> { 6, 9, 12, 15 }));
    // A reversed range yields no ticks.
    EXPECT_TRUE(TmSeqChartGeometry::YTicks(999.9, -999.9).isEmpty());
}
