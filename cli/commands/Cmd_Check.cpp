/*
 * Declares the check command, which passes its one sequence argument to SeqUtility::SeqCheck and
 * turns the answer into an exit status, writing the reported problems to standard error when the
 * check fails.
 */
#include "CommandDecl.h"
#include "Console.h"
#include "notation/SeqUtility.h"

namespace Quillon::Cli::Commands {

namespace {

int run(TmCommandContext& context)
{
    QString message;
    // first() relies on the declaration's MinArguments of 1, so one argument is there.
    if (Logic::SeqUtility::SeqCheck(context.Args.Arguments().first(), message))
        return ExitOk;
    LmConsole::ErrorLines(message);
    return ExitError;
}

} // namespace

TmCommandDecl Check()
{
    return {
        .Name = QStringLiteral("check"),
        .Arguments = QStringLiteral("SEQ"),
        .InputArgument = 0,
        .MinArguments = 1,
        .MaxArguments = 1,
        .Summary
        = QStringLiteral("Check that the brackets of a sequence are balanced; the problems go to standard error."),
        .Run = run,
    };
}

} // namespace Quillon::Cli::Commands
