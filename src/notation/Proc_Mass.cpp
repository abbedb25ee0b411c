#include "Proc_Mass.h"

#include "Progress.h"
#include "base/Constants.h"

#include <QLocale>
#include <QStringView>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quillon::Logic {

namespace {

__extension__ using Uint128 = unsigned __int128;

constexpr std::array<std::uint64_t, 20> Pow10
    = { 1ULL, 10ULL, 100ULL, 1000ULL, 10000ULL, 100000ULL, 1000000ULL, 10000000ULL, 100000000ULL, 1000000000ULL,
          10000000000ULL, 100000000000ULL, 1000000000000ULL, 10000000000000ULL, 100000000000000ULL, 1000000000000000ULL,
          10000000000000000ULL, 100000000000000000ULL, 1000000000000000000ULL, 10000000000000000000ULL };

// The value written with 15 significant digits and read back, through text.
long double roundThroughText(long double value)
{
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    long double result = 0;
    std::from_chars(buffer, written.ptr, result);
    return result;
}

// Rounds m / 2^shift to the nearest integer, a tie to the even one.
Uint128 roundShift(Uint128 m, int shift, Uint128& floorOut)
{
    if (shift == 0) {
        floorOut = m;
        return m;
    }
    if (shift >= 128) {
        floorOut = 0;
        return 0;
    }
    Uint128 q = m >> shift;
    floorOut = q;
    const Uint128 rest = m - (q << shift);
    const Uint128 half = Uint128 { 1 } << (shift - 1);
    if (rest > half || (rest == half && (q & 1) != 0))
        ++q;
    return q;
}

// General format with up to 15 significant digits: fixed point unless the decimal exponent is 15 or more
// or below −5; trailing zeros dropped.
QString formatGeneral15(long double value, QChar decimalSeparator)
{
    if (value == 0)
        return QStringLiteral("0");
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Both conversions round the exact binary value correctly, so a value a double holds exactly gives the
    // same digits through the double's much faster path. Long result lists (a profile of a million
    // residues) are written this way, so the text is built in one buffer without passing allocations.
    char buffer[64];
    const double asDouble = static_cast<double>(value);
    const auto written = static_cast<long double>(asDouble) == value
        ? std::to_chars(buffer, buffer + sizeof buffer, asDouble, std::chars_format::scientific, 14)
        : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    const char* ePos = std::find(buffer, written.ptr, 'e');
    int exponent = 0;
    std::from_chars(ePos + (ePos[1] == '+' ? 2 : 1), written.ptr, exponent);
    const bool negative = buffer[0] == '-';
    char digits[32];
    int count = 0;
    for (const char* c = buffer + (negative ? 1 : 0); c < ePos; ++c)
        if (*c != '.')
            digits[count++] = *c;
    while (count > 1 && digits[count - 1] == '0')
        --count;

    QChar out[64];
    int length = 0;
    const auto put = [&out, &length](QChar c) { out[length++] = c; };
    const auto putDigits = [&](int from, int to) {
        for (int i = from; i < to; ++i)
            put(QLatin1Char(digits[i]));
    };
    if (negative)
        put(u'-');
    if (exponent >= 15 || exponent < -5) {
        putDigits(0, 1);
        if (count > 1) {
            put(decimalSeparator);
            putDigits(1, count);
        }
        put(u'E');
        char exponentText[8];
        const auto end = std::to_chars(exponentText, exponentText + sizeof exponentText, exponent).ptr;
        for (const char* c = exponentText; c < end; ++c)
            put(QLatin1Char(*c));
    } else if (exponent >= 0) {
        const int intDigits = exponent + 1;
        if (count <= intDigits) {
            putDigits(0, count);
            for (int i = count; i < intDigits; ++i)
                put(u'0');
        } else {
            putDigits(0, intDigits);
            put(decimalSeparator);
            putDigits(intDigits, count);
        }
    } else {
        put(u'0');
        put(decimalSeparator);
        for (int i = 0; i < -exponent - 1; ++i)
            put(u'0');
        putDigits(0, count);
    }
    return QString(out, length);
}

// What the merging needs of one composition, read once in list order.
struct Composition
{
    long double Freq = 0.0L;
    const QChar* Text = nullptr;
    std::int32_t Length = 0;
    // A text holding ";" or starting with a blank could match across the "; " between two listed texts.
    bool CrossesSeparators = false;
    // Two necessary conditions for "this text is a substring of another", cheap to test:
    // - Signature: each character and each pair of adjacent characters (128 hashed bits) occurs there;
    // - Sketch: each sampled three-character piece (64 hashed bits) occurs there. Pieces are sampled by
    //   their content, so the pieces sampled in a substring are sampled in the longer text too. Few bits
    //   are set, which makes the sketch a good key for an index.
    std::uint64_t Signature[2] = { 0, 0 };
    std::uint64_t Sketch = 0;

