/*
 * Declares the frag command, which fragments one cleaned sequence with TmFragProcessor and prints
 * one of three views: the spectrum by default, the result grid with --grid (optionally with an Ion
 * column), or the fragment compositions with --compositions. Option conflicts are settled first;
 * then input is filled, validated by TmFragData against the database and processed. A stop flag
 * set after processing ends with ExitOk and no output.
 */
#include "BatchInput.h"
#include "CommandDecl.h"
#include "Console.h"
#include "MassOption.h"
#include "Progress.h"
#include "Session.h"
#include "Spectrum.h"
#include "data/AEDB.h"
#include "functions/frag/Proc_Frag.h"

namespace Quillon::Cli::Commands {

namespace {

int run(TmCommandContext& context)
{
    const bool grid = context.Args.Has(QStringLiteral("grid"));
    const bool compositions = context.Args.Has(QStringLiteral("compositions"));
    if (grid && compositions)
        return context.UsageError(QStringLiteral("--grid and --compositions print different things; give one."));
    const bool ions = context.Args.Has(QStringLiteral("ions"));
    if (ions && !grid)
        return context.UsageError(QStringLiteral("--ions adds a column to --grid; give both."));

    Logic::TmFragInput input;
    QString error;
    // The sequence is cleaned before any option is read into input; a failure prints its message
    // lines and gives ExitError.
    if (!TmBatchInput::CleanSequence(context.Args.Arguments().first(), input.Sequence, error)) {
        LmConsole::ErrorLines(error);
        return ExitError;
    }
    if (const auto resolution = context.Args.Value(QStringLiteral("resolution")))
        input.Resolution = *resolution;
    input.Negative = context.Args.Has(QStringLiteral("negative"));
    // ExactProton is true only when the proton mass the options give equals Logic::ProtonMass
    // exactly.
    input.ExactProton = TmMassOptions::Proton(context.Args, false) == Logic::ProtonMass;
    input.CleaveAll = context.Args.Has(QStringLiteral("all"));
    input.Mono = TmMassOptions::Mono(context.Args);

    Logic::TmFragData data(context.Session.Database());
    if (!data.CollectInput(input, false)) {
        LmConsole::ErrorLines(data.ValidationErrorList.ErrorText());
        return ExitError;
    }
    // Cleared before processing so that a flag left set earlier cannot hide this run's output.
    Corvane::LmStopFlag::Clear();
    Logic::TmFragProcessor(data).Process();
    // A stop comes from Ctrl+C only, and the command line then prints nothing.
    if (Corvane::LmStopFlag::IsSet())
        return ExitOk;

    // --compositions prints straight from the data's frequency list rather than from a grid or
    // spectrum result; ions reaches the grid only with --grid set, as checked above.
    if (compositions)
        WriteCompositions(context.Out, data.FMWFreqSeqZList);
    else if (grid)
        context.Out.WriteGrid(Logic::TmFragProcessor::ResultGrid(data, ions));
    else
        WriteSpectrum(context.Out, Logic::TmFragProcessor::SpectrumResult(data));
    return ExitOk;
}

} // namespace

TmCommandDecl Frag()
{
    return {
        .Name = QStringLiteral("frag"),
        .Arguments = QStringLiteral("SEQ"),
        .InputArgument = 0,
        .MinArguments = 1,
        .MaxArguments = 1,
        .Summary = QStringLiteral(
            "Fragment a linear peptide into its a, b, c and x, y, z ions and print the mass spectrum's peak table "
            "and summary as the Fragmentation function shows them."),
        .Options = {
            {.Name = QStringLiteral("all"),
             .Help = QStringLiteral("the \"All\" protocol: every fragment of one or two cleavages, internal ones included")},
            {.Name = QStringLiteral("resolution"),
             .ValueName = QStringLiteral("R"),
             .Help = QStringLiteral("the m/z resolution; its decimals are those of every m/z (default 0.1)")},
            {.Name = QStringLiteral("negative"), .Help = QStringLiteral("negative mode")},
            TmMassOptions::ProtonDecl(QStringLiteral("atom by default")),
            {.Name = QStringLiteral("grid"), .Help = QStringLiteral("print the result grid (m/Z, Fragment) instead")},
            {.Name = QStringLiteral("ions"),
             .Help = QStringLiteral("with --grid: a last column Ion, the ions as chemists name them (b2, y1, yb(2-4), M)")},
            TmMassOptions::MonoDecl(QStringLiteral(
                "monoisotopic masses from the fragments' formulas, every charge the proton (--proton is then exact)")),
            {.Name = QStringLiteral("compositions"),
             .Help = QStringLiteral("print the fragments instead: mass<TAB>weight<TAB>fragment, one a line")},
        },
        .NeedsDatabase = true,
        .Run = run,
    };
}

} // namespace Quillon::Cli::Commands
