#pragma once

#include "EntityList.h"
#include "base/Constants.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace Quillon::Logic {

/**
 * @brief One random variable: a building block that may occupy a site any number of times (a residue, a
 * group or an isotope).
 */
class TmRNDVarPara
{
public:
    static constexpr int MaxNameLength = 255;

    TmRNDVarPara() = default;
    /** @brief A variable; a name longer than 255 characters is cut. */
    TmRNDVarPara(const QString& sName, double fMW, std::int8_t iID);
    TmRNDVarPara(const QString& sName, double fMW, std::int8_t iID, double fRNDVarPercent);
    virtual ~TmRNDVarPara() = default;
    TmRNDVarPara(const TmRNDVarPara&) = default;
    TmRNDVarPara& operator=(const TmRNDVarPara&) = default;

    /** @brief The identity of the variable: a residue or group abbreviation, or an isotope label such as [C13]. */
    QString Name;
    /** @brief Mass of one unit: the free amino acid's average mass, a group's add-on mass or an isotopic mass. */
    double MW = 0.0;
    /** @brief 1 for a residue joined by a peptide bond (one water released per bond), 0 otherwise. */
    std::int8_t ID = 0;
    /** @brief Natural abundance in percent (isotopes only; 0 elsewhere). */
    double RNDVarPercent = 0.0;
};

/** @brief A building block of a composition search that may occur between RangeMin and RangeMax times. */
class TmRNDVarPara_RangeScan : public TmRNDVarPara
{
public:
    TmRNDVarPara_RangeScan() = default;
    TmRNDVarPara_RangeScan(
        const QString& sName, double fMW, std::int8_t iID, std::int32_t iRangeMin, std::int32_t iRangeMax);

    std::int32_t RangeMin = 0;
    std::int32_t RangeMax = 0;
};

/**
 * @brief A count code held compactly. The code of a count vector (c1 … cn) at field width w is each count
 * in decimal, right-aligned in w characters, concatenated: counts 12 and 3 at w = 6 give
 * "    12     3". The engines keep the counts themselves and write the text only when it is asked for.
 * A code made from a text (by a caller) is kept as that text.
 */
class TmBinCode
{
public:
    /** @brief The empty code (no fields). */
    TmBinCode() = default;
    /** @brief The code of the counts at the given field width. */
    TmBinCode(std::span<const std::int32_t> aCounts, int iBinCodeWidth);
    /** @brief A code given as text; it is kept as it is. */
    explicit TmBinCode(const QString& sBinSerial);
    TmBinCode(const TmBinCode& other);
    TmBinCode& operator=(const TmBinCode& other);
    TmBinCode(TmBinCode&&) noexcept = default;
    TmBinCode& operator=(TmBinCode&&) noexcept = default;
    ~TmBinCode() = default;

    /** @return the code text. */
    [[nodiscard]] QString ToText() const;
    /** @return whether the code holds counts (false for a code kept as text). */
    [[nodiscard]] bool HasCounts() const { return FBits != 0; }
    /** @return the number of fields of a code that holds counts, else 0. */
    [[nodiscard]] int FieldCount() const { return HasCounts() ? static_cast<int>(FCount) : 0; }
    /** @return the field width of a code that holds counts, else 0. */
    [[nodiscard]] int Width() const { return HasCounts() ? FWidth : 0; }
    /** @return count i of a code that holds counts. */
    [[nodiscard]] std::int32_t Field(int i) const;

    /**
     * @brief Reads iFieldCount fields of width iBinCodeWidth, exactly as decoding the code text would.
     * @throws Corvane::EConvertError when a field is not a decimal integer (a text too short included).
     */
    void ReadFields(int iBinCodeWidth, int iFieldCount, std::int32_t* aCounts) const;

    /**
     * @brief One field read as a decimal integer: leading blanks, an optional sign, digits.
     * @throws Corvane::EConvertError otherwise.
     */
    [[nodiscard]] static std::int32_t ParseField(QStringView sField);

private:
    // Millions of bins are held at once: a code takes 32 bytes, with up to 16 bytes of counts inline.
    static constexpr std::size_t InlineBytes = 16;

    void SetText(const QString& sText);
    [[nodiscard]] std::size_t StoredBytes() const;
    [[nodiscard]] std::uint8_t* MutableData() { return FHeap ? FHeap.get() : FInline.data(); }
    [[nodiscard]] const std::uint8_t* Data() const { return FHeap ? FHeap.get() : FInline.data(); }

