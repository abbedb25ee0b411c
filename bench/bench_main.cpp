#include "data/AEDB.h"
#include "notation/SeqUtility.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using Quillon::Logic::SeqUtility;

namespace {

// The reference database every notation routine looks tokens up in.
Quillon::Database::TmAEDB& database()
{
    static QTemporaryDir dir;
    static Quillon::Database::TmAEDB db(dir.filePath(QStringLiteral("Quillon.DB")));
    return db;
}

void BM_LoadDefaultDatabase(benchmark::State& state)
{
    for (auto _ : state) {
        QTemporaryDir dir;
        Quillon::Database::TmAEDB db(dir.filePath(QStringLiteral("Quillon.DB")));
        benchmark::DoNotOptimize(db.tblAmino.RecordCount());
    }
}
BENCHMARK(BM_LoadDefaultDatabase)->Unit(benchmark::kMillisecond);

void BM_CodeBaseLongSequence(benchmark::State& state)
{
    database();
    QString seq = QStringLiteral("H-");
    for (int i = 0; i < state.range(0); ++i)
        seq += QStringLiteral("Ala-Gly-");
    seq += QStringLiteral("Lys-OH");
    for (auto _ : state)
        benchmark::DoNotOptimize(SeqUtility::GetSeqCodeBase(seq));
}
BENCHMARK(BM_CodeBaseLongSequence)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_DeleteSideChainNested(benchmark::State& state)
{
    QString seq;
    for (int i = 0; i < state.range(0); ++i)
        seq += QStringLiteral("K(");
    seq += QStringLiteral("Boc");
    seq += QString(state.range(0), u')');
    for (auto _ : state) {
        QString s = seq;
        SeqUtility::DeleteSideChain(s);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_DeleteSideChainNested)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
