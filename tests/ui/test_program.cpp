/*
 * Runs the built program as a child process, pointed by its environment at a temporary data folder
 * and the offscreen platform, to test a real start, a second start and a SIGTERM stop.
 */
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

namespace {

QProcessEnvironment environmentFor(const QString& dataDir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUILLON_DATA_DIR"), dataDir);
    // The offscreen platform lets the program run without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

} // namespace

// The program as a user starts it: it comes up, a second start hands over and ends, and it ends cleanly
// when asked to.
TEST(ProgramTest, StartsOnceAndEndsCleanlyWhenAsked)
{
    QTemporaryDir data;
    QProcess first;
    first.setProcessEnvironment(environmentFor(data.path()));
    first.start(QStringLiteral(QUILLON_PATH), {});
    ASSERT_TRUE(first.waitForStarted(10000));
    // The database file showing up is the sign that the first copy is up; the half-second wait
    // gives it time before the second start.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(data.filePath(QStringLiteral("Quillon.DB"))); }, 20000));
    QTest::qWait(500);

    QProcess second;
    second.setProcessEnvironment(environmentFor(data.path()));
    second.start(QStringLiteral(QUILLON_PATH), {});
    ASSERT_TRUE(second.waitForFinished(15000)) << "a second copy hands over and ends";
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    ::kill(static_cast<pid_t>(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(15000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
}
