/*
 * Finds compositions whose mass lies within a threshold of a target by choosing a count for each
 * block of a variable. It either tries every count from each block's minimum to maximum, or draws
 * random counts per sample. Both scans first call Prepare, which maps each block to its field in
 * the variable list, copies masses and IDs, and sizes a packer by each field's possible range.
 * TestCombination records a passing combination's bin code once per distinct field counts, and
 * TakeResult hands the codes over.
 */
#include "BigLoop_RandomRowRangeScanner.h"

#include "Definition.h"
#include "Random.h"

#include <algorithm>
#include <cmath>

namespace Quillon::Logic {

void TmBigLoop_RandomRowRangeScanner::Prepare(int iBinCodeWidth,
    const Corvane::TmEntityList<TmRNDVarPara_RangeScan>& aRNDVarPara_RangeScanList, double targetThreshold,
    double targetMW, TmUniqueRNDVarInfo& aUniqueRNDVarInfo)
{
    FBinCodeWidth = iBinCodeWidth;
    FRNDVarPara_RangeScanList = &aRNDVarPara_RangeScanList;
    FUniqueRNDVarInfo = &aUniqueRNDVarInfo;
    FTargetThreshold = targetThreshold;
    FTargetMW = targetMW;
    FBinSerialHash.Clear();
    FAllRNDVarList = &aUniqueRNDVarInfo.GetRNDVarList();

    const int blocks = aRNDVarPara_RangeScanList.Count();
    const auto fields = static_cast<int>(FAllRNDVarList->size());
    FSerialRowRNDVarCountArray.assign(blocks, 0);
    FSerialAllRNDVarCountArray.assign(fields, 0);
    FRNDVarNameToAllRNDVarIndexMapArray.assign(blocks, 0);
    for (int i = 0; i < blocks; ++i) {
        const QString& name = aRNDVarPara_RangeScanList[i].Name;
        // A block's field is found by its name; several blocks may share one field, and their
        // counts add up there.
        FRNDVarNameToAllRNDVarIndexMapArray[i] = static_cast<std::int32_t>(FAllRNDVarList->indexOf(name));
        if (FRNDVarNameToAllRNDVarIndexMapArray[i] < 0)
            throw Corvane::Exception(QStringLiteral("Random variable %1 is not in the variable list.").arg(name));
    }

    FMW.clear();
    FID.clear();
    FWater = aUniqueRNDVarInfo.Water;
    for (const TmRNDVarPara& para : aUniqueRNDVarInfo.RNDVarParaList) {
        FMW.push_back(para.MW);
        FID.push_back(para.ID);
    }

    // Every count of a field lies between the sums of its blocks' minima and maxima.
    FFieldLow.assign(fields, 0);
    std::vector<std::uint64_t> spans(fields, 0);
    for (int i = 0; i < blocks; ++i) {
        const TmRNDVarPara_RangeScan& block = aRNDVarPara_RangeScanList[i];
        const int field = FRNDVarNameToAllRNDVarIndexMapArray[i];
        // Two blocks on one field with ranges 1..3 and 0..2 give a lowest count of 1 and a span of
        // 2 + 2 = 4, so each count minus 1 fits in 0..4; an inverted range adds no span.
        FFieldLow[field] += block.RangeMin;
        spans[field]
            += static_cast<std::uint64_t>(std::max<std::int64_t>(0, std::int64_t { block.RangeMax } - block.RangeMin));
    }
    FPacker = EngineDetail::TmCountPacker(spans);
    // The dedup table and key buffer are sized by the packer's word count, so they are rebuilt
    // after FPacker.
    FAccepted.emplace(FPacker.Words());
    FValues.assign(fields, 0);
    FKey.assign(FPacker.Words(), 0);
}

void TmBigLoop_RandomRowRangeScanner::TestCombination()
{
    const double mass = EngineDetail::MassOfCounts(
        FSerialAllRNDVarCountArray.data(), static_cast<int>(std::min(FSerialAllRNDVarCountArray.size(), FMW.size())),
        [this](int i) { return FMW[i]; }, [this](int i) { return FID[i]; }, FWater);
    // Written as a negated <= so that a NaN mass fails the test.
    if (!(std::abs(mass - FTargetMW) <= FTargetThreshold))
        return;
    for (std::size_t f = 0; f < FValues.size(); ++f)
        FValues[f] = static_cast<std::uint64_t>(FSerialAllRNDVarCountArray[f] - FFieldLow[f]);
    FPacker.Pack(FValues.data(), FKey.data());
    bool added = false;
    FAccepted->FindOrAdd(FKey.data(), added);
    // Only the first combination with given field totals is recorded, so different block splits of
    // the same totals give one code.
    if (added)
        FBinSerialHash.AppendNew(TmBinCode(FSerialAllRNDVarCountArray, FBinCodeWidth));
}

TmHashedStringList TmBigLoop_RandomRowRangeScanner::ScanCombinatorial(int iBinCodeWidth,
    const Corvane::TmEntityList<TmRNDVarPara_RangeScan>& aRNDVarPara_RangeScanList, double targetThreshold,
    double targetMW, TmUniqueRNDVarInfo& aUniqueRNDVarInfo)
{
    Prepare(iBinCodeWidth, aRNDVarPara_RangeScanList, targetThreshold, targetMW, aUniqueRNDVarInfo);
    const int blocks = aRNDVarPara_RangeScanList.Count();

    Corvane::LmProgress::InitProgress(QStringLiteral("Scanning ..."), 0, 1000000);
    FProgressCounter = Corvane::TmProgressStepper();
    if (blocks > 0) {
        // The recursion over the blocks unrolled onto an explicit stack; each count tried at any depth is
        // one step. The field counts follow the block counts incrementally.
        std::vector<std::int64_t> next(blocks, 0);
        int depth = 0;
        // Each depth starts at its block's minimum, and a depth whose next count passes the
        // maximum is exhausted and returns to the one above.
        next[0] = aRNDVarPara_RangeScanList[0].RangeMin;
        while (depth >= 0) {
            if (next[depth] > aRNDVarPara_RangeScanList[depth].RangeMax) {
                --depth;
                continue;
            }
            const auto count = static_cast<std::int32_t>(next[depth]++);
            // A refused step backs out of this depth like an exhausted one.
            if (!FProgressCounter.Step()) {
                --depth;
                continue;
            }
            // The field changes by the difference from the count this block held before, so
            // nothing is recomputed: a block going back from its maximum 3 to its minimum 1 on
            // re-entry subtracts 2.
            FSerialAllRNDVarCountArray[FRNDVarNameToAllRNDVarIndexMapArray[depth]]
                += count - FSerialRowRNDVarCountArray[depth];
            FSerialRowRNDVarCountArray[depth] = count;
            if (depth < blocks - 1) {
                ++depth;
                next[depth] = aRNDVarPara_RangeScanList[depth].RangeMin;
            } else {
                TestCombination();
            }
        }
    }
    return TakeResult();
}

TmHashedStringList TmBigLoop_RandomRowRangeScanner::TakeResult()
{
    Corvane::LmProgress::ShowProgress(-1);
    // The dedup table is dropped here, and Prepare rebuilds it before the next scan.
    FAccepted.reset();
    TmHashedStringList result = std::move(FBinSerialHash);
    FBinSerialHash.Clear();
    return result;
}

TmHashedStringList TmBigLoop_RandomRowRangeScanner::ScanMonteCarlo(int iBinCodeWidth,
    const Corvane::TmEntityList<TmRNDVarPara_RangeScan>& aRNDVarPara_RangeScanList, int MonteCarloSampleCount,
    double targetThreshold, double targetMW, TmUniqueRNDVarInfo& aUniqueRNDVarInfo)
{
    Prepare(iBinCodeWidth, aRNDVarPara_RangeScanList, targetThreshold, targetMW, aUniqueRNDVarInfo);
    FMonteCarloSampleCount = MonteCarloSampleCount;
    const int blocks = aRNDVarPara_RangeScanList.Count();
    // A block without any possible count leaves nothing to sample.
    bool possible = blocks > 0;
    for (const TmRNDVarPara_RangeScan& block : aRNDVarPara_RangeScanList)
        possible = possible && block.RangeMin <= block.RangeMax;

    Corvane::LmProgress::InitProgress(QStringLiteral("Sampling ..."), 0, MonteCarloSampleCount);
    for (int i = 1; possible && i <= MonteCarloSampleCount; ++i) {
        if (i % 1000 == 0)
            Corvane::LmProgress::ShowProgress(i);
        Corvane::LmProgress::ProcessPendingEvents();
        if (Corvane::LmStopFlag::IsSet())
            break;
        // Each sample rebuilds the field counts from zero, since every block draws afresh.
        std::fill(FSerialAllRNDVarCountArray.begin(), FSerialAllRNDVarCountArray.end(), 0);
        for (int b = 0; b < blocks; ++b) {
            const TmRNDVarPara_RangeScan& block = aRNDVarPara_RangeScanList[b];
            const std::int64_t size = std::int64_t { block.RangeMax } - block.RangeMin + 1;
            // The size counts the values from minimum to maximum, computed in 64 bits so the
            // subtraction cannot overflow.
            FSerialRowRNDVarCountArray[b] = static_cast<std::int32_t>(block.RangeMin + Corvane::LmRandom::Random(size));
            if (FSerialRowRNDVarCountArray[b] != 0)
                FSerialAllRNDVarCountArray[FRNDVarNameToAllRNDVarIndexMapArray[b]] += FSerialRowRNDVarCountArray[b];
        }
        TestCombination();
    }
    return TakeResult();
}

} // namespace Quillon::Logic
