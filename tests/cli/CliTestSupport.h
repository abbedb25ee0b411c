#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Runs the built quillon-cli in a temporary data folder, as a user's script would.
namespace Quillon::Test {

struct Result
{
    int Exit = -1;
    QByteArray Out;
    QByteArray Err;
    QProcess::ExitStatus Status = QProcess::NormalExit;
};

/** The caller's environment without its data folder and progress choice; the trash stays in the test folder. */
inline QProcessEnvironment cliEnvironment(const QString& testFolder)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QUILLON_DATA_DIR"));
    env.remove(QStringLiteral("QUILLON_CLI_PROGRESS"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), testFolder + QStringLiteral("/xdg"));
    return env;
}

class CliTest : public ::testing::Test
{
protected:
    Result Run(QStringList args, bool withDataDir = true) { return RunIn(withDataDir ? FDir.path() : QString(), args); }

    /** Runs in a data folder (none: no --data-dir), with the given standard input and environment additions. */
    Result RunIn(const QString& dataDir, QStringList args, const QByteArray& input = {}, const QStringList& env = {},
        const QString& outputFile = {})
    {
        if (!dataDir.isEmpty())
            args = QStringList { "--data-dir", dataDir } + args;
        QProcess process;
        if (!outputFile.isEmpty())
            process.setStandardOutputFile(outputFile);
        QProcessEnvironment environment = cliEnvironment(FDir.path());
        for (const QString& setting : env)
            environment.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(QUILLON_CLI_PATH), args);
        process.write(input);
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished(30000));
        return { process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError(),
            process.exitStatus() };
    }

    /** Runs in the test's data folder with standard output going to a file (such as /dev/full). */
    Result RunToFile(const QStringList& args, const QString& outputFile)
    {
        return RunIn(FDir.path(), args, {}, {}, outputFile);
    }

    QTemporaryDir FDir;
};

} // namespace Quillon::Test
