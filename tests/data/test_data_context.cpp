/*
 * Tests for the helpers that decide where the program's files live and what they hold. The path
 * builder joins a base, parts and an extension into one normalized path. The folder set chooses a
 * data folder from where the program lies and from environment variables. The data context creates
 * that folder, copies the database into it at most once and registers itself while it exists. The
 * group listing and the metadata file are checked for empty, missing and broken input.
 */
#include "data/DataContext.h"
#include "data/ProgramMetaData.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Quillon::Database;
using Quillon::Test::ReadBytes;
using Quillon::Test::WriteBytes;

namespace {

// Sets or clears an environment variable for one scope.
class ScopedEnv
{
public:
    // Records whether the variable was set and its old value before changing it; a null QString
    // unsets the variable rather than setting it empty.
    ScopedEnv(const char* name, const QString& value)
        : FName(name)
        , FHad(qEnvironmentVariableIsSet(name))
        , FOld(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value.toUtf8());
    }
    // Puts back the old value, or unsets the variable if it had none, so tests that follow see the
    // environment as it was.
    ~ScopedEnv()
    {
        if (FHad)
            qputenv(FName, FOld);
        else
            qunsetenv(FName);
    }
    // Copying is deleted so that each change is undone by exactly one destructor.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* FName;
    bool FHad;
    QByteArray FOld;
};

} // namespace

// Each case checks one rule: surrounding spaces on the base are trimmed, extra and backslash
// separators become one forward slash, empty parts are skipped, the extension gets a dot if it
// lacks one, and with no parts trailing slashes are dropped, so "/data//" gives "/data".
TEST(FilePathBuilderTest, JoinsPartsWithOneSlash)
{
    struct Case
    {
        QString Base;
        QStringList Parts;
        QString Ext;
        QString Expected;
    };
    const Case cases[] = {
        { " /data/quillon/ ", { "SeqGroups" }, "", "/data/quillon/SeqGroups" },
        { "/data", { "/SeqGroups/", "", "Default" }, ".Seq", "/data/SeqGroups/Default.Seq" },
        { "/data", { "Default" }, "Seq", "/data/Default.Seq" },
        { "C:\\data\\", { "x\\y" }, "", "C:/data/x/y" },
        { "/", { "tmp" }, "", "/tmp" },
        { "/data//", {}, "", "/data" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Expected.toStdString());
        TcFilePathBuilder builder = TcFilePathBuilder::Create(c.Base);
        for (const QString& part : c.Parts)
            builder.n(part);
        builder.Ext(c.Ext);
        EXPECT_EQ(builder.ToFilePathName(), c.Expected);
    }
}

// A program under /usr or /opt gets a folder under XDG_DATA_HOME; one lying elsewhere keeps its
// data beside itself. "/usrlocal" shows the prefix must end at a path separator.
TEST(ProgramFolderSetTest, DataFolderDependsOnWhereTheProgramLies)
{
    ScopedEnv noOverride("QUILLON_DATA_DIR", QString());
    ScopedEnv dataHome("XDG_DATA_HOME", QStringLiteral("/home/chemist/.data"));

    const TcProgramFolderSet installed = TcProgramFolderSet::Create(QStringLiteral("/usr/bin/quillon"));
    EXPECT_EQ(installed.FProgInstallDirectory, QStringLiteral("/usr/bin"));
    EXPECT_EQ(installed.ProgDataDirectory(), QStringLiteral("/home/chemist/.data/Corvane/quillon"));

    const TcProgramFolderSet opt = TcProgramFolderSet::Create(QStringLiteral("/opt/quillon/bin/quillon"));
    EXPECT_EQ(opt.ProgDataDirectory(), QStringLiteral("/home/chemist/.data/Corvane/quillon"));

    const TcProgramFolderSet copied = TcProgramFolderSet::Create(QStringLiteral("/home/chemist/tools/quillon"));
    EXPECT_EQ(copied.ProgDataDirectory(), QStringLiteral("/home/chemist/tools"));

    const TcProgramFolderSet lookalike = TcProgramFolderSet::Create(QStringLiteral("/usrlocal/quillon"));
    EXPECT_EQ(lookalike.ProgDataDirectory(), QStringLiteral("/usrlocal")) << "only a real /usr prefix counts";

    // The second argument gives the program name to use, so the command-line front end lands in
    // the same folder as the main program.
    const TcProgramFolderSet cli
        = TcProgramFolderSet::Create(QStringLiteral("/usr/bin/quillon-cli"), QStringLiteral("quillon"));
    EXPECT_EQ(cli.ProgDataDirectory(), installed.ProgDataDirectory()) << "both front ends share one data folder";

    // The override is read when ProgDataDirectory is called, not when the set was created, and its
    // trailing slash is dropped.
    ScopedEnv overridden("QUILLON_DATA_DIR", QStringLiteral("/tmp/portable/"));
    EXPECT_EQ(installed.ProgDataDirectory(), QStringLiteral("/tmp/portable"));
}

