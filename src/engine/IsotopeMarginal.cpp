/*
 * Finds the compositions of one row of identical sites over several isotopes. The constructor
 * climbs from the rounded expected counts to the most probable composition. Explore then spreads
 * from it by single-atom moves, each scored by Step's change of log-probability, and keeps every
 * composition that reaches a floor. A hashed set of met compositions holds each one once and is
 * also the work queue, read in the order entries were added. Weight and the two memoised helpers
 * supply the repeater's binomial product and the logarithms of counts; both memos are
 * thread_local, so each thread fills its own.
 */
#include "IsotopeMarginal.h"

#include "BigLoop_RandomRowRepeater.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <utility>

namespace Quillon::Logic {

namespace {

// The repeater's binomial, kept for later runs: it takes m steps, and a chemist runs the same rows again and
// again. The memo is dropped when it grows large.
long double RowBinomial(int m, int n)
{
    thread_local std::unordered_map<std::uint64_t, long double> memo;
    // m goes in the high 32 bits and n in the low, so distinct int pairs get distinct keys.
    const std::uint64_t key
        = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(m)) << 32) | static_cast<std::uint32_t>(n);
    if (const auto found = memo.find(key); found != memo.end())
        return found->second;
    // Clearing drops every entry, and then the current pair is inserted into the empty memo.
    if (memo.size() > 100000)
        memo.clear();
    return memo.emplace(key, TmBigLoop_RandomRowRepeater::Binomial(m, n)).first->second;
}

// The logarithm of a count, from a table for the counts of everyday formulas: the walk from a row's most
// probable composition outwards takes two at every step.
long double LogOf(std::int64_t n)
{
    constexpr std::int64_t tableSize = 1 << 16;
    thread_local std::vector<long double> table;
    // Negative counts and counts of 65536 or more bypass the table and go straight to std::log.
    if (n < 0 || n >= tableSize)
        return std::log(static_cast<long double>(n));
    // The table grows on demand so that entry i holds log i; a first call with n = 5 fills entries
    // 0 to 5.
    for (auto i = static_cast<std::int64_t>(table.size()); i <= n; ++i)
        table.push_back(std::log(static_cast<long double>(i)));
    return table[static_cast<std::size_t>(n)];
}

// The compositions met so far, k counts each, in the order met, and a hash table over them (chained by index)
// that is kept at most half full.
class TmMetCompositions
{
public:
    // The first composition gets index 0 and is linked into 64 empty buckets.
    TmMetCompositions(const std::vector<std::int32_t>& aFirst, long double fLogP)
        : FK(aFirst.size())
        , FFlat(aFirst)
        , FLogPs { fLogP }
        , FNextInChain { UINT32_MAX }
        , FHeads(64, UINT32_MAX)
    {
        Link(0);
    }

    [[nodiscard]] std::size_t Size() const { return FLogPs.size(); }
    [[nodiscard]] const std::int32_t* Counts(std::size_t i) const { return FFlat.data() + i * FK; }
    [[nodiscard]] long double LogP(std::size_t i) const { return FLogPs[i]; }

    [[nodiscard]] bool Contains(const std::int32_t* aCounts) const
    {
        // FHeads starts at 64 entries and only ever doubles, so its size stays a power of two and
        // masking with size − 1 picks a bucket.
        for (std::uint32_t at = FHeads[HashOf(aCounts) & (FHeads.size() - 1)]; at != UINT32_MAX; at = FNextInChain[at])
            if (std::equal(aCounts, aCounts + FK, FFlat.data() + static_cast<std::size_t>(at) * FK))
                return true;
        return false;
    }

    void Add(const std::int32_t* aCounts, long double fLogP)
    {
        FFlat.insert(FFlat.end(), aCounts, aCounts + FK);
        FLogPs.push_back(fLogP);
        FNextInChain.push_back(UINT32_MAX);
        // The 33rd entry gives 66 > 64 buckets, so the table doubles to 128, and every entry is
        // relinked because the masks have changed.
        if (FLogPs.size() * 2 > FHeads.size()) {
            FHeads.assign(FHeads.size() * 2, UINT32_MAX);
            for (std::uint32_t at = 0; at < FLogPs.size(); ++at)
                Link(at);
        } else {
            Link(static_cast<std::uint32_t>(FLogPs.size() - 1));
        }
    }

    // Moves the counts and log-probabilities out, in the order they were added, with index c
    // matching across the two.
    [[nodiscard]] TmIsotopeMarginal::TmFound Release() { return { std::move(FFlat), std::move(FLogPs) }; }

private:
    [[nodiscard]] std::uint64_t HashOf(const std::int32_t* aCounts) const
    {
        // FNV-1a over the k counts, each taken as a 32-bit value.
        std::uint64_t h = 1469598103934665603ULL;
        for (std::size_t i = 0; i < FK; ++i)
            h = (h ^ static_cast<std::uint32_t>(aCounts[i])) * 1099511628211ULL;
        return h;
    }

    void Link(std::uint32_t iIndex)
    {
        // Each index goes to the head of its chain, so a chain lists its later entries first.
        std::uint32_t& head = FHeads[HashOf(FFlat.data() + iIndex * FK) & (FHeads.size() - 1)];
        FNextInChain[iIndex] = head;
        head = iIndex;
    }

    std::size_t FK;
    std::vector<std::int32_t> FFlat;
    std::vector<long double> FLogPs;
    std::vector<std::uint32_t> FNextInChain;
    std::vector<std::uint32_t> FHeads;
};

} // namespace

