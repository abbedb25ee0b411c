#include "Proc_Iso.h"

#include "Definition.h"
#include "Progress.h"
#include "StringHelper.h"
#include "data/AEDB.h"
#include "engine/BigLoop_RandomRowRepeater.h"
#include "engine/EngineSupport.h"
#include "notation/SeqTransFacade.h"
#include "notation/SeqUtility.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <numeric>
#include <set>
#include <unordered_map>

namespace Quillon::Logic {

namespace {

const QString crlf = QStringLiteral("\r\n");

// Limits that keep a run within memory and time; beyond them the user is told to sample instead.
constexpr std::int32_t MaxCount = 999999; // a count code field holds six digits
constexpr double MaxExactCompositions = 10000000.0; // compositions an exact scan may keep
constexpr std::int64_t MaxSampledAtoms = 20000; // Monte Carlo draws every atom on its own row

QString rowField(int iRow)
{
    return QStringLiteral("Row ") + QString::number(iRow);
}

// C(k + r − 1, k − 1), the compositions of r sites over k alternatives, as a double that saturates.
double compositionsOfRow(int k, std::int64_t r)
{
    double c = 1.0;
    for (int i = 1; i < k; ++i) {
        c = c * static_cast<double>(r + i) / i;
        if (c > 1e300)
            return c;
    }
    return c;
}

// The repeater's binomial, kept for later runs: it takes m steps, and a chemist runs the same rows again and
// again. The memo is dropped when it grows large.
long double RowBinomial(int m, int n)
{
    thread_local std::unordered_map<std::uint64_t, long double> memo;
    const std::uint64_t key
        = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(m)) << 32) | static_cast<std::uint32_t>(n);
    if (const auto found = memo.find(key); found != memo.end())
        return found->second;
    if (memo.size() > 100000)
        memo.clear();
    return memo.emplace(key, TmBigLoop_RandomRowRepeater::Binomial(m, n)).first->second;
}

// q to the power n, kept for later runs as the binomials are: a power of long double costs a few hundred
// nanoseconds, and a run of a large formula needs a few dozen of them.
long double RememberedPower(long double q, std::int32_t n)
{
    // The bytes that hold the value: the x87 format's 80 bits sit in a wider, padded object.
    constexpr std::size_t valueBytes = std::numeric_limits<long double>::digits == 64 ? 10 : sizeof(long double);
    struct Key
    {
        std::array<unsigned char, sizeof(long double)> Bits;
        std::int32_t N;
        bool operator==(const Key&) const = default;
    };
    struct Hash
    {
        std::size_t operator()(const Key& k) const
        {
            std::array<std::uint64_t, (sizeof(long double) + 7) / 8> words {};
            std::memcpy(words.data(), k.Bits.data(), k.Bits.size());
            std::uint64_t h = static_cast<std::uint32_t>(k.N);
            for (const std::uint64_t w : words)
                h = (h ^ w) * 0x9E3779B97F4A7C15ULL;
            return static_cast<std::size_t>(h ^ (h >> 29));
        }
    };
    thread_local std::unordered_map<Key, long double, Hash> memo;
    Key key { {}, n };
    std::memcpy(key.Bits.data(), &q, valueBytes);
    if (const auto found = memo.find(key); found != memo.end())
        return found->second;
    if (memo.size() > 100000)
        memo.clear();
    return memo.emplace(key, std::pow(q, static_cast<long double>(n))).first->second;
}

// One composition a row can contribute: its counts, the engine's weight for it, and a key that sorts as the
// engine lists the row's compositions.
struct RowChoice
{
    long double Freq = 0.0L;
    std::vector<std::pair<int, std::int32_t>> Counts; // variable index, count; for rows multiplied out in a group
    std::vector<std::int64_t> Order;
};

// One composition of a group of rows that share variables (or of one row): its counts and how likely it is.
struct GroupComposition
{
    std::vector<std::pair<int, std::int32_t>> Counts;
    long double Probability = 0.0L;
    long double LogProbability = 0.0L;
    // The abundance power of each of its counts, looked up once instead of at every composition it is part of.
    std::vector<long double> Powers;
    // The choices (one per row of the group) that give it, in the order the rows are multiplied.
    std::vector<std::vector<std::int32_t>> Combos;
};

struct RowGroup
{
    std::vector<int> Rows;
    std::vector<GroupComposition> Compositions; // most probable first
};

// The logarithm of a count, from a table for the counts of everyday formulas: the walk from a row's most
// probable composition outwards takes two at every step.
long double LogOf(std::int64_t n)
{
    constexpr std::int64_t tableSize = 1 << 16;
    thread_local std::vector<long double> table;
    if (n < 0 || n >= tableSize)
        return std::log(static_cast<long double>(n));
    for (auto i = static_cast<std::int64_t>(table.size()); i <= n; ++i)
        table.push_back(std::log(static_cast<long double>(i)));
    return table[static_cast<std::size_t>(n)];
}

/**
 * The compositions of one row of r sites over k isotopes, found from the most probable outwards without
 * listing the others: moving one atom from one isotope to another changes the log-probability by a known
 * step, and the compositions above any floor are connected by such moves.
 */
class TmMarginal
{
public:
    TmMarginal() = default;
    TmMarginal(std::int32_t r, std::vector<long double> fractions)
        : FR(r)
    {
        for (const long double q : fractions)
            FLogQ.push_back(q > 0 ? std::log(q) : -std::numeric_limits<long double>::infinity());
        long double sum = 0;
        for (const long double q : fractions)
            sum += q > 0 ? q : 0;
        if (!(sum > 0))
            return;
        // Start from the expected counts and climb to the top.
        const auto k = fractions.size();
        FMode.assign(k, 0);
        std::vector<std::pair<long double, std::size_t>> rest;
        std::int64_t placed = 0;
        for (std::size_t i = 0; i < k; ++i) {
            if (!(fractions[i] > 0))
                continue;
            const long double expected = static_cast<long double>(r) * fractions[i] / sum;
            FMode[i] = static_cast<std::int32_t>(std::floor(expected));
            placed += FMode[i];
            rest.emplace_back(expected - FMode[i], i);
        }
        std::sort(rest.begin(), rest.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (std::size_t n = 0; placed < r && !rest.empty(); ++n, ++placed)
            ++FMode[rest[n % rest.size()].second];
        for (;;) {
            long double best = 1e-12L;
            std::size_t from = k;
            std::size_t to = k;
            for (std::size_t i = 0; i < k; ++i)
                for (std::size_t j = 0; j < k; ++j)
                    if (i != j && FMode[i] > 0 && std::isfinite(FLogQ[j])) {
                        const long double step = Step(FMode.data(), i, j);
                        if (step > best) {
                            best = step;
                            from = i;
                            to = j;
                        }
                    }
            if (from == k)
                break;
            --FMode[from];
            ++FMode[to];
        }
        FLogMode = LogP(FMode);
    }

    [[nodiscard]] long double LogBest() const
    {
        return FMode.empty() ? -std::numeric_limits<long double>::infinity() : FLogMode;
    }

    /** Compositions found by Explore: composition c's k counts start at Counts[c * k]. */
    struct TmFound
    {
        std::vector<std::int32_t> Counts;
        std::vector<long double> LogP;
    };

    /** Every composition whose log-probability reaches logFloor, with that log-probability. */
    [[nodiscard]] TmFound Explore(long double logFloor, Corvane::TmProgressStepper& stepper) const
    {
        if (FMode.empty() || FLogMode < logFloor)
            return {};
        // The compositions met so far, k counts each, and a hash table over them (chained by index).
        const std::size_t k = FMode.size();
        std::vector<std::int32_t> flat(FMode);
        std::vector<long double> logPs { FLogMode };
        std::vector<std::uint32_t> nextInChain { UINT32_MAX };
        std::vector<std::uint32_t> heads(64, UINT32_MAX);
        const auto hashOf = [k](const std::int32_t* c) {
            std::uint64_t h = 1469598103934665603ULL;
            for (std::size_t i = 0; i < k; ++i)
                h = (h ^ static_cast<std::uint32_t>(c[i])) * 1099511628211ULL;
            return h;
        };
        const auto link = [&](std::uint32_t index) {
            std::uint32_t& head = heads[hashOf(flat.data() + index * k) & (heads.size() - 1)];
            nextInChain[index] = head;
            head = index;
        };
        const auto seen = [&](const std::int32_t* c) {
            for (std::uint32_t at = heads[hashOf(c) & (heads.size() - 1)]; at != UINT32_MAX; at = nextInChain[at])
                if (std::equal(c, c + k, flat.data() + static_cast<std::size_t>(at) * k))
                    return true;
            return false;
        };
        link(0);
        std::vector<std::int32_t> moved(k);
        for (std::size_t next = 0; next < logPs.size(); ++next) {
            if (!stepper.Step())
                break;
            for (std::size_t i = 0; i < k; ++i)
                for (std::size_t j = 0; j < k; ++j) {
                    const std::int32_t* from = flat.data() + next * k;
                    if (i == j || from[i] == 0 || !std::isfinite(FLogQ[j]))
                        continue;
                    const long double logP = logPs[next] + Step(from, i, j);
                    if (logP < logFloor)
                        continue;
                    std::copy_n(from, k, moved.begin());
                    --moved[i];
                    ++moved[j];
                    if (seen(moved.data()))
                        continue;
                    flat.insert(flat.end(), moved.begin(), moved.end());
                    logPs.push_back(logP);
                    nextInChain.push_back(UINT32_MAX);
                    if (logPs.size() * 2 > heads.size()) {
                        // Keep the table at most half full: rebuild it twice as large.
                        heads.assign(heads.size() * 2, UINT32_MAX);
                        for (std::uint32_t at = 0; at < logPs.size(); ++at)
                            link(at);
                    } else {
                        link(static_cast<std::uint32_t>(logPs.size() - 1));
                    }
                }
        }
        return { std::move(flat), std::move(logPs) };
    }

    /** The engine's weight of a composition: the product of binomials a row of identical sites gives it. */
    [[nodiscard]] long double Weight(const std::int32_t* c) const
    {
        long double f = 1.0L;
        int remaining = FR;
        for (std::size_t i = 0; i < FMode.size(); ++i) {
            f = f * RowBinomial(remaining, c[i]);
            remaining -= c[i];
        }
        return f;
    }

private:
    // The change of log-probability when one atom moves from isotope i to isotope j.
    [[nodiscard]] long double Step(const std::int32_t* c, std::size_t i, std::size_t j) const
    {
        return LogOf(c[i]) - LogOf(c[j] + 1) + FLogQ[j] - FLogQ[i];
    }

    [[nodiscard]] long double LogP(const std::vector<std::int32_t>& c) const
    {
        long double logP = std::lgamma(static_cast<long double>(FR) + 1);
        for (std::size_t i = 0; i < c.size(); ++i) {
            logP -= std::lgamma(static_cast<long double>(c[i]) + 1);
            if (c[i] != 0)
                logP += c[i] * FLogQ[i];
        }
        return logP;
    }

    std::int32_t FR = 0;
    std::vector<long double> FLogQ;
    std::vector<std::int32_t> FMode;
    long double FLogMode = 0;
};

} // namespace

