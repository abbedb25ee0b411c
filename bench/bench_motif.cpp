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
    static QTemporaryDir dir;
    static Quillon::Database::TmAEDB db(dir.filePath(QStringLiteral("Quillon.DB")));
    return db;
}

// Random 30-mers in one-letter code, the same every run.
void collectPeptides(Quillon::Logic::TmMotifData& data, int iCount)
{
    static const char residues[] = "ACDEFGHIKLMNPQRSTVWY";
    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> pick(0, 19);
    for (int i = 0; i < iCount; ++i) {
        QString peptide;
        peptide.reserve(30);
        for (int j = 0; j < 30; ++j)
            peptide += QLatin1Char(residues[pick(random)]);
        data.CollectSequence(QStringLiteral("Seq_") + QString::number(i + 1), peptide);
    }
}

void BM_MotifScan30mers(benchmark::State& state)
{
    using namespace Quillon::Logic;
    (void)motifDatabase();
    TmMotifData data;
    data.CollectOptions(true, QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("2"));
    collectPeptides(data, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        data.MotifFreqList.Clear();
        TmMotifProcessor(data).Process();
        benchmark::DoNotOptimize(data.MotifFreqList.Count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MotifScan30mers)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_MotifPatternMatch30mers(benchmark::State& state)
{
    using namespace Quillon::Logic;
    (void)motifDatabase();
    TmMotifData data;
    data.CollectOptions(false, QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("2"));
    collectPeptides(data, static_cast<int>(state.range(0)));
    for (const char* pattern : { "RXD", "N[^P][ST]", "C.{2,4}C", "KK|RR" })
        data.CollectPattern(QLatin1String(pattern));
    for (auto _ : state) {
        data.MotifFreqList.Clear();
        TmMotifProcessor(data).Process();
        benchmark::DoNotOptimize(data.MotifFreqList.Count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MotifPatternMatch30mers)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
