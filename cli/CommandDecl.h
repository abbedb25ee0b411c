#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace Quillon::Cli {

class TmOutput;
class TmSession;

/** @brief One option of a command, written --Name on the command line. */
struct TmOptionDecl
{
    /** @brief The name without the leading "--". */
    QString Name;
    /** @brief What the value stands for in the help ("FILE", "SYMBOL=COUNT"); empty for a flag, which takes none. */
    QString ValueName;
    QString Help;
    /** @brief Whether the option may be given more than once; its values are kept in order. */
    bool Repeatable = false;
    /** @brief Whether the command cannot run without it. */
    bool Required = false;
    /** @brief The values it accepts; empty: any. */
    QStringList Choices;

    [[nodiscard]] bool IsFlag() const { return ValueName.isEmpty(); }
};

/**
 * @brief The options and arguments of one command line, as the option parser found them.
 *
 * Options are looked up by the names the command declares; asking for a name the command does not declare is a
 * programming error (a misspelt name would silently read nothing), which ends the program at once with a
 * message, so the tests that run the command catch it.
 */
class TmParsedArgs
{
public:
    /** @brief Names the options that may be looked up (the parser sets the command's declared options). */
    void SetDeclared(const std::vector<TmOptionDecl>& aOptions);

    /** @return whether the option was given (a flag, or an option with any value). */
    [[nodiscard]] bool Has(const QString& sName) const;
    /** @return the value of an option given once, or nothing when it was not given. */
    [[nodiscard]] std::optional<QString> Value(const QString& sName) const;
    /** @return every value of an option, in the order given. */
    [[nodiscard]] QStringList Values(const QString& sName) const;
    /** @brief The arguments in order; after "--" every word is an argument. */
    [[nodiscard]] const QStringList& Arguments() const { return FArguments; }

    void AddOption(const QString& sName, const QString& sValue) { FOptions.push_back({ sName, sValue }); }
    void AddArgument(const QString& sArgument) { FArguments.append(sArgument); }
    void SetArgument(qsizetype iIndex, const QString& sArgument) { FArguments[iIndex] = sArgument; }

private:
    /** @brief Ends the program when sName is not declared. */
    void CheckDeclared(const QString& sName) const;

    struct Given
    {
        QString Name;
        QString Value;
    };
    std::vector<Given> FOptions;
    QStringList FArguments;
    QStringList FDeclared;
};

struct TmCommandContext;

/** @brief Runs a command. @return its exit status. */
using TmCommandRun = int (*)(TmCommandContext& aContext);

/**
 * @brief A command of quillon-cli, declared once in its own file under cli/commands: the parser, the
 * usage lines and the help are all made from this.
 *
 * A command either runs (Run) or has subcommands, each declared the same way with its own options.
 */
struct TmCommandDecl
{
    QString Name;
    /** @brief The arguments as the usage line shows them after the options ("SEQ", "[SEQ ... | -]"). */
    QString Arguments;
    /**
     * @brief The argument (from 0) that a lone "-" may stand for: the command then gets the whole of standard
     * input in its place, its last line end removed. A sequence longer than the command line allows (about
     * 128 KB an argument on Linux) comes this way. -1: none.
     */
    int InputArgument = -1;
    int MinArguments = 0;
    /** @brief The most arguments it takes; -1: any number. */
    int MaxArguments = 0;
    QString Summary;
    std::vector<TmOptionDecl> Options;
    /** @brief Whether the data folder and the reference database are opened before it runs. */
    bool NeedsDatabase = false;
    /**
     * @brief Whether it needs the tables of functions the desktop build does not offer (tblHPLC, tblpKa,
     * tblSeqPara): the database is then opened with every table, whatever the build publishes.
     */
    bool NeedsAllTables = false;
    /** @brief Whether it draws pictures: the program then runs as a GUI application on the offscreen platform. */
    bool NeedsGui = false;
    /** @brief Left out of the help: test hooks. */
    bool Hidden = false;
    TmCommandRun Run = nullptr;
    std::vector<TmCommandDecl> Subcommands;

    /** @return the subcommand of that name, or null. */
    [[nodiscard]] const TmCommandDecl* FindSubcommand(const QString& sName) const;
};

/** @brief What a running command works with. */
struct TmCommandContext
{
    /** @brief The command as typed, with its parents ("group import"). */
    QString Path;
    const TmCommandDecl& Decl;
    const TmParsedArgs& Args;
    TmSession& Session;
    /** @brief Standard output, written when the command ends (and dropped when it was interrupted). */
    TmOutput& Out;

    /** @brief Reports bad usage of this command: the reason and its usage line on standard error. @return 2. */
    [[nodiscard]] int UsageError(const QString& sReason) const;
};

/** @return every command in the order of the help, from the list the build makes from cli/CMakeLists.txt. */
[[nodiscard]] const std::vector<TmCommandDecl>& AllCommands();

} // namespace Quillon::Cli
