#include "ExactIsotopeScan.h"

#include "BigLoop_RandomRowRepeater.h"
#include "Definition.h"
#include "IsotopeLevelWalk.h"
#include "IsotopeMarginal.h"
#include "Progress.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <numeric>
#include <unordered_map>

namespace Quillon::Logic {

using EngineDetail::TmLeanLevel;
using EngineDetail::TmLeanTerm;

namespace {

// Rows that share variables are multiplied out together; beyond this many choices the user is told to put
// the element on one row or to sample instead.
constexpr double MaxGroupCombinations = 10000000.0;
// The field width the scan reads the row repeater's bins at: any count of an int32 fits it.
constexpr int ScanBinCodeWidth = 10;

// q to the power n, kept for later runs: a power of long double costs a few hundred nanoseconds, and a run of
// a large formula needs a few dozen of them.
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

// One composition a row can contribute: its counts, the row repeater's weight for it, and a key that sorts as
// the repeater lists the row's compositions.
struct TmRowChoice
{
    long double Freq = 0.0L;
    std::vector<std::pair<int, std::int32_t>> Counts; // variable index, count; for rows multiplied out in a group
    std::vector<std::int64_t> Order;
};

// One composition of a group of rows that share variables (or of one row): its counts and how likely it is.
struct TmGroupComposition
{
    std::vector<std::pair<int, std::int32_t>> Counts;
    long double Probability = 0.0L;
    long double LogProbability = 0.0L;
    // The abundance power of each of its counts, looked up once instead of at every composition it is part of.
    std::vector<long double> Powers;
    // The choices (one per row of the group) that give it, in the order the rows are multiplied.
    std::vector<std::vector<std::int32_t>> Combos;
};

struct TmRowGroup
{
    std::vector<int> Rows;
    std::vector<TmGroupComposition> Compositions; // most probable first
};

// The threshold as a probability.
long double thresholdOf(const TmIsotopeCompositionTest& aTest)
{
    return std::max(0.0L, static_cast<long double>(aTest.PercentThresh()) / 100.0L);
}

bool MoreProbable(const TmGroupComposition& a, const TmGroupComposition& b)
{
    return a.Probability > b.Probability;
}

/**
 * One scan of a set of rows, in its steps: grouping the rows that share variables, finding each group's
 * compositions (a row of its own explored from its most probable composition outwards, other groups multiplied
 * out), then either the level walk of the common case or the general depth-first walk, whose kept list is
 * finally put in the order full enumeration gives.
 */
class TmScanRun
{
public:
    TmScanRun(TmIsotopeCompositionTest& aTest, const std::vector<TmIsotopeScanRow>& aRows,
        Corvane::TmEntityList<TmMWFreqSeqZ>& aKept);

    void Run();

private:
    // Rows that share a variable merge their compositions, so they are multiplied out together as a group.
    void GroupRows();
    // Each group's compositions, or, for a row of its own when the threshold cuts, its exploration to come.
    // False when the stop flag was set.
    bool PrepareGroups();
    void MultiplyGroup(TmRowGroup& aGroup);
    void MergeGroup(TmRowGroup& aGroup);
    // The rows explored on their own, down to what can still reach the threshold. False when the scan ends
    // here: stopped, or a row has nothing probable enough.
    bool ExploreRows(long double fLogAll);
    // Each composition's counts in variable order, with their powers.
    void PrepareCompositions();
    // Each row's choices ranked as the row repeater lists them: the kept compositions are put in the order in
    // which multiplying all rows would meet them by comparing these ranks row by row.
    void RankChoices();
    // The common case, from the groups: false, having done nothing, when the rows are not of its kind.
    bool ScanLean();
    // The common case straight from the rows' explorations, when every row is explored on its own: false,
    // having kept nothing, when the rows are not of its kind.
    bool ScanRows(long double fLogAll);
    void WalkGroups();
    // The whole composition of the groups' current picks: counts, powers and each row's choice. False when a
    // pick merges several choices of its rows.
    bool ReadPicks();
    // The weight of the current picks as multiplying the rows forms it.
    long double PicksWeight(bool bSingle);
    long double WeightOf(const std::vector<std::int32_t>& aChoiceOfRow) const;
    void KeepPicks();
    void OrderKept();

