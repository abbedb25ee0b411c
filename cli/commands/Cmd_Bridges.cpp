/*
 * Counts the amide and disulfide bridges of one sequence and prints each count on its own
 * tab-separated line.
 */
#include "CommandDecl.h"
#include "Console.h"
#include "notation/SeqUtility.h"

#include <cstdint>

namespace Quillon::Cli::Commands {

namespace {

int run(TmCommandContext& context)
{
    std::int32_t amide = 0;
    std::int32_t disulfide = 0;
    // first() needs one argument, which the declaration's MinArguments = 1 asks for. With a lone
    // "-" that argument is the text of standard input.
    Logic::SeqUtility::GetBothBridgeCount(context.Args.Arguments().first(), amide, disulfide);
    context.Out.Write(QStringLiteral("amide\t%1\ndisulfide\t%2\n").arg(amide).arg(disulfide));
    return ExitOk;
}

} // namespace

TmCommandDecl Bridges()
{
    return {
        .Name = QStringLiteral("bridges"),
        .Arguments = QStringLiteral("SEQ"),
        .InputArgument = 0,
        .MinArguments = 1,
        .MaxArguments = 1,
        .Summary = QStringLiteral("Print the number of amide and disulfide bridges of the cyclic brackets."),
        .NeedsDatabase = true,
        .Run = run,
    };
}

} // namespace Quillon::Cli::Commands
