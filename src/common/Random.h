#pragma once

#include <cstdint>

namespace Corvane {

/**
 * @brief The program's one uniform pseudo-random generator (xoshiro256**). It is seeded from the clock
 * when first used; tests seed it to make a run repeatable.
 */
class LmRandom
{
public:
    LmRandom() = delete;

    /** @brief Seeds the generator from the clock. */
    static void Randomize();
    /** @brief Seeds the generator with a fixed value: the same seed gives the same numbers. */
    static void SetSeed(std::uint64_t iSeed);

    /**
     * @brief A uniform integer in 0 … iRange − 1 (without bias). A range of 1 or less gives 0; every call
     * draws one number from the generator all the same.
     */
    [[nodiscard]] static std::int64_t Random(std::int64_t iRange);
};

} // namespace Corvane
