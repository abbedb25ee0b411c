#pragma once

#include "EntityList.h"
#include "UniqueRNDVarInfo.h"
#include "base/SeqTrans_Def.h"

#include <cstdint>
#include <vector>

namespace Quillon::Logic {

/** @brief One row of an isotope scan: Count identical sites (atoms), each taking one of the row's variables. */
struct TmIsotopeScanRow
{
    std::int32_t Count = 0;
    /**
     * @brief The variables a site may take, as positions in the variable list, in the row's order; a variable
     * may be listed twice (a definition that names an isotope twice).
     */
    std::vector<int> Variables;
};

/**
 * @brief The test every composition of an isotopic profile passes: its percentage is its weight × the product of
 * every variable's fraction raised to its count × 100, and it is kept when that reaches the threshold and its
 * mass is at least 0.0001. The full multiplication and the exact scan both test with it, so their numbers agree
 * to the bit.
 */
class TmIsotopeCompositionTest
{
public:
    /**
     * @param aVarInfo the variables (masses, names), which must outlive the test
     * @param aFractions each variable's abundance as a fraction (not a percentage), in list order
     * @param fPercentThresh the least percentage kept
     */
    TmIsotopeCompositionTest(
        const TmUniqueRNDVarInfo& aVarInfo, std::vector<long double> aFractions, double fPercentThresh);

    /** @return variable iVar's fraction raised to iCount, worked out once for each pair. */
    [[nodiscard]] long double PowerOf(int iVar, std::int32_t iCount);
    /**
     * @brief Tests one composition. aCounts holds a count for every variable; aPowers, when given, each
     * variable's power for its count. @return whether it is kept, then filled into aKept (its charge 0).
     */
    bool Test(const std::int32_t* aCounts, const long double* aPowers, long double fFreq, TmMWFreqSeqZ& aKept);

    [[nodiscard]] const TmUniqueRNDVarInfo& VarInfo() const { return FVarInfo; }
    [[nodiscard]] int VarCount() const { return static_cast<int>(FFractions.size()); }
    [[nodiscard]] long double Fraction(int iVar) const { return FFractions[static_cast<std::size_t>(iVar)]; }
    [[nodiscard]] double PercentThresh() const { return FPercentThresh; }

private:
    const TmUniqueRNDVarInfo& FVarInfo;
    std::vector<long double> FFractions;
    double FPercentThresh;
    std::vector<std::vector<long double>> FPowers;
};

/**
 * @brief The exact isotope scan: the compositions of the rows whose percentage reaches the threshold, found
 * without building the others. Each row's compositions are walked from the most probable down, and a partial
 * choice is left as soon as even the best of the remaining rows cannot lift it to the threshold. What it keeps,
 * and every number of it, is what multiplying all rows out with the mass engine and then testing each
 * composition keeps, in the same order.
 */
class TmExactIsotopeScan
{
public:
    /** @copydoc TmIsotopeCompositionTest::TmIsotopeCompositionTest */
    TmExactIsotopeScan(const TmUniqueRNDVarInfo& aVarInfo, std::vector<long double> aFractions, double fPercentThresh);

    /**
     * @brief Appends the kept compositions of the rows to aKept (mass, percentage, composition text, charge 0).
     * A row without sites or variables leaves nothing to keep, as it leaves the product empty. Reports progress
     * and leaves early, keeping nothing, when the stop flag is set. A threshold of 0 keeps every composition.
     * @throws Corvane::Exception when a row names a position outside the variable list, or rows that share a
     * variable have too many compositions together.
     */
    void Scan(const std::vector<TmIsotopeScanRow>& aRows, Corvane::TmEntityList<TmMWFreqSeqZ>& aKept);

private:
    TmIsotopeCompositionTest FTest;
};

} // namespace Quillon::Logic
