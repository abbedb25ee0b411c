/*
 * Packs composition count vectors into compact codes, turns codes back into their fixed-width text
 * or counts, and derives a composition's mass and readable name from the variable list. A
 * TmBinCode built from counts chooses the smallest of 4, 8, 16 or 32 bits per count and keeps the
 * counts inline up to 16 bytes, else on the heap. One built from text keeps its UTF-16 units as
 * they are. ReadFields returns the stored counts directly only when slicing the text would give
 * the same fields; otherwise it writes the text and parses it through readTextFields and
 * ParseField. The TmUniqueRNDVarInfo conversions decode a code into one count per list entry, then
 * hand that vector to the mass or name writer.
 */
#include "UniqueRNDVarInfo.h"

#include "Definition.h"
#include "EngineSupport.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <limits>
#include <vector>

namespace Quillon::Logic {

namespace {

// Decodes iFieldCount fields of width iWidth from a code text, as the text itself defines them.
void readTextFields(QStringView sText, int iWidth, int iFieldCount, std::int32_t* aCounts)
{
    // Field i starts at i × width and is cut at the text's end, so a text that is too short gives
    // a short or empty slice, and ParseField throws on an empty one. A negative width counts as 0,
    // which makes every slice empty.
    for (int i = 0; i < iFieldCount; ++i) {
        const qsizetype start = std::min<qsizetype>(static_cast<qsizetype>(i) * std::max(iWidth, 0), sText.size());
        const qsizetype length = std::min<qsizetype>(std::max(iWidth, 0), sText.size() - start);
        aCounts[i] = TmBinCode::ParseField(sText.sliced(start, length));
    }
}

// Counts the characters std::to_chars writes, minus sign included: -45 gives 3 and 0 gives 1. The
// 24-byte buffer holds any 64-bit value.
int decimalLength(std::int64_t value)
{
    char buffer[24];
    return static_cast<int>(std::to_chars(buffer, buffer + sizeof buffer, value).ptr - buffer);
}

// ASCII letters compared without case, everything else by code unit. Letters fold to upper case, so
// "[" and "_" sort after every letter.
int compareNamesIgnoringAsciiCase(const QString& a, const QString& b)
{
    // Only a to z are shifted by 32 to A to Z. The result is -1, 0 or 1, and when one name is a
    // prefix of the other, the shorter one sorts first.
    const auto upper = [](char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; };
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t ca = upper(a[i].unicode());
        const char16_t cb = upper(b[i].unicode());
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace

TmRNDVarPara::TmRNDVarPara(const QString& sName, double fMW, std::int8_t iID)
    : Name(sName.left(MaxNameLength))
    , MW(fMW)
    , ID(iID)
{
}

TmRNDVarPara::TmRNDVarPara(const QString& sName, double fMW, std::int8_t iID, double fRNDVarPercent)
    : TmRNDVarPara(sName, fMW, iID)
{
    RNDVarPercent = fRNDVarPercent;
}

TmRNDVarPara_RangeScan::TmRNDVarPara_RangeScan(
    const QString& sName, double fMW, std::int8_t iID, std::int32_t iRangeMin, std::int32_t iRangeMax)
    : TmRNDVarPara(sName, fMW, iID)
    , RangeMin(iRangeMin)
    , RangeMax(iRangeMax)
{
}

static_assert(sizeof(TmBinCode) == 32, "a bin's code is kept small: millions are held at once");

TmBinCode::TmBinCode(std::span<const std::int32_t> aCounts, int iBinCodeWidth)
{
    // lowest and highest start at 0, so the range always includes 0: counts {5, 9} give lowest 0,
    // and with a width of 0 the counts never count as fitting.
    const int width = std::max(iBinCodeWidth, 0);
    std::int32_t lowest = 0;
    std::int32_t highest = 0;
    for (const std::int32_t count : aCounts) {
        lowest = std::min(lowest, count);
        highest = std::max(highest, count);
    }
    // FWidth cannot store a width above 65535, and FCount cannot store more counts than a 32-bit
    // unsigned holds, so such a code is built as text instead. rightJustified pads a count but
    // does not cut a wider one.
    if (width > std::numeric_limits<std::uint16_t>::max()
        || aCounts.size() > std::numeric_limits<std::uint32_t>::max()) {
        // Beyond what the compact form records: keep the text itself.
        QString text;
        for (const std::int32_t count : aCounts)
            text += QString::number(count).rightJustified(width, u' ');
        SetText(text);
        return;
    }
    FCount = static_cast<std::uint32_t>(aCounts.size());
    FWidth = static_cast<std::uint16_t>(width);
    // Picks the smallest storage that holds every count: {12, 3} gives 4 bits and {300} gives 16.
    // Any negative count forces 32 bits, because Field reads the narrower forms back as unsigned.
    FBits = lowest < 0 ? 32 : (highest <= 0xF ? 4 : (highest <= 0xFF ? 8 : (highest <= 0xFFFF ? 16 : 32)));
    // The longest decimal of any count in the range is that of lowest or of highest, so checking
    // these two covers every count; ReadFields relies on this flag.
    FFitsWidth = decimalLength(lowest) <= width && decimalLength(highest) <= width;
    // The byte count follows from FCount and FBits: 32 counts at 4 bits need exactly 16 bytes and
    // stay inline, while 33 need 17 and go to the heap.
    if (StoredBytes() > InlineBytes)
        FHeap = std::make_unique<std::uint8_t[]>(StoredBytes());
    std::uint8_t* data = MutableData();
    for (std::size_t i = 0; i < aCounts.size(); ++i) {
        switch (FBits) {
        case 4:
            // Two counts share a byte, an even index in the low nibble and an odd one in the high
            // nibble. The OR needs zeroed storage, which both the value-initialised inline array
            // and make_unique of an array provide.
            data[i / 2] |= static_cast<std::uint8_t>(aCounts[i] << (4 * (i % 2)));
            break;
        case 8:
            data[i] = static_cast<std::uint8_t>(aCounts[i]);
            break;
        case 16: {
            const auto value = static_cast<std::uint16_t>(aCounts[i]);
            // memcpy stores the value in host byte order without an unaligned access, and Field
            // reads it back the same way.
            std::memcpy(data + 2 * i, &value, 2);
            break;
        }
        default:
            std::memcpy(data + 4 * i, &aCounts[i], 4);
        }
    }
}

TmBinCode::TmBinCode(const QString& sBinSerial)
{
    SetText(sBinSerial);
}

void TmBinCode::SetText(const QString& sText)
{
    // FBits 0 marks a text code and makes StoredBytes count 2 bytes per UTF-16 unit, so a 9-unit
    // text needs 18 bytes and goes to the heap.
    FCount = static_cast<std::uint32_t>(sText.size());
    FBits = 0;
    if (StoredBytes() > InlineBytes)
        FHeap = std::make_unique<std::uint8_t[]>(StoredBytes());
    std::memcpy(MutableData(), sText.utf16(), StoredBytes());
}

std::size_t TmBinCode::StoredBytes() const
{
    if (FBits == 0)
        return static_cast<std::size_t>(FCount) * sizeof(char16_t);
    // Rounds the bits up to whole bytes: 5 counts at 4 bits give (20 + 7) / 8 = 3 bytes.
    return (static_cast<std::size_t>(FCount) * FBits + 7) / 8;
}

TmBinCode::TmBinCode(const TmBinCode& other)
    : FCount(other.FCount)
    , FWidth(other.FWidth)
    , FBits(other.FBits)
    , FFitsWidth(other.FFitsWidth)
    , FInline(other.FInline)
{
    // The initialiser list has already copied FCount and FBits, so StoredBytes gives the other
    // code's size. Heap storage is deep-copied, never shared.
    if (other.FHeap) {
        FHeap = std::make_unique<std::uint8_t[]>(StoredBytes());
        std::memcpy(FHeap.get(), other.FHeap.get(), StoredBytes());
    }
}

TmBinCode& TmBinCode::operator=(const TmBinCode& other)
{
    if (this != &other) {
        // Copies first, then moves the copy in, so if the allocation throws, this code stays as it
        // was.
        TmBinCode copy(other);
        *this = std::move(copy);
    }
    return *this;
}

std::int32_t TmBinCode::Field(int i) const
{
    // A text code has no counts to index, so it throws just as an index past FCount does.
    if (!HasCounts() || i < 0 || static_cast<std::uint32_t>(i) >= FCount)
        throw Corvane::EArgumentOutOfRange(QStringLiteral("Count code field out of range: %1").arg(i));
    const std::uint8_t* data = Data();
    switch (FBits) {
    case 4:
        return (data[i / 2] >> (4 * (i % 2))) & 0xF;
    case 8:
        // The 8- and 16-bit forms are chosen only when no count is negative, so reading them as
        // unsigned returns the stored value; only the 32-bit form is signed.
        return data[i];
    case 16: {
        std::uint16_t value = 0;
        std::memcpy(&value, data + 2 * i, 2);
        return value;
    }
    default: {
        std::int32_t value = 0;
        std::memcpy(&value, data + 4 * i, 4);
        return value;
    }
    }
}

QString TmBinCode::ToText() const
{
    // Rebuilds the QString from the stored UTF-16 units, since FCount holds the unit count here.
    if (!HasCounts())
        return QString(reinterpret_cast<const QChar*>(Data()), static_cast<qsizetype>(FCount));
    std::vector<std::int32_t> counts(FCount);
    qsizetype length = 0;
    for (std::uint32_t i = 0; i < FCount; ++i) {
        counts[i] = Field(static_cast<int>(i));
        // A field takes its width or its digit count, whichever is more. A count wider than the
        // width is therefore written whole and shifts the later fields: 123456 at width 4 takes 6
        // characters.
        length += std::max<int>(FWidth, decimalLength(counts[i]));
    }
    // The first pass sized the text exactly, so the second pass writes padding and then digits
    // with no reallocation.
    QString text(length, Qt::Uninitialized);
    QChar* out = text.data();
    for (const std::int32_t count : counts) {
        char digits[24];
        const int digitCount = static_cast<int>(std::to_chars(digits, digits + sizeof digits, count).ptr - digits);
        for (int pad = digitCount; pad < FWidth; ++pad)
            *out++ = u' ';
        for (int k = 0; k < digitCount; ++k)
            *out++ = QLatin1Char(digits[k]);
    }
    return text;
}

void TmBinCode::ReadFields(int iBinCodeWidth, int iFieldCount, std::int32_t* aCounts) const
{
    // The counts can be used as they are only when the text would place them in exactly these fields.
    if (HasCounts() && FWidth == iBinCodeWidth && FFitsWidth
        && FCount >= static_cast<std::uint32_t>(std::max(iFieldCount, 0))) {
        for (int i = 0; i < iFieldCount; ++i)
            aCounts[i] = Field(i);
        return;
    }
    // A width mismatch, an overwide count or too few stored fields would each change what slicing
    // yields, so they all come here. Here a blank or short field raises EConvertError.
    const QString text = ToText();
    readTextFields(text, iBinCodeWidth, iFieldCount, aCounts);
}

std::int32_t TmBinCode::ParseField(QStringView sField)
{
    // The lambda always throws; its return type lets each failure point be written as return
    // fail().
    const auto fail = [&]() -> std::int32_t {
        throw Corvane::EConvertError(
            QLatin1Char('\'') + sField.toString() + QStringLiteral("' is not a valid integer value"));
    };
    qsizetype i = 0;
    const qsizetype n = sField.size();
    // Only spaces are skipped, and only before the sign. A blank after the digits, or a sign with
    // no digit after it, fails.
    while (i < n && sField[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (sField[i] == u'-' || sField[i] == u'+')) {
        negative = sField[i] == u'-';
        ++i;
    }
    if (i == n)
        return fail();
    std::int64_t value = 0;
    for (; i < n; ++i) {
        const char16_t c = sField[i].unicode();
        if (c < u'0' || c > u'9')
            return fail();
        value = value * 10 + (c - u'0');
        // The magnitude may reach 2147483648 so that "-2147483648" parses. The same magnitude
        // without a minus is rejected once the sign is applied, and this early check keeps a long
        // run of digits from overflowing value.
        if (value > static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1)
            return fail();
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<std::int32_t>::max())
        return fail();
    return static_cast<std::int32_t>(value);
}

TmBinFreq::TmBinFreq(const QString& sBinSerial, long double fFreq)
    : Freq(fFreq)
    , FBinCode(sBinSerial)
{
}

TmBinFreq::TmBinFreq(TmBinCode aBinCode, long double fFreq)
    : Freq(fFreq)
    , FBinCode(std::move(aBinCode))
{
}

QStringList& TmUniqueRNDVarInfo::GetRNDVarList()
{
    // Clearing first keeps removed or reordered variables from lingering, and callers holding the
    // returned reference see the new names.
    FRNDVarList.clear();
    for (const TmRNDVarPara& para : RNDVarParaList)
        FRNDVarList.append(para.Name);
    return FRNDVarList;
}

void TmUniqueRNDVarInfo::SortByVarName()
{
    // The comparator is three-way, returning -1, 0 or 1 rather than a less-than flag.
    RNDVarParaList.Sort(
        [](const TmRNDVarPara& a, const TmRNDVarPara& b) { return compareNamesIgnoringAsciiCase(a.Name, b.Name); });
}

double TmUniqueRNDVarInfo::CountArrayToMW(std::span<const std::int32_t> aCountArray) const
{
    // Clamping to the shorter of the span and the list keeps reads inside both; each variable's MW
    // and ID are handed over by index.
    const int count = std::min(RNDVarParaList.Count(), static_cast<int>(aCountArray.size()));
    const auto& items = RNDVarParaList.EntityItems();
    return EngineDetail::MassOfCounts(
        aCountArray.data(), count, [&](int i) { return items[i]->MW; }, [&](int i) { return items[i]->ID; }, Water);
}

double TmUniqueRNDVarInfo::FullBinSerialToMW(const QString& sBinSerial, int iBinCodeWidth) const
{
    // One count per variable, so the vector lines up with RNDVarParaList. A code with fewer fields
    // throws, and extra fields are never read.
    std::vector<std::int32_t> counts(RNDVarParaList.Count());
    readTextFields(sBinSerial, iBinCodeWidth, RNDVarParaList.Count(), counts.data());
    return CountArrayToMW(counts);
}

double TmUniqueRNDVarInfo::FullBinSerialToMW(const TmBinCode& aBinCode, int iBinCodeWidth) const
{
    std::vector<std::int32_t> counts(RNDVarParaList.Count());
    aBinCode.ReadFields(iBinCodeWidth, RNDVarParaList.Count(), counts.data());
    return CountArrayToMW(counts);
}

QString TmUniqueRNDVarInfo::FullBinSerialToNameSerial(const QString& sBinSerial, int iBinCodeWidth) const
{
    std::vector<std::int32_t> counts(RNDVarParaList.Count());
    readTextFields(sBinSerial, iBinCodeWidth, RNDVarParaList.Count(), counts.data());
    return CountsToNameSerial(counts.data());
}

QString TmUniqueRNDVarInfo::FullBinSerialToNameSerial(const TmBinCode& aBinCode, int iBinCodeWidth) const
{
    std::vector<std::int32_t> counts(RNDVarParaList.Count());
    aBinCode.ReadFields(iBinCodeWidth, RNDVarParaList.Count(), counts.data());
    return CountsToNameSerial(counts.data());
}

QString TmUniqueRNDVarInfo::CountArrayToNameSerial(std::span<const std::int32_t> aCountArray) const
{
    // CountsToNameSerial reads one count per variable. A span at least that long is passed as is
    // and its extra counts are ignored; a shorter one is copied into a zero-filled vector.
    if (aCountArray.size() >= static_cast<std::size_t>(RNDVarParaList.Count()))
        return CountsToNameSerial(aCountArray.data());
    std::vector<std::int32_t> counts(static_cast<std::size_t>(RNDVarParaList.Count()), 0);
    std::copy(aCountArray.begin(), aCountArray.end(), counts.begin());
    return CountsToNameSerial(counts.data());
}

QString TmUniqueRNDVarInfo::CountsToNameSerial(const std::int32_t* aCounts) const
{
    // Compositions are written by the thousand: each text is measured, then written at its length in one go.
    const auto& items = RNDVarParaList.EntityItems();
    // Returns the decimal length including a minus sign, computed in 64 bits so that negating the
    // lowest int32 cannot overflow.
    const auto digitsOf = [](std::int64_t value) {
        qsizetype digits = value < 0 ? 2 : 1;
        for (value = value < 0 ? -value : value; value >= 10; value /= 10)
            ++digits;
        return digits;
    };
    // First pass: sums the lengths of the non-zero counts and their names, so 12 with "Ala" adds 2
    // + 3 = 5.
    qsizetype length = 0;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (aCounts[i] != 0)
            length += digitsOf(aCounts[i]) + items[i]->Name.size();
    QString result(length, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(result.data());
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (aCounts[i] == 0)
            continue;
        std::int64_t value = aCounts[i];
        const qsizetype digits = digitsOf(value);
        if (value < 0) {
            *out = u'-';
            value = -value;
        }
        // Digits are written backwards from the end of their slot. For -3, the slot is 2 long: the
        // sign goes in its first position and the 3 in its second.
        char16_t* last = out + digits;
        out = last;
        do {
            *--last = static_cast<char16_t>(u'0' + value % 10);
            value /= 10;
        } while (value != 0);
        const QString& name = items[i]->Name;
        // The name follows its count, and out moves past the name to the next entry.
        out = std::copy_n(reinterpret_cast<const char16_t*>(name.constData()), name.size(), out);
    }
    return result;
}

} // namespace Quillon::Logic
