#pragma once

#include "Progress.h"
#include "UniqueRNDVarInfo.h"

#include <QStringList>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Quillon::Logic {

/**
 * @brief Enumerates the compositions of one row: r identical sites, each taking one of k alternatives.
 * Every multiset of r alternatives is one bin, weighted by its multinomial coefficient (for two
 * alternatives, row r of Pascal's triangle). One object serves one call.
 */
class TmBigLoop_RandomRowRepeater
{
public:
    TmBigLoop_RandomRowRepeater() = default;
    TmBigLoop_RandomRowRepeater(const TmBigLoop_RandomRowRepeater&) = delete;
    TmBigLoop_RandomRowRepeater& operator=(const TmBigLoop_RandomRowRepeater&) = delete;

    /**
     * @brief The row's bins in lexicographic order of the sites' alternatives, C(k + r − 1, r) of them; the
     * frequencies add up to k^r. Bins are not merged: an alternative listed twice gives separate bins with
     * equal codes. Reports progress ("Looping ...") and leaves early, keeping the bins made so far, when the
     * stop flag is set. A repeat below 1 or no alternatives give an empty row.
     * @param BinCodeWidth field width of the count codes
     * @param CurrRowRepeat r, the number of sites
     * @param lstRNDVar the all-variable list: the fields of the codes
     * @param lstRowRNDVar the k alternatives of a site (names may repeat)
     * @throws Corvane::Exception when an alternative is not in the all-variable list.
     */
    [[nodiscard]] Corvane::TmEntityList<TmBinFreq> GetRNDRowPascalTriangle(
        int BinCodeWidth, int CurrRowRepeat, const QStringList& lstRNDVar, const QStringList& lstRowRNDVar);

    /** @brief C(m, n) = m! / (n! (m − n)!) in extended precision, built up factor by factor. */
    [[nodiscard]] static long double Binomial(int m, int n);

private:
    void EmitBin();
    [[nodiscard]] long double CachedBinomial(int m, int n);

    int FBinCodeWidth = 0;
    int FCurrRowRepeat = 0;
    const QStringList* FRowRNDVarList = nullptr;
    const QStringList* FAllRNDVarList = nullptr;
    std::vector<std::int32_t> FSerialRowRNDVarPosArray;
    std::vector<std::int32_t> FSerialRowRNDVarCountArray;
    std::vector<std::int32_t> FSerialAllRNDVarCountArray;
    std::vector<std::int32_t> FSerialRowRNDVarToAllRNDVarMapArray;
    Corvane::TmEntityList<TmBinFreq>::Inner FBinFreqList;
    Corvane::TmProgressStepper FProgressCounter;
    // Binomials are asked for again and again with few distinct arguments.
    std::vector<long double> FBinomialTable;
    std::unordered_map<std::uint64_t, long double> FBinomialCache;
};

} // namespace Quillon::Logic
