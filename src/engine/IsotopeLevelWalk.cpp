#include "IsotopeLevelWalk.h"

#include "EngineSupport.h"
#include "Progress.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace Quillon::Logic::EngineDetail {

namespace {

/**
 * One walk over the levels. Every kept composition is a flat record until the walk ends; the text of the levels
 * above the last is written once for all kept compositions under one path.
 */
class TmLevelWalk
{
public:
    TmLevelWalk(const std::vector<TmLeanLevel>& aLevels, const std::vector<TmLeanTerm>& aTerms, int iRowCount,
        long double fCut, double fPercentThresh);

    /** @return false when the stop flag ended the walk. */
    bool Walk(Corvane::TmProgressStepper& aStepper);
    /** Appends what the walk kept, ordered by key. */
    void Emit(std::uint64_t iSpan, Corvane::TmEntityList<TmMWFreqSeqZ>& aKept);

private:
    struct TmKeptValues
    {
        double Percent;
        double MW;
        std::uint32_t Prefix;
        std::uint32_t Last;
    };

    // Whether the path may go on with the current choice at depth; if so, what it builds is filled in at
    // depth + 1.
    bool Extend(std::size_t iDepth);
    // The last level's compositions under the current path, in a loop of their own with the path's numbers
    // held in registers: most of the walk's steps are here. False when the stop flag ended it.
    bool WalkLast(Corvane::TmProgressStepper& aStepper);
    // The text of the current path above the last level.
    void WritePrefix();
    // A composition's terms added to the product, the sum and the residue count built so far.
    void AddTerms(const TmLeanLevel& aLevel, std::size_t c, long double& f, double& m, std::int64_t& n) const
    {
        for (std::size_t t = aLevel.TermBegin[c]; t < aLevel.TermBegin[c + 1]; ++t) {
            f *= FTerms[t].Power;
            m = AddMassTerm(m, FTerms[t].Count, FTerms[t].MW);
            n += FTerms[t].ID * FTerms[t].Count;
        }
    }

