#include "Cli.h"
#include "CommandDecl.h"
#include "Console.h"
#include "Definition.h"
#include "Progress.h"
#include "data/AEHelper.h"

#include <QElapsedTimer>

#include <csignal>
#include <memory>
#include <new>
#include <stdexcept>

// Test hooks for the end-to-end tests of the framework: no command runs an engine long enough yet to press
// Ctrl+C on it or to watch its progress. "debug" is hidden: the help never lists it.

namespace Quillon::Cli::Commands {

namespace {

/**
 * With --steps N: N steps of an engine loop that report progress, then "N steps". Without: "ready" on standard
 * error, then steps until Ctrl+C sets the stop flag (at most a minute); with --ignore-stop it says "stopped"
 * and goes on, as an engine that does not look at the flag, so that only a second Ctrl+C ends it.
 */
int runWait(TmCommandContext& context)
{
    Corvane::TmProgressStepper stepper;
    if (const auto stepsText = context.Args.Value(QStringLiteral("steps"))) {
        bool ok = false;
        const int steps = stepsText->toInt(&ok);
        if (!ok || steps < 0)
            return context.UsageError(QStringLiteral("--steps takes a count."));
        Corvane::LmProgress::InitProgress(QStringLiteral("Waiting ..."), 0, steps);
        int done = 0;
        while (done < steps && stepper.Step())
            ++done;
        Corvane::LmProgress::ShowProgress(-1);
        context.Out.Line(QStringLiteral("%1 steps").arg(done));
        return ExitOk;
    }
    // Output the command would print if it were not interrupted.
    context.Out.Line(QStringLiteral("partial result"));
    const bool ignoreStop = context.Args.Has(QStringLiteral("ignore-stop"));
    LmConsole::Error(QStringLiteral("ready"));
    QElapsedTimer waited;
    waited.start();
    bool stopSeen = false;
    while (!waited.hasExpired(60000)) {
        if (stepper.Step())
            continue;
        if (!ignoreStop)
            return ExitOk;
        if (!stopSeen)
            LmConsole::Error(QStringLiteral("stopped"));
        stopSeen = true;
    }
    LmConsole::Error(QStringLiteral("No Ctrl+C came."));
    return ExitError;
}

/**
 * Prints a line, then throws the exception named: the framework must drop the line and report the error.
 * "option" reads an option the command does not declare instead, which must end the program.
 */
int runFail(TmCommandContext& context)
{
    context.Out.Line(QStringLiteral("partial result"));
    const QString& kind = context.Args.Arguments().first();
    if (kind == QLatin1String("option"))
        return context.Args.Has(QStringLiteral("misspelt")) ? ExitOk : ExitError;
    if (kind == QLatin1String("memory"))
        throw std::bad_alloc();
    if (kind == QLatin1String("std"))
        throw std::runtime_error("standard failure");
    throw Corvane::Exception(QStringLiteral("Own failure.\r\n"));
}

/** Presses Ctrl+C once from inside the command: at its first event pump, or at the first once its write began. */
class InterruptingPump : public Corvane::IEventPump
{
public:
    explicit InterruptingPump(bool bAfterWriteBegan)
        : FAfterWriteBegan(bAfterWriteBegan)
    {
    }

    void ProcessPendingEvents() override
    {
        if (FDone || (FAfterWriteBegan && !Corvane::LmStopFlag::WriteBegun()))
            return;
        FDone = true;
        std::raise(SIGINT);
    }

private:
    bool FAfterWriteBegan;
    bool FDone = false;
};

/**
 * Runs the command line after "--" with Ctrl+C pressed at a known point: before-write (the first time the
 * command lets events in: reading, parsing, inserting) or after-write (the first time once its write began).
 * Reading and writing tables let events in every 1024 rows here, as the desktop's import does.
 */
int runInterrupt(TmCommandContext& context)
{
    const QStringList& args = context.Args.Arguments();
    const QString& when = args.first();
    if (when != QLatin1String("before-write") && when != QLatin1String("after-write"))
        return context.UsageError(QStringLiteral("Say before-write or after-write."));
    auto previous
        = Corvane::LmProgress::SetEventPump(std::make_unique<InterruptingPump>(when == QLatin1String("after-write")));
    int status = ExitOk;
    {
        const Database::TmTableEventScope answering;
        status = Run(args.mid(1));
    }
    Corvane::LmProgress::SetEventPump(std::move(previous));
    return status;
}

} // namespace

TmCommandDecl Debug()
{
    return {
        .Name = QStringLiteral("debug"),
        .Summary = QStringLiteral("Test hooks."),
        .Hidden = true,
        .Subcommands = {
            {.Name = QStringLiteral("wait"),
             .Summary = QStringLiteral("Run engine steps until Ctrl+C, or --steps N of them with progress."),
             .Options = {{.Name = QStringLiteral("steps"), .ValueName = QStringLiteral("N"), .Help = QStringLiteral("the number of steps")},
                         {.Name = QStringLiteral("ignore-stop"), .Help = QStringLiteral("go on when the stop flag is set")}},
             .Run = runWait},
            {.Name = QStringLiteral("fail"),
             .Arguments = QStringLiteral("memory|std|own|option"),
             .MinArguments = 1,
             .MaxArguments = 1,
             .Summary = QStringLiteral("Throw an exception of that kind, or read an undeclared option."),
             .Run = runFail},
            {.Name = QStringLiteral("interrupt"),
             .Arguments = QStringLiteral("before-write|after-write -- COMMAND ..."),
             .MinArguments = 2,
             .MaxArguments = -1,
             .Summary = QStringLiteral("Run a command with Ctrl+C pressed before or after its write begins."),
             .Run = runInterrupt},
        },
    };
}

} // namespace Quillon::Cli::Commands
