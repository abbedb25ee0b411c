#include "MSSpectraData.h"

#include "StringHelper.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Quillon::Logic {

TmMSMode CollectMSMode(TmDataCollectorBase& aData, const QString& sResolution, bool bNegative)
{
    TmMSMode mode;
    mode.ChargeSign = bNegative ? 1 : 0;
    const QString text = sResolution.trimmed();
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
        return QLatin1Char('0') + QString(separator) + QString(-exponent - 1, u'0') + digits;
    }
    QString text = QString::number(value, 'f', 2);
    text.replace(u'.', separator);
    return text;
}

void TmMSSpectraData::Reset()
{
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
    if (!fromValid || !toValid)
        return;
    if (XRangeMin > XRangeMax)
        std::swap(XRangeMin, XRangeMax);
    if (XRangeMin == XRangeMax) {
        XRangeMin -= 0.1;
        XRangeMax += 0.1;
    }
}

long double TmMSSpectraData::IncludedFreq(const TmRatioFreq123Seq123Marked& aPeak) const
{
    long double sum = 0.0L;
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
    const auto add = [&text](bool included, int z, const QString& seq) {
        if (included && !seq.isEmpty())
            text += QStringLiteral("Z/") + QString::number(z) + QStringLiteral(": ") + seq + QStringLiteral(";    ");
    };
    add(IncludeZ1, 1, aPeak.Seq_1);
    add(IncludeZ2, 2, aPeak.Seq_2);
    add(IncludeZ3, 3, aPeak.Seq_3);
    return text;
}

std::vector<TmListedPeak> TmMSSpectraData::ListPeaks(const Corvane::TmEntityList<TmRatioFreq123Seq123Marked>& aPeaks,
                                                     bool bIsotopic)
{
    std::vector<TmListedPeak> listed;
    YRangeMax = 0.0L;
    RangePeakCount = 0;
    for (int r = 0; r < aPeaks.Count(); ++r) {
        const TmRatioFreq123Seq123Marked& peak = aPeaks[r];
        const QString ratio = peak.Ratio.trimmed();
        const double m = ratio.toDouble();
        if (!(XRangeMin <= m && m <= XRangeMax))
            continue;
        const long double s = IncludedFreq(peak);
        if (!(s > 0))
            continue;
        YRangeMax = std::max(YRangeMax, s);
        listed.push_back({ratio, peak.Marked == QLatin1String("Y"), s,
                          bIsotopic ? DoubleToStringSignificantDigit(s) : FloatToStrGeneral15(s), r});
    }
    RangePeakCount = static_cast<int>(listed.size());
    return listed;
}

Corvane::TmStringGridCells PeakTableCells(const TmMSSpectraData& aData,
                                          const Corvane::TmEntityList<TmRatioFreq123Seq123Marked>& aPeaks,
                                          const std::vector<TmListedPeak>& aListed)
{
    Corvane::TmStringGridCells cells(3, static_cast<int>(aListed.size()) + 1);
    cells.SetFixedRows(1);
    cells.SetRows(0, {QStringLiteral("m/Z"), QStringLiteral("Frequency"), QStringLiteral("Random Section Combinations")});
    for (std::size_t i = 0; i < aListed.size(); ++i) {
        const TmListedPeak& peak = aListed[i];
        cells.SetRows(static_cast<int>(i) + 1,
                      {peak.Ratio, peak.FreqText.trimmed(), aData.CombinationText(aPeaks[peak.Index])});
    }
    return cells;
}

Corvane::TmStringGridCells FullPeakTable(const TmSpectrumResult& aResult)
{
    TmMSSpectraData data;
    data.XRangeMin = -std::numeric_limits<double>::infinity();
    data.XRangeMax = std::numeric_limits<double>::infinity();
    const std::vector<TmListedPeak> listed = data.ListPeaks(aResult.Peaks, aResult.Creator == TnFuncIndex::FNC_Iso);
    return PeakTableCells(data, aResult.Peaks, listed);
}

void SummarizeSample(const Corvane::TmEntityList<TmMWFreqSeqZ>& aMWFreqSeqZList,
    const Corvane::TmEntityList<TmRatioFreq123Seq123Marked>& aPeaks, long double& SumFreq,
    double& WeightedAverageFormulaWeight, double& XMin, double& XMax)
{
    SumFreq = 0.0L;
    double weightedMass = 0.0;
    for (const TmMWFreqSeqZ& item : aMWFreqSeqZList) {
        SumFreq += item.Freq;
        weightedMass += static_cast<double>(item.Freq) * item.MW;
    }
    if (SumFreq == 0.0L)
        return;
    WeightedAverageFormulaWeight = weightedMass / static_cast<double>(SumFreq);
    if (aPeaks.Count() > 0) {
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
    result.Peaks.Reserve(aPeaks.Count());
    for (const TmRatioFreq123Seq123Marked& peak : aPeaks)
        result.Peaks.Emplace(peak);
    result.Creator = nCreator;
    result.From = RoundHalfEven(XMin - 10.0);
    result.To = RoundHalfEven(XMax + 10.0);
    result.Summary = sSummary;
    return result;
}

std::int64_t RoundHalfEven(double x)
{
    return static_cast<std::int64_t>(std::nearbyint(x));
}

} // namespace Quillon::Logic
