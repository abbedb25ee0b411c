#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// Both copies take the test's own single-instance key, so a copy that a developer is running neither
// answers the hand-over nor is asked to come forward.
QProcessEnvironment environmentFor(const QString& dataDir, const QString& instanceKey)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUILLON_DATA_DIR"), dataDir);
    env.insert(QStringLiteral("QUILLON_INSTANCE_KEY"), instanceKey);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

bool isListening(const QString& instanceKey)
{
    QLocalSocket probe;
    probe.connectToServer(instanceKey);
    return probe.waitForConnected(200);
}

} // namespace

// The program as a user starts it: it comes up, a second start hands over and ends, and it ends cleanly
// when asked to.
TEST(ProgramTest, StartsOnceAndEndsCleanlyWhenAsked)
{
    QTemporaryDir data;
    const QString key = QStringLiteral("Quillon.Test.") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QProcess first;
    first.setProcessEnvironment(environmentFor(data.path(), key));
    first.start(QStringLiteral(QUILLON_PATH), {});
    ASSERT_TRUE(first.waitForStarted(10000));
    // The database is written while the main window is built, after the program has begun to listen
    // under its key and to take SIGTERM as "Exit".
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(data.filePath(QStringLiteral("Quillon.DB"))); }, 20000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return isListening(key); }, 20000));

    QProcess second;
    second.setProcessEnvironment(environmentFor(data.path(), key));
    second.start(QStringLiteral(QUILLON_PATH), {});
    ASSERT_TRUE(second.waitForFinished(15000)) << "a second copy hands over and ends";
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    ::kill(static_cast<pid_t>(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(15000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
}