    [[nodiscard]] QStringView View() const { return { Text, Length }; }

    [[nodiscard]] bool MayBeSubstringOf(const Composition& other) const
    {
        return Length <= other.Length && (Signature[0] & ~other.Signature[0]) == 0
            && (Signature[1] & ~other.Signature[1]) == 0 && (Sketch & ~other.Sketch) == 0;
    }
};

std::uint32_t mix32(std::uint32_t h)
{
    h ^= h >> 16;
    h *= 0x7FEB352DU;
    h ^= h >> 15;
    h *= 0x846CA68BU;
    return h ^ (h >> 16);
}

Composition describe(const TmMWFreqSeqZ& item)
{
    Composition c;
    c.Freq = item.Freq;
    c.Text = item.Seq.constData();
    c.Length = static_cast<std::int32_t>(item.Seq.size());
    c.CrossesSeparators = item.Seq.contains(u';') || item.Seq.startsWith(u' ');
    std::uint64_t signature[2] = { 0, 0 };
    std::uint64_t sketch = 0;
    const char16_t* text = reinterpret_cast<const char16_t*>(item.Seq.utf16());
    for (std::int32_t i = 0; i < c.Length; ++i) {
        const std::uint32_t single = (text[i] * 0x9E3779B1U) >> 25;
        signature[single >> 6] |= std::uint64_t { 1 } << (single & 63);
        if (i + 1 < c.Length) {
            const std::uint32_t pair = ((0x10000U + text[i] * 0x3D4DU + text[i + 1]) * 0x9E3779B1U) >> 25;
            signature[pair >> 6] |= std::uint64_t { 1 } << (pair & 63);
        }
        if (i + 2 < c.Length) {
            const std::uint32_t h = mix32((static_cast<std::uint32_t>(text[i]) << 20)
                ^ (static_cast<std::uint32_t>(text[i + 1]) << 10) ^ text[i + 2]);
            if ((h & 0x30000U) == 0) // one piece in four
                sketch |= std::uint64_t { 1 } << (h >> 26);
        }
    }
    c.Signature[0] = signature[0];
    c.Signature[1] = signature[1];
    c.Sketch = sketch;
    return c;
}

// The m/z texts of the peaks in order of first appearance, with an open-addressing index over them.
class TmRatioTable
{
public:
    [[nodiscard]] const std::vector<std::string>& Ratios() const { return FRatios; }

    // The peak of a text, made when the text is new.
    std::uint32_t FindOrAdd(std::string_view ratio)
    {
        if ((FRatios.size() + 1) * 2 > FSlots.size())
            Grow();
        const std::uint64_t mask = FSlots.size() - 1;
        for (std::uint64_t pos = Hash(ratio) & mask;; pos = (pos + 1) & mask) {
            const std::uint32_t slot = FSlots[pos];
            if (slot == 0) {
                FRatios.emplace_back(ratio);
                FSlots[pos] = static_cast<std::uint32_t>(FRatios.size());
                return slot + static_cast<std::uint32_t>(FRatios.size()) - 1;
            }
            if (FRatios[slot - 1] == ratio)
                return slot - 1;
        }
    }

private:
    static std::uint64_t Hash(std::string_view text)
    {
        std::uint64_t h = 0xCBF29CE484222325ULL;
        for (const char c : text)
            h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3ULL;
        return h ^ (h >> 29);
    }

    void Grow()
    {
        std::vector<std::uint32_t> grown(std::max<std::size_t>(64, FSlots.size() * 2), 0);
        const std::uint64_t mask = grown.size() - 1;
        for (std::size_t i = 0; i < FRatios.size(); ++i) {
            std::uint64_t pos = Hash(FRatios[i]) & mask;
            while (grown[pos] != 0)
                pos = (pos + 1) & mask;
            grown[pos] = static_cast<std::uint32_t>(i + 1);
        }
        FSlots.swap(grown);
    }

    std::vector<std::string> FRatios;
    std::vector<std::uint32_t> FSlots; // 0 = empty, else peak + 1
};

// The composition texts listed so far for one charge of one peak, with an index over their sketches: for
// each block of 64 listed texts and each sketch bit, a word telling which texts of the block have the bit.
// The texts that may contain a new one are found by AND-ing a few words per block. One instance is reused
// for every field, so its memory stays warm.
class TmFieldTexts
{
public:
    void Clear()
    {
        FEntries.clear();
        FIndex.clear();
    }

