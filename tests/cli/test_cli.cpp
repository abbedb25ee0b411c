/*
 * Runs the built quillon-cli as a child process and checks its exit code, standard output and
 * standard error byte by byte, as a user's script would see them. Each test gets the fixture's
 * temporary folder FDir as its data folder. RunIn prepends --data-dir, adds environment settings,
 * feeds standard input and waits up to 30 s. CliGroupTest adds helpers that write input files into
 * FDir and name group files under SeqGroups. Some tests send SIGINT through kill, mount a small
 * tmpfs (root only, skipped otherwise) or start shell scripts that call the program at the same
 * time. The checks expect exit 0 on success, 1 on a failure, 2 on a usage error and 130 after an
 * interrupt.
 */
#include "CliTestSupport.h"
#include "base/FuncDecl.h"
#include "support/TestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <sys/mount.h>
#include <sys/types.h>
#include <unistd.h>

using Quillon::Test::cliEnvironment;
using Quillon::Test::CliTest;
using Quillon::Test::Result;

TEST_F(CliTest, CodeBaseOfSequences)
{
    struct Case
    {
        const char* Seq;
        const char* Expected;
    };
    // The empty sequence gives "1\n", the same as one-letter "AGK". Three-letter forms give 3,
    // with or without end groups such as Ac- and -NH2.
    for (const Case& c :
        { Case { "Ac-AGK-NH2", "3\n" }, Case { "AGK", "1\n" }, Case { "H-Ala-Gly-OH", "3\n" }, Case { "", "1\n" } }) {
        // One loop covers every case, so the trace labels any failed expectation with the sequence
        // that produced it.
        SCOPED_TRACE(c.Seq);
        // Run prepends --data-dir with the fixture's folder; QLatin1String turns the C string into
        // an argument.
        const Result r = Run({ "codebase", QLatin1String(c.Seq) });
        EXPECT_EQ(r.Exit, 0);
        EXPECT_EQ(r.Out, QByteArray(c.Expected));
    }
}

TEST_F(CliTest, CheckReportsBracketProblemsOnStandardError)
{
    // A balanced sequence is silent: exit 0 and both streams empty.
    Result r = Run({ "check", "H-Lys(Boc)-OH" });
    EXPECT_EQ(r.Exit, 0);
    EXPECT_TRUE(r.Out.isEmpty());
    EXPECT_TRUE(r.Err.isEmpty());

    // "K(<[A" opens "(", "<" and "[" and closes none. The messages come in the order ( [ <, which
    // is not the order the characters appear in the sequence, so the expected text fixes the
    // checker's own order.
    r = Run({ "check", "K(<[A" });
    EXPECT_EQ(r.Exit, 1);
    EXPECT_TRUE(r.Out.isEmpty());
    EXPECT_EQ(r.Err,
        QByteArray("Count Of \"(\" Is Not Equal To \")\".\n"
                   "Count Of \"[\" Is Not Equal To \"]\".\n"
                   "Count Of \"<\" Is Not Equal To \">\".\n"));
}

TEST_F(CliTest, EveryCommandThatNeedsTheDatabaseWorksInANewDataFolder)
{
    // The built-in document as UTF-8 bytes; the recover case uses it as a valid Quillon.DB.BAK.
    const QByteArray backup = Quillon::Database::TmAEDB::DefaultDocument().toUtf8();
    struct Case
    {
        QStringList Args;
        const char* Out;
        /** A Quillon.DB.BAK put into the otherwise empty folder. */
        QByteArray Backup = {};
    };
    // Every command here opens the database, so each case shows that a first run builds Quillon.DB
    // and the SeqGroups folder by itself.
    const Case cases[] = {
        { { "codebase", "Ac-AGK-NH2" }, "3\n" },
        { { "stack", "Boc-Lys(Fmoc)-OMe" }, "Boc\t1\nLys\t1\nFmoc\t1\nOMe\t1\n" },
        { { "convert", "--to", "1", "H-Ala-Gly-Lys-OH" }, "AGK\n" },
        { { "convert", "--to", "3", "K(AG)" }, "H-Lys(Ala-Gly-OH)\n" },
        { { "formula", "H-Ala-Gly-OH" }, "C\t5\nH\t10\nN\t2\nO\t3\n" },
        { { "formula", "[Cys-Cys]" }, "C\t6\nH\t10\nN\t2\nO\t3\nS\t2\n" },
        { { "linear", "H-Cys(Acm)-Gly-OH*DCHA" }, "H-Cys-Gly-OH\n" },
        { { "tokens", "H-Gly-D-Ala-Lys(Boc)-OH" }, "Gly\nD-Ala\nLys\n" },
        { { "bridges", "[CA[KAE]C]" }, "amide\t1\ndisulfide\t1\n" },
        { { "mw", "H-Ala-Gly-OH" }, "  146.1455\n" },
        { { "db", "tables" },
            "tblAmino\t81\ntblDigest\t18\ntblElement\t84\ntbl321\t20\ntblDeriv\t36\ntblFrag\t56\ntblOpt\t8\n" },
        { { "db", "backup" }, "Database has been backed up as Quillon.DB.BAK.\n" },
        // The database built on opening is kept as .OLD, so a lost file can be recovered from its backup.
        { { "db", "recover" }, "Database recovery succeeded.\n", backup },
    };
    // Each case runs in its own new QTemporaryDir, so a database built by one case cannot make the
    // next pass. FDir only supplies the XDG path in the environment.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Args.join(u' ').toStdString());
        const QTemporaryDir dir;
        const QString db = dir.filePath(QStringLiteral("Quillon.DB"));
        // Only the recover case puts a backup in the folder before the run.
        if (!c.Backup.isEmpty())
            Quillon::Test::WriteBytes(db + QStringLiteral(".BAK"), c.Backup);
        const Result r = RunIn(dir.path(), c.Args);
        EXPECT_EQ(r.Exit, 0);
        EXPECT_EQ(r.Out, QByteArray(c.Out));
        EXPECT_TRUE(r.Err.isEmpty()) << r.Err.toStdString();
        // The database file and the group folder must exist after every command, including
        // commands that only read.
        EXPECT_TRUE(QFileInfo(db).isFile());
        EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("SeqGroups"))).isDir());
        if (!c.Backup.isEmpty()) {
            // After recover, the database file holds exactly the backup's bytes.
            EXPECT_EQ(Quillon::Test::ReadBytes(db), c.Backup);
        }
    }
}

