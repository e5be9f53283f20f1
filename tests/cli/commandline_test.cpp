#include "core/queryhelpers.h"
#include "testkit/testkit.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace {

struct CliRun
{
    int code;
    QString out;
    QString err;
};

// Runs the real vordex-cli binary.
CliRun cli(const QStringList &args, const QString &password = QString())
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("VORDEX_HOME");
    if (password.isNull())
        env.remove("VORDEX_PASSWORD");
    else
        env.insert("VORDEX_PASSWORD", password);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VORDEX_CLI_PATH), args);
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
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
    const CliRun first = cli(at({"init"}));
    EXPECT_EQ(first.code, 0) << first.err.toStdString();
    EXPECT_EQ(first.out.trimmed(), home.path() + "/data/vordex.db");
    EXPECT_EQ(cli(at({"init"})).code, 0);

    const CliRun info = cli(at({"info"}));
    EXPECT_EQ(info.code, 0) << info.err.toStdString();
    EXPECT_TRUE(info.out.contains("backend: sqlite"));
    EXPECT_TRUE(info.out.contains("schema version: 3"));
    EXPECT_TRUE(info.out.contains("bills: 0"));
}

TEST_F(CommandLineTest, ParametersAndTheLog)
{
    EXPECT_EQ(cli(at({"param", "get", "数量精度"})).out, "#0.00\n");
    const CliRun set = cli(at({"param", "set", "数量精度", "#0.000"}));
    EXPECT_EQ(set.code, 0) << set.err.toStdString();
    EXPECT_EQ(cli(at({"param", "get", "数量精度"})).out, "#0.000\n");
    const CliRun log = cli(at({"log", "tail", "5"}));
    EXPECT_EQ(log.code, 0);
    EXPECT_TRUE(log.out.contains("系统管理员\t系统参数\t修改\t数量精度=#0.000")) << log.out.toStdString();

    const CliRun unknown = cli(at({"param", "get", "没有的参数"}));
    EXPECT_NE(unknown.code, 0);
    EXPECT_FALSE(unknown.err.isEmpty());
}

TEST_F(CommandLineTest, BackupRestoreAndClearForAdministrators)
{
    ASSERT_EQ(cli(at({"init"})).code, 0);
    auto products = [&] {
        Database db;
        db.open(DatabaseConfig::fromSettings(home.path() + "/"));
        return SelectValue(db, "cqproduct", "FXinghao");
    };
    {
        Database db;
        db.open(DatabaseConfig::fromSettings(home.path() + "/"));
        InsertRow(db, "cqproduct", {{"FClassID", 1}, {"FXinghao", "螺丝"}});
        InsertRow(db, "cq_user", {{"FUserName", "张三"}, {"FPassword", "d41d8cd98f00b204e9800998ecf8427e"}, {"FValid", 1}, {"FIfAdmin", 0}});
    }
    const QString file = home.filePath("备份.vordex");
    for (const QStringList &command : {QStringList{"backup", file}, QStringList{"restore", file}, QStringList{"clear", "products"}}) {
        const CliRun refused = cli(at(QStringList{"--user", "张三"} + command));
        EXPECT_EQ(refused.code, 4) << command.join(' ').toStdString();
        EXPECT_EQ(refused.err.trimmed(), "您没有权限进行此操作！请咨询系统管理员。");
    }
    EXPECT_FALSE(QFile::exists(file));

    const CliRun backup = cli(at({"backup", file}));
    EXPECT_EQ(backup.code, 0) << backup.err.toStdString();
    const CliRun again = cli(at({"backup", file}));
    EXPECT_NE(again.code, 0);
    EXPECT_EQ(again.err.trimmed(), "文件已存在，备份失败。");

    EXPECT_EQ(cli(at({"clear", "products"})).code, 0);
    EXPECT_EQ(products(), "");
    EXPECT_TRUE(cli(at({"log", "tail", "1"})).out.contains("清空内置数据(初始化)\t清空 : 产品列表"));
    EXPECT_EQ(cli(at({"clear", "everything"})).code, 2);

    QFile notes(home.filePath("notes.vordex"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a database");
    notes.close();
    const CliRun wrongFile = cli(at({"restore", notes.fileName()}));
    EXPECT_NE(wrongFile.code, 0);
    EXPECT_TRUE(wrongFile.err.contains("不是岚舟送货单的备份数据库")) << wrongFile.err.toStdString();

    const CliRun restore = cli(at({"restore", file}));
    EXPECT_EQ(restore.code, 0) << restore.err.toStdString();
    EXPECT_EQ(products(), "螺丝");
    EXPECT_TRUE(QFile::exists(home.filePath("data/vordex.db.before-restore")));
}

TEST_F(CommandLineTest, WrongPasswordAndClerksAreRefused)
{
    const CliRun wrong = cli(at({"info"}), "guess");
    EXPECT_NE(wrong.code, 0);
    EXPECT_EQ(wrong.err.trimmed(), "用户名或密码不正确！");
    EXPECT_TRUE(wrong.out.isEmpty());

    {
        // A clerk may read but not change parameters.
        Database db;
        db.open(DatabaseConfig::fromSettings(home.path() + "/"));
        InsertRow(db, "cq_user", {{"FUserName", "张三"}, {"FPassword", "d41d8cd98f00b204e9800998ecf8427e"}, {"FValid", 1}, {"FIfAdmin", 0}});
    }
    EXPECT_EQ(cli(at({"--user", "张三", "param", "get", "显示大写"})).out, "1\n");
    const CliRun refused = cli(at({"--user", "张三", "param", "set", "显示大写", "0"}));
    EXPECT_NE(refused.code, 0);
    EXPECT_EQ(refused.err.trimmed(), "您没有权限进行此操作！请咨询系统管理员。");
    EXPECT_EQ(cli(at({"param", "get", "显示大写"})).out, "1\n");
}

TEST_F(CommandLineTest, PinyinAndFormatNeedNoDatabase)
{
    EXPECT_EQ(cli({"pinyin", "中国A4纸"}).out, "ZGA4Z\n");
    EXPECT_EQ(cli({"format", "#,##0.00", "1234.565"}).out, "1,234.57\n");
    const CliRun bad = cli({"format", "#0.00", "12x"});
    EXPECT_NE(bad.code, 0);
    EXPECT_FALSE(bad.err.isEmpty());
    EXPECT_NE(cli({"no-such-command"}).code, 0);
}
