#include "base/FuncDecl.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Result
{
    int Exit = -1;
    QByteArray Out;
    QByteArray Err;
};

class CliTest : public ::testing::Test
{
protected:
    Result Run(QStringList args, bool withDataDir = true)
    {
        if (withDataDir)
            args = QStringList {"--data-dir", FDir.path()} + args;
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QUILLON_DATA_DIR"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(QUILLON_CLI_PATH), args);
        EXPECT_TRUE(process.waitForFinished(30000));
        return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
    }

    QTemporaryDir FDir;
};

} // namespace

TEST_F(CliTest, CodeBaseOfSequences)
{
    struct Case
    {
        const char* Seq;
        const char* Expected;
    };
    for (const Case& c : {Case {"Ac-AGK-NH2", "3\n"}, Case {"AGK", "1\n"}, Case {"H-Ala-Gly-OH", "3\n"}, Case {"", "1\n"}}) {
        SCOPED_TRACE(c.Seq);
        const Result r = Run({"codebase", QLatin1String(c.Seq)});
        EXPECT_EQ(r.Exit, 0);
        EXPECT_EQ(r.Out, QByteArray(c.Expected));
    }
}

TEST_F(CliTest, CheckReportsBracketProblemsOnStandardError)
{
    Result r = Run({"check", "H-Lys(Boc)-OH"});
    EXPECT_EQ(r.Exit, 0);
    EXPECT_TRUE(r.Out.isEmpty());
    EXPECT_TRUE(r.Err.isEmpty());

    r = Run({"check", "K(<[A"});
    EXPECT_EQ(r.Exit, 1);
    EXPECT_TRUE(r.Out.isEmpty());
    EXPECT_EQ(r.Err, QByteArray("Count Of \"(\" Is Not Equal To \")\".\n"
                                "Count Of \"[\" Is Not Equal To \"]\".\n"
                                "Count Of \"<\" Is Not Equal To \">\".\n"));
}

