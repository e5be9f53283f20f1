/*
 * Checks how the CLI reads its command line: options written with and without '=', the log
 * search's --user kept apart from the login --user, the end of a period, refusals of words it
 * cannot read, and '--' ending the options. CliArgumentsTest adds to the shared home, which
 * already holds one bill, a changed parameter that leaves one log row to find, and a clerk with no
 * grants. joined rewrites a spaced command line into its '=' form, so each case runs both ways and
 * the two outputs are compared.
 */
#include "core/database.h"
#include "core/queryhelpers.h"
#include "clihome.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// The same line with every "--name VALUE" written as "--name=VALUE".
QStringList joined(const QStringList &args, const QStringList &valued)
{
    // Only a name listed in valued is joined to the word after it; such a name as the last word
    // stays alone, and ++i skips the value just joined. For example {"--from", "A", "--subtotals"}
    // with valued {"--from"} gives {"--from=A", "--subtotals"}.
    QStringList out;
    for (int i = 0; i < args.size(); ++i) {
        if (valued.contains(args[i]) && i + 1 < args.size()) {
            out.append(args[i] + '=' + args[i + 1]);
            ++i;
        } else
            out.append(args[i]);
    }
    return out;
}

} // namespace

class CliArgumentsTest : public CliHomeTest
{
protected:
    void SetUp() override
    {
        CliHomeTest::SetUp();
        // Setting the parameter writes a log row now, which the log searches below find by its
        // name; its value shows in the output as 数量精度=#0.000.
        ASSERT_EQ(cli(at({"param", "set", "数量精度", "#0.000"})).code, 0);
        Database db;
        db.open(DatabaseConfig::fromSettings(home.path() + "/"));
        // A clerk with no grants, for the runs that log in as him.
        InsertRow(db, "cq_user", {{"FUserName", "张三"}, {"FPassword", "d47674ac2c7e54972b55dccb0338e717"}, {"FValid", 1}, {"FIfAdmin", 0}});
    }
};

TEST_F(CliArgumentsTest, EveryOptionReadsTheSameWithAndWithoutEquals)
{
    // The log is searched within today, because the row to find was written by SetUp just before.
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    const QStringList period{"--from", "2026-12-01", "--to", "2026-12-01"};
    // Every option that takes a value in these cases, and --home, which at() puts first; since
    // joined is applied after at(), the folder option is also tested in its '=' form.
    const QStringList valued{"--home", "--from", "--to", "--user", "--words", "--format", "--view", "--filter", "--spec", "--key", "--template"};
    const struct
    {
        QStringList args;
        const char *says;  // part of the output that shows the option took effect
    } cases[] = {
        {QStringList{"log", "search", "--from", today, "--to", today, "--user", "系统管理员", "--words", "数量精度", "--format", "csv"}, "数量精度=#0.000"},
        {QStringList{"bills", "search", "--words", "恒达", "--view", "bill", "--format", "csv"} + period, "恒达建筑"},
        {QStringList{"report", "statement", "--words", "恒达", "--format", "csv"} + period, "恒达建筑"},
        {QStringList{"report", "summary", "product", "--filter", "铜球阀", "--format", "csv"} + period, "铜球阀"},
        {QStringList{"report", "detail", "customer", "--key", "恒达建筑", "--format", "csv"} + period, "铜球阀"},
    };
    for (const auto &c : cases) {
        const CliRun spaced = cli(at(c.args));
        // The '=' run gets the whole line joined, --home included, while the spaced run keeps
        // every value as its own word.
        const CliRun equals = cli(joined(at(c.args), valued));
        SCOPED_TRACE(joined(c.args, valued).join(' ').toStdString());
        EXPECT_EQ(spaced.code, 0) << spaced.err.toStdString();
        EXPECT_TRUE(spaced.out.contains(c.says)) << spaced.out.toStdString();
        EXPECT_EQ(equals.code, spaced.code) << equals.err.toStdString();
        // The outputs must match exactly, not only both succeed.
        EXPECT_EQ(equals.out, spaced.out);
    }
}

