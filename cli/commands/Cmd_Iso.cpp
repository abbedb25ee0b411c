/*
 * Runs the iso command, which prints an isotopic profile. It builds element rows from an optional
 * sequence, adds --element and --label rows, and sets threshold, resolution, polarity, proton
 * mass, method and seed on one TmIsoInput. TmIsoData validates this input before TmIsoProcessor
 * runs. With --compositions only Compose runs and the kept compositions are printed; otherwise
 * Process runs and the spectrum is written. An interrupted run ends with ExitInterrupted, and an
 * empty composition list is reported with the processor's text for the method in use.
 */
#include "CommandDecl.h"
#include "Console.h"
#include "ElementOption.h"
#include "MassOption.h"
#include "Progress.h"
#include "SeedOption.h"
#include "SequenceFormula.h"
#include "Session.h"
#include "Spectrum.h"
#include "functions/iso/Proc_Iso.h"
#include "notation/MSSpectraData.h"

namespace Quillon::Cli::Commands {

namespace {

int run(TmCommandContext& context)
{
    Logic::TmIsoInput input;
    // The sequence's rows come first, and TmElementOption::Read then works on the same list.
    if (!SequenceElementRows(context, input.Elements))
        return ExitError;
    if (!TmElementOption::Read(context.Args, input.Elements))
        return context.UsageError(TmElementOption::UsageText);
    for (const QString& label : context.Args.Values(QStringLiteral("label"))) {
        const qsizetype eq = label.indexOf(u'=');
        // The colon is searched from the '=' on, so a colon before it is ignored.
        // "C=2:[C13]13.00335:99%;" gives symbol "C", count "2" and the definition
        // "[C13]13.00335:99%;", keeping any later colons.
        const qsizetype colon = eq < 0 ? -1 : label.indexOf(u':', eq);
        if (colon < 0)
            return context.UsageError(QStringLiteral("--label takes SYMBOL=COUNT:DEFINITION."));
        input.Isotopes.append({ label.left(eq), label.mid(eq + 1, colon - eq - 1), label.mid(colon + 1) });
    }
    // At least one row is needed; a sequence alone can supply it.
    if (input.Elements.isEmpty() && input.Isotopes.isEmpty())
        return context.UsageError(QStringLiteral("Give a sequence, --element or --label rows."));
    // Threshold and resolution stay text, checked by CollectInput.
    if (const auto threshold = context.Args.Value(QStringLiteral("threshold")))
        input.Threshold = *threshold;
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

    Logic::TmIsoData data(context.Session.Database());
    if (!data.CollectInput(input, false)) {
        // CollectInput may fail with an empty error list, in which case nothing is printed but the
        // exit code still reports the error.
        if (!data.ValidationErrorList.IsEmpty())
            LmConsole::ErrorLines(data.ValidationErrorList.ErrorText());
        return ExitError;
    }
    Logic::TmIsoProcessor processor(data);
    const bool compositionsOnly = context.Args.Has(QStringLiteral("compositions"));
    if (compositionsOnly)
        processor.Compose();
    else
        processor.Process();
    // The stop check comes before the empty-list test, so an interrupted run is not reported as
    // having kept nothing.
    if (Corvane::LmStopFlag::IsSet())
        return ExitInterrupted;
    if (data.FMWFreqSeqZList.Count() == 0) {
        LmConsole::Error(Logic::TmIsoProcessor::NothingKeptText(data.ProcessingMethod));
        return ExitError;
    }
    if (compositionsOnly)
        WriteCompositions(context.Out, data.FMWFreqSeqZList);
    else
        WriteSpectrum(context.Out, processor.SpectrumResult());
    return ExitOk;
}

} // namespace

// The sequence argument is optional (MaxArguments 1 with no minimum), since element or label rows
// can stand in for it.
TmCommandDecl Iso()
{
    return {
        .Name = QStringLiteral("iso"),
        .Arguments = QStringLiteral("[SEQ]"),
        .InputArgument = 0,
        .MaxArguments = 1,
        .Summary = QStringLiteral(
            "Print the isotopic profile as the spectrum window's table copy gives it (m/Z, frequency in %, "
            "compositions) and its summary line. A sequence fills the element rows as loading it into the "
            "Isotopic Profile window does; --element and --label add rows."),
        .Options = {
            TmElementOption::Decl(QStringLiteral("an element row: COUNT atoms of SYMBOL with the isotopes of the element table")),
            {.Name = QStringLiteral("label"),
             .ValueName = QStringLiteral("SYMBOL=COUNT:DEFINITION"),
             .Help = QStringLiteral("an isotope-labelled row, e.g. C=2:[C13]13.00335:99%;[C12]12.0000:1%;"),
             .Repeatable = true},
            {.Name = QStringLiteral("threshold"),
             .ValueName = QStringLiteral("PCT"),
             .Help = QStringLiteral("frequency threshold in percent (default 0.001; 0 keeps every composition)")},
            {.Name = QStringLiteral("resolution"),
             .ValueName = QStringLiteral("R"),
             .Help = QStringLiteral("m/z resolution; its decimals are those of every m/z (default 0.1)")},
            {.Name = QStringLiteral("negative"), .Help = QStringLiteral("negative mode")},
            TmMassOptions::ProtonDecl(QStringLiteral("atom by default")),
            {.Name = QStringLiteral("monte-carlo"),
             .ValueName = QStringLiteral("N"),
             .Help = QStringLiteral("sample N molecules in place of the exact combinatorial scan")},
            TmSeedOption::Decl(),
            {.Name = QStringLiteral("compositions"),
             .Help = QStringLiteral("print the kept compositions instead: mass<TAB>percent<TAB>composition")},
        },
        .NeedsDatabase = true,
        .Run = run,
    };
}

} // namespace Quillon::Cli::Commands
