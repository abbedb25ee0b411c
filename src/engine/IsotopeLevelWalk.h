#pragma once

// The exact isotope scan's common case: every row its own, each of its compositions one choice of it, and the
// rows' variables not interleaving. The percentage's product and the mass's sum run over the variables in
// order, so with the rows walked in variable order each row adds its own terms to what the rows before it
// built: the numbers are to the bit those of the whole-vector test, and a composition's text is the rows'
// parts joined. Not part of the engines' interface.

#include "EntityList.h"
#include "UniqueRNDVarInfo.h"
#include "base/SeqTrans_Def.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Corvane {
class TmProgressStepper;
}

namespace Quillon::Logic::EngineDetail {

/** @brief One term of a row's composition: a variable's power, mass, residue id and count. */
struct TmLeanTerm
{
    long double Power;
    double MW;
    std::int64_t ID;
    std::int32_t Count;
};

/** @brief One row's compositions as the walk reads them, most probable first. */
struct TmLeanLevel
{
    int Row = 0;
    /**
     * @brief The natural logarithm of each composition's probability: the walk only compares these with the
     * threshold, which its margin leaves far wider than their rounding.
     */
    std::vector<double> LogProbability;
    /** @brief The row repeater's weight of the row's choice. */
    std::vector<long double> Weight;
    /**
     * @brief The composition's rank among the row's, in the order multiplying the rows gives, times the row's
     * place value: the sum over the rows orders the kept compositions.
     */
    std::vector<std::uint64_t> Key;
    /** @brief Composition c's terms are TermBegin[c] up to TermBegin[c + 1]. */
    std::vector<std::size_t> TermBegin;
    std::vector<QString> Text;
};

/**
 * @brief Appends one composition to a level: its log-probability, weight and order key, its counts (in
 * variable order) as terms with their powers (powerAt(i) for count i), and its part of the text. aPart is all
 * zeros before and after.
 */
template <class PowerAt>
void AddToLevel(const TmUniqueRNDVarInfo& aInfo, TmLeanLevel& aLevel, std::vector<TmLeanTerm>& aTerms,
    std::vector<std::int32_t>& aPart, double fLogProbability, long double fWeight, std::uint64_t iKey,
    const std::vector<std::pair<int, std::int32_t>>& aCounts, PowerAt powerAt)
{
    if (aLevel.TermBegin.empty())
        aLevel.TermBegin.push_back(aTerms.size());
    aLevel.LogProbability.push_back(fLogProbability);
    aLevel.Weight.push_back(fWeight);
    aLevel.Key.push_back(iKey);
    for (std::size_t i = 0; i < aCounts.size(); ++i) {
        const auto [v, n] = aCounts[i];
        const TmRNDVarPara& variable = aInfo.RNDVarParaList[v];
        aTerms.push_back({ powerAt(i), variable.MW, variable.ID, n });
        aPart[static_cast<std::size_t>(v)] = n;
    }
    aLevel.TermBegin.push_back(aTerms.size());
    aLevel.Text.push_back(aInfo.CountArrayToNameSerial(aPart));
    for (const auto& [v, n] : aCounts)
        aPart[static_cast<std::size_t>(v)] = 0;
}

/**
 * @brief The place value of each row's rank in the order key (row 0 the most significant), and the key's span.
 * @return false when the key does not fit in 64 bits.
 */
bool PlaceValues(const std::vector<std::size_t>& aSizes, std::vector<std::uint64_t>& aStride, std::uint64_t& aSpan);

/**
 * @brief Sorts (key, index) pairs by key, all keys below iSpan: by bytes from the lowest, as many as the span
 * needs, when that is few; else by comparison.
 */
void SortByKey(std::vector<std::pair<std::uint64_t, std::uint32_t>>& aItems, std::uint64_t iSpan);

/**
 * @brief Walks the levels (in variable order) depth first, leaving a path as soon as even the best of the levels
 * below cannot lift it to fCut (no cut when fCut is 0), and appends to aKept the compositions whose percentage
 * reaches fPercentThresh and whose mass is at least 0.0001, in the order of their keys. Appends nothing when
 * the stop flag ends the walk.
 */
void WalkLevels(const std::vector<TmLeanLevel>& aLevels, const std::vector<TmLeanTerm>& aTerms, int iRowCount,
    std::uint64_t iSpan, long double fCut, double fPercentThresh, Corvane::TmProgressStepper& aStepper,
    Corvane::TmEntityList<TmMWFreqSeqZ>& aKept);

} // namespace Quillon::Logic::EngineDetail
