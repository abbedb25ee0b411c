// Fragmentation with the "All" protocol, as the window's Exec runs it: collect and check the sequence,
// generate every fragment of one or two cleavages, build the peak list and the summary, fill the grid.
#include "data/AEDB.h"
#include "functions/frag/Proc_Frag.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

namespace {

Quillon::Database::TmAEDB& fragDatabase()
{
    static QTemporaryDir dir;
    static Quillon::Database::TmAEDB db(dir.filePath(QStringLiteral("Quillon.DB")));
    return db;
}

// A random 50-mer, the same every run; state.range(0) picks one-letter (1) or three-letter (3) code.
QString peptide50(int iCodeBase)
{
    static const char* const threeLetter[] = { "Ala", "Cys", "Asp", "Glu", "Phe", "Gly", "His", "Ile", "Lys", "Leu",
        "Met", "Asn", "Pro", "Gln", "Arg", "Ser", "Thr", "Val", "Trp", "Tyr" };
    static const char oneLetter[] = "ACDEFGHIKLMNPQRSTVWY";
    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> pick(0, 19);
    QString peptide = iCodeBase == 3 ? QStringLiteral("H") : QString();
    for (int i = 0; i < 50; ++i) {
        const int residue = pick(random);
        if (iCodeBase == 3)
            peptide += u'-' + QLatin1String(threeLetter[residue]);
        else
            peptide += QLatin1Char(oneLetter[residue]);
    }
    if (iCodeBase == 3)
        peptide += QStringLiteral("-OH");
    return peptide;
}

void BM_FragmentAll50mer(benchmark::State& state)
{
    using namespace Quillon::Logic;
    TmFragInput input;
    input.Sequence = peptide50(static_cast<int>(state.range(0)));
    input.CleaveAll = true;
    TmFragData data(fragDatabase());
    for (auto _ : state) {
        if (!data.CollectInput(input, false)) {
            state.SkipWithError("the sequence was refused");
            break;
        }
        TmFragProcessor(data).Process();
        benchmark::DoNotOptimize(TmFragProcessor::ResultGrid(data));
    }
    state.counters["entries"] = data.FMWFreqSeqZList.Count();
}
BENCHMARK(BM_FragmentAll50mer)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

} // namespace