TEST(DataContextTest, InstalledProgramGetsItsDatabaseCopiedIntoTheDataFolderOnce)
{
    QTemporaryDir program;
    QTemporaryDir home;
    ScopedEnv noOverride("QUILLON_DATA_DIR", QString());
    ScopedEnv dataHome("XDG_DATA_HOME", home.path());
    WriteBytes(program.filePath(QStringLiteral("Quillon.DB")), "beside the program");
    TcProgramFolderSet folders = TcProgramFolderSet::Create(program.filePath(QStringLiteral("quillon")));
    // Counting the temporary program folder as a system prefix makes the program count as
    // installed, so its database is copied.
    folders.FSystemPrefixes = { program.path() };
    const QString data = home.path() + QStringLiteral("/Corvane/quillon");
    {
        TmDataContext context(folders);
        EXPECT_EQ(context.ConfigDirectory, data);
        EXPECT_EQ(context.SeqDataDirectory, data + QStringLiteral("/SeqGroups"));
        EXPECT_EQ(context.QuillonDatabasePathName, data + QStringLiteral("/Quillon.DB"));
        EXPECT_TRUE(QFileInfo(context.SeqDataDirectory).isDir()) << "created with its parents";
        EXPECT_EQ(ReadBytes(context.QuillonDatabasePathName), "beside the program");
        // While it lives, the context is the one DataContext() returns; after its scope
        // HasDataContext is false.
        EXPECT_EQ(&DataContext(), &context);
    }
    EXPECT_FALSE(HasDataContext());

    WriteBytes(program.filePath(QStringLiteral("Quillon.DB")), "newer");
    // A second context finds the copy present and leaves it, though the file beside the program
    // changed.
    TmDataContext again(folders);
    EXPECT_EQ(ReadBytes(again.QuillonDatabasePathName), "beside the program") << "never overwritten";
}

TEST(DataContextTest, OverriddenDataFolderStandsOnItsOwn)
{
    QTemporaryDir program;
    QTemporaryDir data;
    WriteBytes(program.filePath(QStringLiteral("Quillon.DB")), "beside the program");
    ScopedEnv overridden("QUILLON_DATA_DIR", data.path() + QStringLiteral("/nested"));
    TmDataContext context(TcProgramFolderSet::Create(program.filePath(QStringLiteral("quillon"))));
    EXPECT_EQ(context.ConfigDirectory, data.path() + QStringLiteral("/nested"));
    EXPECT_TRUE(QFileInfo(context.SeqDataDirectory).isDir());
    // With the override no database is copied, but the folder and its SeqGroups subfolder are
    // still created, nested parents included.
    EXPECT_FALSE(QFileInfo::exists(context.QuillonDatabasePathName));
}

TEST(DataContextTest, GroupListHoldsTheGroupFilesOrOneEmptyName)
{
    QTemporaryDir dir;
    QStringList list { "stale" };
    // The list is replaced, not added to: an empty or missing folder gives a single empty name.
    GetSeqGroupList(dir.path(), list);
    EXPECT_EQ(list, QStringList { QString() });

    GetSeqGroupList(dir.filePath(QStringLiteral("missing")), list);
    EXPECT_EQ(list, QStringList { QString() });

    for (const char* name : { "Default.Seq", "Peptides.Seq", "notes.txt", "lower.seq" })
        WriteBytes(dir.filePath(QLatin1String(name)), "x");
    QDir(dir.path()).mkdir(QStringLiteral("Folder.Seq"));
    // Only regular files ending in ".Seq", matched by case, count, and their extension is removed;
    // "lower.seq", "notes.txt" and the folder "Folder.Seq" are left out.
    GetSeqGroupList(dir.path(), list);
    list.sort();
    EXPECT_EQ(list, (QStringList { "Default", "Peptides" }));
}

// The metadata file keeps its pairs through a write and a read, escaping what XML must escape; a broken
// file reads as empty and is replaced by the next write.
TEST(ProgramMetaDataTest, PairsSurviveAWriteAndABrokenFileStartsAfresh)
{
    QTemporaryDir dir;
    {
        Quillon::Database::TmProgramMetaData metaData(dir.path());
        EXPECT_EQ(metaData.FilePathName(), dir.filePath(QStringLiteral("Corvane.quillon.MetaData.Xml")));
        EXPECT_EQ(metaData.Value(QStringLiteral("Missing"), QStringLiteral("fallback")), QStringLiteral("fallback"));
        metaData.SetValue(QStringLiteral("WebSiteAddress"), QStringLiteral("https://example.org/?a=1&b=<2>"));
        metaData.SetValue(QStringLiteral("LastProgramUpdateCheckDate"), QStringLiteral("2026-11-01T10:00:00Z"));
        // Setting a key again replaces its value rather than adding a second pair.
        metaData.SetValue(QStringLiteral("WebSiteAddress"), QStringLiteral("https://example.org/?a=1&b=<3>"));
        metaData.Save();
    }
    const Quillon::Database::TmProgramMetaData read(dir.path());
    EXPECT_EQ(read.Value(QStringLiteral("WebSiteAddress")), QStringLiteral("https://example.org/?a=1&b=<3>"));
    EXPECT_EQ(read.Value(QStringLiteral("LastProgramUpdateCheckDate")), QStringLiteral("2026-11-01T10:00:00Z"));
    EXPECT_TRUE(Quillon::Test::ReadBytes(read.FilePathName())
                    .startsWith("<MetaData>\r\n  <PairItem><Key>WebSiteAddress</Key>"));

    // An unclosed document reads as holding no pairs, and the next Save writes a whole new file in
    // its place.
    Quillon::Test::WriteBytes(read.FilePathName(), "<MetaData><PairItem><Key>x");
    Quillon::Database::TmProgramMetaData broken(dir.path());
    EXPECT_FALSE(broken.Contains(QStringLiteral("x")));
    broken.SetValue(QStringLiteral("x"), QStringLiteral("1"));
    broken.Save();
    EXPECT_EQ(Quillon::Database::TmProgramMetaData(dir.path()).Value(QStringLiteral("x")), QStringLiteral("1"));
}
