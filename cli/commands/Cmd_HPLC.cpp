/*
 * Runs the hplc command, which predicts peptide retention times and prints the chromatogram table.
 * It reads pH, wavelength, the time correction and three optional A:B corrections into one
 * TmHPLCInput, then turns each --peptide into an entry of a TmHPLCData. Each peptide passes
 * CleanSequence, PeptideFromSequence and AddPeptide in that order, and CollectInput runs only
 * after every peptide has been added. After TmHPLCProcessor calculates, the elution grid is sorted
 * by time and limited by the range TimeRange reports before it is written. Any malformed option or
 * failed check returns at once with a usage error or ExitError.
 */
#include "BatchInput.h"
#include "CommandDecl.h"
#include "Console.h"
#include "Session.h"
#include "functions/hplc/HPLCElution.h"
#include "functions/hplc/Proc_HPLC.h"

namespace Quillon::Cli::Commands {

namespace {

// A "A:B" option into its two texts; false when it has no colon.
bool splitPair(const std::optional<QString>& sValue, QString& sFirst, QString& sSecond)
{
    // sValue is dereferenced without a check, so the caller must pass a filled optional. Only the
    // first colon splits: "5:1.5:2" gives "5" and "1.5:2".
    const qsizetype colon = sValue->indexOf(u':');
    if (colon < 0)
        return false;
    sFirst = sValue->left(colon);
    sSecond = sValue->mid(colon + 1);
    return true;
}

int run(TmCommandContext& context)
{
    const TmParsedArgs& args = context.Args;
    Logic::TmHPLCInput options;
    // With no --ph the text is "2" and PH2 is true; any other text turns it off, and the declared
    // choices leave "7" as the only other value.
    options.PH2 = args.Value(QStringLiteral("ph")).value_or(QStringLiteral("2")) == QLatin1String("2");
    // As with pH, 220 nm holds unless the value is something else, which the choices limit to
    // "254".
    options.WaveLength220
        = args.Value(QStringLiteral("wavelength")).value_or(QStringLiteral("220")) == QLatin1String("220");
    // The correction stays text, "0" when absent, and CollectInput checks it later.
    options.BasicTs = args.Value(QStringLiteral("time-correction")).value_or(QStringLiteral("0"));
    // Each row binds an option name to references to its enable flag and its two text fields in
    // options, so the loop below fills options directly.
    const struct
    {
        const char* Option;
        bool& Enabled;
        QString& First;
        QString& Second;
    } pairs[] = { { "gradient", options.GradientCorrection, options.GradientTg, options.GradientX },
        { "flow", options.FlowRateCorrection, options.FlowRateTg, options.FlowRateY },
        { "length", options.LengthCorrection, options.LengthM, options.LengthB } };
    for (const auto& pair : pairs) {
        const std::optional<QString> value = args.Value(QLatin1String(pair.Option));
        if (!value)
            continue;
        // The flag is set before the split is checked; a value without a colon returns a usage
        // error, so the half-filled options are never used.
        pair.Enabled = true;
        if (!splitPair(value, pair.First, pair.Second))
            return context.UsageError(QStringLiteral("--%1 takes two numbers A:B.").arg(QLatin1String(pair.Option)));
    }

    Logic::TmHPLCData data(context.Session.Database());
    bool inputTaken = false;
    for (const QString& text : args.Values(QStringLiteral("peptide"))) {
        // Only the first '=' splits, so "P1=A=B" gives the name "P1" and the text "A=B".
        const qsizetype eq = text.indexOf(u'=');
        if (eq < 0)
            return context.UsageError(QStringLiteral("--peptide takes NAME=SEQ."));
        QString raw = text.mid(eq + 1);
        // A sequence too long for the command line comes on standard input, read once.
        if (raw == QLatin1String("-")) {
            // Standard input can be read only once, so a second "-" is refused instead of yielding
            // an empty sequence.
            if (inputTaken)
                return context.UsageError(QStringLiteral("Only one --peptide can read standard input."));
            inputTaken = true;
            raw = TmBatchInput::ReadStandardInput();
        }
        QString seq;
        QString message;
        Logic::TmHPLCPeptideInput peptide;
        // PeptideFromSequence runs only on a sequence that cleaned without error; message holds
        // the reason from whichever call failed.
        if (!TmBatchInput::CleanSequence(raw, seq, message)
            || !data.PeptideFromSequence(text.left(eq), seq, peptide, message)) {
            LmConsole::Error(text.left(eq) + QStringLiteral(": ") + message);
            return ExitError;
        }
        // When AddPeptide leaves message empty, the text comes from the validation error list
        // instead.
        if (!data.AddPeptide(peptide, false, message)) {
            LmConsole::ErrorLines(message.isEmpty() ? data.ValidationErrorList.ErrorText() : message);
            return ExitError;
        }
    }
    // The options are checked only after the peptide list is complete.
    if (!data.CollectInput(options, false)) {
        LmConsole::ErrorLines(data.ValidationErrorList.ErrorText());
        return ExitError;
    }
    Logic::TmHPLCProcessor(data).Calculate();

    // The table the chromatogram window lists and copies over its first time window.
    Corvane::TmStringGridCells elution = Logic::TmHPLCProcessor::ElutionGrid(data);
    // Sorting puts the earliest peak first, as the summary promises.
    Logic::LmHPLCElution::SortByTime(elution);
    QString from;
    QString to;
    Logic::TmHPLCProcessor::TimeRange(data, from, to);
    context.Out.WriteGrid(Logic::LmHPLCElution::PeakTable(
        Logic::LmHPLCElution::ListPeaks(elution, from.trimmed().toDouble(), to.trimmed().toDouble())));
    return ExitOk;
}

} // namespace

// peptide is required and repeatable, and ph and wavelength are limited to their choices, which
// lets run test each against a single value.
TmCommandDecl HPLC()
{
    return {
        .Name = QStringLiteral("hplc"),
        .Summary = QStringLiteral(
            "Predict the reversed-phase retention times of linear peptides from residue coefficients and print the "
            "chromatogram table (Name, Time, CH3CN%), earliest first, as the chromatogram window copies it."),
        .Options = {
            {.Name = QStringLiteral("peptide"),
             .ValueName = QStringLiteral("NAME=SEQ"),
             .Help = QStringLiteral("a peptide of the list: a unique name and its linear sequence (- reads it from standard input)"),
             .Repeatable = true,
             .Required = true},
            {.Name = QStringLiteral("ph"),
             .ValueName = QStringLiteral("PH"),
             .Help = QStringLiteral("the pH of the coefficients (default 2)"),
             .Choices = {QStringLiteral("2"), QStringLiteral("7")}},
            {.Name = QStringLiteral("wavelength"),
             .ValueName = QStringLiteral("NM"),
             .Help = QStringLiteral("peak heights by residue count (220) or unsaturation (254; default 220)"),
             .Choices = {QStringLiteral("220"), QStringLiteral("254")}},
            {.Name = QStringLiteral("time-correction"),
             .ValueName = QStringLiteral("T"),
             .Help = QStringLiteral("minutes added to every time (default 0)")},
            {.Name = QStringLiteral("gradient"),
             .ValueName = QStringLiteral("TG:X"),
             .Help = QStringLiteral("gradient correction: elapsed time (min) and gradient (% per min)")},
            {.Name = QStringLiteral("flow"),
             .ValueName = QStringLiteral("TG:Y"),
             .Help = QStringLiteral("flow-rate correction: elapsed time (min) and flow (ml/min)")},
            {.Name = QStringLiteral("length"),
             .ValueName = QStringLiteral("M:B"),
             .Help = QStringLiteral("length correction: slope and intercept")},
        },
        .NeedsDatabase = true,
        .NeedsAllTables = true,
        .Run = run,
    };
}

} // namespace Quillon::Cli::Commands
