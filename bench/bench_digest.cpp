// The digest as the window's Exec runs it: collect and check the sequence and the pattern, cut, weigh and
// fill the sorted grid. A 1 000-residue protein with trypsin, in one-letter and in three-letter code.
#include "bench_digest_protein.h"
#include "data/AEDB.h"
#include "functions/digest/Proc_Digest.h"
#include "notation/SeqTransFacade.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

Quillon::Database::TmAEDB& digestDatabase()
{
    static QTemporaryDir dir;
    static Quillon::Database::TmAEDB db(dir.filePath(QStringLiteral("Quillon.DB")));
    return db;
}

void BM_DigestTrypsin1000(benchmark::State& state)
{
    using namespace Quillon::Logic;
    const Quillon::Database::TmAEDB& db = digestDatabase();
    QString protein = QString::fromStdString(DigestBenchProtein(1000));
    if (state.range(0) == 3)
        protein = SeqTransFacade::Seq123(protein, db.tbl321);
    const QString pattern = *TmDigestData::MethodPattern(db, QStringLiteral("Trypsin"));
    TmDigestData data(db);
    for (auto _ : state) {
        if (!data.CollectInput({ protein, pattern, QStringLiteral("0.1") }, false)) {
            state.SkipWithError("the input was refused");
            break;
        }
        TmDigestProcessor(data).Process();
        benchmark::DoNotOptimize(TmDigestProcessor::ResultGrid(data));
    }
    state.counters["fragments"] = static_cast<double>(data.lstFragments.size());
    state.counters["per_residue"] = benchmark::Counter(
        1000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DigestTrypsin1000)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

} // namespace
