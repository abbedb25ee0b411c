#pragma once

#include "BatchInput.h"
#include "CommandDecl.h"
#include "Console.h"
#include "functions/iso/Proc_Iso.h"

namespace Quillon::Cli::Commands {

/**
 * @brief The element rows of the command's sequence argument, cleaned as the entry line cleans it, as
 * loading it into a formula window gives them; no rows when there is no argument.
 * @return false when the sequence was refused; the reason has gone to standard error.
 */
inline bool SequenceElementRows(const TmCommandContext& context, QList<Logic::TmIsoElementRow>& aRows)
{
    if (context.Args.Arguments().isEmpty())
        return true;
    QString seq;
    QString error;
    if (!TmBatchInput::CleanSequence(context.Args.Arguments().first(), seq, error)) {
        LmConsole::ErrorLines(error);
        return false;
    }
    Logic::TmIsoInput input;
    std::int32_t amide = 0;
    std::int32_t disulfide = 0;
    // A residue without a formula has been named in a box, which goes to standard error.
    if (!Logic::TmIsoInput::FromSequence(seq, input, amide, disulfide))
        return false;
    aRows = input.Elements;
    return true;
}

} // namespace Quillon::Cli::Commands
