/*
 * End-to-end tests that run the real CLI binary in a fresh temporary home per test and check its
 * exit code, stdout, stderr and the data left behind. State is built either through CLI commands
 * or by writing rows straight into the database, each time over a new connection, so a check sees
 * what the child process committed. cliOnSmallDisk runs a command with one folder on a tiny
 * private tmpfs, and filesIn snapshots a folder so a failed run can be shown to leave its files as
 * they were. NewPassword scopes the variable from which the user commands take a new password.
 * Across the tests, code 1 means refused data or failed work, 2 an unreadable command line or a
 * missing new password, 3 a wrong password, and 4 any permission refusal.
 */
#include "core/passwordhash.h"
#include "core/queryhelpers.h"
#include "spreadsheet/spreadsheetreader.h"
#include "core/schemamigrator.h"
#include "testkit/pdftext.h"
#include "testkit/testkit.h"
#include "clirun.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <optional>

namespace {

// Runs vordex-cli with the folder disk as a small file system of its own (a tmpfs in a private
// mount namespace), full but for freeKb kilobytes, or read-only when freeKb is negative. The
// folder's files are copied in first and what it holds afterwards is copied to after. Null when
// this machine cannot make such a file system.
std::optional<CliRun> cliOnSmallDisk(const QString &disk, int freeKb, const QString &after, const QStringList &args)
{
    // Exit 97 marks a failed setup step, apart from the command's own codes. The folder's content
    // is stashed, the tmpfs mounted over the folder and the content copied back, so the command
    // sees the same files. dd fills the tmpfs and truncate gives back freeKb kilobytes of the
    // filler, leaving that much room: with 4, the 16 MB file system is filled and the filler cut
    // by 4K. A negative freeKb remounts it read-only instead. Afterwards the folder is copied to
    // after, because the tmpfs is gone once the namespace ends.
    static const QString script = QStringLiteral(R"(
d=$1; free=$2; after=$3; shift 3
stash=$(mktemp -d) || exit 97
cp -a "$d/." "$stash/" && mount -t tmpfs -o size=16m tmpfs "$d" && cp -a "$stash/." "$d/" || exit 97
rm -rf "$stash"
if [ "$free" -lt 0 ]; then
  mount -o remount,ro "$d" || exit 97
else
  dd if=/dev/zero of="$d/.filler" bs=64k 2>/dev/null
  truncate -s "-${free}K" "$d/.filler" || exit 97
fi
"$@"; rc=$?
rm -f "$d/.filler" 2>/dev/null
cp -a "$d/." "$after/"
exit $rc
)");
    // unshare maps the user to root inside a private user and mount namespace, which the mount and
    // remount need; sh receives disk, freeKb and after as $1 to $3, and the CLI command line,
    // passed by cli() after the wrapper, as the rest.
    const CliRun r = cli(args, QString(), QByteArray(),
                         {"unshare", "--user", "--map-root-user", "--mount", "sh", "-c", script, "sh", disk, QString::number(freeKb), after});
    // Code 97, or a failure whose stderr mentions unshare, means this machine cannot build the
    // namespace; the caller skips the case instead of failing it.
    if (r.code == 97 || (r.code != 0 && r.err.contains("unshare")))
        return std::nullopt;
    return r;
}

// The files of a folder and their content.
QMap<QString, QByteArray> filesIn(const QString &folder)
{
    // Only plain files one level deep, hidden ones included; subfolders are not entered.
    QMap<QString, QByteArray> files;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden)) {
        QFile f(dir.filePath(name));
        // A file that fails to open is recorded with empty content.
        f.open(QIODevice::ReadOnly);
        files.insert(name, f.readAll());
    }
    return files;
}

} // namespace

class CommandLineTest : public ::testing::Test
{
protected:
    QTemporaryDir home;
    QStringList at(QStringList args) const { return QStringList{"--home", home.path()} + args; }
};

TEST_F(CommandLineTest, InitCreatesThenReusesTheDatabase)
{
    // init prints the path of the database it made, under data in the home.
    const CliRun first = cli(at({"init"}));
    EXPECT_EQ(first.code, 0) << first.err.toStdString();
    EXPECT_EQ(first.out.trimmed(), home.path() + "/data/vordex.db");
    EXPECT_EQ(cli(at({"init"})).code, 0);

    const CliRun info = cli(at({"info"}));
    EXPECT_EQ(info.code, 0) << info.err.toStdString();
    EXPECT_TRUE(info.out.contains("backend: sqlite"));
    // info reports the migrator's latest version, so the new database has gone through every
    // schema step.
    EXPECT_TRUE(info.out.contains(QStringLiteral("schema version: %1").arg(SchemaMigrator::latestVersion())));
    EXPECT_TRUE(info.out.contains("bills: 0"));
}

TEST_F(CommandLineTest, ParametersAndTheLog)
{
    // Before any set, get prints the parameter's value with a newline, here in a home that has not
    // run init.
    EXPECT_EQ(cli(at({"param", "get", "数量精度"})).out, "#0.00\n");
    const CliRun set = cli(at({"param", "set", "数量精度", "#0.000"}));
    EXPECT_EQ(set.code, 0) << set.err.toStdString();
    EXPECT_EQ(cli(at({"param", "get", "数量精度"})).out, "#0.000\n");
    const CliRun log = cli(at({"log", "tail", "5"}));
    EXPECT_EQ(log.code, 0);
    // log tail prints user, module, function and memo separated by tabs.
    EXPECT_TRUE(log.out.contains("系统管理员\t系统参数\t修改\t数量精度=#0.000")) << log.out.toStdString();

    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    // The search takes a date range, a user and space-separated words, and returns JSON rows; the
    // one match carries the change in its memo field.
    const CliRun found = cli(at({"log", "search", "--from", today, "--to", today, "--user", "系统管理员", "--words", "数量精度 修改"}));
    EXPECT_EQ(found.code, 0) << found.err.toStdString();
    const QJsonArray rows = QJsonDocument::fromJson(found.out.toUtf8()).array();
    ASSERT_EQ(rows.size(), 1) << found.out.toStdString();
    EXPECT_EQ(rows[0].toObject()["memo"].toString(), "数量精度=#0.000");
    const CliRun csv = cli(at({"log", "search", "--from", today, "--to", today, "--words", "数量精度", "--format", "csv"}));
    EXPECT_TRUE(csv.out.contains("时间,用户,模块,功能,备注")) << csv.out.toStdString();
    EXPECT_TRUE(csv.out.contains("系统管理员,系统参数,修改,数量精度=#0.000")) << csv.out.toStdString();
    // A period whose start lies after its end is refused with code 1 and a message, not answered
    // with an empty list.
    const CliRun backwards = cli(at({"log", "search", "--from", today, "--to", "2000-01-01"}));
    EXPECT_EQ(backwards.code, 1);
    EXPECT_TRUE(backwards.err.contains("开始日期不能晚于结束日期，请更正!")) << backwards.err.toStdString();

    const CliRun unknown = cli(at({"param", "get", "没有的参数"}));
    EXPECT_NE(unknown.code, 0);
    EXPECT_FALSE(unknown.err.isEmpty());
}

TEST_F(CommandLineTest, BadNumbersAndParameterValuesAreRefusedAndChangeNothing)
{
    // A comma is read where it groups thousands, as in 12,345,678, but '1,5' is refused; inf, nan,
    // 1e999 and -Infinity are refused as numbers though a floating-point parser reads some of
    // them. The search word limit is 20: 1000 words on a search and 21 on an export are refused
    // alike, the message giving the count.
    const struct
    {
        QStringList args;
        const char *says;  // part of the message on stderr
    } refused[] = {
        {{"format", "#0.00", "inf"}, "is not a number"},
        {{"format", "#0.00", "1,5"}, "is not a number"},
        {{"capitals", "nan"}, "is not a number"},
        {{"capitals", "1e999"}, "is not a number"},
        {{"capitals", "-Infinity"}, "is not a number"},
        {{"param", "set", "单价精度", "x"}, "参数【单价精度】只能是这些数字格式之一：#0、"},
        {{"param", "set", "默认税率", "abc"}, "默认税率输入错误，请更正!"},
        {{"param", "set", "默认单据行数", "2"}, "默认单据行数必须大于3，请更正!"},
        {{"param", "set", "显示大写", "2"}, "参数【显示大写】只能是 1（是）或 0（否）"},
        {{"param", "set", "默认单据行数", "100000000"}, "参数【默认单据行数】必须是 3 到 99 之间的整数"},
        {{"param", "set", "已打印的颜色", "bluish"}, "参数【已打印的颜色】必须是颜色"},
        {{"param", "set", "没有的参数", "1"}, "unknown parameter"},
        {{"param", "set", "使用指定打印模板打印送货单", "没有的模板"}, "送货单打印模板【没有的模板】不存在"},
        {{"bills", "search", "--from", "2026-12-01", "--to", "2026-12-31", "--words", QStringList(1000, "螺丝").join(' ')},
         "检索内容最多可以输入 20 个词（以空格分隔），现在有 1000 个，请减少后再查找。"},
        {{"export", "bills", "--from", "2026-12-01", "--to", "2026-12-31", "--words", QStringList(21, "a").join(' '), "--out", home.path() + "/x.csv"},
         "现在有 21 个"},
    };
    // Every refusal exits 1 with nothing on stdout.
    for (const auto &c : refused) {
        const CliRun run = cli(at(c.args));
        EXPECT_EQ(run.code, 1) << c.args.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.says))) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }
    // The refused sets changed nothing: each parameter still reads its earlier value, empty for
    // the tax rate and the template.
    EXPECT_EQ(cli(at({"param", "get", "单价精度"})).out, "#0.00\n");
    EXPECT_EQ(cli(at({"param", "get", "默认税率"})).out, "\n");
    EXPECT_EQ(cli(at({"param", "get", "显示大写"})).out, "1\n");
    EXPECT_EQ(cli(at({"param", "get", "使用指定打印模板打印送货单"})).out, "\n");
    // A template that exists is taken by the same parameter that refused an unknown one.
    EXPECT_EQ(cli(at({"param", "set", "使用指定打印模板打印送货单", "送货单(A4)"})).code, 0);
    EXPECT_EQ(cli(at({"param", "get", "使用指定打印模板打印送货单"})).out, "送货单(A4)\n");
    // format needs no home, and it reads the grouped number before formatting it.
    EXPECT_EQ(cli({"format", "#,##0.00", "12,345,678"}).out, "12,345,678.00\n");

    // An allowed tax rate goes onto the lines of a later bill, which saves.
    ASSERT_EQ(cli(at({"param", "set", "默认税率", "13"})).code, 0);
    // The quantity and price come as strings; '1,234.5' reads as 1234.5, so the amount is 2 ×
    // 1234.5 = 2469.00.
    const CliRun saved = cli(at({"bill", "save", "-"}), QString(),
                             R"({"header": {"fcs": "客户"}, "lines": [{"fxinghao": "螺丝", "fqty": "2", "fprice": "1,234.5"}]})");
    ASSERT_EQ(saved.code, 0) << saved.err.toStdString();
    const QJsonObject shown = QJsonDocument::fromJson(cli(at({"bill", "show", "1"})).out.toUtf8()).object();
    // This is the home's first bill, so its id is 1, and its line takes 13 from the tax rate
    // parameter.
    EXPECT_EQ(shown.value("lines").toArray()[0].toObject().value("fshuilv").toString(), "13");
    EXPECT_EQ(shown.value("totals").toObject().value("amount").toString(), "2469.00");

    // "1,5" is no price: the bill is refused, not stored with 15.
    const CliRun comma = cli(at({"bill", "save", "-"}), QString(),
                             R"({"header": {"fcs": "客户"}, "lines": [{"fxinghao": "螺丝", "fqty": "2", "fprice": "1,5"}]})");
    EXPECT_EQ(comma.code, 1);
    EXPECT_EQ(comma.err.trimmed(), "【单价】列第1行的“1,5”不是数字，请检查！");
    const CliRun infinite = cli(at({"bill", "save", "-"}), QString(),
                                R"({"header": {"fcs": "客户"}, "lines": [{"fxinghao": "螺丝", "fqty": "inf", "fprice": "2"}]})");
    EXPECT_EQ(infinite.code, 1);
    EXPECT_EQ(infinite.err.trimmed(), "【数量】列第1行的“inf”不是数字，请检查！");
    // Neither refused save stored a bill, so there is no bill 2.
    EXPECT_NE(cli(at({"bill", "show", "2"})).code, 0);
}

