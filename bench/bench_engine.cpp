// Benchmarks of the combinatorial mass engine: the cases the engine must serve at interactive speed.

#include "Random.h"
#include "data/AEDB.h"
#include "engine/UniqueRNDVarInfo.h"
#include "notation/Proc_Mass.h"
#include "notation/SeqTransFacade.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

#include <memory>
#include <utility>
#include <vector>

using Quillon::Logic::SeqTransFacade;
using Quillon::Logic::TmBinFreq;
using Quillon::Logic::TmMWFreqSeqZ;
using Quillon::Logic::TmUniqueRNDVarInfo;

namespace {

using Row = Corvane::TmEntityList<TmBinFreq>;
using Rows = Corvane::TmEntityList<Row>;

// The twenty three-letter residue names. They serve both as the full name list and as each library
// site's alternatives.
const QStringList Residues = { "Gly", "Ala", "Ser", "Pro", "Val", "Thr", "Cys", "Leu", "Ile", "Asn", "Asp", "Gln",
    "Lys", "Glu", "Met", "His", "Phe", "Arg", "Tyr", "Trp" };

// The reference database with its built-in default tables, loaded once.
Quillon::Database::TmAEDB& referenceDatabase()
{
    static QTemporaryDir dir;
    static Quillon::Database::TmAEDB db(dir.filePath(QStringLiteral("Quillon.DB")));
    return db;
}

// The isotope labels of an element in the default element table, in their listed order.
QStringList isotopeNames(const QString& symbol)
{
    // Finds the element's row by symbol and reads its "Isotope" text. Each isotope label is then
    // pulled out of that text in order.
    Quillon::Database::TmMemoryData& table = referenceDatabase().tblElement;
    const int row = table.Locate(symbol);
    const QString isotopes = table.Text(row, table.FieldIndex(QStringLiteral("Isotope")));
    QStringList names;
    // Matches a bracketed run of characters other than a closing bracket, with the brackets kept
    // in the label. It is static, so it is compiled only once.
    static const QRegularExpression label(QStringLiteral("\\[[^\\]]+\\]"));
    for (auto match = label.globalMatch(isotopes); match.hasNext();)
        names.append(match.next().captured());
    return names;
}

// One row per element: its isotopes repeated as often as the element occurs, as the isotopic profile
// builds them.
struct IsotopeRows
{
    // all is every element's labels joined in formula order. rows holds one row per element, in
    // the same order.
    QStringList all;
    Rows rows;
};

// All labels are gathered before any row is built, because every row is built against the complete
// list all. Each row then gets the element's count and its own alternatives. For C50H71N13O12 this
// gives four rows, with counts 50, 71, 13 and 12.
IsotopeRows isotopeRows(const std::vector<std::pair<QString, int>>& formula)
{
    IsotopeRows result;
    std::vector<QStringList> alternatives;
    for (const auto& element : formula) {
        alternatives.push_back(isotopeNames(element.first));
        result.all += alternatives.back();
    }
    for (std::size_t e = 0; e < formula.size(); ++e)
        result.rows.Add(std::make_unique<Row>(
            SeqTransFacade::GetRNDRowPascalTriangle(6, formula[e].second, result.all, alternatives[e])));
    return result;
}

// Twenty library sites, each drawing one of the twenty residues.
Rows librarySites(int sites)
{
    // Each site is a row of count 1 over the twenty residues, with the same list as both
    // alternatives and full list.
    Rows rows;
    for (int s = 0; s < sites; ++s)
        rows.Add(std::make_unique<Row>(SeqTransFacade::GetRNDRowPascalTriangle(6, 1, Residues, Residues)));
    return rows;
}

// On Linux, ru_maxrss is in kilobytes, so dividing by 1024 gives megabytes.
double peakRssMegabytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The second field of /proc/self/statm is the number of resident pages; times the page size it
// gives bytes. If the file cannot be opened or read, resident stays 0 and the result is 0.
double currentRssMegabytes()
{
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Times one row over twenty alternatives. Arg(6) makes the count 6. bins keeps the size from the
// last iteration.
void BM_RepeaterTwentyAlternatives(benchmark::State& state)
{
    const int repeat = static_cast<int>(state.range(0));
    std::size_t bins = 0;
    for (auto _ : state) {
        const Row row = SeqTransFacade::GetRNDRowPascalTriangle(6, repeat, Residues, Residues);
        bins = static_cast<std::size_t>(row.Count());
    }
    state.counters["bins"] = static_cast<double>(bins);
}
BENCHMARK(BM_RepeaterTwentyAlternatives)->Arg(6)->Unit(benchmark::kMillisecond);

// The isotope rows are built before timing. The resident size is sampled before the multiplication
// and again while product is still alive, so the difference covers the result before it is freed
// at the end of the iteration. Only the last iteration's values reach the counters.
void multiplyFormula(benchmark::State& state, const std::vector<std::pair<QString, int>>& formula)
{
    const IsotopeRows input = isotopeRows(formula);
    std::size_t bins = 0;
    double resultMegabytes = 0;
    for (auto _ : state) {
        const double before = currentRssMegabytes();
        const Row product = SeqTransFacade::MultiplyRNDRow(6, input.rows, input.all);
        bins = static_cast<std::size_t>(product.Count());
        resultMegabytes = currentRssMegabytes() - before;
    }
    state.counters["bins"] = static_cast<double>(bins);
    // Resident memory the result holds, and the process's peak.
    state.counters["result_MB"] = resultMegabytes;
    state.counters["peak_rss_MB"] = peakRssMegabytes();
}

void BM_MultiplyIsotopes_C50H71N13O12(benchmark::State& state)
{
    multiplyFormula(state, { { "C", 50 }, { "H", 71 }, { "N", 13 }, { "O", 12 } });
}
BENCHMARK(BM_MultiplyIsotopes_C50H71N13O12)->Unit(benchmark::kMillisecond);

void BM_MultiplyIsotopes_C100H150N30O30S2(benchmark::State& state)
{
    multiplyFormula(state, { { "C", 100 }, { "H", 150 }, { "N", 30 }, { "O", 30 }, { "S", 2 } });
}
BENCHMARK(BM_MultiplyIsotopes_C100H150N30O30S2)->Unit(benchmark::kMillisecond);

void BM_MonteCarloTwentySites(benchmark::State& state)
{
    const Rows rows = librarySites(20);
    const int samples = static_cast<int>(state.range(0));
    // Seeded once before the loop, not once per iteration.
    Corvane::LmRandom::SetSeed(2024);
    std::size_t bins = 0;
    for (auto _ : state) {
        const Row sample = SeqTransFacade::CreateMonteCarloSampleList(6, rows, samples, Residues);
        bins = static_cast<std::size_t>(sample.Count());
    }
    state.counters["bins"] = static_cast<double>(bins);
}
BENCHMARK(BM_MonteCarloTwentySites)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_ScanCombinatorialEightBlocks(benchmark::State& state)
{
    // Block masses come from the MW column of the default amino table. info is sorted by name
    // after all eight are added and before any scan uses it.
    Quillon::Database::TmMemoryData& amino = referenceDatabase().tblAmino;
    const int mwColumn = amino.FieldIndex(QStringLiteral("MW"));
    TmUniqueRNDVarInfo info;
    Corvane::TmEntityList<Quillon::Logic::TmRNDVarPara_RangeScan> blocks;
    for (const QString name : { "Gly", "Ala", "Ser", "Pro", "Val", "Thr", "Leu", "Asn" }) {
        const double mw = amino.AsFloat(amino.Locate(name), mwColumn);
        info.RNDVarParaList.Emplace(name, mw, 1);
        blocks.Emplace(name, mw, 1, 0, 5);
    }
    info.SortByVarName();
    std::size_t hits = 0;
    for (auto _ : state) {
        // Target 1000.0 with threshold 0.05. hits keeps the count from the last iteration.
        const auto found = SeqTransFacade::ScanCombinatorial(6, blocks, 0.05, 1000.0, info);
        hits = static_cast<std::size_t>(found.Count());
    }
    state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_ScanCombinatorialEightBlocks)->Unit(benchmark::kMillisecond);

// A million library compositions as the library function hands them over: sampled twenty-site
// compositions with their name codes and peptide masses. Weights are hit counts, or (second case)
// percentages as the isotopic profile has them.
void BM_MergeSortSample(benchmark::State& state)
{
    // The first argument is the sample size and the second picks the weight mode: 0 for hit
    // counts, non-zero for percentages.
    const int count = static_cast<int>(state.range(0));
    const bool percentWeights = state.range(1) != 0;
    Quillon::Database::TmMemoryData& amino = referenceDatabase().tblAmino;
    const int mwColumn = amino.FieldIndex(QStringLiteral("MW"));
    TmUniqueRNDVarInfo info;
    for (const QString& name : Residues)
        info.RNDVarParaList.Emplace(name, amino.AsFloat(amino.Locate(name), mwColumn), 1);
    // The sample is drawn over info's own name list, so the bin codes decode through the same info
    // into masses and name codes.
    const QStringList& all = info.GetRNDVarList();
    const Rows sites = librarySites(20);
    Corvane::LmRandom::SetSeed(7);
    const Row sample = SeqTransFacade::CreateMonteCarloSampleList(6, sites, count, all);
    Corvane::TmEntityList<TmMWFreqSeqZ> compositions;
    for (const TmBinFreq& bin : sample) {
        TmMWFreqSeqZ& item = compositions.Emplace();
        item.MW = info.FullBinSerialToMW(bin.BinCode(), 6);
        // As a percentage, a composition hit 250 times in 1,000,000 samples gets 250 × 100 /
        // 1,000,000 = 0.025.
        item.Freq = percentWeights ? bin.Freq * 100.0L / count : bin.Freq;
        item.Seq = info.FullBinSerialToNameSerial(bin.BinCode(), 6);
    }
    // The compositions are built before timing, so only MergeSortSample is measured. A fresh
    // peakList each iteration keeps peaks from piling up across runs.
    Quillon::Logic::TmProc_Mass processor;
    std::size_t peaks = 0;
    for (auto _ : state) {
        Corvane::TmEntityList<Quillon::Logic::TmRatioFreq123Seq123Marked> peakList;
        processor.MergeSortSample(compositions, 0, peakList, 1);
        peaks = static_cast<std::size_t>(peakList.Count());
    }
    state.counters["compositions"] = static_cast<double>(compositions.Count());
    state.counters["peaks"] = static_cast<double>(peaks);
}
BENCHMARK(BM_MergeSortSample)->Args({ 1000000, 0 })->Args({ 1000000, 1 })->Unit(benchmark::kMillisecond);

} // namespace
