/*
 * Declares the digest command, which cuts one or more sequences at the sites of a cleavage
 * pattern, taken from the digest table by --method or given by --pattern. One TmDigestData serves
 * every item: TmBatchInput hands each raw sequence to the callback, which cleans it, validates it
 * with CollectInput, runs TmDigestProcessor and turns the result grid into tab-separated lines.
 * When the batch is named, each item's name leads its rows and the grid header is dropped.
 */
#include "BatchInput.h"
#include "CommandDecl.h"
#include "Console.h"
#include "MassOption.h"
#include "Session.h"
#include "data/AEDB.h"
#include "functions/digest/Proc_Digest.h"

namespace Quillon::Cli::Commands {

namespace {

/** The grid's rows below the header as tab-separated lines, each but the first led by sLead. */
QString rowsText(const Corvane::TmStringGridCells& aCells, int iFirstRow, const QString& sLead)
{
    // Example: a grid with a header, then "1.0 A" and "2.0 B", with iFirstRow 1 and sLead "p\t",
    // gives "1.0\tA\np\t2.0\tB", with no final line break.
    QString text;
    for (int row = iFirstRow; row < aCells.RowCount(); ++row) {
        if (row > iFirstRow)
            text += u'\n' + sLead;
        text += aCells.Cells(0, row) + u'\t' + aCells.Cells(1, row);
        // A third column is written only when the grid has one, such as the monoisotopic mass
        // column.
        if (aCells.ColCount() > 2)
            text += u'\t' + aCells.Cells(2, row);
    }
    return text;
}

int run(TmCommandContext& context)
{
    const std::optional<QString> method = context.Args.Value(QStringLiteral("method"));
    std::optional<QString> pattern = context.Args.Value(QStringLiteral("pattern"));
    // Equal has_value means both options were given or neither was; exactly one is accepted.
    if (method.has_value() == pattern.has_value())
        return context.UsageError(QStringLiteral("Give either --method NAME or --pattern P."));
    const Database::TmAEDB& db = context.Session.Database();
    if (method) {
        pattern = Logic::TmDigestData::MethodPattern(db, *method);
        // An empty answer means the name is not in the table; the message then lists every known
        // method name.
        if (!pattern) {
            QStringList names;
            for (const Logic::TmDigestMethod& known : Logic::TmDigestData::Methods(db))
                names.append(known.Method);
            LmConsole::Error(QStringLiteral("Method \"%1\" is not in the digest table. Known methods: %2.")
                                 .arg(*method, names.join(QStringLiteral(", "))));
            return ExitError;
        }
    }
    Logic::TmDigestInput input;
    input.Pattern = *pattern;
    input.Mono = TmMassOptions::Mono(context.Args);
    if (const auto precision = context.Args.Value(QStringLiteral("precision")))
        input.Precision = *precision;

    Logic::TmDigestData data(db);
    const TmBatchInput batch(context.Args.Arguments());
    std::size_t next = 0;
    return batch.Run(context.Out, [&](const QString& raw, QString& result) {
        // Items come in order, one call each: the name of this one leads every further row of its grid.
        const TmBatchItem& item = batch.Items()[next++];
        // A false return with result set reports this item's failure in place of its rows.
        if (!TmBatchInput::CleanSequence(raw, input.Sequence, result))
            return false;
        // input keeps the pattern, precision and mono setting from above, so only Sequence changes
        // from item to item.
        if (!data.CollectInput(input, false)) {
            result = data.ValidationErrorList.ErrorText();
            return false;
        }
        Logic::TmDigestProcessor(data).Process();
        const Corvane::TmStringGridCells cells = Logic::TmDigestProcessor::ResultGrid(data);
        // Named output starts at row 1 and skips the header; unnamed output starts at row 0 and
        // keeps it.
        result = batch.Named() ? rowsText(cells, 1, item.Name.toString() + u'\t') : rowsText(cells, 0, QString());
        return true;
    });
}

} // namespace

TmCommandDecl Digest()
{
    return {
        .Name = QStringLiteral("digest"),
        .Arguments = QStringLiteral("SEQ ... | -"),
        .MinArguments = 1,
        .MaxArguments = -1,
        .Summary = QStringLiteral(
            "Cut a linear peptide at the sites of a cleavage rule and print the fragments (MW, Sequence), lightest "
            "first, as the Digest window shows them; several sequences (or - for one per line, optionally "
            "name<TAB>sequence) give name<TAB>MW<TAB>Sequence lines."),
        .Options = {
            {.Name = QStringLiteral("method"),
             .ValueName = QStringLiteral("NAME"),
             .Help = QStringLiteral("a rule of the digest table by its name (\"Trypsin\"); give this or --pattern")},
            {.Name = QStringLiteral("pattern"),
             .ValueName = QStringLiteral("P"),
             .Help = QStringLiteral("a cleavage pattern instead of --method (\"Lys/, Arg/\", \"Xxx/Leu\", \"Pro-Xxx/Gly-Pro\")")},
            {.Name = QStringLiteral("precision"),
             .ValueName = QStringLiteral("P"),
             .Help = QStringLiteral("the weights' precision; its decimals are theirs (default 0.1)")},
            TmMassOptions::MonoDecl(
                QStringLiteral("add each fragment's monoisotopic mass (4 decimals), from its formula, as a last column")),
        },
        .NeedsDatabase = true,
        .Run = run,
    };
}

} // namespace Quillon::Cli::Commands