// ---------------------------------------------------------------------------------------------------------

bool TmIsoInput::FromSequence(
    const QString& ASeq, TmIsoInput& aInput, std::int32_t& amideBridges, std::int32_t& disulfideBridges)
{
    Corvane::TmEntityList<TmElementInfo> elements;
    if (!SeqTransFacade::SeqToElementList(ASeq, elements, amideBridges, disulfideBridges))
        return false;
    aInput.Elements.clear();
    for (const TmElementInfo& element : elements)
        aInput.Elements.append({ element.Name, QString::number(element.Count) });
    return true;
}

std::vector<TmIsotopeEntry> ParseIsotopeList(const QString& sIsotopes)
{
    std::vector<TmIsotopeEntry> entries;
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = sIsotopes.indexOf(u'[', from);
        const qsizetype close = open < 0 ? -1 : sIsotopes.indexOf(u']', open);
        const qsizetype colon = close < 0 ? -1 : sIsotopes.indexOf(u':', close);
        const qsizetype percent = colon < 0 ? -1 : sIsotopes.indexOf(u'%', colon);
        if (percent < 0)
            break;
        entries.push_back(
            { sIsotopes.mid(open, close - open + 1), sIsotopes.mid(close + 1, colon - close - 1).trimmed().toDouble(),
                sIsotopes.mid(colon + 1, percent - colon - 1).trimmed().toDouble() });
        from = percent + 1;
    }
    return entries;
}

namespace {

struct TmCheckedIsotopes
{
    QStringList Problems;
    std::vector<TmIsotopeEntry> Entries;
};

// An isotope list checked and read. The element table's lists are read at every run, and reading their numbers
// costs more than the scan of a small formula, so each distinct text is checked and read once. The answer
// holds until the next call.
const TmCheckedIsotopes& CheckedIsotopeList(const QString& sIsotopes)
{
    thread_local QHash<QString, TmCheckedIsotopes> memo;
    if (const auto found = memo.constFind(sIsotopes); found != memo.constEnd())
        return *found;
    if (memo.size() > 4096)
        memo.clear();
    TmCheckedIsotopes checked;
    checked.Problems = SeqUtility::CheckIsotopeFormula(sIsotopes);
    if (checked.Problems.isEmpty())
        checked.Entries = ParseIsotopeList(sIsotopes);
    return *memo.insert(sIsotopes, std::move(checked));
}

} // namespace

QString LabelledIsotopeName(const QString& sName)
{
    if (sName.contains(u'*') || !sName.endsWith(u']'))
        return sName;
    return sName.left(sName.size() - 1) + QStringLiteral("*]");
}

// ---------------------------------------------------------------------------------------------------------

TmIsoData::TmIsoData(const Database::TmAEDB& aDB)
    : FDB(aDB)
    , FIsotopeCol(aDB.tblElement.FindField(QStringLiteral("Isotope")))
{
}

void TmIsoData::Reset()
{
    TmDataCollectorBase::Reset();
    FRowBinFreqListCollection.Clear();
    FUniqueRNDVarInfo.RNDVarParaList.Clear();
    // A chemist runs the profile again and again: the compositions' items and texts serve the next run.
    FMWFreqSeqZList.ClearKeepingStorage(65536);
    RatioFreq123Seq123MarkedList.Clear();
    FBinFreqList.Clear();
    FRowAlternatives.clear();
    SiteRows.clear();
}

bool TmIsoData::CollectInput(const TmIsoInput& aInput, bool bShowErrors)
{
    Reset();
    ProcessingMethod = aInput.Method == 1 ? 1 : 0;
    if (ProcessingMethod == 1)
        NumMonteCarlo = TryParseInteger(QStringLiteral("Methods"), QStringLiteral("Sample Count"),
            aInput.SampleCount.trimmed(), { TnSign::sgnPositive });
    PercentThresh
        = TryParseDouble(QStringLiteral("Threshold"), QStringLiteral("Freqency%"), aInput.Threshold.trimmed());
    const TmMSMode mode = CollectMSMode(*this, aInput.Resolution, aInput.Negative);
    ChargeSign = mode.ChargeSign;
    Resolution = mode.Resolution;
    DeciWidth = mode.DeciWidth;

    CollectVariables(aInput);
    if (FUniqueRNDVarInfo.RNDVarParaList.Count() == 0)
        ValidationErrorList.AddValidationError(
            QStringLiteral("General"), QStringLiteral("All variant entries are empty."));
    if (!Validate(bShowErrors))
        return false;
    BuildRows(aInput);
    if (ProcessingMethod == 0 && ValidationErrorList.IsEmpty()) {
        // Without a threshold every composition is kept: refuse what cannot fit in memory.
        double product = 1.0;
        for (const TmSiteRow& row : SiteRows)
            product *= compositionsOfRow(static_cast<int>(row.Alternatives.size()), row.Count);
        const double bound = PercentThresh > 0 ? std::min(product, 100.0 / PercentThresh) : product;
        if (bound > MaxExactCompositions)
            ValidationErrorList.AddValidationError(QStringLiteral("Threshold"),
                QStringLiteral(
                    "Freqency%: the combinatorial scan would keep up to %1 compositions; raise the threshold "
                    "or use Monte Carlo Sampling.")
                    .arg(Corvane::LmStringHelper::FloatToStrGeneral(std::round(bound))));
    }
    return Validate(bShowErrors) && !Corvane::LmStopFlag::IsSet();
}

