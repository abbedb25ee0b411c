/*
 * Turns a spectrum's peak list into what the spectrum window lists and draws. TmMSSpectraData
 * holds the m/z range and the included charges. CollectRange sets the range; ListPeaks then
 * filters and sums the peaks, storing YRangeMax and RangePeakCount. PeakTableCells builds the
 * table from that result, using each row's Index into the same peak list. LayOutMSRect, the tick
 * functions and TmMSFrame turn ranges into pixels: the frame's X and Y read the distances
 * LayOutMSRect computed and scale frequencies by MSYAxisTop. SummarizeSample,
 * ActualOccurrencesText and MakeSpectrumResult build what a function hands to a new window.
 */
#include "MSSpectraData.h"

#include "StringHelper.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Quillon::Logic {

TmMSMode CollectMSMode(TmDataCollectorBase& aData, const QString& sResolution, bool bNegative, bool bExactProton)
{
    TmMSMode mode;
    mode.ChargeSign = bNegative ? 1 : 0;
    mode.Proton = bExactProton ? ProtonMass : ProtonMW;
    const QString text = sResolution.trimmed();
    // TryParseDouble files an error under the given section and field when the text is not a
    // number; the decimals below are taken from the trimmed text whatever the parse returns.
    mode.Resolution = aData.TryParseDouble(QStringLiteral("Option"), QStringLiteral("Resolution"), text);
    mode.DeciWidth = DeciWidthOf(text, mode.Resolution);
    return mode;
}

int DeciWidthOf(const QString& sResolution, double fResolution)
{
    // The integer part of a resolution a user types is small; a huge one has no decimals to speak of.
    if (!std::isfinite(fResolution) || std::fabs(fResolution) >= 1e15)
        return 0;
    const auto integerPart = static_cast<std::int64_t>(std::trunc(fResolution));
    // Worked: "12.50" parses to 12.5, whose integer part "12" has two characters, so 5 − 2 − 1
    // gives 2 decimals.
    const qsizetype width = sResolution.trimmed().size() - QString::number(integerPart).size() - 1;
    return width > 0 ? static_cast<int>(width) : 0;
}

QString DoubleToStringSignificantDigit(long double fValue)
{
    const double value = static_cast<double>(fValue);
    const QChar separator = QLocale().decimalPoint().at(0);
    if (value > 1000000.0) {
        // General format with two digits: 1234567 is "1.2E6".
        const QString e = QString::number(value, 'e', 1);
        const qsizetype ePos = e.indexOf(u'e');
        QString mantissa = e.left(ePos);
        if (mantissa.endsWith(QLatin1String(".0")))
            mantissa.chop(2);
        mantissa.replace(u'.', separator);
        // The exponent text goes through toInt, which drops its sign and leading zero: 2000000
        // gives "2.0e+06", the mantissa loses its ".0", and the result is "2E6".
        return mantissa + QLatin1Char('E') + QString::number(e.mid(ePos + 1).toInt());
    }
    if (value > 0.0 && value < 1.0) {
        // The decimal text (15 significant digits), cut after its second significant digit.
        const QString e = QString::number(value, 'e', 14);
        const qsizetype ePos = e.indexOf(u'e');
        QString digits = e.left(ePos);
        digits.remove(u'.');
        const int exponent = e.mid(ePos + 1).toInt();
        digits.truncate(2);
        while (digits.size() > 1 && digits.endsWith(u'0'))
            digits.chop(1);
        // Worked: 0.001234 gives the digits "123400000000000" and exponent −3. They are cut to
        // "12" and written after −(−3) − 1 = 2 zeros as "0.0012". 0.5 gives "50", trimmed to "5",
        // with no zeros: "0.5".
        return QLatin1Char('0') + QString(separator) + QString(-exponent - 1, u'0') + digits;
    }
    // Everything else gets two fixed decimals with the locale's separator: 1 up to 1000000
    // inclusive, 0, and negative values.
    QString text = QString::number(value, 'f', 2);
    text.replace(u'.', separator);
    return text;
}

