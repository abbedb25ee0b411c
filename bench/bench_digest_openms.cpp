// The yardstick of the digest: OpenMS's ProteaseDigestion with trypsin on a 100-residue protein (the
// fragments as sequences, without weights). Built only when OpenMS is installed; it includes no Qt header.
#include "bench_digest_protein.h"

#include <OpenMS/CHEMISTRY/ProteaseDigestion.h>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void BM_OpenMSDigestTrypsin100(benchmark::State& state)
{
    OpenMS::ProteaseDigestion digestion;
    digestion.setEnzyme("Trypsin");
    digestion.setMissedCleavages(0);
    const OpenMS::AASequence protein = OpenMS::AASequence::fromString(DigestBenchProtein(100));
    std::vector<OpenMS::AASequence> fragments;
    for (auto _ : state) {
        fragments.clear();
        digestion.digest(protein, fragments);
        benchmark::DoNotOptimize(fragments.data());
    }
    state.counters["fragments"] = static_cast<double>(fragments.size());
    state.counters["per_residue"] = benchmark::Counter(
        100.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OpenMSDigestTrypsin100)->Unit(benchmark::kMicrosecond);

} // namespace