TEST_F(CliTest, SequenceCommandsReportErrorsOnStandardErrorOnly)
{
    struct Case
    {
        QStringList Args;
        const char* Err;
    };
    // Every failure here gives exit 1, an empty standard output and one line on standard error.
    // This covers an unbalanced bracket, a residue missing from both tables, and a repeat count
    // too large for an integer.
    const Case cases[] = {
        { { "linear", "Lys(Boc" }, "Unbalanced enclosing character count: Lys(Boc\n" },
        { { "stack", "[CA" }, "Unbalanced enclosing character count: [CA\n" },
        { { "formula", "H-Ala-Xyz-OH" }, "Residue : 'Xyz' is not in Amino Acid or Fragment database.\n" },
        { { "linear", "(A)99999999999" }, "'99999999999' is not a valid integer value\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Args.join(u' ').toStdString());
        const Result r = Run(c.Args);
        EXPECT_EQ(r.Exit, 1);
        EXPECT_TRUE(r.Out.isEmpty());
        EXPECT_EQ(r.Err, QByteArray(c.Err));
    }
    // A bad value for --to is a usage error, so it gives 2 and not the 1 of a failed sequence.
    EXPECT_EQ(Run({ "convert", "--to", "2", "AGK" }).Exit, 2);
}

TEST_F(CliTest, BatchInputGoesOnPastAFailedItemAndNamesIt)
{
    // The failing item sits between two good ones, after a blank line (still counted), in CR LF lines, and
    // the last line has no line end.
    Result r = RunIn(FDir.path(), { "mw", "-" }, "AG\r\n\r\nbad\tK(Boc\r\nglycine\tG");
    EXPECT_EQ(r.Exit, 1) << "one sequence failed";
    // The failed line is left out of standard output, and the lines around it keep their order.
    EXPECT_EQ(r.Out, QByteArray("AG\t  146.1455\nglycine\t   75.0670\n"));
    EXPECT_EQ(r.Err, QByteArray("line 3: bad: Count Of \"(\" Is Not Equal To \")\".\n"));

    // Arguments carry no line; every line of a longer message carries the name.
    r = Run({ "mw", "AG", "H-Ala-Xyz-OH" });
    EXPECT_EQ(r.Exit, 1);
    EXPECT_EQ(r.Out, QByteArray("AG\t  146.1455\n"));
    EXPECT_EQ(r.Err,
        QByteArray("H-Ala-Xyz-OH: Section: Residues\n"
                   "H-Ala-Xyz-OH: Row 2: \"Xyz\" is not in Amino Acid or Fragment database.\n"));

    // A lone line from standard input still carries its name; an empty input weighs nothing.
    r = RunIn(FDir.path(), { "mw", "-" }, "G\n");
    EXPECT_EQ(r.Out, QByteArray("G\t   75.0670\n"));
    // Input made only of blank lines gives no output and exit 0.
    r = RunIn(FDir.path(), { "mw", "-" }, "\n\n");
    EXPECT_EQ(r.Exit, 0);
    EXPECT_TRUE(r.Out.isEmpty());

    // A batch longer than one output block comes out whole and in order, with its failure in place.
    QByteArray input;
    QByteArray expected;
    for (int i = 1; i <= 6000; ++i) {
        const QByteArray name = "p" + QByteArray::number(i);
        input += name + (i == 4321 ? "\tK(\n" : i % 2 == 0 ? "\tAG\n" : "\tG\n");
        if (i != 4321)
            expected += name + (i % 2 == 0 ? "\t  146.1455\n" : "\t   75.0670\n");
    }
    r = RunIn(FDir.path(), { "mw", "-" }, input);
    EXPECT_EQ(r.Exit, 1);
    // A comparison with == inside EXPECT_TRUE prints only the first 200 bytes on a mismatch,
    // instead of two outputs of many kilobytes.
    EXPECT_TRUE(r.Out == expected) << "the results differ from line " << r.Out.left(200).constData();
    EXPECT_EQ(r.Err, QByteArray("line 4321: p4321: Count Of \"(\" Is Not Equal To \")\".\n"));
}

TEST_F(CliTest, DbDefaultPrintsTheBuiltInDocumentByteForByte)
{
    // The comparison covers every byte, so the CR LF line ends of the built-in document must reach
    // standard output unchanged.
    const Result r = Run({ "db", "default" });
    EXPECT_EQ(r.Exit, 0);
    EXPECT_EQ(r.Out, Quillon::Database::TmAEDB::DefaultDocument().toUtf8());
    EXPECT_TRUE(r.Out.startsWith("<Qlon_Database Name=\"Quillon60\">\r\n"));
}

TEST_F(CliTest, DbPathNamesTheFileInTheDataFolder)
{
    const Result r = Run({ "db", "path" });
    EXPECT_EQ(r.Exit, 0);
    // The path printed is absolute and ends with the database file name and one newline.
    EXPECT_EQ(r.Out, (QDir(FDir.path()).absolutePath() + QStringLiteral("/Quillon.DB\n")).toUtf8());
}

TEST_F(CliTest, UsageErrorsExitWithTwoAndPrintNothingOnStandardOutput)
{
    // The five cases are an unknown command, a command missing its argument, an unknown db
    // subcommand, an unknown program option before a valid command, and no arguments at all.
    for (const QStringList& args : { QStringList { "nonsense" }, QStringList { "codebase" },
             QStringList { "db", "nothing" }, QStringList { "--bogus", "db", "path" }, QStringList {} }) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const Result r = Run(args);
        EXPECT_EQ(r.Exit, 2);
        EXPECT_TRUE(r.Out.isEmpty());
        // A usage error must still say something, on standard error only.
        EXPECT_FALSE(r.Err.isEmpty());
    }
}

TEST_F(CliTest, OneOptionParserForEveryCommand)
{
    // The pairs file lives in FDir, so the import case reads it through an absolute path.
    const QString pairs = FDir.filePath(QStringLiteral("pairs.csv"));
    Quillon::Test::WriteBytes(pairs, "A1,AGK\n");
    struct Case
    {
        QStringList Args;
        int Exit;
        /** Standard output when it works, standard error when it does not. */
        QByteArray Text;
    };
    // mw output is right-aligned in ten characters with four decimals. Na 22.98977 plus K 39.0983
    // is 62.08807, printed "   62.0881". A failing case gives exit 2, the message, then the
    // command's usage line.
    const Case cases[] = {
        { { "convert", "--to", "1", "H-Ala-Gly-Lys-OH" }, 0, "AGK\n" },
        { { "convert", "H-Ala-Gly-Lys-OH", "--to=1" }, 0, "AGK\n" },
        // Repeated options are all kept: sodium and potassium, 22.98977 + 39.0983 g/mol.
        { { "mw", "--element", "Na=1", "--element=K=1" }, 0, "   62.0881\n" },
        // After "--" a word with dashes is an argument, and a value may start with a dash.
        { { "check", "--", "--x" }, 0, "" },
        { { "group", "import", pairs, "--into", "-G-", "--new" }, 0, "Added 1 sequence(s) to group \"-G-\".\n" },
        { { "check", "--x" }, 2, "Unknown option: --x\nUsage: quillon-cli check SEQ\n" },
        { { "codebase", "--bogus=1", "AGK" }, 2, "Unknown option: --bogus\nUsage: quillon-cli codebase SEQ\n" },
        { { "group", "import", pairs, "--into", "G", "--new=yes" }, 2,
            "Option --new takes no value.\n"
            "Usage: quillon-cli group import --into NAME [--new] [--delimiter D] [--qualifier Q] [--sequence-only] "
            "FILE\n" },
        { { "convert", "AGK", "--to" }, 2,
            "Option --to needs a value: 1|3.\nUsage: quillon-cli convert --to 1|3 SEQ\n" },
        { { "convert", "--to", "2", "AGK" }, 2,
            "Option --to takes 1 or 3.\nUsage: quillon-cli convert --to 1|3 SEQ\n" },
        { { "convert", "--to", "1", "--to", "3", "AGK" }, 2,
            "Option --to is given more than once.\nUsage: quillon-cli convert --to 1|3 SEQ\n" },
        { { "convert", "AGK" }, 2, "convert needs --to 1|3.\nUsage: quillon-cli convert --to 1|3 SEQ\n" },
        { { "codebase", "AG", "GK" }, 2, "codebase takes one argument, 2 given.\nUsage: quillon-cli codebase SEQ\n" },
        { { "group", "list", "x" }, 2, "group list takes no arguments, 1 given.\nUsage: quillon-cli group list\n" },
        { { "group", "show" }, 2, "group show takes one argument, 0 given.\nUsage: quillon-cli group show NAME\n" },
        { { "db" }, 2,
            "db takes a subcommand: path, default, tables, backup, recover.\n"
            "Usage: quillon-cli db path|default|tables|backup|recover\n" },
        { { "db", "nothing" }, 2,
            "Unknown db subcommand: nothing\nUsage: quillon-cli db path|default|tables|backup|recover\n" },
        { { "--data-dir" }, 2,
            "Option --data-dir needs a value: DIR.\nUsage: quillon-cli [--data-dir DIR] COMMAND [ARGS]\n" },
    };
    // Text is compared with standard output when the case succeeds and with standard error when it
    // does not. The other stream must be empty in either case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Args.join(u' ').toStdString());
        const Result r = Run(c.Args);
        EXPECT_EQ(r.Exit, c.Exit);
        if (c.Exit == 0) {
            EXPECT_EQ(r.Out, c.Text);
            EXPECT_TRUE(r.Err.isEmpty()) << r.Err.toStdString();
        } else {
            EXPECT_TRUE(r.Out.isEmpty());
            EXPECT_EQ(r.Err, c.Text);
        }
    }

    // Both forms of the program's own option.
    const QByteArray path = (QDir(FDir.path()).absolutePath() + QStringLiteral("/Quillon.DB\n")).toUtf8();
    // withDataDir is false, so the only --data-dir is the one in the list, here in "=" form.
    EXPECT_EQ(Run({ "--data-dir=" + FDir.path(), "db", "path" }, false).Out, path);
    // The same path in the two-word form shows that both spellings reach the same folder.
    EXPECT_EQ(Run({ "--data-dir", FDir.path(), "db", "path" }, false).Out, path);
}