void TmMSSpectraData::Reset()
{
    // Clears the base collector's state as well as the range and the listing results, so an old
    // YRangeMax cannot scale the next drawing.
    TmDataCollectorBase::Reset();
    XRangeMin = 0.0;
    XRangeMax = 0.0;
    YRangeMax = 0.0L;
    RangePeakCount = 0;
}

void TmMSSpectraData::CollectRange(const QString& sFrom, const QString& sTo)
{
    const QString section = QStringLiteral("x-Axis");
    bool fromValid = false;
    bool toValid = false;
    XRangeMin = TryParseDouble(section, QStringLiteral("From"), sFrom.trimmed(), fromValid);
    XRangeMax = TryParseDouble(section, QStringLiteral("To"), sTo.trimmed(), toValid);
    // When either text fails to parse, the range keeps the parsed values, and neither the exchange
    // nor the widening happens.
    if (!fromValid || !toValid)
        return;
    if (XRangeMin > XRangeMax)
        std::swap(XRangeMin, XRangeMax);
    // A zero-width range would put every peak at the axis start; 100 to 100 becomes 99.9 to 100.1.
    if (XRangeMin == XRangeMax) {
        XRangeMin -= 0.1;
        XRangeMax += 0.1;
    }
}

long double TmMSSpectraData::IncludedFreq(const TmRatioFreq123Seq123Marked& aPeak) const
{
    long double sum = 0.0L;
    // Each included charge adds its frequency text as StrToFreq reads it; with all three charges
    // excluded the sum is 0, and ListPeaks drops the peak.
    if (IncludeZ1)
        sum += StrToFreq(aPeak.Freq_1);
    if (IncludeZ2)
        sum += StrToFreq(aPeak.Freq_2);
    if (IncludeZ3)
        sum += StrToFreq(aPeak.Freq_3);
    return sum;
}

QString TmMSSpectraData::CombinationText(const TmRatioFreq123Seq123Marked& aPeak) const
{
    QString text;
    // A charge with no compositions adds nothing, so the text can be empty even for a listed peak;
    // charge 1 with "AB" adds "Z/1: AB;    ".
    const auto add = [&text](bool included, int z, const QString& seq) {
        if (included && !seq.isEmpty())
            text += QStringLiteral("Z/") + QString::number(z) + QStringLiteral(": ") + seq + QStringLiteral(";    ");
    };
    add(IncludeZ1, 1, aPeak.Seq_1);
    add(IncludeZ2, 2, aPeak.Seq_2);
    add(IncludeZ3, 3, aPeak.Seq_3);
    return text;
}

std::vector<TmListedPeak> TmMSSpectraData::ListPeaks(
    const Corvane::TmEntityList<TmRatioFreq123Seq123Marked>& aPeaks, bool bIsotopic)
{
    std::vector<TmListedPeak> listed;
    // Reset before the loop so that the maximum and the count describe only this listing.
    YRangeMax = 0.0L;
    RangePeakCount = 0;
    for (int r = 0; r < aPeaks.Count(); ++r) {
        const TmRatioFreq123Seq123Marked& peak = aPeaks[r];
        const QString ratio = peak.Ratio.trimmed();
        const double m = ratio.toDouble();
        // The negated test also drops an m/z that is NaN, since no comparison admits it.
        if (!(XRangeMin <= m && m <= XRangeMax))
            continue;
        const long double s = IncludedFreq(peak);
        // A sum that is 0, negative or NaN is not listed.
        if (!(s > 0))
            continue;
        YRangeMax = std::max(YRangeMax, s);
        listed.push_back({ ratio, peak.Marked == QLatin1String("Y"), s,
            bIsotopic ? DoubleToStringSignificantDigit(s) : FloatToStrGeneral15(s), r });
    }
    RangePeakCount = static_cast<int>(listed.size());
    return listed;
}