TEST_F(CommandLineTest, BackupRestoreAndClearForAdministrators)
{
    ASSERT_EQ(cli(at({"init"})).code, 0);
    // Reads FXinghao from cqproduct over a new connection; after the clear it must come back
    // empty.
    auto products = [&] {
        Database db;
        db.open(DatabaseConfig::fromSettings(home.path() + "/"));
        return SelectValue(db, "cqproduct", "FXinghao");
    };
    {
        Database db;
        db.open(DatabaseConfig::fromSettings(home.path() + "/"));
        // One product and one clerk are written straight into the database.
        InsertRow(db, "cqproduct", {{"FClassID", 1}, {"FXinghao", "螺丝"}});
        InsertRow(db, "cq_user", {{"FUserName", "张三"}, {"FPassword", "d47674ac2c7e54972b55dccb0338e717"}, {"FValid", 1}, {"FIfAdmin", 0}});
    }
    const QString file = home.filePath("备份.vordex");
    // Each of the three administrator commands is refused to the clerk with code 4.
    for (const QStringList &command : {QStringList{"backup", file}, QStringList{"restore", file}, QStringList{"clear", "products"}}) {
        const CliRun refused = cli(at(QStringList{"--user", "张三"} + command));
        EXPECT_EQ(refused.code, 4) << command.join(' ').toStdString();
        EXPECT_EQ(refused.err.trimmed(), "您没有权限进行此操作！请咨询系统管理员。");
    }
    // The refused backup wrote no file, so the refusal came before any writing.
    EXPECT_FALSE(QFile::exists(file));

    const CliRun backup = cli(at({"backup", file}));
    EXPECT_EQ(backup.code, 0) << backup.err.toStdString();
    // A backup onto an existing file is refused rather than written over it.
    const CliRun again = cli(at({"backup", file}));
    EXPECT_NE(again.code, 0);
    EXPECT_EQ(again.err.trimmed(), "文件已存在，备份失败。");

    EXPECT_EQ(cli(at({"clear", "products"})).code, 0);
    EXPECT_EQ(products(), "");
    // The clear is logged under its own module, naming the list it emptied.
    EXPECT_TRUE(cli(at({"log", "tail", "1"})).out.contains("清空内置数据(初始化)\t清空 : 产品列表"));
    // An unknown clear target is a command-line error, code 2.
    EXPECT_EQ(cli(at({"clear", "everything"})).code, 2);

    QFile notes(home.filePath("notes.vordex"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a database");
    notes.close();
    // A file that is not a database is refused by restore, and the message names the file.
    const CliRun wrongFile = cli(at({"restore", notes.fileName()}));
    EXPECT_NE(wrongFile.code, 0);
    EXPECT_TRUE(wrongFile.err.contains("不是岚舟送货单的备份数据库，不能恢复：\n" + notes.fileName() + "\n")) << wrongFile.err.toStdString();

    // Restore brings back the backed-up product, moves the data it replaced into a single
    // before-restore-*.vordex file in the data folder and prints that path.
    const CliRun restore = cli(at({"restore", file}));
    EXPECT_EQ(restore.code, 0) << restore.err.toStdString();
    EXPECT_EQ(products(), "螺丝");
    EXPECT_EQ(QDir(home.filePath("data")).entryList({"before-restore-*.vordex"}).size(), 1);
    EXPECT_TRUE(restore.out.contains("the replaced data is kept in " + home.path() + "/data/before-restore-")) << restore.out.toStdString();
}

TEST_F(CommandLineTest, WrongPasswordAndClerksAreRefused)
{
    // The password comes through VORDEX_PASSWORD; a wrong one is refused before the command runs,
    // with nothing on stdout.
    const CliRun wrong = cli(at({"info"}), "guess");
    EXPECT_NE(wrong.code, 0);
    EXPECT_EQ(wrong.err.trimmed(), "用户名或密码不正确！");
    EXPECT_TRUE(wrong.out.isEmpty());

    {
        // A clerk may read but not change parameters.
        Database db;
        db.open(DatabaseConfig::fromSettings(home.path() + "/"));
        InsertRow(db, "cq_user", {{"FUserName", "张三"}, {"FPassword", "d47674ac2c7e54972b55dccb0338e717"}, {"FValid", 1}, {"FIfAdmin", 0}});
    }
    // The clerk logs in with no password given, since cli() clears VORDEX_PASSWORD when none is
    // passed.
    EXPECT_EQ(cli(at({"--user", "张三", "param", "get", "显示大写"})).out, "1\n");
    const CliRun refused = cli(at({"--user", "张三", "param", "set", "显示大写", "0"}));
    EXPECT_NE(refused.code, 0);
    EXPECT_EQ(refused.err.trimmed(), "您没有权限进行此操作！请咨询系统管理员。");
    // The refused set left the value as it was.
    EXPECT_EQ(cli(at({"param", "get", "显示大写"})).out, "1\n");
}

TEST_F(CommandLineTest, AClerkMayDoWhatTheWindowsLetHimDo)
{
    ASSERT_EQ(cli(at({"init"})).code, 0);
    {
        Database db;
        db.open(DatabaseConfig::fromSettings(home.path() + "/"));
        InsertRow(db, "cq_user", {{"FUserName", "张三"}, {"FPassword", "d47674ac2c7e54972b55dccb0338e717"}, {"FValid", 1}, {"FIfAdmin", 0}});
        const QString clerk = SelectValue(db, "cq_user", "FUserID", Where("FUserName=?", {"张三"}));
        // The clerk holds two grants only: enough to save and search bills, as the runs below
        // show.
        for (int grant : {110210, 110211})
            InsertRow(db, "cq_UserPermission", {{"FUserID", clerk.toInt()}, {"FPermissionID", grant}});
    }
    const QStringList asClerk{"--user", "张三"};
    const CliRun saved = cli(at(asClerk + QStringList{"bill", "save", "-"}), QString(),
                             R"({"header": {"fcs": "恒达建筑", "fdate": "2026-12-01"}, "lines": [{"fxinghao": "铜球阀", "fqty": 3}]})");
    ASSERT_EQ(saved.code, 0) << saved.err.toStdString();
    const QString id = QString::number(QJsonDocument::fromJson(saved.out.toUtf8()).object().value("interid").toInt());
    // The administrator signs the bill back, so the clerk now faces a bill in the signed-back
    // state.
    ASSERT_EQ(cli(at({"bill", "status", id, "signback"})).code, 0);

    const QString refused = "您没有权限进行此操作！请咨询系统管理员。";
    const struct
    {
        QStringList args;
        QByteArray input;
    } cases[] = {
        // A signed-back bill is changed only with the grant to reverse.
        {{"bill", "save", "-"}, QStringLiteral(R"({"interid": %1, "lines": [{"fxinghao": "螺母"}]})").arg(id).toUtf8()},
        {{"bill", "status", id, "reverse"}, {}},
        {{"export", "bills", "--from", "2026-12-01", "--to", "2026-12-01", "--out", home.filePath("bills.csv")}, {}},
    };
    // Each case is refused with the permission code and message; the export is refused though the
    // bill search at the end is allowed.
    for (const auto &c : cases) {
        const CliRun r = cli(at(asClerk + c.args), QString(), c.input);
        EXPECT_EQ(r.code, 4) << c.args.join(' ').toStdString();  // one exit code for every permission refusal
        EXPECT_EQ(r.err.trimmed(), refused) << c.args.join(' ').toStdString();
    }
    // The refused export wrote no file, and the refused save and reversal left the status and the
    // first line as they were.
    EXPECT_FALSE(QFile::exists(home.filePath("bills.csv")));
    const QJsonObject shown = QJsonDocument::fromJson(cli(at({"bill", "show", id})).out.toUtf8()).object();
    EXPECT_EQ(shown.value("status").toString(), "已签回");
    EXPECT_EQ(shown.value("lines").toArray()[0].toObject().value("fxinghao").toString(), "铜球阀");
    EXPECT_EQ(cli(at(asClerk + QStringList{"bills", "search", "--from", "2026-12-01", "--to", "2026-12-01"})).code, 0);
}

TEST_F(CommandLineTest, PinyinAndFormatNeedNoDatabase)
{
    // Without --full only initials are kept, with Latin letters and digits passed through ("中国A4纸"
    // gives ZGA4Z); with --full the whole spelling is upper-cased and the dash dropped.
    EXPECT_EQ(cli({"pinyin", "中国A4纸"}).out, "ZGA4Z\n");
    EXPECT_EQ(cli({"pinyin", "--full", "宏达-3号"}).out, "HONGDA3HAO\n");
    // A half at the last kept digit rounds up: 1234.565 under two decimals gives 1,234.57.
    EXPECT_EQ(cli({"format", "#,##0.00", "1234.565"}).out, "1,234.57\n");
    const CliRun bad = cli({"format", "#0.00", "12x"});
    EXPECT_NE(bad.code, 0);
    EXPECT_FALSE(bad.err.isEmpty());
    EXPECT_NE(cli({"no-such-command"}).code, 0);
}

TEST_F(CommandLineTest, BillsAreSavedShownAndMovedThroughTheirStatuses)
{
    // The customer name holds an apostrophe, the first quantity '1,200' uses a thousands comma,
    // and fzhekou 9 means 90 %.
    const QByteArray bill = R"({"header": {"fcs": "O'Neil 五金", "fdate": "2026-12-01"},
        "lines": [{"fxinghao": "螺丝", "fguige": "M6", "fqty": "1,200", "fprice": 0.35},
                  {"fxinghao": "螺母", "fqty": 3, "fprice": "2.5", "fzhekou": 9}]})";
    const CliRun saved = cli(at({"bill", "save", "-"}), QString(), bill);
    ASSERT_EQ(saved.code, 0) << saved.err.toStdString();
    const QJsonObject ids = QJsonDocument::fromJson(saved.out.toUtf8()).object();
    const QString id = QString::number(ids.value("interid").toInt());
    EXPECT_EQ(id, "1");

    const CliRun shown = cli(at({"bill", "show", id}));
    ASSERT_EQ(shown.code, 0) << shown.err.toStdString();
    const QJsonObject b = QJsonDocument::fromJson(shown.out.toUtf8()).object();
    EXPECT_EQ(b.value("billno").toString(), ids.value("billno").toString());
    EXPECT_EQ(b.value("status").toString(), "未打印");
    EXPECT_EQ(b.value("header").toObject().value("fdate").toString(), "2026-12-01");
    const QJsonArray lines = b.value("lines").toArray();
    ASSERT_EQ(lines.size(), 2);
    // 1200 × 0.35 = 420.00.
    EXPECT_EQ(lines[0].toObject().value("famount").toString(), "420.00");
    EXPECT_EQ(lines[1].toObject().value("famount").toString(), "6.75");  // 3 × 2.5 at 90 %
    const QJsonObject totals = b.value("totals").toObject();
    EXPECT_EQ(totals.value("amount").toString(), "426.75");
    // The total 420.00 + 6.75 = 426.75 is also spelled out in Chinese capitals.
    EXPECT_EQ(totals.value("capitals").toString(), "肆佰贰拾陆元柒角伍分");

    // The words match regardless of case, so 'o'neil' finds the customer written 'O'Neil', and the
    // apostrophe is taken as text.
    const CliRun found = cli(at({"bills", "search", "--from", "2026-12-01", "--to", "2026-12-01", "--words", "o'neil 螺母", "--view", "bill"}));
    ASSERT_EQ(found.code, 0) << found.err.toStdString();
    const QJsonObject list = QJsonDocument::fromJson(found.out.toUtf8()).object();
    ASSERT_EQ(list.value("rows").toArray().size(), 1);
    EXPECT_EQ(list.value("rows").toArray()[0].toObject().value("fbillno").toString(), ids.value("billno").toString());
    EXPECT_EQ(list.value("rows").toArray()[0].toObject().value("famount").toString(), "6.75");  // the matching line only
    EXPECT_EQ(list.value("footer").toObject().value("fcs").toString(), "所有合计");

    // The list as CSV and as a workbook, read back with our reader.
    const CliRun csv = cli(at({"bills", "search", "--from", "2026-12-01", "--to", "2026-12-01", "--format", "csv"}));
    ASSERT_EQ(csv.code, 0) << csv.err.toStdString();
    // The CSV writes the quantity 1200 with the pattern's two decimals and no thousands comma,
    // followed by price and amount.
    EXPECT_TRUE(csv.out.contains("1200.00,0.35,420.00")) << csv.out.toStdString();
    const QString book = home.path() + "/bills.xlsx";
    ASSERT_EQ(cli(at({"export", "bills", "--from", "2026-12-01", "--to", "2026-12-01", "--out", book})).code, 0);
    QString error;
    const auto reader = SpreadsheetReader::open(book, &error);
    ASSERT_TRUE(reader) << error.toStdString();
    const QList<QStringList> rows = reader->readSheet(0, &error);
    ASSERT_EQ(rows.size(), 4);  // captions, two lines, footer
    EXPECT_EQ(rows[0].first(), "送货单号");
    // The workbook's amount reads back as 420, not the 420.00 of the CSV.
    EXPECT_EQ(rows[1][rows[0].indexOf("金额")], "420");
    // The workbook footer labels the customer column 合计, where the JSON footer says 所有合计.
    EXPECT_EQ(rows[3][rows[0].indexOf("客户名称")], "合计");

    // void prints the new status; once void, the bill cannot be signed back, and the message names
    // the status it is in.
    EXPECT_EQ(cli(at({"bill", "status", id, "void"})).out, "已作废\n");
    const CliRun refused = cli(at({"bill", "status", id, "signback"}));
    EXPECT_NE(refused.code, 0);
    EXPECT_EQ(refused.err.trimmed(), "本单在【已作废】状态，不能签回！");
    EXPECT_EQ(cli(at({"bill", "delete", id})).code, 0);
    EXPECT_NE(cli(at({"bill", "show", id})).code, 0);

    // An unknown line field is refused, and the message names it.
    const CliRun bad = cli(at({"bill", "save", "-"}), QString(), R"({"header": {"fcs": "x"}, "lines": [{"nosuchfield": 1}]})");
    EXPECT_NE(bad.code, 0);
    EXPECT_TRUE(bad.err.contains("nosuchfield"));
    // The zeros between the 亿 and 万 groups come out as a single 零.
    EXPECT_EQ(cli({"capitals", "100010000"}).out, "壹亿零壹万元整\n");
}