TEST_F(CliTest, FailuresBecomeAMessageAndExitOneWithNothingOnStandardOutput)
{
    // The hidden test command prints a line, then throws.
    struct Case
    {
        const char* Kind;
        const char* Err;
    };
    // The three kinds give three different messages: an allocation failure, a standard exception's
    // text and the program's own error.
    for (const Case& c : { Case { "memory", "Out of memory: the calculation is too large.\n" },
             Case { "std", "standard failure\n" }, Case { "own", "Own failure.\n" } }) {
        SCOPED_TRACE(c.Kind);
        const Result r = Run({ "debug", "fail", QLatin1String(c.Kind) });
        EXPECT_EQ(r.Exit, 1);
        // The line printed before the throw is absent, so output written by a failing command does
        // not reach standard output.
        EXPECT_TRUE(r.Out.isEmpty()) << r.Out.toStdString();
        EXPECT_EQ(r.Err, QByteArray(c.Err));
    }
}

// A command that reads an option it does not declare (a misspelt name) is stopped at once with the name, so
// the tests that run it fail instead of the option silently reading nothing.
TEST_F(CliTest, ReadingAnUndeclaredOptionIsAProgrammingErrorThatEndsTheCommand)
{
    // CrashExit means the process ended abnormally instead of returning an exit code. The check
    // also requires the misspelt option's name on standard error.
    const Result r = Run({ "debug", "fail", "option" });
    EXPECT_EQ(r.Status, QProcess::CrashExit);
    EXPECT_TRUE(r.Out.isEmpty()) << r.Out.toStdString();
    EXPECT_TRUE(r.Err.contains("option --misspelt is read but the command does not declare it")) << r.Err.toStdString();
}

namespace {

/** Starts the hidden waiting command and returns once it has said it is ready. */
bool startWaiting(QProcess& process, const QStringList& args, const QByteArray& ready)
{
    // The caller must set the read channel to StandardError first, because waitForReadyRead waits
    // on the current read channel.
    process.start(QStringLiteral(QUILLON_CLI_PATH), args);
    QByteArray err;
    QDeadlineTimer deadline(30000);
    // The loop gathers standard error until the ready text appears, the 30 s deadline passes, or
    // no new data comes in the remaining time. Any of these ends the loop, and the final contains
    // check tells them apart.
    while (!err.contains(ready) && !deadline.hasExpired() && process.waitForReadyRead(int(deadline.remainingTime())))
        err += process.readAllStandardError();
    return err.contains(ready);
}

} // namespace

TEST_F(CliTest, CtrlCStopsTheRunningCommandWithExit130AndNoOutput)
{
    // The process is started directly instead of through RunIn, because the test needs its pid
    // while it is still running.
    QProcess process;
    process.setProcessEnvironment(cliEnvironment(FDir.path()));
    process.setReadChannel(QProcess::StandardError);
    ASSERT_TRUE(startWaiting(process, { "--data-dir", FDir.path(), "debug", "wait" }, "ready\n"));
    // SIGINT is the signal a terminal's Ctrl+C sends to the program.
    ASSERT_EQ(::kill(static_cast<pid_t>(process.processId()), SIGINT), 0);
    ASSERT_TRUE(process.waitForFinished(30000));
    // A process killed by SIGINT would be a CrashExit. A NormalExit with code 130 shows that the
    // program catches the signal and returns that code itself.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 130);
    EXPECT_TRUE(process.readAllStandardOutput().isEmpty()) << "the line it had written is dropped";
}

TEST_F(CliTest, ASecondCtrlCEndsAnEngineThatDoesNotStop)
{
    QProcess process;
    process.setProcessEnvironment(cliEnvironment(FDir.path()));
    process.setReadChannel(QProcess::StandardError);
    // --ignore-stop keeps the waiting command running after the stop flag is set, so only a second
    // interrupt can end it.
    ASSERT_TRUE(startWaiting(process, { "--data-dir", FDir.path(), "debug", "wait", "--ignore-stop" }, "ready\n"));
    const auto pid = static_cast<pid_t>(process.processId());
    ASSERT_EQ(::kill(pid, SIGINT), 0);
    QByteArray err;
    QDeadlineTimer deadline(30000);
    // The program writes "stopped" to standard error when it handles the first interrupt. The
    // second SIGINT is only sent after that, so it cannot be taken for the first.
    while (
        !err.contains("stopped") && !deadline.hasExpired() && process.waitForReadyRead(int(deadline.remainingTime())))
        err += process.readAllStandardError();
    ASSERT_TRUE(err.contains("stopped")) << "the first Ctrl+C only sets the stop flag";
    ASSERT_EQ(::kill(pid, SIGINT), 0);
    ASSERT_TRUE(process.waitForFinished(30000));
    // Even the forced end returns 130 with nothing on standard output.
    EXPECT_EQ(process.exitCode(), 130);
    EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
}

TEST_F(CliTest, ProgressGoesToATerminalOnly)
{
    // The hidden command counts 200000 steps and reports progress under the caption "Waiting ...".
    const QStringList steps = { "debug", "wait", "--steps", "200000" };
    Result r = Run(steps);
    EXPECT_EQ(r.Exit, 0);
    EXPECT_EQ(r.Out, QByteArray("200000 steps\n"));
    // Standard error is a pipe under QProcess, not a terminal, so progress is off by default.
    EXPECT_TRUE(r.Err.isEmpty()) << "standard error is a pipe here";
    // "never" also gives no progress.
    EXPECT_TRUE(RunIn(FDir.path(), steps, {}, { "QUILLON_CLI_PROGRESS=never" }).Err.isEmpty());

    // "always" forces progress even into a pipe, which makes it visible to the test.
    r = RunIn(FDir.path(), steps, {}, { "QUILLON_CLI_PROGRESS=always" });
    EXPECT_EQ(r.Out, QByteArray("200000 steps\n")) << "progress never reaches standard output";
    // One line that rewrites itself: "\r" + percent + "% " + caption, then blanks that clear it at the end.
    ASSERT_TRUE(r.Err.startsWith("\r0% Waiting ...")) << r.Err.toStdString();
    // The leading "\r" is dropped and the rest is split on "\r", one piece per drawing. For "\r0%
    // Waiting ...\r100% Waiting ...\r<spaces>\r" the pieces are two percent drawings, the blanking
    // piece and a final empty piece.
    const QList<QByteArray> draws = r.Err.mid(1).split('\r');
    // At least one percent drawing, the blanking piece and the empty tail.
    ASSERT_GE(draws.size(), 3);
    EXPECT_EQ(draws.last(), QByteArray()) << "the cursor ends at the start of the cleared line";
    int last = -1;
    qsizetype widest = 0;
    // i + 2 < size leaves out the last two pieces, the blanks and the empty tail, so only percent
    // drawings are checked.
    for (qsizetype i = 0; i + 2 < draws.size(); ++i) {
        // widest is measured before trimming, so any padding a drawing carries counts toward the
        // width that the blanking must cover.
        widest = std::max(widest, draws[i].size());
        const QByteArray draw = draws[i].trimmed();
        ASSERT_TRUE(draw.endsWith("% Waiting ...")) << draw.toStdString();
        // The percent is the number before '%'. It must rise with each drawing, so no percent is
        // drawn twice.
        const int percent = draw.left(draw.indexOf('%')).toInt();
        EXPECT_GT(percent, last) << "redrawn only when the percent changes";
        EXPECT_LE(percent, 100);
        last = percent;
    }
    // The blanking piece is exactly as wide as the widest drawing, so it erases every character
    // that was drawn.
    EXPECT_EQ(draws[draws.size() - 2], QByteArray(widest, ' '));
}

