/*
 * Implements the zph command, which computes the isoelectric point from the pKa table. For each
 * cleaned sequence, profile builds a TmZpHInput, collects it into a TmZpHData built on tblpKa, and
 * processes it. In batch mode one data object is reused for every line, and each line prints
 * pI<TAB>charge. With --curve exactly one sequence is profiled, and its pH<TAB>charge points are
 * printed instead.
 */
#include "BatchInput.h"
#include "CommandDecl.h"
#include "Console.h"
#include "Session.h"
#include "StringHelper.h"
#include "data/AEDB.h"
#include "functions/zph/Proc_ZpH.h"

namespace Quillon::Cli::Commands {

namespace {

using Corvane::LmStringHelper;

/** Fills the grids from the sequence as the window does, collects and processes; false with the error. */
bool profile(Logic::TmZpHData& data, const QString& raw, QString& error)
{
    QString seq;
    // A sequence refused by cleaning returns CleanSequence's error unchanged.
    if (!TmBatchInput::CleanSequence(raw, seq, error))
        return false;
    const std::optional<Logic::TmZpHInput> input = Logic::TmZpHInput::FromSequence(seq, data.pKaTable());
    // An empty optional from FromSequence is reported with the fixed BracketMessage text rather
    // than a specific reason.
    if (!input) {
        error = Logic::TmZpHInput::BracketMessage;
        return false;
    }
    // Each call collects into the same data object, so a batch overwrites the previous line's
    // input before processing.
    if (!data.CollectInput(*input, false)) {
        error = data.ValidationErrorList.ErrorText();
        return false;
    }
    Logic::TmZpHProcessor(data).Process();
    return true;
}

int run(TmCommandContext& context)
{
    Logic::TmZpHData data(context.Session.Database().tblpKa);
    if (context.Args.Has(QStringLiteral("curve"))) {
        const QStringList& args = context.Args.Arguments();
        // --curve needs exactly one real sequence. Standard input ("-") and several sequences are
        // both refused.
        if (args.size() != 1 || args.first() == QLatin1String("-"))
            return context.UsageError(QStringLiteral("--curve takes one sequence."));
        QString error;
        if (!profile(data, args.first(), error)) {
            LmConsole::ErrorLines(error);
            return ExitError;
        }
        // Each point is printed as its pH with 2 decimals and its charge with 4.
        for (const QPointF& point : Logic::TmZpHProcessor::Curve(data))
            context.Out.Line(
                LmStringHelper::FormatFixed(point.x(), 2) + u'\t' + LmStringHelper::FormatFixed(point.y(), 4));
        return ExitOk;
    }

    const TmBatchInput batch(context.Args.Arguments());
    // profile leaves its error in result, and the batch reports it for that line.
    return batch.Run(context.Out, [&data](const QString& raw, QString& result) {
        if (!profile(data, raw, result))
            return false;
        // ISpH and ISCharge are read only after profile has succeeded for this line.
        result = LmStringHelper::FormatFixed(data.ISpH, 2) + u'\t' + LmStringHelper::FormatFixed(data.ISCharge, 4);
        return true;
    });
}

} // namespace

TmCommandDecl ZpH()
{
    return {
        .Name = QStringLiteral("zph"),
        .Arguments = QStringLiteral("[SEQ ... | -]"),
        .MinArguments = 1,
        .MaxArguments = -1,
        .Summary = QStringLiteral(
            "Print the isoelectric point (2 decimals) and the net charge there (4 decimals), tab-separated, as the "
            "Z - pH Profile window finds them from the pK values of tblpKa; the first residue counts as the "
            "N-terminus, the last as the C-terminus and the side chains of those between."),
        .Options = {
            {.Name = QStringLiteral("curve"),
             .Help = QStringLiteral("print the charge curve of one sequence instead: 281 lines pH<TAB>charge, pH 0 to 14 "
                                    "in steps of 0.05")},
        },
        .NeedsDatabase = true,
        .NeedsAllTables = true,
        .Run = run,
    };
}

} // namespace Quillon::Cli::Commands
