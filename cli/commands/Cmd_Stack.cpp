/*
 * Declares the stack command, which lists each distinct token of its one sequence argument as a
 * Name<TAB>Count line. It uses StackListOf, which reads the sequence in its own detected code
 * base.
 */
#include "CommandDecl.h"
#include "Console.h"
#include "Notation.h"

namespace Quillon::Cli::Commands {

namespace {

int run(TmCommandContext& context)
{
    // Lines come out in the order StackListOf returns them, one per distinct token.
    for (const Logic::TmSeqTokenInfo& token : StackListOf(context.Args.Arguments().first()))
        context.Out.Line(token.Name + u'\t' + QString::number(token.Count));
    return ExitOk;
}

} // namespace

TmCommandDecl Stack()
{
    return {
        .Name = QStringLiteral("stack"),
        .Arguments = QStringLiteral("SEQ"),
        .InputArgument = 0,
        .MinArguments = 1,
        .MaxArguments = 1,
        .Summary = QStringLiteral(
            "Print each distinct token (residue, group, pseudo residue, salt) with its count: Name<TAB>Count."),
        .NeedsDatabase = true,
        .Run = run,
    };
}

} // namespace Quillon::Cli::Commands
