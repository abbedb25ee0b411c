#include "BoundedRangeScanner.h"

#include "Definition.h"
#include "base/Constants.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <span>

namespace Quillon::Logic {

namespace {

// The bounds are sums of a few dozen products; their rounding is below 1e-13 of the magnitudes involved.
// A margin of 1e-9 of those magnitudes keeps every composition that the exact test could accept.
constexpr double RelativeMargin = 1e-9;

/** The water part of a composition's mass, water·min(N, 1): one water for any chain, none without residues. */
double waterTerm(std::int64_t iResidues, double water)
{
    return water * static_cast<double>(std::min<std::int64_t>(iResidues, 1));
}

} // namespace

void TmBoundedRangeScanner::Prepare(const Corvane::TmEntityList<TmRNDVarPara_RangeScan>& aRNDVarPara_RangeScanList,
    TmUniqueRNDVarInfo& aUniqueRNDVarInfo)
{
    FUniqueRNDVarInfo = &aUniqueRNDVarInfo;
    FWater = aUniqueRNDVarInfo.Water;
    const QStringList& names = aUniqueRNDVarInfo.GetRNDVarList();
    const auto& variables = aUniqueRNDVarInfo.RNDVarParaList;
    const int entries = aRNDVarPara_RangeScanList.Count();

    FBlocks.clear();
    double scale = FWater + std::abs(FTargetMW) + std::abs(FTargetThreshold);
    for (int i = 0; i < entries; ++i) {
        const TmRNDVarPara_RangeScan& para = aRNDVarPara_RangeScanList[i];
        const auto field = static_cast<int>(names.indexOf(para.Name));
        if (field < 0)
            throw Corvane::Exception(QStringLiteral("Random variable %1 is not in the variable list.").arg(para.Name));
        // The mass formula reads the field's variable, as decoding does.
        const TmRNDVarPara& variable = variables[field];
        TmBlock block;
        block.Entry = i;
        block.Field = field;
        block.Min = para.RangeMin;
        block.Max = para.RangeMax;
        block.ID = variable.ID;
        block.Adjusted = variable.MW - static_cast<double>(variable.ID) * FWater;
        FBlocks.push_back(block);
        scale += static_cast<double>(std::max(std::abs(block.Min), std::abs(block.Max)))
            * (std::abs(variable.MW) + std::abs(static_cast<double>(variable.ID)) * FWater);
    }
    // The heaviest blocks first: a partial choice overshoots the target soonest, and the last, lightest
    // block is the one whose counts are looked at one by one.
    std::stable_sort(FBlocks.begin(), FBlocks.end(),
        [](const TmBlock& a, const TmBlock& b) { return std::abs(a.Adjusted) > std::abs(b.Adjusted); });

    const std::size_t n = FBlocks.size();
    FRestMin.assign(n + 1, 0.0);
    FRestMax.assign(n + 1, 0.0);
    FRestResiduesMin.assign(n + 1, 0);
    FRestResiduesMax.assign(n + 1, 0);
    for (std::size_t d = n; d-- > 0;) {
        const TmBlock& b = FBlocks[d];
        const double low = static_cast<double>(b.Min) * b.Adjusted;
        const double high = static_cast<double>(b.Max) * b.Adjusted;
        FRestMin[d] = FRestMin[d + 1] + std::min(low, high);
        FRestMax[d] = FRestMax[d + 1] + std::max(low, high);
        FRestResiduesMin[d] = FRestResiduesMin[d + 1] + std::min(b.Min * b.ID, b.Max * b.ID);
        FRestResiduesMax[d] = FRestResiduesMax[d + 1] + std::max(b.Min * b.ID, b.Max * b.ID);
    }

    const double margin = scale * RelativeMargin;
    FLow = FTargetMW - FTargetThreshold - margin;
    FHigh = FTargetMW + FTargetThreshold + margin;
    // Masses or limits beyond the doubles' range leave nothing to bound with: every combination is tested.
    FPrune = std::isfinite(margin) && std::isfinite(FLow) && std::isfinite(FHigh);

    FEntryCounts.assign(static_cast<std::size_t>(entries), 0);
    FFieldCounts.assign(static_cast<std::size_t>(names.size()), 0);
    FHits.clear();

    // The lightest blocks whose combinations fit the table, when there are bounds to look them up by.
    FTailStart = static_cast<int>(n);
    double combinations = 1.0;
    while (FPrune && FTailStart > 0) {
        const TmBlock& b = FBlocks[static_cast<std::size_t>(FTailStart) - 1];
        const double size = static_cast<double>(std::max<std::int64_t>(b.Max - b.Min + 1, 0));
        if (combinations * size > FTailLimit)
            break;
        combinations *= size;
        --FTailStart;
    }
    FTail.clear();
    FTailSums.clear();
    FTailCounts.clear();
}

void TmBoundedRangeScanner::BuildTail()
{
    const auto first = static_cast<std::size_t>(FTailStart);
    const std::size_t width = FBlocks.size() - first;
    // A tail combination heavier or lighter than any branch can take is never looked up.
    const double usefulHigh = FHigh - (FRestMin[0] - FRestMin[first]) - waterTerm(FRestResiduesMin[0], FWater);
    const double usefulLow = FLow - (FRestMax[0] - FRestMax[first]) - waterTerm(FRestResiduesMax[0], FWater);
    std::vector<std::int32_t> counts(width);
    // The sums and residues of the first k tail blocks, so that a change of block k redoes only the levels below.
    std::vector<double> sums(width + 1, 0.0);
    std::vector<std::int64_t> residues(width + 1, 0);
    std::size_t combinations = 1;
    for (std::size_t k = 0; k < width; ++k) {
        const TmBlock& b = FBlocks[first + k];
        counts[k] = static_cast<std::int32_t>(b.Min);
        combinations *= static_cast<std::size_t>(b.Max - b.Min + 1);
    }
    FTail.reserve(combinations);
    FTailCounts.reserve(combinations * width);
    std::size_t changed = 0;
    for (;;) {
        for (std::size_t k = changed; k < width; ++k) {
            const TmBlock& b = FBlocks[first + k];
            sums[k + 1] = sums[k] + static_cast<double>(counts[k]) * b.Adjusted;
            residues[k + 1] = residues[k] + counts[k] * b.ID;
        }
        const double sum = sums[width];
        if (sum <= usefulHigh && sum >= usefulLow) {
            FTail.push_back({ sum, residues[width], FTailCounts.size() });
            FTailCounts.insert(FTailCounts.end(), counts.begin(), counts.end());
        }
        std::size_t k = width;
        while (k > 0 && ++counts[k - 1] > FBlocks[first + k - 1].Max) {
            counts[k - 1] = static_cast<std::int32_t>(FBlocks[first + k - 1].Min);
            --k;
        }
        if (k == 0)
            break;
        changed = k - 1;
    }
    std::sort(FTail.begin(), FTail.end(), [](const TmTailEntry& a, const TmTailEntry& b) { return a.Sum < b.Sum; });
    FTailSums.reserve(FTail.size());
    for (const TmTailEntry& entry : FTail)
        FTailSums.push_back(entry.Sum);
}

bool TmBoundedRangeScanner::VisitTail(double fPartial, std::int64_t iResidues)
{
    if (!FProgressCounter.Step())
        return false;
    const auto first = static_cast<std::size_t>(FTailStart);
    const double waterLow = waterTerm(iResidues + FRestResiduesMin[first], FWater);
    const double waterHigh = waterTerm(iResidues + FRestResiduesMax[first], FWater);
    const double low = FLow - fPartial - waterHigh;
    const double high = FHigh - fPartial - waterLow;
    const auto from = std::lower_bound(FTailSums.begin(), FTailSums.end(), low) - FTailSums.begin();
    for (auto it = FTail.begin() + from; it != FTail.end() && it->Sum <= high; ++it) {
        const double nearMass = fPartial + it->Sum + waterTerm(iResidues + it->Residues, FWater);
        if (nearMass < FLow || nearMass > FHigh)
            continue;
        if (!FProgressCounter.Step())
            return false;
        for (std::size_t k = first; k < FBlocks.size(); ++k)
            SetCount(FBlocks[k], FTailCounts[it->Counts + (k - first)]);
        TestLeaf();
    }
    return true;
}

TmHashedStringList TmBoundedRangeScanner::ScanCombinatorial(int iBinCodeWidth,
    const Corvane::TmEntityList<TmRNDVarPara_RangeScan>& aRNDVarPara_RangeScanList, double targetThreshold,
    double targetMW, TmUniqueRNDVarInfo& aUniqueRNDVarInfo)
{
    FTargetMW = targetMW;
    FTargetThreshold = targetThreshold;
    Prepare(aRNDVarPara_RangeScanList, aUniqueRNDVarInfo);

    Corvane::LmProgress::InitProgress(QStringLiteral("Scanning ..."), 0, 1000000);
    FProgressCounter = Corvane::TmProgressStepper();
    // A negative or undefined tolerance accepts nothing, and an empty range leaves nothing to test.
    const bool possible = !FBlocks.empty() && targetThreshold >= 0 && !std::isnan(targetMW)
        && std::all_of(FBlocks.begin(), FBlocks.end(), [](const TmBlock& b) { return b.Min <= b.Max; });
    if (possible) {
        if (FTailStart < static_cast<int>(FBlocks.size()))
            BuildTail();
        Visit(0, 0.0, 0);
    }
    TmHashedStringList result = Collect(iBinCodeWidth);
    Corvane::LmProgress::ShowProgress(-1);
    return result;
}

void TmBoundedRangeScanner::CountWindow(
    int iDepth, double fPartial, std::int64_t iResidues, std::int64_t& iFirst, std::int64_t& iLast) const
{
    const TmBlock& b = FBlocks[iDepth];
    iFirst = b.Min;
    iLast = b.Max;
    if (!FPrune)
        return;
    // The water part of any completion lies between its values at the fewest and the most residues possible.
    const double waterLow = waterTerm(iResidues + FRestResiduesMin[iDepth], FWater);
    const double waterHigh = waterTerm(iResidues + FRestResiduesMax[iDepth], FWater);
    // A count c can lead into the window only if below ≤ c·Adjusted ≤ above.
    const double above = FHigh - fPartial - FRestMin[iDepth + 1] - waterLow;
    const double below = FLow - fPartial - FRestMax[iDepth + 1] - waterHigh;
    if (b.Adjusted == 0.0) {
        if (!(below <= 0.0 && 0.0 <= above))
            iLast = iFirst - 1;
        return;
    }
    double low = below / b.Adjusted;
    double high = above / b.Adjusted;
    if (b.Adjusted < 0.0)
        std::swap(low, high);
    // One count more on each side absorbs the rounding of the quotients.
    low = std::ceil(low) - 1.0;
    high = std::floor(high) + 1.0;
    if (low > static_cast<double>(b.Max) || high < static_cast<double>(b.Min)) {
        iLast = iFirst - 1;
        return;
    }
    if (low > static_cast<double>(b.Min))
        iFirst = static_cast<std::int64_t>(low);
    if (high < static_cast<double>(b.Max))
        iLast = static_cast<std::int64_t>(high);
}

bool TmBoundedRangeScanner::Visit(int iDepth, double fPartial, std::int64_t iResidues)
{
    if (iDepth == FTailStart)
        return VisitTail(fPartial, iResidues);
    const TmBlock& b = FBlocks[iDepth];
    const bool last = iDepth + 1 == static_cast<int>(FBlocks.size());
    std::int64_t first = 0;
    std::int64_t final = 0;
    CountWindow(iDepth, fPartial, iResidues, first, final);
    for (std::int64_t c = first; c <= final; ++c) {
        if (!FProgressCounter.Step())
            return false;
        SetCount(b, static_cast<std::int32_t>(c));
        const double partial = fPartial + static_cast<double>(c) * b.Adjusted;
        const std::int64_t residues = iResidues + c * b.ID;
        if (!last) {
            if (!Visit(iDepth + 1, partial, residues))
                return false;
            continue;
        }
        // A quick look first; only a combination near the window is weighed with the exact formula.
        const double nearMass = partial + waterTerm(residues, FWater);
        if (FPrune && (nearMass < FLow || nearMass > FHigh))
            continue;
        TestLeaf();
    }
    return true;
}

void TmBoundedRangeScanner::TestLeaf()
{
    const double mass = FUniqueRNDVarInfo->CountArrayToMW(FFieldCounts);
    if (!(std::abs(mass - FTargetMW) <= FTargetThreshold))
        return;
    if (FHits.size() / std::max<std::size_t>(FEntryCounts.size(), 1) >= static_cast<std::size_t>(MaxCompositions))
        throw Corvane::Exception(
            QStringLiteral("More than %1 compositions match the target; narrow the threshold or the block ranges.")
                .arg(MaxCompositions));
    FHits.insert(FHits.end(), FEntryCounts.begin(), FEntryCounts.end());
}

TmHashedStringList TmBoundedRangeScanner::Collect(int iBinCodeWidth)
{
    const std::size_t entries = FEntryCounts.size();
    TmHashedStringList result;
    if (entries == 0)
        return result;
    const std::size_t hits = FHits.size() / entries;
    // The full scan counts up block by block in list order, so it meets the combinations in the
    // lexicographic order of their counts.
    std::vector<std::size_t> order(hits);
    std::iota(order.begin(), order.end(), std::size_t { 0 });
    const auto countsOf = [this, entries](std::size_t hit) {
        return std::span<const std::int32_t>(FHits.data() + hit * entries, entries);
    };
    // While every combination has its own number below 2^64, counted in mixed radix over the ranges,
    // that number sorts as the counts do.
    std::vector<std::int64_t> low(entries);
    std::vector<std::uint64_t> size(entries);
    std::vector<std::uint64_t> weight(entries);
    for (const TmBlock& b : FBlocks) {
        low[static_cast<std::size_t>(b.Entry)] = b.Min;
        size[static_cast<std::size_t>(b.Entry)] = static_cast<std::uint64_t>(b.Max - b.Min + 1);
    }
    unsigned __int128 place = 1;
    for (std::size_t i = entries; i-- > 0 && place <= std::numeric_limits<std::uint64_t>::max();) {
        weight[i] = static_cast<std::uint64_t>(place);
        place *= size[i];
    }
    if (place <= std::numeric_limits<std::uint64_t>::max()) {
        std::vector<std::pair<std::uint64_t, std::size_t>> keyed(hits);
        for (std::size_t h = 0; h < hits; ++h) {
            std::uint64_t key = 0;
            const auto counts = countsOf(h);
            for (std::size_t i = 0; i < entries; ++i)
                key += static_cast<std::uint64_t>(counts[i] - low[i]) * weight[i];
            keyed[h] = { key, h };
        }
        std::sort(keyed.begin(), keyed.end());
        for (std::size_t h = 0; h < hits; ++h)
            order[h] = keyed[h].second;
    } else {
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            const auto x = countsOf(a);
            const auto y = countsOf(b);
            return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end());
        });
    }

    // Blocks of one name share a field, so different combinations can make one code; it is listed where
    // the full scan first meets it.
    QSet<QByteArray> seen;
    bool sharedFields = false;
    {
        std::vector<bool> used(FFieldCounts.size(), false);
        for (const TmBlock& b : FBlocks) {
            sharedFields = sharedFields || used[b.Field];
            used[b.Field] = true;
        }
    }
    std::vector<std::int32_t> fields(FFieldCounts.size());
    for (const std::size_t hit : order) {
        std::fill(fields.begin(), fields.end(), 0);
        const auto counts = countsOf(hit);
        for (const TmBlock& b : FBlocks)
            fields[b.Field] += counts[b.Entry];
        if (sharedFields) {
            const QByteArray key(reinterpret_cast<const char*>(fields.data()),
                static_cast<qsizetype>(fields.size() * sizeof(std::int32_t)));
            if (seen.contains(key))
                continue;
            seen.insert(key);
        }
        result.AppendNew(TmBinCode(fields, iBinCodeWidth));
    }
    return result;
}

} // namespace Quillon::Logic