    [[nodiscard]] const QStringList& VarNames();
    // Row walk order for the level walk: rows sorted by their first variable; false when the rows' variables
    // interleave.
    [[nodiscard]] bool RowsInVariableOrder(std::vector<std::size_t>& aWalk) const;

    TmIsotopeCompositionTest& FTest;
    const std::vector<TmIsotopeScanRow>& FRows;
    Corvane::TmEntityList<TmMWFreqSeqZ>& FKeptList;
    const int FRowCount;
    const int FVarCount;
    const bool FPrune;
    // Probabilities are products of rounded numbers; a margin keeps every composition the final test keeps.
    const long double FCut;
    Corvane::TmProgressStepper FStepper;
    QStringList FVarNames;

    std::vector<bool> FRepeats;
    std::vector<TmRowGroup> FGroups;
    // What each row can contribute: its compositions, each with the repeater's weight and an order key that
    // sorts as the repeater's bins of the row do.
    std::vector<std::vector<TmRowChoice>> FChoices;
    std::vector<bool> FLazy;
    std::vector<long double> FLogBest;
    std::vector<TmIsotopeMarginal> FMarginals;
    std::vector<std::vector<std::uint32_t>> FRankOf;

    // The general walk: each group's pick, and the whole composition of the picks.
    std::vector<std::size_t> FPick;
    std::vector<std::int32_t> FCounts;
    std::vector<long double> FPowers;
    std::vector<std::int32_t> FRowChoice;
    std::vector<std::vector<std::int32_t>> FTuples;
    // What is kept, and the rank of each of its rows' choices (FRowCount entries per kept composition).
    std::vector<TmMWFreqSeqZ> FKept;
    std::vector<std::uint32_t> FKeptRanks;
};

TmScanRun::TmScanRun(TmIsotopeCompositionTest& aTest, const std::vector<TmIsotopeScanRow>& aRows,
    Corvane::TmEntityList<TmMWFreqSeqZ>& aKept)
    : FTest(aTest)
    , FRows(aRows)
    , FKeptList(aKept)
    , FRowCount(static_cast<int>(aRows.size()))
    , FVarCount(aTest.VarCount())
    , FPrune(thresholdOf(aTest) > 0)
    , FCut(thresholdOf(aTest) * (1.0L - 1e-7L))
{
}

void TmScanRun::Run()
{
    for (const TmIsotopeScanRow& row : FRows)
        for (const int v : row.Variables)
            if (v < 0 || v >= FVarCount)
                throw Corvane::Exception(
                    QStringLiteral("Variable %1 of an isotope row is not in the variable list.").arg(v));
    if (FRowCount == 0 || FVarCount == 0)
        return;
    // Multiplying out a row without sites or variables leaves nothing.
    if (std::any_of(FRows.begin(), FRows.end(),
            [](const TmIsotopeScanRow& row) { return row.Count < 1 || row.Variables.empty(); }))
        return;
    Corvane::LmProgress::InitProgress(QStringLiteral("Muptiplying ..."), 0, 1000000);
    GroupRows();
    if (!PrepareGroups())
        return;
    if (FPrune) {
        const long double logAll = std::accumulate(FLogBest.begin(), FLogBest.end(), 0.0L);
        if (!std::isfinite(logAll))
            return; // some row can never be probable enough
        if (std::all_of(FLazy.begin(), FLazy.end(), [](bool explored) { return explored; }) && ScanRows(logAll))
            return;
        if (!ExploreRows(logAll))
            return;
    }
    PrepareCompositions();
    RankChoices();
    if (ScanLean())
        return;
    WalkGroups();
    OrderKept();
}

void TmScanRun::GroupRows()
{
    FRepeats.assign(static_cast<std::size_t>(FRowCount), false);
    for (int r = 0; r < FRowCount; ++r) {
        auto sorted = FRows[static_cast<std::size_t>(r)].Variables;
        std::sort(sorted.begin(), sorted.end());
        FRepeats[static_cast<std::size_t>(r)] = std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
    }
    std::vector<int> parent(static_cast<std::size_t>(FRowCount));
    std::iota(parent.begin(), parent.end(), 0);
    const auto find = [&parent](int x) {
        while (parent[static_cast<std::size_t>(x)] != x)
            x = parent[static_cast<std::size_t>(x)]
                = parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(x)])];
        return x;
    };
    std::vector<int> ownerOfVar(static_cast<std::size_t>(FVarCount), -1);
    for (int r = 0; r < FRowCount; ++r)
        for (const int v : FRows[static_cast<std::size_t>(r)].Variables) {
            int& owner = ownerOfVar[static_cast<std::size_t>(v)];
            if (owner < 0)
                owner = r;
            else
                parent[static_cast<std::size_t>(find(r))] = find(owner);
        }
    std::vector<int> groupOfRoot(static_cast<std::size_t>(FRowCount), -1);
    for (int r = 0; r < FRowCount; ++r) {
        int& g = groupOfRoot[static_cast<std::size_t>(find(r))];
        if (g < 0) {
            g = static_cast<int>(FGroups.size());
            FGroups.emplace_back();
        }
        FGroups[static_cast<std::size_t>(g)].Rows.push_back(r);
    }
}

