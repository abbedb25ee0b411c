/*
 * Packs non-negative count vectors into short runs of 64-bit words, indexes such keys in an
 * insertion-ordered open-addressing set, and reads whole rows of bins as relative packed keys.
 * TmPackedRows measures each field's range per row and sizes a TmCountPacker from the summed
 * ranges, so any one-bin-per-row sum fits. It then packs every bin and uses a TmPackedKeyTable to
 * find repeated codes within a row. SumToCode reverses the packing and adds the offsets back.
 */
#include "EngineSupport.h"

#include "Definition.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>

namespace Quillon::Logic::EngineDetail {

namespace {

// Spreads every input bit over the whole word by alternating xor-shifts and multiplications, so
// the low bits used as a table position depend on all key bits.
std::uint64_t mix64(std::uint64_t x)
{
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDULL;
    x ^= x >> 33;
    x *= 0xC4CEB9FE1A85EC53ULL;
    x ^= x >> 33;
    return x;
}

} // namespace

TmCountPacker::TmCountPacker(std::span<const std::uint64_t> aSpans)
{
    FWord.resize(aSpans.size());
    FShift.resize(aSpans.size());
    FMask.resize(aSpans.size());
    int word = 0;
    int used = 0;
    for (std::size_t f = 0; f < aSpans.size(); ++f) {
        // A field needs bit_width(span) bits: spans {5, 3} give 3 and 2 bits, shifts 0 and 3,
        // masks 7 and 3, all in one word. A span of 0 takes no bits and always reads back as 0.
        const int bits = std::bit_width(aSpans[f]);
        if (bits == 0) {
            FWord[f] = 0;
            FShift[f] = 0;
            FMask[f] = 0;
            continue;
        }
        // A field that would cross the word boundary starts a new word, which keeps each field's
        // bits inside one word.
        if (used + bits > 64) {
            ++word;
            used = 0;
        }
        FWord[f] = word;
        FShift[f] = used;
        FMask[f] = bits == 64 ? ~std::uint64_t { 0 } : ((std::uint64_t { 1 } << bits) - 1);
        used += bits;
    }
    FWords = word + 1;
}

void TmCountPacker::Pack(const std::uint64_t* aValues, std::uint64_t* aKey) const
{
    // Values are cut to their field's mask, so callers keep every value within the span the packer
    // was made for.
    std::fill(aKey, aKey + FWords, std::uint64_t { 0 });
    for (std::size_t f = 0; f < FShift.size(); ++f)
        aKey[FWord[f]] |= (aValues[f] & FMask[f]) << FShift[f];
}

void TmCountPacker::Unpack(const std::uint64_t* aKey, std::uint64_t* aValues) const
{
    for (std::size_t f = 0; f < FShift.size(); ++f)
        aValues[f] = (aKey[FWord[f]] >> FShift[f]) & FMask[f];
}

// At least one word, since Hash always reads the key's first word.
TmPackedKeyTable::TmPackedKeyTable(int iWords)
    : FWords(std::max(iWords, 1))
{
}

std::uint64_t TmPackedKeyTable::Hash(const std::uint64_t* aKey) const
{
    std::uint64_t h = mix64(aKey[0]);
    for (int w = 1; w < FWords; ++w)
        h = mix64(h ^ (aKey[w] + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2)));
    return h;
}

std::uint32_t TmPackedKeyTable::FindOrAdd(const std::uint64_t* aKey, bool& bNew)
{
    // Keeps the load at most 3/4; the first call finds no slots and grows to 16.
    if ((FCount + 1) * 4 > FSlots.size() * 3)
        Grow();
    const std::uint64_t h = Hash(aKey);
    // The hash's upper half is stored as a tag beside the key's number, so most foreign slots are
    // passed over without comparing keys; the lower bits pick where the linear probe starts.
    const std::uint64_t tag = h >> 32;
    std::uint64_t pos = h & FMask;
    for (;;) {
        const std::uint64_t slot = FSlots[pos];
        if (slot == 0)
            break;
        if ((slot >> 32) == tag) {
            const std::uint32_t index = static_cast<std::uint32_t>(slot) - 1;
            if (std::equal(aKey, aKey + FWords, Key(index))) {
                bNew = false;
                return index;
            }
        }
        pos = (pos + 1) & FMask;
    }
    // The slot's lower 32 bits hold the count + 1, and 0 must stay free to mark an empty slot,
    // which bounds the count.
    if (FCount >= std::numeric_limits<std::uint32_t>::max() - 1)
        throw Corvane::Exception(QStringLiteral("Too many distinct compositions."));
    FSlots[pos] = (tag << 32) | (FCount + 1);
    FKeys.insert(FKeys.end(), aKey, aKey + FWords);
    bNew = true;
    return static_cast<std::uint32_t>(FCount++);
}

void TmPackedKeyTable::Reserve(std::size_t iCount)
{
    std::size_t capacity = 16;
    // Smallest power of two, at least 16, that holds iCount at a 3/4 load: 100 keys need 256
    // slots, since 128 · 3 = 384 < 400.
    while (capacity * 3 < iCount * 4)
        capacity *= 2;
    if (capacity > FSlots.size())
        Rehash(capacity);
    FKeys.reserve(iCount * FWords);
}

void TmPackedKeyTable::Grow()
{
    Rehash(std::max<std::size_t>(16, FSlots.size() * 2));
}

void TmPackedKeyTable::Rehash(std::size_t capacity)
{
    std::vector<std::uint64_t>(capacity, 0).swap(FSlots);
    FMask = capacity - 1;
    // Stored keys are already distinct, so reinsertion only probes for a free slot and compares no
    // keys.
    for (std::size_t i = 0; i < FCount; ++i) {
        const std::uint64_t h = Hash(Key(i));
        std::uint64_t pos = h & FMask;
        while (FSlots[pos] != 0)
            pos = (pos + 1) & FMask;
        FSlots[pos] = ((h >> 32) << 32) | (i + 1);
    }
}

