#include "BigLoop_RandomRowMultiplier.h"

#include "EngineSupport.h"

#include <algorithm>

namespace Quillon::Logic {

Corvane::TmEntityList<TmBinFreq> TmBigLoop_RandomRowMultiplier::Multiply(int iBinCodeWidth,
    const Corvane::TmEntityList<Corvane::TmEntityList<TmBinFreq>>& aRowBinFreqListCollection,
    const QStringList& sAllRNDVarList)
{
    BinCodeWidth = iBinCodeWidth;
    FRowBinFreqListCollection = &aRowBinFreqListCollection;
    FAllRNDVarList = &sAllRNDVarList;
    Corvane::TmEntityList<TmBinFreq> result;
    const int rows = aRowBinFreqListCollection.Count();
    if (rows == 0)
        return result;

    // Compositions travel as packed integer keys; the code texts are written only for the result.
    const EngineDetail::TmPackedRows packed(
        aRowBinFreqListCollection, iBinCodeWidth, static_cast<int>(sAllRNDVarList.size()));
    const int words = packed.Words();
    std::vector<std::vector<long double>> rowFreq(rows);
    for (int r = 0; r < rows; ++r)
        for (const TmBinFreq& bin : aRowBinFreqListCollection[r])
            rowFreq[r].push_back(bin.Freq);

    // The merging dictionary: key number -> summed weight. When no two combinations can meet (the element
    // rows of a molecule), each combination is final as it is visited and goes straight into the result,
    // in the same order the dictionary would have given.
    const bool merging = !packed.SumsAreDistinct();
    const std::size_t expected = std::min(packed.DistinctSumBound(), EngineDetail::TmPackedKeyTable::ReserveLimit);
    EngineDetail::TmPackedKeyTable FSerial_BinFreqHash(words);
    std::vector<long double> mergedFreq;
    Corvane::TmEntityList<TmBinFreq>::Inner FBinFreqList;
    if (merging) {
        FSerial_BinFreqHash.Reserve(expected);
        mergedFreq.reserve(expected);
    } else {
        FBinFreqList.reserve(expected);
    }

    Corvane::LmProgress::InitProgress(QStringLiteral("Muptiplying ..."), 0, 1000000);
    FProgressCounter = Corvane::TmProgressStepper();
    FSerialRowPosArray.assign(rows, 0);

    // Running sums of the chosen bins down to each row: prefixKey[i] and prefixFreq[i] cover rows 0..i.
    std::vector<std::uint64_t> prefixKey(static_cast<std::size_t>(rows) * words, 0);
    std::vector<long double> prefixFreq(rows, 0.0L);
    std::vector<std::int32_t> next(rows, 0);
    int depth = 0;
    while (depth >= 0) {
        if (next[depth] >= packed.BinCount(depth)) {
            --depth;
            continue;
        }
        const std::int32_t n = next[depth]++;
        if (!FProgressCounter.Step()) {
            --depth;
            continue;
        }
        FSerialRowPosArray[depth] = n;
        const std::uint64_t* binKey = packed.BinKey(depth, n);
        std::uint64_t* key = prefixKey.data() + static_cast<std::size_t>(depth) * words;
        if (depth == 0) {
            std::copy(binKey, binKey + words, key);
            prefixFreq[0] = 1.0L * rowFreq[0][n];
        } else {
            const std::uint64_t* above = key - words;
            for (int w = 0; w < words; ++w)
                key[w] = above[w] + binKey[w];
            prefixFreq[depth] = prefixFreq[depth - 1] * rowFreq[depth][n];
        }
        if (depth < rows - 1) {
            ++depth;
            next[depth] = 0;
            continue;
        }
        if (!merging) {
            FBinFreqList.push_back(std::make_unique<TmBinFreq>(packed.SumToCode(key), prefixFreq[depth]));
            continue;
        }
        bool added = false;
        const std::uint32_t index = FSerial_BinFreqHash.FindOrAdd(key, added);
        if (added)
            mergedFreq.push_back(prefixFreq[depth]);
        else
            mergedFreq[index] += prefixFreq[depth];
    }
    Corvane::LmProgress::ShowProgress(-1);

    FSerial_BinFreqHash.ReleaseIndex();
    FBinFreqList.reserve(FBinFreqList.size() + FSerial_BinFreqHash.Count());
    for (std::size_t i = 0; i < FSerial_BinFreqHash.Count(); ++i)
        FBinFreqList.push_back(
            std::make_unique<TmBinFreq>(packed.SumToCode(FSerial_BinFreqHash.Key(i)), mergedFreq[i]));
    result.AssignInnerItemList(std::move(FBinFreqList));
    return result;
}

} // namespace Quillon::Logic
