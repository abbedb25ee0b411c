// Batch weighing, as quillon-cli mw - does it for each line: clean, check, stack, collect, weigh.
#include "data/AEDB.h"
#include "functions/mw/Proc_MW.h"
#include "notation/SeqUtility.h"

#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

namespace {

Quillon::Database::TmAEDB& mwDatabase()
{
    static QTemporaryDir dir;
    static Quillon::Database::TmAEDB db(dir.filePath(QStringLiteral("Quillon.DB")));
    return db;
}

// Random 20-mers in one-letter code, the same every run.
QStringList randomPeptides(int iCount, int iLength)
{
    static const char residues[] = "ACDEFGHIKLMNPQRSTVWY";
    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> pick(0, 19);
    QStringList peptides;
    peptides.reserve(iCount);
    for (int i = 0; i < iCount; ++i) {
        QString peptide;
        peptide.reserve(iLength);
        for (int j = 0; j < iLength; ++j)
            peptide += QLatin1Char(residues[pick(random)]);
        peptides.append(peptide);
    }
    return peptides;
}

void BM_WeighBatchOf20mers(benchmark::State& state)
{
    using namespace Quillon::Logic;
    const QStringList peptides = randomPeptides(static_cast<int>(state.range(0)), 20);
    const Quillon::Database::TmAEDB& db = mwDatabase();
    TmMWData data(db);
    const TmMWProcessor processor;
    for (auto _ : state) {
        for (const QString& raw : peptides) {
            const QString seq = SeqUtility::CleanEntryText(raw);
            QString error;
            if (!SeqUtility::SeqCheck(seq, error))
                continue;
            if (data.CollectInput(TmMWInput::FromSequence(seq), false))
                benchmark::DoNotOptimize(processor.GetMWString(data));
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WeighBatchOf20mers)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// The same batch weighed by monoisotopic masses, as quillon-cli mw --mono - does it.
void BM_WeighBatchOf20mersMonoisotopic(benchmark::State& state)
{
    using namespace Quillon::Logic;
    const QStringList peptides = randomPeptides(static_cast<int>(state.range(0)), 20);
    const Quillon::Database::TmAEDB& db = mwDatabase();
    TmMWData data(db);
    const TmMWProcessor processor;
    for (auto _ : state) {
        for (const QString& raw : peptides) {
            const QString seq = SeqUtility::CleanEntryText(raw);
            QString error;
            if (!SeqUtility::SeqCheck(seq, error))
                continue;
            double mass = 0.0;
            if (data.CollectInput(TmMWInput::FromSequence(seq), false) && processor.GetMonoMW(data, mass, error))
                benchmark::DoNotOptimize(TmMWProcessor::MassText(mass));
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WeighBatchOf20mersMonoisotopic)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
