/*
 * Runs the lib command, which computes the mass distribution of a combinatorial library. It reads
 * fixed residues, random-site rows, bridges, resolution, polarity, proton mass, sampling method
 * and seed into one TmLibInput and validates it through TmLibData::CollectInput. TmLibProcessor
 * then processes the data. The output is either the composition list or the spectrum built from
 * the same data. The stop flag is cleared just before processing and tested just after, so only a
 * stop raised during this run suppresses output.
 */
#include "BridgeOption.h"
#include "CommandDecl.h"
#include "Console.h"
#include "MassOption.h"
#include "Progress.h"
#include "SeedOption.h"
#include "Session.h"
#include "Spectrum.h"
#include "data/AEDB.h"
#include "functions/lib/Proc_Lib.h"

namespace Quillon::Cli::Commands {

namespace {

int run(TmCommandContext& context)
{
    Logic::TmLibInput input;
    for (const QString& fixed : context.Args.Values(QStringLiteral("fixed"))) {
        const qsizetype eq = fixed.indexOf(u'=');
        if (eq < 0)
            return context.UsageError(QStringLiteral("--fixed takes NAME=COUNT."));
        // The first '=' splits: "K=3" gives the name "K" and the count "3".
        input.Fixed.append({ fixed.left(eq), fixed.mid(eq + 1) });
    }
    for (const QString& site : context.Args.Values(QStringLiteral("site"))) {
        const qsizetype colon = site.indexOf(u':');
        if (colon < 0)
            return context.UsageError(QStringLiteral("--site takes TIMES:V1,V2,..."));
        // "2:A,G,S" gives TIMES "2" and the variants "A", "G" and "S". Nothing after the colon
        // yields one empty variant, because QString::split keeps empty parts.
        input.Random.append({ site.left(colon), site.mid(colon + 1).split(u',') });
    }
    TmBridgeOptions bridges;
    // Bridge options are read and checked first, then copied into the input.
    if (!bridges.Read(context.Args))
        return context.UsageError(TmBridgeOptions::UsageText);
    bridges.ApplyTo(input);
    if (const auto resolution = context.Args.Value(QStringLiteral("resolution")))
        input.Resolution = *resolution;
    input.Negative = context.Args.Has(QStringLiteral("negative"));
    // ExactProton is set only when the chosen proton mass equals Logic::ProtonMass.
    input.ExactProton = TmMassOptions::Proton(context.Args, false) == Logic::ProtonMass;
    // Giving a sample count switches the method to Monte Carlo.
    if (const auto samples = context.Args.Value(QStringLiteral("monte-carlo"))) {
        input.Method = Logic::TmRandomProcType::rndMonteCarlo;
        input.SampleCount = *samples;
    }
    if (!TmSeedOption::Read(context.Args))
        return context.UsageError(TmSeedOption::UsageText);

    Logic::TmLibData data(context.Session.Database());
    if (!data.CollectInput(input, false)) {
        LmConsole::ErrorLines(data.ValidationErrorList.ErrorText());
        return ExitError;
    }
    // Clearing first keeps a flag that is already set from suppressing this run's output.
    Corvane::LmStopFlag::Clear();
    Logic::TmLibProcessor(data).Process();
    // A stop comes from Ctrl+C only, and the command line then prints nothing.
    if (Corvane::LmStopFlag::IsSet())
        return ExitOk;

    // --compositions prints the composition list in place of the spectrum.
    if (context.Args.Has(QStringLiteral("compositions")))
        WriteCompositions(context.Out, data.FMWFreqSeqZList);
    else
        WriteSpectrum(context.Out, Logic::TmLibProcessor::SpectrumResult(data));
    return ExitOk;
}

} // namespace

// --site is required and repeatable, while --fixed may be absent.
TmCommandDecl Lib()
{
    return {
        .Name = QStringLiteral("lib"),
        .Summary = QStringLiteral(
            "Compute the mass distribution of a combinatorial library and print the mass spectrum's peak table and "
            "summary as the Combinatorial Library function shows them."),
        .Options = {
            {.Name = QStringLiteral("fixed"),
             .ValueName = QStringLiteral("NAME=COUNT"),
             .Help = QStringLiteral("a fixed residue or group and its count"),
             .Repeatable = true},
            {.Name = QStringLiteral("site"),
             .ValueName = QStringLiteral("TIMES:V1,V2,..."),
             .Help = QStringLiteral("a row of random sites: TIMES sites, each one of the variants V1, V2, ..."),
             .Repeatable = true,
             .Required = true},
            TmBridgeOptions::Decl(QStringLiteral("amide=N or disulfide=N: N cyclic bridges of that kind")),
            {.Name = QStringLiteral("resolution"),
             .ValueName = QStringLiteral("R"),
             .Help = QStringLiteral("the m/z resolution; its decimals are those of every m/z (default 0.1)")},
            {.Name = QStringLiteral("negative"), .Help = QStringLiteral("negative mode")},
            TmMassOptions::ProtonDecl(QStringLiteral("atom by default")),
            {.Name = QStringLiteral("monte-carlo"),
             .ValueName = QStringLiteral("N"),
             .Help = QStringLiteral("Monte Carlo sampling with N samples instead of the combinatorial scan")},
            TmSeedOption::Decl(),
            {.Name = QStringLiteral("compositions"),
             .Help = QStringLiteral("print the compositions instead: mass<TAB>weight<TAB>composition, one a line")},
        },
        .NeedsDatabase = true,
        .Run = run,
    };
}

} // namespace Quillon::Cli::Commands