TEST_F(CliTest, HelpAndVersion)
{
    // --version needs no data folder, so none is passed.
    Result r = Run({ "--version" }, false);
    EXPECT_EQ(r.Exit, 0);
    EXPECT_TRUE(r.Out.startsWith("quillon-cli ")) << r.Out.toStdString();
    EXPECT_TRUE(r.Out.endsWith("\n"));

    r = Run({ "--help" }, false);
    EXPECT_EQ(r.Exit, 0);
    for (const char* command : { "codebase", "check", "db", "--data-dir" })
        EXPECT_TRUE(r.Out.contains(command)) << command;
    // Every function's commands are listed under its name, and each of them answers --help.
    const QString functions = r.Out.mid(r.Out.indexOf("\nFunctions:\n"));
    ASSERT_FALSE(functions.isEmpty());
    const QString others = r.Out.left(r.Out.indexOf("\nFunctions:\n"));
    // Each of these commands must be found in the catalog, so it runs a catalog function and is
    // not a general command.
    for (const char* command : { "mw", "iso", "frag", "lib", "comp", "ea", "aaa", "digest", "helix", "motif" })
        EXPECT_NE(Quillon::Logic::TmFuncCatalog::FindCommand(command), nullptr) << command << " runs a function";
    // Catalog entries with no commands are skipped. Every other entry must show its caption as its
    // own line in the function section. Each of its commands must be indented there, must not
    // appear among the general commands, and must answer --help with 0.
    for (const Quillon::Logic::TmFuncDecl& decl : Quillon::Logic::TmFuncCatalog::Items()) {
        if (decl.Commands.isEmpty())
            continue;
        EXPECT_TRUE(functions.contains(" " + decl.Caption + "\n")) << decl.Caption.toStdString();
        for (const QString& command : decl.Commands) {
            EXPECT_TRUE(functions.contains("\n  " + command + " ")) << command.toStdString();
            EXPECT_FALSE(others.contains("\n  " + command + " ")) << command.toStdString() << " outside its function";
            EXPECT_EQ(Run({ command, "--help" }).Exit, 0) << command.toStdString();
        }
    }

    // The hidden debug commands must not appear anywhere in the help.
    EXPECT_FALSE(r.Out.contains("debug")) << "the test hooks stay out of the help";

    r = Run({ "db", "--help" });
    EXPECT_EQ(r.Exit, 0);
    EXPECT_TRUE(r.Out.contains("db path|default|tables"));

    // A command's help is made from its options: the usage line, then each option with its help.
    r = Run({ "group", "import", "--help" });
    EXPECT_EQ(r.Exit, 0);
    EXPECT_TRUE(r.Out.startsWith("Usage: quillon-cli group import --into NAME [--new] [--delimiter D] [--qualifier Q] "
                                 "[--sequence-only] FILE\n"))
        << r.Out.toStdString();
    // Each option line starts with two spaces, then the option and its value name, then two spaces
    // before its help text.
    for (const char* option :
        { "--into NAME  ", "--new  ", "--delimiter D  ", "--qualifier Q  ", "--sequence-only  ", "--help  " })
        EXPECT_TRUE(r.Out.contains(QByteArray("\n  ") + option)) << option;
    r = Run({ "mw", "--help" });
    EXPECT_TRUE(
        r.Out.contains("--element SYMBOL=COUNT  an element row: COUNT atoms of SYMBOL added (may be repeated)\n"));
    // --help wins over an unknown option on the same line, so the answer is the usage text with
    // exit 0.
    r = Run({ "codebase", "--bogus", "--help" });
    EXPECT_EQ(r.Exit, 0) << "a user who asks for help gets it";
    EXPECT_TRUE(r.Out.startsWith("Usage: quillon-cli codebase SEQ\n"));
}

// Output that never reached its file (a full disk, /dev/full) used to exit 0 as if it had been printed.
TEST_F(CliTest, StandardOutputThatCannotBeWrittenEndsTheCommandWithExitOne)
{
    // The first run writes the sample group, so the list and show cases below have output to
    // write.
    ASSERT_EQ(Run({ "group", "list" }).Exit, 0) << "a first start, so the sample group is there";
    // Writing to /dev/full always fails with ENOSPC. Every command here, --help and --version
    // included, must notice and report it.
    for (const QStringList& args : { QStringList { "group", "list" }, QStringList { "group", "show", "Default" },
             QStringList { "db", "default" }, QStringList { "iso", "AG" }, QStringList { "codebase", "AG" },
             QStringList { "--help" }, QStringList { "--version" } }) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const Result r = RunToFile(args, QStringLiteral("/dev/full"));
        EXPECT_EQ(r.Exit, 1);
        // The reason in the message is the system's text for the error.
        EXPECT_EQ(r.Err, QByteArray("Cannot write to standard output: No space left on device\n"));
    }
}