    [[nodiscard]] const std::vector<const Composition*>& Entries() const { return FEntries; }

    void Add(const Composition& c)
    {
        const std::size_t j = FEntries.size();
        FEntries.push_back(&c);
        if (j % 64 == 0)
            FIndex.resize(FIndex.size() + 64, 0);
        std::uint64_t* slice = FIndex.data() + (j / 64) * 64;
        for (std::uint64_t sketch = c.Sketch; sketch != 0; sketch &= sketch - 1)
            slice[std::countr_zero(sketch)] |= std::uint64_t { 1 } << (j % 64);
    }

    // Whether the text occurs in the field's "; "-joined text.
    [[nodiscard]] bool Contains(const Composition& c) const
    {
        if (c.Length == 0)
            return true;
        if (FEntries.empty())
            return false;
        if (c.CrossesSeparators)
            return Joined().contains(c.View());
        // Otherwise a match lies inside one listed text.
        const auto holds
            = [&c](const Composition* entry) { return c.MayBeSubstringOf(*entry) && entry->View().contains(c.View()); };
        if (c.Sketch == 0) {
            for (const Composition* entry : FEntries)
                if (holds(entry))
                    return true;
            return false;
        }
        // Sketch bits are numbered rarest first: the first one or two rule out nearly every text of a block.
        const std::size_t blocks = (FEntries.size() + 63) / 64;
        for (std::size_t block = 0; block < blocks; ++block) {
            const std::uint64_t* slice = FIndex.data() + block * 64;
            std::uint64_t candidates = ~std::uint64_t { 0 };
            for (std::uint64_t sketch = c.Sketch; sketch != 0 && candidates != 0; sketch &= sketch - 1)
                candidates &= slice[std::countr_zero(sketch)];
            for (; candidates != 0; candidates &= candidates - 1) {
                const std::size_t j = block * 64 + static_cast<std::size_t>(std::countr_zero(candidates));
                if (holds(FEntries[j]))
                    return true;
            }
        }
        return false;
    }

    [[nodiscard]] QString Joined() const
    {
        if (FEntries.empty())
            return QString();
        qsizetype length = 0;
        for (const Composition* entry : FEntries)
            length += entry->Length + 2;
        QString joined;
        joined.reserve(length - 2);
        for (std::size_t k = 0; k < FEntries.size(); ++k) {
            if (k + 4 < FEntries.size())
                __builtin_prefetch(FEntries[k + 4]->Text);
            if (k > 0)
                joined += QStringLiteral("; ");
            joined.append(FEntries[k]->Text, FEntries[k]->Length);
        }
        return joined;
    }

private:
    std::vector<const Composition*> FEntries;
    std::vector<std::uint64_t> FIndex;
};

} // namespace

long double TmProc_Mass::RoundToSignificant15(long double fValue)
{
    if (fValue == 0 || !std::isfinite(fValue))
        return fValue;
    const long double magnitude = std::fabs(fValue);
    // Whole numbers of up to 15 digits (counts, multiplicities) are written exactly.
    if (magnitude < 1e15L && magnitude == std::trunc(magnitude))
        return fValue;
    if (magnitude >= 1e-5L && magnitude < 1e19L) {
        // magnitude = mantissa × 2^(exponent − 64) exactly, with a 64-bit integer mantissa.
        int exponent = 0;
        std::uint64_t mantissa = 0;
        if constexpr (std::numeric_limits<long double>::digits == 64) {
            // The x87 extended format holds exactly that: read it directly, which is much faster.
            std::uint16_t signAndExponent = 0;
            std::memcpy(&mantissa, &magnitude, sizeof mantissa);
            std::memcpy(
                &signAndExponent, reinterpret_cast<const char*>(&magnitude) + sizeof mantissa, sizeof signAndExponent);
            exponent = (signAndExponent & 0x7FFF) - 16383 + 1;
        } else {
            const long double fraction = std::frexp(magnitude, &exponent);
            mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
        }
        const int shift = 64 - exponent; // magnitude < 2^64, so the mantissa is divided
        // log10(2) × (exponent − 1) is within one of the decimal exponent; the loop below corrects it.
        int decimalExponent = static_cast<int>(std::floor((exponent - 1) * 0.30102999566398120));
        for (int attempt = 0; attempt < 4; ++attempt) {
            const int scale = 14 - decimalExponent; // digits = magnitude × 10^scale, 15 before the point
            long double rounded = 0;
            Uint128 floorDigits = 0;
            Uint128 digits = 0;
            if (scale >= 0 && scale <= 19) {
                digits = roundShift(static_cast<Uint128>(mantissa) * Pow10[scale], shift, floorDigits);
                // Both operands are exact, so the division rounds once, as reading the text would.
                rounded = static_cast<long double>(static_cast<std::uint64_t>(digits))
                    / static_cast<long double>(Pow10[scale]);
            } else if (scale < 0 && scale >= -4) {
                const Uint128 divisor = static_cast<Uint128>(Pow10[-scale]) << shift;
                floorDigits = mantissa / divisor;
                const Uint128 rest = mantissa - floorDigits * divisor;
                digits = floorDigits;
                if (2 * rest > divisor || (2 * rest == divisor && (digits & 1) != 0))
                    ++digits;
                // At most 10^15 × 10^4 < 2^64: exact.
                rounded = static_cast<long double>(static_cast<std::uint64_t>(digits) * Pow10[-scale]);
            } else {
                break;
            }
            if (floorDigits < Pow10[14]) {
                --decimalExponent;
                continue;
            }
            if (floorDigits >= Pow10[15]) {
                ++decimalExponent;
                continue;
            }
            return fValue < 0 ? -rounded : rounded;
        }
    }
    return roundThroughText(fValue);
}