TmIsotopeMarginal::TmIsotopeMarginal(std::int32_t iSites, const std::vector<long double>& aFractions)
    : FR(iSites)
{
    for (const long double q : aFractions)
        FLogQ.push_back(q > 0 ? std::log(q) : -std::numeric_limits<long double>::infinity());
    long double sum = 0;
    for (const long double q : aFractions)
        sum += q > 0 ? q : 0;
    // With no positive abundance, FMode stays empty, so LogBest gives −∞ and Explore returns
    // nothing.
    if (!(sum > 0))
        return;
    ClimbToMode(aFractions, sum);
    FLogMode = LogP(FMode);
}

void TmIsotopeMarginal::ClimbToMode(const std::vector<long double>& aFractions, long double fSum)
{
    // Start from the expected counts and climb to the top.
    const auto k = aFractions.size();
    FMode.assign(k, 0);
    std::vector<std::pair<long double, std::size_t>> rest;
    std::int64_t placed = 0;
    for (std::size_t i = 0; i < k; ++i) {
        if (!(aFractions[i] > 0))
            continue;
        // With r = 10 and fractions 0.7 and 0.3, the expected counts are 7 and 3 and their floors
        // place all 10 sites.
        const long double expected = static_cast<long double>(FR) * aFractions[i] / fSum;
        FMode[i] = static_cast<std::int32_t>(std::floor(expected));
        placed += FMode[i];
        rest.emplace_back(expected - FMode[i], i);
    }
    std::sort(rest.begin(), rest.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // The sites still unplaced go one each to the isotopes with the largest remainders, wrapping
    // round: r = 5 with fractions 0.5 and 0.5 floors to 2 and 2, and the fifth site goes to one of
    // them.
    for (std::size_t n = 0; placed < FR && !rest.empty(); ++n, ++placed)
        ++FMode[rest[n % rest.size()].second];
    for (;;) {
        // Each pass takes the move that raises the log-probability most, by more than 1e-12.
        // Because every move taken strictly raises it and the compositions are finite, the climb
        // ends.
        long double best = 1e-12L;
        std::size_t from = k;
        std::size_t to = k;
        for (std::size_t i = 0; i < k; ++i)
            for (std::size_t j = 0; j < k; ++j)
                if (i != j && FMode[i] > 0 && std::isfinite(FLogQ[j])) {
                    const long double step = Step(FMode.data(), i, j);
                    if (step > best) {
                        best = step;
                        from = i;
                        to = j;
                    }
                }
        if (from == k)
            break;
        --FMode[from];
        ++FMode[to];
    }
}

long double TmIsotopeMarginal::LogBest() const
{
    return FMode.empty() ? -std::numeric_limits<long double>::infinity() : FLogMode;
}

TmIsotopeMarginal::TmFound TmIsotopeMarginal::Explore(long double fLogFloor, Corvane::TmProgressStepper& aStepper) const
{
    // Nothing is returned when even the mode falls below the floor.
    if (FMode.empty() || FLogMode < fLogFloor)
        return {};
    const std::size_t k = FMode.size();
    TmMetCompositions met(FMode, FLogMode);
    std::vector<std::int32_t> moved(k);
    // met is both the result and the queue: next also reaches entries added during the loop and
    // stops once no new composition appears.
    for (std::size_t next = 0; next < met.Size(); ++next) {
        if (!aStepper.Step())
            break;
        for (std::size_t i = 0; i < k; ++i)
            for (std::size_t j = 0; j < k; ++j) {
                // Adding a composition may move the storage: the counts are looked up at every move.
                const std::int32_t* from = met.Counts(next);
                if (i == j || from[i] == 0 || !std::isfinite(FLogQ[j]))
                    continue;
                const long double logP = met.LogP(next) + Step(from, i, j);
                // A move below the floor is dropped; Contains keeps a composition once, with the
                // log-probability it was first met with.
                if (logP < fLogFloor)
                    continue;
                std::copy_n(from, k, moved.begin());
                --moved[i];
                ++moved[j];
                if (!met.Contains(moved.data()))
                    met.Add(moved.data(), logP);
            }
    }
    return met.Release();
}

long double TmIsotopeMarginal::Weight(const std::int32_t* aCounts) const
{
    long double f = 1.0L;
    // The sites left shrink by each count: for counts (3, 2) of 5 sites the factors are
    // RowBinomial(5, 3) and RowBinomial(2, 2).
    int remaining = FR;
    for (std::size_t i = 0; i < FMode.size(); ++i) {
        f = f * RowBinomial(remaining, aCounts[i]);
        remaining -= aCounts[i];
    }
    return f;
}

long double TmIsotopeMarginal::Step(const std::int32_t* aCounts, std::size_t i, std::size_t j) const
{
    // The multinomial ratio when one atom moves from i to j is n_i/(n_j+1)·q_j/q_i. For counts (7,
    // 3) moving 0 to 1, this is log 7 − log 4 + log q1 − log q0.
    return LogOf(aCounts[i]) - LogOf(aCounts[j] + 1) + FLogQ[j] - FLogQ[i];
}

long double TmIsotopeMarginal::LogP(const std::vector<std::int32_t>& aCounts) const
{
    // log(r!) − Σ log(n_i!) + Σ n_i·log q_i. Zero counts skip the q term so that 0 times a −∞
    // logarithm cannot give NaN.
    long double logP = std::lgamma(static_cast<long double>(FR) + 1);
    for (std::size_t i = 0; i < aCounts.size(); ++i) {
        logP -= std::lgamma(static_cast<long double>(aCounts[i]) + 1);
        if (aCounts[i] != 0)
            logP += aCounts[i] * FLogQ[i];
    }
    return logP;
}

} // namespace Quillon::Logic