bool TmScanRun::PrepareGroups()
{
    FChoices.assign(static_cast<std::size_t>(FRowCount), {});
    FLazy.assign(FGroups.size(), false);
    FLogBest.assign(FGroups.size(), 0.0L);
    FMarginals.assign(FGroups.size(), {});
    for (std::size_t g = 0; g < FGroups.size(); ++g) {
        TmRowGroup& group = FGroups[g];
        const auto first = static_cast<std::size_t>(group.Rows.front());
        if (FPrune && group.Rows.size() == 1 && !FRepeats[first]) {
            // A row of its own is explored from its most probable composition outwards, later.
            FLazy[g] = true;
            std::vector<long double> fractions;
            for (const int v : FRows[first].Variables)
                fractions.push_back(FTest.Fraction(v));
            FMarginals[g] = TmIsotopeMarginal(FRows[first].Count, fractions);
            FLogBest[g] = FMarginals[g].LogBest();
            continue;
        }
        MultiplyGroup(group);
        if (Corvane::LmStopFlag::IsSet())
            return false;
        FLogBest[g] = group.Compositions.empty() || group.Compositions.front().Probability <= 0
            ? -std::numeric_limits<long double>::infinity()
            : std::log(group.Compositions.front().Probability);
    }
    return true;
}

const QStringList& TmScanRun::VarNames()
{
    if (FVarNames.isEmpty())
        for (const TmRNDVarPara& variable : FTest.VarInfo().RNDVarParaList)
            FVarNames.append(variable.Name);
    return FVarNames;
}

