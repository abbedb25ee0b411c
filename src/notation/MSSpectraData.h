#pragma once

#include "EntityList.h"
#include "StringGridCells.h"
#include "base/Constants.h"
#include "base/DataCollector.h"
#include "base/FuncIndex.h"
#include "notation/Proc_Mass.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace Quillon::Logic {

/** @brief The MS-mode inputs of the isotopic profile, fragmentation and library functions. */
struct TmMSMode
{
    /** @brief 0 positive mode, 1 negative mode. */
    std::uint8_t ChargeSign = 0;
    double Resolution = 0.0;
    /** @brief The decimals of every m/z text: those the resolution text was typed with. */
    int DeciWidth = 0;
    /** @brief The mass each charge adds or removes: the hydrogen atom (the default) or the proton. */
    double Proton = ProtonMW;
};

/**
 * @brief Reads the resolution text (trimmed) and the polarity as the MS-mode control gives them; a
 * resolution that is not a number is filed under "Option", field "Resolution".
 */
TmMSMode CollectMSMode(
    TmDataCollectorBase& aData, const QString& sResolution, bool bNegative, bool bExactProton = false);

/**
 * @return the decimals a resolution text asks for: its length less that of the resolution's integer
 * part written in decimal, less 1, and 0 when that is not positive ("0.01" gives 2, "1" gives 0).
 */
[[nodiscard]] int DeciWidthOf(const QString& sResolution, double fResolution);

/**
 * @return a summed frequency with two significant digits, as the spectrum of an isotopic profile lists
 * it: above 1 000 000 in general format with 2 digits, between 0 and 1 as its decimal text cut after the
 * second significant digit, otherwise fixed point with 2 decimals.
 */
[[nodiscard]] QString DoubleToStringSignificantDigit(long double fValue);

/** @brief One row of the spectrum window's peak list: a peak in range with a frequency above 0. */
struct TmListedPeak
{
    /** @brief The peak's m/z text, trimmed. */
    QString Ratio;
    bool Marked = false;
    /** @brief The summed frequency of the included charges. */
    long double Freq = 0.0L;
    /** @brief Freq as the list writes it. */
    QString FreqText;
    /** @brief The peak's index in the full peak list. */
    int Index = 0;
};

/**
 * @brief The collector of the spectrum window: the m/z range and the charges drawn, and what the listing
 * of the peaks found.
 */
class TmMSSpectraData : public TmDataCollectorBase
{
public:
    TmMSSpectraData() = default;

    void Reset() override;
    /**
     * @brief Parses "From" and "To" (section "x-Axis"); when both parse, exchanges them when From > To and
     * widens an empty range by 0.1 on each side.
     */
    void CollectRange(const QString& sFrom, const QString& sTo);

    /**
     * @brief The peaks of the full list inside [XRangeMin, XRangeMax] whose included charges sum above 0,
     * in list order; sets YRangeMax and RangePeakCount. bIsotopic writes the sums by the isotopic
     * profile's two-significant-digit rule, otherwise in shortest general form.
     */
    std::vector<TmListedPeak> ListPeaks(
        const Corvane::TmEntityList<TmRatioFreq123Seq123Marked>& aPeaks, bool bIsotopic);

    /** @return the sum of the frequencies of the included charges of a peak. */
    [[nodiscard]] long double IncludedFreq(const TmRatioFreq123Seq123Marked& aPeak) const;
    /** @return "Z/" z ": " + compositions + ";    " for each included charge that has compositions. */
    [[nodiscard]] QString CombinationText(const TmRatioFreq123Seq123Marked& aPeak) const;

    double XRangeMin = 0.0;
    double XRangeMax = 0.0;
    long double YRangeMax = 0.0L;
    int RangePeakCount = 0;
    bool IncludeZ1 = true;
    bool IncludeZ2 = true;
    bool IncludeZ3 = true;
};

/**
 * @return the table the spectrum window copies: header "m/Z", "Frequency", "Random Section Combinations"
 * and one row per listed peak (m/z, frequency text, the compositions of the included charges).
 */
[[nodiscard]] Corvane::TmStringGridCells PeakTableCells(const TmMSSpectraData& aData,
    const Corvane::TmEntityList<TmRatioFreq123Seq123Marked>& aPeaks, const std::vector<TmListedPeak>& aListed);

/** @brief The pixel distances of a spectrum picture, recomputed before every drawing. */
struct TmMSRectSetting
{
    int XAxisSpikeLength = 0;
    int YAxisSpikeLength = 0;
    /** @brief Where the y axis stands: room for the widest y label, its gap and its ticks. */
    int YAxisLeft = 0;
    /** @brief Room above the plot for the vertical label of the longest m/z. */
    int TopMargin = 0;
    int BottomMargin = 0;
    int LeftMargin = 0;
    int RightMargin = 0;
    /** @brief Between the y axis and the start of the x axis. */
    int XYAxisGap = 0;
    /** @brief Between a stick and its label, and between a tick and its label. */
    int SpikeToMarkGap = 0;
};

