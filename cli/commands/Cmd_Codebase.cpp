/*
 * Declares the codebase command: it prints, as a bare number on one line, the code base that
 * SeqUtility::GetSeqCodeBase finds for its single sequence argument, and always exits with ExitOk.
 */
#include "CommandDecl.h"
#include "Console.h"
#include "notation/SeqUtility.h"

namespace Quillon::Cli::Commands {

namespace {

int run(TmCommandContext& context)
{
    context.Out.Line(QString::number(Logic::SeqUtility::GetSeqCodeBase(context.Args.Arguments().first())));
    return ExitOk;
}

} // namespace

TmCommandDecl Codebase()
{
    return {
        .Name = QStringLiteral("codebase"),
        .Arguments = QStringLiteral("SEQ"),
        .InputArgument = 0,
        .MinArguments = 1,
        .MaxArguments = 1,
        .Summary = QStringLiteral("Print the code base of a sequence: 1 (one-letter) or 3 (three-letter)."),
        .NeedsDatabase = true,
        .Run = run,
    };
}

} // namespace Quillon::Cli::Commands
