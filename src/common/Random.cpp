/*
 * Keeps one process-wide xoshiro256** generator, created on first use and seeded from the
 * high-resolution clock. Randomize and SetSeed reseed that same instance, and Random draws from
 * it. Seeding spreads one 64-bit value over four state words by successive SplitMix64 steps.
 * Random maps a 64-bit draw onto 0 … iRange − 1 by taking the high half of a 128-bit product, and
 * redraws only when the low half falls below a threshold.
 */
#include "Random.h"

#include <array>
#include <chrono>

namespace Corvane {

namespace {

__extension__ using Uint128 = unsigned __int128;

// Advances the caller's state before mixing, so repeated calls on one variable give a sequence;
// Seed relies on this to fill four words from one value.
std::uint64_t splitMix64(std::uint64_t& state)
{
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Called only with k of 7 and 45, both inside 1 … 63, so neither shift is by 64.
std::uint64_t rotl(std::uint64_t x, int k)
{
    return (x << k) | (x >> (64 - k));
}

class Xoshiro256
{
public:
    // Seeding on construction means the first draw needs no explicit Randomize or SetSeed.
    Xoshiro256()
    {
        Seed(static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    }

    void Seed(std::uint64_t seed)
    {
        for (std::uint64_t& word : FState)
            word = splitMix64(seed);
    }

    std::uint64_t Next()
    {
        // The output is computed from the second word before the state moves; the xor and shift
        // steps below then advance all four words.
        const std::uint64_t result = rotl(FState[1] * 5, 7) * 9;
        const std::uint64_t t = FState[1] << 17;
        FState[2] ^= FState[0];
        FState[3] ^= FState[1];
        FState[1] ^= FState[2];
        FState[0] ^= FState[3];
        FState[2] ^= t;
        FState[3] = rotl(FState[3], 45);
        return result;
    }

private:
    std::array<std::uint64_t, 4> FState {};
};

Xoshiro256& generator()
{
    // As a function-local static it is constructed, and so clock-seeded, at the first call of any
    // LmRandom member.
    static Xoshiro256 instance;
    return instance;
}

} // namespace

void LmRandom::Randomize()
{
    generator().Seed(static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
}

void LmRandom::SetSeed(std::uint64_t iSeed)
{
    generator().Seed(iSeed);
}

std::int64_t LmRandom::Random(std::int64_t iRange)
{
    Xoshiro256& gen = generator();
    // Drawn before the range test, so a seeded run advances the same way whatever ranges are asked
    // for.
    std::uint64_t x = gen.Next();
    if (iRange <= 1)
        return 0;
    // Lemire's multiply-and-reject: unbiased and without a division in the common case.
    const auto range = static_cast<std::uint64_t>(iRange);
    Uint128 product = static_cast<Uint128>(x) * range;
    auto low = static_cast<std::uint64_t>(product);
    if (low < range) {
        // 0 − range wraps to 2^64 − range, and its remainder is 2^64 mod range, the count of low
        // halves to reject; range 3 gives threshold 1. The low < range test above skips this
        // modulo in most calls.
        const std::uint64_t threshold = (0 - range) % range;
        while (low < threshold) {
            x = gen.Next();
            product = static_cast<Uint128>(x) * range;
            low = static_cast<std::uint64_t>(product);
        }
    }
    // The high 64 bits of x × range lie in 0 … range − 1; x = 2^63 with range 10 gives 5.
    return static_cast<std::int64_t>(product >> 64);
}

} // namespace Corvane
