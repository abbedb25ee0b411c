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

// Cleans, checks and collects each of a batch of random 20-mers as quillon-cli mw - does, then weighs it.
template <class Weigh> void weighBatchOf20mers(benchmark::State& state, Weigh weigh)
{
    using namespace Quillon::Logic;
    const QStringList peptides = randomPeptides(static_cast<int>(state.range(0)), 20);
    TmMWData data(mwDatabase());
    for (auto _ : state) {
        for (const QString& raw : peptides) {
            const QString seq = SeqUtility::CleanEntryText(raw);
            QString error;
            if (SeqUtility::SeqCheck(seq, error) && data.CollectInput(TmMWInput::FromSequence(seq), false))
                weigh(data);
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_WeighBatchOf20mers(benchmark::State& state)
{
    const Quillon::Logic::TmMWProcessor processor;
    weighBatchOf20mers(state,
        [&processor](const Quillon::Logic::TmMWData& data) { benchmark::DoNotOptimize(processor.GetMWString(data)); });
}
BENCHMARK(BM_WeighBatchOf20mers)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same batch weighed by monoisotopic masses, as quillon-cli mw --mono - does it.
void BM_WeighBatchOf20mersMonoisotopic(benchmark::State& state)
{
    using Quillon::Logic::TmMWProcessor;
    const TmMWProcessor processor;
    weighBatchOf20mers(state, [&processor](const Quillon::Logic::TmMWData& data) {
        double mass = 0.0;
        QString error;
        if (processor.GetMonoMW(data, mass, error))
            benchmark::DoNotOptimize(TmMWProcessor::MassText(mass));
    });
}
BENCHMARK(BM_WeighBatchOf20mersMonoisotopic)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