// A group of rows that share variables, multiplied out as the engine does: every bin of its rows, as the row
// repeater builds them, then the compositions they merge into.
void TmScanRun::MultiplyGroup(TmRowGroup& aGroup)
{
    std::vector<std::int32_t> dense(static_cast<std::size_t>(FVarCount));
    for (const int r : aGroup.Rows) {
        const TmIsotopeScanRow& scanRow = FRows[static_cast<std::size_t>(r)];
        QStringList alternatives;
        for (const int v : scanRow.Variables)
            alternatives.append(VarNames()[v]);
        const Corvane::TmEntityList<TmBinFreq> row = TmBigLoop_RandomRowRepeater().GetRNDRowPascalTriangle(
            ScanBinCodeWidth, scanRow.Count, VarNames(), alternatives);
        if (Corvane::LmStopFlag::IsSet())
            return;
        auto& rowChoices = FChoices[static_cast<std::size_t>(r)];
        rowChoices.reserve(static_cast<std::size_t>(row.Count()));
        for (int b = 0; b < row.Count(); ++b) {
            row[b].BinCode().ReadFields(ScanBinCodeWidth, FVarCount, dense.data());
            TmRowChoice choice;
            choice.Freq = row[b].Freq;
            for (const int v : scanRow.Variables)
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
        combos *= static_cast<double>(FChoices[static_cast<std::size_t>(r)].size());
    if (combos > MaxGroupCombinations)
        throw Corvane::Exception(
            QStringLiteral("Rows that repeat an element have too many compositions for a "
                           "combinatorial scan; put the element on one row or use Monte Carlo Sampling."));
    MergeGroup(aGroup);
}

// The group's compositions, merged as multiplying its rows merges them, most probable first.
void TmScanRun::MergeGroup(TmRowGroup& aGroup)
{
    std::map<std::vector<std::pair<int, std::int32_t>>, std::size_t> index;
    std::vector<long double> weight;
    std::vector<std::int32_t> choice(aGroup.Rows.size(), 0);
    const auto rowsInGroup = static_cast<int>(aGroup.Rows.size());
    const auto choicesOf = [&](int i) -> const std::vector<TmRowChoice>& {
        return FChoices[static_cast<std::size_t>(aGroup.Rows[static_cast<std::size_t>(i)])];
    };
    for (;;) {
        std::map<int, std::int32_t> sum;
        long double freq = 1.0L;
        for (int i = 0; i < rowsInGroup; ++i) {
            const TmRowChoice& c = choicesOf(i)[static_cast<std::size_t>(choice[static_cast<std::size_t>(i)])];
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
        while (i >= 0 && ++choice[static_cast<std::size_t>(i)] >= static_cast<std::int32_t>(choicesOf(i).size())) {
            choice[static_cast<std::size_t>(i)] = 0;
            --i;
        }
        if (i < 0)
            break;
    }
    for (std::size_t c = 0; c < aGroup.Compositions.size(); ++c) {
        long double p = weight[c];
        for (const auto& [v, n] : aGroup.Compositions[c].Counts)
            p *= FTest.PowerOf(v, n);
        aGroup.Compositions[c].Probability = p;
        aGroup.Compositions[c].LogProbability = p > 0 ? std::log(p) : -std::numeric_limits<long double>::infinity();
    }
    std::stable_sort(aGroup.Compositions.begin(), aGroup.Compositions.end(), MoreProbable);
}

bool TmScanRun::ExploreRows(long double fLogAll)
{
    for (std::size_t g = 0; g < FGroups.size(); ++g) {
        if (!FLazy[g])
            continue;
        const auto r = static_cast<std::size_t>(FGroups[g].Rows.front());
        // A composition below this cannot reach the threshold even with the best of every other row.
        const long double logFloor = std::log(FCut) - (fLogAll - FLogBest[g]) - 1e-6L;
        const auto found = FMarginals[g].Explore(logFloor, FStepper);
        if (Corvane::LmStopFlag::IsSet())
            return false;
        auto& rowChoices = FChoices[r];
        const auto& alternatives = FRows[r].Variables;
        const std::size_t k = alternatives.size();
        auto& compositions = FGroups[g].Compositions;
        rowChoices.reserve(found.LogP.size());
        compositions.reserve(found.LogP.size());
        for (std::size_t c = 0; c < found.LogP.size(); ++c) {
            const std::int32_t* composition = found.Counts.data() + c * k;
            const long double logP = found.LogP[c];
            TmRowChoice choice;
            choice.Freq = FMarginals[g].Weight(composition);
            choice.Order.reserve(k);
            TmGroupComposition merged { {}, std::exp(logP), logP, {}, { { static_cast<std::int32_t>(c) } } };
            for (std::size_t i = 0; i < k; ++i) {
                if (composition[i] != 0)
                    merged.Counts.emplace_back(alternatives[i], composition[i]);
                // The repeater lists a row's compositions with more of its first alternatives first.
                choice.Order.push_back(-static_cast<std::int64_t>(composition[i]));
            }
            compositions.push_back(std::move(merged));
            rowChoices.push_back(std::move(choice));
        }
        std::stable_sort(compositions.begin(), compositions.end(), MoreProbable);
        if (compositions.empty())
            return false;
    }
    return true;
}

void TmScanRun::PrepareCompositions()
{
    for (TmRowGroup& group : FGroups)
        for (TmGroupComposition& composition : group.Compositions) {
            std::sort(composition.Counts.begin(), composition.Counts.end());
            composition.Powers.clear();
            for (const auto& [v, n] : composition.Counts)
                composition.Powers.push_back(FTest.PowerOf(v, n));
        }
}

void TmScanRun::RankChoices()
{
    FRankOf.assign(static_cast<std::size_t>(FRowCount), {});
    for (int r = 0; r < FRowCount; ++r) {
        const auto& rowChoices = FChoices[static_cast<std::size_t>(r)];
        std::vector<std::uint32_t> byOrder(rowChoices.size());
        std::iota(byOrder.begin(), byOrder.end(), 0U);
        std::stable_sort(byOrder.begin(), byOrder.end(),
            [&rowChoices](std::uint32_t a, std::uint32_t b) { return rowChoices[a].Order < rowChoices[b].Order; });
        auto& ranks = FRankOf[static_cast<std::size_t>(r)];
        ranks.resize(rowChoices.size());
        for (std::uint32_t position = 0; position < byOrder.size(); ++position)
            ranks[byOrder[position]] = position;
    }
}

bool TmScanRun::ScanLean()
{
    const std::size_t groupCount = FGroups.size();
    for (std::size_t g = 0; g < groupCount; ++g) {
        if (FGroups[g].Rows.size() != 1 || FGroups[g].Compositions.empty())
            return false;
        for (const TmGroupComposition& composition : FGroups[g].Compositions)
            if (composition.Combos.size() != 1 || composition.Counts.empty())
                return false;
    }
    // The walk order: groups by their first variable, each wholly after the ones before it.
    std::vector<std::size_t> walk(groupCount);
    std::iota(walk.begin(), walk.end(), std::size_t { 0 });
    const auto firstVar = [&](std::size_t g) {
        int first = std::numeric_limits<int>::max();
        for (const TmGroupComposition& composition : FGroups[g].Compositions)
            first = std::min(first, composition.Counts.front().first);
        return first;
    };
    std::sort(walk.begin(), walk.end(), [&](std::size_t a, std::size_t b) { return firstVar(a) < firstVar(b); });
    int lastVar = -1;
    for (const std::size_t g : walk) {
        int last = lastVar;
        for (const TmGroupComposition& composition : FGroups[g].Compositions) {
            if (composition.Counts.front().first <= lastVar)
                return false;
            last = std::max(last, composition.Counts.back().first);
        }
        lastVar = last;
    }
    std::vector<std::size_t> sizes;
    for (const auto& ranks : FRankOf)
        sizes.push_back(ranks.size());
    std::vector<std::uint64_t> stride;
    std::uint64_t span = 1;
    if (!EngineDetail::PlaceValues(sizes, stride, span))
        return false;

    std::vector<TmLeanTerm> terms;
    std::vector<TmLeanLevel> levels(groupCount);
    std::vector<std::int32_t> part(static_cast<std::size_t>(FVarCount), 0);
    for (std::size_t d = 0; d < groupCount; ++d) {
        const TmRowGroup& group = FGroups[walk[d]];
        TmLeanLevel& level = levels[d];
        level.Row = group.Rows.front();
        const auto row = static_cast<std::size_t>(level.Row);
        for (const TmGroupComposition& composition : group.Compositions) {
            const auto choice = static_cast<std::size_t>(composition.Combos.front().front());
            EngineDetail::AddToLevel(FTest.VarInfo(), level, terms, part,
                static_cast<double>(composition.LogProbability), FChoices[row][choice].Freq,
                FRankOf[row][choice] * stride[row], composition.Counts,
                [&composition](std::size_t i) { return composition.Powers[i]; });
        }
    }
    EngineDetail::WalkLevels(
        levels, terms, FRowCount, span, FPrune ? FCut : 0.0L, FTest.PercentThresh(), FStepper, FKeptList);
    return true;
}

bool TmScanRun::RowsInVariableOrder(std::vector<std::size_t>& aWalk) const
{
    const auto firstVar
        = [&](std::size_t r) { return *std::min_element(FRows[r].Variables.begin(), FRows[r].Variables.end()); };
    const auto lastVar
        = [&](std::size_t r) { return *std::max_element(FRows[r].Variables.begin(), FRows[r].Variables.end()); };
    aWalk.resize(FRows.size());
    std::iota(aWalk.begin(), aWalk.end(), std::size_t { 0 });
    std::sort(aWalk.begin(), aWalk.end(), [&](std::size_t a, std::size_t b) { return firstVar(a) < firstVar(b); });
    for (std::size_t d = 1; d < aWalk.size(); ++d)
        if (lastVar(aWalk[d - 1]) >= firstVar(aWalk[d]))
            return false;
    return true;
}

bool TmScanRun::ScanRows(long double fLogAll)
{
    const auto rowCount = static_cast<std::size_t>(FRowCount);
    std::vector<std::size_t> walk;
    if (!RowsInVariableOrder(walk))
        return false;

    std::vector<TmIsotopeMarginal::TmFound> found(rowCount);
    std::vector<std::size_t> sizes(rowCount);
    for (std::size_t r = 0; r < rowCount; ++r) {
        // A composition below this cannot reach the threshold even with the best of every other row.
        const long double logFloor = std::log(FCut) - (fLogAll - FLogBest[r]) - 1e-6L;
        found[r] = FMarginals[r].Explore(logFloor, FStepper);
        if (Corvane::LmStopFlag::IsSet() || found[r].LogP.empty())
            return true;
        sizes[r] = found[r].LogP.size();
    }
    std::vector<std::uint64_t> stride;
    std::uint64_t span = 1;
    if (!EngineDetail::PlaceValues(sizes, stride, span))
        return false;

    std::vector<TmLeanTerm> terms;
    std::vector<TmLeanLevel> levels(rowCount);
    std::vector<std::int32_t> part(static_cast<std::size_t>(FVarCount), 0);
    std::vector<std::uint32_t> rank;
    std::vector<std::uint32_t> byOrder;
    std::vector<std::pair<int, std::int32_t>> counts;
    for (std::size_t d = 0; d < rowCount; ++d) {
        const std::size_t r = walk[d];
        const TmIsotopeMarginal::TmFound& row = found[r];
        const std::vector<int>& variables = FRows[r].Variables;
        const std::size_t k = variables.size();
        const auto countsOf = [&](std::uint32_t c) { return row.Counts.data() + static_cast<std::size_t>(c) * k; };
        // The repeater lists a row's compositions with more of its first alternatives first.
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

        TmLeanLevel& level = levels[d];
        level.Row = static_cast<int>(r);
        for (const std::uint32_t c : byOrder) {
            const std::int32_t* composition = countsOf(c);
            counts.clear();
            for (std::size_t i = 0; i < k; ++i)
                if (composition[i] != 0)
                    counts.emplace_back(variables[i], composition[i]);
            std::sort(counts.begin(), counts.end());
            EngineDetail::AddToLevel(FTest.VarInfo(), level, terms, part, static_cast<double>(row.LogP[c]),
                FMarginals[r].Weight(composition), rank[c] * stride[r], counts,
                [&](std::size_t i) { return FTest.PowerOf(counts[i].first, counts[i].second); });
        }
    }
    EngineDetail::WalkLevels(levels, terms, FRowCount, span, FCut, FTest.PercentThresh(), FStepper, FKeptList);
    return true;
}

// Depth first over the groups; within a group the compositions go from the most probable down, so the first
// one that cannot reach the threshold ends the group's loop.
void TmScanRun::WalkGroups()
{
    const std::size_t groupCount = FGroups.size();
    // The best that the groups from g on can still contribute.
    std::vector<long double> bestFrom(groupCount + 1, 1.0L);
    for (std::size_t g = groupCount; g-- > 0;)
        bestFrom[g]
            = bestFrom[g + 1] * (FGroups[g].Compositions.empty() ? 0.0L : FGroups[g].Compositions.front().Probability);
    FPick.assign(groupCount, 0);
    FCounts.assign(static_cast<std::size_t>(FVarCount), 0);
    FPowers.assign(static_cast<std::size_t>(FVarCount), 1.0L);
    FRowChoice.assign(static_cast<std::size_t>(FRowCount), 0);
    std::vector<long double> partial(groupCount + 1, 1.0L);
    std::size_t depth = 0;
    for (;;) {
        const auto& compositions = FGroups[depth].Compositions;
        bool descend = false;
        if (FPick[depth] < compositions.size() && FStepper.Step()) {
            const long double p = partial[depth] * compositions[FPick[depth]].Probability;
            if (!FPrune || p * bestFrom[depth + 1] >= FCut) {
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
            ++FPick[depth];
            continue;
        }
        if (depth + 1 < groupCount) {
            ++depth;
            FPick[depth] = 0;
            continue;
        }
        KeepPicks();
        ++FPick[depth];
    }
    Corvane::LmProgress::ShowProgress(-1);
}

bool TmScanRun::ReadPicks()
{
    // Groups share no variable, so each count and its power come from exactly one group.
    std::fill(FCounts.begin(), FCounts.end(), 0);
    bool single = true;
    for (std::size_t g = 0; g < FGroups.size(); ++g) {
        const TmGroupComposition& c = FGroups[g].Compositions[FPick[g]];
        for (std::size_t i = 0; i < c.Counts.size(); ++i) {
            const auto v = static_cast<std::size_t>(c.Counts[i].first);
            FCounts[v] = c.Counts[i].second;
            FPowers[v] = c.Powers[i];
        }
        single = single && c.Combos.size() == 1;
        const auto& combo = c.Combos.front();
        for (std::size_t i = 0; i < combo.size(); ++i)
            FRowChoice[static_cast<std::size_t>(FGroups[g].Rows[i])] = combo[i];
    }
    return single;
}

// The weight is formed as multiplying the rows forms it: a product in row order, and where several choices
// meet in one composition, their products added in the order the rows are visited.
long double TmScanRun::WeightOf(const std::vector<std::int32_t>& aChoiceOfRow) const
{
    long double w = 1.0L * FChoices[0][static_cast<std::size_t>(aChoiceOfRow[0])].Freq;
    for (int r = 1; r < FRowCount; ++r)
        w = w
            * FChoices[static_cast<std::size_t>(r)][static_cast<std::size_t>(aChoiceOfRow[static_cast<std::size_t>(r)])]
                  .Freq;
    return w;
}

long double TmScanRun::PicksWeight(bool bSingle)
{
    if (bSingle)
        return WeightOf(FRowChoice);
    FTuples.assign(1, FRowChoice);
    for (std::size_t g = 0; g < FGroups.size(); ++g) {
        const auto& combos = FGroups[g].Compositions[FPick[g]].Combos;
        if (combos.size() == 1)
            continue;
        std::vector<std::vector<std::int32_t>> grown;
        grown.reserve(FTuples.size() * combos.size());
        for (const auto& t : FTuples)
            for (const auto& combo : combos) {
                auto next = t;
                for (std::size_t i = 0; i < combo.size(); ++i)
                    next[static_cast<std::size_t>(FGroups[g].Rows[i])] = combo[i];
                grown.push_back(std::move(next));
            }
        FTuples = std::move(grown);
    }
    std::sort(FTuples.begin(), FTuples.end());
    long double w = 0.0L;
    for (std::size_t t = 0; t < FTuples.size(); ++t)
        w = t == 0 ? WeightOf(FTuples[t]) : w + WeightOf(FTuples[t]);
    // The composition's place in the order is that of the first choices that give it.
    FRowChoice = FTuples.front();
    return w;
}

void TmScanRun::KeepPicks()
{
    const bool single = ReadPicks();
    const long double w = PicksWeight(single);
    TmMWFreqSeqZ composition;
    if (!FTest.Test(FCounts.data(), FPowers.data(), w, composition))
        return;
    FKept.push_back(std::move(composition));
    for (int r = 0; r < FRowCount; ++r)
        FKeptRanks.push_back(
            FRankOf[static_cast<std::size_t>(r)][static_cast<std::size_t>(FRowChoice[static_cast<std::size_t>(r)])]);
}

void TmScanRun::OrderKept()
{
    if (Corvane::LmStopFlag::IsSet())
        return;
    std::vector<std::uint32_t> order(FKept.size());
    std::iota(order.begin(), order.end(), 0U);
    const auto ranksOf
        = [&](std::uint32_t k) { return FKeptRanks.begin() + static_cast<std::ptrdiff_t>(k) * FRowCount; };
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return std::lexicographical_compare(ranksOf(a), ranksOf(a) + FRowCount, ranksOf(b), ranksOf(b) + FRowCount);
    });
    FKeptList.Reserve(static_cast<int>(FKept.size()));
    for (const std::uint32_t k : order)
        FKeptList.Emplace(std::move(FKept[k]));
}

} // namespace

TmIsotopeCompositionTest::TmIsotopeCompositionTest(
    const TmUniqueRNDVarInfo& aVarInfo, std::vector<long double> aFractions, double fPercentThresh)
    : FVarInfo(aVarInfo)
    , FFractions(std::move(aFractions))
    , FPercentThresh(fPercentThresh)
    , FPowers(FFractions.size())
{
}

long double TmIsotopeCompositionTest::PowerOf(int iVar, std::int32_t iCount)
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

bool TmIsotopeCompositionTest::Test(
    const std::int32_t* aCounts, const long double* aPowers, long double fFreq, TmMWFreqSeqZ& aKept)
{
    const int n = VarCount();
    long double factor = 1.0L;
    for (int v = 0; v < n; ++v)
        if (aCounts[v] != 0)
            factor *= aPowers != nullptr ? aPowers[v] : PowerOf(v, aCounts[v]);
    const auto percent = static_cast<double>(fFreq * factor * 100.0L);
    const double mass = FVarInfo.CountArrayToMW({ aCounts, static_cast<std::size_t>(n) });
    if (!(percent >= FPercentThresh && mass >= 0.0001))
        return false;
    aKept.MW = mass;
    aKept.Freq = percent;
    aKept.Seq = FVarInfo.CountArrayToNameSerial({ aCounts, static_cast<std::size_t>(n) });
    aKept.Z = 0;
    return true;
}

TmExactIsotopeScan::TmExactIsotopeScan(
    const TmUniqueRNDVarInfo& aVarInfo, std::vector<long double> aFractions, double fPercentThresh)
    : FTest(aVarInfo, std::move(aFractions), fPercentThresh)
{
}

void TmExactIsotopeScan::Scan(const std::vector<TmIsotopeScanRow>& aRows, Corvane::TmEntityList<TmMWFreqSeqZ>& aKept)
{
    TmScanRun(FTest, aRows, aKept).Run();
}

} // namespace Quillon::Logic