void TmIsoData::CollectVariables(const TmIsoInput& aInput)
{
    const auto add = [this](const TmIsotopeEntry& entry, const QString& name) {
        FUniqueRNDVarInfo.RNDVarParaList.Emplace(name, entry.MW, std::int8_t { 0 }, entry.Percent);
    };
    FRowAlternatives.assign(static_cast<std::size_t>(aInput.Elements.size() + aInput.Isotopes.size()), {});

    const QString elements = QStringLiteral("Elements");
    for (int i = 0; i < aInput.Elements.size(); ++i) {
        const QString symbol = aInput.Elements[i].Symbol.trimmed();
        if (symbol.isEmpty())
            continue;
        const QString prefix = rowField(i + 1) + QStringLiteral(" Symbol ") + symbol;
        const int row = FDB.tblElement.FindKey(symbol);
        if (row < 0) {
            ValidationErrorList.AddValidationError(elements, prefix + QStringLiteral(" is not in Element database."));
            continue;
        }
        const QString isotopes = FIsotopeCol < 0 ? QString() : FDB.tblElement.Text(row, FIsotopeCol);
        const auto& [problems, entries] = CheckedIsotopeList(isotopes);
        if (!problems.isEmpty()) {
            ValidationErrorList.AddValidationError(elements,
                prefix + QStringLiteral(" isotope formula in Element database is not valid -- ") + problems.join(crlf));
            continue;
        }
        // An element without isotopes would silently empty the whole profile.
        if (entries.empty()) {
            ValidationErrorList.AddValidationError(
                elements, prefix + QStringLiteral(" has no isotope in Element database."));
            continue;
        }
        for (const TmIsotopeEntry& entry : entries) {
            add(entry, entry.Name);
            FRowAlternatives[static_cast<std::size_t>(i)].append(entry.Name);
        }
    }

    const QString labelled = QStringLiteral("Isotope Labeled");
    for (int i = 0; i < aInput.Isotopes.size(); ++i) {
        const TmIsoLabelRow& row = aInput.Isotopes[i];
        const QString symbol = row.Symbol.trimmed();
        if (symbol.isEmpty())
            continue;
        const QString prefix = rowField(i + 1) + QStringLiteral(" Symbol ") + symbol;
        const QString definition = row.Definition.trimmed();
        const auto& [problems, entries] = CheckedIsotopeList(definition);
        if (!problems.isEmpty()) {
            ValidationErrorList.AddValidationError(
                labelled, prefix + QStringLiteral(" Definition is not valid -- ") + problems.join(crlf));
            continue;
        }
        if (entries.empty()) {
            ValidationErrorList.AddValidationError(labelled, prefix + QStringLiteral(" Definition holds no isotope."));
            continue;
        }
        for (const TmIsotopeEntry& entry : entries) {
            const QString name = LabelledIsotopeName(entry.Name);
            add(entry, name);
            FRowAlternatives[static_cast<std::size_t>(aInput.Elements.size() + i)].append(name);
        }
    }
    FUniqueRNDVarInfo.SortByVarName();
}

bool TmIsoData::AddRow(const QString& sSection, int iRow, std::int32_t iCount, const QStringList& aAlternatives)
{
    const QString field = rowField(iRow) + QStringLiteral(" Count");
    if (iCount > MaxCount) {
        ValidationErrorList.AddValidationError(sSection,
            field + QStringLiteral(": ") + QString::number(iCount) + QStringLiteral(" is too large; at most ")
                + QString::number(MaxCount) + QStringLiteral(" atoms a row."));
        return false;
    }
    if (ProcessingMethod == 0) {
        SiteRows.push_back({ iCount, aAlternatives });
        return true;
    }

    // Sampling draws each isotope as often as its abundance in whole percent says.
    QStringList weighted;
    for (const QString& name : aAlternatives) {
        const auto& items = FUniqueRNDVarInfo.RNDVarParaList;
        const auto it
            = std::find_if(items.begin(), items.end(), [&name](const TmRNDVarPara& v) { return v.Name == name; });
        const auto times = it == items.end() ? 0 : static_cast<qsizetype>(std::nearbyint(it->RNDVarPercent));
        for (qsizetype t = 0; t < times; ++t)
            weighted.append(name);
    }
    if (weighted.isEmpty()) {
        ValidationErrorList.AddValidationError(sSection,
            rowField(iRow)
                + QStringLiteral(": no isotope reaches 0.5 %, so Monte Carlo Sampling has nothing to draw."));
        return false;
    }
    if (FRowBinFreqListCollection.Count() + static_cast<std::int64_t>(iCount) > MaxSampledAtoms) {
        ValidationErrorList.AddValidationError(sSection,
            field + QStringLiteral(": more than ") + QString::number(MaxSampledAtoms)
                + QStringLiteral(" atoms in all are too many for Monte Carlo Sampling."));
        return false;
    }
    const Corvane::TmEntityList<TmBinFreq> site
        = SeqTransFacade::GetRNDRowPascalTriangle(BinCodeWidth, 1, FUniqueRNDVarInfo.GetRNDVarList(), weighted);
    for (std::int32_t n = 0; n < iCount; ++n) {
        auto copy = std::make_unique<Corvane::TmEntityList<TmBinFreq>>();
        copy->Reserve(site.Count());
        for (const TmBinFreq& bin : site)
            copy->Emplace(bin.BinCode(), bin.Freq);
        FRowBinFreqListCollection.Add(std::move(copy));
    }
    return true;
}

void TmIsoData::BuildAllRows()
{
    FRowBinFreqListCollection.Clear();
    QStringList& vars = FUniqueRNDVarInfo.GetRNDVarList();
    for (const TmSiteRow& row : SiteRows) {
        if (Corvane::LmStopFlag::IsSet())
            return;
        FRowBinFreqListCollection.Add(std::make_unique<Corvane::TmEntityList<TmBinFreq>>(
            SeqTransFacade::GetRNDRowPascalTriangle(BinCodeWidth, row.Count, vars, row.Alternatives)));
    }
}

void TmIsoData::BuildRows(const TmIsoInput& aInput)
{
    const auto build
        = [this](const QString& section, int iRow, const QString& sCount, const QStringList& alternatives, bool known) {
              if (Corvane::LmStopFlag::IsSet())
                  return;
              bool valid = false;
              const std::int32_t count = TryParseInteger(
                  section, rowField(iRow) + QStringLiteral(" Count"), sCount.trimmed(), valid, { TnSign::sgnPositive });
              if (valid && count > 0 && known)
                  AddRow(section, iRow, count, alternatives);
          };
    for (int i = 0; i < aInput.Elements.size(); ++i) {
        if (aInput.Elements[i].Symbol.trimmed().isEmpty())
            continue;
        const QStringList& alternatives = FRowAlternatives[static_cast<std::size_t>(i)];
        build(QStringLiteral("Elements"), i + 1, aInput.Elements[i].Count, alternatives, !alternatives.isEmpty());
    }
    for (int i = 0; i < aInput.Isotopes.size(); ++i) {
        if (aInput.Isotopes[i].Symbol.trimmed().isEmpty())
            continue;
        const QStringList& alternatives = FRowAlternatives[static_cast<std::size_t>(aInput.Elements.size() + i)];
        build(
            QStringLiteral("Isotope Labeled"), i + 1, aInput.Isotopes[i].Count, alternatives, !alternatives.isEmpty());
    }
}

// ---------------------------------------------------------------------------------------------------------

TmIsoProcessor::TmIsoProcessor(TmIsoData& aIsoData)
    : FIsoData(aIsoData)
{
}

void TmIsoProcessor::Process(bool bPrune)
{
    Compose(bPrune);
    if (Corvane::LmStopFlag::IsSet())
        return;
    if (FIsoData.FMWFreqSeqZList.Count() > 0)
        MergeSortSample(
            FIsoData.FMWFreqSeqZList, FIsoData.ChargeSign, FIsoData.RatioFreq123Seq123MarkedList, FIsoData.DeciWidth);
    if (!Corvane::LmStopFlag::IsSet())
        Summarize();
}

void TmIsoProcessor::Compose(bool bPrune)
{
    FFractions.clear();
    for (const TmRNDVarPara& var : FIsoData.FUniqueRNDVarInfo.RNDVarParaList)
        FFractions.push_back(static_cast<long double>(var.RNDVarPercent) / 100.0L);
    FPowers.assign(FFractions.size(), {});
    if (FIsoData.ProcessingMethod == 0 && bPrune)
        ScanExact();
    else if (FIsoData.ProcessingMethod == 0)
        MultiplyAll();
    else
        SampleMonteCarlo();
}

