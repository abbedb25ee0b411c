/*
 * Declares the tokens command, which prints the residues of its one sequence argument's linear
 * chain, one per line. It first linearizes the sequence and then splits the result into a token
 * list.
 */
#include "CommandDecl.h"
#include "Console.h"
#include "notation/SeqTransFacade.h"
#include "notation/SeqUtility.h"

#include <QStringList>

namespace Quillon::Cli::Commands {

namespace {

int run(TmCommandContext& context)
{
    const QString& seq = context.Args.Arguments().first();
    QStringList tokens;
    // The code base is detected from the argument as given, not from its linear form, and is then
    // used to split the linear chain.
    Logic::SeqTransFacade::LinearSeqToList(
        Logic::SeqTransFacade::GetSeqLinear(seq), tokens, Logic::SeqUtility::GetSeqCodeBase(seq));
    for (const QString& token : tokens)
        context.Out.Line(token);
    return ExitOk;
}

} // namespace

TmCommandDecl Tokens()
{
    return {
        .Name = QStringLiteral("tokens"),
        .Arguments = QStringLiteral("SEQ"),
        .InputArgument = 0,
        .MinArguments = 1,
        .MaxArguments = 1,
        .Summary = QStringLiteral("Print the residues of the linear chain, one per line."),
        .NeedsDatabase = true,
        .Run = run,
    };
}

} // namespace Quillon::Cli::Commands
