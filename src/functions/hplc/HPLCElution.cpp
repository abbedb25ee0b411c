/*
 * Computes everything the chromatogram window needs apart from the drawing itself. TmHPLCOutLayout
 * turns an image size into margins and maps times and heights to pixels. LmHPLCElution reads and
 * sorts the elution table, lists the peaks inside a time window, builds a Gaussian trace from
 * them, and picks the time ticks and the organic-phase axis. The elution table's row 0 is a
 * header, so each loop over it starts at row 1. Rounding is half to even throughout, so 2.5 gives
 * 2 and 3.5 gives 4.
 */
#include "HPLCElution.h"

#include "MathHelper.h"
#include "StringHelper.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace Quillon::Logic {

namespace {

long long roundHalfEven(double value)
{
    return static_cast<long long>(Corvane::LmMathHelper::RoundHalfEven(value));
}

int round(double value)
{
    return static_cast<int>(roundHalfEven(value));
}

} // namespace

// A non-positive dYMax becomes 1, so Y never divides by zero.
TmHPLCOutLayout::TmHPLCOutLayout(
    int iWidth, int iHeight, double dExpanCoeff, int iRightTextWidth, double dXMin, double dXMax, double dYMax)
    : Width(iWidth)
    , Height(iHeight)
    , XMin(dXMin)
    , XMax(dXMax)
    , YMax(dYMax > 0 ? dYMax : 1.0)
{
    const double k = dExpanCoeff;
    // For 400 × 300 at k = 1 with a 20-pixel text width: ChromaWidth 340, LeftSpace 12, RightSpace
    // 32, BottomSpace 45, TopSpace 30, Axis_ChromaSpace 15, PeakBottom_y 240, ChromaHeight
    // min(140, 210) = 140, PeakTop_y 100 and Axis_y 255.
    ChromaWidth = round(0.85 * iWidth * k);
    LeftSpace = round(0.03 * iWidth * k);
    RightSpace = round(iRightTextWidth * k) + LeftSpace;
    BottomSpace = round(0.15 * iHeight * k);
    TopSpace = round(0.1 * iHeight * k);
    Axis_ChromaSpace = round(0.05 * iHeight * k);
    Spike = round(5 * k);
    PeakBottom_y = round(iHeight * k) - BottomSpace - Axis_ChromaSpace;
    // The height follows the width; in a wide, low picture it stops at the top margin.
    ChromaHeight = std::max(1, std::min(round(0.35 * iWidth * k), PeakBottom_y - TopSpace));
    PeakTop_y = PeakBottom_y - ChromaHeight;
    Axis_y = round(iHeight * k) - BottomSpace;
}

int TmHPLCOutLayout::X(double t) const
{
    // XMin maps to LeftSpace and XMax to LeftSpace + ChromaWidth, linearly in between.
    return round(ChromaWidth * (t - XMin) / (XMax - XMin) + LeftSpace);
}

int TmHPLCOutLayout::Y(double v) const
{
    // A value of 0 lands on PeakBottom_y and YMax on PeakTop_y; larger values give smaller y, so
    // the peaks rise upward.
    return round(PeakBottom_y - ChromaHeight * v / YMax);
}

double LmHPLCElution::TimeOf(const Corvane::TmStringGridCells& aElution, int iRow)
{
    // The C locale reads a decimal point whatever the user's locale.
    return QLocale::c().toDouble(aElution.Cells(colElutionTime, iRow));
}

void LmHPLCElution::SortByTime(Corvane::TmStringGridCells& aElution)
{
    // An exchange sort over rows 1 and onward; after each pass row i holds the smallest remaining
    // time, and the header row is never moved.
    for (int i = 1; i < aElution.RowCount(); ++i)
        for (int j = i + 1; j < aElution.RowCount(); ++j)
            if (TimeOf(aElution, j) < TimeOf(aElution, i))
                aElution.ExchangeRows(i, j);
}

std::vector<TmHPLCListedPeak> LmHPLCElution::ListPeaks(
    const Corvane::TmStringGridCells& aElution, double dXMin, double dXMax)
{
    std::vector<TmHPLCListedPeak> peaks;
    const QLocale c = QLocale::c();
    for (int row = 1; row < aElution.RowCount(); ++row) {
        const double time = TimeOf(aElution, row);
        // Both ends are inclusive, so a peak exactly at dXMin or dXMax is listed.
        if (time < dXMin || time > dXMax)
            continue;
        const double percent = c.toDouble(aElution.Cells(colElutionPercent, row));
        peaks.push_back({ aElution.Cells(colElutionName, row), aElution.Cells(colElutionMark, row),
            Corvane::LmStringHelper::FormatFixed(time, 1, 4), Corvane::LmStringHelper::FormatFixed(percent, 1, 4), row,
            time, c.toDouble(aElution.Cells(colElutionHeight, row)) });
    }
    return peaks;
}

double LmHPLCElution::YMax(const std::vector<TmHPLCListedPeak>& aPeaks)
{
    // Starting at 1 makes an empty list or very small heights give a maximum of 1.
    double top = 1.0;
    for (const TmHPLCListedPeak& peak : aPeaks)
        top = std::max(top, peak.Height);
    return top;
}