    const std::vector<TmLeanLevel>& FLevels;
    const std::vector<TmLeanTerm>& FTerms;
    const int FRowCount;
    const std::size_t FLast;
    const bool FPrune;
    const double FLogCut;
    const double FThreshold;
    std::vector<double> FLogBestFrom;
    // Row r's level, for the weight, which is a product in row order: built along the walk when the walk goes
    // in row order, else at each whole composition.
    std::vector<std::size_t> FLevelOfRow;
    bool FRowOrder = true;
    // What the levels above d have built: probability, weight, the percentage's product, the mass's sum,
    // residues, key; and the choice at each level.
    std::vector<double> FLogPartial;
    std::vector<long double> FWeight;
    std::vector<long double> FFactor;
    std::vector<double> FMass;
    std::vector<std::int64_t> FResidues;
    std::vector<std::uint64_t> FKey;
    std::vector<std::uint32_t> FPick;
    std::uint32_t FSteps = 0;
    // Each kept composition: its order key and its values.
    std::vector<std::pair<std::uint64_t, std::uint32_t>> FKept;
    std::vector<TmKeptValues> FValues;
    std::vector<char16_t> FPrefixes;
    std::vector<std::size_t> FPrefixStart { 0 };
};

TmLevelWalk::TmLevelWalk(const std::vector<TmLeanLevel>& aLevels, const std::vector<TmLeanTerm>& aTerms, int iRowCount,
    long double fCut, double fPercentThresh)
    : FLevels(aLevels)
    , FTerms(aTerms)
    , FRowCount(iRowCount)
    , FLast(aLevels.size() - 1)
    , FPrune(fCut > 0)
    , FLogCut(FPrune ? static_cast<double>(std::log(fCut)) - 1e-9 : 0.0)
    , FThreshold(fPercentThresh)
    , FLogBestFrom(aLevels.size() + 1, 0.0)
    , FLevelOfRow(static_cast<std::size_t>(iRowCount))
    , FLogPartial(aLevels.size() + 1, 0.0)
    , FWeight(aLevels.size() + 1, 1.0L)
    , FFactor(aLevels.size() + 1, 1.0L)
    , FMass(aLevels.size() + 1, 0.0)
    , FResidues(aLevels.size() + 1, 0)
    , FKey(aLevels.size() + 1, 0)
    , FPick(aLevels.size(), 0)
{
    for (std::size_t d = aLevels.size(); d-- > 0;)
        FLogBestFrom[d] = FLogBestFrom[d + 1]
            + *std::max_element(aLevels[d].LogProbability.begin(), aLevels[d].LogProbability.end());
    for (std::size_t d = 0; d < aLevels.size(); ++d) {
        FLevelOfRow[static_cast<std::size_t>(aLevels[d].Row)] = d;
        FRowOrder = FRowOrder && aLevels[d].Row == static_cast<int>(d);
    }
}

bool TmLevelWalk::Walk(Corvane::TmProgressStepper& aStepper)
{
    std::size_t depth = 0;
    for (;;) {
        bool descend = false;
        if (depth == FLast) {
            if (!WalkLast(aStepper))
                return false;
        } else if (FPick[depth] < FLevels[depth].LogProbability.size()) {
            // The events and the stop flag every so many steps: a step here is a few nanoseconds.
            if ((++FSteps & 255) == 0 && !aStepper.Step())
                return false;
            descend = Extend(depth);
        }
        if (descend) {
            ++depth;
            FPick[depth] = 0;
            continue;
        }
        if (depth == 0)
            return true;
        --depth;
        ++FPick[depth];
    }
}

bool TmLevelWalk::Extend(std::size_t iDepth)
{
    const TmLeanLevel& level = FLevels[iDepth];
    const std::size_t c = FPick[iDepth];
    const double logP = FLogPartial[iDepth] + level.LogProbability[c];
    if (FPrune && !(logP + FLogBestFrom[iDepth + 1] >= FLogCut))
        return false;
    FLogPartial[iDepth + 1] = logP;
    FWeight[iDepth + 1] = FWeight[iDepth] * level.Weight[c];
    long double f = FFactor[iDepth];
    double m = FMass[iDepth];
    std::int64_t n = FResidues[iDepth];
    AddTerms(level, c, f, m, n);
    FFactor[iDepth + 1] = f;
    FMass[iDepth + 1] = m;
    FResidues[iDepth + 1] = n;
    FKey[iDepth + 1] = FKey[iDepth] + level.Key[c];
    return true;
}

bool TmLevelWalk::WalkLast(Corvane::TmProgressStepper& aStepper)
{
    const TmLeanLevel& level = FLevels[FLast];
    const double logBase = FLogPartial[FLast];
    const long double weightBase = FWeight[FLast];
    const long double factorBase = FFactor[FLast];
    const double massBase = FMass[FLast];
    const std::int64_t residuesBase = FResidues[FLast];
    const std::uint64_t keyBase = FKey[FLast];
    const bool prune = FPrune;
    const double logCut = FLogCut;
    const double threshold = FThreshold;
    std::uint32_t steps = FSteps;
    bool prefixWritten = false;
    for (std::size_t c = 0; c < level.LogProbability.size(); ++c) {
        if ((++steps & 255) == 0 && !aStepper.Step())
            return false;
        if (prune && !(logBase + level.LogProbability[c] >= logCut))
            break;
        // A whole composition: the percentage and mass as the whole-vector test forms them, the weight in row
        // order.
        long double w = weightBase * level.Weight[c];
        long double f = factorBase;
        double m = massBase;
        std::int64_t n = residuesBase;
        AddTerms(level, c, f, m, n);
        if (!FRowOrder) {
            FPick[FLast] = static_cast<std::uint32_t>(c);
            w = 1.0L;
            for (int r = 0; r < FRowCount; ++r) {
                const std::size_t d = FLevelOfRow[static_cast<std::size_t>(r)];
                w = w * FLevels[d].Weight[FPick[d]];
            }
        }
        const auto percent = static_cast<double>(w * f * 100.0L);
        const double mw = m - PeptideBondWaterMW(n);
        if (percent >= threshold && mw >= 0.0001) {
            if (!prefixWritten) {
                WritePrefix();
                prefixWritten = true;
            }
            FKept.emplace_back(keyBase + level.Key[c], static_cast<std::uint32_t>(FValues.size()));
            FValues.push_back(
                { percent, mw, static_cast<std::uint32_t>(FPrefixStart.size() - 2), static_cast<std::uint32_t>(c) });
        }
    }
    FSteps = steps;
    return true;
}

void TmLevelWalk::WritePrefix()
{
    for (std::size_t d = 0; d < FLast; ++d) {
        const QString& text = FLevels[d].Text[FPick[d]];
        const auto* from = reinterpret_cast<const char16_t*>(text.constData());
        FPrefixes.insert(FPrefixes.end(), from, from + text.size());
    }
    FPrefixStart.push_back(FPrefixes.size());
}

void TmLevelWalk::Emit(std::uint64_t iSpan, Corvane::TmEntityList<TmMWFreqSeqZ>& aKept)
{
    SortByKey(FKept, iSpan);
    aKept.Reserve(static_cast<int>(FKept.size()));
    for (const auto& [order, k] : FKept) {
        const TmKeptValues& v = FValues[k];
        const std::size_t prefixBegin = FPrefixStart[v.Prefix];
        const std::size_t prefixLength = FPrefixStart[v.Prefix + 1] - prefixBegin;
        const QString& lastText = FLevels[FLast].Text[v.Last];
        TmMWFreqSeqZ& composition = aKept.EmplaceReused();
        composition.MW = v.MW;
        composition.Freq = v.Percent;
        composition.Z = 0;
        composition.Seq.resize(static_cast<qsizetype>(prefixLength) + lastText.size());
        char16_t* out = reinterpret_cast<char16_t*>(composition.Seq.data());
        // A profile of one row has no prefix, and an empty vector no data to copy from.
        if (prefixLength > 0)
            std::memcpy(out, FPrefixes.data() + prefixBegin, prefixLength * sizeof(char16_t));
        std::memcpy(
            out + prefixLength, lastText.constData(), static_cast<std::size_t>(lastText.size()) * sizeof(char16_t));
    }
}

} // namespace

