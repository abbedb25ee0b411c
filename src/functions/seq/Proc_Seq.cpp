/*
 * Collects, for a chosen stretch of a residue list, six parameters per residue from a
 * sequence-parameter table, then derives moving averages, five-residue aggregation averages, the
 * hydrophobic moment from 80° to 180° and a plot range for each series. TmSeqData::CollectInput
 * resets the lists, reads the stretch and window, and then looks up the residues.
 * TmSeqProcessor::Calculate must run after it, because it reads the raw lists and AvgThresh and
 * writes the averages and ranges back into the same TmSeqData. TmSeqChartGeometry turns a style, a
 * page size and a point count into pixel margins, x steps and y positions for drawing those
 * series.
 */
#include "Proc_Seq.h"

#include "MathHelper.h"
#include "data/MemoryData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace Quillon::Logic {

namespace {

const QString SequenceSection = QStringLiteral("Sequence");

int roundInt(double value)
{
    return static_cast<int>(Corvane::LmMathHelper::RoundHalfEven(value));
}

// Truncates toward zero, so 2.9 gives 2 and -0.7 gives 0.
int truncInt(double value)
{
    return static_cast<int>(std::trunc(value));
}

/** The smallest and largest value, starting from 1000 and −1000 as the plots always have. */
std::pair<double, double> extremes(const QList<double>& values)
{
    // An empty list returns 1000 and -1000, so the low end lies above the high end.
    double low = 1000;
    double high = -1000;
    for (const double v : values) {
        low = std::min(low, v);
        high = std::max(high, v);
    }
    return { low, high };
}

// Values from 0.8 to 1.3 give 0.7 to 1.4. An empty list gives 999.9 and -999.9.
void widenedRange(const QList<double>& values, double& low, double& high)
{
    std::tie(low, high) = extremes(values);
    low -= 0.1;
    high += 0.1;
}

} // namespace

QString SeqLabelText(TnSeqLabel nLabel)
{
    switch (nLabel) {
    case TnSeqLabel::slName:
        return QStringLiteral("Name");
    case TnSeqLabel::slNumber:
        return QStringLiteral("Number");
    case TnSeqLabel::slBoth:
        return QStringLiteral("Both");
    }
    // Reached only for a value outside the three enumerators.
    return {};
}

TmSeqData::TmSeqData(const Database::TmMemoryData& tblSeqPara)
    : FSeqParaTable(tblSeqPara)
{
    TmSeqData::Reset();
}

void TmSeqData::Reset()
{
    TmStretchData::Reset();
    for (QList<double>* list : { &lstAggreg, &lstCoil, &lstAlpha, &lstSheet, &lstTurn, &lstAmphi, &lstAggregAvg,
             &lstCoilAvg, &lstAlphaAvg, &lstSheetAvg, &lstTurnAvg, &lstAmphiAvg, &lstDifSeq, &lstHydroMoment })
        list->clear();
    AvgThresh = 1;
}

bool TmSeqData::CollectInput(const TmSeqInput& aInput, bool bShowErrors)
{
    // Clears the lists first so a second run does not append to the first one's values.
    // CombinedInclude is not cleared, so with Combined false the earlier flags stay.
    Reset();
    // Must come before CollectResidues, which reads the AvgStart and AvgEnd set here.
    CollectOptions(
        aInput.From.trimmed(), aInput.To.trimmed(), static_cast<int>(aInput.Residues.size()), aInput.Window.trimmed());
    if (aInput.Combined) {
        const TmCombinedInclude& in = aInput.CombinedInclude;
        CollectCombined(in.Aggreg, in.Amphi, in.Alpha, in.Sheet, in.Turn, in.Coil, in.DifSeq);
    }
    CollectResidues(aInput.Residues);
    return Validate(bShowErrors);
}

void TmSeqData::CollectOptions(
    const QString& sAvgStart, const QString& sAvgEnd, int totalResidueCount, const QString& sAvgThresh)
{
    TmStretchData::CollectOptions(sAvgStart, sAvgEnd, totalResidueCount);
    // With 30 residues and a stretch from 10 to 13 (4 residues), a window of 5 falls back to 1.
    AvgThresh = TryParseInteger(OptionsSection, QStringLiteral("Avg Window"), sAvgThresh);
    // A window wider than the stretch would leave every averaged series empty: it counts as 1 like one
    // wider than the sequence.
    if (AvgThresh <= 0 || AvgThresh > totalResidueCount || AvgThresh > AvgEnd - AvgStart + 1)
        AvgThresh = 1;
}