TEST_F(CliTest, SequenceCommandsPrintWhatTheCoreReturns)
{
    struct Case
    {
        QStringList Args;
        const char* Out;
    };
    const Case cases[] = {
        {{"stack", "Boc-Lys(Fmoc)-OMe"}, "Boc\t1\nLys\t1\nFmoc\t1\nOMe\t1\n"},
        {{"convert", "--to", "1", "H-Ala-Gly-Lys-OH"}, "AGK\n"},
        {{"convert", "--to", "3", "K(AG)"}, "H-Lys(Ala-Gly-OH)\n"},
        {{"formula", "H-Ala-Gly-OH"}, "C\t5\nH\t10\nN\t2\nO\t3\n"},
        {{"formula", "[Cys-Cys]"}, "C\t6\nH\t10\nN\t2\nO\t3\nS\t2\n"},
        {{"linear", "H-Cys(Acm)-Gly-OH*DCHA"}, "H-Cys-Gly-OH\n"},
        {{"tokens", "H-Gly-D-Ala-Lys(Boc)-OH"}, "Gly\nD-Ala\nLys\n"},
        {{"bridges", "[CA[KAE]C]"}, "amide\t1\ndisulfide\t1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Args.join(u' ').toStdString());
        const Result r = Run(c.Args);
        EXPECT_EQ(r.Exit, 0) << r.Err.toStdString();
        EXPECT_EQ(r.Out, QByteArray(c.Out));
    }
}

TEST_F(CliTest, SequenceCommandsReportErrorsOnStandardErrorOnly)
{
    struct Case
    {
        QStringList Args;
        const char* Err;
    };
    const Case cases[] = {
        {{"linear", "Lys(Boc"}, "Unbalanced enclosing character count: Lys(Boc\n"},
        {{"stack", "[CA"}, "Unbalanced enclosing character count: [CA\n"},
        {{"formula", "H-Ala-Xyz-OH"}, "Residue : 'Xyz' is not in Amino Acid or Fragment database.\n"},
        {{"linear", "(A)99999999999"}, "'99999999999' is not a valid integer value\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Args.join(u' ').toStdString());
        const Result r = Run(c.Args);
        EXPECT_EQ(r.Exit, 1);
        EXPECT_TRUE(r.Out.isEmpty());
        EXPECT_EQ(r.Err, QByteArray(c.Err));
    }
    EXPECT_EQ(Run({"convert", "--to", "2", "AGK"}).Exit, 2);
}

TEST_F(CliTest, MolecularWeightAsTheWindowShowsIt)
{
    struct Case
    {
        QStringList Args;
        const char* Out;
    };
    const Case cases[] = {
        {{"mw", "H-Ala-Gly-OH"}, "  146.1455\n"},
        {{"mw", "Boc"}, "Add On :   100.1173\n"},
        {{"mw", "--element", "Na=1"}, "   22.9898\n"},
        {{"mw", "H-Cys-Cys-OH", "--bridge", "disulfide=1"}, "  222.2764\n"},
        {{"mw", "[Cys-Cys]", "--bridge", "disulfide=2"}, "  220.2605\n"},
        {{"mw", " H-Ala- Gly-OH\t"}, "  146.1455\n"},
        {{"mw", "AG", "Boc"}, "AG\t  146.1455\nBoc\tAdd On :   100.1173\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Args.join(u' ').toStdString());
        const Result r = Run(c.Args);
        EXPECT_EQ(r.Exit, 0) << r.Err.toStdString();
        EXPECT_EQ(r.Out, QByteArray(c.Out));
    }
}

TEST_F(CliTest, MolecularWeightOfRowsAndOfAListOnStandardInput)
{
    const QString rows = FDir.filePath(QStringLiteral("rows.txt"));
    Quillon::Test::WriteBytes(rows, "Ala\t1\r\nGly\t1\r\n\r\n");
    Result r = Run({"mw", "--rows", rows});
    EXPECT_EQ(r.Out, QByteArray("  146.1455\n"));

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QUILLON_DATA_DIR"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(QUILLON_CLI_PATH), {"--data-dir", FDir.path(), "mw", "-"});
    process.write("AG\nglycine\tG\n\nbad\tK(Boc\n");
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 1) << "one sequence failed";
    EXPECT_EQ(process.readAllStandardOutput(), QByteArray("AG\t  146.1455\nglycine\t   75.0670\n"));
    EXPECT_EQ(process.readAllStandardError(), QByteArray("bad: Count Of \"(\" Is Not Equal To \")\".\n"));
}

TEST_F(CliTest, MolecularWeightInputErrorsGoToStandardError)
{
    Result r = Run({"mw", "H-Ala-Xyz-OH", "--element", "Qq=x"});
    EXPECT_EQ(r.Exit, 1);
    EXPECT_TRUE(r.Out.isEmpty());
    EXPECT_EQ(r.Err, QByteArray("Section: Residues\nRow 2: \"Xyz\" is not in Amino Acid or Fragment database.\n\n"
                                "Section: Exceptions\nRow 1 Element \"Qq\" is not in Element database.\n"
                                "Row 1 Count: \"x\" Is Not Integer.\n"));
    r = Run({"mw", "AG", "--bridge", "amide=0"});
    EXPECT_EQ(r.Err, QByteArray("Section: Bridge\nAmide Bridge Count: Is Not Positive Integer\n"));
    EXPECT_EQ(Run({"mw"}).Exit, 2);
    EXPECT_EQ(Run({"mw", "--bridge", "loop=1", "AG"}).Exit, 2);
    r = Run({"mw", "Ala)-(Gly"});
    EXPECT_EQ(r.Exit, 1);
    EXPECT_EQ(r.Err, QByteArray("Unbalanced enclosing character count: Ala)-(Gly\n"));
}

TEST_F(CliTest, DbTablesOnAnEmptyFolderCreatesTheDatabase)
{
    const Result r = Run({"db", "tables"});
    EXPECT_EQ(r.Exit, 0);
    EXPECT_EQ(r.Out, QByteArray("tblAmino\t81\ntblDigest\t18\ntblElement\t84\ntbl321\t20\ntblDeriv\t36\ntblFrag\t56\ntblOpt\t8\n"));
    EXPECT_TRUE(QFileInfo(FDir.filePath(QStringLiteral("Quillon.DB"))).isFile());
    EXPECT_TRUE(QFileInfo(FDir.filePath(QStringLiteral("SeqGroups"))).isDir());
}

TEST_F(CliTest, DbDefaultPrintsTheBuiltInDocumentByteForByte)
{
    const Result r = Run({"db", "default"});
    EXPECT_EQ(r.Exit, 0);
    EXPECT_EQ(r.Out, Quillon::Database::TmAEDB::DefaultDocument().toUtf8());
    EXPECT_TRUE(r.Out.startsWith("<Qlon_Database Name=\"Quillon60\">\r\n"));
}

TEST_F(CliTest, DbPathNamesTheFileInTheDataFolder)
{
    const Result r = Run({"db", "path"});
    EXPECT_EQ(r.Exit, 0);
    EXPECT_EQ(r.Out, (QDir(FDir.path()).absolutePath() + QStringLiteral("/Quillon.DB\n")).toUtf8());
}

TEST_F(CliTest, UsageErrorsExitWithTwoAndPrintNothingOnStandardOutput)
{
    for (const QStringList& args : {QStringList {"nonsense"}, QStringList {"codebase"}, QStringList {"db", "nothing"},
                                    QStringList {"--bogus", "db", "path"}, QStringList {}}) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const Result r = Run(args);
        EXPECT_EQ(r.Exit, 2);
        EXPECT_TRUE(r.Out.isEmpty());
        EXPECT_FALSE(r.Err.isEmpty());
    }
}

TEST_F(CliTest, HelpAndVersion)
{
    Result r = Run({"--version"}, false);
    EXPECT_EQ(r.Exit, 0);
    EXPECT_TRUE(r.Out.startsWith("quillon-cli ")) << r.Out.toStdString();
    EXPECT_TRUE(r.Out.endsWith("\n"));

    r = Run({"--help"}, false);
    EXPECT_EQ(r.Exit, 0);
    for (const char* command : {"codebase", "check", "db", "--data-dir"})
        EXPECT_TRUE(r.Out.contains(command)) << command;
    // Every function's commands are listed under its name, and each of them answers --help.
    const QString functions = r.Out.mid(r.Out.indexOf("\nFunctions:\n"));
    ASSERT_FALSE(functions.isEmpty());
    for (const Quillon::Logic::TmFuncDecl& decl : Quillon::Logic::TmFuncCatalog::Items()) {
        if (decl.Commands.isEmpty())
            continue;
        EXPECT_TRUE(functions.contains(" " + decl.Caption + "\n")) << decl.Caption.toStdString();
        for (const QString& command : decl.Commands) {
            EXPECT_TRUE(functions.contains("  " + command)) << command.toStdString();
            EXPECT_EQ(Run({command, "--help"}).Exit, 0) << command.toStdString();
        }
    }

    r = Run({"db", "--help"});
    EXPECT_EQ(r.Exit, 0);
    EXPECT_TRUE(r.Out.contains("db path|default|tables"));
}

TEST_F(CliTest, UnwritableDataFolderIsAClearErrorNotACrash)
{
    QFile blocker(FDir.filePath(QStringLiteral("afile")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QUILLON_DATA_DIR"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(QUILLON_CLI_PATH), {"--data-dir", blocker.fileName() + QStringLiteral("/sub"), "db", "tables"});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_TRUE(process.readAllStandardError().startsWith("Error: Cannot create file"));
    EXPECT_TRUE(process.readAllStandardOutput().startsWith("tblAmino\t81\n")) << "the built-in tables still serve";
}

namespace {

/** Group commands move deleted groups to the trash: keep it inside the test folder. */
class CliGroupTest : public CliTest
{
protected:
    Result Run(QStringList args, const QString& dataDir = {})
    {
        args = QStringList {"--data-dir", dataDir.isEmpty() ? FDir.path() : dataDir} + args;
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QUILLON_DATA_DIR"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), FDir.filePath(QStringLiteral("xdg")));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(QUILLON_CLI_PATH), args);
        EXPECT_TRUE(process.waitForFinished(30000));
        return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
    }

    QString File(const char* name, const QByteArray& bytes)
    {
        const QString path = FDir.filePath(QLatin1String(name));
        Quillon::Test::WriteBytes(path, bytes);
        return path;
    }

    QString GroupPath(const char* name) const { return FDir.filePath(QStringLiteral("SeqGroups/%1.Seq").arg(QLatin1String(name))); }
};

} // namespace

TEST_F(CliGroupTest, ImportShowListAndDeleteAGroup)
{
    Result r = Run({"group", "list"});
    EXPECT_EQ(r.Exit, 0);
    EXPECT_TRUE(r.Out.isEmpty()) << "no group, no line";

    const QString pairs = File("pairs.csv", "\"A1\",\"AGK\"\r\n\"x\",\"y\",\"z\"\r\n\r\n\"b,2\",\"H-Gly-OH\"\n");
    r = Run({"group", "import", pairs, "--into", "Peptides", "--new", "--qualifier", "\""});
    EXPECT_EQ(r.Exit, 0) << r.Err.toStdString();
    EXPECT_EQ(r.Out, QByteArray("Added 2 sequence(s) to group \"Peptides\".\n"));
    r = Run({"group", "import", pairs, "--into", "Peptides", "--qualifier=\""});
    EXPECT_EQ(r.Out, QByteArray("Added 0 sequence(s) to group \"Peptides\".\n"
                                "Skipped 2 sequence(s) whose name the group already holds.\n"));

    // Sequence-only names take the free numbers: 2, 4, 5 beside the group's Seq_1 and Seq_3.
    r = Run({"group", "import", File("taken.csv", "Seq_1,AAA\nSeq_3,CCC\n"), "--into", "Peptides"});
    EXPECT_EQ(r.Exit, 0);
    r = Run({"group", "import", File("seqs.txt", "KKK\n\nLLL\r\nMMM"), "--into", "Peptides", "--sequence-only"});
    EXPECT_EQ(r.Out, QByteArray("Added 3 sequence(s) to group \"Peptides\".\n"));
    r = Run({"group", "show", "Peptides"});
    EXPECT_EQ(r.Exit, 0);
    EXPECT_EQ(r.Out, QByteArray("NAME\tSEQUENCE\nA1\tAGK\nb,2\tH-Gly-OH\nSeq_1\tAAA\nSeq_2\tKKK\nSeq_3\tCCC\n"
                                "Seq_4\tLLL\nSeq_5\tMMM\n"));

    for (const char* name : {"beta", "Alpha", "Default"})
        ASSERT_EQ(Run({"group", "import", pairs, "--into", name, "--new"}).Exit, 0);
    r = Run({"group", "list"});
    EXPECT_EQ(r.Out, QByteArray("Alpha\nbeta\nDefault\nPeptides\n"));

    r = Run({"group", "delete", "beta"});
    EXPECT_EQ(r.Exit, 0) << r.Err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(GroupPath("beta")));
    EXPECT_EQ(Run({"group", "list"}).Out, QByteArray("Alpha\nDefault\nPeptides\n"));
}

TEST_F(CliGroupTest, DelimitersByNameOrCharacter)
{
    struct Case
    {
        QStringList Options;
        QByteArray File;
    };
    const Case cases[] = {
        {{}, "n1,AGK\nn2;GG\n"},
        {{"--delimiter", "tab"}, "n1\tAGK\nn2 GG\n"},
        {{"--delimiter", "space"}, "n1 AGK\nn2\tGG\n"},
        {{"--delimiter", ";"}, "n1;AGK\nn2,GG\n"},
        {{"--delimiter=::"}, "n1::AGK\nn2:GG\n"},
        {{"--delimiter", "|", "--qualifier", "'"}, "'n1'|'AGK'\nn2|GG\n"},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Options.join(u' ').toStdString());
        const QString group = QStringLiteral("G%1").arg(++i);
        const Result r = Run(QStringList {"group", "import", File("in.txt", c.File), "--into", group, "--new"} + c.Options);
        EXPECT_EQ(r.Exit, 0) << r.Err.toStdString();
        EXPECT_EQ(Run({"group", "show", group}).Out, QByteArray("NAME\tSEQUENCE\nn1\tAGK\n"));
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
    const Case cases[] = {
        {{"group", "import", pairs, "--into", "Nope"}, 1, "Sequence group file: Nope not found.\n"},
        {{"group", "import", pairs, "--into", "a.b/c:", "--new"}, 1, ". / :  Can Not Be Used In File Name. \n"},
        {{"group", "import", pairs, "--into", "", "--new"}, 1, "File Name Can Not Be Empty. \n"},
        {{"group", "import", FDir.filePath("missing.csv"), "--into", "G", "--new"}, 1, "File Does Not Exist\n"},
        {{"group", "import", File("blank.csv", " \r\n\t"), "--into", "G", "--new"}, 1, "File is empty\n"},
        {{"group", "show", "Nope"}, 1, "Sequence group file: Nope not found.\n"},
        {{"group", "delete", "Default"}, 1, "Default sequence group should not be deleted?\n"},
        {{"group", "delete", "Nope"}, 1, "Sequence group file: Nope not found.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Args.join(u' ').toStdString());
        const Result r = Run(c.Args);
        EXPECT_EQ(r.Exit, c.Exit);
        EXPECT_TRUE(r.Out.isEmpty());
        EXPECT_EQ(r.Err, c.Err);
    }
    EXPECT_EQ(QDir(FDir.filePath("SeqGroups")).entryList(QDir::Files), QStringList());

    for (const QStringList& args : {QStringList {"group"}, QStringList {"group", "import", pairs},
                                    QStringList {"group", "import", pairs, "--into", "G", "--delimiter", ""},
                                    QStringList {"group", "import", pairs, "--into", "G", "--bogus"},
                                    QStringList {"group", "show"}, QStringList {"group", "rename", "a"}}) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const Result r = Run(args);
        EXPECT_EQ(r.Exit, 2);
        EXPECT_TRUE(r.Out.isEmpty());
    }
    EXPECT_TRUE(Run({"group", "import", pairs, "--into", "G", "--delimiter", ""}).Err.startsWith("Select or enter a delimiter.\n"));
}

TEST_F(CliGroupTest, DefaultIsNeverDeleted)
{
    ASSERT_EQ(Run({"group", "import", File("pairs.csv", "A1,AGK\n"), "--into", "Default", "--new"}).Exit, 0);
    const QByteArray before = Quillon::Test::ReadBytes(GroupPath("Default"));
    EXPECT_EQ(Run({"group", "delete", "Default"}).Exit, 1);
    EXPECT_EQ(Quillon::Test::ReadBytes(GroupPath("Default")), before);
}

TEST_F(CliGroupTest, AMissingDataFolderIsAClearErrorForEveryGroupCommand)
{
    const QString blocker = File("afile", "x");
    const QString pairs = File("pairs.csv", "A1,AGK\n");
    for (const QStringList& args : {QStringList {"group", "list"}, QStringList {"group", "show", "Default"},
                                    QStringList {"group", "import", pairs, "--into", "G", "--new"},
                                    QStringList {"group", "delete", "G"}}) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const Result r = Run(args, blocker + QStringLiteral("/sub"));
        EXPECT_EQ(r.Exit, 1);
        EXPECT_TRUE(r.Out.isEmpty());
        EXPECT_TRUE(r.Err.startsWith("Cannot create folder \"")) << r.Err.toStdString();
    }
    EXPECT_EQ(Quillon::Test::ReadBytes(blocker), "x");
}

TEST_F(CliGroupTest, BackupAndRecoverCopyAsTheMenuCommandsDo)
{
    const QString db = FDir.filePath(QStringLiteral("Quillon.DB"));
    Result r = Run({"db", "backup"});
    EXPECT_EQ(r.Exit, 1) << "no database file yet";
    EXPECT_EQ(r.Err, QByteArray("An error occured in backup process. Check to see if you have write permission to the program folder.\n"));
    r = Run({"db", "recover"});
    EXPECT_EQ(r.Exit, 1);
    EXPECT_EQ(r.Err, QByteArray("Recovery stopped: the database file could not be kept as Quillon.DB.OLD; nothing was changed.\n"));
    EXPECT_FALSE(QFileInfo::exists(db));

    ASSERT_EQ(Run({"db", "tables"}).Exit, 0);
    Quillon::Test::WriteBytes(db + QStringLiteral(".BAK"), "older backup");
    r = Run({"db", "backup"});
    EXPECT_EQ(r.Exit, 0);
    EXPECT_EQ(r.Out, QByteArray("Database has been backed up as Quillon.DB.BAK.\n"));
    EXPECT_TRUE(r.Err.isEmpty());
    const QByteArray good = Quillon::Test::ReadBytes(db);
    EXPECT_EQ(Quillon::Test::ReadBytes(db + QStringLiteral(".BAK")), good) << "the older backup is replaced";

    Quillon::Test::WriteBytes(db, "corrupted");
    r = Run({"db", "recover"});
    EXPECT_EQ(r.Exit, 0) << r.Err.toStdString();
    EXPECT_EQ(r.Out, QByteArray("Database recovery succeeded.\n"));
    EXPECT_TRUE(r.Err.isEmpty()) << "the confirmation is answered, not printed";
    EXPECT_EQ(Quillon::Test::ReadBytes(db), good) << "and the database was not written back over it";
    EXPECT_EQ(Quillon::Test::ReadBytes(db + QStringLiteral(".OLD")), "corrupted");

    // Without a backup the current file is still kept as .OLD first.
    QFile::remove(db + QStringLiteral(".BAK"));
    QFile::remove(db + QStringLiteral(".OLD"));
    r = Run({"db", "recover"});
    EXPECT_EQ(r.Exit, 1);
    EXPECT_EQ(r.Err, QByteArray("An error occured in recovery process. Check to see if you have write permission to the program folder.\n"));
    EXPECT_EQ(Quillon::Test::ReadBytes(db + QStringLiteral(".OLD")), good);
    EXPECT_EQ(Quillon::Test::ReadBytes(db), good);

    r = Run({"db", "--help"});
    EXPECT_TRUE(r.Out.contains("recover")) << r.Out.toStdString();
    EXPECT_TRUE(r.Out.contains("confirmation is answered with OK"));
}
