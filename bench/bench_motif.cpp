// The motif scan over many short peptides, and a pattern search over the same batch.
#include "data/AEDB.h"
#include "functions/motif/Proc_Motif.h"

#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

namespace {

// Code bases are told by looking residues up in the reference database.
Quillon::Database::TmAEDB& motifDatabase()
{
    // Static locals are destroyed in reverse order of construction, so the database goes before
    // its temporary folder is removed.
    static QTemporaryDir dir;
    static Quillon::Database::TmAEDB db(dir.filePath(QStringLiteral("Quillon.DB")));
    return db;
}

// Random 30-mers in one-letter code, the same every run.
QList<Quillon::Logic::TmNameSeq> randomPeptides(int iCount)
{
    QList<Quillon::Logic::TmNameSeq> peptides;
    static const char residues[] = "ACDEFGHIKLMNPQRSTVWY";
    // The fixed seed gives every run the same peptides. The range 0 to 19 indexes exactly the
    // twenty letters, leaving out the terminating zero.
    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> pick(0, 19);
    for (int i = 0; i < iCount; ++i) {
        QString peptide;
        peptide.reserve(30);
        for (int j = 0; j < 30; ++j)
            peptide += QLatin1Char(residues[pick(random)]);
        peptides.append({ QStringLiteral("Seq_") + QString::number(i + 1), peptide });
    }
    return peptides;
}

void BM_MotifScan30mers(benchmark::State& state)
{
    using namespace Quillon::Logic;
    (void)motifDatabase();
    TmMotifData data;
    const TmMotifInput input { true, QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("2"),
        randomPeptides(static_cast<int>(state.range(0))), {} };
    // The input is collected once, outside the loop, so only the processing is timed. Refused
    // input marks the benchmark as skipped.
    if (!data.CollectInput(input, false)) {
        state.SkipWithError("input refused");
        return;
    }
    for (auto _ : state) {
        // The list is emptied before each pass, so every timed pass starts from the same state.
        data.MotifFreqList.Clear();
        TmMotifProcessor(data).Process();
        benchmark::DoNotOptimize(data.MotifFreqList.Count());
    }
    // Items are peptides: 5 iterations over 10000 peptides report 50000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MotifScan30mers)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_MotifPatternMatch30mers(benchmark::State& state)
{
    using namespace Quillon::Logic;
    (void)motifDatabase();
    TmMotifData data;
    const TmMotifInput input { false, QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("2"),
        randomPeptides(static_cast<int>(state.range(0))), { "RXD", "N[^P][ST]", "C.{2,4}C", "KK|RR" } };
    if (!data.CollectInput(input, false)) {
        state.SkipWithError("input refused");
        return;
    }
    for (auto _ : state) {
        data.MotifFreqList.Clear();
        TmMotifProcessor(data).Process();
        benchmark::DoNotOptimize(data.MotifFreqList.Count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MotifPatternMatch30mers)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