TEST_F(CommandLineTest, DevGenerateFillsADatabaseWithoutBillsForAdministratorsOnly)
{
    const QStringList generate{"dev", "generate", "--products", "20", "--customers", "5", "--bills", "30"};
    ASSERT_EQ(cli(at({"init"})).code, 0);
    {
        Database db;
        db.open(DatabaseConfig::fromSettings(home.path() + "/"));
        InsertRow(db, "cq_user", {{"FUserName", "张三"}, {"FPassword", "d47674ac2c7e54972b55dccb0338e717"}, {"FValid", 1}, {"FIfAdmin", 0}});
    }
    // The clerk is refused before anything is generated.
    const CliRun clerk = cli(at(QStringList{"--user", "张三"} + generate));
    EXPECT_NE(clerk.code, 0);
    EXPECT_EQ(clerk.err.trimmed(), "您没有权限进行此操作！请咨询系统管理员。");

    const CliRun made = cli(at(generate));
    EXPECT_EQ(made.code, 0) << made.err.toStdString();
    EXPECT_TRUE(made.out.contains("bills: 30\n")) << made.out.toStdString();
    const QString counts = cli(at({"info"})).out;
    for (const char *line : {"bills: 30\n", "products: 20\n", "customers: 5\n"})
        EXPECT_TRUE(counts.contains(line)) << counts.toStdString();

    // A database with bills is never filled again.
    const CliRun again = cli(at(generate));
    EXPECT_NE(again.code, 0);
    EXPECT_TRUE(again.err.contains("已有送货单")) << again.err.toStdString();
    EXPECT_TRUE(cli(at({"info"})).out.contains("bills: 30\n"));

    // A zero bill count, a count option with no value and an unknown option are each refused.
    for (const QStringList &bad : {QStringList{"dev", "generate", "--bills", "0"}, QStringList{"dev", "generate", "--bills"},
                                   QStringList{"dev", "generate", "--shops", "3"}})
        EXPECT_NE(cli(at(bad)).code, 0) << bad.join(' ').toStdString();
}