    std::uint32_t FCount = 0; // fields, or UTF-16 units of a code kept as text
    std::uint16_t FWidth = 0;
    std::uint8_t FBits = 0; // bits per stored count (4, 8, 16 or 32); 0 for a code kept as text
    bool FFitsWidth = true; // no count is wider than the field width
    std::array<std::uint8_t, InlineBytes> FInline {};
    std::unique_ptr<std::uint8_t[]> FHeap; // counts or text that do not fit inline
};

/**
 * @brief One bin of a distribution: a composition (its count code) and its weight — a multiplicity, a
 * product of multiplicities, a number of Monte Carlo hits or, once normalised by the caller, a probability.
 */
class TmBinFreq
{
public:
    TmBinFreq(const QString& sBinSerial, long double fFreq);
    TmBinFreq(TmBinCode aBinCode, long double fFreq);

    /** @return the count code as text. */
    [[nodiscard]] QString BinSerial() const { return FBinCode.ToText(); }
    void SetBinSerial(const QString& sBinSerial) { FBinCode = TmBinCode(sBinSerial); }
    [[nodiscard]] const TmBinCode& BinCode() const { return FBinCode; }
    void SetBinCode(TmBinCode aBinCode) { FBinCode = std::move(aBinCode); }

    long double Freq = 0.0L;

private:
    TmBinCode FBinCode;
};

/**
 * @brief The random variables of one calculation. The order of RNDVarParaList is the field order of every
 * count code of the calculation, so the list must not change between building codes and decoding them.
 * Names may repeat; only the first variable of a name ever receives counts.
 */
class TmUniqueRNDVarInfo
{
public:
    TmUniqueRNDVarInfo() = default;
    TmUniqueRNDVarInfo(const TmUniqueRNDVarInfo&) = delete;
    TmUniqueRNDVarInfo& operator=(const TmUniqueRNDVarInfo&) = delete;

    /** @brief The variables; callers append to it directly. */
    Corvane::TmEntityList<TmRNDVarPara> RNDVarParaList;
    /** @brief The water each peptide bond between residues releases: average, or monoisotopic masses' own. */
    double Water = WaterMW;

    /**
     * @brief Refills the owned name list from RNDVarParaList and returns it. A list obtained earlier is the
     * same object and shows the refreshed names.
     */
    QStringList& GetRNDVarList();
    /** @brief Sorts the variables by name, ignoring ASCII letter case; equal names keep no defined order. */
    void SortByVarName();

    /**
     * @brief Mass of a count vector aligned with RNDVarParaList: the sum of count × MW, less one water per
     * peptide bond between the N residues counted (N − 1 waters when N > 1). Counts beyond the list are
     * ignored; missing counts are 0.
     */
    [[nodiscard]] double CountArrayToMW(std::span<const std::int32_t> aCountArray) const;
    /**
     * @brief The readable composition of a count vector aligned with RNDVarParaList, as
     * FullBinSerialToNameSerial writes it; missing counts are 0.
     */
    [[nodiscard]] QString CountArrayToNameSerial(std::span<const std::int32_t> aCountArray) const;
    /** @brief Mass of a count code. @throws Corvane::EConvertError for a field that is not an integer. */
    [[nodiscard]] double FullBinSerialToMW(const QString& sBinSerial, int iBinCodeWidth) const;
    /** @copydoc FullBinSerialToMW(const QString&, int) const */
    [[nodiscard]] double FullBinSerialToMW(const TmBinCode& aBinCode, int iBinCodeWidth) const;
    /**
     * @brief The readable composition of a count code: each non-zero count followed by its variable's
     * name, in list order, without separators ("2Ala1Ser"); empty when every count is 0.
     * @throws Corvane::EConvertError for a field that is not an integer.
     */
    [[nodiscard]] QString FullBinSerialToNameSerial(const QString& sBinSerial, int iBinCodeWidth) const;
    /** @copydoc FullBinSerialToNameSerial(const QString&, int) const */
    [[nodiscard]] QString FullBinSerialToNameSerial(const TmBinCode& aBinCode, int iBinCodeWidth) const;

private:
    [[nodiscard]] QString CountsToNameSerial(const std::int32_t* aCounts) const;

    QStringList FRNDVarList;
};

} // namespace Quillon::Logic