void TmSeqData::CollectResidues(const QStringList& lstResidues)
{
    // The order must match lists below: Hydrophob feeds lstAmphi. A column whose index is negative
    // yields 0.0 for every residue.
    const int columns[] = { FSeqParaTable.FindField(QStringLiteral("PAggreg")),
        FSeqParaTable.FindField(QStringLiteral("PCoil")), FSeqParaTable.FindField(QStringLiteral("PAlpha")),
        FSeqParaTable.FindField(QStringLiteral("PB_Sheet")), FSeqParaTable.FindField(QStringLiteral("PB_Turn")),
        FSeqParaTable.FindField(QStringLiteral("Hydrophob")) };
    QList<double>* lists[] = { &lstAggreg, &lstCoil, &lstAlpha, &lstSheet, &lstTurn, &lstAmphi };
    // Positions are 1-based, so residue p is read at index p - 1; the end is clamped to the list
    // size and the start to at least 1.
    const qsizetype last = std::min<qsizetype>(AvgEnd, lstResidues.size());
    for (qsizetype p = std::max(AvgStart, 1); p <= last; ++p) {
        const QString& code = lstResidues[p - 1];
        const int row = FSeqParaTable.FindKey(code);
        // A missing code files an error and appends nothing, so the lists stay aligned with
        // lstName but can be shorter than the stretch.
        if (row < 0) {
            AddMissingResidue(p, code);
            continue;
        }
        for (int i = 0; i < 6; ++i)
            lists[i]->append(columns[i] >= 0 ? FSeqParaTable.AsFloat(row, columns[i]) : 0.0);
        lstName.append(code);
    }
}

void TmSeqData::AddMissingResidue(qsizetype iPosition, const QString& sCode)
{
    ValidationErrorList.AddValidationError(SequenceSection,
        QStringLiteral("Residue %1: \"%2\" Is Not In Sequence Parameter Database.").arg(iPosition).arg(sCode));
}

void TmSeqData::CollectCombined(
    bool bAggreg, bool bAmphi, bool bAlpha, bool bSheet, bool bTurn, bool bCoil, bool bDifSeq)
{
    CombinedInclude = { bAggreg, bAmphi, bAlpha, bSheet, bTurn, bCoil, bDifSeq };
}

TmSeqProcessor::TmSeqProcessor(TmSeqData& seqData)
    : FData(seqData)
{
}

QList<double> TmSeqProcessor::MovingAverage(const QList<double>& lstValues, int iWindow)
{
    QList<double> averages;
    // Values 1, 2, 3, 4 with window 2 give 1.5, 2.5, 3.5, that is size - window + 1 averages.
    if (iWindow < 1 || lstValues.size() < iWindow)
        return averages;
    averages.reserve(lstValues.size() - iWindow + 1);
    for (qsizetype i = 0; i + iWindow <= lstValues.size(); ++i) {
        double sum = 0;
        for (qsizetype j = i; j < i + iWindow; ++j)
            sum += lstValues[j];
        averages.append(sum / iWindow);
    }
    return averages;
}

double TmSeqProcessor::HydrophobicMoment(const QList<double>& lstHydrophob, int iDegrees)
{
    // Residue k turns by k * iDegrees whole degrees: a table of the 360 degrees serves every residue, which
    // keeps a profile of a million residues at 101 angles quick.
    const int step = ((iDegrees % 360) + 360) % 360;
    std::array<double, 360> sines {};
    std::array<double, 360> cosines {};
    for (int d = 0; d < 360; ++d) {
        const double angle = static_cast<double>(d) * std::numbers::pi / 180.0;
        sines[d] = std::sin(angle);
        cosines[d] = std::cos(angle);
    }
    double s = 0;
    double c = 0;
    int degree = 0;
    for (const double value : lstHydrophob) {
        // Residue k reads its sine and cosine at (k * step) mod 360. Because step and degree both
        // stay below 360, one subtraction keeps the index in range.
        s += value * sines[degree];
        c += value * cosines[degree];
        degree += step;
        if (degree >= 360)
            degree -= 360;
    }
    // Length of the summed vector: values 1, 1 at 180° cancel to about 0, and at 0° they give 2.
    return std::sqrt(s * s + c * c);
}

