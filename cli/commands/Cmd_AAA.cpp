/*
 * Runs the amino acid analysis fit from the command line. The --row and --exclude values become
 * the optimised and the excluded rows of the input, and --method picks the fit. The input is then
 * checked, and only then does the processor optimise it and the result grid get printed. A failed
 * check prints its errors and exits with 1, while a malformed row is a usage error.
 */
#include "CommandDecl.h"
#include "Console.h"
#include "functions/aaa/Proc_AAA.h"

namespace Quillon::Cli::Commands {

namespace {

// NAME=COUNT:PEAK rows; false at the first that is not written so.
bool parseRows(const QStringList& aTexts, QList<Logic::TmAAARowText>& aRows)
{
    for (const QString& text : aTexts) {
        const qsizetype eq = text.indexOf(u'=');
        // The colon is sought only after the '=', so a colon before it stays in the name.
        // "Leu=3:1.2" gives eq 3 and colon 5: name "Leu", count "3", peak "1.2". No number is
        // checked here.
        const qsizetype colon = eq < 0 ? -1 : text.indexOf(u':', eq);
        if (colon < 0)
            return false;
        aRows.append({ text.left(eq), text.mid(eq + 1, colon - eq - 1), text.mid(colon + 1) });
    }
    return true;
}

int run(TmCommandContext& context)
{
    Logic::TmAAAInput input;
    if (!parseRows(context.Args.Values(QStringLiteral("row")), input.Optimized)
        || !parseRows(context.Args.Values(QStringLiteral("exclude")), input.NotOptimized))
        return context.UsageError(QStringLiteral("--row and --exclude take NAME=COUNT:PEAK."));
    const QString method = context.Args.Value(QStringLiteral("method")).value_or(QStringLiteral("weighted"));
    // Maps the choice to the index the input takes: square 0, difference 1, and weighted 2. The
    // parser's Choices admit only these three, and an absent option defaults to weighted.
    input.Method = method == QLatin1String("square") ? 0 : method == QLatin1String("difference") ? 1 : 2;

    Logic::TmAAAData data;
    if (!data.CollectInput(input, false)) {
        LmConsole::ErrorLines(data.ValidationErrorList.ErrorText());
        return ExitError;
    }
    Logic::TmAAAProcessor processor;
    processor.Optimize(data);
    context.Out.WriteGrid(Logic::TmAAAProcessor::ResultGrid(data));
    return ExitOk;
}

} // namespace

TmCommandDecl AAA()
{
    return {
        .Name = QStringLiteral("aaa"),
        .Summary = QStringLiteral(
            "Fit the peaks of an amino acid analysis to the expected residue counts and print the result grid "
            "(Name, Calc., Exp., Error%) as the Amino Acid Analysis window copies it; excluded rows are marked *."),
        .Options = {
            {.Name = QStringLiteral("row"),
             .ValueName = QStringLiteral("NAME=COUNT:PEAK"),
             .Help = QStringLiteral("a residue to be optimised: its expected count and its peak height or area"),
             .Repeatable = true},
            {.Name = QStringLiteral("exclude"),
             .ValueName = QStringLiteral("NAME=COUNT:PEAK"),
             .Help = QStringLiteral("a residue reported but left out of the fit"),
             .Repeatable = true},
            {.Name = QStringLiteral("method"),
             .ValueName = QStringLiteral("METHOD"),
             .Help = QStringLiteral("square (least square), difference (least difference) or weighted (minimal difference/count, the default)"),
             .Choices = {QStringLiteral("square"), QStringLiteral("difference"), QStringLiteral("weighted")}},
        },
        .Run = run,
    };
}

} // namespace Quillon::Cli::Commands
