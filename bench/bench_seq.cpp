// The sequence parameters of a long protein: the lookup of every residue, the moving averages over a
// window of 11 and the hydrophobic moment at 101 angles, each of which visits every residue.
#include "data/AEDB.h"
#include "functions/seq/Proc_Seq.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace Quillon::Logic;

Quillon::Database::TmAEDB& seqDatabase()
{
    static QTemporaryDir dir;
    static Quillon::Database::TmAEDB db(dir.filePath(QStringLiteral("Quillon.DB")), [](TnFuncIndex) { return true; });
    return db;
}

void BM_SeqParaProtein(benchmark::State& state)
{
    const QString motif = QStringLiteral("MKVLAAGIVGLLLAQTEWRSDNPCHY");
    TmSeqInput input;
    while (input.Residues.size() < state.range(0))
        input.Residues << QString(motif[input.Residues.size() % motif.size()]);
    input.Window = QStringLiteral("11");
    TmSeqData data(seqDatabase().tblSeqPara);
    for (auto _ : state) {
        if (!data.CollectInput(input, false)) {
            state.SkipWithError("input refused");
            return;
        }
        TmSeqProcessor(data).Calculate();
        benchmark::DoNotOptimize(data.lstHydroMoment.data());
    }
    state.counters["residues"] = static_cast<double>(input.Residues.size());
}
BENCHMARK(BM_SeqParaProtein)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

} // namespace