long double TmIsoProcessor::PowerOf(int iVar, std::int32_t iCount)
{
    // The same few powers are asked for again and again; each is worked out once.
    auto& powers = FPowers[static_cast<std::size_t>(iVar)];
    const auto at = static_cast<std::size_t>(iCount);
    if (iCount < 0 || at > 1000000)
        return std::pow(FFractions[static_cast<std::size_t>(iVar)], static_cast<long double>(iCount));
    // Counts far beyond the table (a scan near a large row's most probable composition) are looked up
    // one by one rather than filling the table up to them.
    if (at > powers.size() + 64)
        return RememberedPower(FFractions[static_cast<std::size_t>(iVar)], iCount);
    if (powers.size() <= at)
        powers.resize(at + 1, -1.0L);
    if (powers[at] < 0)
        powers[at] = RememberedPower(FFractions[static_cast<std::size_t>(iVar)], iCount);
    return powers[at];
}

bool TmIsoProcessor::TestExact(
    const std::int32_t* aCounts, const long double* aPowers, long double fFreq, TmMWFreqSeqZ& aKept)
{
    const int n = static_cast<int>(FFractions.size());
    long double factor = 1.0L;
    for (int v = 0; v < n; ++v)
        if (aCounts[v] != 0)
            factor *= aPowers != nullptr ? aPowers[v] : PowerOf(v, aCounts[v]);
    const auto percent = static_cast<double>(fFreq * factor * 100.0L);
    const double mass = FIsoData.FUniqueRNDVarInfo.CountArrayToMW({ aCounts, static_cast<std::size_t>(n) });
    if (!(percent >= FIsoData.PercentThresh && mass >= 0.0001))
        return false;
    aKept.MW = mass;
    aKept.Freq = percent;
    aKept.Seq = FIsoData.FUniqueRNDVarInfo.CountArrayToNameSerial({ aCounts, static_cast<std::size_t>(n) });
    aKept.Z = 0;
    return true;
}

