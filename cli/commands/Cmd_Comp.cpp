/*
 * Declares the comp command, which fills a TmCompInput from the command line, has TmCompData
 * validate it against the session's database, runs TmCompProcessor and prints its result grid.
 * Blocks, bridges, precision, Monte Carlo sampling, monoisotopic masses and the seed are all read
 * before any database work. A malformed block, bridge or seed option ends with a usage error, and
 * validation errors go to standard error with ExitError.
 */
#include "BridgeOption.h"
#include "CommandDecl.h"
#include "Console.h"
#include "MassOption.h"
#include "Progress.h"
#include "SeedOption.h"
#include "Session.h"
#include "data/AEDB.h"
#include "functions/comp/Proc_Comp.h"

namespace Quillon::Cli::Commands {

namespace {

int run(TmCommandContext& context)
{
    Logic::TmCompInput input;
    input.TargetMW = context.Args.Value(QStringLiteral("target")).value_or(QString());
    input.Threshold = context.Args.Value(QStringLiteral("threshold")).value_or(QString());
    for (const QString& block : context.Args.Values(QStringLiteral("block"))) {
        // The last "=" splits the name from the range, so a name may itself hold "=": "X=Y=1:2"
        // gives name "X=Y", min "1" and max "2". The colon is searched only after that "=".
        const qsizetype eq = block.lastIndexOf(u'=');
        const qsizetype colon = block.indexOf(u':', eq + 1);
        // With no "=", eq is -1 and the colon search starts at 0, so a colon alone could be found;
        // testing eq as well catches that.
        if (eq < 0 || colon < 0)
            return context.UsageError(QStringLiteral("--block takes NAME=MIN:MAX."));
        input.Blocks.append({ block.left(eq), block.mid(eq + 1, colon - eq - 1), block.mid(colon + 1) });
    }
    TmBridgeOptions bridges;
    if (!bridges.Read(context.Args))
        return context.UsageError(TmBridgeOptions::UsageText);
    // ApplyTo copies the bridge limits read above into input.
    bridges.ApplyTo(input);
    if (const auto precision = context.Args.Value(QStringLiteral("precision")))
        input.Precision = *precision;
    // A sample count switches from the combinatorial scan to Monte Carlo; the count is stored as
    // given, for CollectInput to check.
    if (const auto samples = context.Args.Value(QStringLiteral("monte-carlo"))) {
        input.Method = Logic::TmRandomProcType::rndMonteCarlo;
        input.SampleCount = *samples;
    }
    input.Mono = TmMassOptions::Mono(context.Args);
    if (!TmSeedOption::Read(context.Args))
        return context.UsageError(TmSeedOption::UsageText);

    Logic::TmCompData data(context.Session.Database());
    if (!data.CollectInput(input, false)) {
        LmConsole::ErrorLines(data.ValidationErrorList.ErrorText());
        return ExitError;
    }
    // Cleared before the run so that a flag left set earlier cannot make a finished run look
    // interrupted and suppress the grid.
    Corvane::LmStopFlag::Clear();
    Logic::TmCompProcessor(data).Process();
    // A stop comes from Ctrl+C only, and the command line then prints nothing.
    if (Corvane::LmStopFlag::IsSet())
        return ExitOk;
    context.Out.WriteGrid(Logic::TmCompProcessor::ResultGrid(data));
    return ExitOk;
}

} // namespace

TmCommandDecl Comp()
{
    return {
        .Name = QStringLiteral("comp"),
        .Summary = QStringLiteral(
            "Find the compositions of building blocks whose mass lies within a threshold of a target mass and print "
            "them grouped by mass, as the Building Block Composition function lists them."),
        .Options = {
            TmMassOptions::MonoDecl(
                QStringLiteral("weigh the blocks by the monoisotopic masses of their formulas (the target likewise)")),
            {.Name = QStringLiteral("target"),
             .ValueName = QStringLiteral("MW"),
             .Help = QStringLiteral("the target mass"),
             .Required = true},
            {.Name = QStringLiteral("threshold"),
             .ValueName = QStringLiteral("T"),
             .Help = QStringLiteral("how far a composition's mass may lie from the target"),
             .Required = true},
            {.Name = QStringLiteral("block"),
             .ValueName = QStringLiteral("NAME=MIN:MAX"),
             .Help = QStringLiteral("a residue or group that occurs from MIN to MAX times"),
             .Repeatable = true},
            TmBridgeOptions::Decl(QStringLiteral("amide=N or disulfide=N: up to N cyclic bridges of that kind")),
            {.Name = QStringLiteral("precision"),
             .ValueName = QStringLiteral("P"),
             .Help = QStringLiteral("the mass precision; its decimals are those of every mass (default 0.1)")},
            {.Name = QStringLiteral("monte-carlo"),
             .ValueName = QStringLiteral("N"),
             .Help = QStringLiteral("Monte Carlo sampling with N samples instead of the combinatorial scan")},
            TmSeedOption::Decl(),
        },
        .NeedsDatabase = true,
        .Run = run,
    };
}

} // namespace Quillon::Cli::Commands
