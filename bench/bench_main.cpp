/*
 * Benchmarks of the sequence-notation routines on very long or deeply nested sequences, and of
 * building the reference database from its default tables. database() loads one shared database in
 * a temporary directory. Most notation benchmarks call it before their timed loop, so that load is
 * not counted. main creates the Qt core application first and then runs every registered
 * benchmark.
 */
#include "data/AEDB.h"
#include "notation/SeqTransFacade.h"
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

// Each iteration makes a new directory and database, so loading the default tables is what gets
// timed.
void BM_LoadDefaultDatabase(benchmark::State& state)
{
    for (auto _ : state) {
        QTemporaryDir dir;
        Quillon::Database::TmAEDB db(dir.filePath(QStringLiteral("Quillon.DB")));
        benchmark::DoNotOptimize(db.tblAmino.RecordCount());
    }
}
BENCHMARK(BM_LoadDefaultDatabase)->Unit(benchmark::kMillisecond);

// With Arg 50000 the text is "H-", then 50,000 "Ala-Gly-" pairs, then "Lys-OH": 100,001 residues.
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

// With Arg 1000 the text is 1000 "K(", then "Boc", then 1000 closing brackets.
void BM_DeleteSideChainNested(benchmark::State& state)
{
    QString seq;
    for (int i = 0; i < state.range(0); ++i)
        seq += QStringLiteral("K(");
    seq += QStringLiteral("Boc");
    seq += QString(state.range(0), u')');
    for (auto _ : state) {
        // DeleteSideChain changes its argument, so it works on a copy and every iteration starts
        // from the same text.
        QString s = seq;
        SeqUtility::DeleteSideChain(s);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_DeleteSideChainNested)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The eight codes repeat in turn. Residues 0, 50, 100 and so on carry "(Boc)", which makes 2000 of
// them at 100,000 residues. The text starts with "Ac-" and ends with "NH2".
QString longThreeLetter(int residues)
{
    static const char* codes[] = { "Ala", "Gly", "Lys", "Cys", "Ser", "Leu", "Pro", "Glu" };
    QString seq = QStringLiteral("Ac-");
    for (int i = 0; i < residues; ++i)
        seq += QLatin1String(codes[i % 8]) + (i % 50 == 0 ? QStringLiteral("(Boc)-") : QStringLiteral("-"));
    return seq + QStringLiteral("NH2");
}

void BM_StackListLong(benchmark::State& state)
{
    database();
    const QString seq = longThreeLetter(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Corvane::TmEntityList<Quillon::Logic::TmSeqTokenInfo> list;
        Quillon::Logic::SeqTransFacade::SeqToStackList(list, seq, 3);
        benchmark::DoNotOptimize(list.Count());
    }
}
BENCHMARK(BM_StackListLong)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_LinearListLong(benchmark::State& state)
{
    database();
    const QString seq = longThreeLetter(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QStringList tokens;
        // Linearizes the sequence first, then splits the linear form into tokens.
        Quillon::Logic::SeqTransFacade::LinearSeqToList(Quillon::Logic::SeqTransFacade::GetSeqLinear(seq), tokens, 3);
        benchmark::DoNotOptimize(tokens.size());
    }
}
BENCHMARK(BM_LinearListLong)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ConvertLong(benchmark::State& state)
{
    Quillon::Database::TmAEDB& db = database();
    const QString seq = longThreeLetter(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Round trip: three-letter to one-letter and back, both through tbl321.
        const QString one = Quillon::Logic::SeqTransFacade::Seq321(seq, db.tbl321);
        benchmark::DoNotOptimize(Quillon::Logic::SeqTransFacade::Seq123(one, db.tbl321));
    }
}
BENCHMARK(BM_ConvertLong)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_NestedThousand(benchmark::State& state)
{
    Quillon::Database::TmAEDB& db = database();
    // 1000 nested "Lys(" around a single "Gly", closed by 1000 brackets. Stack parsing,
    // linearizing and conversion all run on it in one iteration.
    const QString nested = QStringLiteral("Lys(").repeated(1000) + QStringLiteral("Gly") + QString(1000, u')');
    for (auto _ : state) {
        Corvane::TmEntityList<Quillon::Logic::TmSeqTokenInfo> list;
        Quillon::Logic::SeqTransFacade::SeqToStackList(list, nested, 3);
        benchmark::DoNotOptimize(Quillon::Logic::SeqTransFacade::GetSeqLinear(nested));
        benchmark::DoNotOptimize(Quillon::Logic::SeqTransFacade::Seq321(nested, db.tbl321));
    }
}
BENCHMARK(BM_NestedThousand)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The Qt core application exists before benchmark::Initialize takes its own options from argc
    // and argv.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
