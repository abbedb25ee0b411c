#include "CommandDecl.h"
#include "Console.h"
#include "MessageBox.h"
#include "Session.h"
#include "data/AEDB.h"
#include "data/DataContext.h"
#include "data/DatabaseBackup.h"

#include <QFileInfo>

#include <functional>
#include <memory>

namespace Quillon::Cli::Commands {

namespace {

using Database::TmAEDB;

/**
 * The boxes of the database menu commands on the command line: information on standard output, warnings on
 * standard error; the confirmation is answered with OK, as there is nobody to ask.
 */
class MenuCommandBoxes : public Corvane::IMessageBoxService
{
public:
    explicit MenuCommandBoxes(TmOutput& out)
        : FOut(out)
    {
    }

    Corvane::TmMsgDlgBtn Show(const Corvane::TmMessageBoxRequest& request) override
    {
        if (request.Type == Corvane::TmMsgDlgType::mtConfirmation)
            return Corvane::TmMsgDlgBtn::mbOK;
        ++Shown;
        if (request.Type == Corvane::TmMsgDlgType::mtInformation)
            FOut.Line(LmConsole::WithoutCrLf(request.Text));
        else
            LmConsole::ErrorLines(request.Text);
        return request.DefaultButton;
    }

    int Shown = 0;

private:
    TmOutput& FOut;
};

/** Runs a database menu command with its boxes turned into lines; a failure without a box says silentFailure. */
int runMenuCommand(TmOutput& out, const std::function<bool()>& command, const QString& silentFailure)
{
    auto boxes = std::make_unique<MenuCommandBoxes>(out);
    MenuCommandBoxes& shown = *boxes;
    auto previous = Corvane::MessageBox::SetService(std::move(boxes));
    bool ok = false;
    try {
        ok = command();
    } catch (...) {
        Corvane::MessageBox::SetService(std::move(previous));
        throw;
    }
    const bool silent = shown.Shown == 0;
    Corvane::MessageBox::SetService(std::move(previous));
    // The desktop stops a recovery silently when the current file cannot be kept; here the exit status
    // alone would leave the user guessing.
    if (!ok && silent)
        LmConsole::Error(silentFailure);
    return ok ? ExitOk : ExitError;
}

int runPath(TmCommandContext& context)
{
    context.Out.Line(context.Session.Context().QuillonDatabasePathName);
    return ExitOk;
}

int runDefault(TmCommandContext& context)
{
    context.Out.Write(TmAEDB::DefaultDocument());
    return ExitOk;
}

int runTables(TmCommandContext& context)
{
    for (const Database::TmMemoryData* table : context.Session.Database().Tables())
        if (TmAEDB::IsLoadableTable(*table))
            context.Out.Line(table->TableName() + u'\t' + QString::number(table->RecordCount()));
    return ExitOk;
}

// Backup and recovery copy the file as it lies on disk. Opening the database has rebuilt or completed it;
// closing it again before the copy writes nothing (no table was changed), and nothing of it can be written
// back over a recovered file afterwards.

int runBackup(TmCommandContext& context)
{
    context.Session.CloseDatabase();
    const QString path = context.Session.Context().QuillonDatabasePathName;
    return runMenuCommand(
        context.Out, [&path] { return Database::BackupDatabase(path); }, QString());
}

int runRecover(TmCommandContext& context)
{
    context.Session.CloseDatabase();
    const QString path = context.Session.Context().QuillonDatabasePathName;
    return runMenuCommand(
        context.Out, [&path] { return Database::RecoverDatabase(path); },
        QStringLiteral("Recovery stopped: the database file could not be kept as ") + QFileInfo(path).fileName()
            + QStringLiteral(".OLD; nothing was changed."));
}

} // namespace

TmCommandDecl Db()
{
    return {
        .Name = QStringLiteral("db"),
        .Summary = QStringLiteral("The reference database of the data folder."),
        .Subcommands = {
            {.Name = QStringLiteral("path"), .Summary = QStringLiteral("Print the database file in use."), .Run = runPath},
            {.Name = QStringLiteral("default"),
             .Summary = QStringLiteral("Print the built-in default database document, byte for byte."),
             .Run = runDefault},
            {.Name = QStringLiteral("tables"),
             .Summary = QStringLiteral("Print the loaded tables with their row counts: Table<TAB>Rows, in the "
                                       "database's own order."),
             .NeedsDatabase = true,
             .Run = runTables},
            {.Name = QStringLiteral("backup"),
             .Summary = QStringLiteral("Copy the database file to Quillon.DB.BAK, replacing an older backup, as "
                                       "File > Backup Database does."),
             .NeedsDatabase = true,
             .Run = runBackup},
            {.Name = QStringLiteral("recover"),
             .Summary = QStringLiteral("Keep the database file as Quillon.DB.OLD and put the backup in its place, "
                                       "as File > Recover Database does, but without asking: the confirmation is "
                                       "answered with OK."),
             .NeedsDatabase = true,
             .Run = runRecover},
        },
    };
}

} // namespace Quillon::Cli::Commands