Corvane::TmStringGridCells PeakTableCells(const TmMSSpectraData& aData,
    const Corvane::TmEntityList<TmRatioFreq123Seq123Marked>& aPeaks, const std::vector<TmListedPeak>& aListed)
{
    // Three columns, and one row more than the listed peaks to hold the header.
    Corvane::TmStringGridCells cells(3, static_cast<int>(aListed.size()) + 1);
    cells.SetFixedRows(1);
    cells.SetRows(
        0, { QStringLiteral("m/Z"), QStringLiteral("Frequency"), QStringLiteral("Random Section Combinations") });
    for (std::size_t i = 0; i < aListed.size(); ++i) {
        const TmListedPeak& peak = aListed[i];
        // peak.Index must point into the same aPeaks that ListPeaks read to produce aListed.
        cells.SetRows(static_cast<int>(i) + 1,
            { peak.Ratio, peak.FreqText.trimmed(), aData.CombinationText(aPeaks[peak.Index]) });
    }
    return cells;
}

Corvane::TmStringGridCells FullPeakTable(const TmSpectrumResult& aResult)
{
    TmMSSpectraData data;
    // An infinite range admits every peak whose m/z is a finite number, and a default collector
    // includes all three charges; a peak whose frequencies sum to 0 is still left out.
    data.XRangeMin = -std::numeric_limits<double>::infinity();
    data.XRangeMax = std::numeric_limits<double>::infinity();
    const std::vector<TmListedPeak> listed = data.ListPeaks(aResult.Peaks, aResult.Creator == TnFuncIndex::FNC_Iso);
    return PeakTableCells(data, aResult.Peaks, listed);
}

namespace {

int roundPixel(long double value)
{
    // A picture is never that large; a value beyond it (or no number at all) must not overflow.
    if (!std::isfinite(value))
        return 0;
    // The clamp to ±1E7 keeps the cast to int from overflowing; nearbyint rounds in the current
    // rounding mode.
    return static_cast<int>(std::nearbyint(std::clamp(value, -1.0e7L, 1.0e7L)));
}

long double powerOf10(int exponent)
{
    // The power is built by repeated multiplication; an exponent of 0 or below gives 1.
    long double result = 1.0L;
    for (int i = 0; i < exponent; ++i)
        result *= 10.0L;
    return result;
}

// The step grows from its first guess until it is a multiple of iMultiple or reaches the span.
std::int64_t roundStep(std::int64_t step, std::int64_t span, std::int64_t multiple)
{
    // Worked: a first guess of 43 with multiple 10 and span 200 climbs to 50; the same guess with
    // span 45 stops at 45.
    while (step % multiple != 0 && step < span)
        ++step;
    return step;
}

} // namespace

TmMSRectSetting LayOutMSRect(int iWidth, int iHeight, double dExpanCoeff, int iTextHeight, int iLongestMZLength,
    int iWidestYLabel, int iWidestXLabel)
{
    const double e = dExpanCoeff;
    const int h = iTextHeight;
    TmMSRectSetting rect;
    rect.BottomMargin = roundPixel(36 * e);
    rect.LeftMargin = roundPixel(10 * e);
    rect.RightMargin = std::max(roundPixel(18 * e), iWidestXLabel / 2 + 2);
    // The vertical label of the longest m/z fits above the highest stick, and the " freq." caption
    // (two lines above the axis top) stays inside the picture when no label is written.
    rect.TopMargin = std::max(iLongestMZLength * (h - 2) + h / 2, 2 * h + h / 2);
    rect.XYAxisGap = roundPixel(5 * e);
    rect.SpikeToMarkGap = roundPixel(3 * e);
    // The tick length is taken from the base bottom margin before that margin grows below; growing
    // it first would shorten the ticks.
    rect.XAxisSpikeLength = roundPixel((iHeight * e - rect.BottomMargin) * 0.035);
    // Below the axis: ticks, their labels, and the "m/z" caption on a line of its own.
    rect.BottomMargin = std::max(rect.BottomMargin, rect.XAxisSpikeLength + rect.SpikeToMarkGap + 2 * h + 1);
    // Uses the right margin after it has grown for half the widest x label.
    rect.YAxisSpikeLength = roundPixel((iWidth * e - rect.RightMargin) * 0.016);
    rect.YAxisLeft = iWidestYLabel + rect.LeftMargin + rect.SpikeToMarkGap + rect.YAxisSpikeLength;
    return rect;
}