void TmSeqProcessor::Calculate()
{
    TmSeqData& d = FData;
    const int w = d.AvgThresh;
    d.lstAggregAvg = MovingAverage(d.lstAggreg, w);
    d.lstCoilAvg = MovingAverage(d.lstCoil, w);
    d.lstAlphaAvg = MovingAverage(d.lstAlpha, w);
    d.lstSheetAvg = MovingAverage(d.lstSheet, w);
    d.lstTurnAvg = MovingAverage(d.lstTurn, w);
    d.lstAmphiAvg = MovingAverage(d.lstAmphi, w);

    // Amphipathicity is left out here because it gets a scale that holds zero, below.
    widenedRange(d.lstAggregAvg, d.PAggregMin, d.PAggregMax);
    widenedRange(d.lstCoilAvg, d.PCoilMin, d.PCoilMax);
    widenedRange(d.lstAlphaAvg, d.PAlphaMin, d.PAlphaMax);
    widenedRange(d.lstSheetAvg, d.PSheetMin, d.PSheetMax);
    widenedRange(d.lstTurnAvg, d.PTurnMin, d.PTurnMax);

    // The bars stand on the zero line, so the amphipathicity scale always holds it.
    const auto [amphiLow, amphiHigh] = extremes(d.lstAmphiAvg);
    // Averages from 0.3 to 0.6 give -0.05 to 0.7, and averages from -0.4 to -0.1 give -0.5 to
    // 0.05.
    d.PAmphiMin = amphiLow < 0 ? amphiLow - 0.1 : -0.05;
    d.PAmphiMax = amphiHigh <= 0 ? 0.05 : amphiHigh + 0.1;

    d.lstHydroMoment.clear();
    // Produces 101 values: index 0 is 80° and index 100 is 180°.
    for (int angle = FirstAngle; angle <= LastAngle; ++angle)
        d.lstHydroMoment.append(HydrophobicMoment(d.lstAmphi, angle));
    widenedRange(d.lstHydroMoment, d.PHydroMomentMin, d.PHydroMomentMax);

    // Averages the raw aggregation values, not lstAggregAvg. When the list is too short, lstDifSeq
    // is cleared but PDifSeqMin and PDifSeqMax keep their earlier values.
    if (d.lstAggreg.size() >= DifSeqWindow) {
        d.lstDifSeq = MovingAverage(d.lstAggreg, DifSeqWindow);
        // The scale always shows the 0.9 and 1.1 thresholds.
        const auto [low, high] = extremes(d.lstDifSeq);
        // Averages from 0.95 to 1.05 give 0.8 to 1.2, and averages from 0.7 to 1.3 give 0.6 to
        // 1.4.
        d.PDifSeqMin = low <= 0.8 ? low - 0.1 : 0.8;
        d.PDifSeqMax = high < 1.2 ? 1.2 : high + 0.1;
    } else {
        d.lstDifSeq.clear();
    }

    // An empty series (no difficult-sequence averages for a short stretch) has no range of its own: a
    // range left from an earlier run must not stretch the common scale.
    d.PCombinedMin = 1000;
    d.PCombinedMax = -1000;
    // Copies each Min and Max at this point, so this must stay after every range above has been
    // set.
    const struct
    {
        bool Included;
        const QList<double>& Values;
        double Min;
        double Max;
    } series[] = {
        { d.CombinedInclude.Aggreg, d.lstAggregAvg, d.PAggregMin, d.PAggregMax },
        { d.CombinedInclude.Amphi, d.lstAmphiAvg, d.PAmphiMin, d.PAmphiMax },
        { d.CombinedInclude.Alpha, d.lstAlphaAvg, d.PAlphaMin, d.PAlphaMax },
        { d.CombinedInclude.Sheet, d.lstSheetAvg, d.PSheetMin, d.PSheetMax },
        { d.CombinedInclude.Turn, d.lstTurnAvg, d.PTurnMin, d.PTurnMax },
        { d.CombinedInclude.Coil, d.lstCoilAvg, d.PCoilMin, d.PCoilMax },
        { d.CombinedInclude.DifSeq, d.lstDifSeq, d.PDifSeqMin, d.PDifSeqMax },
    };
    for (const auto& s : series) {
        if (!s.Included || s.Values.isEmpty())
            continue;
        // With no included, non-empty series the scale stays at 1000 and -1000.
        d.PCombinedMin = std::min(d.PCombinedMin, s.Min);
        d.PCombinedMax = std::max(d.PCombinedMax, s.Max);
    }
}