TEST_F(CommandLineTest, BillPdfPrintsWithoutMarkingAndTemplatesMoveAsFiles)
{
    const CliRun saved = cli(at({"bill", "save", "-"}), QString(),
                             R"({"header": {"fcs": "恒达建筑", "fdate": "2026-12-01"}, "lines": [{"fxinghao": "铜球阀", "fqty": 3, "fprice": 36.5}]})");
    ASSERT_EQ(saved.code, 0) << saved.err.toStdString();
    const QJsonObject ids = QJsonDocument::fromJson(saved.out.toUtf8()).object();
    const QString id = QString::number(ids.value("interid").toInt());
    const QString pdf = home.filePath("bill.pdf");

    // --option 1 is passed to the print; the JSON reply names the template used, the A4 one when
    // none is given.
    const CliRun printed = cli(at({"bill", "pdf", id, pdf, "--option", "1"}));
    ASSERT_EQ(printed.code, 0) << printed.err.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(printed.out.toUtf8()).object().value("template").toString(), "送货单(A4)");
    // pdftotext must be on the PATH; spaces are stripped from its output, so text that the
    // extraction splits still matches.
    QProcess text;
    text.start("pdftotext", {pdf, "-"});
    text.waitForFinished(60000);
    const QString content = QString::fromUtf8(text.readAllStandardOutput()).remove(' ');
    EXPECT_TRUE(content.contains("恒达建筑")) << content.toStdString();
    EXPECT_TRUE(content.contains(ids.value("billno").toString()));
    // 3 × 36.5 = 109.50 is printed as the line amount.
    EXPECT_TRUE(content.contains("109.50"));
    EXPECT_FALSE(content.contains("36.50"));  // option 1 prints no unit price
    // Writing the PDF leaves the bill in its unprinted status.
    EXPECT_EQ(QJsonDocument::fromJson(cli(at({"bill", "show", id})).out.toUtf8()).object().value("status").toString(), "未打印");

    // The overlay template's blank form only with --background, which takes no value.
    for (const bool background : {false, true}) {
        QStringList args{"bill", "pdf", id, pdf, "--template", "送货单(241×140二等分套打)"};
        // Index 4 is right after the output path, so --background comes before --template.
        if (background)
            args.insert(4, "--background");
        ASSERT_EQ(cli(at(args)).code, 0) << background;
        QProcess images;
        images.start("pdfimages", {"-list", pdf});
        images.waitForFinished(60000);
        // pdfimages -list prints two header lines and then one line per image, so 3 lines mean one
        // image (the blank form) and 2 mean none.
        EXPECT_EQ(QString::fromUtf8(images.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).size(), background ? 3 : 2);
    }

    const CliRun missing = cli(at({"bill", "pdf", id, pdf, "--template", "没有的模板"}));
    EXPECT_NE(missing.code, 0);
    EXPECT_EQ(missing.err.trimmed(), "打印模板不存在，请重新下载此打印模板！");

    const QString file = home.filePath("a4.grf");
    // A template exported to a file can be imported under a new name with a function number, which
    // template list shows between tabs.
    ASSERT_EQ(cli(at({"template", "export", "送货单(A4)", file})).code, 0);
    const CliRun added = cli(at({"template", "import", "我的对账单", file, "--function", "1001"}));
    EXPECT_EQ(added.code, 0) << added.err.toStdString();
    EXPECT_TRUE(cli(at({"template", "list"})).out.contains("\t1001\t我的对账单\t")) << cli(at({"template", "list"})).out.toStdString();

    QFile damaged(home.filePath("damaged.grf"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The explicit size of 16 keeps the NUL bytes, which a string literal alone would cut at the
    // first one.
    damaged.write(QByteArray("GRP\x00\x01\x02 not ours", 16));
    damaged.close();
    const CliRun refused = cli(at({"template", "import", "送货单(A4)", damaged.fileName()}));
    EXPECT_NE(refused.code, 0);
    EXPECT_TRUE(refused.err.startsWith("不是有效的打印模板文件")) << refused.err.toStdString();
}

TEST_F(CommandLineTest, ImportsAllRowsOrNone)
{
    ASSERT_EQ(cli(at({"init"})).code, 0);
    // Runs the query over a new connection and returns its first column, or -1 when no row comes
    // back.
    auto count = [&](const char *sql) {
        Database db;
        db.open(DatabaseConfig::fromSettings(home.path() + "/"));
        QSqlQuery q = db.exec(QString::fromUtf8(sql));
        return q.next() ? q.value(0).toInt() : -1;
    };
    // The file is closed when f goes out of scope at the end of the lambda, before the CLI reads
    // it; the full path is returned.
    auto write = [&](const QString &name, const QByteArray &csv) {
        QFile f(home.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(csv);
        return f.fileName();
    };
    // 37 columns: code, barcode, description, name, guige, unit, …
    const QString header = QStringLiteral("产品编码,条形码,产品描述,产品名称,规格,单位") + QString(",x").repeated(31) + "\n";
    const QString good = write("good.csv", (header + "P1,,,螺丝,M6,个\nP2,,,螺丝,M8,个\n").toUtf8());
    // The second sheet holds a new row and then 螺丝 m6, which clashes with the stored 螺丝 M6 though
    // the letter case differs.
    const QString bad = write("bad.csv", (header + "P3,,,垫片,10,个\nP4,,,螺丝,m6,个\n").toUtf8());

    const CliRun ok = cli(at({"import", "products", good, "--class", "默认分类"}));
    EXPECT_EQ(ok.code, 0) << ok.err.toStdString();
    EXPECT_EQ(ok.out, "在产品分类【默认分类】下成功导入了【2】个规格。\n");
    const CliRun refused = cli(at({"import", "products", bad, "--class", "默认分类"}));
    // The captions are row 1, so P4, the second data row, is reported as row 3; the whole sheet is
    // refused.
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.err, "产品名称+规格有重复，请检查！\n第3行【螺丝 m6】已经存在。\n") << "the row as the sheet numbers it";
    EXPECT_EQ(count("select count(*) from cqproduct"), 2) << "the good row of the refused sheet is not written";
    // An unknown product class is refused.
    EXPECT_NE(cli(at({"import", "products", good, "--class", "没有的分类"})).code, 0);

    // The second row, 必录项, is the marks row under the captions; only the row after it becomes a
    // customer, with FQUANPIN its full pinyin in capitals.
    const QString customers = write("customers.csv", QStringLiteral("客户名称,客户地址,客户电话,客户传真,联系人,联系人电话\n"
                                                                    "必录项,,,,,\n宏达五金,深圳,0755,,,\n").toUtf8());
    const CliRun imported = cli(at({"import", "customers", customers, "--class", "默认客户分类"}));
    EXPECT_EQ(imported.code, 0) << imported.err.toStdString();
    EXPECT_EQ(count("select count(*) from picuslink where FName='宏达五金' and FQUANPIN='HONGDAWUJIN'"), 1);
    // Refusals name the rows by their number in the sheet, one line each; marks rows and blank
    // rows count as the sheet counts them.
    const struct {
        const char *csv;
        const char *err;
    } refusals[] = {
        {"客户名称\n默认客户分类\n", "客户名称有重复，请检查！\n第2行【默认客户分类】已经存在。\n"},
        {"客户名称\n必录项\n \n新客户\n,深圳\n宏达五金\n",
         "客户名称有重复，请检查！\n第5行：没有填写客户名称。\n第6行【宏达五金】已经存在。\n"},
        {"客户名称\n新客户\n新客户\n", "客户名称有重复，请检查！\n第3行【新客户】与第2行重复。\n"},
    };
    // In the second sheet the captions are row 1, the marks row 2, the blank row 3 and 新客户 row 4,
    // so the row with only an address is row 5 and the name already stored is row 6. In the third,
    // a name repeated in the sheet is reported with both rows.
    for (const auto &r : refusals) {
        const CliRun run = cli(at({"import", "customers", write("refused.csv", QByteArray(r.csv)), "--class", "默认客户分类"}));
        EXPECT_EQ(run.code, 1) << r.csv;
        EXPECT_EQ(run.err, QString::fromUtf8(r.err)) << r.csv;
    }
}

TEST_F(CommandLineTest, AnEmptyHomeIsRefused)
{
    // An empty value, an empty value after '=', a blank value and --home as the last word are all
    // refused the same way, with code 1 and nothing on stdout.
    const QList<QStringList> cases = {{"--home", "", "init"}, {"--home=", "init"}, {"--home", "  ", "init"}, {"init", "--home"}};
    for (const QStringList &args : cases) {
        const CliRun r = cli(args);
        EXPECT_EQ(r.code, 1) << args.join('|').toStdString();
        EXPECT_TRUE(r.err.startsWith("--home needs a folder")) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    }
}

TEST_F(CommandLineTest, ExportWithoutAFileNameIsRefused)
{
    // An empty and a blank file name are both refused with code 1 and nothing on stdout.
    for (const QString &name : {QString(""), QString(" ")}) {
        const CliRun r = cli(at({"export", "bills", "--from", "2026-12-01", "--to", "2026-12-01", "--out", name}));
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.startsWith("--out needs a file name")) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    }
}

TEST_F(CommandLineTest, RestoreChecksTheBackupBeforeAndRescuesDataThatCannotBeMigrated)
{
    const CliRun saved = cli(at({"bill", "save", "-"}), QString(),
                             R"({"header": {"fcs": "恒达建筑", "fdate": "2026-12-01"}, "lines": [{"fxinghao": "铜球阀", "fqty": 3, "fprice": 36.5}]})");
    ASSERT_EQ(saved.code, 0) << saved.err.toStdString();
    // The good backup holds the bill just saved, at the latest schema version.
    const QString good = home.filePath("good.vordex");
    ASSERT_EQ(cli(at({"backup", good})).code, 0);
    // Claims version 4 but holds what steps 5 and 6 make.
    auto forgetLastSteps = [](const QString &file) {
        DatabaseConfig config;
        config.sqlitePath = file;
        Database db;
        db.open(config);
        db.exec("delete from schema_version where version >= 5");
    };
    const QString bad = home.filePath("bad.vordex");
    ASSERT_TRUE(QFile::copy(good, bad));
    forgetLastSteps(bad);

    // The mismatch is found before anything changes: the live data keeps its bill and no
    // before-restore copy is made.
    const CliRun refused = cli(at({"restore", bad}));
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.contains("数据结构与它记录的版本（4）不符")) << refused.err.toStdString();
    const CliRun info = cli(at({"info"}));
    EXPECT_EQ(info.code, 0) << info.err.toStdString();
    EXPECT_TRUE(info.out.contains("bills: 1\n"));
    EXPECT_TRUE(QDir(home.filePath("data")).entryList({"before-restore-*"}).isEmpty());

    // Live data in that state locks every command but a restore.
    forgetLastSteps(home.filePath("data/vordex.db"));
    const CliRun locked = cli(at({"info"}));
    EXPECT_EQ(locked.code, 1);
    // The message names the schema step that cannot be reached and must not carry the word INDEX
    // in any case, which keeps the failing SQL out of it.
    EXPECT_TRUE(locked.err.contains("数据库不能升级到本程序的数据结构（第 ")) << locked.err.toStdString();
    EXPECT_FALSE(locked.err.contains("INDEX", Qt::CaseInsensitive)) << locked.err.toStdString();
    // restore still runs on the locked data and brings it to the latest version.
    const CliRun rescued = cli(at({"restore", good}));
    EXPECT_EQ(rescued.code, 0) << rescued.err.toStdString();
    const CliRun after = cli(at({"info"}));
    EXPECT_EQ(after.code, 0) << after.err.toStdString();
    EXPECT_TRUE(after.out.contains(QStringLiteral("schema version: %1\n").arg(SchemaMigrator::latestVersion())));

    // A second restore keeps the first one's copy.
    ASSERT_EQ(cli(at({"restore", good})).code, 0);
    EXPECT_EQ(QDir(home.filePath("data")).entryList({"before-restore-*.vordex"}).size(), 2);
}

TEST_F(CommandLineTest, PicturesThatCannotBeUsedAreRefusedOnImportAndQtKeepsQuiet)
{
    const CliRun saved = cli(at({"bill", "save", "-"}), QString(),
                             R"({"header": {"fcs": "恒达建筑", "fdate": "2026-12-01"}, "lines": [{"fxinghao": "铜球阀", "fqty": 3, "fprice": 36.5}]})");
    ASSERT_EQ(saved.code, 0) << saved.err.toStdString();
    const QString id = QString::number(QJsonDocument::fromJson(saved.out.toUtf8()).object().value("interid").toInt());
    const QString form = "送货单(241×140二等分套打)";
    const QString original = home.filePath("form.grf");
    // The overlay template is exported and parsed as JSON; withBackground replaces only the base64
    // data inside its background object.
    ASSERT_EQ(cli(at({"template", "export", form, original})).code, 0);
    QFile in(original);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QJsonObject root = QJsonDocument::fromJson(in.readAll()).object();
    const auto withBackground = [&](const QByteArray &picture) {
        QJsonObject changed = root;
        QJsonObject background = changed.value("background").toObject();
        background.insert("data", QString::fromLatin1(picture.toBase64()));
        changed.insert("background", background);
        return QJsonDocument(changed).toJson();
    };
    const auto png = [](const QImage &image) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    };
    QImage bomb(20000, 20000, QImage::Format_Mono);  // a small file that unpacks to 400 million pixels
    bomb.fill(0);
    // A valid PNG of a blank picture; half of it makes the cut-short case.
    const QByteArray scan = png(QImage(120, 70, QImage::Format_RGB32));
    const struct
    {
        const char *name;
        QByteArray picture;
        const char *reason;
    } refused[] = {
        {"plain text", "这只是一段文字", "无法识别的图片格式"},
        {"a decompression bomb", png(bomb), "20000×20000 像素"},
        {"cut short", scan.left(scan.size() / 2), "损坏"},
    };
    const QString changed = home.filePath("changed.grf");
    const QString kept = home.filePath("kept.grf");
    // Each import must exit 1 with a first line that names the reason and exactly one newline in
    // all.
    for (const auto &r : refused) {
        QFile out(changed);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(withBackground(r.picture));
        out.close();
        const CliRun run = cli(at({"template", "import", form, changed}));
        EXPECT_EQ(run.code, 1) << r.name;
        EXPECT_TRUE(run.err.startsWith("背景图片不是可以使用的图片")) << r.name << ": " << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(r.reason))) << r.name << ": " << run.err.toStdString();
        EXPECT_EQ(run.err.count('\n'), 1) << "no warnings of Qt's own: " << run.err.toStdString();
        // Exporting again and comparing with the first export shows the refused import changed
        // nothing stored.
        ASSERT_EQ(cli(at({"template", "export", form, kept})).code, 0);
        QFile k(kept), o(original);
        ASSERT_TRUE(k.open(QIODevice::ReadOnly) && o.open(QIODevice::ReadOnly));
        EXPECT_EQ(k.readAll(), o.readAll()) << r.name << ": the stored template stays as it was";
    }

    // One that came in before (a restored backup) prints without it and without Qt's warnings.
    {
        DatabaseConfig config;
        config.sqlitePath = home.filePath("data/vordex.db");
        Database db;
        db.open(config);
        // The bad picture is written straight into cq_doc_template, past the import check.
        db.exec("update cq_doc_template set FContent=? where FName=?", {withBackground("这只是一段文字"), form});
    }
    const CliRun printed = cli(at({"bill", "pdf", id, home.filePath("bill.pdf"), "--template", form, "--background"}));
    EXPECT_EQ(printed.code, 0) << printed.err.toStdString();
    EXPECT_EQ(printed.err, "") << printed.err.toStdString();
}