namespace {

// A group of rows that share variables, multiplied out as the engine does: every bin of its rows, and the
// compositions they merge into with every choice of bins that gives each.
template <class PowerOf>
void buildGroup(TmIsoData& data, int varCount, RowGroup& aGroup, const std::vector<std::vector<int>>& aVarOf,
    std::vector<std::vector<RowChoice>>& aChoices, PowerOf powerOf)
{
    QStringList& vars = data.FUniqueRNDVarInfo.GetRNDVarList();
    std::vector<std::int32_t> dense(static_cast<std::size_t>(varCount));
    // Every bin of the group's rows, as the engine builds them.
    for (const int r : aGroup.Rows) {
        const auto& siteRow = data.SiteRows[static_cast<std::size_t>(r)];
        const Corvane::TmEntityList<TmBinFreq> row
            = SeqTransFacade::GetRNDRowPascalTriangle(data.BinCodeWidth, siteRow.Count, vars, siteRow.Alternatives);
        if (Corvane::LmStopFlag::IsSet())
            return;
        auto& rowChoices = aChoices[static_cast<std::size_t>(r)];
        rowChoices.reserve(static_cast<std::size_t>(row.Count()));
        for (int b = 0; b < row.Count(); ++b) {
            row[b].BinCode().ReadFields(data.BinCodeWidth, varCount, dense.data());
            RowChoice choice;
            choice.Freq = row[b].Freq;
            for (const int v : aVarOf[static_cast<std::size_t>(r)])
                if (dense[static_cast<std::size_t>(v)] != 0
                    && std::none_of(
                        choice.Counts.begin(), choice.Counts.end(), [v](const auto& c) { return c.first == v; }))
                    choice.Counts.emplace_back(v, dense[static_cast<std::size_t>(v)]);
            choice.Order = { b };
            rowChoices.push_back(std::move(choice));
        }
    }

    double combos = 1.0;
    for (const int r : aGroup.Rows)
        combos *= static_cast<double>(aChoices[static_cast<std::size_t>(r)].size());
    if (combos > MaxExactCompositions)
        throw Corvane::Exception(
            QStringLiteral("Rows that repeat an element have too many compositions for a "
                           "combinatorial scan; put the element on one row or use Monte Carlo Sampling."));

    // The group's compositions, merged as multiplying its rows merges them.
    std::map<std::vector<std::pair<int, std::int32_t>>, std::size_t> index;
    std::vector<long double> weight;
    std::vector<std::int32_t> choice(aGroup.Rows.size(), 0);
    const auto rowsInGroup = static_cast<int>(aGroup.Rows.size());
    for (;;) {
        std::map<int, std::int32_t> sum;
        long double freq = 1.0L;
        for (int i = 0; i < rowsInGroup; ++i) {
            const RowChoice& c = aChoices[static_cast<std::size_t>(aGroup.Rows[static_cast<std::size_t>(i)])]
                                         [static_cast<std::size_t>(choice[static_cast<std::size_t>(i)])];
            freq *= c.Freq;
            for (const auto& [v, n] : c.Counts)
                sum[v] += n;
        }
        std::vector<std::pair<int, std::int32_t>> counts(sum.begin(), sum.end());
        const auto [it, added] = index.emplace(counts, aGroup.Compositions.size());
        if (added) {
            aGroup.Compositions.push_back({ std::move(counts), 0.0L, 0.0L, {}, {} });
            weight.push_back(0.0L);
        }
        aGroup.Compositions[it->second].Combos.push_back(choice);
        weight[it->second] += freq;
        int i = rowsInGroup - 1;
        while (i >= 0
            && ++choice[static_cast<std::size_t>(i)] >= static_cast<std::int32_t>(
                   aChoices[static_cast<std::size_t>(aGroup.Rows[static_cast<std::size_t>(i)])].size())) {
            choice[static_cast<std::size_t>(i)] = 0;
            --i;
        }
        if (i < 0)
            break;
    }
    for (std::size_t c = 0; c < aGroup.Compositions.size(); ++c) {
        long double p = weight[c];
        for (const auto& [v, n] : aGroup.Compositions[c].Counts)
            p *= powerOf(v, n);
        aGroup.Compositions[c].Probability = p;
        aGroup.Compositions[c].LogProbability = p > 0 ? std::log(p) : -std::numeric_limits<long double>::infinity();
    }
    std::stable_sort(aGroup.Compositions.begin(), aGroup.Compositions.end(),
        [](const GroupComposition& a, const GroupComposition& b) { return a.Probability > b.Probability; });
}

// Sorts (key, index) pairs by key, all keys below span: by bytes from the lowest, as many as span needs, when
// that is few; else by comparison.
void SortByKey(std::vector<std::pair<std::uint64_t, std::uint32_t>>& aItems, std::uint64_t span)
{
    const int passes = span <= 1 ? 0 : (std::bit_width(span - 1) + 7) / 8;
    if (passes > 3 || aItems.size() < 64) {
        std::sort(aItems.begin(), aItems.end());
        return;
    }
    std::vector<std::pair<std::uint64_t, std::uint32_t>> other(aItems.size());
    for (int pass = 0; pass < passes; ++pass) {
        std::array<std::size_t, 257> start {};
        const int shift = 8 * pass;
        for (const auto& item : aItems)
            ++start[((item.first >> shift) & 0xFF) + 1];
        for (std::size_t b = 1; b < start.size(); ++b)
            start[b] += start[b - 1];
        for (const auto& item : aItems)
            other[start[(item.first >> shift) & 0xFF]++] = item;
        aItems.swap(other);
    }
}

// The common case: every row its own, each of its compositions one choice of it, and the rows' variables not
// interleaving. The percentage's product and the mass's sum run over the variables in order, so with the rows
// walked in variable order each row adds its own terms to what the rows before it built: the numbers are to
// the bit those of the whole-vector formulas of TestExact, and a composition's text is the rows' parts joined.

// One term of a row's composition: a variable's power, mass, residue id and count.
struct LeanTerm
{
    long double Power;
    double MW;
    std::int64_t ID;
    std::int32_t Count;
};

// One row's compositions as the walk reads them, most probable first.
struct LeanLevel
{
    int Row = 0;
    // The natural logarithm of each composition's probability: the walk only compares these with the
    // threshold, which its margin leaves far wider than their rounding.
    std::vector<double> LogProbability;
    // The engine's weight of the row's choice.
    std::vector<long double> Weight;
    // The composition's rank among the row's, in the order multiplying the rows gives, times the row's place
    // value: the sum over the rows orders the kept compositions.
    std::vector<std::uint64_t> Key;
    // Composition c's terms are TermBegin[c] up to TermBegin[c + 1].
    std::vector<std::size_t> TermBegin;
    std::vector<QString> Text;
};

/**
 * Appends one composition to a level: its log-probability, weight and order key, its counts (in variable order)
 * as terms with their powers, and its part of the text. aPart is all zeros before and after.
 */
template <class PowerAt>
void AddToLevel(const TmUniqueRNDVarInfo& aInfo, LeanLevel& aLevel, std::vector<LeanTerm>& aTerms,
    std::vector<std::int32_t>& aPart, double fLogProbability, long double fWeight, std::uint64_t iKey,
    const std::vector<std::pair<int, std::int32_t>>& aCounts, PowerAt powerAt)
{
    if (aLevel.TermBegin.empty())
        aLevel.TermBegin.push_back(aTerms.size());
    aLevel.LogProbability.push_back(fLogProbability);
    aLevel.Weight.push_back(fWeight);
    aLevel.Key.push_back(iKey);
    for (std::size_t i = 0; i < aCounts.size(); ++i) {
        const auto [v, n] = aCounts[i];
        const TmRNDVarPara& variable = aInfo.RNDVarParaList[v];
        aTerms.push_back({ powerAt(i), variable.MW, variable.ID, n });
        aPart[static_cast<std::size_t>(v)] = n;
    }
    aLevel.TermBegin.push_back(aTerms.size());
    aLevel.Text.push_back(aInfo.CountArrayToNameSerial(aPart));
    for (const auto& [v, n] : aCounts)
        aPart[static_cast<std::size_t>(v)] = 0;
}

// The place value of each row's rank in the order key (row 0 the most significant), and the key's span; false
// when the key does not fit in 64 bits.
bool PlaceValues(const std::vector<std::size_t>& aSizes, std::vector<std::uint64_t>& aStride, std::uint64_t& aSpan)
{
    aStride.assign(aSizes.size(), 1);
    aSpan = 1;
    for (std::size_t r = aSizes.size(); r-- > 0;) {
        aStride[r] = aSpan;
        if (__builtin_mul_overflow(aSpan, std::max<std::uint64_t>(aSizes[r], 1), &aSpan))
            return false;
    }
    return true;
}

/**
 * Walks the levels (in variable order) depth first and fills the list with the kept compositions in the order
 * multiplying all rows gives. Every kept composition is a flat record until the walk ends.
 */
void WalkLevels(TmIsoData& data, const std::vector<LeanLevel>& levels, const std::vector<LeanTerm>& terms, int rowCount,
    std::uint64_t span, long double cut, Corvane::TmProgressStepper& stepper)
{
    const std::size_t groupCount = levels.size();
    std::vector<double> logBestFrom(groupCount + 1, 0.0);
    for (std::size_t d = groupCount; d-- > 0;)
        logBestFrom[d]
            = logBestFrom[d + 1] + *std::max_element(levels[d].LogProbability.begin(), levels[d].LogProbability.end());
    // Row r's level, for the weight, which is a product in row order: built along the walk when the walk
    // goes in row order, else at each whole composition.
    std::vector<std::size_t> levelOfRow(static_cast<std::size_t>(rowCount));
    bool rowOrder = true;
    for (std::size_t d = 0; d < groupCount; ++d) {
        levelOfRow[static_cast<std::size_t>(levels[d].Row)] = d;
        rowOrder = rowOrder && levels[d].Row == static_cast<int>(d);
    }

    // Each kept composition: its order key and its values; the text of the levels above the last is written
    // once for all kept compositions under one path.
    struct KeptValues
    {
        double Percent;
        double MW;
        std::uint32_t Prefix;
        std::uint32_t Last;
    };
    std::vector<std::pair<std::uint64_t, std::uint32_t>> kept;
    std::vector<KeptValues> values;
    std::vector<char16_t> prefixes;
    std::vector<std::size_t> prefixStart { 0 };
    // What the levels above d have built: probability, weight, the percentage's product, the mass's sum,
    // residues, key.
    std::vector<double> logPartial(groupCount + 1, 0.0);
    std::vector<long double> weight(groupCount + 1, 1.0L);
    std::vector<long double> factor(groupCount + 1, 1.0L);
    std::vector<double> mass(groupCount + 1, 0.0);
    std::vector<std::int64_t> residues(groupCount + 1, 0);
    std::vector<std::uint64_t> key(groupCount + 1, 0);
    std::vector<std::uint32_t> pick(groupCount, 0);
    const bool prune = cut > 0;
    const double logCut = prune ? static_cast<double>(std::log(cut)) - 1e-9 : 0.0;
    const double threshold = data.PercentThresh;

    // A composition's terms added to the product, the sum and the residue count built so far.
    const auto addTerms = [&terms](const LeanLevel& level, std::size_t c, long double& f, double& m, std::int64_t& n) {
        for (std::size_t t = level.TermBegin[c]; t < level.TermBegin[c + 1]; ++t) {
            f *= terms[t].Power;
            m = EngineDetail::AddMassTerm(m, terms[t].Count, terms[t].MW);
            n += terms[t].ID * terms[t].Count;
        }
    };

    // Depth first over the levels; the last level's compositions under one path are walked in a loop of
    // their own, with the path's numbers held in registers: most of the walk's steps are there.
    const std::size_t last = groupCount - 1;
    std::size_t depth = 0;
    std::uint32_t steps = 0;
    for (;;) {
        if (depth == last) {
            const LeanLevel& level = levels[last];
            const double logBase = logPartial[last];
            const long double weightBase = weight[last];
            const long double factorBase = factor[last];
            const double massBase = mass[last];
            const std::int64_t residuesBase = residues[last];
            const std::uint64_t keyBase = key[last];
            bool prefixWritten = false;
            for (std::size_t c = 0; c < level.LogProbability.size(); ++c) {
                // The events and the stop flag every so many steps: a step here is a few nanoseconds.
                if ((++steps & 255) == 0 && !stepper.Step())
                    return;
                if (prune && !(logBase + level.LogProbability[c] >= logCut))
                    break;
                // A whole composition: the test of TestExact, the weight formed in row order as there.
                long double w = weightBase * level.Weight[c];
                long double f = factorBase;
                double m = massBase;
                std::int64_t n = residuesBase;
                addTerms(level, c, f, m, n);
                if (!rowOrder) {
                    pick[last] = static_cast<std::uint32_t>(c);
                    w = 1.0L;
                    for (int r = 0; r < rowCount; ++r) {
                        const std::size_t d = levelOfRow[static_cast<std::size_t>(r)];
                        w = w * levels[d].Weight[pick[d]];
                    }
                }
                const auto percent = static_cast<double>(w * f * 100.0L);
                const double mw = m - PeptideBondWaterMW(n);
                if (percent >= threshold && mw >= 0.0001) {
                    if (!prefixWritten) {
                        for (std::size_t d = 0; d < last; ++d) {
                            const QString& text = levels[d].Text[pick[d]];
                            const auto* from = reinterpret_cast<const char16_t*>(text.constData());
                            prefixes.insert(prefixes.end(), from, from + text.size());
                        }
                        prefixStart.push_back(prefixes.size());
                        prefixWritten = true;
                    }
                    kept.emplace_back(keyBase + level.Key[c], static_cast<std::uint32_t>(values.size()));
                    values.push_back({ percent, mw, static_cast<std::uint32_t>(prefixStart.size() - 2),
                        static_cast<std::uint32_t>(c) });
                }
            }
            if (depth == 0)
                break;
            --depth;
            ++pick[depth];
            continue;
        }
        const LeanLevel& level = levels[depth];
        const std::size_t c = pick[depth];
        bool descend = false;
        if (c < level.LogProbability.size()) {
            if ((++steps & 255) == 0 && !stepper.Step())
                return;
            const double logP = logPartial[depth] + level.LogProbability[c];
            if (!prune || logP + logBestFrom[depth + 1] >= logCut) {
                descend = true;
                logPartial[depth + 1] = logP;
                weight[depth + 1] = weight[depth] * level.Weight[c];
                long double f = factor[depth];
                double m = mass[depth];
                std::int64_t n = residues[depth];
                addTerms(level, c, f, m, n);
                factor[depth + 1] = f;
                mass[depth + 1] = m;
                residues[depth + 1] = n;
                key[depth + 1] = key[depth] + level.Key[c];
            }
        }
        if (!descend) {
            if (depth == 0)
                break;
            --depth;
            ++pick[depth];
            continue;
        }
        ++depth;
        pick[depth] = 0;
    }

    SortByKey(kept, span);
    data.FMWFreqSeqZList.Reserve(static_cast<int>(kept.size()));
    for (const auto& [order, k] : kept) {
        const KeptValues& v = values[k];
        const std::size_t prefixBegin = prefixStart[v.Prefix];
        const std::size_t prefixLength = prefixStart[v.Prefix + 1] - prefixBegin;
        const QString& lastText = levels[last].Text[v.Last];
        TmMWFreqSeqZ& composition = data.FMWFreqSeqZList.EmplaceReused();
        composition.MW = v.MW;
        composition.Freq = v.Percent;
        composition.Z = 0;
        composition.Seq.resize(static_cast<qsizetype>(prefixLength) + lastText.size());
        char16_t* out = reinterpret_cast<char16_t*>(composition.Seq.data());
        // A profile of one row has no prefix, and an empty vector no data to copy from.
        if (prefixLength > 0)
            std::memcpy(out, prefixes.data() + prefixBegin, prefixLength * sizeof(char16_t));
        std::memcpy(
            out + prefixLength, lastText.constData(), static_cast<std::size_t>(lastText.size()) * sizeof(char16_t));
    }
}

/**
 * The common case from the groups the general scan built.
 * @return false, having done nothing, when the rows are not of this kind.
 */
bool ScanLean(TmIsoData& data, std::vector<RowGroup>& groups, const std::vector<std::vector<RowChoice>>& choices,
    const std::vector<std::vector<std::uint32_t>>& rankOf, long double cut, Corvane::TmProgressStepper& stepper)
{
    const std::size_t groupCount = groups.size();
    for (std::size_t g = 0; g < groupCount; ++g) {
        if (groups[g].Rows.size() != 1 || groups[g].Compositions.empty())
            return false;
        for (const GroupComposition& composition : groups[g].Compositions)
            if (composition.Combos.size() != 1 || composition.Counts.empty())
                return false;
    }
    // The walk order: groups by their first variable, each wholly after the ones before it.
    std::vector<std::size_t> walk(groupCount);
    std::iota(walk.begin(), walk.end(), std::size_t { 0 });
    const auto firstVar = [&](std::size_t g) {
        int first = std::numeric_limits<int>::max();
        for (const GroupComposition& composition : groups[g].Compositions)
            first = std::min(first, composition.Counts.front().first);
        return first;
    };
    std::sort(walk.begin(), walk.end(), [&](std::size_t a, std::size_t b) { return firstVar(a) < firstVar(b); });
    int lastVar = -1;
    for (const std::size_t g : walk) {
        int last = lastVar;
        for (const GroupComposition& composition : groups[g].Compositions) {
            if (composition.Counts.front().first <= lastVar)
                return false;
            last = std::max(last, composition.Counts.back().first);
        }
        lastVar = last;
    }
    const auto rowCount = static_cast<int>(choices.size());
    std::vector<std::size_t> sizes;
    for (const auto& ranks : rankOf)
        sizes.push_back(ranks.size());
    std::vector<std::uint64_t> stride;
    std::uint64_t span = 1;
    if (!PlaceValues(sizes, stride, span))
        return false;

    std::vector<LeanTerm> terms;
    std::vector<LeanLevel> levels(groupCount);
    std::vector<std::int32_t> part(static_cast<std::size_t>(data.FUniqueRNDVarInfo.RNDVarParaList.Count()), 0);
    for (std::size_t d = 0; d < groupCount; ++d) {
        const RowGroup& group = groups[walk[d]];
        LeanLevel& level = levels[d];
        level.Row = group.Rows.front();
        const auto row = static_cast<std::size_t>(level.Row);
        for (const GroupComposition& composition : group.Compositions) {
            const auto choice = static_cast<std::size_t>(composition.Combos.front().front());
            AddToLevel(data.FUniqueRNDVarInfo, level, terms, part, static_cast<double>(composition.LogProbability),
                choices[row][choice].Freq, rankOf[row][choice] * stride[row], composition.Counts,
                [&composition](std::size_t i) { return composition.Powers[i]; });
        }
    }
    WalkLevels(data, levels, terms, rowCount, span, cut, stepper);
    return true;
}

/**
 * The common case straight from the rows' explorations, when every row is explored on its own and the rows'
 * variables do not interleave: each row's compositions above its floor become a level without passing through
 * the general scan's tables. @return false, having kept nothing, when the rows are not of this kind.
 */
template <class PowerOf>
bool ScanRows(TmIsoData& data, const std::vector<TmMarginal>& marginals, const std::vector<std::vector<int>>& varOf,
    const std::vector<long double>& logBest, long double logAll, long double cut, Corvane::TmProgressStepper& stepper,
    PowerOf powerOf)
{
    const std::size_t rowCount = marginals.size();
    std::vector<std::size_t> walk(rowCount);
    std::iota(walk.begin(), walk.end(), std::size_t { 0 });
    const auto firstVar = [&](std::size_t r) { return *std::min_element(varOf[r].begin(), varOf[r].end()); };
    const auto lastVar = [&](std::size_t r) { return *std::max_element(varOf[r].begin(), varOf[r].end()); };
    for (const auto& vars : varOf)
        if (vars.empty())
            return false;
    std::sort(walk.begin(), walk.end(), [&](std::size_t a, std::size_t b) { return firstVar(a) < firstVar(b); });
    for (std::size_t d = 1; d < rowCount; ++d)
        if (lastVar(walk[d - 1]) >= firstVar(walk[d]))
            return false;

    std::vector<TmMarginal::TmFound> found(rowCount);
    std::vector<std::size_t> sizes(rowCount);
    for (std::size_t r = 0; r < rowCount; ++r) {
        // A composition below this cannot reach the threshold even with the best of every other row.
        const long double logFloor = std::log(cut) - (logAll - logBest[r]) - 1e-6L;
        found[r] = marginals[r].Explore(logFloor, stepper);
        if (Corvane::LmStopFlag::IsSet() || found[r].LogP.empty())
            return true;
        sizes[r] = found[r].LogP.size();
    }
    std::vector<std::uint64_t> stride;
    std::uint64_t span = 1;
    if (!PlaceValues(sizes, stride, span))
        return false;

    std::vector<LeanTerm> terms;
    std::vector<LeanLevel> levels(rowCount);
    std::vector<std::int32_t> part(static_cast<std::size_t>(data.FUniqueRNDVarInfo.RNDVarParaList.Count()), 0);
    std::vector<std::uint32_t> rank;
    std::vector<std::uint32_t> byOrder;
    std::vector<std::pair<int, std::int32_t>> counts;
    for (std::size_t d = 0; d < rowCount; ++d) {
        const std::size_t r = walk[d];
        const TmMarginal::TmFound& row = found[r];
        const std::size_t k = varOf[r].size();
        const auto countsOf = [&](std::uint32_t c) { return row.Counts.data() + static_cast<std::size_t>(c) * k; };
        // The engine lists a row's compositions with more of its first alternatives first.
        byOrder.resize(sizes[r]);
        std::iota(byOrder.begin(), byOrder.end(), 0U);
        std::sort(byOrder.begin(), byOrder.end(), [&](std::uint32_t a, std::uint32_t b) {
            return std::lexicographical_compare(countsOf(b), countsOf(b) + k, countsOf(a), countsOf(a) + k);
        });
        rank.resize(sizes[r]);
        for (std::uint32_t position = 0; position < byOrder.size(); ++position)
            rank[byOrder[position]] = position;
        // The level lists them most probable first.
        std::iota(byOrder.begin(), byOrder.end(), 0U);
        std::stable_sort(byOrder.begin(), byOrder.end(),
            [&](std::uint32_t a, std::uint32_t b) { return row.LogP[a] > row.LogP[b]; });

        LeanLevel& level = levels[d];
        level.Row = static_cast<int>(r);
        for (const std::uint32_t c : byOrder) {
            const std::int32_t* composition = countsOf(c);
            counts.clear();
            for (std::size_t i = 0; i < k; ++i)
                if (composition[i] != 0)
                    counts.emplace_back(varOf[r][i], composition[i]);
            std::sort(counts.begin(), counts.end());
            AddToLevel(data.FUniqueRNDVarInfo, level, terms, part, static_cast<double>(row.LogP[c]),
                marginals[r].Weight(composition), rank[c] * stride[r], counts,
                [&](std::size_t i) { return powerOf(counts[i].first, counts[i].second); });
        }
    }
    WalkLevels(data, levels, terms, static_cast<int>(rowCount), span, cut, stepper);
    return true;
}

} // namespace