TEST_F(CliTest, UnwritableDataFolderIsAClearErrorNotACrash)
{
    // An ordinary file named afile makes "afile/sub" impossible to create as a folder.
    QFile blocker(FDir.filePath(QStringLiteral("afile")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const Result r = RunIn(blocker.fileName() + QStringLiteral("/sub"), { "db", "tables" });
    // The process must end normally: an error on standard error, while the built-in tables still
    // go to standard output.
    EXPECT_EQ(r.Status, QProcess::NormalExit);
    EXPECT_TRUE(r.Err.startsWith("Error: Cannot create file"));
    EXPECT_TRUE(r.Out.startsWith("tblAmino\t81\n")) << "the built-in tables still serve";
}

namespace {

class CliGroupTest : public CliTest
{
protected:
    // Hides CliTest::Run. Here the second parameter picks another data folder instead of turning
    // --data-dir off.
    Result Run(QStringList args, const QString& dataDir = {})
    {
        return RunIn(dataDir.isEmpty() ? FDir.path() : dataDir, args);
    }

    // Writes bytes to a file in FDir and returns its path for use as an argument.
    QString File(const char* name, const QByteArray& bytes)
    {
        const QString path = FDir.filePath(QLatin1String(name));
        Quillon::Test::WriteBytes(path, bytes);
        return path;
    }

    QString GroupPath(const char* name) const
    {
        // A group named N is stored as SeqGroups/N.Seq in the data folder.
        return FDir.filePath(QStringLiteral("SeqGroups/%1.Seq").arg(QLatin1String(name)));
    }
};

} // namespace

TEST_F(CliGroupTest, ImportShowListAndDeleteAGroup)
{
    Result r = Run({ "group", "list" });
    EXPECT_EQ(r.Exit, 0);
    // The only group in a new folder is the sample group "Default".
    EXPECT_EQ(r.Out, QByteArray("Default\n")) << "a first start writes the sample group";
    r = Run({ "group", "show", "Default" });
    EXPECT_TRUE(r.Out.startsWith("NAME\tSEQUENCE\nAngiotensin II\tH-Asp-Arg-Val-Tyr-Ile-His-Pro-Phe-OH\n"))
        << r.Out.toStdString();

    // The file holds a quoted "A1","AGK" row with CR LF, a three-field row, a blank line, and a
    // quoted name "b,2" that contains the delimiter. With the " qualifier the comma inside the
    // quotes stays in the name. The three-field row and the blank line add nothing, which gives 2.
    const QString pairs = File("pairs.csv", "\"A1\",\"AGK\"\r\n\"x\",\"y\",\"z\"\r\n\r\n\"b,2\",\"H-Gly-OH\"\n");
    r = Run({ "group", "import", pairs, "--into", "Peptides", "--new", "--qualifier", "\"" });
    EXPECT_EQ(r.Exit, 0) << r.Err.toStdString();
    EXPECT_EQ(r.Out, QByteArray("Added 2 sequence(s) to group \"Peptides\".\n"));
    // Importing the same names again adds none. Rows are matched by name, and the skipped count is
    // reported on a second line.
    r = Run({ "group", "import", pairs, "--into", "Peptides", "--qualifier=\"" });
    EXPECT_EQ(r.Out,
        QByteArray("Added 0 sequence(s) to group \"Peptides\".\n"
                   "Skipped 2 sequence(s) whose name the group already holds.\n"));

    // Sequence-only names take the free numbers: 2, 4, 5 beside the group's Seq_1 and Seq_3.
    r = Run({ "group", "import", File("taken.csv", "Seq_1,AAA\nSeq_3,CCC\n"), "--into", "Peptides" });
    EXPECT_EQ(r.Exit, 0);
    // The blank line is skipped, and the three sequences get the free names Seq_2, Seq_4 and
    // Seq_5.
    r = Run({ "group", "import", File("seqs.txt", "KKK\n\nLLL\r\nMMM"), "--into", "Peptides", "--sequence-only" });
    EXPECT_EQ(r.Out, QByteArray("Added 3 sequence(s) to group \"Peptides\".\n"));
    r = Run({ "group", "show", "Peptides" });
    EXPECT_EQ(r.Exit, 0);
    // Rows are sorted by name without regard to case: A1, b,2, then Seq_1 to Seq_5.
    EXPECT_EQ(r.Out,
        QByteArray("NAME\tSEQUENCE\nA1\tAGK\nb,2\tH-Gly-OH\nSeq_1\tAAA\nSeq_2\tKKK\nSeq_3\tCCC\n"
                   "Seq_4\tLLL\nSeq_5\tMMM\n"));

    for (const char* name : { "beta", "Alpha", "Default" })
        ASSERT_EQ(Run({ "group", "import", pairs, "--into", name, "--new" }).Exit, 0);
    r = Run({ "group", "list" });
    // The list also ignores case: "beta" comes before "Default", although a byte order would put
    // 'D' first.
    EXPECT_EQ(r.Out, QByteArray("Alpha\nbeta\nDefault\nPeptides\n"));

    r = Run({ "group", "delete", "beta" });
    EXPECT_EQ(r.Exit, 0) << r.Err.toStdString();
    // Deleting a group removes its file.
    EXPECT_FALSE(QFileInfo::exists(GroupPath("beta")));
    EXPECT_EQ(Run({ "group", "list" }).Out, QByteArray("Alpha\nDefault\nPeptides\n"));
}

TEST_F(CliGroupTest, DelimitersByNameOrCharacter)
{
    struct Case
    {
        QStringList Options;
        QByteArray File;
    };
    // Each case must keep n1 as the only entry. In the first five cases the second row uses a
    // different separator from the chosen one, so it never splits into two fields. Comma is the
    // default, "tab" and "space" name characters, and "::" is a delimiter of two characters.
    const Case cases[] = {
        { {}, "n1,AGK\nn2;GG\n" },
        { { "--delimiter", "tab" }, "n1\tAGK\nn2 GG\n" },
        { { "--delimiter", "space" }, "n1 AGK\nn2\tGG\n" },
        { { "--delimiter", ";" }, "n1;AGK\nn2,GG\n" },
        { { "--delimiter=::" }, "n1::AGK\nn2:GG\n" },
        { { "--delimiter", "|", "--qualifier", "'" }, "'n1'|'AGK'\nn2|GG\n" },
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Options.join(u' ').toStdString());
        // Each case gets its own group, G1 to G6, so --new never meets an existing group. in.txt
        // is rewritten for every case.
        const QString group = QStringLiteral("G%1").arg(++i);
        const Result r
            = Run(QStringList { "group", "import", File("in.txt", c.File), "--into", group, "--new" } + c.Options);
        EXPECT_EQ(r.Exit, 0) << r.Err.toStdString();
        EXPECT_EQ(Run({ "group", "show", group }).Out, QByteArray("NAME\tSEQUENCE\nn1\tAGK\n"));
    }
}

TEST_F(CliGroupTest, RefusalsSayWhyAndWriteNothing)
{
    const QString pairs = File("pairs.csv", "A1,AGK\n");
    struct Case
    {
        QStringList Args;
        int Exit;
        QByteArray Err;
    };
    // Each refusal exits 1 with its own message. The cases are a missing group without --new, a
    // name holding ". / :", an empty name, a missing input file, an input of only whitespace, an
    // unknown group to show, deleting Default, and an unknown group to delete.
    const Case cases[] = {
        { { "group", "import", pairs, "--into", "Nope" }, 1, "Sequence group file: Nope not found.\n" },
        { { "group", "import", pairs, "--into", "a.b/c:", "--new" }, 1, ". / :  Can Not Be Used In File Name. \n" },
        { { "group", "import", pairs, "--into", "", "--new" }, 1, "File Name Can Not Be Empty. \n" },
        { { "group", "import", FDir.filePath("missing.csv"), "--into", "G", "--new" }, 1, "File Does Not Exist\n" },
        { { "group", "import", File("blank.csv", " \r\n\t"), "--into", "G", "--new" }, 1, "File is empty\n" },
        { { "group", "show", "Nope" }, 1, "Sequence group file: Nope not found.\n" },
        { { "group", "delete", "Default" }, 1, "Default sequence group should not be deleted?\n" },
        { { "group", "delete", "Nope" }, 1, "Sequence group file: Nope not found.\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Args.join(u' ').toStdString());
        const Result r = Run(c.Args);
        EXPECT_EQ(r.Exit, c.Exit);
        EXPECT_TRUE(r.Out.isEmpty());
        EXPECT_EQ(r.Err, c.Err);
    }
    // No refusal may create a group file, so only the sample group remains.
    EXPECT_EQ(QDir(FDir.filePath("SeqGroups")).entryList(QDir::Files), QStringList { "Default.Seq" })
        << "only the sample group";

    // These are usage errors: no subcommand, no --into, an empty --delimiter, an unknown option,
    // show with no name, and an unknown subcommand. Each gives exit 2 and nothing on standard
    // output.
    for (const QStringList& args : { QStringList { "group" }, QStringList { "group", "import", pairs },
             QStringList { "group", "import", pairs, "--into", "G", "--delimiter", "" },
             QStringList { "group", "import", pairs, "--into", "G", "--bogus" }, QStringList { "group", "show" },
             QStringList { "group", "rename", "a" } }) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const Result r = Run(args);
        EXPECT_EQ(r.Exit, 2);
        EXPECT_TRUE(r.Out.isEmpty());
    }
    // An empty delimiter is a usage error, and its message comes first on standard error.
    EXPECT_TRUE(Run({ "group", "import", pairs, "--into", "G", "--delimiter", "" })
                    .Err.startsWith("Select or enter a delimiter.\n"));
}

TEST_F(CliGroupTest, DefaultIsNeverDeleted)
{
    ASSERT_EQ(Run({ "group", "import", File("pairs.csv", "A1,AGK\n"), "--into", "Default", "--new" }).Exit, 0);
    // The file's bytes are taken before the refused delete so that any change to the file at all
    // is caught.
    const QByteArray before = Quillon::Test::ReadBytes(GroupPath("Default"));
    EXPECT_EQ(Run({ "group", "delete", "Default" }).Exit, 1);
    EXPECT_EQ(Quillon::Test::ReadBytes(GroupPath("Default")), before);
}

TEST_F(CliGroupTest, AMissingDataFolderIsAClearErrorForEveryGroupCommand)
{
    // The data folder "afile/sub" cannot be created because afile is an ordinary file.
    const QString blocker = File("afile", "x");
    const QString pairs = File("pairs.csv", "A1,AGK\n");
    for (const QStringList& args : { QStringList { "group", "list" }, QStringList { "group", "show", "Default" },
             QStringList { "group", "import", pairs, "--into", "G", "--new" },
             QStringList { "group", "delete", "G" } }) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const Result r = Run(args, blocker + QStringLiteral("/sub"));
        EXPECT_EQ(r.Exit, 1);
        EXPECT_TRUE(r.Out.isEmpty());
        // Each group command must stop at creating its folder, with exit 1 and the quoted folder
        // name in the message.
        EXPECT_TRUE(r.Err.startsWith("Cannot create folder \"")) << r.Err.toStdString();
    }
    // The failed attempts must leave the file that blocks the folder untouched.
    EXPECT_EQ(Quillon::Test::ReadBytes(blocker), "x");
}

