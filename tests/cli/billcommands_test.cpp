/*
 * Runs the CLI's bill commands as a clerk with a fixed set of grants and checks that every bill
 * command stays within the bills that clerk may reach. SetUp initialises a fresh home, adds the
 * clerk and his grants straight into the database, and saves two bills, one as the default login
 * and one as the clerk. The tests work from those two ids: what the clerk may do to each, that he
 * cannot set the maker field, and that a save is checked against the version show returned.
 */
#include "core/database.h"
#include "core/queryhelpers.h"
#include "clirun.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// vordex-cli bill …: a clerk has the rights the bill list and editor give him, no more.
class BillCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // init has to succeed before the database in the same home can be opened directly.
        ASSERT_EQ(cli(at({"init"})).code, 0);
        Database db;
        db.open(DatabaseConfig::fromSettings(home.path() + "/"));
        InsertRow(db, "cq_user", {{"FUserName", "张三"}, {"FPassword", "d47674ac2c7e54972b55dccb0338e717"}, {"FValid", 1}, {"FIfAdmin", 0}});
        clerkId = SelectValue(db, "cq_user", "FUserID", Where("FUserName=?", {"张三"})).toInt();
        // The grants do not include 110218, so at first the clerk reaches only the bills he made;
        // the first test adds it at the end.
        for (int grant : {110210, 110211, 110212, 110213, 110215})
            InsertRow(db, "cq_UserPermission", {{"FUserID", clerkId}, {"FPermissionID", grant}});
        // save({}) runs under the default login and gives the other bill; save(clerk) adds --user,
        // so the clerk is recorded as its maker.
        theirs = save({});
        mine = save(clerk);
    }
    QStringList at(const QStringList &args) const { return QStringList{"--home", home.path()} + args; }
    QString save(const QStringList &user)
    {
        const CliRun r = cli(at(user + QStringList{"bill", "save", "-"}), QString(),
                             R"({"header": {"fcs": "恒达建筑", "fdate": "2026-12-01"}, "lines": [{"fxinghao": "铜球阀", "fqty": 3}]})");
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        // The new id is the interid number in the JSON reply, kept as text for building command
        // lines.
        return QString::number(QJsonDocument::fromJson(r.out.toUtf8()).object().value("interid").toInt());
    }
    QString stored(const QString &id, const char *column) const
    {
        Database db;
        db.open(DatabaseConfig::fromSettings(home.path() + "/"));
        // Opens a new connection on every call, so it sees what each separate CLI process has
        // committed.
        return SelectValue(db, "cqsalebill", column, Where("FInterID=?", {id.toInt()}));
    }
    QTemporaryDir home;
    const QStringList clerk{"--user", "张三"};
    int clerkId = 0;
    QString theirs, mine;
};

TEST_F(BillCommandsTest, AClerkWithoutTheRightToSeeAllBillsReachesOnlyHisOwn)
{
    ASSERT_EQ(stored(mine, "fzhidan"), "张三");
    ASSERT_EQ(stored(theirs, "fzhidan"), "系统管理员");
    // The same five commands, one of each kind, are aimed first at the other bill and then at the
    // clerk's own; delete comes last, so the commands before it still find the bill.
    const auto commands = [&](const QString &id) {
        return QList<std::pair<QStringList, QByteArray>>{
            {{"bill", "show", id}, {}},
            {{"bill", "pdf", id, home.filePath("bill-" + id + ".pdf")}, {}},
            {{"bill", "save", "-"}, QStringLiteral(R"({"interid": %1, "header": {"fmemo": "改过"}})").arg(id).toUtf8()},
            {{"bill", "status", id, "void"}, {}},
            {{"bill", "delete", id}, {}},
        };
    };
    for (const auto &[args, input] : commands(theirs)) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const CliRun r = cli(at(clerk + args), QString(), input);
        // A refusal must leave stdout empty, so nothing of the refused bill is printed.
        EXPECT_NE(r.code, 0);
        EXPECT_EQ(r.err.trimmed(), "您没有权限进行此操作！请咨询系统管理员。");
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    }
    // None of the refused commands took effect: the status, the memo and the PDF file are as
    // before.
    EXPECT_EQ(stored(theirs, "FBillStatus").trimmed(), "未打印");
    EXPECT_EQ(stored(theirs, "fmemo"), "");
    EXPECT_FALSE(QFile::exists(home.filePath("bill-" + theirs + ".pdf")));

    for (const auto &[args, input] : commands(mine)) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const CliRun r = cli(at(clerk + args), QString(), input);
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
    }
    EXPECT_EQ(stored(mine, "fzhidan"), "") << "deleted at the end";

    // With 110218 the clerk sees every bill, as in the list.
    {
        Database db;
        db.open(DatabaseConfig::fromSettings(home.path() + "/"));
        InsertRow(db, "cq_UserPermission", {{"FUserID", clerkId}, {"FPermissionID", 110218}});
    }
    EXPECT_EQ(cli(at(clerk + QStringList{"bill", "show", theirs})).code, 0);
}

TEST_F(BillCommandsTest, AClerkCannotClaimOrHandOverABill)
{
    const struct
    {
        QString id;  // empty: a new bill
        const char *maker;
    } cases[] = {{"", "系统管理员"}, {"", "李四"}, {"mine", "系统管理员"}};
    for (const auto &c : cases) {
        // The id in a case is only a marker: any non-empty value puts the clerk's own bill id into
        // the JSON.
        const QString interId = c.id.isEmpty() ? QString() : QStringLiteral(R"("interid": %1, )").arg(mine);
        const CliRun r = cli(at(clerk + QStringList{"bill", "save", "-"}), QString(),
                             QStringLiteral(R"({%1"header": {"fcs": "恒达建筑", "fzhidan": "%2"}, "lines": [{"fxinghao": "铜球阀"}]})").arg(interId, c.maker).toUtf8());
        EXPECT_EQ(r.code, 1) << c.maker;
        EXPECT_EQ(r.err.trimmed(), "header field fzhidan is kept by the program and cannot be changed here");
    }
    EXPECT_EQ(stored(mine, "fzhidan"), "张三");
}

TEST_F(BillCommandsTest, ShowGivesTheVersionASaveIsCheckedAgainst)
{
    // The version is read under the default login, with no --user.
    const auto version = [&] { return QJsonDocument::fromJson(cli(at({"bill", "show", theirs})).out.toUtf8()).object().value("version").toString(); };
    const QString read = version();
    ASSERT_FALSE(read.isEmpty());
    // Both saves send the same version; the first moves the version on, so the second is stale and
    // refused with code 1.
    const QByteArray change = QStringLiteral(R"({"interid": %1, "version": "%2", "header": {"fmemo": "第一"}})").arg(theirs, read).toUtf8();
    EXPECT_EQ(cli(at({"bill", "save", "-"}), QString(), change).code, 0);
    const CliRun second = cli(at({"bill", "save", "-"}), QString(), change);  // read before the first save
    EXPECT_EQ(second.code, 1);
    EXPECT_TRUE(second.err.startsWith("单据已被修改")) << second.err.toStdString();
    // The refused second save left the first memo in place, and show now reports a different
    // version.
    EXPECT_EQ(stored(theirs, "fmemo"), "第一");
    EXPECT_NE(version(), read);
}