TEST_F(CommandLineTest, TheLogoIsWrittenOutOnlyWhereItIsDrawnAndNeverWhenTooLarge)
{
    const CliRun saved = cli(at({"bill", "save", "-"}), QString(),
                             R"({"header": {"fcs": "恒达建筑", "fdate": "2026-12-01"}, "lines": [{"fxinghao": "铜球阀", "fqty": 3, "fprice": 36.5}]})");
    ASSERT_EQ(saved.code, 0) << saved.err.toStdString();
    const QString id = QString::number(QJsonDocument::fromJson(saved.out.toUtf8()).object().value("interid").toInt());
    // A 40×20 red PNG is the small logo.
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray small;
    QBuffer buffer(&small);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    // The logo is written out to this file under the home; each case checks whether a run created
    // it.
    const QString cache = home.filePath("gif/COMLOGO.gif");
    const struct
    {
        const char *name;
        QByteArray logo;
        bool written;  // by a print on a template with the logo
    } cases[] = {
        {"a logo", small, true},
        {"a logo of 9 MB, as a restored backup may hold", small + QByteArray(9 * 1024 * 1024, '\0'), false},
    };
    for (const auto &c : cases) {
        {
            DatabaseConfig config;
            config.sqlitePath = home.filePath("data/vordex.db");
            Database db;
            db.open(config);
            // cq_doc_photo is emptied first, so the case's logo is the only row; the large one is
            // the same PNG followed by 9 MB of zero bytes.
            db.exec("delete from cq_doc_photo");
            db.exec("insert into cq_doc_photo(FName, FContent) values(?, ?)", {"COMLOGO.gif", c.logo});
        }
        QFile::remove(cache);
        // None of these commands draws the logo, so none may write the file.
        for (const QStringList &args : {QStringList{"info"}, QStringList{"bill", "show", id}, QStringList{"param", "get", "显示大写"}}) {
            ASSERT_EQ(cli(at(args)).code, 0) << c.name;
            EXPECT_FALSE(QFile::exists(cache)) << c.name << ": " << args.join(' ').toStdString();
        }
        // Printing with the A4 template draws the logo: the small one is written out, the 9 MB one
        // is not, and the print still succeeds.
        const CliRun printed = cli(at({"bill", "pdf", id, home.filePath("bill.pdf"), "--template", "送货单(A4)"}));
        EXPECT_EQ(printed.code, 0) << c.name << printed.err.toStdString();
        EXPECT_EQ(QFile::exists(cache), c.written) << c.name;
    }
}

TEST_F(CommandLineTest, AFullOrReadOnlyDiskIsReportedAndLeavesEarlierFilesAsTheyWere)
{
    const CliRun saved = cli(at({"bill", "save", "-"}), QString(),
                             R"({"header": {"fcs": "恒达建筑", "fdate": "2026-12-01"}, "lines": [{"fxinghao": "铜球阀", "fqty": 3, "fprice": 36.5}]})");
    ASSERT_EQ(saved.code, 0) << saved.err.toStdString();
    const QString id = QString::number(QJsonDocument::fromJson(saved.out.toUtf8()).object().value("interid").toInt());
    // The backup is made before any disk is shrunk; the restore case reads it from outside the
    // small disk.
    const QString good = home.filePath("good.vordex");
    ASSERT_EQ(cli(at({"backup", good})).code, 0);
    const QString full = QStringLiteral("No space left on device");
    const QString dataDisk = home.filePath("data");

    struct Case
    {
        QString name;
        QString disk;  // the folder on the small file system
        int freeKb;    // -1: read-only
        QStringList args;
        QString message;
    };
    const QString out = home.filePath("out");
    const QStringList exportArgs{"export", "bills", "--from", "2026-12-01", "--to", "2026-12-01", "--out"};
    // Free space of 4 or 0 KB leaves too little room for the output, 100 KB too little for a
    // restored database, and -1 makes the folder read-only. A backup on a full disk gives its own
    // message instead of the system's.
    const QList<Case> cases = {
        {"pdf over a file", out, 4, {"bill", "pdf", id, out + "/old.pdf"}, full},
        {"new pdf", out, 4, {"bill", "pdf", id, out + "/new.pdf"}, full},
        {"pdf read-only", out, -1, {"bill", "pdf", id, out + "/new.pdf"}, "Read-only file system"},
        {"template over a file", out, 0, {"template", "export", "送货单(A4)", out + "/old.grf"}, full},
        {"csv over a file", out, 0, exportArgs + QStringList{out + "/old.csv"}, full},
        {"xls over a file", out, 0, exportArgs + QStringList{out + "/old.xls"}, full},
        {"xlsx over a file", out, 0, exportArgs + QStringList{out + "/old.xlsx"}, full},
        {"backup", out, 4, {"backup", out + "/new.vordex"}, "备份失败：磁盘空间已满"},
        {"backup read-only", out, -1, {"backup", out + "/new.vordex"}, "Read-only file system"},
        {"restore into a full data folder", dataDisk, 100, {"restore", good}, full},
        {"read-only data folder", dataDisk, -1, {"info"}, "只读"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // out is rebuilt for every case with five earlier files, so a case that writes over one of
        // them can show it was left as it was.
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        for (const char *name : {"old.pdf", "old.grf", "old.csv", "old.xls", "old.xlsx"}) {
            QFile f(out + "/" + name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("earlier ") + name);
        }
        // The before snapshot is taken outside the namespace; after is filled by the script's last
        // copy.
        const QMap<QString, QByteArray> before = filesIn(c.disk);
        QTemporaryDir after;
        const std::optional<CliRun> r = cliOnSmallDisk(c.disk, c.freeKb, after.path(), at(c.args));
        if (!r)
            GTEST_SKIP() << "no private tmpfs on this machine (unshare --user --mount)";
        EXPECT_EQ(r->code, 1) << r->err.toStdString();
        EXPECT_TRUE(r->err.contains(c.message)) << r->err.toStdString();
        EXPECT_FALSE(r->err.contains("Unknown error")) << r->err.toStdString();
        EXPECT_FALSE(r->err.contains("VACUUM") || r->err.contains("PRAGMA")) << r->err.toStdString();
        QMap<QString, QByteArray> kept = filesIn(after.path());
        if (c.disk == dataDisk) {
            // The database may have been opened (its log files come and go); it holds what it held.
            kept.remove("vordex.db-wal");
            kept.remove("vordex.db-shm");
            EXPECT_EQ(kept.keys(), QStringList{"vordex.db"});
            DatabaseConfig config;
            config.sqlitePath = after.filePath("vordex.db");
            Database db;
            db.open(config);
            EXPECT_EQ(SelectValue(db, "cqsalebill", "fcs"), "恒达建筑");
        } else {
            // Every other folder must hold byte for byte what it held before: the earlier files
            // unchanged and no half-written new file.
            EXPECT_EQ(kept, before);
        }
    }
}

TEST_F(CommandLineTest, StatementRowsAndItsPdf)
{
    // The first customer's later bill is saved before the earlier one; the rows still come back in
    // date order, as the checks below expect.
    for (const char *bill : {R"({"header": {"fcs": "恒达建筑", "fdate": "2026-12-03"}, "lines": [{"fxinghao": "角阀", "fqty": 2, "fprice": 12}]})",
                             R"({"header": {"fcs": "恒达建筑", "fdate": "2026-12-01"}, "lines": [{"fxinghao": "铜球阀", "fqty": 3, "fprice": 36.5}]})",
                             R"({"header": {"fcs": "远方贸易", "fdate": "2026-12-02"}, "lines": [{"fxinghao": "水管", "fqty": 1, "fprice": 5}]})"})
        ASSERT_EQ(cli(at({"bill", "save", "-"}), QString(), bill).code, 0);

    const CliRun rows = cli(at({"report", "statement", "--from", "2026-12-01", "--to", "2026-12-31", "--words", "恒达"}));
    ASSERT_EQ(rows.code, 0) << rows.err.toStdString();
    const QJsonObject list = QJsonDocument::fromJson(rows.out.toUtf8()).object();
    const QJsonArray lines = list.value("rows").toArray();
    // --words keeps the first customer's two lines and leaves the other customer's bill out.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].toObject().value("fxinghao").toString(), "铜球阀");
    EXPECT_EQ(lines[0].toObject().value("fsalesyle").toString(), "送货");
    EXPECT_EQ(lines[1].toObject().value("fdate").toString(), "2026-12-03");
    // 2 × 12 + 3 × 36.5 = 24 + 109.5 = 133.5, here with three decimals; the PDF shows 133.50.
    EXPECT_EQ(list.value("footer").toObject().value("famount").toString(), "133.500");
    EXPECT_EQ(list.value("footer").toObject().value("fcs").toString(), "合计");

    const CliRun csv = cli(at({"report", "statement", "--from", "2026-12-01", "--to", "2026-12-31", "--format", "csv"}));
    ASSERT_EQ(csv.code, 0) << csv.err.toStdString();
    EXPECT_EQ(csv.out.count('\n'), 5) << csv.out.toStdString();  // captions, three lines, footer
    EXPECT_TRUE(csv.out.contains("远方贸易"));

    const QString pdf = home.filePath("statement.pdf");
    // The output path comes right after statement-pdf; --words names one customer, and the single
    // page must not mention the other.
    const CliRun printed = cli(at({"report", "statement-pdf", pdf, "--from", "2026-12-01", "--to", "2026-12-31", "--words", "恒达建筑"}));
    ASSERT_EQ(printed.code, 0) << printed.err.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(printed.out.toUtf8()).object().value("template").toString(), "对账单(A4)");
    const QStringList pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    const QString page = Squeezed(pages[0]);
    for (const char *text : {"对账单", "客户名称：恒达建筑", "对账期间：2026-12-01至2026-12-31", "铜球阀", "角阀", "合计133.50", "壹佰叁拾叁元伍角"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(text))) << text << "\n" << pages[0].toStdString();
    EXPECT_FALSE(page.contains("远方贸易"));

    const struct
    {
        QStringList args;
        const char *message;
    } refused[] = {
        {{"report", "statement", "--from", "2026-13-01", "--to", "2026-12-31"}, "--from and --to take dates as yyyy-MM-dd"},
        {{"report", "statement-pdf", pdf, "--from", "2026-12-01", "--to", "2026-12-31", "--template", "没有的模板"}, "打印模板不存在，请重新下载此打印模板！"},
    };
    for (const auto &r : refused) {
        const CliRun run = cli(at(r.args));
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.err.trimmed(), QString::fromUtf8(r.message));
    }
}

