/*
 * Declares the convert command, which rewrites its one sequence argument in one-letter or
 * three-letter code through SeqTransFacade, using the database's tbl321 table for both directions,
 * and prints the result on one line.
 */
#include "CommandDecl.h"
#include "Console.h"
#include "Session.h"
#include "data/AEDB.h"
#include "notation/SeqTransFacade.h"

namespace Quillon::Cli::Commands {

namespace {

int run(TmCommandContext& context)
{
    const QString& seq = context.Args.Arguments().first();
    const Database::TmAEDB& db = context.Session.Database();
    // --to is required and limited to "1" or "3", so anything but "1" here means three-letter code
    // through Seq123.
    const bool toOneLetter = context.Args.Value(QStringLiteral("to")) == QLatin1String("1");
    context.Out.Line(
        toOneLetter ? Logic::SeqTransFacade::Seq321(seq, db.tbl321) : Logic::SeqTransFacade::Seq123(seq, db.tbl321));
    return ExitOk;
}

} // namespace

TmCommandDecl Convert()
{
    return {
        .Name = QStringLiteral("convert"),
        .Arguments = QStringLiteral("SEQ"),
        .InputArgument = 0,
        .MinArguments = 1,
        .MaxArguments = 1,
        .Summary = QStringLiteral("Convert a sequence to one-letter (1) or three-letter (3) code."),
        .Options = { {
            .Name = QStringLiteral("to"),
            .ValueName = QStringLiteral("1|3"),
            .Help = QStringLiteral("the code to write: 1 one-letter, 3 three-letter"),
            .Required = true,
            .Choices = { QStringLiteral("1"), QStringLiteral("3") },
        } },
        .NeedsDatabase = true,
        .Run = run,
    };
}

} // namespace Quillon::Cli::Commands
