#pragma once

#include "Progress.h"
#include "UniqueRNDVarInfo.h"

#include <QStringList>

#include <cstdint>
#include <vector>

namespace Quillon::Logic {

/**
 * @brief Combines the rows of a calculation into one distribution: every choice of one bin per row is a
 * composition whose counts are the sums of the chosen bins' counts and whose weight is the product of
 * their weights; equal compositions are merged by adding their weights. One object serves one call.
 */
class TmBigLoop_RandomRowMultiplier
{
public:
    TmBigLoop_RandomRowMultiplier() = default;
    TmBigLoop_RandomRowMultiplier(const TmBigLoop_RandomRowMultiplier&) = delete;
    TmBigLoop_RandomRowMultiplier& operator=(const TmBigLoop_RandomRowMultiplier&) = delete;

    /**
     * @brief The merged product distribution, one bin per distinct composition, in order of first
     * appearance (callers sort it as they need). Weights are multiplied in row order and added in the
     * order the combinations are visited (row 0 slowest). The rows are not changed. Reports progress
     * ("Muptiplying ...") and, when the stop flag is set, returns the bins merged so far. No rows, or a
     * row without bins, give an empty result.
     * @throws Corvane::EConvertError for a bin code whose fields are not integers.
     */
    [[nodiscard]] Corvane::TmEntityList<TmBinFreq> Multiply(int iBinCodeWidth,
        const Corvane::TmEntityList<Corvane::TmEntityList<TmBinFreq>>& aRowBinFreqListCollection,
        const QStringList& sAllRNDVarList);

private:
    int BinCodeWidth = 0;
    const Corvane::TmEntityList<Corvane::TmEntityList<TmBinFreq>>* FRowBinFreqListCollection = nullptr;
    const QStringList* FAllRNDVarList = nullptr;
    std::vector<std::int32_t> FSerialRowPosArray;
    Corvane::TmProgressStepper FProgressCounter;
};

} // namespace Quillon::Logic