TEST_F(CommandLineTest, SalesReportsShowSummariesAndDetailsToThoseAllowed)
{
    // The fourth bill, saved last, is voided below and counts in no report.
    const char *bills[] = {
        R"({"header": {"fcs": "恒达建筑", "fdate": "2026-12-01"}, "lines": [{"fxinghao": "螺丝", "fguige": "M6", "fqty": 10, "fprice": 1.5}]})",
        R"({"header": {"fcs": "恒达建筑", "fdate": "2026-12-02"}, "lines": [{"fxinghao": "螺母", "fqty": 2, "fprice": 3}]})",
        R"({"header": {"fcs": "O'Neil 五金", "fdate": "2026-12-03"}, "lines": [{"fxinghao": "螺丝", "fguige": "M6", "fqty": 4, "fprice": 2}]})",
        R"({"header": {"fcs": "恒达建筑", "fdate": "2026-12-04"}, "lines": [{"fxinghao": "螺丝", "fguige": "M6", "fqty": 100, "fprice": 1}]})",
    };
    QString last;
    for (const char *b : bills) {
        const CliRun saved = cli(at({"bill", "save", "-"}), QString(), QByteArray(b));
        ASSERT_EQ(saved.code, 0) << saved.err.toStdString();
        last = QString::number(QJsonDocument::fromJson(saved.out.toUtf8()).object().value("interid").toInt());
    }
    // With the fourth bill void, the first customer totals 10 × 1.5 + 2 × 3 = 21.00 and the other
    // 4 × 2 = 8.00.
    ASSERT_EQ(cli(at({"bill", "status", last, "void"})).code, 0);

    const QStringList period{"--from", "2026-12-01", "--to", "2026-12-31"};
    const CliRun customers = cli(at(QStringList{"report", "summary", "customer"} + period));
    ASSERT_EQ(customers.code, 0) << customers.err.toStdString();
    const QJsonObject summary = QJsonDocument::fromJson(customers.out.toUtf8()).object();
    const QJsonArray rows = summary.value("rows").toArray();
    ASSERT_EQ(rows.size(), 2);
    QMap<QString, QString> amounts;
    for (const QJsonValue &row : rows)
        amounts.insert(row.toObject().value("fcs").toString(), row.toObject().value("famount").toString());
    EXPECT_EQ(amounts, (QMap<QString, QString>{{"恒达建筑", "21.00"}, {"O'Neil 五金", "8.00"}}));
    EXPECT_EQ(summary.value("footer").toObject().value("fcs").toString(), "合计");
    // Summary rows carry no fbutton field.
    EXPECT_FALSE(rows[0].toObject().contains("fbutton"));

    // --filter matches part of the name regardless of case, so 'o'n' keeps only the customer with
    // the apostrophe; its CSV row gives quantity 4.00 and amount 8.00.
    const CliRun filtered = cli(at(QStringList{"report", "summary", "customer", "--filter", "o'n", "--format", "csv"} + period));
    ASSERT_EQ(filtered.code, 0) << filtered.err.toStdString();
    EXPECT_TRUE(filtered.out.contains("O'Neil 五金,4.00,8.00")) << filtered.out.toStdString();
    EXPECT_FALSE(filtered.out.contains("恒达建筑"));

    const CliRun detail = cli(at(QStringList{"report", "detail", "product", "--key", "螺丝", "--spec", "M6"} + period));
    ASSERT_EQ(detail.code, 0) << detail.err.toStdString();
    // The two lines of product 螺丝 M6 come to 10 × 1.5 + 4 × 2 = 23.
    const QJsonObject lines = QJsonDocument::fromJson(detail.out.toUtf8()).object();
    ASSERT_EQ(lines.value("rows").toArray().size(), 2);  // the voided bill is left out
    EXPECT_EQ(lines.value("footer").toObject().value("famount").toString(), "23.000");  // footer decimals: the longer pattern less two
    // Detail rows carry no finterid field.
    EXPECT_FALSE(lines.value("rows").toArray()[0].toObject().contains("finterid"));

    // A blank key is refused, and the message names what the key stands for in this report.
    const CliRun empty = cli(at(QStringList{"report", "detail", "driver", "--key", " "} + period));
    EXPECT_NE(empty.code, 0);
    EXPECT_EQ(empty.err.trimmed(), "必须输入【司机姓名】！");
    EXPECT_NE(cli(at(QStringList{"report", "detail", "profit", "--key", "x"} + period)).code, 0);
    EXPECT_NE(cli(at({"report", "summary", "customer", "--from", "2026-13-01", "--to", "2026-12-31"})).code, 0);

    {
        Database db;
        db.open(DatabaseConfig::fromSettings(home.path() + "/"));
        InsertRow(db, "cq_user", {{"FUserName", "张三"}, {"FPassword", "d47674ac2c7e54972b55dccb0338e717"}, {"FValid", 1}, {"FIfAdmin", 0}});
        const QString clerk = SelectValue(db, "cq_user", "FUserID", Where("FUserName=?", {"张三"}));
        // The clerk holds only 116210: the customer summary is refused, the driver summary
        // allowed.
        InsertRow(db, "cq_UserPermission", {{"FUserID", clerk.toInt()}, {"FPermissionID", 116210}});
    }
    const QStringList asClerk{"--user", "张三"};
    const CliRun refused = cli(at(asClerk + QStringList{"report", "summary", "customer"} + period));
    EXPECT_NE(refused.code, 0);
    EXPECT_EQ(refused.err.trimmed(), "您没有权限进行此操作！请咨询系统管理员。");
    EXPECT_EQ(cli(at(asClerk + QStringList{"report", "summary", "driver"} + period)).code, 0);
}

namespace {

// VORDEX_NEW_PASSWORD for the runs inside one scope.
struct NewPassword
{
    // qputenv changes this process's environment, which cli() copies into every child; the
    // destructor removes the variable, so runs after the scope get no new password.
    explicit NewPassword(const QString &password) { qputenv("VORDEX_NEW_PASSWORD", password.toUtf8()); }
    ~NewPassword() { qunsetenv("VORDEX_NEW_PASSWORD"); }
};

} // namespace

TEST_F(CommandLineTest, UsersAndTheirPermissionsFollowTheWindowsRules)
{
    ASSERT_EQ(cli(at({"init"})).code, 0);
    {
        // Both additions take their password from the variable.
        NewPassword pw("s3cret");
        const CliRun added = cli(at({"user", "add", "Clerk", "--type", "clerk", "--code", "C1", "--description", "门店"}));
        ASSERT_EQ(added.code, 0) << added.err.toStdString();
        EXPECT_EQ(cli(at({"user", "add", "Boss"})).code, 0);  // an administrator by default
    }
    const CliRun list = cli(at({"user", "list"}));
    // Each line gives id, code, name, valid flag, type and description, separated by tabs; the
    // built-in administrator is id 1 with code 001.
    EXPECT_EQ(list.out, "1\t001\t系统管理员\t1\t系统管理员\t内置管理员\n2\tC1\tClerk\t1\t普通用户\t门店\n3\t\tBoss\t1\t系统管理员\t\n");
    // The listing shows no password hash.
    EXPECT_FALSE(list.out.contains("$argon2"));

    const struct
    {
        QStringList args;
        const char *message;
    } refusals[] = {
        {{"user", "add", "CLERK"}, "【用户名称】已经使用，请重新输入！"},
        {{"user", "add", "王五", "--type", "boss"}, "必须输入用户类型！"},
        {{"user", "delete", "系统管理员"}, "当前登录用户不能删除！"},
        {{"user", "edit", "系统管理员", "--code", "X"}, "不能修改当前登录用户的用户信息！"},
        {{"user", "disable", "Boss"}, "<ok>"},
        {{"user", "disable", "系统管理员"}, "系统管理员不允许进行此设置！"},
        {{"user", "delete", "没有"}, "用户【没有】不存在。"},
        {{"perm", "grant", "Boss", "110210"}, "系统管理员无须分配权限。"},
        {{"perm", "grant", "Clerk", "110210", "99999910"}, "权限编号【99999910】不存在。"},
        {{"perm", "grant", "Clerk", "110210", "110211", "100010"}, "<ok>"},
        {{"perm", "revoke", "Clerk", "110211"}, "<ok>"},
        {{"perm", "copy", "Boss", "Clerk"}, "系统管理员权限不允许复制！"},
        {{"perm", "copy", "Clerk", "Boss"}, "选择用户出错，请重新选择！"},
        {{"user", "edit", "clerk", "--new-name", "店员", "--type", "clerk"}, "<ok>"},
    };
    {
        NewPassword pw("x");
        for (const auto &r : refusals) {
            const CliRun run = cli(at(r.args));
            // '<ok>' stands for a run that exits 0, so done and refused steps share one table. The
            // steps build on each other: CLERK is refused because Clerk already uses that name in
            // another case, clerk in the last step finds Clerk the same way, and the disable of
            // Boss is what the login check further down relies on.
            const QString what = run.code == 0 ? "<ok>" : run.err.trimmed();
            EXPECT_EQ(what, r.message) << r.args.join(' ').toStdString();
        }
    }
    // Granting 110210, 110211 and 100010 and then revoking 110211 leaves two grants, listed in id
    // order under the new name; the refused grant added nothing.
    EXPECT_EQ(cli(at({"perm", "list", "店员"})).out, "100010\t产品资料-查看\n110210\t送货单-查看\n");
    EXPECT_NE(cli(at({"--user", "Boss", "info"}), "").code, 0);  // disabled

    // A clerk may change only the own password, and only knowing the old one.
    const QStringList asClerk{"--user", "店员"};
    // user list is refused to the clerk even with his right password.
    EXPECT_EQ(cli(at(asClerk + QStringList{"user", "list"}), "s3cret").err.trimmed(), "您没有权限进行此操作！请咨询系统管理员。");
    {
        NewPassword pw("new");
        // A wrong old password on passwd gives 3, the same code as a failed login.
        EXPECT_EQ(cli(at(asClerk + QStringList{"user", "passwd"}), "wrong").code, 3);
        EXPECT_EQ(cli(at(asClerk + QStringList{"user", "passwd"}), "s3cret").code, 0);
    }
    EXPECT_EQ(cli(at(asClerk + QStringList{"bills", "search", "--from", "2026-12-01", "--to", "2026-12-01"}), "new").code, 0);
    // After clear-password the clerk logs in with an empty password.
    EXPECT_EQ(cli(at({"user", "clear-password", "店员"})).code, 0);
    EXPECT_EQ(cli(at(asClerk + QStringList{"bills", "search", "--from", "2026-12-01", "--to", "2026-12-01"}), "").code, 0);
    EXPECT_EQ(cli(at({"user", "delete", "店员"})).code, 0);
    // Boss is listed with valid flag 0, from the disable in the table above.
    EXPECT_EQ(cli(at({"user", "list"})).out, "1\t001\t系统管理员\t1\t系统管理员\t内置管理员\n3\t\tBoss\t0\t系统管理员\t\n");
}

