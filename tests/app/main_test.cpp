#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

// The real program, started twice for one user.
TEST(ProgramEntryTest, ASecondStartEndsAtOnceAndTheFirstKeepsRunning)
{
    QTemporaryDir sockets;
    QTemporaryDir homes;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TMPDIR", sockets.path());  // the guard's lock and socket live here
    env.insert("USER", "vordex-test");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("VORDEX_HOME");
    const QString lock = sockets.filePath("vordex-{543EFDD4-DFF7-44F1-9015-D24B1F33CC57}-vordex-test.lock");

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(VORDEX_APP_PATH, {"--home", homes.filePath("first")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(lock); }, 30000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QDir(homes.filePath("first")).exists(); }, 30000));  // up to its login

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(VORDEX_APP_PATH, {"--home", homes.filePath("second")});
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_FALSE(QDir(homes.filePath("second")).exists());  // it never got as far as its login
    EXPECT_EQ(first.state(), QProcess::Running);

    first.kill();
    first.waitForFinished(10000);
}
