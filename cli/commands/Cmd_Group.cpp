/*
 * Declares the group command, whose subcommands list, show, import, add, remove and delete work on
 * the sequence group files of the session's data folder. Each subcommand that touches a group
 * first checks the folder with groupFolderExists, and those naming a group pass the name through
 * groupName, which trims it and refuses control characters. Edits load the group into the
 * session's TmAESeq store with LoadSeqGroup and compare CurrentSeqGroupName afterwards to learn
 * whether it opened. The store's TnSeqGroupEdit answers become exit statuses through editResult,
 * with sgeStopped giving ExitInterrupted.
 */
#include "CommandDecl.h"
#include "Console.h"
#include "FileHelper.h"
#include "Session.h"
#include "StringGridCells.h"
#include "data/AESeq.h"
#include "data/DataContext.h"
#include "data/SeqImport.h"
#include "notation/SeqUtility.h"

#include <QFileInfo>

#include <algorithm>

namespace Quillon::Cli::Commands {

namespace {

/** The group folder must be there; a data folder that cannot be created leaves it missing. */
bool groupFolderExists(TmSession& session)
{
    // Only a directory counts; a plain file at that path fails too.
    const QString folder = session.Context().SeqDataDirectory;
    if (QFileInfo(folder).isDir())
        return true;
    LmConsole::Error(
        QStringLiteral("Cannot create folder \"%1\". The data folder is missing or not writable.").arg(folder));
    return false;
}

/**
 * The group name an argument gives: blanks around it are dropped, as the desktop's dialogs drop them. A name
 * with a control character (a line break, a tab) is refused: its file would list as several lines.
 * @return false after the refusal (usage error for an empty name).
 */
bool groupName(TmCommandContext& context, const QString& sArgument, QString& sName, int& iExit)
{
    // Example: "  Peptides " becomes "Peptides"; an all-blank argument becomes empty and is a
    // usage error.
    sName = sArgument.trimmed();
    if (sName.isEmpty()) {
        iExit = context.UsageError(QStringLiteral("Give one group name."));
        return false;
    }
    if (Database::TmAESeq::HasControlCharacter(sName)) {
        LmConsole::Error(QStringLiteral("A sequence group name cannot hold control characters (line breaks, tabs)."));
        iExit = ExitError;
        return false;
    }
    return true;
}

int runList(TmCommandContext& context)
{
    if (!groupFolderExists(context.Session))
        return ExitError;
    QStringList groups;
    // GetSeqGroupList fills groups from the folder's group files.
    Database::GetSeqGroupList(context.Session.Context().SeqDataDirectory, groups);
    // Empty entries are dropped so that no blank line is printed.
    groups.removeAll(QString());
    // Names are ordered without regard to case first, and an exact comparison breaks ties: "abc"
    // and "ABC" fold equal, then "ABC" comes first because 'A' sorts before 'a'. This keeps the
    // order fixed for names that differ only in case.
    std::sort(groups.begin(), groups.end(), [](const QString& a, const QString& b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    for (const QString& group : std::as_const(groups))
        context.Out.Line(group);
    // A file name that is not UTF-8 cannot be opened by name here: it is named in its bytes instead of vanishing.
    for (const QString& file : Database::UndecodableSeqGroupFiles(context.Session.Context().SeqDataDirectory))
        LmConsole::Error(QStringLiteral("Group file with a name that is not UTF-8 (rename it to use it): ") + file);
    return ExitOk;
}

int runShow(TmCommandContext& context)
{
    QString name;
    // groupName sets exit only when it returns false, to a usage error or to ExitError.
    if (int exit = ExitOk; !groupName(context, context.Args.Arguments().first(), name, exit))
        return exit;
    if (!groupFolderExists(context.Session))
        return ExitError;
    Database::TmAESeq& store = context.Session.Sequences();
    // Success is judged by the current group name afterwards, not by this call.
    store.LoadSeqGroup(name);
    // A missing group has shown its warning on standard error and left nothing loaded.
    if (store.CurrentSeqGroupName() != name)
        return ExitError;
    const Database::TmMemoryData& table = store.tblSequence;
    const int nameCol = table.FieldIndex(QStringLiteral("NAME"));
    const int seqCol = table.FieldIndex(QStringLiteral("SEQUENCE"));
    // The grid has two columns and one row more than the table, for the NAME/SEQUENCE header in
    // row 0; table row r goes to grid row r + 1.
    Corvane::TmStringGridCells cells(2, table.RecordCount() + 1);
    cells.SetRows(0, { QStringLiteral("NAME"), QStringLiteral("SEQUENCE") });
    for (int row = 0; row < table.RecordCount(); ++row)
        cells.SetRows(row + 1, { table.Text(row, nameCol), table.Text(row, seqCol) });
    context.Out.WriteGrid(cells);
    return ExitOk;
}

/** Opens the group an edit names; a missing or unreadable group has said so on standard error. */
bool openGroup(TmCommandContext& context, const QString& sGroup)
{
    if (!groupFolderExists(context.Session))
        return false;
    Database::TmAESeq& store = context.Session.Sequences();
    store.LoadSeqGroup(sGroup);
    return store.CurrentSeqGroupName() == sGroup;
}

/** The store's answer to an edit: done, or its refusal on standard error. */
int editResult(Database::TnSeqGroupEdit nEdit)
{
    if (nEdit == Database::TnSeqGroupEdit::sgeDone)
        return ExitOk;
    // Ctrl+C before the write: nothing was written, and the exit status says so.
    if (nEdit == Database::TnSeqGroupEdit::sgeStopped)
        return ExitInterrupted;
    // Every other answer is a refusal whose text EditMessage supplies.
    LmConsole::Error(Database::TmAESeq::EditMessage(nEdit));
    return ExitError;
}

int runAdd(TmCommandContext& context)
{
    const QStringList& args = context.Args.Arguments();
    // Arguments follow GROUP NAME SEQUENCE, so args[1] is the entry name and args[2] its sequence;
    // both are trimmed like the group name.
    const QString name = args[1].trimmed();
    const QString seq = args[2].trimmed();
    // The same checks as the loader pane's Add: a name, a sequence, and balanced brackets.
    if (const auto entry = Database::TmAESeq::CheckEntry(name, seq); entry != Database::TnSeqGroupEdit::sgeDone)
        return editResult(entry);
    // Like the entry check, the bracket check runs before the group is opened, so a bad entry
    // fails without loading any file.
    QString error;
    if (!Logic::SeqUtility::SeqCheck(seq, error)) {
        LmConsole::ErrorLines(error);
        return ExitError;
    }
    QString group;
    if (int exit = ExitOk; !groupName(context, args[0], group, exit))
        return exit;
    if (!openGroup(context, group))
        return ExitError;
    return editResult(context.Session.Sequences().AddSequence(name, seq));
}

int runRemove(TmCommandContext& context)
{
    const QStringList& args = context.Args.Arguments();
    const QString name = args[1].trimmed();
    // An empty name is refused with sgeNoName before the group is touched, so its message comes
    // from EditMessage like the store's refusals.
    if (name.isEmpty())
        return editResult(Database::TnSeqGroupEdit::sgeNoName);
    QString group;
    if (int exit = ExitOk; !groupName(context, args[0], group, exit))
        return exit;
    if (!openGroup(context, group))
        return ExitError;
    return editResult(context.Session.Sequences().RemoveSequence(name));
}

int runImport(TmCommandContext& context)
{
    const TmParsedArgs& args = context.Args;
    // Blanks around the name are no part of it, in the file name or in the messages.
    const QString into = args.Value(QStringLiteral("into"))->trimmed();
    if (Database::TmAESeq::HasControlCharacter(into)) {
        LmConsole::Error(QStringLiteral("A sequence group name cannot hold control characters (line breaks, tabs)."));
        return ExitError;
    }
    const bool createGroup = args.Has(QStringLiteral("new"));
    Database::TmSeqImportSettings settings;
    // A comma is used unless --delimiter says otherwise.
    settings.Delimiter = QStringLiteral(",");
    // --sequence-only switches the mode so that each line is a sequence alone.
    if (args.Has(QStringLiteral("sequence-only")))
        settings.Mode = Database::TnSeqImportMode::simSeqOnly;
    if (const auto delimiter = args.Value(QStringLiteral("delimiter"))) {
        // Names match in any case, so "TAB", "tab" and "{Tab}" all give a tab; any other text is
        // used as given, with its case kept.
        const QString word = delimiter->toLower();
        if (word == QLatin1String("tab") || word == QLatin1String("{tab}"))
            settings.Delimiter = QStringLiteral("\t");
        else if (word == QLatin1String("space") || word == QLatin1String("{space}"))
            settings.Delimiter = QStringLiteral(" ");
        else
            settings.Delimiter = *delimiter;
    }
    if (const auto qualifier = args.Value(QStringLiteral("qualifier")))
        settings.Qualifier = *qualifier;
    // This is checked once the delimiter and the qualifier are both settled.
    if (!settings.HasDelimiter())
        return context.UsageError(Database::LmSeqImport::NoDelimiterText);
    // The name must be a valid file name only when the group may be created by this import.
    if (createGroup) {
        QString error;
        if (!Corvane::LmFileHelper::IsValidFileName(into, error)) {
            LmConsole::ErrorLines(error);
            return ExitError;
        }
    }
    if (!groupFolderExists(context.Session))
        return ExitError;

    QString text;
    QString error;
    // The file is read into text before parsing; a read failure prints its one error line.
    if (!Database::LmSeqImport::LoadImportFile(args.Arguments().first(), text, error)) {
        LmConsole::Error(error);
        return ExitError;
    }
    Corvane::TmEntityList<Logic::TmNameSeq> entries;
    Database::LmSeqImport::ParseText(text, settings, entries);
    // The entries go to the session's store together with the group name, the --new choice and the
    // import mode.
    const auto result
        = Database::LmSeqImport::FinishImport(context.Session.Sequences(), into, createGroup, settings.Mode, entries);
    // A stop that FinishImport reports exits with ExitInterrupted; any other failure gives
    // ExitError, with no message added here.
    if (result.Stopped)
        return ExitInterrupted;
    if (!result.Done)
        return ExitError;
    // Example: 3 added and 1 skipped into "Peptides" prints "Added 3 sequence(s) to group
    // "Peptides"." and then the skipped line.
    context.Out.Line(QStringLiteral("Added %1 sequence(s) to group \"%2\".").arg(result.Added).arg(into));
    if (result.Skipped > 0)
        context.Out.Line(
            QStringLiteral("Skipped %1 sequence(s) whose name the group already holds.").arg(result.Skipped));
    return ExitOk;
}

int runDelete(TmCommandContext& context)
{
    QString name;
    if (int exit = ExitOk; !groupName(context, context.Args.Arguments().first(), name, exit))
        return exit;
    // Only the exact name "Default" is refused here; the comparison is case-sensitive, so
    // "default" goes on to the existence check.
    if (name == QLatin1String("Default")) {
        LmConsole::Error(QStringLiteral("Default sequence group should not be deleted?"));
        return ExitError;
    }
    if (!groupFolderExists(context.Session))
        return ExitError;
    Database::TmAESeq& store = context.Session.Sequences();
    // Checked first so that a missing group gets its own message rather than looking like a failed
    // delete.
    if (!store.IsSeqGroupExist(name)) {
        LmConsole::Error(QStringLiteral("Sequence group file: ") + name + QStringLiteral(" not found."));
        return ExitError;
    }
    store.DelSeqGroup(name);
    // Existence is checked again after DelSeqGroup, because a file still present is how a failed
    // delete shows here.
    if (store.IsSeqGroupExist(name)) {
        LmConsole::Error(QStringLiteral("Cannot delete file \"%1\". The folder is not writable.")
                             .arg(store.SeqGroupFilePathName(name)));
        return ExitError;
    }
    return ExitOk;
}

} // namespace

TmCommandDecl Group()
{
    return {
        .Name = QStringLiteral("group"),
        .Summary = QStringLiteral("Sequence groups of the data folder."),
        .Subcommands = {
            {.Name = QStringLiteral("list"),
             .Summary = QStringLiteral("Print the sequence groups, one a line, sorted without regard to case."),
             .Run = runList},
            {.Name = QStringLiteral("show"),
             .Arguments = QStringLiteral("NAME"),
             .MinArguments = 1,
             .MaxArguments = 1,
             .Summary = QStringLiteral("Print a group as NAME<TAB>SEQUENCE lines under that header."),
             .Run = runShow},
            {.Name = QStringLiteral("import"),
             .Arguments = QStringLiteral("FILE"),
             .MinArguments = 1,
             .MaxArguments = 1,
             .Summary = QStringLiteral(
                 "Import a delimited text file into a group: one name and sequence a line, cut at the delimiter, "
                 "fields optionally enclosed in the qualifier; lines with another number of fields and pairs whose "
                 "name the group holds are skipped."),
             .Options = {
                 {.Name = QStringLiteral("into"),
                  .ValueName = QStringLiteral("NAME"),
                  .Help = QStringLiteral("the group to add to"),
                  .Required = true},
                 {.Name = QStringLiteral("new"),
                  .Help = QStringLiteral("create the group when it is missing; without it the group must exist")},
                 {.Name = QStringLiteral("delimiter"),
                  .ValueName = QStringLiteral("D"),
                  .Help = QStringLiteral("the text between name and sequence (default \",\"; tab and space by name)")},
                 {.Name = QStringLiteral("qualifier"),
                  .ValueName = QStringLiteral("Q"),
                  .Help = QStringLiteral("the character that may enclose a field")},
                 {.Name = QStringLiteral("sequence-only"),
                  .Help = QStringLiteral("one sequence a line, named Seq_k with the next free k")},
             },
             .Run = runImport},
            {.Name = QStringLiteral("add"),
             .Arguments = QStringLiteral("GROUP NAME SEQUENCE"),
             .InputArgument = 2,
             .MinArguments = 3,
             .MaxArguments = 3,
             .Summary = QStringLiteral(
                 "Add a named sequence to a group, as the loader pane's Add does: the name must be new to the "
                 "group and the sequence's brackets balanced; the group is written at once."),
             .Run = runAdd},
            {.Name = QStringLiteral("remove"),
             .Arguments = QStringLiteral("GROUP NAME"),
             .MinArguments = 2,
             .MaxArguments = 2,
             .Summary = QStringLiteral("Remove the sequence of that exact name from a group, as the loader pane's Delete does."),
             .Run = runRemove},
            {.Name = QStringLiteral("delete"),
             .Arguments = QStringLiteral("NAME"),
             .MinArguments = 1,
             .MaxArguments = 1,
             .Summary = QStringLiteral("Delete a group (its file goes to the trash); never Default."),
             .Run = runDelete},
        },
    };
}

} // namespace Quillon::Cli::Commands