bool PlaceValues(const std::vector<std::size_t>& aSizes, std::vector<std::uint64_t>& aStride, std::uint64_t& aSpan)
{
    aStride.assign(aSizes.size(), 1);
    aSpan = 1;
    for (std::size_t r = aSizes.size(); r-- > 0;) {
        aStride[r] = aSpan;
        if (__builtin_mul_overflow(aSpan, std::max<std::uint64_t>(aSizes[r], 1), &aSpan))
            return false;
    }
    return true;
}

void SortByKey(std::vector<std::pair<std::uint64_t, std::uint32_t>>& aItems, std::uint64_t iSpan)
{
    const int passes = iSpan <= 1 ? 0 : (std::bit_width(iSpan - 1) + 7) / 8;
    if (passes > 3 || aItems.size() < 64) {
        std::sort(aItems.begin(), aItems.end());
        return;
    }
    std::vector<std::pair<std::uint64_t, std::uint32_t>> other(aItems.size());
    for (int pass = 0; pass < passes; ++pass) {
        std::array<std::size_t, 257> start {};
        const int shift = 8 * pass;
        for (const auto& item : aItems)
            ++start[((item.first >> shift) & 0xFF) + 1];
        for (std::size_t b = 1; b < start.size(); ++b)
            start[b] += start[b - 1];
        for (const auto& item : aItems)
            other[start[(item.first >> shift) & 0xFF]++] = item;
        aItems.swap(other);
    }
}

void WalkLevels(const std::vector<TmLeanLevel>& aLevels, const std::vector<TmLeanTerm>& aTerms, int iRowCount,
    std::uint64_t iSpan, long double fCut, double fPercentThresh, Corvane::TmProgressStepper& aStepper,
    Corvane::TmEntityList<TmMWFreqSeqZ>& aKept)
{
    TmLevelWalk walk(aLevels, aTerms, iRowCount, fCut, fPercentThresh);
    if (walk.Walk(aStepper))
        walk.Emit(iSpan, aKept);
}

} // namespace Quillon::Logic::EngineDetail