/**
 * @return the distances of a picture iWidth × iHeight pixels drawn at dExpanCoeff times its size, with
 * iTextHeight the height of a line of text, iLongestMZLength the characters of the longest listed m/z text
 * (written vertically, one character per line), iWidestYLabel and iWidestXLabel the widths of the widest
 * tick labels. The margins grow where the texts need it: the top for the " freq." caption, the bottom for
 * the x labels and the "m/z" caption below them, the right for half the widest x label.
 */
[[nodiscard]] TmMSRectSetting LayOutMSRect(int iWidth, int iHeight, double dExpanCoeff, int iTextHeight,
    int iLongestMZLength, int iWidestYLabel, int iWidestXLabel);

/** @brief One tick of an axis: where it stands (m/z or frequency) and what is written beside it. */
struct TmAxisTick
{
    double Value = 0.0;
    QString Label;
};

/**
 * @return the ticks of the x axis for the m/z range: the range divided by 10 until it spans at most 500,
 * a step of about a fifth of it (a multiple of 10 above a span of 50, of 5 below), the multiples of the
 * step inside the range, scaled back and written as integers. 1000..3000 gives 1200, 1600 ... 2800.
 * Nothing for a range that is empty, not finite or beyond 1E15.
 */
[[nodiscard]] std::vector<TmAxisTick> MSXAxisTicks(double fXRangeMin, double fXRangeMax);

/**
 * @return the ticks of the y axis from 0 to fYMax (the top of the axis, above 0): the maximum divided by
 * 10 until it is at most 500, a step of about a quarter of it (a multiple of 10 from 50 up, of 5 below),
 * and the labels rounded to integers, or in the format "0.0E+00" (all but 0) from 99999 up.
 * Nothing for a maximum that is not finite and above 0.
 */
[[nodiscard]] std::vector<TmAxisTick> MSYAxisTicks(long double fYMax);

/** @return the top of the y axis: the largest listed frequency, 100 when nothing is listed. */
[[nodiscard]] long double MSYAxisTop(long double fYRangeMax);

/**
 * @brief Where a spectrum is drawn: the picture's size and scale, its distances and the ranges drawn; maps
 * m/z and frequency to pixels.
 */
struct TmMSFrame
{
    int Width = 0;
    int Height = 0;
    double ExpanCoeff = 1.0;
    TmMSRectSetting Rect;
    double XRangeMin = 0.0;
    double XRangeMax = 0.0;
    /** @brief The top of the y axis (see MSYAxisTop). */
    long double YMax = 100.0L;

    /** @return the pixel column of an m/z. */
    [[nodiscard]] int X(double m) const;
    /** @return the pixel row of a frequency. */
    [[nodiscard]] int Y(long double f) const;
    /** @return the pixel row of the x axis. */
    [[nodiscard]] int AxisY() const;
    /** @return where the x axis starts and ends. */
    [[nodiscard]] int AxisLeft() const;
    [[nodiscard]] int AxisRight() const;
};

/**
 * @brief What a function hands to a new spectrum window: the peak list, who opened it, the range fields
 * and the summary line.
 */
struct TmSpectrumResult
{
    Corvane::TmEntityList<TmRatioFreq123Seq123Marked> Peaks;
    TnFuncIndex Creator = TnFuncIndex::FNC_None;
    /** @brief The caption: the opener's caption, a space and its result number. */
    QString Caption;
    /** @brief round(XMin − 10) and round(XMax + 10), the initial "From" and "To". */
    std::int64_t From = 0;
    std::int64_t To = 0;
    QString Summary;
};

/**
 * @brief The summary of weighted compositions and their peak list: SumFreq the sum of the weights; when it
 * is not 0, the weighted average mass and XMin, XMax the m/z values of the first and last peak (the other
 * values are then left as they are).
 */
void SummarizeSample(const Corvane::TmEntityList<TmMWFreqSeqZ>& aMWFreqSeqZList,
    const Corvane::TmEntityList<TmRatioFreq123Seq123Marked>& aPeaks, long double& SumFreq,
    double& WeightedAverageFormulaWeight, double& XMin, double& XMax);

/**
 * @return the summary line of a fragmentation or library spectrum: "    Actual " n " occurrences out of
 * total " the weight sum in shortest general form " with weighted average formula weight " the average
 * with iDeciWidth decimals.
 */
[[nodiscard]] QString ActualOccurrencesText(int iCount, long double fSumFreq, double fAverage, int iDeciWidth);

/** @return a spectrum result with a copy of the peaks and the range round(XMin − 10) … round(XMax + 10). */
[[nodiscard]] TmSpectrumResult MakeSpectrumResult(TnFuncIndex nCreator,
    const Corvane::TmEntityList<TmRatioFreq123Seq123Marked>& aPeaks, double XMin, double XMax, const QString& sSummary);

/** @return the full peak table of a result (every peak, every charge) as the command line prints it. */
[[nodiscard]] Corvane::TmStringGridCells FullPeakTable(const TmSpectrumResult& aResult);

/** @return x rounded to the nearest integer, halves to even, as the openers round the range fields. */
[[nodiscard]] std::int64_t RoundHalfEven(double x);

} // namespace Quillon::Logic
