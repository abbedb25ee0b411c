#pragma once

#include "Progress.h"
#include "engine/HashedStringList.h"
#include "engine/UniqueRNDVarInfo.h"

#include <QStringList>

#include <cstdint>
#include <vector>

namespace Quillon::Logic {

/**
 * @brief The exhaustive composition scan without its waste: the same accepted codes, in the same order, as
 * TmBigLoop_RandomRowRangeScanner::ScanCombinatorial, found by a depth-first visit that leaves a partial
 * choice of counts as soon as no completion of it can come near the target.
 *
 * A composition's mass is Σ c·MW − (N − 1)·water for N > 1 residues, which is Σ c·(MW − ID·water) +
 * water·min(N, 1); both parts have simple bounds over the counts still open, so a branch is left when its
 * bounds miss the target window. The combinations of the lightest blocks are worked out once and sorted
 * by mass, so that the last levels of the visit are a look-up of the masses that complete a branch. The
 * bounds allow for rounding with a wide margin, and every composition that is not left out is decided by
 * the very mass formula and tolerance test of the full scan.
 * One object serves one call.
 */
class TmBoundedRangeScanner
{
public:
    /** @brief The most compositions a scan gathers; beyond it the scan gives up with an error. */
    static constexpr int MaxCompositions = 1000000;
    /** @brief The most combinations of the lightest blocks that are worked out ahead into a sorted table. */
    static constexpr int DefaultTailCombinations = 8192;

    /**
     * @param iTailCombinations the most combinations of the lightest blocks to tabulate ahead; 0 visits
     * every block one by one.
     */
    explicit TmBoundedRangeScanner(int iTailCombinations = DefaultTailCombinations)
        : FTailLimit(iTailCombinations)
    {
    }
    TmBoundedRangeScanner(const TmBoundedRangeScanner&) = delete;
    TmBoundedRangeScanner& operator=(const TmBoundedRangeScanner&) = delete;

    /**
     * @brief Lists the codes of every combination whose mass m has |m − targetMW| <= targetThreshold, each
     * once, in the order the full scan finds them. Reports progress ("Scanning ...") and, when the stop
     * flag is set, returns the codes found so far.
     * @throws Corvane::Exception when a block's name is not in the unique-variable set, or when more than
     * MaxCompositions combinations match.
     */
    [[nodiscard]] TmHashedStringList ScanCombinatorial(int iBinCodeWidth,
        const Corvane::TmEntityList<TmRNDVarPara_RangeScan>& aRNDVarPara_RangeScanList, double targetThreshold,
        double targetMW, TmUniqueRNDVarInfo& aUniqueRNDVarInfo);

private:
    /** @brief One block as the visit sees it: its field, its range and its share of the mass formula. */
    struct TmBlock
    {
        int Entry = 0; // position in the range list
        int Field = 0; // position in the unique-variable list
        std::int64_t Min = 0;
        std::int64_t Max = 0;
        double Adjusted = 0.0; // MW − ID·water
        std::int64_t ID = 0;
    };

    void Prepare(const Corvane::TmEntityList<TmRNDVarPara_RangeScan>& aRNDVarPara_RangeScanList,
        TmUniqueRNDVarInfo& aUniqueRNDVarInfo);
    /** @return false when the stop flag ended the visit. */
    bool Visit(int iDepth, double fPartial, std::int64_t iResidues);
    /** @brief The counts of block iDepth that can still lead to the window, widened against rounding. */
    void CountWindow(
        int iDepth, double fPartial, std::int64_t iResidues, std::int64_t& iFirst, std::int64_t& iLast) const;
    /** @brief Tabulates the combinations of the blocks from FTailStart on, sorted by their mass share. */
    void BuildTail();
    /** @return false when the stop flag ended the look-up. */
    bool VisitTail(double fPartial, std::int64_t iResidues);
    /** @brief Sets the count of a block, keeping its field's count in step. */
    void SetCount(const TmBlock& aBlock, std::int32_t iCount)
    {
        FFieldCounts[aBlock.Field] += iCount - FEntryCounts[aBlock.Entry];
        FEntryCounts[aBlock.Entry] = iCount;
    }
    void TestLeaf();
    TmHashedStringList Collect(int iBinCodeWidth);

    const TmUniqueRNDVarInfo* FUniqueRNDVarInfo = nullptr;
    // The water of a peptide bond, as the variables' masses have it.
    double FWater = WaterMW;
    std::vector<TmBlock> FBlocks; // in visiting order
    std::vector<double> FRestMin; // bounds of Σ c·Adjusted over blocks from depth d on
    std::vector<double> FRestMax;
    std::vector<std::int64_t> FRestResiduesMin; // bounds of Σ c·ID over blocks from depth d on
    std::vector<std::int64_t> FRestResiduesMax;
    std::vector<std::int32_t> FEntryCounts; // the counts of the current combination, in range-list order
    std::vector<std::int32_t> FFieldCounts;
    std::vector<std::int32_t> FHits; // the accepted combinations' entry counts, one after the other
    /** @brief One combination of the tabulated blocks: its share Σ c·Adjusted, its residues and its counts. */
    struct TmTailEntry
    {
        double Sum = 0.0;
        std::int64_t Residues = 0;
        std::size_t Counts = 0; // where its counts start in FTailCounts
    };
    int FTailLimit;
    int FTailStart = 0; // the first tabulated block in visiting order
    std::vector<TmTailEntry> FTail;
    std::vector<double> FTailSums; // the entries' sums once more, side by side for the look-up
    std::vector<std::int32_t> FTailCounts;
    double FLow = 0.0; // the window, widened by the margin
    double FHigh = 0.0;
    double FTargetMW = 0.0;
    double FTargetThreshold = 0.0;
    bool FPrune = true;
    Corvane::TmProgressStepper FProgressCounter;
};

} // namespace Quillon::Logic
