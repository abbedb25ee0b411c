#pragma once

#include "EngineSupport.h"
#include "HashedStringList.h"
#include "Progress.h"
#include "UniqueRNDVarInfo.h"

#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace Quillon::Logic {

/**
 * @brief Finds the count combinations of building blocks, each between its RangeMin and RangeMax, whose
 * mass lies within a tolerance of a target mass: by trying every combination or by random sampling.
 * Accepted compositions are count codes over the unique-variable set's list. One object serves one call.
 */
class TmBigLoop_RandomRowRangeScanner
{
public:
    TmBigLoop_RandomRowRangeScanner() = default;
    TmBigLoop_RandomRowRangeScanner(const TmBigLoop_RandomRowRangeScanner&) = delete;
    TmBigLoop_RandomRowRangeScanner& operator=(const TmBigLoop_RandomRowRangeScanner&) = delete;

    /**
     * @brief Tries every combination (the product of the range sizes; none when a range is empty) and
     * lists each accepted code once, in the order found. A combination is accepted when
     * |mass − targetMW| <= targetThreshold, the mass being that of TmUniqueRNDVarInfo::CountArrayToMW.
     * Reports progress ("Scanning ...") and, when the stop flag is set, returns the codes found so far.
     * @throws Corvane::Exception when a block's name is not in the unique-variable set.
     */
    [[nodiscard]] TmHashedStringList ScanCombinatorial(int iBinCodeWidth,
        const Corvane::TmEntityList<TmRNDVarPara_RangeScan>& aRNDVarPara_RangeScanList, double targetThreshold,
        double targetMW, TmUniqueRNDVarInfo& aUniqueRNDVarInfo);

    /**
     * @brief Tests MonteCarloSampleCount random combinations, each block's count drawn uniformly from its
     * range, and lists each accepted code once. A block with RangeMax < RangeMin has no possible count, so
     * nothing is accepted then. Reports progress ("Sampling ...") and stops like ScanCombinatorial.
     * @throws Corvane::Exception when a block's name is not in the unique-variable set.
     */
    [[nodiscard]] TmHashedStringList ScanMonteCarlo(int iBinCodeWidth,
        const Corvane::TmEntityList<TmRNDVarPara_RangeScan>& aRNDVarPara_RangeScanList, int MonteCarloSampleCount,
        double targetThreshold, double targetMW, TmUniqueRNDVarInfo& aUniqueRNDVarInfo);

private:
    /** @brief Ends the progress display and hands over the accepted codes, leaving the scanner empty. */
    TmHashedStringList TakeResult();
    void Prepare(int iBinCodeWidth, const Corvane::TmEntityList<TmRNDVarPara_RangeScan>& aRNDVarPara_RangeScanList,
        double targetThreshold, double targetMW, TmUniqueRNDVarInfo& aUniqueRNDVarInfo);
    void TestCombination();

    int FBinCodeWidth = 0;
    const Corvane::TmEntityList<TmRNDVarPara_RangeScan>* FRNDVarPara_RangeScanList = nullptr;
    const QStringList* FAllRNDVarList = nullptr;
    const TmUniqueRNDVarInfo* FUniqueRNDVarInfo = nullptr;
    std::vector<std::int32_t> FSerialRowRNDVarCountArray;
    std::vector<std::int32_t> FSerialAllRNDVarCountArray;
    TmHashedStringList FBinSerialHash;
    std::vector<std::int32_t> FRNDVarNameToAllRNDVarIndexMapArray;
    int FMonteCarloSampleCount = 0;
    double FTargetMW = 0.0;
    double FTargetThreshold = 0.0;
    Corvane::TmProgressStepper FProgressCounter;

    // Masses and kinds of the unique variables, read once; and the accepted compositions as packed keys,
    // so that a repeated hit is recognised without writing its text.
    std::vector<double> FMW;
    std::vector<std::int8_t> FID;
    double FWater = WaterMW;
    std::vector<std::int64_t> FFieldLow;
    EngineDetail::TmCountPacker FPacker;
    std::optional<EngineDetail::TmPackedKeyTable> FAccepted;
    std::vector<std::uint64_t> FValues;
    std::vector<std::uint64_t> FKey;
};

} // namespace Quillon::Logic
