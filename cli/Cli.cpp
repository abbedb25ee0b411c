/*
 * Parses the global options of quillon-cli, finds the command by its first word and walks down its
 * subcommands. It checks the options and argument counts, then hands the command a context holding
 * the parsed arguments, a session and the buffered output. Help and synopsis text come from the
 * same declarations: the command list and the function catalog. Run installs a message-box
 * service, Ctrl+C handling and terminal progress before any command runs. It flushes or discards
 * the output according to the status and whether Ctrl+C was pressed. Usage errors return ExitUsage
 * and go to standard error, with the synopsis.
 */
#include "Cli.h"

#include "BatchInput.h"
#include "CommandDecl.h"
#include "Console.h"
#include "Interrupt.h"
#include "MessageBox.h"
#include "OptionParser.h"
#include "Progress.h"
#include "Session.h"
#include "TerminalProgress.h"
#include "base/FuncDecl.h"

#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <memory>

namespace Quillon::Cli {

namespace {

const QString mainSynopsis = QStringLiteral("[--data-dir DIR] COMMAND [ARGS]");

const std::vector<TmOptionDecl>& mainOptions()
{
    // Built once on first use and shared by NeedsGuiApplication and Run, so both parse the top
    // level the same way.
    static const std::vector<TmOptionDecl> options = {
        { .Name = QStringLiteral("data-dir"),
            .ValueName = QStringLiteral("DIR"),
            .Help = QStringLiteral("use DIR as the data folder (reference database and sequence groups)") },
        { .Name = QStringLiteral("help"),
            .Help = QStringLiteral("show this help; COMMAND --help shows a command's help") },
        { .Name = QStringLiteral("version"), .Help = QStringLiteral("show the version") },
    };
    return options;
}

/** Boxes of the logic become lines on standard error; each is answered with its default button. */
class CliMessageBoxService : public Corvane::IMessageBoxService
{
public:
    // Nothing waits for an answer: the text goes to standard error and the default button is
    // returned at once.
    Corvane::TmMsgDlgBtn Show(const Corvane::TmMessageBoxRequest& request) override
    {
        LmConsole::ErrorLines(request.Text);
        return request.DefaultButton;
    }
};

QString optionSynopsis(const TmOptionDecl& option)
{
    QString text = QStringLiteral("--") + option.Name;
    if (!option.IsFlag())
        text += u' ' + option.ValueName;
    if (option.Repeatable)
        text += QStringLiteral(" ...");
    // An optional value option "out" with value name FILE that may be repeated gives "[--out FILE
    // ...]".
    return option.Required ? text : u'[' + text + u']';
}

QString synopsis(const QString& path, const TmCommandDecl& decl)
{
    QString text = path;
    // A command with subcommands lists only the names of its visible ones, joined by "|". Its own
    // options and arguments are left out.
    if (!decl.Subcommands.empty()) {
        QStringList names;
        for (const TmCommandDecl& sub : decl.Subcommands)
            if (!sub.Hidden)
                names.append(sub.Name);
        return text + u' ' + names.join(u'|');
    }
    for (const TmOptionDecl& option : decl.Options)
        text += u' ' + optionSynopsis(option);
    if (!decl.Arguments.isEmpty())
        text += u' ' + decl.Arguments;
    return text;
}

/** Options in two columns, the help beside the widest name. */
QString optionTable(const std::vector<TmOptionDecl>& options)
{
    const auto nameOf = [](const TmOptionDecl& option) {
        return option.IsFlag() ? QStringLiteral("--") + option.Name
                               : QStringLiteral("--%1 %2").arg(option.Name, option.ValueName);
    };
    // The width is that of the longest name column, so every help text starts in the same column,
    // two spaces further right.
    qsizetype width = 0;
    for (const TmOptionDecl& option : options)
        width = std::max(width, nameOf(option).size());
    QString text;
    for (const TmOptionDecl& option : options) {
        QString help = option.Help;
        if (option.Repeatable)
            help += QStringLiteral(" (may be repeated)");
        text += QStringLiteral("  ") + nameOf(option).leftJustified(width + 2) + help + u'\n';
    }
    return text;
}

QString commandHelp(const QString& path, const TmCommandDecl& decl)
{
    QString text = QStringLiteral("Usage: quillon-cli ") + synopsis(path, decl) + u'\n' + decl.Summary + u'\n';
    if (!decl.Subcommands.empty()) {
        text += QStringLiteral("\nSubcommands:\n");
        for (const TmCommandDecl& sub : decl.Subcommands)
            if (!sub.Hidden)
                text += QStringLiteral("  %1\n      %2\n").arg(synopsis(path + u' ' + sub.Name, sub), sub.Summary);
        return text;
    }
    std::vector<TmOptionDecl> options = decl.Options;
    // Every command accepts --help from the parser, so it is listed even though no declaration
    // holds it.
    options.push_back({ .Name = QStringLiteral("help"), .Help = QStringLiteral("show this help") });
    text += QStringLiteral("\nOptions:\n") + optionTable(options);
    // The input argument is picked by position from the argument text with its brackets removed,
    // so "SEQ [NAME]" with index 0 names "SEQ".
    if (decl.InputArgument >= 0)
        text += QStringLiteral("\n%1 given as - is read from standard input.\n")
                    .arg(decl.Arguments.split(u' ').value(decl.InputArgument).remove(u'[').remove(u']'));
    return text;
}

QString mainHelp()
{
    QString text = QStringLiteral("Usage: quillon-cli ") + mainSynopsis
        + QStringLiteral("\nPeptide calculations of Quillon from the command line.\n\nOptions:\n")
        + optionTable(mainOptions()) + QStringLiteral("\nCommands:\n");
    const auto describe = [&text](const TmCommandDecl& command) {
        text += QStringLiteral("  %1\n      %2\n").arg(synopsis(command.Name, command), command.Summary);
    };
    // Commands that belong to a function are left out here and listed under their function below,
    // so none is listed twice.
    for (const TmCommandDecl& command : AllCommands())
        if (!command.Hidden && !Logic::TmFuncCatalog::FindCommand(command.Name))
            describe(command);
    // The functions' commands, under the functions' own names, in the order of the Modules menu.
    text += QStringLiteral("\nFunctions:\n");
    for (const Logic::TmFuncDecl& decl : Logic::TmFuncCatalog::Items()) {
        if (decl.Commands.isEmpty())
            continue;
        text += u' ' + decl.Caption + u'\n';
        for (const QString& name : decl.Commands)
            for (const TmCommandDecl& command : AllCommands())
                if (command.Name == name)
                    describe(command);
    }
    text += QStringLiteral("\nA sequence argument (SEQ, SEQUENCE) given as - is read from standard input.\n");
    text += QStringLiteral("\nExit status: 0 done, 1 error, 2 bad usage, 130 interrupted (Ctrl+C).\n");
    return text;
}

/** Writes what the command printed; standard output that cannot take it fails the command. @return the status. */
int flushed(TmOutput& out, int status)
{
    // Writing to standard output can throw, for example when it is closed; that turns a successful
    // status into ExitError.
    try {
        out.Flush();
    } catch (const std::exception& e) {
        LmConsole::ErrorLines(LmConsole::ExceptionText(e));
        return ExitError;
    }
    return status;
}

int usageError(const QString& reason, const QString& synopsisText)
{
    LmConsole::Error(reason);
    LmConsole::Error(QStringLiteral("Usage: quillon-cli ") + synopsisText);
    return ExitUsage;
}

QString countText(int count)
{
    return count == 1 ? QStringLiteral("one argument") : QStringLiteral("%1 arguments").arg(count);
}

/** @return the reason the number of arguments is wrong, or nothing. */
QString checkArgumentCount(const QString& path, const TmCommandDecl& decl, qsizetype given)
{
    const int most = decl.MaxArguments;
    // A negative MaxArguments means no upper limit.
    if (given >= decl.MinArguments && (most < 0 || given <= most))
        return {};
    QString expected;
    // With MinArguments 1 and MaxArguments 1, two arguments give "mw takes one argument, 2 given."
    if (most == 0)
        expected = QStringLiteral("no arguments");
    else if (most == decl.MinArguments)
        expected = countText(most);
    else if (given < decl.MinArguments)
        expected = QStringLiteral("at least ") + countText(decl.MinArguments);
    else
        expected = QStringLiteral("at most ") + countText(most);
    return QStringLiteral("%1 takes %2, %3 given.").arg(path, expected).arg(given);
}

int runCommand(const TmCommandDecl& decl, const QString& path, const QStringList& words, TmOutput& out)
{
    if (!decl.Subcommands.empty()) {
        // The option list is empty and parsing stops at the first argument, so the subcommand's
        // own options stay in Rest for the recursive call.
        const TmParseResult parsed = LmOptionParser::Parse({}, words, LmOptionParser::TnMode::pmStopAtArgument);
        if (parsed.Help) {
            out.Write(commandHelp(path, decl));
            return ExitOk;
        }
        if (!parsed.Error.isEmpty())
            return usageError(parsed.Error, synopsis(path, decl));
        if (parsed.Args.Arguments().isEmpty()) {
            QStringList names;
            for (const TmCommandDecl& sub : decl.Subcommands)
                if (!sub.Hidden)
                    names.append(sub.Name);
            return usageError(QStringLiteral("%1 takes a subcommand: %2.").arg(path, names.join(QStringLiteral(", "))),
                synopsis(path, decl));
        }
        const QString& name = parsed.Args.Arguments().first();
        const TmCommandDecl* sub = decl.FindSubcommand(name);
        if (sub == nullptr)
            return usageError(QStringLiteral("Unknown %1 subcommand: %2").arg(path, name), synopsis(path, decl));
        // The path grows with each level, for example "group" becomes "group show", so errors and
        // help name the full command.
        return runCommand(*sub, path + u' ' + sub->Name, parsed.Rest, out);
    }

    const TmParseResult parsed = LmOptionParser::Parse(decl.Options, words);
    if (parsed.Help) {
        out.Write(commandHelp(path, decl));
        return ExitOk;
    }
    if (!parsed.Error.isEmpty())
        return usageError(parsed.Error, synopsis(path, decl));
    if (const QString wrong = checkArgumentCount(path, decl, parsed.Args.Arguments().size()); !wrong.isEmpty())
        return usageError(wrong, synopsis(path, decl));
    for (const TmOptionDecl& option : decl.Options)
        if (option.Required && !parsed.Args.Has(option.Name))
            return usageError(
                QStringLiteral("%1 needs --%2 %3.").arg(path, option.Name, option.ValueName), synopsis(path, decl));

    TmParsedArgs args = parsed.Args;
    // Only the argument declared as the input argument is replaced, and only when it is exactly
    // "-". Trailing CR and LF are trimmed, so piped text arrives as the user typed it.
    if (decl.InputArgument >= 0 && decl.InputArgument < args.Arguments().size()
        && args.Arguments().at(decl.InputArgument) == QLatin1String("-")) {
        QString input = TmBatchInput::ReadStandardInput();
        while (input.endsWith(u'\n') || input.endsWith(u'\r'))
            input.chop(1);
        args.SetArgument(decl.InputArgument, input);
    }

    TmSession session;
    session.AllTables = decl.NeedsAllTables;
    // The database is opened before the command runs, so its preparation is done ahead of the
    // command's own work.
    if (decl.NeedsDatabase)
        session.Database();
    TmCommandContext context { path, decl, args, session, out };
    return decl.Run(context);
}

} // namespace

const TmCommandDecl* TmCommandDecl::FindSubcommand(const QString& sName) const
{
    const auto it = std::find_if(
        Subcommands.begin(), Subcommands.end(), [&sName](const TmCommandDecl& d) { return d.Name == sName; });
    // Gives a pointer into Subcommands, valid as long as the declaration lives, or nullptr when no
    // name matches.
    return it == Subcommands.end() ? nullptr : &*it;
}

int TmCommandContext::UsageError(const QString& sReason) const
{
    return usageError(sReason, synopsis(Path, Decl));
}

bool NeedsGuiApplication(const QStringList& args)
{
    // This uses the same top-level parse as Run, so help, errors and a missing command never ask
    // for a GUI application.
    const TmParseResult top = LmOptionParser::Parse(mainOptions(), args, LmOptionParser::TnMode::pmStopAtArgument);
    if (top.Help || !top.Error.isEmpty() || top.Args.Arguments().isEmpty())
        return false;
    const QString& name = top.Args.Arguments().first();
    const auto& commands = AllCommands();
    return std::any_of(
        commands.begin(), commands.end(), [&name](const TmCommandDecl& d) { return d.Name == name && d.NeedsGui; });
}

int Run(const QStringList& args)
{
    const TmParseResult top = LmOptionParser::Parse(mainOptions(), args, LmOptionParser::TnMode::pmStopAtArgument);
    TmOutput out;
    if (top.Help) {
        out.Write(mainHelp());
        return flushed(out, ExitOk);
    }
    if (!top.Error.isEmpty())
        return usageError(top.Error, mainSynopsis);
    if (top.Args.Has(QStringLiteral("version"))) {
        out.Line(QStringLiteral("quillon-cli ") + QStringLiteral(QUILLON_VERSION));
        return flushed(out, ExitOk);
    }
    if (top.Args.Arguments().isEmpty()) {
        // With no command given, the full help goes to standard error and the status is ExitUsage
        // rather than ExitOk.
        LmConsole::ErrorLines(mainHelp());
        return ExitUsage;
    }
    // The data folder is made absolute before it is stored in QUILLON_DATA_DIR.
    if (const auto dataDir = top.Args.Value(QStringLiteral("data-dir")))
        qputenv("QUILLON_DATA_DIR", QFileInfo(*dataDir).absoluteFilePath().toUtf8());

    const QString& name = top.Args.Arguments().first();
    const auto& commands = AllCommands();
    const auto command
        = std::find_if(commands.begin(), commands.end(), [&name](const TmCommandDecl& d) { return d.Name == name; });
    if (command == commands.end())
        return usageError(QStringLiteral("Unknown command: ") + name, mainSynopsis);

    // This replaces any boxes from the logic, so the logic never waits for a button.
    Corvane::MessageBox::SetService(std::make_unique<CliMessageBoxService>());
    LmInterrupt::Install();
    TmTerminalProgress* progress = nullptr;
    // Progress is drawn only when TmTerminalProgress::Wanted() agrees. The raw pointer is kept so
    // the line can be cleared after the command, while the sink itself owns the object.
    if (TmTerminalProgress::Wanted()) {
        auto sink = std::make_unique<TmTerminalProgress>();
        progress = sink.get();
        Corvane::LmProgress::SetProgressSink(std::move(sink));
    }

    int status = ExitOk;
    try {
        status = runCommand(*command, command->Name, top.Rest, out);
    } catch (const std::exception& e) {
        // A command that fails prints nothing on standard output.
        out.Discard();
        LmConsole::ErrorLines(LmConsole::ExceptionText(e));
        status = ExitError;
    }
    // The progress line is cleared before anything buffered is written, so results do not land on
    // it.
    if (progress != nullptr)
        progress->Clear();
    // Ctrl+C after a write of the user's files began lets the command finish and report what it wrote.
    if (LmInterrupt::Requested() && !Corvane::LmStopFlag::WriteBegun()) {
        out.Discard();
        return ExitInterrupted;
    }
    return flushed(out, status);
}

} // namespace Quillon::Cli