TEST_F(CliGroupTest, BackupAndRecoverCopyAsTheMenuCommandsDo)
{
    const QString db = FDir.filePath(QStringLiteral("Quillon.DB"));
    // A stale backup shows whether the backup command replaces an existing file.
    Quillon::Test::WriteBytes(db + QStringLiteral(".BAK"), "older backup");
    Result r = Run({ "db", "backup" });
    EXPECT_EQ(r.Exit, 0);
    EXPECT_EQ(r.Out, QByteArray("Database has been backed up as Quillon.DB.BAK.\n"));
    EXPECT_TRUE(r.Err.isEmpty());
    // The command opened the database first, which built it, so this is the good database.
    const QByteArray good = Quillon::Test::ReadBytes(db);
    ASSERT_FALSE(good.isEmpty()) << "the database was built when the command opened it";
    EXPECT_EQ(Quillon::Test::ReadBytes(db + QStringLiteral(".BAK")), good) << "the older backup is replaced";

    // A damaged file is reported when the database opens and left as it is, kept as .OLD, and the backup
    // takes its place.
    Quillon::Test::WriteBytes(db, "corrupted");
    r = Run({ "db", "recover" });
    EXPECT_EQ(r.Exit, 0) << r.Err.toStdString();
    EXPECT_EQ(r.Out, QByteArray("Database recovery succeeded.\n"));
    EXPECT_TRUE(r.Err.startsWith("Warning: The reference database file")) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.contains("The file holds no database document."));
    // The recovery's confirmation is answered inside the program, so its question never reaches
    // the user.
    EXPECT_FALSE(r.Err.contains("Proceed?")) << "the confirmation is answered, not printed";
    EXPECT_EQ(Quillon::Test::ReadBytes(db), good) << "and the database was not written back over it";
    EXPECT_EQ(Quillon::Test::ReadBytes(db + QStringLiteral(".OLD")), QByteArray("corrupted"));

    // Without a backup the current file is still kept as .OLD first.
    QFile::remove(db + QStringLiteral(".BAK"));
    QFile::remove(db + QStringLiteral(".OLD"));
    r = Run({ "db", "recover" });
    EXPECT_EQ(r.Exit, 1);
    EXPECT_TRUE(r.Out.isEmpty());
    EXPECT_EQ(r.Err,
        QByteArray("An error occured in recovery process. Check to see if you have write permission to the program "
                   "folder.\n"));
    EXPECT_EQ(Quillon::Test::ReadBytes(db + QStringLiteral(".OLD")), good);
    EXPECT_EQ(Quillon::Test::ReadBytes(db), good);

    // A data folder that cannot hold the file stops before anything is copied.
    const QString blocker = File("afile", "x");
    // In a data folder that cannot be created, recover ends before it copies anything, and the
    // last line of standard error says so.
    r = Run({ "db", "recover" }, blocker + QStringLiteral("/sub"));
    EXPECT_EQ(r.Exit, 1);
    EXPECT_TRUE(r.Err.endsWith(
        "Recovery stopped: the database file could not be kept as Quillon.DB.OLD; nothing was changed.\n"))
        << r.Err.toStdString();

    // The db help must describe recover and how its confirmation is answered.
    r = Run({ "db", "--help" });
    EXPECT_TRUE(r.Out.contains("recover")) << r.Out.toStdString();
    EXPECT_TRUE(r.Out.contains("confirmation is answered with OK"));
}

TEST_F(CliGroupTest, AScriptBuildsAGroupWithAddAndRemove)
{
    // A seed row makes the group; removing it leaves an empty group for the adds.
    ASSERT_EQ(Run({ "group", "import", File("seed.txt", "Seed,GG\n"), "--into", "Built", "--new" }).Exit, 0);
    EXPECT_EQ(Run({ "group", "remove", "Built", "Seed" }).Exit, 0);
    EXPECT_EQ(Run({ "group", "add", "Built", "Dipeptide", "H-Ala-Gly-OH" }).Exit, 0);
    // The sequence " [CAC] " is stored trimmed, as "[CAC]".
    EXPECT_EQ(Run({ "group", "add", "Built", "Cyclic", " [CAC] " }).Exit, 0);
    Result r = Run({ "group", "show", "Built" });
    EXPECT_EQ(r.Out, QByteArray("NAME\tSEQUENCE\nCyclic\t[CAC]\nDipeptide\tH-Ala-Gly-OH\n"))
        << "a group lists its names sorted";

    struct Case
    {
        QStringList Args;
        int Exit;
        const char* Err;
    };
    // The refusals are a name already present, a blank name, a blank sequence, an unbalanced
    // sequence, an unknown group, and a remove whose name matches only when case is ignored, since
    // names are compared with case. A missing sequence argument is a usage error with exit 2.
    const Case refusals[] = {
        { { "group", "add", "Built", "Dipeptide", "GG" }, 1, "The entry is already in the database.\n" },
        { { "group", "add", "Built", " ", "GG" }, 1, "Sequence Name is empty.\n" },
        { { "group", "add", "Built", "New", " " }, 1, "Sequence is empty.\n" },
        { { "group", "add", "Built", "New", "Lys(Boc" }, 1, "Count Of \"(\" Is Not Equal To \")\".\n" },
        { { "group", "add", "Missing", "New", "GG" }, 1, "Sequence group file: Missing not found.\n" },
        { { "group", "remove", "Built", "dipeptide" }, 1, "The entry is not in the database.\n" },
        { { "group", "add", "Built", "New" }, 2, nullptr },
    };
    const QByteArray before = Quillon::Test::ReadBytes(GroupPath("Built"));
    for (const Case& c : refusals) {
        SCOPED_TRACE(c.Args.join(u' ').toStdString());
        r = Run(c.Args);
        EXPECT_EQ(r.Exit, c.Exit);
        EXPECT_TRUE(r.Out.isEmpty());
        // A null Err only skips the check of standard error's text; standard output must still be
        // empty.
        if (c.Err) {
            EXPECT_EQ(r.Err, QByteArray(c.Err));
        }
    }
    // None of the refused edits may change a byte of the group file.
    EXPECT_EQ(Quillon::Test::ReadBytes(GroupPath("Built")), before) << "a refused edit writes nothing";

    EXPECT_EQ(Run({ "group", "remove", "Built", "Dipeptide" }).Exit, 0);
    EXPECT_EQ(Run({ "group", "show", "Built" }).Out, QByteArray("NAME\tSEQUENCE\nCyclic\t[CAC]\n"));
}

