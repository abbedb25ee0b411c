// The isotopic profile's exact scan: ubiquitin and angiotensin II at the default threshold, and, where
// IsoSpec is installed, its threshold generator on the same isotope table for comparison: once reading only
// each configuration's probability, once keeping what the profile keeps of each (mass, probability and the
// configuration itself).
#include "data/AEDB.h"
#include "functions/iso/Proc_Iso.h"

#include <QTemporaryDir>

#include <iterator>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#ifdef QUILLON_HAVE_ISOSPEC
#include <IsoSpec++/isoSpec++.h>
#endif

namespace {

using namespace Quillon::Logic;

Quillon::Database::TmAEDB& isoDatabase()
{
    static QTemporaryDir dir;
    static Quillon::Database::TmAEDB db(dir.filePath(QStringLiteral("Quillon.DB")));
    return db;
}

TmIsoInput formula(std::initializer_list<std::pair<const char*, int>> elements)
{
    TmIsoInput input;
    for (const auto& [symbol, count] : elements)
        input.Elements.append({ QLatin1String(symbol), QString::number(count) });
    return input;
}

void runProfile(benchmark::State& state, const TmIsoInput& input, bool bPeakList = true)
{
    TmIsoData data(isoDatabase());
    int kept = 0;
    for (auto _ : state) {
        if (!data.CollectInput(input, false)) {
            state.SkipWithError("input refused");
            return;
        }
        TmIsoProcessor processor(data);
        if (bPeakList)
            processor.Process();
        else
            processor.Compose();
        kept = data.FMWFreqSeqZList.Count();
        benchmark::DoNotOptimize(data.RatioFreq123Seq123MarkedList.Count());
    }
    state.counters["kept"] = kept;
}

void BM_IsoUbiquitin(benchmark::State& state)
{
    runProfile(state, formula({ { "C", 378 }, { "H", 630 }, { "N", 105 }, { "O", 118 }, { "S", 1 } }));
}
BENCHMARK(BM_IsoUbiquitin)->Unit(benchmark::kMillisecond);

// The kept compositions alone (masses, percentages, texts, in the order multiplying all rows gives), the
// counterpart of IsoSpec's enumeration. Each iteration reads the rows again, as a run of the window does.
void BM_IsoUbiquitinCompositions(benchmark::State& state)
{
    runProfile(state, formula({ { "C", 378 }, { "H", 630 }, { "N", 105 }, { "O", 118 }, { "S", 1 } }), false);
}
BENCHMARK(BM_IsoUbiquitinCompositions)->Unit(benchmark::kMicrosecond);

// The scan alone, from rows read once: what IsoSpec's generator does from the arrays it is given.
void BM_IsoUbiquitinScan(benchmark::State& state)
{
    TmIsoData data(isoDatabase());
    if (!data.CollectInput(formula({ { "C", 378 }, { "H", 630 }, { "N", 105 }, { "O", 118 }, { "S", 1 } }), false)) {
        state.SkipWithError("input refused");
        return;
    }
    for (auto _ : state) {
        data.FMWFreqSeqZList.ClearKeepingStorage(65536);
        TmIsoProcessor(data).Compose();
        benchmark::DoNotOptimize(data.FMWFreqSeqZList.Count());
    }
    state.counters["kept"] = data.FMWFreqSeqZList.Count();
}
BENCHMARK(BM_IsoUbiquitinScan)->Unit(benchmark::kMicrosecond);

void BM_IsoAngiotensinII(benchmark::State& state)
{
    runProfile(state, formula({ { "C", 50 }, { "H", 71 }, { "N", 13 }, { "O", 12 } }));
}
BENCHMARK(BM_IsoAngiotensinII)->Unit(benchmark::kMillisecond);

#ifdef QUILLON_HAVE_ISOSPEC
// Ubiquitin with the same isotopes, masses and abundances as the built-in element table.
constexpr int isotopeNumbers[] = { 2, 2, 2, 3, 4 };
constexpr int atomCounts[] = { 378, 630, 105, 118, 1 };
constexpr double masses[] = { 12.0, 13.00335, 1.007825, 2.0140, 14.00307, 15.00011, 15.99491, 16.99913, 17.99916,
    31.97207, 32.97146, 33.96786, 35.96709 };
constexpr double probabilities[]
    = { 0.9889, 0.0111, 0.99985, 0.00015, 0.9963, 0.0037, 0.99759, 0.00037, 0.00204, 0.95, 0.0076, 0.0422, 0.00014 };

IsoSpec::IsoThresholdGenerator ubiquitinAtDefaultThreshold()
{
    return IsoSpec::IsoThresholdGenerator(
        IsoSpec::Iso(5, isotopeNumbers, atomCounts, masses, probabilities), 1e-5, true);
}

void BM_IsoSpecUbiquitinThreshold(benchmark::State& state)
{
    std::size_t kept = 0;
    for (auto _ : state) {
        IsoSpec::IsoThresholdGenerator generator = ubiquitinAtDefaultThreshold();
        kept = 0;
        double sum = 0;
        while (generator.advanceToNextConfiguration()) {
            sum += generator.prob();
            ++kept;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["kept"] = static_cast<double>(kept);
}
BENCHMARK(BM_IsoSpecUbiquitinThreshold)->Unit(benchmark::kMicrosecond);

// The same enumeration keeping what the profile keeps of each composition: its mass, its probability and the
// composition itself (IsoSpec's configuration signature), in a list that serves the next run too.
void BM_IsoSpecUbiquitinThresholdKept(benchmark::State& state)
{
    constexpr std::size_t isotopes = std::size(masses);
    std::vector<std::pair<double, double>> kept;
    std::vector<int> signatures;
    for (auto _ : state) {
        IsoSpec::IsoThresholdGenerator generator = ubiquitinAtDefaultThreshold();
        kept.clear();
        signatures.clear();
        while (generator.advanceToNextConfiguration()) {
            kept.emplace_back(generator.mass(), generator.prob());
            signatures.resize(signatures.size() + isotopes);
            generator.get_conf_signature(signatures.data() + signatures.size() - isotopes);
        }
        benchmark::DoNotOptimize(kept.data());
        benchmark::DoNotOptimize(signatures.data());
    }
    state.counters["kept"] = static_cast<double>(kept.size());
}
BENCHMARK(BM_IsoSpecUbiquitinThresholdKept)->Unit(benchmark::kMicrosecond);
#endif

// Reading the rows alone: what a run spends before the scan.
void BM_IsoUbiquitinCollect(benchmark::State& state)
{
    TmIsoData data(isoDatabase());
    const auto input = formula({ { "C", 378 }, { "H", 630 }, { "N", 105 }, { "O", 118 }, { "S", 1 } });
    for (auto _ : state)
        benchmark::DoNotOptimize(data.CollectInput(input, false));
}
BENCHMARK(BM_IsoUbiquitinCollect)->Unit(benchmark::kMicrosecond);

} // namespace
