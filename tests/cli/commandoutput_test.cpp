/*
 * Checks how vordex-cli handles output it cannot write. Each command that works normally must exit
 * with 1 and a message when standard output is /dev/full. Each command given an empty or blank
 * file name must exit with 1, print nothing and add no rows to the log table.
 */
#include "core/database.h"
#include "core/queryhelpers.h"
#include "clihome.h"

#include <QFile>

// What vordex-cli writes: to standard output, or to the file a command names.
class CommandOutputTest : public CliHomeTest
{
protected:
    int logRows() const
    {
        Database db;
        db.open(DatabaseConfig::fromSettings(home.path() + "/"));
        // Comparing this count before and after the commands shows whether any command logged
        // itself as done.
        return CountRows(db, "piOperation", "FItemID");
    }
};

TEST_F(CommandOutputTest, AFullStandardOutputFailsTheCommand)
{
    if (!QFile::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full on this machine";
    const QStringList period{"--from", "2026-12-01", "--to", "2026-12-01"};
    const QList<QStringList> commands = {
        QStringList{"bills", "search", "--format", "csv"} + period,
        QStringList{"bills", "search"} + period,
        QStringList{"report", "statement", "--format", "csv"} + period,
        QStringList{"report", "summary", "product"} + period,
        {"bill", "show", "1"},
        {"log", "tail", "3"},
        {"pinyin", "张三"},
        {"capitals", "12"},
    };
    // The shell runs its arguments with stdout sent to /dev/full; the trailing "sh" fills $0, so
    // the command starts at $1.
    const QStringList toFull{"sh", "-c", "exec \"$@\" >/dev/full", "sh"};
    for (const QStringList &command : commands) {
        SCOPED_TRACE(command.join(' ').toStdString());
        // A plain run must succeed first, so the failure below comes only from the full device.
        ASSERT_EQ(cli(at(command)).code, 0);  // the command itself works
        const CliRun full = cli(at(command), QString(), QByteArray(), toFull);
        EXPECT_EQ(full.code, 1);
        EXPECT_TRUE(full.err.contains("输出没有写完")) << full.err.toStdString();
    }
}

TEST_F(CommandOutputTest, ABlankOutputFileIsRefusedBeforeAnythingIsDone)
{
    const QStringList period{"--from", "2026-12-01", "--to", "2026-12-01"};
    // A single space and the "--out=" form count as blank too.
    const QList<QStringList> commands = {
        QStringList{"report", "statement-pdf", ""} + period,
        QStringList{"report", "statement-pdf", " "} + period,
        {"bill", "pdf", "1", ""},
        {"backup", ""},
        {"template", "export", "送货单(A4)", ""},
        QStringList{"export", "bills", "--out", ""} + period,
        QStringList{"export", "bills", "--out="} + period,
    };
    const int before = logRows();
    for (const QStringList &command : commands) {
        SCOPED_TRACE(command.join('|').toStdString());
        const CliRun r = cli(at(command));
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains("needs a file name")) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    }
    EXPECT_EQ(logRows(), before) << "nothing logged as done";
}
