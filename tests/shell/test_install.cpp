/*
 * Installs the build tree into a temporary prefix with cmake and checks the result as a user would
 * get it. The expected files must exist, and the desktop entry and AppStream metadata must pass
 * their validators. The command-line tool must answer with a fresh instance key. The GUI program
 * must start, accept a local-socket connection on that key, write its metadata file and exit
 * cleanly on SIGTERM. Every short-lived child process goes through run, which collects its exit
 * code and both output streams.
 */
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// Exit stays -1 when the process times out or does not exit normally, so a test asserting 0 fails
// in both cases.
struct Finished
{
    int Exit = -1;
    QByteArray Out;
    QByteArray Err;
};

// Blocks for up to two minutes. On timeout it returns the default result without reading any
// output. A crash reports -1, but its output is still collected.
Finished run(const QString& program, const QStringList& args,
    const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, args);
    Finished result;
    if (!process.waitForFinished(120000))
        return result;
    result.Exit = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.Out = process.readAllStandardOutput();
    result.Err = process.readAllStandardError();
    return result;
}

} // namespace

// What `cmake --install` puts down works on its own: both programs start from the prefix, the desktop entry
// and the AppStream file pass their validators, and a first start finds the sample group.
TEST(InstallTest, TheInstalledProgramsStartAndTheirDesktopFilesValidate)
{
    // The prefix is removed together with the QTemporaryDir when the test ends.
    QTemporaryDir prefix;
    const Finished install = run(QStringLiteral(CMAKE_COMMAND),
        { QStringLiteral("--install"), QStringLiteral(QUILLON_BUILD_DIR), QStringLiteral("--prefix"), prefix.path() });
    ASSERT_EQ(install.Exit, 0) << install.Err.toStdString();
    for (const char* file : { "bin/quillon", "bin/quillon-cli", "share/applications/com.corvane.Quillon.desktop",
             "share/metainfo/com.corvane.Quillon.metainfo.xml",
             "share/icons/hicolor/scalable/apps/com.corvane.Quillon.svg" })
        EXPECT_TRUE(QFileInfo::exists(prefix.filePath(QLatin1String(file)))) << file;

    const QString desktopValidate = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    ASSERT_FALSE(desktopValidate.isEmpty()) << "scripts/deps installs desktop-file-utils";
    const Finished desktop
        = run(desktopValidate, { prefix.filePath(QStringLiteral("share/applications/com.corvane.Quillon.desktop")) });
    EXPECT_EQ(desktop.Exit, 0) << desktop.Out.toStdString() << desktop.Err.toStdString();
    // An empty stdout is required as well, so warnings printed alongside a zero exit still fail
    // the test.
    EXPECT_TRUE(desktop.Out.isEmpty()) << desktop.Out.toStdString();
    const QString appstream = QStandardPaths::findExecutable(QStringLiteral("appstreamcli"));
    ASSERT_FALSE(appstream.isEmpty()) << "scripts/deps installs appstream";
    const Finished metainfo = run(appstream,
        { QStringLiteral("validate"), QStringLiteral("--no-net"),
            prefix.filePath(QStringLiteral("share/metainfo/com.corvane.Quillon.metainfo.xml")) });
    EXPECT_EQ(metainfo.Exit, 0) << metainfo.Out.toStdString();

    // A prefix outside /usr and /opt keeps the data beside the program; the environment must not redirect it.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QUILLON_DATA_DIR"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // A fresh key for each run, which the probe below uses as the local server name, so the probe
    // can reach only this process.
    const QString key = QStringLiteral("Quillon.Test.") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    env.insert(QStringLiteral("QUILLON_INSTANCE_KEY"), key);
    const QString cli = prefix.filePath(QStringLiteral("bin/quillon-cli"));
    const Finished version = run(cli, { QStringLiteral("--version") }, env);
    EXPECT_EQ(version.Exit, 0);
    EXPECT_TRUE(version.Out.startsWith("quillon-cli ")) << version.Out.toStdString();
    const Finished groups = run(cli, { QStringLiteral("group"), QStringLiteral("list") }, env);
    EXPECT_EQ(groups.Exit, 0) << groups.Err.toStdString();
    // Outputs are compared byte for byte, leading blanks and the final newline included. A fresh
    // prefix lists only the Default group.
    EXPECT_EQ(groups.Out, QByteArray("Default\n"));
    const Finished mw = run(cli, { QStringLiteral("mw"), QStringLiteral("H-Gly-Gly-OH") }, env);
    EXPECT_EQ(mw.Exit, 0) << mw.Err.toStdString();
    EXPECT_EQ(mw.Out, QByteArray("  132.1187\n"));

    QProcess program;
    program.setProcessEnvironment(env);
    program.start(prefix.filePath(QStringLiteral("bin/quillon")), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    // The program shares the data folder the command line made: it comes up on the same database.
    ASSERT_TRUE(QTest::qWaitFor(
        [&key] {
            QLocalSocket probe;
            probe.connectToServer(key);
            return probe.waitForConnected(200);
        },
        20000))
        << program.readAllStandardError().toStdString();
    // The start-up ends by writing the metadata file; only then is SIGTERM surely taken as "Exit".
    ASSERT_TRUE(QTest::qWaitFor(
        [&prefix] { return QFileInfo::exists(prefix.filePath(QStringLiteral("bin/Corvane.quillon.MetaData.Xml"))); },
        60000));
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    // SIGTERM must end the program with normal status and code 0, after which the database file
    // must exist in bin beside the program.
    ASSERT_TRUE(program.waitForFinished(15000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(QFileInfo::exists(prefix.filePath(QStringLiteral("bin/Quillon.DB"))));
}
