#pragma once

#include "functions/StretchData.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace Quillon::Database {
class TmMemoryData;
}

namespace Quillon::Logic {

/** @brief Which series the combined page overlays. */
struct TmCombinedInclude
{
    bool Aggreg = true;
    bool Amphi = true;
    bool Alpha = true;
    bool Sheet = true;
    bool Turn = true;
    bool Coil = true;
    bool DifSeq = true;
};

/**
 * @brief The inputs of the sequence parameters as the window holds them: the residue row, the stretch and
 * the averaging window as typed, and the series the combined page overlays.
 */
struct TmSeqInput : TmStretchInput
{
    QString Window = QStringLiteral("5");
    /** @brief Whether the combined page is drawn; only then are its series taken. */
    bool Combined = false;
    TmCombinedInclude CombinedInclude;
};

/** @brief How the residues under a profile are labelled. */
enum class TnSeqLabel { slName, slNumber, slBoth };

/** @return the text the "Label By" list shows for a label mode: "Name", "Number", "Both". */
[[nodiscard]] QString SeqLabelText(TnSeqLabel nLabel);

/**
 * @brief The collector of the sequence parameters: the profiled stretch, the averaging window, the series
 * the combined page shows, and per residue its six parameters from the sequence-parameter table.
 * After a calculation it also holds the averaged series, the difficult-sequence averages, the hydrophobic
 * moment and the plot range of each.
 */
class TmSeqData : public TmStretchData
{
public:
    /** @param tblSeqPara the sequence-parameter table the residues are looked up in, which must outlive it. */
    explicit TmSeqData(const Database::TmMemoryData& tblSeqPara);

    /** @brief Clears the lists and the errors; the plot ranges stay. */
    void Reset() override;
    /**
     * @brief Collects and validates as "&Exec" does: the stretch and the averaging window from the trimmed
     * texts, the combined page's series when it is drawn (otherwise they stay as they were), then the
     * parameters of the residues in the stretch.
     * @return false when an input error was filed (shown in the "Input Error" box when asked).
     */
    [[nodiscard]] bool CollectInput(const TmSeqInput& aInput, bool bShowErrors);

    /** @brief Raw values, one per profiled residue. */
    QList<double> lstAggreg;
    QList<double> lstCoil;
    QList<double> lstAlpha;
    QList<double> lstSheet;
    QList<double> lstTurn;
    QList<double> lstAmphi;

    /** @brief Moving averages over AvgThresh residues. */
    QList<double> lstAggregAvg;
    QList<double> lstCoilAvg;
    QList<double> lstAlphaAvg;
    QList<double> lstSheetAvg;
    QList<double> lstTurnAvg;
    QList<double> lstAmphiAvg;
    /** @brief Five-residue aggregation averages; empty for fewer than five residues. */
    QList<double> lstDifSeq;
    /** @brief The hydrophobic moment at 80° to 180° between successive residues, one value a degree. */
    QList<double> lstHydroMoment;

    double PAggregMin = 0;
    double PAggregMax = 0;
    double PCoilMin = 0;
    double PCoilMax = 0;
    double PAlphaMin = 0;
    double PAlphaMax = 0;
    double PSheetMin = 0;
    double PSheetMax = 0;
    double PTurnMin = 0;
    double PTurnMax = 0;
    double PAmphiMin = 0;
    double PAmphiMax = 0;
    double PDifSeqMin = 0;
    double PDifSeqMax = 0;
    double PHydroMomentMin = 0;
    double PHydroMomentMax = 0;
    double PCombinedMin = 0;
    double PCombinedMax = 0;

    int AvgThresh = 1;
    TmCombinedInclude CombinedInclude;

private:
    /**
     * @brief The stretch from "From" and "To" (blank: the whole sequence; out of range: put back; swapped
     * when To is below From) and the window from "Avg Window" (0 or less, or wider than the stretch: 1).
     * Errors under "Options".
     */
    void CollectOptions(
        const QString& sAvgStart, const QString& sAvgEnd, int totalResidueCount, const QString& sAvgThresh);
    /**
     * @brief Looks up the residues from AvgStart to AvgEnd (1-based, inclusive) by their exact code and
     * appends their parameters; a code the table lacks is an error under "Sequence" naming its position.
     */
    void CollectResidues(const QStringList& lstResidues);
    void CollectCombined(bool bAggreg, bool bAmphi, bool bAlpha, bool bSheet, bool bTurn, bool bCoil, bool bDifSeq);
    void AddMissingResidue(qsizetype iPosition, const QString& sCode);