std::vector<TmAxisTick> MSXAxisTicks(double fXRangeMin, double fXRangeMax)
{
    std::vector<TmAxisTick> ticks;
    if (!std::isfinite(fXRangeMin) || !std::isfinite(fXRangeMax) || !(fXRangeMax > fXRangeMin)
        || std::max(std::fabs(fXRangeMin), std::fabs(fXRangeMax)) > 1e15)
        return ticks;
    long double lo = fXRangeMin;
    long double hi = fXRangeMax;
    int divisions = 0;
    // Each division by ten raises the scale; k below counts in these reduced units, and value = k
    // × scale maps it back.
    while (hi - lo > 500) {
        lo /= 10;
        hi /= 10;
        ++divisions;
    }
    // The scale is the exact power of ten: a range ending at 0 has no quotient to take it from.
    const long double scale = powerOf10(divisions);
    const std::int64_t span = RoundHalfEven(static_cast<double>(hi - lo));
    // Worked from 1000..3000: the range reduces to 100..300 with span 200, and the first step of
    // 40 is already a multiple of 10, so ticks fall at k = 120, 160 ... 280.
    std::int64_t step = std::max<std::int64_t>(span / 5, 1);
    // A span of at most 5 puts a tick on every reduced unit.
    if (span <= 5)
        step = 1;
    else
        step = roundStep(step, span, hi - lo >= 50 ? 10 : 5);
    // A tick that rounding puts outside the range would stand left of the axis or past its end.
    const long double slack = (static_cast<long double>(fXRangeMax) - fXRangeMin) * 1e-9L;
    const std::int64_t last = RoundHalfEven(static_cast<double>(hi));
    for (std::int64_t k = RoundHalfEven(static_cast<double>(lo)); k <= last; ++k) {
        // Ticks sit at multiples of the step, not at lo plus steps, so their labels stay round.
        // The C++ remainder of a negative k is 0 or negative, so this test also holds below 0.
        if (k % step != 0)
            continue;
        const long double value = k * scale;
        if (value < fXRangeMin - slack || value > fXRangeMax + slack)
            continue;
        ticks.push_back({ static_cast<double>(value), QString::number(static_cast<std::int64_t>(value)) });
    }
    return ticks;
}

std::vector<TmAxisTick> MSYAxisTicks(long double fYMax)
{
    std::vector<TmAxisTick> ticks;
    if (!std::isfinite(fYMax) || !(fYMax > 0) || fYMax > 1e300L)
        return ticks;
    long double a = fYMax;
    int divisions = 0;
    while (a > 500) {
        a /= 10;
        ++divisions;
    }
    const long double scale = powerOf10(divisions);
    const std::int64_t n = RoundHalfEven(static_cast<double>(a));
    std::int64_t step = 1;
    if (n > 4)
        step = roundStep(std::max<std::int64_t>(n / 4, 1), n, a >= 50 ? 10 : 5);
    const bool exponent = fYMax >= 99999;
    for (std::int64_t j = 0; j <= n; ++j) {
        if (j % step != 0)
            continue;
        const long double value = j * scale;
        // Rounding the reduced maximum up may put the last tick above the axis.
        if (value > fYMax * (1 + 1e-9L))
            continue;
        // From 99999 up, every tick except 0 uses QLocale's exponent format with one decimal;
        // below that, the value is rounded to an integer.
        const QString label = exponent && j > 0 ? QLocale().toString(static_cast<double>(value), 'E', 1)
                                                : QString::number(RoundHalfEven(static_cast<double>(value)));
        ticks.push_back({ static_cast<double>(value), label });
    }
    return ticks;
}

long double MSYAxisTop(long double fYRangeMax)
{
    // A maximum that is 0, negative or NaN falls back to 100, so Y never divides by zero.
    return fYRangeMax > 0 ? fYRangeMax : 100.0L;
}

