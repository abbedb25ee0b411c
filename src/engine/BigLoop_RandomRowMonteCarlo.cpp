/*
 * Estimates the combined composition distribution by drawing one bin uniformly from every row per
 * sample and counting how often each resulting composition occurs. With one row, the key is the
 * drawn bin's index mapped to the first bin with the same text. With several rows, the packed
 * per-field counts of the drawn bins are added word by word. A packed key table indexes each
 * distinct key, the same index addresses hits, and the result lists one bin per key in that index
 * order.
 */
#include "BigLoop_RandomRowMonteCarlo.h"

#include "EngineSupport.h"
#include "Progress.h"
#include "Random.h"

#include <QHash>

#include <algorithm>
#include <optional>
#include <vector>

namespace Quillon::Logic {

namespace {

// One sample: progress every 1000 samples, then events, then the stop test.
bool sampleStep(int iSample)
{
    if (iSample % 1000 == 0)
        Corvane::LmProgress::ShowProgress(iSample);
    Corvane::LmProgress::ProcessPendingEvents();
    return !Corvane::LmStopFlag::IsSet();
}

} // namespace

Corvane::TmEntityList<TmBinFreq> TmBigLoop_RandomRowMonteCarlo::CreateMonteCarloSampleList(int iBinCodeWidth,
    const Corvane::TmEntityList<Corvane::TmEntityList<TmBinFreq>>& aRowBinFreqListCollection, int MonteCarloSampleCount,
    const QStringList& sAllRNDVarList)
{
    BinCodeWidth = iBinCodeWidth;
    FRowBinFreqListCollection = &aRowBinFreqListCollection;
    FAllRNDVarList = &sAllRNDVarList;
    FMonteCarloSampleCount = MonteCarloSampleCount;
    Corvane::TmEntityList<TmBinFreq> result;
    const int rows = aRowBinFreqListCollection.Count();
    if (rows == 0 || MonteCarloSampleCount <= 0)
        return result;
    // A row without bins leaves no composition to draw, so the result stays empty.
    for (const Corvane::TmEntityList<TmBinFreq>& row : aRowBinFreqListCollection)
        if (row.Count() == 0)
            return result;

    // A single row's drawn code is taken as it stands, not rewritten field by field; bins of equal text
    // count as one composition.
    std::vector<std::uint64_t> singleRowCanonical;
    std::optional<EngineDetail::TmPackedRows> packed;
    int words = 1;
    if (rows == 1) {
        const Corvane::TmEntityList<TmBinFreq>& row = aRowBinFreqListCollection[0];
        QHash<QString, std::uint64_t> firstOfText;
        for (int n = 0; n < row.Count(); ++n) {
            const QString text = row[n].BinSerial();
            auto found = firstOfText.constFind(text);
            // Bins with equal serial text map to the index of the first such bin: texts A, B, A
            // give keys 0, 1, 0, so draws of bins 0 and 2 count together.
            if (found == firstOfText.constEnd())
                found = firstOfText.insert(text, static_cast<std::uint64_t>(n));
            singleRowCanonical.push_back(*found);
        }
    } else {
        packed.emplace(aRowBinFreqListCollection, iBinCodeWidth, static_cast<int>(sAllRNDVarList.size()));
        words = packed->Words();
    }

    EngineDetail::TmPackedKeyTable FSerial_BinFreqHash(words);
    std::vector<long double> hits;
    std::size_t expected = static_cast<std::size_t>(MonteCarloSampleCount);
    // The table never holds more keys than samples, nor more than the distinct compositions the
    // rows allow, and ReserveLimit caps the reservation further.
    expected = std::min(expected,
        rows == 1 ? static_cast<std::size_t>(aRowBinFreqListCollection[0].Count()) : packed->DistinctSumBound());
    expected = std::min(expected, EngineDetail::TmPackedKeyTable::ReserveLimit);
    FSerial_BinFreqHash.Reserve(expected);
    hits.reserve(expected);
    std::vector<std::uint64_t> key(words, 0);
    std::vector<std::int64_t> rowSize(rows);
    for (int r = 0; r < rows; ++r)
        rowSize[r] = aRowBinFreqListCollection[r].Count();

    Corvane::LmProgress::InitProgress(QStringLiteral("Sampling ..."), 0, MonteCarloSampleCount);
    for (int i = 1; i <= MonteCarloSampleCount; ++i) {
        if (!sampleStep(i))
            break;
        if (rows == 1) {
            key[0] = singleRowCanonical[Corvane::LmRandom::Random(rowSize[0])];
        } else {
            const std::uint64_t* first = packed->BinKey(0, static_cast<int>(Corvane::LmRandom::Random(rowSize[0])));
            // Row 0's packed counts start the sum, and later rows add theirs word by word, so the
            // key ends as the summed field counts in packed form.
            std::copy(first, first + words, key.begin());
            for (int r = 1; r < rows; ++r) {
                const std::uint64_t* drawn = packed->BinKey(r, static_cast<int>(Corvane::LmRandom::Random(rowSize[r])));
                for (int w = 0; w < words; ++w)
                    key[w] += drawn[w];
            }
        }
        bool added = false;
        const std::uint32_t index = FSerial_BinFreqHash.FindOrAdd(key.data(), added);
        // A new key takes the next index, so hits stays aligned with the table and hits[i] counts
        // the samples of key i.
        if (added)
            hits.push_back(1.0L);
        else
            hits[index] += 1.0L;
    }
    Corvane::LmProgress::ShowProgress(-1);

    FSerial_BinFreqHash.ReleaseIndex();
    Corvane::TmEntityList<TmBinFreq>::Inner FBinFreqList;
    FBinFreqList.reserve(FSerial_BinFreqHash.Count());
    for (std::size_t i = 0; i < FSerial_BinFreqHash.Count(); ++i) {
        const std::uint64_t* sampleKey = FSerial_BinFreqHash.Key(i);
        // With one row the key is a bin index, so the code is that bin's own; with several,
        // SumToCode turns the packed sums back into a code.
        TmBinCode code = rows == 1 ? aRowBinFreqListCollection[0][static_cast<int>(sampleKey[0])].BinCode()
                                   : packed->SumToCode(sampleKey);
        FBinFreqList.push_back(std::make_unique<TmBinFreq>(std::move(code), hits[i]));
    }
    result.AssignInnerItemList(std::move(FBinFreqList));
    return result;
}

} // namespace Quillon::Logic