Corvane::TmStringGridCells LmHPLCElution::PeakTable(const std::vector<TmHPLCListedPeak>& aPeaks)
{
    Corvane::TmStringGridCells cells(3, static_cast<int>(aPeaks.size()) + 1);
    cells.SetRows(0, { QStringLiteral("Name"), QStringLiteral("Time"), QStringLiteral("CH3CN%") });
    for (std::size_t i = 0; i < aPeaks.size(); ++i)
        cells.SetRows(static_cast<int>(i) + 1, { aPeaks[i].Name, aPeaks[i].TimeText, aPeaks[i].PercentText });
    return cells;
}

std::vector<double> LmHPLCElution::Trace(const Corvane::TmStringGridCells& aElution,
    const std::vector<TmHPLCListedPeak>& aPeaks, double dXMin, double dXMax, double dYMax, int iSamplesPerMinute,
    long long& iFirstSample)
{
    const double s = iSamplesPerMinute;
    // Sample indices are absolute. With s = 10, dXMin 12.34 and dXMax 20, first is 123 and last is
    // 200, so there are 78 samples, and intensity[0] is sample 123.
    const long long first = roundHalfEven(s * dXMin);
    const long long last = roundHalfEven(s * dXMax);
    iFirstSample = first;
    if (last < first)
        return {};
    std::vector<double> intensity(static_cast<std::size_t>(last - first + 1), 0.0);
    const int rows = aElution.RowCount();
    // Reading the first and last rows as the extremes assumes the table was sorted by time; a
    // table with only the header gives a spread of 0.
    const double spread = rows > 1 ? TimeOf(aElution, rows - 1) - TimeOf(aElution, 1) : 0.0;
    // Sigma is measured in samples; a spread of 10, s = 10 and a 20-minute window give (20 × 2.5)
    // / 30 ≈ 1.67 samples.
    const double sigma = (spread + 10) * (0.25 * s) / (dXMax - dXMin + 10);
    for (const TmHPLCListedPeak& peak : aPeaks) {
        // Each peak adds only within 5 minutes either side of its time, clipped to the window.
        const long long from = std::max(first, roundHalfEven(s * (peak.Time - 5)));
        const long long to = std::min(last, roundHalfEven(s * (peak.Time + 5)));
        for (long long i = from; i <= to; ++i) {
            const double z = (static_cast<double>(i) - s * peak.Time) / sigma;
            intensity[static_cast<std::size_t>(i - first)] += peak.Height * std::exp(-0.5 * z * z);
        }
    }
    // When everything is 0 (no peaks, or zero heights), top becomes dYMax, so the scale factor is
    // 1 and the trace stays flat.
    double top = 0.0;
    for (const double v : intensity)
        top = std::max(top, v);
    if (top <= 0)
        top = dYMax;
    for (double& v : intensity)
        v *= dYMax / top;
    return intensity;
}

// The bounds are strict, so a range of 120 gives 20 and a range of exactly 50 gives 5.
int LmHPLCElution::TimeTickInterval(double dRange)
{
    if (dRange > 1000)
        return 250;
    if (dRange > 500)
        return 100;
    if (dRange > 200)
        return 50;
    if (dRange > 100)
        return 20;
    if (dRange > 50)
        return 10;
    return 5;
}

std::vector<long long> LmHPLCElution::TimeTicks(double dXMin, double dXMax)
{
    const int interval = TimeTickInterval(dXMax - dXMin);
    std::vector<long long> ticks;
    // For 12.3 to 37.6 the loop runs from 12 to 38, and with an interval of 5 it keeps 15, 20, 25,
    // 30 and 35.
    for (auto t = static_cast<long long>(std::trunc(dXMin)); t <= roundHalfEven(dXMax); ++t)
        if (t % interval == 0)
            ticks.push_back(t);
    return ticks;
}

TmHPLCOrganicAxis LmHPLCElution::OrganicAxis(double dGradient, double dXMin, double dXMax)
{
    TmHPLCOrganicAxis axis;
    // No axis is shown when the window ends at or before 0, when the gradient is not positive, or
    // when the start is already past 100 %; the negated comparisons also refuse NaN.
    if (!(dXMax > 0) || dXMin * dGradient > 100 || !(dGradient > 0))
        return axis;
    axis.Shown = true;
    axis.TopPercent = dGradient * dXMax;
    // The top decade is rounded up from half a decade; with gradient 1 and dXMax 45 that is 4.5 +
    // 0.5 = 5.
    axis.TopDecade = static_cast<int>(roundHalfEven(axis.TopPercent / 10 + 0.5));
    // Past 100 % the axis stands where 100 % is reached; gradient 2 and dXMax 60 give 120 %, so it
    // stands at 50 minutes, capped at decade 10.
    if (axis.TopPercent > 100) {
        axis.AtHundredPercent = true;
        axis.HundredPercentTime = 100 / dGradient;
        axis.TopDecade = 10;
        axis.TopPercent = 100;
    }
    // A window that starts at or before 0 starts the line at 0 %, and the bottom decade truncates,
    // so 25 % gives decade 2.
    axis.BottomPercent = dXMin > 0 ? dGradient * dXMin : 0.0;
    axis.BottomDecade = static_cast<int>(std::trunc(axis.BottomPercent / 10));
    // At exactly 100 % the two decades meet; the axis keeps one decade of height so its ticks can be spaced.
    if (axis.TopDecade <= axis.BottomDecade)
        axis.BottomDecade = axis.TopDecade - 1;
    return axis;
}

} // namespace Quillon::Logic