    const Database::TmMemoryData& FSeqParaTable;
};

/** @brief Averages, ranges and the hydrophobic moment of the collected residues. */
class TmSeqProcessor
{
public:
    /** @brief The angles of the hydrophobic moment, in whole degrees. */
    static constexpr int FirstAngle = 80;
    static constexpr int LastAngle = 180;
    /** @brief The residues a difficult-sequence average spans. */
    static constexpr int DifSeqWindow = 5;
    /** @brief A longer stretch (last minus first) is labelled by number and drawn without markers. */
    static constexpr int MarkedStretch = 50;

    explicit TmSeqProcessor(TmSeqData& seqData);

    void Calculate();

    /** @return the moving averages over iWindow values; empty when the list is shorter than the window. */
    [[nodiscard]] static QList<double> MovingAverage(const QList<double>& lstValues, int iWindow);
    /** @return the hydrophobic moment at an angle in degrees, the residues counted from 0. */
    [[nodiscard]] static double HydrophobicMoment(const QList<double>& lstHydrophob, int iDegrees);

    /** @return the label mode a stretch is drawn with: "Number" when it is longer than MarkedStretch. */
    [[nodiscard]] static TnSeqLabel EffectiveLabel(const TmSeqData& aData, TnSeqLabel nChosen);
    /** @return every how many residues a label is written: 1, 5 beyond 20, tens beyond MarkedStretch. */
    [[nodiscard]] static int LabelInterval(const TmSeqData& aData);

private:
    TmSeqData& FData;
};

/** @brief Sizes a sequence-parameter page is drawn with; the text sizes come from the canvas's fonts. */
struct TmSeqChartStyle
{
    /** @brief The expansion coefficient: 1 on the screen. */
    double ExpanCoeff = 1.0;
    int LineXAxisWidth = 1;
    int LineYAxisWidth = 1;
    int LineGraphWidth = 1;
    int MarkerSize = 4;
    /** @brief The width of "-9.9" in the y-axis font. */
    int YLabelWidth = 0;
    /** @brief The height of "A" in the x-axis font. */
    int TextHeight = 0;
};

/** @brief Where things sit on a page: margins, the x step between residues, and values on a y scale. */
class TmSeqChartGeometry
{
public:
    /** @brief A page of iClientWidth × iClientHeight on-screen pixels with iPointCount residues. */
    TmSeqChartGeometry(const TmSeqChartStyle& aStyle, int iClientWidth, int iClientHeight, int iPointCount);

    /** @return the x of residue k (from 0). */
    [[nodiscard]] int X(int k) const;
    /** @return the y of a value on the scale [dLo, dHi]; the bottom of the plot for a scale without height. */
    [[nodiscard]] int Y(double v, double dLo, double dHi) const;
    /** @return the x of an angle of the hydrophobic moment, 80° at the left, 180° at the right. */
    [[nodiscard]] int AngleX(int iDegrees) const;
    /** @return the tenths t whose value t/10 gets a tick and a label on the scale [dLo, dHi]. */
    [[nodiscard]] static QList<int> YTicks(double dLo, double dHi);
    /** @return the y of the plot's bottom, on which the x labels hang. */
    [[nodiscard]] int PlotBottom() const { return FHeight - BottomSpace; }
    /** @return the lower end of the y axis line. */
    [[nodiscard]] int YAxisBottom() const { return FHeight + YTick - BottomSpace; }
    /** @return the width of an amphipathicity bar: 4 × marker radius + graph line width, narrowed to the step. */
    [[nodiscard]] int BarWidth() const;

    int Width = 0;
    int LeftSpace = 0;
    int YAxisX = 0;
    int RightSpace = 0;
    int TopSpace = 0;
    int BottomSpace = 0;
    int XTick = 0;
    int YTick = 0;
    int MarkerRadius = 1;
    double XStep = 0;

private:
    TmSeqChartStyle FStyle;
    int FHeight = 0;
    int FPlotHeight = 0;
};

} // namespace Quillon::Logic