namespace {

/** A tmpfs of a given size mounted for the test's lifetime; Mounted() tells why not when it cannot be had. */
class SmallFileSystem
{
public:
    // Mounting needs root, so other users get only a reason and the test skips. The tmpfs is
    // mounted over the object's own temporary folder.
    explicit SmallFileSystem(const char* size)
    {
        if (::geteuid() != 0) {
            FWhyNot = "mounting a file system needs root";
            return;
        }
        const QByteArray options = QByteArray("size=") + size;
        // options limits the tmpfs to the given size, for example "size=256k".
        if (::mount("tmpfs", FDir.path().toLocal8Bit().constData(), "tmpfs", 0, options.constData()) != 0) {
            FWhyNot = std::string("a tmpfs cannot be mounted here: ") + std::strerror(errno);
            return;
        }
        FMounted = true;
    }
    ~SmallFileSystem()
    {
        // MNT_DETACH detaches the mount even while it is busy. The destructor body runs before the
        // FDir member is destroyed, so the folder is unmounted before the temporary folder is
        // removed.
        if (FMounted)
            ::umount2(FDir.path().toLocal8Bit().constData(), MNT_DETACH);
    }
    // Copying is deleted, so no second object can unmount the same folder.
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    [[nodiscard]] bool Mounted() const { return FMounted; }
    [[nodiscard]] const std::string& WhyNot() const { return FWhyNot; }
    [[nodiscard]] QString Path() const { return FDir.path(); }

    /** Fills the file system, then frees iFree bytes again. */
    void Fill(qint64 iFree) const
    {
        // The file is opened for appending, so a later call continues the same file and fills the
        // file system again.
        QFile fill(FDir.filePath(QStringLiteral("fill")));
        // Unbuffered makes each write reach the file system at once, so the first short write
        // marks the point where the file system is full.
        ASSERT_TRUE(fill.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered));
        const QByteArray block(1024, '\0');
        // Writes 1 KB blocks until one is cut short, which leaves the file system full.
        while (fill.write(block) == block.size()) { }
        fill.close();
        // Shrinking the file frees iFree bytes, for example 8192 for 8 KB free. std::max keeps the
        // new size from going below zero.
        ASSERT_TRUE(fill.resize(std::max<qint64>(0, fill.size() - iFree)));
    }

private:
    QTemporaryDir FDir;
    bool FMounted = false;
    std::string FWhyNot;
};

// Builds count rows name1,... with one sequence of 12 three-letter residues each. 100 rows make a
// group file larger than 8192 bytes, which is checked below.
QByteArray pairLines(int count)
{
    QByteArray text;
    for (int i = 1; i <= count; ++i)
        text += "name" + QByteArray::number(i) + ",H-Ala-Gly-Lys-Ala-Gly-Lys-Ala-Gly-Lys-Ala-Gly-Lys-OH\n";
    return text;
}

} // namespace

// On a full disk small group files used to become empty (or lose their last rows) while the command
// reported success: a real small file system shows that every write now fails and keeps the old file.
TEST_F(CliGroupTest, OnAFullFileSystemGroupWritesFailAndKeepTheOldFiles)
{
    // A 256 KB tmpfs is small enough to fill quickly.
    const SmallFileSystem fs("256k");
    if (!fs.Mounted())
        GTEST_SKIP() << fs.WhyNot();
    // Only the data folder is on the tmpfs. The input files stay in FDir, so they can still be
    // written after the tmpfs is full.
    const QString data = fs.Path() + QStringLiteral("/data");
    ASSERT_EQ(Run({ "group", "import", File("small.csv", pairLines(10)), "--into", "P", "--new" }, data).Exit, 0);
    ASSERT_EQ(Run({ "group", "import", File("big.csv", pairLines(100)), "--into", "Big", "--new" }, data).Exit, 0);
    const QString groups = data + QStringLiteral("/SeqGroups/");
    const QByteArray small = Quillon::Test::ReadBytes(groups + QStringLiteral("P.Seq"));
    const QByteArray big = Quillon::Test::ReadBytes(groups + QStringLiteral("Big.Seq"));
    // The large group must exceed the 8 KB left free, or the first failure below would not happen.
    ASSERT_GT(big.size(), 8192);

    // 8 KB free: the large group does not fit.
    fs.Fill(8192);
    // Adding one row rewrites the whole group, which needs more than the free 8 KB, so the add
    // fails with the system's reason and leaves the old bytes.
    Result r = Run({ "group", "add", "Big", "x", "AGK" }, data);
    EXPECT_EQ(r.Exit, 1);
    EXPECT_TRUE(r.Err.contains("No space left on device")) << r.Err.toStdString();
    EXPECT_EQ(Quillon::Test::ReadBytes(groups + QStringLiteral("Big.Seq")), big);

    // Nothing free: the small group and a new one fail too.
    fs.Fill(0);
    // With no space free, even the small group's rewrite fails and keeps its old content.
    r = Run({ "group", "add", "P", "x", "AGK" }, data);
    EXPECT_EQ(r.Exit, 1);
    EXPECT_TRUE(r.Err.contains("No space left on device")) << r.Err.toStdString();
    EXPECT_EQ(Quillon::Test::ReadBytes(groups + QStringLiteral("P.Seq")), small);
    // A new group that cannot be written must leave no file and print no "Added" line.
    r = Run({ "group", "import", File("small.csv", pairLines(10)), "--into", "Q", "--new" }, data);
    EXPECT_EQ(r.Exit, 1);
    EXPECT_TRUE(r.Out.isEmpty()) << r.Out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(groups + QStringLiteral("Q.Seq")));
    // Output redirected to a file on the full tmpfs must fail as a write to standard output.
    r = RunIn(data, { "group", "show", "Big" }, {}, {}, fs.Path() + QStringLiteral("/shown.txt"));
    EXPECT_EQ(r.Exit, 1);
    EXPECT_TRUE(r.Err.contains("Cannot write to standard output")) << r.Err.toStdString();
    // Failed writes must not leave a partial or temporary file beside the groups.
    EXPECT_EQ(QDir(groups).entryList(QDir::Files), (QStringList { "Big.Seq", "Default.Seq", "P.Seq" }))
        << "no temporary file is left behind";

    // The database that cannot be built says why, in the system's words.
    r = Run({ "db", "tables" }, data);
    // The message quotes the database file name and then gives the system's reason for the error.
    EXPECT_TRUE(r.Err.contains("Quillon.DB\". No space left on device")) << r.Err.toStdString();
    EXPECT_FALSE(r.Err.contains("Unknown error"));
}

namespace {

/** Runs shell scripts at the same time, each with CLI naming quillon-cli, and waits for all of them. */
void runTogether(const QString& testFolder, const QStringList& scripts)
{
    // Every script starts before any is waited on, so they all run at once. unique_ptr keeps each
    // QProcess at a fixed address inside the vector.
    std::vector<std::unique_ptr<QProcess>> processes;
    for (const QString& script : scripts) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = cliEnvironment(testFolder);
        // CLI gives the scripts the program's path, so they can call it as "$CLI".
        env.insert(QStringLiteral("CLI"), QStringLiteral(QUILLON_CLI_PATH));
        process->setProcessEnvironment(env);
        process->start(QStringLiteral("/bin/sh"), { QStringLiteral("-c"), script });
        processes.push_back(std::move(process));
    }
    for (const auto& process : processes) {
        EXPECT_TRUE(process->waitForFinished(120000));
        // A script returns 0 only if every call in it returned 0, because each loop ends with exit
        // 1 on the first failed call.
        EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
    }
}

} // namespace