void TmPackedKeyTable::ReleaseIndex()
{
    // Swapping with an empty vector releases the slots' memory, which clear would keep.
    std::vector<std::uint64_t>().swap(FSlots);
    FMask = 0;
}

TmPackedRows::TmPackedRows(
    const Corvane::TmEntityList<Corvane::TmEntityList<TmBinFreq>>& aRows, int iBinCodeWidth, int iFieldCount)
    : FBinCodeWidth(iBinCodeWidth)
    , FFieldCount(std::max(iFieldCount, 0))
    , FOffset(FFieldCount, 0)
{
    const auto fields = static_cast<std::size_t>(FFieldCount);
    std::vector<std::int32_t> counts;
    std::vector<std::int64_t> rowMin(aRows.Count() * fields, 0);
    std::vector<std::uint64_t> spans(fields, 0);
    std::vector<int> varyingRow(fields, -1);
    FRowStart.push_back(0);
    for (int r = 0; r < aRows.Count(); ++r) {
        const Corvane::TmEntityList<TmBinFreq>& row = aRows[r];
        const std::size_t first = counts.size();
        counts.resize(first + row.Count() * fields);
        for (int n = 0; n < row.Count(); ++n)
            row[n].BinCode().ReadFields(iBinCodeWidth, FFieldCount, counts.data() + first + n * fields);
        for (std::size_t f = 0; f < fields; ++f) {
            std::int64_t lowest = 0;
            std::int64_t highest = 0;
            for (int n = 0; n < row.Count(); ++n) {
                const std::int64_t value = counts[first + n * fields + f];
                lowest = n == 0 ? value : std::min(lowest, value);
                highest = n == 0 ? value : std::max(highest, value);
            }
            // A field that varies in two rows can reach one sum from different choices, so the
            // sums may repeat.
            if (highest != lowest) {
                if (varyingRow[f] >= 0)
                    FSumsAreDistinct = false;
                varyingRow[f] = r;
            }
            // Each row's minimum is subtracted and the ranges are summed: counts {0, 1, 2} in one
            // row and {3, 3} in another give offset 3 and span 2 for that field.
            rowMin[r * fields + f] = lowest;
            FOffset[f] += lowest;
            spans[f] += static_cast<std::uint64_t>(highest - lowest);
        }
        FRowStart.push_back(FRowStart.back() + row.Count());
    }
    FSpan = spans;
    FPacker = TmCountPacker(spans);
    const auto words = static_cast<std::size_t>(FPacker.Words());
    FKeys.assign(FRowStart.back() * words, 0);
    std::vector<std::uint64_t> values(fields);
    for (int r = 0; r < aRows.Count(); ++r) {
        for (int n = 0; n < BinCount(r); ++n) {
            const std::size_t bin = FRowStart[r] + n;
            for (std::size_t f = 0; f < fields; ++f)
                values[f] = static_cast<std::uint64_t>(counts[bin * fields + f] - rowMin[r * fields + f]);
            FPacker.Pack(values.data(), FKeys.data() + bin * words);
        }
        // Two equal codes within a row also give equal sums; the check stops at the first repeat.
        if (FSumsAreDistinct) {
            TmPackedKeyTable seen(FPacker.Words());
            seen.Reserve(static_cast<std::size_t>(BinCount(r)));
            for (int n = 0; n < BinCount(r) && FSumsAreDistinct; ++n) {
                bool added = false;
                seen.FindOrAdd(BinKey(r, n), added);
                FSumsAreDistinct = added;
            }
        }
    }
}

TmBinCode TmPackedRows::SumToCode(const std::uint64_t* aKey) const
{
    // Called once per result bin: avoid heap scratch space for the usual few dozen fields.
    constexpr std::size_t StackFields = 64;
    const auto fields = static_cast<std::size_t>(FFieldCount);
    std::array<std::uint64_t, StackFields> valueBuffer;
    std::array<std::int32_t, StackFields> countBuffer;
    std::vector<std::uint64_t> valueHeap;
    std::vector<std::int32_t> countHeap;
    std::uint64_t* values = valueBuffer.data();
    std::int32_t* counts = countBuffer.data();
    if (fields > StackFields) {
        valueHeap.resize(fields);
        countHeap.resize(fields);
        values = valueHeap.data();
        counts = countHeap.data();
    }
    FPacker.Unpack(aKey, values);
    for (std::size_t f = 0; f < fields; ++f)
        counts[f] = static_cast<std::int32_t>(FOffset[f] + static_cast<std::int64_t>(values[f]));
    return TmBinCode(std::span<const std::int32_t>(counts, fields), FBinCodeWidth);
}

std::size_t TmPackedRows::DistinctSumBound() const
{
    constexpr std::size_t Saturated = std::numeric_limits<std::size_t>::max();
    // Multiplication that clamps to the largest size_t instead of wrapping.
    const auto times = [](std::size_t a, std::size_t b) { return (a != 0 && b > Saturated / a) ? Saturated : a * b; };
    std::size_t combinations = 1;
    for (int r = 0; r < RowCount(); ++r)
        combinations = times(combinations, static_cast<std::size_t>(BinCount(r)));
    std::size_t vectors = 1;
    for (const std::uint64_t span : FSpan)
        vectors = span >= Saturated ? Saturated : times(vectors, static_cast<std::size_t>(span) + 1);
    return std::min(combinations, vectors);
}

} // namespace Quillon::Logic::EngineDetail