namespace {

// The users and a user's grants as an administrator sees them.
QString usersAndGrants(const std::function<CliRun(const QStringList &)> &run, const QStringList &names)
{
    // Joins the user list and each named user's perm list, prefixed with the name, into one
    // string, so a single comparison covers them all.
    QString all = run({"user", "list"}).out;
    for (const QString &name : names)
        all += name + ":" + run({"perm", "list", name}).out;
    return all;
}

// The password is stored through HashPassword, so the CLI login has to take exactly that password;
// each grant becomes one row.
void addClerk(const QString &home, const QString &name, const QString &password, const QList<int> &grants = {})
{
    Database db;
    db.open(DatabaseConfig::fromSettings(home + "/"));
    InsertRow(db, "cq_user", {{"FUserName", name}, {"FPassword", HashPassword(password)}, {"FValid", 1}, {"FIfAdmin", 0}});
    const int id = SelectValue(db, "cq_user", "FUserID", Where("FUserName=?", {name})).toInt();
    for (int grant : grants)
        InsertRow(db, "cq_UserPermission", {{"FUserID", id}, {"FPermissionID", grant}});
}

} // namespace

// Every user and permission command is for administrators: a clerk is refused each one with the
// permission exit code, and nothing changes.
TEST_F(CommandLineTest, AClerkIsRefusedEveryUserAndPermissionCommand)
{
    ASSERT_EQ(cli(at({"init"})).code, 0);
    addClerk(home.path(), "张三", "pw");
    addClerk(home.path(), "李四", "", {110210});
    const auto asAdmin = [this](const QStringList &args) { return cli(at(args)); };
    const QString before = usersAndGrants(asAdmin, {"张三", "李四"});
    ASSERT_TRUE(before.contains("李四:110210")) << before.toStdString();

    // Set so that user add and the other commands that need a new password are not stopped by its
    // absence (code 2) before they reach the permission check.
    NewPassword pw("x");
    const QList<QStringList> commands = {
        {"user", "list"},
        {"user", "add", "王五"},
        {"user", "add", "王五", "--type", "clerk", "--disabled"},
        {"user", "edit", "李四", "--type", "admin"},
        {"user", "edit", "李四", "--new-name", "赵六", "--code", "X", "--description", "说明"},
        {"user", "edit", "系统管理员", "--type", "clerk"},
        {"user", "enable", "李四"},
        {"user", "disable", "系统管理员"},
        {"user", "disable", "李四"},
        {"user", "clear-password", "系统管理员"},
        {"user", "delete", "李四"},
        {"perm", "list", "李四"},
        {"perm", "grant", "张三", "110211"},
        {"perm", "grant", "李四", "110211", "100010"},
        {"perm", "revoke", "李四", "110210"},
        {"perm", "copy", "李四", "张三"},
    };
    for (const QStringList &command : commands) {
        // Each run logs in as the clerk with his own password, so the refusal comes from his
        // rights, not from the login.
        const CliRun r = cli(at(QStringList{"--user", "张三"} + command), "pw");
        EXPECT_EQ(r.code, 4) << command.join(' ').toStdString();
        EXPECT_EQ(r.err.trimmed(), "您没有权限进行此操作！请咨询系统管理员。") << command.join(' ').toStdString();
        EXPECT_EQ(r.out, "") << command.join(' ').toStdString();
    }
    // The administrator's view of users and grants is unchanged.
    EXPECT_EQ(usersAndGrants(asAdmin, {"张三", "李四"}), before);
    EXPECT_EQ(cli(at({"info"}), "").code, 0);  // the built-in administrator still logs in with its password
}

// No step leaves the shop without a valid administrator, whichever administrator takes it.
TEST_F(CommandLineTest, AdministratorsCannotLockTheShopOut)
{
    ASSERT_EQ(cli(at({"init"})).code, 0);
    {
        NewPassword pw("boss");
        ASSERT_EQ(cli(at({"user", "add", "Boss"})).code, 0);
    }
    const QStringList asBoss{"--user", "Boss"};
    const struct
    {
        QStringList args;
        const char *message;
    } steps[] = {
        {{"user", "edit", "系统管理员", "--type", "clerk"}, "系统管理员不允许进行此设置！"},
        {{"user", "disable", "系统管理员"}, "系统管理员不允许进行此设置！"},
        {{"user", "edit", "系统管理员", "--new-name", "老板"}, "<ok>"},
        {{"user", "edit", "老板", "--type", "clerk"}, "系统管理员不允许进行此设置！"},  // known by its ID, not its name
        {{"user", "disable", "老板"}, "系统管理员不允许进行此设置！"},
        {{"user", "disable", "Boss"}, "当前登录用户不能设置为失效！"},
        {{"user", "delete", "Boss"}, "当前登录用户不能删除！"},
        {{"user", "edit", "Boss", "--type", "clerk"}, "不能修改当前登录用户的用户信息！"},
        {{"user", "delete", "老板"}, "<ok>"},  // Boss stays a valid administrator
    };
    // Every step is either done or refused with its own message, and none gets the permission code
    // 4, since Boss is an administrator.
    for (const auto &step : steps) {
        const CliRun r = cli(at(asBoss + step.args), "boss");
        EXPECT_EQ(r.code == 0 ? QString("<ok>") : r.err.trimmed(), step.message) << step.args.join(' ').toStdString();
        EXPECT_NE(r.code, 4) << step.args.join(' ').toStdString();
    }
    // The built-in administrator, renamed 老板, was deleted in the last step, leaving Boss alone.
    EXPECT_EQ(cli(at(asBoss + QStringList{"user", "list"}), "boss").out, "2\t\tBoss\t1\t系统管理员\t\n");
}

// A password is what the variable holds, byte for byte; without the variable nothing changes.
TEST_F(CommandLineTest, NewPasswordsAreTakenExactlyAndNeverByDefault)
{
    // The variable is removed from this process too, so no child run inherits it.
    ASSERT_EQ(cli(at({"init"})).code, 0);
    const QString missing = "请在环境变量 VORDEX_NEW_PASSWORD 中给出新密码（设为空值表示空密码），未做任何更改。";
    qunsetenv("VORDEX_NEW_PASSWORD");
    const CliRun add = cli(at({"user", "add", "Boss"}));
    EXPECT_EQ(add.code, 2);
    EXPECT_EQ(add.err.trimmed(), missing);
    const CliRun passwd = cli(at({"user", "passwd"}));
    EXPECT_EQ(passwd.code, 2);
    EXPECT_EQ(passwd.err.trimmed(), missing);
    EXPECT_EQ(cli(at({"user", "list"})).out, "1\t001\t系统管理员\t1\t系统管理员\t内置管理员\n");

    {
        NewPassword pw(" s p ");
        ASSERT_EQ(cli(at({"user", "add", "Boss"})).code, 0);
        ASSERT_EQ(cli(at({"user", "passwd"})).code, 0);
    }
    const struct
    {
        const char *user, *password;
        int code;
    } logins[] = {
        {"Boss", " s p ", 0}, {"Boss", "s p", 3}, {"Boss", " s p", 3}, {"系统管理员", " s p ", 0}, {"系统管理员", "", 3},
    };
    // Only the exact ' s p ' logs in; the shortened forms fail with 3. passwd without --user
    // changed the built-in administrator's password as well, so the empty password now fails for
    // it.
    for (const auto &l : logins)
        EXPECT_EQ(cli(at({"--user", l.user, "info"}), l.password).code, l.code) << l.user << " [" << l.password << "]";
    {
        NewPassword pw("");  // set and empty on purpose: the empty password
        // The run logs in with the current password ' s p ' and sets the empty one.
        ASSERT_EQ(cli(at({"user", "passwd"}), " s p ").code, 0);
    }
    EXPECT_EQ(cli(at({"info"}), "").code, 0);

    // Each failed login above is in the log, under the name tried.
    Database db;
    db.open(DatabaseConfig::fromSettings(home.path() + "/"));
    EXPECT_EQ(CountRows(db, "piOperation", "FItemID", Where("FModule=? and FFunction=? and FUserName=?", {"登录系统", "登录失败", "boss"})), 2);
    // Two failed logins were tried as Boss and one as the built-in administrator, three in all.
    EXPECT_EQ(CountRows(db, "piOperation", "FItemID", Where("FModule=? and FFunction=?", {"登录系统", "登录失败"})), 3);
}

// A backup is never written over what the live database keeps beside it.
TEST_F(CommandLineTest, BackupRefusesTheDatabasesOwnFiles)
{
    // Each name is one the live database or a restore keeps beside the data file; the last shows
    // that letter case does not matter.
    ASSERT_EQ(cli(at({"init"})).code, 0);
    const QString data = home.filePath("data");
    // A refused backup neither creates the file nor removes one that was there.
    for (const char *name : {"vordex.db-journal", "vordex.db-wal", "vordex.db.restoring", "Vordex.DB-shm"}) {
        const QString target = data + "/" + name;
        const bool existed = QFile::exists(target);
        const CliRun r = cli(at({"backup", target}));
        EXPECT_EQ(r.code, 1) << name;
        EXPECT_TRUE(r.err.startsWith("不能把备份写成数据库或数据恢复自己使用的文件")) << r.err.toStdString();
        EXPECT_EQ(QFile::exists(target), existed) << name;
    }
    // The database still opens after the refusals.
    EXPECT_EQ(cli(at({"info"})).code, 0);
}