void TmIsoProcessor::ScanExact()
{
    TmIsoData& data = FIsoData;
    const auto rowCount = static_cast<int>(data.SiteRows.size());
    const int varCount = static_cast<int>(FFractions.size());
    if (rowCount == 0 || varCount == 0)
        return;
    const QStringList& vars = data.FUniqueRNDVarInfo.GetRNDVarList();
    const long double threshold = std::max(0.0L, static_cast<long double>(data.PercentThresh) / 100.0L);
    const bool prune = threshold > 0;
    // Probabilities are products of rounded numbers; a margin keeps every composition the final test keeps.
    const long double cut = threshold * (1.0L - 1e-7L);
    Corvane::TmProgressStepper stepper;
    Corvane::LmProgress::InitProgress(QStringLiteral("Muptiplying ..."), 0, 1000000);

    // Each alternative stands for the first variable of its name, as the engine maps it.
    std::vector<std::vector<int>> varOf(static_cast<std::size_t>(rowCount));
    std::vector<bool> repeats(static_cast<std::size_t>(rowCount), false);
    for (int r = 0; r < rowCount; ++r) {
        auto& map = varOf[static_cast<std::size_t>(r)];
        for (const QString& name : data.SiteRows[static_cast<std::size_t>(r)].Alternatives)
            map.push_back(static_cast<int>(vars.indexOf(name)));
        auto sorted = map;
        std::sort(sorted.begin(), sorted.end());
        repeats[static_cast<std::size_t>(r)] = std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
    }

    // Rows that share a variable merge their compositions, so they are multiplied out together as a group.
    std::vector<int> parent(static_cast<std::size_t>(rowCount));
    std::iota(parent.begin(), parent.end(), 0);
    const auto find = [&parent](int x) {
        while (parent[static_cast<std::size_t>(x)] != x)
            x = parent[static_cast<std::size_t>(x)]
                = parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(x)])];
        return x;
    };
    std::vector<int> ownerOfVar(static_cast<std::size_t>(varCount), -1);
    for (int r = 0; r < rowCount; ++r)
        for (const int v : varOf[static_cast<std::size_t>(r)]) {
            int& owner = ownerOfVar[static_cast<std::size_t>(v)];
            if (owner < 0)
                owner = r;
            else
                parent[static_cast<std::size_t>(find(r))] = find(owner);
        }
    std::vector<RowGroup> groups;
    std::vector<int> groupOfRoot(static_cast<std::size_t>(rowCount), -1);
    for (int r = 0; r < rowCount; ++r) {
        int& g = groupOfRoot[static_cast<std::size_t>(find(r))];
        if (g < 0) {
            g = static_cast<int>(groups.size());
            groups.emplace_back();
        }
        groups[static_cast<std::size_t>(g)].Rows.push_back(r);
    }

    // What each row can contribute: its compositions, each with the engine's weight and an order key that
    // sorts as the engine's bins of the row do.
    std::vector<std::vector<RowChoice>> choices(static_cast<std::size_t>(rowCount));
    std::vector<bool> lazy(groups.size(), false);
    std::vector<long double> logBest(groups.size(), 0.0L);
    std::vector<TmMarginal> marginals(groups.size());
    for (std::size_t g = 0; g < groups.size(); ++g) {
        RowGroup& group = groups[g];
        const int first = group.Rows.front();
        if (prune && group.Rows.size() == 1 && !repeats[static_cast<std::size_t>(first)]) {
            // A row of its own is explored from its most probable composition outwards, below.
            lazy[g] = true;
            const auto& siteRow = data.SiteRows[static_cast<std::size_t>(first)];
            std::vector<long double> fractions;
            for (const int v : varOf[static_cast<std::size_t>(first)])
                fractions.push_back(FFractions[static_cast<std::size_t>(v)]);
            marginals[g] = TmMarginal(siteRow.Count, std::move(fractions));
            logBest[g] = marginals[g].LogBest();
            continue;
        }
        buildGroup(data, static_cast<int>(FFractions.size()), group, varOf, choices,
            [this](int v, std::int32_t n) { return PowerOf(v, n); });
        if (Corvane::LmStopFlag::IsSet())
            return;
        logBest[g] = group.Compositions.empty() || group.Compositions.front().Probability <= 0
            ? -std::numeric_limits<long double>::infinity()
            : std::log(group.Compositions.front().Probability);
    }

    if (prune) {
        const long double logAll = std::accumulate(logBest.begin(), logBest.end(), 0.0L);
        if (!std::isfinite(logAll))
            return; // some row can never be probable enough
        if (std::all_of(lazy.begin(), lazy.end(), [](bool explored) { return explored; })
            && ScanRows(data, marginals, varOf, logBest, logAll, cut, stepper,
                [this](int v, std::int32_t n) { return PowerOf(v, n); }))
            return;
        for (std::size_t g = 0; g < groups.size(); ++g) {
            if (!lazy[g])
                continue;
            const int r = groups[g].Rows.front();
            // A composition below this cannot reach the threshold even with the best of every other row.
            const long double logFloor = std::log(cut) - (logAll - logBest[g]) - 1e-6L;
            const auto found = marginals[g].Explore(logFloor, stepper);
            if (Corvane::LmStopFlag::IsSet())
                return;
            auto& rowChoices = choices[static_cast<std::size_t>(r)];
            const auto& alternatives = varOf[static_cast<std::size_t>(r)];
            const std::size_t k = alternatives.size();
            rowChoices.reserve(found.LogP.size());
            groups[g].Compositions.reserve(found.LogP.size());
            for (std::size_t c = 0; c < found.LogP.size(); ++c) {
                const std::int32_t* composition = found.Counts.data() + c * k;
                const long double logP = found.LogP[c];
                RowChoice choice;
                choice.Freq = marginals[g].Weight(composition);
                choice.Order.reserve(k);
                GroupComposition merged { {}, std::exp(logP), logP, {}, { { static_cast<std::int32_t>(c) } } };
                for (std::size_t i = 0; i < k; ++i) {
                    if (composition[i] != 0)
                        merged.Counts.emplace_back(alternatives[i], composition[i]);
                    // The engine lists a row's compositions with more of its first alternatives first.
                    choice.Order.push_back(-static_cast<std::int64_t>(composition[i]));
                }
                groups[g].Compositions.push_back(std::move(merged));
                rowChoices.push_back(std::move(choice));
            }
            std::stable_sort(groups[g].Compositions.begin(), groups[g].Compositions.end(),
                [](const GroupComposition& a, const GroupComposition& b) { return a.Probability > b.Probability; });
            if (groups[g].Compositions.empty())
                return;
        }
    }

    // Each composition's counts in variable order, with their powers.
    for (RowGroup& group : groups)
        for (GroupComposition& composition : group.Compositions) {
            std::sort(composition.Counts.begin(), composition.Counts.end());
            composition.Powers.clear();
            for (const auto& [v, n] : composition.Counts)
                composition.Powers.push_back(PowerOf(v, n));
        }

    // Each row's choices ranked as the engine lists them: the kept compositions are put in the order in which
    // multiplying all rows would meet them by comparing these ranks row by row.
    std::vector<std::vector<std::uint32_t>> rankOf(static_cast<std::size_t>(rowCount));
    for (int r = 0; r < rowCount; ++r) {
        const auto& rowChoices = choices[static_cast<std::size_t>(r)];
        std::vector<std::uint32_t> byOrder(rowChoices.size());
        std::iota(byOrder.begin(), byOrder.end(), 0U);
        std::stable_sort(byOrder.begin(), byOrder.end(),
            [&rowChoices](std::uint32_t a, std::uint32_t b) { return rowChoices[a].Order < rowChoices[b].Order; });
        auto& ranks = rankOf[static_cast<std::size_t>(r)];
        ranks.resize(rowChoices.size());
        for (std::uint32_t position = 0; position < byOrder.size(); ++position)
            ranks[byOrder[position]] = position;
    }

    // The best that the groups from g on can still contribute.
    const std::size_t groupCount = groups.size();
    std::vector<long double> bestFrom(groupCount + 1, 1.0L);
    for (std::size_t g = groupCount; g-- > 0;)
        bestFrom[g]
            = bestFrom[g + 1] * (groups[g].Compositions.empty() ? 0.0L : groups[g].Compositions.front().Probability);

    if (ScanLean(data, groups, choices, rankOf, prune ? cut : 0.0L, stepper))
        return;

    std::vector<std::size_t> pick(groupCount, 0);
    std::vector<long double> partial(groupCount + 1, 1.0L);
    std::vector<std::int32_t> counts(static_cast<std::size_t>(varCount), 0);
    std::vector<long double> powers(static_cast<std::size_t>(varCount), 1.0L);
    std::vector<std::int32_t> rowChoice(static_cast<std::size_t>(rowCount), 0);
    std::vector<std::vector<std::int32_t>> tuples;
    // What is kept, and the rank of each of its rows' choices (rowCount entries per kept composition).
    std::vector<TmMWFreqSeqZ> kept;
    std::vector<std::uint32_t> keptRanks;

    // The weight is formed as multiplying the rows forms it: a product in row order, and where several
    // choices meet in one composition, their products added in the order the rows are visited.
    const auto weightOf = [&](const std::vector<std::int32_t>& choiceOfRow) {
        long double w = 1.0L * choices[0][static_cast<std::size_t>(choiceOfRow[0])].Freq;
        for (int r = 1; r < rowCount; ++r)
            w = w
                * choices[static_cast<std::size_t>(r)]
                         [static_cast<std::size_t>(choiceOfRow[static_cast<std::size_t>(r)])]
                             .Freq;
        return w;
    };
    const auto leaf = [&] {
        // Groups share no variable, so each count and its power come from exactly one group.
        std::fill(counts.begin(), counts.end(), 0);
        bool single = true;
        for (std::size_t g = 0; g < groupCount; ++g) {
            const GroupComposition& c = groups[g].Compositions[pick[g]];
            for (std::size_t i = 0; i < c.Counts.size(); ++i) {
                const auto v = static_cast<std::size_t>(c.Counts[i].first);
                counts[v] = c.Counts[i].second;
                powers[v] = c.Powers[i];
            }
            single = single && c.Combos.size() == 1;
            const auto& combo = c.Combos.front();
            for (std::size_t i = 0; i < combo.size(); ++i)
                rowChoice[static_cast<std::size_t>(groups[g].Rows[i])] = combo[i];
        }
        long double w = 0.0L;
        if (single) {
            w = weightOf(rowChoice);
        } else {
            tuples.assign(1, rowChoice);
            for (std::size_t g = 0; g < groupCount; ++g) {
                const auto& combos = groups[g].Compositions[pick[g]].Combos;
                if (combos.size() == 1)
                    continue;
                std::vector<std::vector<std::int32_t>> grown;
                grown.reserve(tuples.size() * combos.size());
                for (const auto& t : tuples)
                    for (const auto& combo : combos) {
                        auto next = t;
                        for (std::size_t i = 0; i < combo.size(); ++i)
                            next[static_cast<std::size_t>(groups[g].Rows[i])] = combo[i];
                        grown.push_back(std::move(next));
                    }
                tuples = std::move(grown);
            }
            std::sort(tuples.begin(), tuples.end());
            for (std::size_t t = 0; t < tuples.size(); ++t)
                w = t == 0 ? weightOf(tuples[t]) : w + weightOf(tuples[t]);
            rowChoice = tuples.front();
        }
        TmMWFreqSeqZ composition;
        if (!TestExact(counts.data(), powers.data(), w, composition))
            return;
        kept.push_back(std::move(composition));
        for (int r = 0; r < rowCount; ++r)
            keptRanks.push_back(
                rankOf[static_cast<std::size_t>(r)][static_cast<std::size_t>(rowChoice[static_cast<std::size_t>(r)])]);
    };

    // Depth-first over the groups; within a group the compositions go from the most probable down, so the
    // first one that cannot reach the threshold ends the group's loop.
    std::size_t depth = 0;
    for (;;) {
        const auto& compositions = groups[depth].Compositions;
        bool descend = false;
        if (pick[depth] < compositions.size() && stepper.Step()) {
            const long double p = partial[depth] * compositions[pick[depth]].Probability;
            if (!prune || p * bestFrom[depth + 1] >= cut) {
                partial[depth + 1] = p;
                descend = true;
            }
        }
        if (Corvane::LmStopFlag::IsSet())
            break;
        if (!descend) {
            if (depth == 0)
                break;
            --depth;
            ++pick[depth];
            continue;
        }
        if (depth + 1 < groupCount) {
            ++depth;
            pick[depth] = 0;
            continue;
        }
        leaf();
        ++pick[depth];
    }
    Corvane::LmProgress::ShowProgress(-1);
    if (Corvane::LmStopFlag::IsSet())
        return;
    std::vector<std::uint32_t> order(kept.size());
    std::iota(order.begin(), order.end(), 0U);
    const auto ranksOf = [&](std::uint32_t k) { return keptRanks.begin() + static_cast<std::ptrdiff_t>(k) * rowCount; };
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return std::lexicographical_compare(ranksOf(a), ranksOf(a) + rowCount, ranksOf(b), ranksOf(b) + rowCount);
    });
    data.FMWFreqSeqZList.Reserve(static_cast<int>(kept.size()));
    for (const std::uint32_t k : order)
        data.FMWFreqSeqZList.Emplace(std::move(kept[k]));
}

