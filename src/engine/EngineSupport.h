#pragma once

// Shared machinery of the engines: counts held as packed integer keys, a hash index over such keys and
// the one mass formula. Not part of the engines' interface.

#include "UniqueRNDVarInfo.h"
#include "base/Constants.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Quillon::Logic::EngineDetail {

/**
 * @brief One step of the mass sum. A term of count 0 leaves the sum as it is (the sum is never −0), so a
 * sum that skips such terms, or is carried over from a shared beginning, is the same to the bit.
 */
[[nodiscard]] inline double AddMassTerm(double fSum, std::int32_t iCount, double fMW)
{
    return fSum + static_cast<double>(iCount) * fMW;
}

/**
 * @brief Mass of a count vector: sum of count × MW in list order, less (N − 1) waters for N > 1 residues (the
 * average water unless monoisotopic masses give their own).
 * Every mass of the engine goes through this one expression, so a scan and a later decoding agree to the bit.
 */
template <class MWAt, class IDAt>
[[nodiscard]] inline double MassOfCounts(
    const std::int32_t* aCounts, int iCount, MWAt mwAt, IDAt idAt, double water = WaterMW)
{
    double sum = 0.0;
    std::int64_t residues = 0;
    for (int i = 0; i < iCount; ++i) {
        residues += static_cast<std::int64_t>(idAt(i)) * aCounts[i];
        sum = AddMassTerm(sum, aCounts[i], mwAt(i));
    }
    return sum - (residues > 1 ? static_cast<double>(residues - 1) * water : 0.0);
}

/**
 * @brief Packs a vector of non-negative field values into a few 64-bit words. Each field gets just the
 * bits its largest value needs and never straddles two words, so adding two packed keys adds their
 * fields, as long as every sum stays within the spans the packer was made for.
 */
class TmCountPacker
{
public:
    TmCountPacker() = default;
    /** @param aSpans the largest value of each field. */
    explicit TmCountPacker(std::span<const std::uint64_t> aSpans);

    [[nodiscard]] int Words() const { return FWords; }
    [[nodiscard]] int FieldCount() const { return static_cast<int>(FShift.size()); }
    void Pack(const std::uint64_t* aValues, std::uint64_t* aKey) const;
    void Unpack(const std::uint64_t* aKey, std::uint64_t* aValues) const;

private:
    int FWords = 1;
    std::vector<int> FWord;
    std::vector<int> FShift;
    std::vector<std::uint64_t> FMask;
};

/**
 * @brief An insertion-ordered set of packed keys with an open-addressing index: FindOrAdd answers the
 * key's number, which is its position in the order of first insertion.
 */
class TmPackedKeyTable
{
public:
    /** @brief Engines reserve room for at most this many keys ahead; beyond it the table grows as it fills. */
    static constexpr std::size_t ReserveLimit = std::size_t { 1 } << 22;

    explicit TmPackedKeyTable(int iWords);

    /** @return the key's number; bNew tells whether it was added now. */
    std::uint32_t FindOrAdd(const std::uint64_t* aKey, bool& bNew);
    [[nodiscard]] std::size_t Count() const { return FCount; }
    [[nodiscard]] const std::uint64_t* Key(std::size_t i) const { return FKeys.data() + i * FWords; }
    /** @brief Makes room for iCount keys at once, so that filling the table does not rehash. */
    void Reserve(std::size_t iCount);
    /** @brief Frees the index once no more keys will be looked up; the keys stay readable. */
    void ReleaseIndex();

private:
    [[nodiscard]] std::uint64_t Hash(const std::uint64_t* aKey) const;
    void Grow();
    void Rehash(std::size_t iCapacity);

    int FWords;
    std::size_t FCount = 0;
    std::vector<std::uint64_t> FKeys;
    // 0 = empty; otherwise the hash's upper half (a cheap pre-test) above the key's number + 1.
    std::vector<std::uint64_t> FSlots;
    std::uint64_t FMask = 0;
};

/**
 * @brief The rows of a calculation read into counts and packed keys: every bin's counts relative to its
 * row's smallest count per field, so that any sum of one bin per row packs without overflow.
 */
class TmPackedRows
{
public:
    /**
     * @brief Reads every bin of every row as iFieldCount fields of width iBinCodeWidth.
     * @throws Corvane::EConvertError for a code whose fields are not integers.
     */
    TmPackedRows(
        const Corvane::TmEntityList<Corvane::TmEntityList<TmBinFreq>>& aRows, int iBinCodeWidth, int iFieldCount);

    [[nodiscard]] int Words() const { return FPacker.Words(); }
    [[nodiscard]] int RowCount() const { return static_cast<int>(FRowStart.size()) - 1; }
    [[nodiscard]] int BinCount(int iRow) const { return static_cast<int>(FRowStart[iRow + 1] - FRowStart[iRow]); }
    /** @return the packed key of bin n of a row. */
    [[nodiscard]] const std::uint64_t* BinKey(int iRow, int n) const
    {
        return FKeys.data() + (FRowStart[iRow] + n) * FPacker.Words();
    }
    /** @brief The code of a sum of one bin per row given by its packed key. */
    [[nodiscard]] TmBinCode SumToCode(const std::uint64_t* aKey) const;
    /**
     * @brief An upper bound for the number of distinct sums: the smaller of the number of combinations
     * and the number of count vectors the fields' ranges allow (saturating).
     */
    [[nodiscard]] std::size_t DistinctSumBound() const;
    /**
     * @brief Whether every choice of one bin per row gives a different sum: each field varies within one
     * row at most and no row holds two equal codes (the rows of a molecule's elements, for instance).
     * Such a product needs no merging.
     */
    [[nodiscard]] bool SumsAreDistinct() const { return FSumsAreDistinct; }

private:
    int FBinCodeWidth;
    int FFieldCount;
    TmCountPacker FPacker;
    std::vector<std::size_t> FRowStart;
    std::vector<std::uint64_t> FKeys;
    std::vector<std::int64_t> FOffset; // per field: the sum of the rows' smallest counts
    std::vector<std::uint64_t> FSpan; // per field: the largest sum above the offset
    bool FSumsAreDistinct = true;
};

} // namespace Quillon::Logic::EngineDetail