// Two scripts adding to one group at the same time used to keep only some of their rows, every call
// reporting success: each write now holds the group's lock and starts from the file as it is.
TEST_F(CliGroupTest, TwoProgramsWritingOneGroupAtOnceKeepEveryRow)
{
    ASSERT_EQ(Run({ "group", "import", File("seed.csv", "seed,AG\n"), "--into", "P", "--new" }).Exit, 0);
    const QString data = FDir.path();
    // The two scripts add 100 rows each, named x1 to x100 and y1 to y100, so no name repeats and
    // no add may be refused.
    runTogether(data,
        { QStringLiteral("for i in $(seq 100); do \"$CLI\" --data-dir '%1' group add P x$i AGK || exit 1; done")
                .arg(data),
            QStringLiteral("for i in $(seq 100); do \"$CLI\" --data-dir '%1' group add P y$i GGK || exit 1; done")
                .arg(data) });
    Result r = Run({ "group", "show", "P" });
    // 202 lines: the header, the seed row and the 200 added rows.
    EXPECT_EQ(r.Out.count('\n'), 1 + 1 + 200) << "header, seed and both scripts' rows";

    QByteArray first;
    QByteArray second;
    // Two imports of 1000 rows each, with distinct m and k names.
    for (int i = 0; i < 1000; ++i) {
        first += "m" + QByteArray::number(i) + ",AGK\n";
        second += "k" + QByteArray::number(i) + ",AGK\n";
    }
    runTogether(data,
        { QStringLiteral("\"$CLI\" --data-dir '%1' group import '%2' --into P").arg(data, File("m.csv", first)),
            QStringLiteral("\"$CLI\" --data-dir '%1' group import '%2' --into P").arg(data, File("k.csv", second)) });
    r = Run({ "group", "show", "P" });
    // The earlier 202 lines plus the 2000 imported rows.
    EXPECT_EQ(r.Out.count('\n'), 1 + 1 + 200 + 2000);
}

// Programs started at once on a new data folder each wrote the sample group, over rows another had added.
TEST_F(CliGroupTest, ProgramsStartingAtOnceOnANewDataFolderWriteTheSampleGroupOnce)
{
    // "fresh" does not exist yet, so each of the four scripts finds a new data folder.
    const QString data = FDir.filePath(QStringLiteral("fresh"));
    QStringList scripts;
    // Every script adds its own row to Default, which it must first create as the sample group.
    for (int i = 1; i <= 4; ++i)
        scripts << QStringLiteral("\"$CLI\" --data-dir '%1' group add Default mine%2 AGK").arg(data).arg(i);
    runTogether(FDir.path(), scripts);
    const Result r = Run({ "group", "show", "Default" }, data);
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(r.Out.contains("\nmine" + QByteArray::number(i) + "\tAGK\n")) << r.Out.toStdString();
    // 11 lines: the header, the six sample rows written once, and the four added rows.
    EXPECT_EQ(r.Out.count('\n'), 1 + 6 + 4) << "the six sample sequences once, and every added row";
}

// Ctrl+C during an import (or an add to a large group) used to exit 130 after the rows had been written.
// Now a stop before the write leaves the files as they were; once the write began it completes and is reported.
TEST_F(CliGroupTest, CtrlCBeforeTheWriteWritesNothingAndAfterItTheWriteIsReported)
{
    QByteArray rows;
    for (int i = 0; i < 3000; ++i)
        rows += "n" + QByteArray::number(i) + ",AGK\n";
    const QString big = File("big.csv", rows);
    // Group P is filled with 3000 rows before the cases run.
    ASSERT_EQ(Run({ "group", "import", big, "--into", "P", "--new" }).Exit, 0);
    const QByteArray before = Quillon::Test::ReadBytes(GroupPath("P"));

    struct Case
    {
        QStringList Command;
        const char* When;
        int Exit;
        const char* Out;
        const char* ChangedGroup; // the group that holds the write afterwards, or none
    };
    // "before-write" cases must exit 130 and leave every file as it was. "after-write" cases must
    // complete their write and report it as a normal success.
    const Case cases[] = {
        { { "group", "import", big, "--into", "Q", "--new" }, "before-write", 130, "", nullptr },
        { { "group", "add", "P", "x", "AGK" }, "before-write", 130, "", nullptr },
        { { "group", "import", File("more.csv", "more,AGK\n" + rows), "--into", "P" }, "before-write", 130, "",
            nullptr },
        { { "group", "add", "P", "x", "AGK" }, "after-write", 0, "", "P" },
        { { "group", "import", big, "--into", "Q", "--new" }, "after-write", 0,
            "Added 3000 sequence(s) to group \"Q\".\n", "Q" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((QLatin1String(c.When) + u' ' + c.Command.join(u' ')).toStdString());
        // The debug command runs the command after "--" and stops it at the named point. The "--"
        // keeps the command's own options from being read as options of the debug command.
        const Result r = Run(QStringList { "debug", "interrupt", QLatin1String(c.When), "--" } + c.Command);
        EXPECT_EQ(r.Status, QProcess::NormalExit);
        EXPECT_EQ(r.Exit, c.Exit) << r.Err.toStdString();
        EXPECT_EQ(r.Out, QByteArray(c.Out));
        // Only cases without a changed group check that P is unchanged and that Q does not exist.
        if (c.ChangedGroup == nullptr) {
            EXPECT_EQ(Quillon::Test::ReadBytes(GroupPath("P")), before);
            EXPECT_FALSE(QFileInfo::exists(GroupPath("Q")));
        }
    }
    // P holds the row added by the after-write case.
    EXPECT_TRUE(Run({ "group", "show", "P" }).Out.contains("\nx\tAGK\n"));
    // 3001 lines: the header and the 3000 imported rows in Q.
    EXPECT_EQ(Run({ "group", "show", "Q" }).Out.count('\n'), 3001);
}

// A name " sp " reported Added ... to group " sp " while the file was sp.Seq; a name with a line break made
// a file that the list printed as two lines; a file whose name is not UTF-8 vanished from the list.
TEST_F(CliGroupTest, GroupNamesAreTrimmedControlCharactersRefusedAndUndecodableFilesNamed)
{
    const QString pairs = File("pairs.csv", "A1,AGK\n");
    // The spaces around " sp " are trimmed, so both the report and the file use "sp".
    Result r = Run({ "group", "import", pairs, "--into", " sp ", "--new" });
    EXPECT_EQ(r.Exit, 0) << r.Err.toStdString();
    EXPECT_EQ(r.Out, QByteArray("Added 1 sequence(s) to group \"sp\".\n"));
    EXPECT_TRUE(QFileInfo::exists(GroupPath("sp")));
    EXPECT_EQ(Run({ "group", "add", " sp ", "B2", "GG" }).Exit, 0);
    // Any surrounding spaces in a name given to add or show are trimmed, so they reach the same
    // group.
    EXPECT_EQ(Run({ "group", "show", "sp  " }).Out, QByteArray("NAME\tSEQUENCE\nA1\tAGK\nB2\tGG\n"));

    // A line break, a tab and a carriage return in a group name are each refused by import, add
    // and show, with exit 1.
    for (const QStringList& args : { QStringList { "group", "import", pairs, "--into", "two\nlines", "--new" },
             QStringList { "group", "add", "tab\there", "x", "GG" }, QStringList { "group", "show", "a\rb" } }) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        r = Run(args);
        EXPECT_EQ(r.Exit, 1);
        EXPECT_EQ(r.Err, QByteArray("A sequence group name cannot hold control characters (line breaks, tabs).\n"));
    }
    // The refused names must create no group file.
    EXPECT_EQ(QDir(FDir.filePath("SeqGroups")).entryList(QDir::Files), (QStringList { "Default.Seq", "sp.Seq" }));

    // "caf" and a Latin-1 e acute: not UTF-8.
    const QByteArray latin1 = QFile::encodeName(FDir.filePath("SeqGroups/")) + "caf\xe9.Seq";
    std::FILE* made = std::fopen(latin1.constData(), "w");
    ASSERT_NE(made, nullptr);
    std::fclose(made);
    r = Run({ "group", "list" });
    EXPECT_EQ(r.Exit, 0);
    EXPECT_EQ(r.Out, QByteArray("Default\nsp\n"));
    // The list still succeeds and leaves the file out. Standard error names the file, with the raw
    // byte written as an escape.
    EXPECT_EQ(r.Err, QByteArray("Group file with a name that is not UTF-8 (rename it to use it): caf\\xe9.Seq\n"));
}