TEST_F(CliArgumentsTest, LogSearchKeepsItsUserApartFromTheLogin)
{
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    // Whose rows to show, in both spellings: no row of 张三, and the search still runs as 系统管理员.
    for (const QStringList &user : {QStringList{"--user", "张三"}, QStringList{"--user=张三"}}) {
        const CliRun r = cli(at(QStringList{"log", "search", "--from", today, "--to", today} + user));
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        // A filter with no match gives an empty JSON array and code 0, not an error.
        EXPECT_EQ(QJsonDocument::fromJson(r.out.toUtf8()).array().size(), 0) << r.out.toStdString();
    }
    // Before the command it is the login, in both spellings: a clerk may not read the log.
    for (const QStringList &user : {QStringList{"--user", "张三"}, QStringList{"--user=张三"}})
        EXPECT_EQ(cli(at(user + QStringList{"log", "search", "--from", today, "--to", today})).code, 4);
}

TEST_F(CliArgumentsTest, TheLastPossibleDayEndsAPeriod)
{
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    // Taking the last possible day as the end of the period neither fails nor drops today's row:
    // exactly one log row matches the word.
    const CliRun r = cli(at({"log", "search", "--from", today, "--to", "9999-12-31", "--words", "数量精度"}));
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(r.out.toUtf8()).array().size(), 1) << r.out.toStdString();
    // The bill search takes the same end date and still finds the bill saved by the shared home.
    const CliRun bills = cli(at({"bills", "search", "--from", "2026-12-01", "--to", "9999-12-31", "--format", "csv"}));
    EXPECT_TRUE(bills.out.contains("恒达建筑")) << bills.err.toStdString();
}

TEST_F(CliArgumentsTest, LinesThatCannotBeReadAreRefusedNamingTheWord)
{
    const QStringList period{"--from", "2026-12-01", "--to", "2026-12-01"};
    // Words the parser refuses exit with 2: an unknown option, a value given to a switch, a value
    // outside the accepted list (case counts, so 'JSON' is refused, and an empty value is quoted
    // as ''), and an option another command has but this one lacks, such as --template. A
    // well-formed date option naming a day that does not exist exits with 1.
    const struct
    {
        QStringList args;
        int code;
        const char *says;
    } cases[] = {
        {QStringList{"bills", "search", "--colour", "red"} + period, 2, "unknown option: --colour"},
        {QStringList{"bills", "search", "--subtotals=yes"} + period, 2, "--subtotals takes no value"},
        {QStringList{"bills", "search", "--format", "xml"} + period, 2, "--format takes json or csv, not 'xml'"},
        {QStringList{"report", "statement", "--format=JSON"} + period, 2, "not 'JSON'"},
        {QStringList{"log", "search", "--format", ""} + period, 2, "not ''"},
        {QStringList{"bills", "search", "--view", "grid"} + period, 2, "--view takes line or bill, not 'grid'"},
        {QStringList{"report", "statement", "--template", "x"} + period, 2, "unknown option: --template"},
        {QStringList{"user", "delete", "张三", "--code", "1"}, 2, "unknown option: --code"},
        {QStringList{"bills", "search", "--from=2026-12-01", "--to=2026-12-32"}, 1, "--from and --to take dates"},
    };
    // Each case checks the code, part of the message and an empty stdout.
    for (const auto &c : cases) {
        const CliRun r = cli(at(c.args));
        EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    }
}

TEST_F(CliArgumentsTest, TwoDashesEndTheOptions)
{
    // "--full" after "--" is the text, not the switch.
    const CliRun text = cli({"pinyin", "--", "--full"});
    EXPECT_EQ(text.code, 0) << text.err.toStdString();
    EXPECT_EQ(text.out.trimmed().size(), 6) << text.out.toStdString();
    // Without '--', --full is the switch and there is no text left, which is refused with 2.
    EXPECT_EQ(cli({"pinyin", "--full"}).code, 2);
    // --full before '--' is still the switch, and one after the text counts as well, so both
    // orders give the same full spelling, which differs from the default output.
    const CliRun full = cli({"pinyin", "--full", "--", "张三"});
    EXPECT_FALSE(full.out.trimmed().isEmpty());
    EXPECT_EQ(full.out, cli({"pinyin", "张三", "--full"}).out);
    EXPECT_NE(full.out, cli({"pinyin", "张三"}).out);
}
