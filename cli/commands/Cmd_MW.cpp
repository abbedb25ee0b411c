#include "BatchInput.h"
#include "BridgeOption.h"
#include "CommandDecl.h"
#include "Console.h"
#include "ElementOption.h"
#include "Session.h"
#include "data/AEDB.h"
#include "functions/mw/Proc_MW.h"

#include <QFile>

#include <optional>

namespace Quillon::Cli::Commands {

namespace {

struct MWOptions
{
    TmBridgeOptions Bridges;
    QList<Logic::TmNameCountText> Elements;
    std::optional<QList<Logic::TmNameCountText>> Rows;
};

/** Weighs one input as the window's "=" does; one collector serves a whole batch. @return false with the error text. */
bool weigh(Logic::TmMWData& data, const Logic::TmMWInput& input, QString& result)
{
    if (!data.CollectInput(input, false)) {
        result = data.ValidationErrorList.ErrorText();
        return false;
    }
    result = Logic::TmMWProcessor().GetMWString(data);
    return true;
}

Logic::TmMWInput mwInput(const QString& seq, const MWOptions& options)
{
    Logic::TmMWInput input = seq.isEmpty() ? Logic::TmMWInput() : Logic::TmMWInput::FromSequence(seq);
    if (options.Rows)
        input.Residues = *options.Rows;
    if (options.Bridges.Amide) {
        input.Amide = true;
        input.AmideCount = *options.Bridges.Amide;
    }
    if (options.Bridges.Disulfide) {
        input.Disulfide = true;
        input.DisulfideCount = *options.Bridges.Disulfide;
    }
    input.Elements = options.Elements;
    return input;
}

/** Residue rows from a file: Name<TAB>Count a line. @return false when it cannot be read. */
bool readRows(const QString& path, QList<Logic::TmNameCountText>& rows)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        LmConsole::Error(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
        return false;
    }
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        QString text = line;
        if (text.endsWith(u'\r'))
            text.chop(1);
        if (text.trimmed().isEmpty())
            continue;
        const qsizetype tab = text.indexOf(u'\t');
        rows.append({ tab < 0 ? text : text.left(tab), tab < 0 ? QString() : text.mid(tab + 1) });
    }
    return true;
}

int run(TmCommandContext& context)
{
    MWOptions options;
    if (!options.Bridges.Read(context.Args))
        return context.UsageError(TmBridgeOptions::UsageText);
    if (!TmElementOption::Read(context.Args, options.Elements))
        return context.UsageError(TmElementOption::UsageText);
    if (const auto rowsFile = context.Args.Value(QStringLiteral("rows"))) {
        options.Rows.emplace();
        if (!readRows(*rowsFile, *options.Rows))
            return ExitError;
    }

    Logic::TmMWData data(context.Session.Database());
    const TmBatchInput batch(context.Args.Arguments());
    if (batch.IsEmpty()) {
        // Standard input without a line is an empty list: nothing to weigh.
        if (batch.ReadsStandardInput())
            return ExitOk;
        if (!options.Rows && options.Elements.isEmpty())
            return context.UsageError(QStringLiteral("Give a sequence, - for standard input, or rows and elements."));
        QString result;
        if (!weigh(data, mwInput(QString(), options), result)) {
            LmConsole::ErrorLines(result);
            return ExitError;
        }
        context.Out.Line(result);
        return ExitOk;
    }

    return batch.Run(context.Out, [&options, &data](const QString& raw, QString& result) {
        QString seq;
        return TmBatchInput::CleanSequence(raw, seq, result) && weigh(data, mwInput(seq, options), result);
    });
}

} // namespace

TmCommandDecl MW()
{
    return {
        .Name = QStringLiteral("mw"),
        .Arguments = QStringLiteral("[SEQ ... | -]"),
        .MaxArguments = -1,
        .Summary = QStringLiteral(
            "Print the average molecular weight as the Molecular Weight window shows it; several sequences "
            "(or - for one per line, optionally name<TAB>sequence) give name<TAB>result lines."),
        .Options = {
            TmBridgeOptions::Decl(QStringLiteral("amide=N or disulfide=N: N bridges of that kind, as the window's bridge boxes")),
            TmElementOption::Decl(QStringLiteral("an element row: COUNT atoms of SYMBOL added")),
            {.Name = QStringLiteral("rows"),
             .ValueName = QStringLiteral("FILE"),
             .Help = QStringLiteral("residue rows from FILE, Name<TAB>Count a line, in place of the sequence's")},
        },
        .NeedsDatabase = true,
        .Run = run,
    };
}

} // namespace Quillon::Cli::Commands