void TmIsoProcessor::MultiplyAll()
{
    TmIsoData& data = FIsoData;
    data.BuildAllRows();
    if (Corvane::LmStopFlag::IsSet())
        return;
    data.FBinFreqList = SeqTransFacade::MultiplyRNDRow(
        data.BinCodeWidth, data.FRowBinFreqListCollection, data.FUniqueRNDVarInfo.GetRNDVarList());
    if (Corvane::LmStopFlag::IsSet())
        return;
    std::vector<std::int32_t> counts(FFractions.size());
    for (const TmBinFreq& bin : data.FBinFreqList) {
        bin.BinCode().ReadFields(data.BinCodeWidth, static_cast<int>(counts.size()), counts.data());
        TmMWFreqSeqZ composition;
        if (TestExact(counts.data(), nullptr, bin.Freq, composition))
            data.FMWFreqSeqZList.Emplace(std::move(composition));
    }
}

void TmIsoProcessor::SampleMonteCarlo()
{
    TmIsoData& data = FIsoData;
    data.FBinFreqList = SeqTransFacade::CreateMonteCarloSampleList(
        data.BinCodeWidth, data.FRowBinFreqListCollection, data.NumMonteCarlo, data.FUniqueRNDVarInfo.GetRNDVarList());
    if (Corvane::LmStopFlag::IsSet())
        return;
    double sum = 0.0;
    for (TmBinFreq& bin : data.FBinFreqList) {
        bin.Freq = bin.Freq / data.NumMonteCarlo;
        const auto percent = static_cast<double>(bin.Freq * 100.0L);
        const double mass = data.FUniqueRNDVarInfo.FullBinSerialToMW(bin.BinCode(), data.BinCodeWidth);
        if (!(percent >= data.PercentThresh && mass >= 0.0001))
            continue;
        auto& kept = data.FMWFreqSeqZList.Instantiate_n_AppendEntityItem();
        kept.MW = mass;
        kept.Freq = percent;
        kept.Seq = data.FUniqueRNDVarInfo.FullBinSerialToNameSerial(bin.BinCode(), data.BinCodeWidth);
        sum += percent;
    }
    if (sum > 100.0)
        for (TmMWFreqSeqZ& kept : data.FMWFreqSeqZList)
            kept.Freq = static_cast<double>(kept.Freq) * 100.0 / sum;
}