int TmMSFrame::X(double m) const
{
    // room is the axis length in pixels: XRangeMin lands on AxisLeft, and XRangeMax lands on Width
    // × ExpanCoeff − RightMargin, the unrounded AxisRight.
    const long double room = Width * ExpanCoeff - Rect.RightMargin - Rect.YAxisLeft - Rect.XYAxisGap;
    const long double range = static_cast<long double>(XRangeMax) - XRangeMin;
    // A range that is not positive puts every m/z at the axis start.
    const long double offset = range > 0 ? room * (m - XRangeMin) / range : 0.0L;
    return roundPixel(offset) + AxisLeft();
}

int TmMSFrame::Y(long double f) const
{
    const long double room = Height * ExpanCoeff - Rect.BottomMargin - Rect.TopMargin;
    const long double top = MSYAxisTop(YMax);
    // f = 0 lands on AxisY, and f = top lands about TopMargin below the picture's top; a larger f
    // rises above that, and roundPixel's clamp keeps the row within int.
    return roundPixel(roundPixel(Height * ExpanCoeff) - f * room / top - Rect.BottomMargin);
}

int TmMSFrame::AxisY() const
{
    return roundPixel(Height * ExpanCoeff) - Rect.BottomMargin;
}

int TmMSFrame::AxisLeft() const
{
    return Rect.YAxisLeft + Rect.XYAxisGap;
}

int TmMSFrame::AxisRight() const
{
    return roundPixel(Width * ExpanCoeff) - Rect.RightMargin;
}

void SummarizeSample(const Corvane::TmEntityList<TmMWFreqSeqZ>& aMWFreqSeqZList,
    const Corvane::TmEntityList<TmRatioFreq123Seq123Marked>& aPeaks, long double& SumFreq,
    double& WeightedAverageFormulaWeight, double& XMin, double& XMax)
{
    SumFreq = 0.0L;
    double weightedMass = 0.0;
    // Each composition's MW is weighted by its frequency; the average is weightedMass divided by
    // the frequency sum.
    for (const TmMWFreqSeqZ& item : aMWFreqSeqZList) {
        SumFreq += item.Freq;
        weightedMass += static_cast<double>(item.Freq) * item.MW;
    }
    // A zero sum leaves the average and the range as the caller set them, so there is no division
    // by zero.
    if (SumFreq == 0.0L)
        return;
    WeightedAverageFormulaWeight = weightedMass / static_cast<double>(SumFreq);
    if (aPeaks.Count() > 0) {
        // The first and last peaks in list order are taken as the ends of the range.
        XMin = aPeaks[0].Ratio.trimmed().toDouble();
        XMax = aPeaks[aPeaks.Count() - 1].Ratio.trimmed().toDouble();
    }
}

QString ActualOccurrencesText(int iCount, long double fSumFreq, double fAverage, int iDeciWidth)
{
    return QStringLiteral("    Actual ") + QString::number(iCount) + QStringLiteral(" occurrences out of total ")
        + FloatToStrGeneral15(fSumFreq) + QStringLiteral(" with weighted average formula weight ")
        + Corvane::LmStringHelper::FormatFixed(fAverage, std::clamp(iDeciWidth, 0, 100));
}

TmSpectrumResult MakeSpectrumResult(TnFuncIndex nCreator,
    const Corvane::TmEntityList<TmRatioFreq123Seq123Marked>& aPeaks, double XMin, double XMax, const QString& sSummary)
{
    TmSpectrumResult result;
    // The peaks are copied one by one into the result's own list; Caption is left empty.
    result.Peaks.Reserve(aPeaks.Count());
    for (const TmRatioFreq123Seq123Marked& peak : aPeaks)
        result.Peaks.Emplace(peak);
    result.Creator = nCreator;
    // Worked: XMin 123.5 gives 113.5, which rounds to the even 114; XMax 502.5 gives 512.5, which
    // rounds to 512.
    result.From = RoundHalfEven(XMin - 10.0);
    result.To = RoundHalfEven(XMax + 10.0);
    result.Summary = sSummary;
    return result;
}

std::int64_t RoundHalfEven(double x)
{
    // nearbyint follows the current floating-point rounding mode, which by default rounds halves
    // to even.
    return static_cast<std::int64_t>(std::nearbyint(x));
}

} // namespace Quillon::Logic
