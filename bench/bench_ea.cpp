// The elemental-analysis scan at the default aggregate (2: about 1.2 million multipliers), for glycine's
// measured percentages: at the default threshold few multipliers match; at 10 % nearly all of them do,
// which loads the recording of candidates.
#include "data/AEDB.h"
#include "functions/ea/Proc_EA.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace Quillon::Logic;

Quillon::Database::TmAEDB& eaDatabase()
{
    static QTemporaryDir dir;
    static Quillon::Database::TmAEDB db(dir.filePath(QStringLiteral("Quillon.DB")));
    return db;
}

void runScan(benchmark::State& state, const char* threshold)
{
    TmEAInput input;
    input.Elements = { { "C", "2" }, { "H", "5" }, { "N", "1" }, { "O", "2" } };
    input.ScanMode = true;
    input.Experimental = { { "C", "32.00" }, { "H", "6.71" }, { "N", "18.66" }, { "O", "42.63" } };
    input.Threshold = QLatin1String(threshold);
    TmEAData data(eaDatabase());
    int matches = 0;
    for (auto _ : state) {
        if (!data.CollectInput(input, false)) {
            state.SkipWithError("input refused");
            return;
        }
        TmEAProcessor(data).Scan();
        matches = data.IntSerial_EAMatchItemHashList.Count();
        benchmark::DoNotOptimize(matches);
    }
    state.counters["formulas"] = matches;
}

void BM_EAScanGlycine(benchmark::State& state)
{
    runScan(state, "0.5");
}
BENCHMARK(BM_EAScanGlycine)->Unit(benchmark::kMillisecond);

void BM_EAScanGlycineLoose(benchmark::State& state)
{
    runScan(state, "10");
}
BENCHMARK(BM_EAScanGlycineLoose)->Unit(benchmark::kMillisecond);

} // namespace
