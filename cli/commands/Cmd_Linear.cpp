/*
 * Declares the linear command, which prints its one sequence argument in linear form as a single
 * output line. The conversion is done by SeqTransFacade::GetSeqLinear, and the command asks for
 * the session database.
 */
#include "CommandDecl.h"
#include "Console.h"
#include "notation/SeqTransFacade.h"

namespace Quillon::Cli::Commands {

namespace {

int run(TmCommandContext& context)
{
    // The call to first() depends on the declaration's MinArguments of 1, which guarantees an
    // argument is present.
    context.Out.Line(Logic::SeqTransFacade::GetSeqLinear(context.Args.Arguments().first()));
    return ExitOk;
}

} // namespace

TmCommandDecl Linear()
{
    return {
        .Name = QStringLiteral("linear"),
        .Arguments = QStringLiteral("SEQ"),
        .InputArgument = 0,
        .MinArguments = 1,
        .MaxArguments = 1,
        .Summary = QStringLiteral("Print the linear chain: salt, side chains, cyclic brackets and pseudo residues "
                                  "removed, repeats written out."),
        .NeedsDatabase = true,
        .Run = run,
    };
}

} // namespace Quillon::Cli::Commands
