/*
 * Declares the formula command, which turns its one sequence into an element list through
 * SeqTransFacade::SeqToElementList and prints each element as Symbol<TAB>Count; the amide and
 * disulfide counts the call also fills are not printed.
 */
#include "CommandDecl.h"
#include "Console.h"
#include "Notation.h"

#include <cstdint>

namespace Quillon::Cli::Commands {

namespace {

int run(TmCommandContext& context)
{
    Corvane::TmEntityList<Logic::TmElementInfo> elements;
    std::int32_t amide = 0;
    std::int32_t disulfide = 0;
    // A token without a formula has been reported in a box, which goes to standard error.
    if (!Logic::SeqTransFacade::SeqToElementList(context.Args.Arguments().first(), elements, amide, disulfide))
        return ExitError;
    // Lines come in the list's own order, one per element.
    for (const Logic::TmElementInfo& element : elements)
        context.Out.Line(element.Name + u'\t' + QString::number(element.Count));
    return ExitOk;
}

} // namespace

TmCommandDecl Formula()
{
    return {
        .Name = QStringLiteral("formula"),
        .Arguments = QStringLiteral("SEQ"),
        .InputArgument = 0,
        .MinArguments = 1,
        .MaxArguments = 1,
        .Summary = QStringLiteral(
            "Print the elemental formula, peptide bonds and cyclic bridges accounted for: Symbol<TAB>Count."),
        .NeedsDatabase = true,
        .Run = run,
    };
}

} // namespace Quillon::Cli::Commands
