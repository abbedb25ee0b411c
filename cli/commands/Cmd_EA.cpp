/*
 * Declares the ea command, which builds a TmEAInput from an optional sequence, --element rows and
 * the scan options, validates it with TmEAData and runs TmEAProcessor. Without --scan it calls
 * PreCalc for the formula's weight and percentages; with --scan it calls Scan, which needs at
 * least one --exp column. The result lines are written as one text that ends in a line break, and
 * a set stop flag ends with ExitInterrupted before anything is printed.
 */
#include "CommandDecl.h"
#include "Console.h"
#include "ElementOption.h"
#include "Progress.h"
#include "SequenceFormula.h"
#include "Session.h"
#include "functions/ea/Proc_EA.h"

namespace Quillon::Cli::Commands {

namespace {

// SYMBOL=VALUE into a row; false when there is no "=".
bool splitPair(const QString& sText, Logic::TmNameCountText& aRow)
{
    // The first "=" splits the text, so "C=40.1" gives {"C", "40.1"} and the value keeps any later
    // "=".
    const qsizetype eq = sText.indexOf(u'=');
    if (eq < 0)
        return false;
    aRow = { sText.left(eq), sText.mid(eq + 1) };
    return true;
}

int run(TmCommandContext& context)
{
    Logic::TmEAInput input;
    QList<Logic::TmIsoElementRow> sequenceRows;
    // A false answer ends the command with ExitError and no message of its own here.
    if (!SequenceElementRows(context, sequenceRows))
        return ExitError;
    // The sequence's rows come first; Read then adds the --element rows.
    for (const Logic::TmIsoElementRow& sequenceRow : sequenceRows)
        input.Elements.append({ sequenceRow.Symbol, sequenceRow.Count });
    if (!TmElementOption::Read(context.Args, input.Elements))
        return context.UsageError(TmElementOption::UsageText);
    // This is checked after both sources are read, so a sequence alone or --element alone is
    // enough.
    if (input.Elements.isEmpty())
        return context.UsageError(QStringLiteral("Give a sequence or --element rows."));

    input.ScanMode = context.Args.Has(QStringLiteral("scan"));
    Logic::TmNameCountText row;
    for (const QString& measured : context.Args.Values(QStringLiteral("exp"))) {
        if (!splitPair(measured, row))
            return context.UsageError(QStringLiteral("--exp takes SYMBOL=PCT."));
        input.Experimental.append(row);
    }
    // True when any of the four scan-only options was given.
    const bool scanOptions = !input.Experimental.isEmpty() || context.Args.Has(QStringLiteral("target-fw"))
        || context.Args.Has(QStringLiteral("aggregate")) || context.Args.Has(QStringLiteral("threshold"));
    if (!input.ScanMode && scanOptions)
        return context.UsageError(QStringLiteral("--exp, --target-fw, --aggregate and --threshold go with --scan."));
    // Scan mode works back from measured percentages, so at least one --exp is required.
    if (input.ScanMode && input.Experimental.isEmpty())
        return context.UsageError(QStringLiteral("--scan needs --exp columns."));
    if (const auto target = context.Args.Value(QStringLiteral("target-fw")))
        input.TargetFormulaWeight = *target;
    if (const auto aggregate = context.Args.Value(QStringLiteral("aggregate")))
        input.Aggregate = *aggregate;
    if (const auto threshold = context.Args.Value(QStringLiteral("threshold")))
        input.Threshold = *threshold;

    Logic::TmEAData data(context.Session.Database());
    if (!data.CollectInput(input, false)) {
        LmConsole::ErrorLines(data.ValidationErrorList.ErrorText());
        return ExitError;
    }
    Logic::TmEAProcessor processor(data);
    if (data.IsScanMode)
        processor.Scan();
    else
        processor.PreCalc();
    // An interrupted run exits with ExitInterrupted; the flag is not cleared in this command
    // before the run.
    if (Corvane::LmStopFlag::IsSet())
        return ExitInterrupted;
    // The memo's text: each block closed by an empty line.
    const QStringList lines = Logic::TmEAProcessor::ResultLines(data);
    // Joining leaves no final break unless the last line is empty: {"a",""} gives "a\n" and
    // nothing more, while {"a","b"} gives "a\nb" and then gets "\n" added.
    context.Out.Write(lines.join(u'\n'));
    if (!lines.last().isEmpty())
        context.Out.Write(u"\n");
    return ExitOk;
}

} // namespace

TmCommandDecl EA()
{
    return {
        .Name = QStringLiteral("ea"),
        .Arguments = QStringLiteral("[SEQ]"),
        .InputArgument = 0,
        .MaxArguments = 1,
        .Summary = QStringLiteral(
            "Print the elemental analysis as the Elemental Analysis window shows it: the formula weight and "
            "percentages of a formula, or with --scan the integer formulas whose percentages match the measured "
            "ones. A sequence fills the element rows as loading it into the window does; --element adds rows."),
        .Options = {
            TmElementOption::Decl(QStringLiteral("an element row of the formula")),
            {.Name = QStringLiteral("scan"), .Help = QStringLiteral("scan mode: work back from measured percentages")},
            {.Name = QStringLiteral("exp"),
             .ValueName = QStringLiteral("SYMBOL=PCT"),
             .Help = QStringLiteral("a measured mass percentage; ash=PCT (any letter case) is the ash of the sample"),
             .Repeatable = true},
            {.Name = QStringLiteral("target-fw"),
             .ValueName = QStringLiteral("FW"),
             .Help = QStringLiteral("keep formulas within 5 of this weight (default 0: any weight)")},
            {.Name = QStringLiteral("aggregate"),
             .ValueName = QStringLiteral("N"),
             .Help = QStringLiteral("largest multiple of the empirical formula to scan (default 2)")},
            {.Name = QStringLiteral("threshold"),
             .ValueName = QStringLiteral("PCT"),
             .Help = QStringLiteral("allowed deviation of each percentage (default 0.5)")},
        },
        .NeedsDatabase = true,
        .Run = run,
    };
}

} // namespace Quillon::Cli::Commands
