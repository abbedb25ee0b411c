/*
 * Enumerates every multiset of r site choices among k alternatives by walking non-decreasing
 * position sequences on an explicit stack. Each multiset becomes one bin: its code counts the
 * alternatives over the all-variable list, and its frequency is the multinomial coefficient.
 * GetRNDRowPascalTriangle sets up the state and the caches and drives the walk; EmitBin turns the
 * current positions into one appended bin.
 */
#include "BigLoop_RandomRowRepeater.h"

#include "Definition.h"

#include <algorithm>

namespace Quillon::Logic {

namespace {
// Up to this repeat every binomial of the row is kept in a dense table.
constexpr int DenseBinomialRepeat = 256;
} // namespace

// Multiplies in i and divides by the matching factors of n! and (m − n)! at each step, so the
// value stays near the result instead of ever holding m!. Example C(4, 2): 1, then 1·2/(2·2) =
// 0.5, then 0.5·3 = 1.5, then 1.5·4 = 6.
long double TmBigLoop_RandomRowRepeater::Binomial(int m, int n)
{
    long double result = 1.0L;
    for (int i = 1; i <= m; ++i) {
        const std::int64_t y = n >= i ? i : 1;
        const std::int64_t z = m - n >= i ? i : 1;
        result = result * static_cast<long double>(i) / static_cast<long double>(y * z);
    }
    return result;
}

long double TmBigLoop_RandomRowRepeater::CachedBinomial(int m, int n)
{
    if (!FBinomialTable.empty()) {
        // Index m·(r + 1) + n stays inside the table because EmitBin only asks with m ≤ r and n ≤
        // m; −1 marks an entry not yet computed, as no binomial is negative.
        long double& entry = FBinomialTable[static_cast<std::size_t>(m) * (FCurrRowRepeat + 1) + n];
        if (entry < 0)
            entry = Binomial(m, n);
        return entry;
    }
    const std::uint64_t key = (static_cast<std::uint64_t>(m) << 32) | static_cast<std::uint32_t>(n);
    const auto found = FBinomialCache.find(key);
    if (found != FBinomialCache.end())
        return found->second;
    return FBinomialCache.emplace(key, Binomial(m, n)).first->second;
}

Corvane::TmEntityList<TmBinFreq> TmBigLoop_RandomRowRepeater::GetRNDRowPascalTriangle(
    int BinCodeWidth, int CurrRowRepeat, const QStringList& lstRNDVar, const QStringList& lstRowRNDVar)
{
    FBinCodeWidth = BinCodeWidth;
    FCurrRowRepeat = CurrRowRepeat;
    FAllRNDVarList = &lstRNDVar;
    FRowRNDVarList = &lstRowRNDVar;
    FBinFreqList.clear();

    const auto alternatives = static_cast<int>(lstRowRNDVar.size());
    // The map is built, and a missing name throws, even when the row then turns out empty.
    FSerialRowRNDVarToAllRNDVarMapArray.assign(alternatives, 0);
    for (int i = 0; i < alternatives; ++i) {
        FSerialRowRNDVarToAllRNDVarMapArray[i] = static_cast<std::int32_t>(lstRNDVar.indexOf(lstRowRNDVar[i]));
        if (FSerialRowRNDVarToAllRNDVarMapArray[i] < 0)
            throw Corvane::Exception(
                QStringLiteral("Random variable %1 is not in the variable list.").arg(lstRowRNDVar[i]));
    }
    Corvane::TmEntityList<TmBinFreq> result;
    if (CurrRowRepeat < 1 || alternatives == 0)
        return result;

    FSerialRowRNDVarPosArray.assign(CurrRowRepeat, 0);
    FSerialRowRNDVarCountArray.assign(alternatives, 0);
    FSerialAllRNDVarCountArray.assign(lstRNDVar.size(), 0);
    FBinomialCache.clear();
    // A dense table needs (r + 1)² entries, so it is kept only for r up to 256; larger rows use
    // the hash map.
    if (CurrRowRepeat <= DenseBinomialRepeat)
        FBinomialTable.assign(static_cast<std::size_t>(CurrRowRepeat + 1) * (CurrRowRepeat + 1), -1.0L);
    else
        FBinomialTable.clear();

    Corvane::LmProgress::InitProgress(QStringLiteral("Looping ..."), 0, 1000000);
    FProgressCounter = Corvane::TmProgressStepper();

    // The recursion "for a in start..k-1 at each depth" unrolled onto an explicit stack, so that a large
    // repeat cannot exhaust the call stack; every iteration at every depth is one step, as in the recursion.
    std::vector<std::int32_t> next(CurrRowRepeat, 0);
    int depth = 0;
    while (depth >= 0) {
        if (next[depth] >= alternatives) {
            --depth;
            continue;
        }
        // Positions never decrease from one depth to the next (the child starts at a), so each
        // multiset is met exactly once. Example k = 2, r = 2: (0,0), (0,1), (1,1).
        const std::int32_t a = next[depth]++;
        // When the stepper refuses a step, the current level is left; repeated refusals unwind
        // every level and end the loop.
        if (!FProgressCounter.Step()) {
            --depth;
            continue;
        }
        FSerialRowRNDVarPosArray[depth] = a;
        if (depth < CurrRowRepeat - 1) {
            ++depth;
            next[depth] = a;
        } else {
            EmitBin();
        }
    }
    Corvane::LmProgress::ShowProgress(-1);

    result.AssignInnerItemList(std::move(FBinFreqList));
    FBinFreqList.clear();
    return result;
}

void TmBigLoop_RandomRowRepeater::EmitBin()
{
    std::fill(FSerialRowRNDVarCountArray.begin(), FSerialRowRNDVarCountArray.end(), 0);
    for (const std::int32_t position : FSerialRowRNDVarPosArray)
        ++FSerialRowRNDVarCountArray[position];

    int remaining = FCurrRowRepeat;
    long double freq = 1.0L;
    // The multinomial coefficient as a product of binomials over the sites still unassigned:
    // counts (1, 1) of r = 2 give C(2,1)·C(1,1) = 2, and (2, 0) gives C(2,2)·C(0,0) = 1.
    for (const std::int32_t count : FSerialRowRNDVarCountArray) {
        freq = freq * CachedBinomial(remaining, count);
        remaining -= count;
    }

    std::fill(FSerialAllRNDVarCountArray.begin(), FSerialAllRNDVarCountArray.end(), 0);
    // Counts are added, not assigned, so an alternative listed twice puts the sum of its counts
    // into one field of the code.
    for (std::size_t i = 0; i < FSerialRowRNDVarCountArray.size(); ++i)
        if (FSerialRowRNDVarCountArray[i] > 0)
            FSerialAllRNDVarCountArray[FSerialRowRNDVarToAllRNDVarMapArray[i]] += FSerialRowRNDVarCountArray[i];
    FBinFreqList.push_back(std::make_unique<TmBinFreq>(TmBinCode(FSerialAllRNDVarCountArray, FBinCodeWidth), freq));
}

} // namespace Quillon::Logic