TnSeqLabel TmSeqProcessor::EffectiveLabel(const TmSeqData& aData, TnSeqLabel nChosen)
{
    // A stretch from 1 to 52 has span 51, which exceeds 50, so it is labelled by number.
    return aData.AvgEnd - aData.AvgStart > MarkedStretch ? TnSeqLabel::slNumber : nChosen;
}

int TmSeqProcessor::LabelInterval(const TmSeqData& aData)
{
    const int span = aData.AvgEnd - aData.AvgStart;
    if (span > MarkedStretch) {
        const int count = static_cast<int>(aData.lstName.size());
        // Integer division: 120 names give round(12.0) = 12, 12 / 5 = 2, 2 × 10 = 20. Fewer than
        // 25 names give 0, which is raised to 1.
        return std::max(1, roundInt(count / 10.0) / 5 * 10);
    }
    return span > 20 ? 5 : 1;
}

TmSeqChartGeometry::TmSeqChartGeometry(
    const TmSeqChartStyle& aStyle, int iClientWidth, int iClientHeight, int iPointCount)
    : FStyle(aStyle)
{
    // Every margin scales with the coefficient. At 1 with YLabelWidth 20, LeftSpace is 50 and
    // YAxisX is 30.
    const double c = aStyle.ExpanCoeff;
    Width = roundInt(iClientWidth * c);
    FHeight = roundInt(iClientHeight * c);
    LeftSpace = roundInt(30 * c) + roundInt(c * aStyle.YLabelWidth);
    YAxisX = roundInt(10 * c) + roundInt(c * aStyle.YLabelWidth);
    RightSpace = roundInt(10 * c);
    TopSpace = roundInt(c * aStyle.TextHeight) / 2 + roundInt(3 * c);
    BottomSpace = roundInt(c * aStyle.TextHeight) + roundInt(12 * c);
    XTick = truncInt(3 * c);
    YTick = truncInt(5 * c);
    MarkerRadius = std::max(1, aStyle.MarkerSize / 2);
    FPlotHeight = roundInt(iClientHeight * c + 0.5 - TopSpace - BottomSpace);

    // The step is capped at 25 px. With 440 px between the margins, 11 points keep 25, while 101
    // points give trunc(4.4) = 4.
    XStep = roundInt(25 * c);
    if (iPointCount >= 2) {
        const double quotient = (iClientWidth * c - RightSpace - LeftSpace) / (iPointCount - 1);
        if (truncInt(quotient) < XStep)
            XStep = truncInt(quotient);
        // A page too narrow for a pixel a residue still spreads them over its width.
        if (XStep < 1)
            XStep = quotient;
    }
}

int TmSeqChartGeometry::X(int k) const
{
    // Rounding k × XStep lets a fractional step spread the residues across the page.
    return LeftSpace + roundInt(k * XStep);
}

int TmSeqChartGeometry::Y(double v, double dLo, double dHi) const
{
    // A flat, inverted or NaN scale would divide by zero or by a negative height below.
    if (!(dHi > dLo))
        return PlotBottom();
    // v = dLo lands on PlotBottom() and v = dHi lands FPlotHeight above it.
    return roundInt(FHeight - BottomSpace - FPlotHeight * (v - dLo) / (dHi - dLo));
}

int TmSeqChartGeometry::AngleX(int iDegrees) const
{
    // 80° maps to share 0, 130° to 0.5 and 180° to 1.
    const double share = static_cast<double>(iDegrees - TmSeqProcessor::FirstAngle)
        / (TmSeqProcessor::LastAngle - TmSeqProcessor::FirstAngle);
    return LeftSpace + roundInt((Width - LeftSpace - RightSpace) * share);
}

QList<int> TmSeqChartGeometry::YTicks(double dLo, double dHi)
{
    QList<int> ticks;
    if (!(dHi > dLo))
        return ticks;
    // The scale -0.5 to 0.5 gives round(10) / 5 + 1 = 3, so of the tenths -5 to 5 only -3, 0 and 3
    // are ticked.
    const int every = roundInt(10 * dHi - 10 * dLo) / 5 + 1;
    for (int t = roundInt(dLo * 10); t <= truncInt(dHi * 10); ++t)
        if (t % every == 0)
            ticks.append(t);
    return ticks;
}

int TmSeqChartGeometry::BarWidth() const
{
    // Marker radius 2 and line width 1 give 9. An XStep of 4.4 narrows the bar to 4.
    const int widest = 4 * MarkerRadius + FStyle.LineGraphWidth;
    return std::max(1, std::min(widest, truncInt(XStep)));
}

} // namespace Quillon::Logic
