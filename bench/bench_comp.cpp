// The building block composition search: ten residues, each 0 to 8 times, around 1000 ± 0.5; the whole
// run from the inputs to the grouped compositions, and the exact scan alone (without and with its table of
// the lightest blocks). Where OpenMS is installed,
// its mass decomposer on the same residues and window for comparison.
#include "data/AEDB.h"
#include "functions/comp/BoundedRangeScanner.h"
#include "functions/comp/Proc_Comp.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#ifdef QUILLON_HAVE_OPENMS
#include <OpenMS/CHEMISTRY/MASSDECOMPOSITION/IMS/RealMassDecomposer.h>
#include <OpenMS/CHEMISTRY/MASSDECOMPOSITION/IMS/Weights.h>
#endif

namespace {

using namespace Quillon::Logic;

// Function-local statics, built on the first call and then shared by both benchmarks. The
// directory is declared first, so it is built before the database and destroyed after it. The
// database file lives in a fresh temporary directory.
Quillon::Database::TmAEDB& compDatabase()
{
    static QTemporaryDir dir;
    static Quillon::Database::TmAEDB db(dir.filePath(QStringLiteral("Quillon.DB")));
    return db;
}

// One-letter names of the ten blocks. tenBlockInput gives each of them the same count range.
const char* const TenBlocks[] = { "G", "A", "S", "P", "V", "T", "L", "N", "D", "K" };

// Every field is text, for CollectInput to parse: target 1000, threshold 0.5, and counts "0" to
// "8" for each of the ten blocks.
TmCompInput tenBlockInput()
{
    TmCompInput input;
    input.TargetMW = QStringLiteral("1000");
    input.Threshold = QStringLiteral("0.5");
    for (const char* name : TenBlocks)
        input.Blocks.append({ QLatin1String(name), QStringLiteral("0"), QStringLiteral("8") });
    return input;
}

// Each iteration collects the input again, runs the whole process and builds the grid.
// DoNotOptimize on the row count keeps the grid from being optimized away.
void BM_CompTenBlocks(benchmark::State& state)
{
    TmCompData data(compDatabase());
    const TmCompInput input = tenBlockInput();
    for (auto _ : state) {
        // A refused input ends the benchmark with an error rather than timing an empty run.
        if (!data.CollectInput(input, false)) {
            state.SkipWithError("input refused");
            return;
        }
        TmCompProcessor(data).Process();
        benchmark::DoNotOptimize(TmCompProcessor::ResultGrid(data).RowCount());
    }
    // Both counters read the data left by the last iteration.
    state.counters["compositions"] = data.FBinSerialHash.Count();
    state.counters["masses"] = static_cast<double>(data.FW_SerialListHash.size());
}
BENCHMARK(BM_CompTenBlocks)->Unit(benchmark::kMillisecond);

// The input is collected once, outside the timed loop, so only the scan is measured. The argument
// goes to the scanner's constructor: 0, and then DefaultTailCombinations.
void BM_CompTenBlocksScanOnly(benchmark::State& state)
{
    TmCompData data(compDatabase());
    if (!data.CollectInput(tenBlockInput(), false)) {
        state.SkipWithError("input refused");
        return;
    }
    int found = 0;
    for (auto _ : state) {
        const TmHashedStringList codes = TmBoundedRangeScanner(static_cast<int>(state.range(0)))
                                             .ScanCombinatorial(6, data.FRNDVarPara_RangeScanList,
                                                 data.FTargetThreshold, data.FTargetMW, data.FUniqueRNDVarInfo);
        found = codes.Count();
        benchmark::DoNotOptimize(found);
    }
    state.counters["compositions"] = found;
}
BENCHMARK(BM_CompTenBlocksScanOnly)
    ->Arg(0)
    ->Arg(TmBoundedRangeScanner::DefaultTailCombinations)
    ->Unit(benchmark::kMillisecond);

#ifdef QUILLON_HAVE_OPENMS
// The same free amino acid masses less one water each (the residues of a chain); the chain's one water
// is taken off the target instead. Counts limited to 0..8 as above.
void openMSTenBlocks(benchmark::State& state, bool bBuildEachTime)
{
    // The masses follow the order of TenBlocks (G, A, S, P, V, T, L, N, D, K), so index i is the
    // same block in both searches. For example, glycine gives 75.067 - 18.01528 = 57.05172.
    const std::vector<double> residues
        = { 75.067 - 18.01528, 89.0938 - 18.01528, 105.0932 - 18.01528, 115.1316 - 18.01528, 117.1474 - 18.01528,
              119.12 - 18.01528, 131.1742 - 18.01528, 132.1188 - 18.01528, 133.1036 - 18.01528, 146.1888 - 18.01528 };
    const double precision = 0.01;
    OpenMS::ims::RealMassDecomposer::constraints_type constraints;
    // Every residue index gets the bounds 0 to 8, which matches the "0".."8" range given in
    // tenBlockInput.
    for (unsigned int i = 0; i < residues.size(); ++i)
        constraints[i] = { 0U, 8U };
    std::unique_ptr<OpenMS::ims::RealMassDecomposer> kept;
    // With set-up excluded, the decomposer is built once before timing. In that case built stays
    // empty, and the reference below picks kept.
    if (!bBuildEachTime)
        kept = std::make_unique<OpenMS::ims::RealMassDecomposer>(OpenMS::ims::Weights(residues, precision));
    std::size_t found = 0;
    for (auto _ : state) {
        std::unique_ptr<OpenMS::ims::RealMassDecomposer> built;
        if (bBuildEachTime)
            built = std::make_unique<OpenMS::ims::RealMassDecomposer>(OpenMS::ims::Weights(residues, precision));
        OpenMS::ims::RealMassDecomposer& decomposer = bBuildEachTime ? *built : *kept;
        // Target 1000 - 18.01528 = 981.98472, with the same 0.5 window as the scan.
        const auto decompositions = decomposer.getDecompositions(1000.0 - 18.01528, 0.5, constraints);
        found = decompositions.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["compositions"] = static_cast<double>(found);
}

void BM_OpenMSDecomposerTenBlocks(benchmark::State& state)
{
    openMSTenBlocks(state, false);
}
BENCHMARK(BM_OpenMSDecomposerTenBlocks)->Unit(benchmark::kMillisecond);

// The same search with the decomposer and its weights rebuilt inside every timed iteration.
void BM_OpenMSDecomposerTenBlocksWithSetUp(benchmark::State& state)
{
    openMSTenBlocks(state, true);
}
BENCHMARK(BM_OpenMSDecomposerTenBlocksWithSetUp)->Unit(benchmark::kMillisecond);
#endif

} // namespace
