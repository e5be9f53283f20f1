#include "core/databaseerror.h"
#include "core/queryhelpers.h"
#include "testkit/testkit.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QTemporaryDir>

namespace {

// What a user may read: no statement, no driver English.
void expectPlainChinese(const QString &text)
{
    static const QRegularExpression sqlOrEnglish(QStringLiteral("[A-Za-z]{4,}"));
    EXPECT_FALSE(text.contains(sqlOrEnglish)) << text.toStdString();
    EXPECT_FALSE(text.isEmpty());
}

} // namespace

// The failures the drivers report, by their codes: the user reads what kind of failure it is,
// the log gets the driver's words and the statement.
TEST(DatabaseErrorText, DriverCodesBecomeTheirKindOfFailure)
{
    struct Case
    {
        const char *code;
        const char *expected;  // the start of the user's text
    };
    const Case cases[] = {
        {"13", "磁盘空间已满"},            // SQLite: database or disk is full
        {"8", "不能写入数据库"},            // read-only database
        {"1032", "不能写入数据库"},         // SQLITE_READONLY_DBMOVED (an extended code)
        {"14", "不能写入数据库"},           // unable to open database file
        {"5", "数据库正被其他程序"},        // database is locked
        {"11", "数据库文件已损坏"},
        {"26", "数据库文件已损坏"},         // file is not a database
        {"2067", "数据与已有的记录冲突"},   // SQLITE_CONSTRAINT_UNIQUE
        {"778", "读写数据库时磁盘出错"},    // SQLITE_IOERR_WRITE
        {"1", "数据库操作失败"},
        {"53100", "磁盘空间已满"},         // PostgreSQL: disk_full
        {"25006", "不能写入数据库"},        // read_only_sql_transaction
        {"23505", "数据与已有的记录冲突"},  // unique_violation
        {"40P01", "数据库正被其他程序"},    // deadlock_detected
        {"08006", "连接数据库失败"},        // connection_failure
        {"28P01", "数据库服务器拒绝了登录"},
        {"XX001", "数据库文件已损坏"},
        {"42P01", "数据库操作失败"},        // undefined_table
    };
    for (const Case &c : cases) {
        const QSqlError error(QStringLiteral("Unable to execute statement"), QStringLiteral("driver words"),
                              QSqlError::StatementError, QString::fromLatin1(c.code));
        const DatabaseError e = DatabaseError::fromDriver(error, QStringLiteral("VACUUM INTO ?"));
        EXPECT_TRUE(e.text().startsWith(QString::fromUtf8(c.expected))) << c.code << ": " << e.text().toStdString();
        expectPlainChinese(e.text());
        EXPECT_TRUE(e.detail().contains("driver words") && e.detail().contains("VACUUM INTO ?")) << e.detail().toStdString();
    }
}

class DatabaseErrorTest : public BackendTest {};
VORDEX_INSTANTIATE_BACKENDS(DatabaseErrorTest);

// Real failures of both backends reach the user without their statement.
TEST_P(DatabaseErrorTest, RealFailuresShowNoStatement)
{
    InsertRow(db(), "cq_doc_template", {{"FName", "同名模板"}, {"FGongneng", 103}});
    struct Case
    {
        QString sql;
        const char *expected;
        const char *inDetail;
    };
    const Case cases[] = {
        {"insert into cq_doc_template(FName, FGongneng) values('同名模板', 103)", "数据与已有的记录冲突", "cq_doc_template"},
        {"select FName from no_such_table", "数据库操作失败", "no_such_table"},
    };
    for (const Case &c : cases) {
        try {
            db().exec(c.sql);
            ADD_FAILURE() << c.sql.toStdString();
        } catch (const DatabaseError &e) {
            EXPECT_TRUE(e.text().startsWith(QString::fromUtf8(c.expected))) << e.text().toStdString();
            expectPlainChinese(e.text());
            EXPECT_TRUE(e.detail().contains(c.inDetail)) << e.detail().toStdString();
        }
    }
}

TEST(DatabaseErrorText, ADamagedFileIsNamedSoWithoutItsSchema)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("vordex.db"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("SQLite format 3\0", 16) + QByteArray(8192, '\x7f'));
    file.close();
    DatabaseConfig config;
    config.sqlitePath = file.fileName();
    Database db;
    try {
        db.open(config);
        db.exec("select count(*) from cq_user");
        ADD_FAILURE() << "a damaged file was read";
    } catch (const DatabaseError &e) {
        EXPECT_TRUE(e.text().startsWith("数据库文件已损坏")) << e.text().toStdString();
        expectPlainChinese(e.text());
    }
}
