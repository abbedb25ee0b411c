#pragma once

#include "EntityList.h"
#include "base/Constants.h"
#include "base/SeqTrans_Def.h"

#include <QString>

namespace Quillon::Logic {

/**
 * @brief One peak of a mass spectrum, every field a text: the m/z, and for each charge 1, 2 and 3 the
 * summed weight reaching it ("0" when none) and the compositions reaching it, joined by "; ".
 * `Marked` is "N" until the user marks the peak in the spectrum window.
 */
class TmRatioFreq123Seq123Marked
{
public:
    QString Ratio;
    QString Freq_1 = QStringLiteral("0");
    QString Freq_2 = QStringLiteral("0");
    QString Freq_3 = QStringLiteral("0");
    QString Seq_1;
    QString Seq_2;
    QString Seq_3;
    QString Marked = QStringLiteral("N");
};

/**
 * @brief Common base of the processors that build mass spectra (fragmentation, isotopic profile,
 * combinatorial library); the peak-list builder they share joins it with the mass engine.
 */
class TmProc_Mass
{
public:
    TmProc_Mass() = default;
    virtual ~TmProc_Mass() = default;
    TmProc_Mass(const TmProc_Mass&) = delete;
    TmProc_Mass& operator=(const TmProc_Mass&) = delete;

    /**
     * @brief Turns weighted compositions into a peak list sorted by m/z. For every composition and each
     * charge z = 1, 2, 3 the m/z is (MW ± z protons − Z) / z (+ in positive mode, iChargeSign 0; − in
     * negative mode), written with iDeciWidth decimals right-aligned in 9 characters. Compositions whose
     * m/z texts coincide share one peak: the weights of a charge are added (each sum kept as its text of
     * at most 15 significant digits), and a composition text joins that charge's list unless it already
     * occurs in it as a substring.
     *
     * Reports progress ("Sorting ...") and lets the user interface process events for every composition;
     * when the stop flag is set it leaves the loop and keeps the peaks of the compositions before, unsorted.
     * The merging of weights and texts follows that pass without further event processing. The peak list
     * is cleared first.
     */
    void MergeSortSample(const Corvane::TmEntityList<TmMWFreqSeqZ>& aMWFreqSeqZList, int iChargeSign,
        Corvane::TmEntityList<TmRatioFreq123Seq123Marked>& aRatioFreqSeqList, int iDeciWidth, double proton = ProtonMW);

    /**
     * @brief The value a weight takes when written with at most 15 significant digits and read back
     * (extended precision), computed without going through text where it can be done exactly.
     */
    [[nodiscard]] static long double RoundToSignificant15(long double fValue);
};

/**
 * @return a weight in shortest general form with up to 15 significant digits and the locale's decimal
 * separator, as the peak list writes its frequencies.
 */
[[nodiscard]] QString FloatToStrGeneral15(long double fValue);
/** @copydoc FloatToStrGeneral15(long double) with the given decimal separator. */
[[nodiscard]] QString FloatToStrGeneral15(long double fValue, QChar decimalSeparator);

/** @return the value of a frequency text of the peak list (locale's decimal separator); 0 for no number. */
[[nodiscard]] long double StrToFreq(const QString& sText);

} // namespace Quillon::Logic