// A command whose file is written says so when its log row cannot be written after it.
TEST_F(CommandLineTest, AFileWrittenBeforeTheLogRowFailedIsReported)
{
    ASSERT_EQ(cli(at({"init"})).code, 0);
    {
        Database db;
        db.open(DatabaseConfig::fromSettings(home.path() + "/"));
        // The log's key has reached its largest value: the next log row cannot be written,
        // while reading the log (as the login does) still works.
        db.exec("insert into piOperation(FItemID, FModule) values(9223372036854775807, '')");
    }
    const QString out = home.filePath("out");
    QDir().mkpath(out);
    struct Case
    {
        QStringList args;
        QString file;
        QString said;
    };
    // A backup and a template export both write their file and then fail at the log row.
    const QList<Case> cases = {
        {{"backup", out + "/a.vordex"}, out + "/a.vordex", "备份已写入："},
        {{"template", "export", "送货单(A4)", out + "/a.grf"}, out + "/a.grf", "模板已写入："},
    };
    // Each exits 1, names the written file first, keeps the table name out of the message and
    // leaves the file in place.
    for (const Case &c : cases) {
        const CliRun r = cli(at(c.args));
        EXPECT_EQ(r.code, 1) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.startsWith(c.said + c.file + "\n但操作日志未能写入：")) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains("piOperation")) << r.err.toStdString();
        EXPECT_TRUE(QFile::exists(c.file)) << c.file.toStdString();
    }
}

// A database file put in place by hand that carries code of its own is not opened; a restore
// of it takes its rows only.
TEST_F(CommandLineTest, ADatabaseWithObjectsOfItsOwnIsRefusedAtOpenAndRestoresAsRowsOnly)
{
    const CliRun saved = cli(at({"bill", "save", "-"}), QString(),
                             R"({"header": {"fcs": "恒达建筑", "fdate": "2026-12-01"}, "lines": [{"fxinghao": "铜球阀", "fqty": 3, "fprice": 36.5}]})");
    ASSERT_EQ(saved.code, 0) << saved.err.toStdString();
    const QString doctored = home.filePath("doctored.vordex");
    ASSERT_EQ(cli(at({"backup", doctored})).code, 0);
    {
        Database db;
        DatabaseConfig config;
        config.sqlitePath = doctored;
        db.open(config);
        // The trigger adds an administrator whenever a log row is written.
        db.exec("create trigger t_admin after insert on piOperation begin "
                "insert into cq_user(FUserName, FPassword, FValid, FIfAdmin) values('后门', '', 1, 1); end");
        // Leaving WAL mode writes everything into the single database file, so a plain copy of it
        // carries the trigger.
        db.exec("PRAGMA journal_mode=DELETE");
    }
    // Put in place by hand.
    const QString live = home.filePath("data/vordex.db");
    // The live file and its WAL and shared-memory files are removed, so only the copied file is
    // read.
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(live + suffix);
    ASSERT_TRUE(QFile::copy(doctored, live));
    const CliRun refused = cli(at({"info"}));
    EXPECT_EQ(refused.code, 1);
    // The refusal names the object by kind and name.
    EXPECT_TRUE(refused.err.contains("不是本程序建立的对象：触发器 t_admin")) << refused.err.toStdString();

    // Moved aside and restored: the rows come, the trigger does not.
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(live + suffix);
    const CliRun restored = cli(at({"restore", doctored}));
    EXPECT_EQ(restored.code, 0) << restored.err.toStdString();
    const CliRun info = cli(at({"info"}));
    EXPECT_EQ(info.code, 0) << info.err.toStdString();
    EXPECT_TRUE(info.out.contains("bills: 1\n")) << info.out.toStdString();
    const CliRun users = cli(at({"user", "list"}));
    // The user the trigger would add is absent after the restore and the runs that followed it.
    EXPECT_FALSE(users.out.contains("后门")) << users.out.toStdString();
}

TEST_F(CommandLineTest, CheckReportsTextInNumberColumnsByNoteAndLineAndFixesOnlyTheReadableOnes)
{
    const QByteArray bill = R"({"header": {"fcs": "甲公司", "fdate": "2026-12-01"},
        "lines": [{"fxinghao": "螺丝", "fqty": 2, "fprice": 3}, {"fxinghao": "螺母", "fqty": 1, "fprice": 4}]})";
    const CliRun saved = cli(at({"bill", "save", "-"}), QString(), bill);
    ASSERT_EQ(saved.code, 0) << saved.err.toStdString();
    const QString billNo = QJsonDocument::fromJson(saved.out.toUtf8()).object().value("billno").toString();
    // A check on clean data exits 0 and says so on stdout.
    const CliRun clean = cli(at({"check"}));
    EXPECT_EQ(clean.code, 0) << clean.err.toStdString();
    EXPECT_EQ(clean.out, "数字列中没有文字。\n");

    // Writes over a new connection, past the CLI's number checks.
    auto edit = [&](const char *sql, const QVariantList &values = {}) {
        Database db;
        db.open(DatabaseConfig::fromSettings(home.path() + "/"));
        db.exec(QString::fromUtf8(sql), values);
    };
    // A hand edit: two amounts as text, one of them no number.
    edit("update cqsalebill set famount=? where FEntryID=?", {"1,000.50", 1});
    edit("update cqsalebill set famount=? where FEntryID=?", {"abc", 2});
    edit("insert into cq_user(FUserName, FPassword, FValid, FIfAdmin) values('张三', 'd47674ac2c7e54972b55dccb0338e717', 1, 0)");
    // Each finding is one tab-separated line: table, bill number and line, column, stored text and
    // what can be done with it.
    const QString readableLine = "cqsalebill\t单号 " + billNo + " 第1行\tfamount\t1,000.50\t可读作 1000.5（check --fix 改为数字）\n";
    const QString unreadableLine = "cqsalebill\t单号 " + billNo + " 第2行\tfamount\tabc\t不是数字，请在单据或资料中更正\n";

    const CliRun found = cli(at({"check"}));
    // Findings exit 1; stdout lists them and stderr gives the count of each kind.
    EXPECT_EQ(found.code, 1);
    EXPECT_EQ(found.out, readableLine + unreadableLine);
    EXPECT_EQ(found.err, "数字列中有 1 处不是数字、1 处文字形式的数字。\n");
    EXPECT_EQ(cli(at({"check"})).out, found.out) << "a check alone changes nothing";
    // --fix needs an administrator, so the clerk gets 4; --repair is unknown, so 2.
    EXPECT_EQ(cli(at({"--user", "张三", "check", "--fix"})).code, 4);
    EXPECT_EQ(cli(at({"check", "--repair"})).code, 2);

    // The note shows its readable amount and names the other; saving it unchanged is refused.
    const CliRun shown = cli(at({"bill", "show", "1"}));
    EXPECT_EQ(shown.code, 0) << shown.err.toStdString();
    // show still succeeds, reading 1,000.50 as 1000.50, and names the unreadable cell on stderr.
    EXPECT_EQ(shown.err, "不能读作数字：第2行【金额】：abc\n");
    const QJsonArray lines = QJsonDocument::fromJson(shown.out.toUtf8()).object().value("lines").toArray();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].toObject().value("famount").toString(), "1000.50");
    // A save that names only the id is checked against the stored lines and refused at the
    // unreadable amount.
    const CliRun resaved = cli(at({"bill", "save", "-"}), QString(), R"({"interid": 1})");
    EXPECT_EQ(resaved.code, 1);
    EXPECT_EQ(resaved.err, "【金额】列第2行的“abc”不是数字，请检查！\n");

    // --fix turns the readable text into a number, reports the other finding again and still exits
    // 1, since one remains.
    const CliRun fixed = cli(at({"check", "--fix"}));
    EXPECT_EQ(fixed.code, 1);
    EXPECT_EQ(fixed.out, "已将 1 处文字改为数字。\n" + unreadableLine);
    EXPECT_EQ(fixed.err, "数字列中有 1 处不是数字、0 处文字形式的数字。\n");
}

TEST_F(CommandLineTest, NumbersBeyondTheirBoundsAreRefusedAtEveryDoor)
{
    ASSERT_EQ(cli(at({"init"})).code, 0);
    const struct
    {
        QByteArray line;
        const char *refusal;
    } bills[] = {
        {R"({"fxinghao": "螺丝", "fqty": 1e15, "fprice": 1e15})", "line 1: 【数量】“1e+15”超出范围：数值必须小于 1,000,000,000（正负均可）！\n"},
        {R"({"fxinghao": "螺丝", "fqty": 2, "fprice": 3, "fzhekou": 1000})",
         "line 1: 【折扣】“1000”超出范围：折扣必须在 0 到 10 之间（10 为不打折，8.5 为八五折）！\n"},
        {R"({"fxinghao": "螺丝", "fqty": 999999, "fprice": "999,999,999"})",
         "line 1: 【金额】“999998999000001.00”超出范围：数值必须小于 1,000,000,000,000（正负均可）！\n"},
    };
    // 1e15 is shown in the message as 1e+15. In the last case 999999 × 999,999,999 =
    // 999,998,999,000,001, above the amount bound of 1,000,000,000,000, though each factor stays
    // below the 1,000,000,000 bound of quantity and price.
    for (const auto &b : bills) {
        // Each line goes into a bill for one customer, and the message names it by its position.
        const CliRun r = cli(at({"bill", "save", "-"}), QString(), R"({"header": {"fcs": "甲公司"}, "lines": [)" + b.line + "]}");
        EXPECT_EQ(r.code, 1) << b.line.constData();
        EXPECT_EQ(r.err, QString::fromUtf8(b.refusal)) << b.line.constData();
    }
    // 1e-300 is below the parameter's lower bound, so the set is refused and the message gives the
    // allowed range.
    const CliRun divisor = cli(at({"param", "set", "规格推导计算数量后分母参数", "1e-300"}));
    EXPECT_NE(divisor.code, 0);
    EXPECT_EQ(divisor.err, "【规格推导计算数量后分母参数】“1e-300”超出范围：分母参数必须在 0.0001 到 1,000,000 之间！\n");

    // Ten named captions plus 27 more make the same 37 columns as in the earlier import.
    const QString header = QStringLiteral("产品编码,条形码,产品描述,产品名称,规格,单位,单重,最大库存,最小库存,出厂价") + QString(",x").repeated(27) + "\n";
    QFile sheet(home.filePath("prices.csv"));
    ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
    // The second data row's factory price 1e10 is out of range; it is reported as row 3, counting
    // the captions.
    sheet.write((header + "P1,,,螺丝,M6,个,,,,12.5\nP2,,,螺母,M6,个,,,,1e10\n").toUtf8());
    sheet.close();
    const CliRun imported = cli(at({"import", "products", sheet.fileName(), "--class", "默认分类"}));
    EXPECT_EQ(imported.code, 1);
    EXPECT_TRUE(imported.err.endsWith("第3行【出厂价】“1e10”超出范围：数值必须小于 1,000,000,000（正负均可）！\n")) << imported.err.toStdString();
    Database db;
    db.open(DatabaseConfig::fromSettings(home.path() + "/"));
    // The whole sheet was refused, so not even the good first row is stored, and no bill was saved
    // by the refused lines.
    EXPECT_EQ(CountRows(db, "cqproduct", "FModelID"), 0);
    EXPECT_EQ(CountRows(db, "cqsalebill", "FInterID"), 0);
}
