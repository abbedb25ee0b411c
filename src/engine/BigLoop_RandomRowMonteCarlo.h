#pragma once

#include "UniqueRNDVarInfo.h"

#include <QStringList>

namespace Quillon::Logic {

/**
 * @brief Estimates the product distribution of the rows by sampling: each sample draws one bin from every
 * row with equal chance (the bins' weights are not used) and counts the combined composition. One object
 * serves one call.
 */
class TmBigLoop_RandomRowMonteCarlo
{
public:
    TmBigLoop_RandomRowMonteCarlo() = default;
    TmBigLoop_RandomRowMonteCarlo(const TmBigLoop_RandomRowMonteCarlo&) = delete;
    TmBigLoop_RandomRowMonteCarlo& operator=(const TmBigLoop_RandomRowMonteCarlo&) = delete;

    /**
     * @brief One bin per composition drawn, in order of first appearance, whose Freq is the number of
     * samples that produced it (not normalised). With a single row the drawn codes are kept as they are;
     * with more, the codes are summed field by field. Reports progress ("Sampling ...") and, when the stop
     * flag is set, returns the bins counted so far. No rows, a row without bins or no samples give an
     * empty result.
     * @throws Corvane::EConvertError for a bin code whose fields are not integers.
     */
    [[nodiscard]] Corvane::TmEntityList<TmBinFreq> CreateMonteCarloSampleList(int iBinCodeWidth,
        const Corvane::TmEntityList<Corvane::TmEntityList<TmBinFreq>>& aRowBinFreqListCollection,
        int MonteCarloSampleCount, const QStringList& sAllRNDVarList);

private:
    int BinCodeWidth = 0;
    const Corvane::TmEntityList<Corvane::TmEntityList<TmBinFreq>>* FRowBinFreqListCollection = nullptr;
    const QStringList* FAllRNDVarList = nullptr;
    int FMonteCarloSampleCount = 0;
};

} // namespace Quillon::Logic
