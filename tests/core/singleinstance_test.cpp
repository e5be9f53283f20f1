/*
 * Runs the probe program as separate processes to test the single-instance guard end to end. A
 * first process claims a unique key, a second hands over and exits, and the first reports the
 * activation. Each Probe owns one QProcess and reads the probe's stdout line by line. Its
 * destructor kills whatever is still running, so a failed assertion leaves no stray process
 * holding the key.
 */
#include "core/singleinstance.h"

#include <QProcess>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

QString uniqueKey()
{
    // A fresh random key for each test keeps runs, including parallel test processes, from meeting
    // each other's guard.
    return QStringLiteral("vordex-test-") + QUuid::createUuid().toString(QUuid::Id128).left(16);
}

// Starts the probe and waits for its first line.
struct Probe
{
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();

    QString start(const QString &key)
    {
        process->start(QStringLiteral(VORDEX_PROBE_PATH), {key});
        return nextLine();
    }
    QString nextLine()
    {
        while (!process->canReadLine()) {
            // Gives up after 20 seconds without output and returns a marker the probe never
            // prints, so the comparison fails instead of hanging.
            if (!process->waitForReadyRead(20000))
                return QStringLiteral("<nothing>");
        }
        return QString::fromUtf8(process->readLine()).trimmed();
    }
    ~Probe()
    {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
};

} // namespace

TEST(SingleInstanceTest, SecondProcessHandsOverAndTheFirstIsActivated)
{
    const QString key = uniqueKey();
    Probe first;
    ASSERT_EQ(first.start(key), "first");

    Probe second;
    EXPECT_EQ(second.start(key), "handed-over");
    EXPECT_TRUE(second.process->waitForFinished(20000));
    EXPECT_EQ(second.process->exitCode(), 0);
    EXPECT_EQ(first.nextLine(), "activated");
    EXPECT_EQ(first.process->state(), QProcess::Running);
}

TEST(SingleInstanceTest, ACrashedCopyDoesNotBlockTheNextStart)
{
    const QString key = uniqueKey();
    {
        Probe crashed;
        ASSERT_EQ(crashed.start(key), "first");
        crashed.process->kill();  // SIGKILL: lock file and socket stay behind
        crashed.process->waitForFinished(5000);
    }
    Probe next;
    EXPECT_EQ(next.start(key), "first");
    Probe newcomer;
    EXPECT_EQ(newcomer.start(key), "handed-over");
    EXPECT_EQ(next.nextLine(), "activated");
}

TEST(SingleInstanceTest, KeyNamesTheProgramAndAPlainUser)
{
    const QByteArray saved = qgetenv("USER");
    // Gives a user name that holds a path separator, dot segments and non-ASCII characters, to
    // check that the derived key stays usable as a socket name.
    qputenv("USER", "张三/..");
    const QString key = SingleInstance::keyForCurrentUser();
    qputenv("USER", saved);
    EXPECT_TRUE(key.startsWith("vordex-{543EFDD4-DFF7-44F1-9015-D24B1F33CC57}-"));
    const QString user = key.mid(QStringLiteral("vordex-{543EFDD4-DFF7-44F1-9015-D24B1F33CC57}-").size());
    EXPECT_EQ(user.size(), 16);  // hashed: no separator or dots reach the socket name
    EXPECT_FALSE(user.contains('/'));
}
