#include "charts/Win_MSSpectra.h"
#include "data/AESeq.h"
#include "functions/iso/Win_Iso.h"
#include "shell/CTL_SequenceLoaderPane.h"
#include "shell/StringGrid.h"
#include "shell/Win_MDI.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>

using Quillon::Presentation::TmCTL_SequenceLoaderPane;
using Quillon::Presentation::TmWin_MDI;

namespace {

constexpr int GroupRows = 20000;
const QString GroupName = QStringLiteral("Large");

// The main window of the run, made in main() once the data folder holds the group.
TmWin_MDI* mainWindow = nullptr;

// A group of 20 000 rows, written with the store as an import leaves one.
void writeLargeGroup(const QString& dataDir)
{
    Quillon::Database::TmAESeq store(dataDir + QStringLiteral("/SeqGroups"));
    QDir().mkpath(store.SeqDataDirectory());
    store.NewSeqGroup(QStringLiteral("Default"));
    store.NewSeqGroup(GroupName);
    store.LoadSeqGroup(GroupName);
    const QString seqs[] = { QStringLiteral("H-Ala-Gly-Lys(Boc)-Ser-OH"), QStringLiteral("DRVYIHPF"),
        QStringLiteral("Ac-Cys-Tyr-Phe-Gln-Asn-Cys-Pro-Arg-Gly-NH2") };
    for (int i = 0; i < GroupRows; ++i) {
        const int row = store.tblSequence.AppendRow();
        store.tblSequence.SetText(row, 0, QStringLiteral("Peptide %1").arg(i, 5, 10, QLatin1Char('0')));
        store.tblSequence.SetText(row, 1, seqs[i % 3]);
    }
    store.tblSequence.SetChangeMark(1);
    store.SaveSeqGroup();
}

// The longest stretch in which the event loop did not turn while an operation ran: how long a window that
// pumps its events during a long load still holds the user at a time.
class TmFreezeWatch
{
public:
    TmFreezeWatch()
    {
        FTimer.setInterval(1);
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            FLongest = std::max(FLongest, FClock.elapsed() - FLast);
            FLast = FClock.elapsed();
        });
    }
    template <class Operation> void Watch(Operation&& operation)
    {
        FClock.start();
        FLast = 0;
        FTimer.start();
        operation();
        FTimer.stop();
        FLongest = std::max(FLongest, FClock.elapsed() - FLast);
    }
    [[nodiscard]] double LongestMs() const { return static_cast<double>(FLongest); }

private:
    QElapsedTimer FClock;
    QTimer FTimer;
    qint64 FLast = 0;
    qint64 FLongest = 0;
};

// "  Load All  " of the open 20 000-row group into an empty work list, with the pane shown on its load
// page as a user sees it, until the window has handled what the load left for it.
void BM_PaneLoadAll(benchmark::State& state)
{
    mainWindow->ToggleSequenceLoaderPane(Quillon::Presentation::TmSeqLoaderMode::SeqLoaderMode_Load);
    TmCTL_SequenceLoaderPane* pane = mainWindow->SequenceLoaderPane();
    pane->FillGroups(GroupName);
    pane->LoadChosenGroup();
    TmFreezeWatch freezes;
    for (auto _ : state) {
        state.PauseTiming();
        pane->ClearAll();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        freezes.Watch([pane] { pane->LoadAll(); });
        QCoreApplication::processEvents();
    }
    if (pane->GetSequenceCount() != GroupRows)
        state.SkipWithError("not every row was loaded");
    state.counters["rows"] = pane->GetSequenceCount();
    state.counters["longest_freeze_ms"] = freezes.LongestMs();
}
BENCHMARK(BM_PaneLoadAll)->Unit(benchmark::kMillisecond);

// Opening the 20 000-row group in the loader pane (reading the file, filling the group's grid).
void BM_PaneOpenGroup(benchmark::State& state)
{
    mainWindow->ToggleSequenceLoaderPane(Quillon::Presentation::TmSeqLoaderMode::SeqLoaderMode_Load);
    TmCTL_SequenceLoaderPane* pane = mainWindow->SequenceLoaderPane();
    pane->FillGroups(GroupName);
    TmFreezeWatch freezes;
    for (auto _ : state) {
        freezes.Watch([pane] { pane->LoadChosenGroup(); });
        QCoreApplication::processEvents();
    }
    state.counters["longest_freeze_ms"] = freezes.LongestMs();
}
BENCHMARK(BM_PaneOpenGroup)->Unit(benchmark::kMillisecond);

// Reading the group file into the store: what "group show" spends most of its time on.
void BM_LoadSeqGroup(benchmark::State& state)
{
    Quillon::Database::TmAESeq store(qEnvironmentVariable("QUILLON_DATA_DIR") + QStringLiteral("/SeqGroups"));
    for (auto _ : state) {
        store.LoadSeqGroup(GroupName);
        benchmark::DoNotOptimize(store.tblSequence.RecordCount());
    }
    if (store.tblSequence.RecordCount() != GroupRows)
        state.SkipWithError("the group did not load");
}
BENCHMARK(BM_LoadSeqGroup)->Unit(benchmark::kMillisecond);

// The isotopic profile as a user runs it: the formula in the window, "&Exec", and the spectrum window
// opened and drawn. Each run's spectrum window is closed before the next.
void runIsoWindow(benchmark::State& state, bool sampling)
{
    using namespace Quillon::Presentation;
    auto* window = qobject_cast<TmWin_Iso*>(mainWindow->SwitchToFuncX(Quillon::Logic::TnFuncIndex::FNC_Iso));
    window->SeqDnLoad(QString(), QStringLiteral("DRVYIHPF"));
    window->findChild<QRadioButton*>(sampling ? QStringLiteral("optMonteCarlo") : QStringLiteral("optCombinatorial"))
        ->setChecked(true);
    window->findChild<QComboBox*>(QStringLiteral("cboRNDSampleCount"))->setCurrentText(QStringLiteral("1000000"));
    auto* exec = window->findChild<QPushButton*>(QStringLiteral("btnExec"));
    int opened = 0;
    for (auto _ : state) {
        exec->click();
        QCoreApplication::processEvents();
        state.PauseTiming();
        for (QMdiSubWindow* sub : mainWindow->MdiArea()->subWindowList())
            if (qobject_cast<TmWin_MSSpectra*>(sub->widget())) {
                ++opened;
                sub->close();
            }
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    if (opened != static_cast<int>(state.iterations()))
        state.SkipWithError("a run opened no spectrum");
}

void BM_IsoWindowAngiotensinII(benchmark::State& state)
{
    runIsoWindow(state, false);
}
BENCHMARK(BM_IsoWindowAngiotensinII)->Unit(benchmark::kMillisecond);

void BM_IsoWindowMonteCarloMillion(benchmark::State& state)
{
    runIsoWindow(state, true);
}
BENCHMARK(BM_IsoWindowMonteCarloMillion)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    // The pane is driven without a display, as the window tests do.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("QUILLON_DATA_DIR", dir.path().toUtf8());
    writeLargeGroup(dir.path());
    benchmark::Initialize(&argc, argv);
    {
        TmWin_MDI window;
        window.show();
        mainWindow = &window;
        benchmark::RunSpecifiedBenchmarks();
        mainWindow = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
