#pragma once

#include "Progress.h"

#include <cstdint>
#include <vector>

namespace Quillon::Logic {

/**
 * @brief The compositions of one row of r identical sites over k isotopes, found from the most probable
 * outwards without listing the others: moving one atom from one isotope to another changes the log-probability
 * by a known step, and the compositions above any floor are connected by such moves.
 */
class TmIsotopeMarginal
{
public:
    /** @brief Compositions found by Explore: composition c's k counts start at Counts[c * k]. */
    struct TmFound
    {
        std::vector<std::int32_t> Counts;
        std::vector<long double> LogP;
    };

    /** @brief A row without compositions. */
    TmIsotopeMarginal() = default;
    /**
     * @param iSites r, the number of sites
     * @param aFractions each isotope's abundance as a fraction, in the row's order; an isotope of abundance 0
     * never occurs. A row whose abundances are all 0 has no composition.
     */
    TmIsotopeMarginal(std::int32_t iSites, const std::vector<long double>& aFractions);

    /** @return the log-probability of the most probable composition; −∞ for a row without compositions. */
    [[nodiscard]] long double LogBest() const;

    /**
     * @brief Every composition whose log-probability reaches fLogFloor, with that log-probability, in the order
     * they were met (the most probable first, the others unordered). Leaves early, with what it found so far,
     * when the stop flag is set.
     */
    [[nodiscard]] TmFound Explore(long double fLogFloor, Corvane::TmProgressStepper& aStepper) const;

    /**
     * @brief The weight the row repeater gives a composition of the row: the product of the binomials of its
     * counts, in the row's order.
     */
    [[nodiscard]] long double Weight(const std::int32_t* aCounts) const;

private:
    // The most probable composition: the expected counts, then single moves while one raises the probability.
    void ClimbToMode(const std::vector<long double>& aFractions, long double fSum);
    // The change of log-probability when one atom moves from isotope i to isotope j.
    [[nodiscard]] long double Step(const std::int32_t* aCounts, std::size_t i, std::size_t j) const;
    [[nodiscard]] long double LogP(const std::vector<std::int32_t>& aCounts) const;

    std::int32_t FR = 0;
    std::vector<long double> FLogQ;
    std::vector<std::int32_t> FMode;
    long double FLogMode = 0;
};

} // namespace Quillon::Logic
