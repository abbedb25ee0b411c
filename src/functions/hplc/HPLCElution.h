#pragma once

#include "StringGridCells.h"

#include <QString>

#include <vector>

namespace Quillon::Logic {

/** @brief Columns of the elution table the HPLC run fills: one row per peptide below the header row. */
enum TnElutionCol {
    colElutionName = 0,
    colElutionMark = 1,
    colElutionTime = 2,
    colElutionPercent = 3,
    colElutionHeight = 4
};

/** @brief A peak of the chromatogram inside the time window, as its table row shows it. */
struct TmHPLCListedPeak
{
    QString Name;
    QString Mark;
    /** @brief Time (minutes) and organic-phase percentage, one decimal in at least 4 characters. */
    QString TimeText;
    QString PercentText;
    /** @brief Its row in the elution table. */
    int Row = 0;
    double Time = 0.0;
    double Height = 0.0;
};

/** @brief The organic-phase axis: where it stands and which decades it labels. */
struct TmHPLCOrganicAxis
{
    bool Shown = false;
    /** @brief At the time where 100 % is reached (else at the right end of the time axis). */
    bool AtHundredPercent = false;
    double HundredPercentTime = 0.0;
    /** @brief The percentages at the two ends of the gradient line. */
    double TopPercent = 0.0;
    double BottomPercent = 0.0;
    /** @brief The top and bottom decades (a decade is 10 %); Top is above Bottom. */
    int TopDecade = 0;
    int BottomDecade = 0;
};

/** @brief The distances of a chromatogram drawing (pixels) and its data-to-pixel mapping. */
struct TmHPLCOutLayout
{
    /**
     * @brief Lays out an image of iWidth × iHeight at scale dExpanCoeff; iRightTextWidth is the width of
     * "99%" in the axis font. The trace never rises above the top margin, whatever the image's shape.
     */
    TmHPLCOutLayout(
        int iWidth, int iHeight, double dExpanCoeff, int iRightTextWidth, double dXMin, double dXMax, double dYMax);

    [[nodiscard]] int X(double t) const;
    [[nodiscard]] int Y(double v) const;

    int Width = 0;
    int Height = 0;
    double XMin = 0.0;
    double XMax = 1.0;
    double YMax = 1.0;
    int ChromaWidth = 0;
    int ChromaHeight = 0;
    int LeftSpace = 0;
    int RightSpace = 0;
    int TopSpace = 0;
    int BottomSpace = 0;
    int Axis_ChromaSpace = 0;
    int Spike = 0;
    int PeakBottom_y = 0;
    int PeakTop_y = 0;
    int Axis_y = 0;
};

/** @brief The calculations of the chromatogram window, apart from its drawing. */
class LmHPLCElution
{
public:
    LmHPLCElution() = delete;

    /** @brief The widest time window drawn (minutes): wider ones would need more samples than are useful. */
    static constexpr double MaxTimeRange = 20000.0;

    /** @return the time of an elution row (its text read with a point). */
    [[nodiscard]] static double TimeOf(const Corvane::TmStringGridCells& aElution, int iRow);
    /** @brief Sorts the rows below the header by ascending time, exchanging whole rows. */
    static void SortByTime(Corvane::TmStringGridCells& aElution);
    /** @return the rows whose time lies in [dXMin, dXMax], in table order. */
    [[nodiscard]] static std::vector<TmHPLCListedPeak> ListPeaks(
        const Corvane::TmStringGridCells& aElution, double dXMin, double dXMax);
    /** @return the largest height listed, at least 1. */
    [[nodiscard]] static double YMax(const std::vector<TmHPLCListedPeak>& aPeaks);
    /** @return the table a copy gives: header "Name", "Time", "CH3CN%" and one row per listed peak. */
    [[nodiscard]] static Corvane::TmStringGridCells PeakTable(const std::vector<TmHPLCListedPeak>& aPeaks);

    /**
     * @brief The trace: samples at iSamplesPerMinute from Round(s × XMin) (iFirstSample) to Round(s × XMax),
     * a Gaussian per listed peak whose width follows the spread of all peptides (first and last sorted
     * rows), scaled so that its highest point is dYMax.
     */
    [[nodiscard]] static std::vector<double> Trace(const Corvane::TmStringGridCells& aElution,
        const std::vector<TmHPLCListedPeak>& aPeaks, double dXMin, double dXMax, double dYMax, int iSamplesPerMinute,
        long long& iFirstSample);
    /** @return the tick interval of the time axis for a range (minutes). */
    [[nodiscard]] static int TimeTickInterval(double dRange);
    /** @return the ticked times: the multiples of the interval from Trunc(XMin) to Round(XMax). */
    [[nodiscard]] static std::vector<long long> TimeTicks(double dXMin, double dXMax);
    /** @return the organic-phase axis of a gradient (% per minute) over a time window. */
    [[nodiscard]] static TmHPLCOrganicAxis OrganicAxis(double dGradient, double dXMin, double dXMax);
};

} // namespace Quillon::Logic