void TmProc_Mass::MergeSortSample(const Corvane::TmEntityList<TmMWFreqSeqZ>& aMWFreqSeqZList, int iChargeSign,
    Corvane::TmEntityList<TmRatioFreq123Seq123Marked>& aRatioFreqSeqList, int iDeciWidth, double proton)
{
    aRatioFreqSeqList.Clear();
    // The hydrogen atom keeps the values as they always were; the proton charges with exact masses, an ion's
    // own charges counting as protons too.
    const bool exact = proton != ProtonMW;
    const int count = aMWFreqSeqZList.Count();
    const int decimals = std::clamp(iDeciWidth, 0, 100);

    // First the compositions in list order, with events, the stop test and progress at each: every
    // composition and charge gets the peak of its m/z text, peaks being made in order of first appearance
    // (a hash map from the text instead of a scan over the peaks). The weights and texts are merged after,
    // peak by peak: a peak's result depends only on its own compositions in list order, and one peak at a
    // time keeps the work in cache.
    std::vector<Composition> compositions;
    compositions.reserve(count);
    TmRatioTable peaks;
    std::vector<std::uint32_t> eventPeak; // for composition i and charge z: entry 3i + z − 1
    eventPeak.reserve(static_cast<std::size_t>(count) * 3);
    char buffer[512];

    Corvane::LmProgress::InitProgress(QStringLiteral("Sorting ..."), 0, count);
    bool stopped = false;
    for (int i = 0; i < count; ++i) {
        Corvane::LmProgress::ProcessPendingEvents();
        if (Corvane::LmStopFlag::IsSet()) {
            stopped = true;
            break;
        }
        if (i % 100 == 0)
            Corvane::LmProgress::ShowProgress(i);
        const TmMWFreqSeqZ& item = aMWFreqSeqZList[i];
        compositions.push_back(describe(item));
        for (int z = 1; z <= 3; ++z) {
            double value = 0.0;
            if (exact) {
                const double carried = item.Z * proton;
                value = iChargeSign == 0 ? (item.MW + z * proton - carried) / z : (item.MW - z * proton - carried) / z;
            } else {
                const double term = ProtonTermMW[z - 1];
                value = iChargeSign == 0 ? (item.MW + term - item.Z) / z : (item.MW - term - item.Z) / z;
            }
            // Written after eight places kept for the padding to nine characters.
            char* digits = buffer + 8;
            const auto written
                = std::to_chars(digits, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
            char* start = std::min(digits, written.ptr - 9);
            std::fill(start, digits, ' ');
            eventPeak.push_back(
                peaks.FindOrAdd(std::string_view(start, static_cast<std::size_t>(written.ptr - start))));
        }
    }
    Corvane::LmProgress::ShowProgress(-1);

    // Renumber the sketch bits from the rarest to the most common among these texts.
    std::array<int, 64> frequency {};
    for (const Composition& c : compositions)
        for (std::uint64_t word = c.Sketch; word != 0; word &= word - 1)
            ++frequency[std::countr_zero(word)];
    std::array<int, 64> byRarity {};
    for (int bit = 0; bit < 64; ++bit)
        byRarity[bit] = bit;
    std::stable_sort(byRarity.begin(), byRarity.end(), [&](int a, int b) { return frequency[a] < frequency[b]; });
    std::array<int, 64> rank {};
    for (int position = 0; position < 64; ++position)
        rank[byRarity[position]] = position;
    for (Composition& c : compositions) {
        std::uint64_t renumbered = 0;
        for (std::uint64_t word = c.Sketch; word != 0; word &= word - 1)
            renumbered |= std::uint64_t { 1 } << rank[std::countr_zero(word)];
        c.Sketch = renumbered;
    }

    // The events of each peak, in list order (a counting sort by peak).
    const std::vector<std::string>& ratios = peaks.Ratios();
    const std::size_t peakCount = ratios.size();
    std::vector<std::uint32_t> firstEvent(peakCount + 1, 0);
    for (const std::uint32_t peak : eventPeak)
        ++firstEvent[peak + 1];
    for (std::size_t p = 0; p < peakCount; ++p)
        firstEvent[p + 1] += firstEvent[p];
    std::vector<std::uint32_t> eventsByPeak(eventPeak.size());
    {
        std::vector<std::uint32_t> cursor(firstEvent.begin(), firstEvent.end() - 1);
        for (std::size_t e = 0; e < eventPeak.size(); ++e)
            eventsByPeak[cursor[eventPeak[e]]++] = static_cast<std::uint32_t>(e);
    }
    std::vector<std::uint32_t>().swap(eventPeak);

    std::vector<int> order(peakCount);
    for (std::size_t p = 0; p < peakCount; ++p)
        order[p] = static_cast<int>(p);
    if (!stopped) {
        std::vector<long double> keys(peakCount);
        for (std::size_t p = 0; p < peakCount; ++p) {
            const std::string& ratio = ratios[p];
            const std::size_t start = ratio.find_first_not_of(' ');
            std::from_chars(ratio.data() + start, ratio.data() + ratio.size(), keys[p]);
        }
        std::sort(order.begin(), order.end(), [&](int a, int b) { return keys[a] < keys[b]; });
    }

    const QChar separator = QLocale().decimalPoint().at(0);
    std::vector<std::unique_ptr<TmRatioFreq123Seq123Marked>> items(peakCount);
    TmFieldTexts texts;
    for (std::size_t p = 0; p < peakCount; ++p) {
        auto item = std::make_unique<TmRatioFreq123Seq123Marked>();
        item->Ratio = QString::fromLatin1(ratios[p]);
        QString* freqTexts[3] = { &item->Freq_1, &item->Freq_2, &item->Freq_3 };
        QString* seqTexts[3] = { &item->Seq_1, &item->Seq_2, &item->Seq_3 };
        for (std::uint32_t charge = 0; charge < 3; ++charge) {
            // Each weight sum is kept as its 15-digit text, so it is rounded after every addition.
            long double freq = 0.0L;
            bool reached = false;
            texts.Clear();
            for (std::uint32_t e = firstEvent[p]; e < firstEvent[p + 1]; ++e) {
                // The compositions of a peak lie anywhere in the list: ask for them a few events ahead.
                if (e + 8 < firstEvent[p + 1])
                    __builtin_prefetch(&compositions[eventsByPeak[e + 8] / 3]);
                if (eventsByPeak[e] % 3 != charge)
                    continue;
                const Composition& c = compositions[eventsByPeak[e] / 3];
                freq = RoundToSignificant15(freq + c.Freq);
                reached = true;
                if (!texts.Contains(c))
                    texts.Add(c);
            }
            if (!reached)
                continue;
            *freqTexts[charge] = formatGeneral15(freq, separator);
            if (texts.Entries().size() == 1)
                *seqTexts[charge]
                    = aMWFreqSeqZList[static_cast<int>(texts.Entries().front() - compositions.data())].Seq;
            else
                *seqTexts[charge] = texts.Joined();
        }
        items[p] = std::move(item);
    }

    Corvane::TmEntityList<TmRatioFreq123Seq123Marked>::Inner sorted;
    sorted.reserve(peakCount);
    for (const int p : order)
        sorted.push_back(std::move(items[p]));
    aRatioFreqSeqList.AssignInnerItemList(std::move(sorted));
}

QString FloatToStrGeneral15(long double fValue)
{
    return formatGeneral15(fValue, QLocale().decimalPoint().at(0));
}

QString FloatToStrGeneral15(long double fValue, QChar decimalSeparator)
{
    return formatGeneral15(fValue, decimalSeparator);
}

long double StrToFreq(const QString& sText)
{
    QString text = sText.trimmed();
    const QChar separator = QLocale().decimalPoint().at(0);
    if (separator != u'.')
        text.replace(separator, u'.');
    const QByteArray bytes = text.toLatin1();
    long double value = 0;
    const auto [ptr, ec] = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), value);
    return ec == std::errc() ? value : 0.0L;
}

} // namespace Quillon::Logic