void TmIsoProcessor::Summarize()
{
    TmIsoData& data = FIsoData;
    long double sumOfPercents = 0.0L;
    SummarizeSample(data.FMWFreqSeqZList, data.RatioFreq123Seq123MarkedList, sumOfPercents,
        data.WeightedAverageFormulaWeight, data.XMin, data.XMax);
}

QString TmIsoProcessor::NothingKeptText(int iMethod)
{
    return iMethod == 1 ? QStringLiteral("No random samples collected fit pre-set freqency threshold.")
                        : QStringLiteral("No composition reaches the frequency threshold.");
}

QString TmIsoProcessor::SummaryText() const
{
    return QStringLiteral("    ") + QString::number(FIsoData.FMWFreqSeqZList.Count()) + QStringLiteral(" occurrences")
        + QStringLiteral(" with weighted average formula weight ")
        + Corvane::LmStringHelper::FormatFixed(FIsoData.WeightedAverageFormulaWeight, FIsoData.DeciWidth);
}

TmSpectrumResult TmIsoProcessor::SpectrumResult() const
{
    return MakeSpectrumResult(
        TnFuncIndex::FNC_Iso, FIsoData.RatioFreq123Seq123MarkedList, FIsoData.XMin, FIsoData.XMax, SummaryText());
}

} // namespace Quillon::Logic
