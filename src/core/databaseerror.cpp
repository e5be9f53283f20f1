/*
 * Turns a QSqlError into a DatabaseError whose text is a Chinese message for one of a few failure
 * kinds and whose detail holds the driver's text, the error code and the statement. The kind comes
 * from the native error code: a five-character code is read as a PostgreSQL SQLSTATE, any other as
 * an SQLite result code. A connection error with no known code still counts as a connection
 * failure. Every error built here is also written as a warning to the vordex.database log
 * category.
 */
#include "databaseerror.h"

#include <QLoggingCategory>
#include <QSqlError>

// Qt's logging rules can enable or filter these warnings by the category name vordex.database.
Q_LOGGING_CATEGORY(lcDatabase, "vordex.database")

namespace {

enum class Failure { Full, ReadOnly, Busy, Damaged, Conflict, Disk, Connection, Login, Other };

// SQLite's primary result codes (the low byte of an extended one).
Failure sqliteFailure(int code)
{
    // Masking with 0xff reduces an extended code to its primary code: 2067 gives 19 and so
    // Conflict.
    switch (code & 0xff) {
    case 13: return Failure::Full;                                  // SQLITE_FULL
    case 3: case 8: case 14: case 23: return Failure::ReadOnly;     // PERM, READONLY, CANTOPEN, AUTH
    case 5: case 6: return Failure::Busy;                           // BUSY, LOCKED
    case 11: case 26: return Failure::Damaged;                      // CORRUPT, NOTADB
    case 19: return Failure::Conflict;                              // CONSTRAINT
    case 10: case 15: return Failure::Disk;                         // IOERR, PROTOCOL
    default: return Failure::Other;
    }
}

// PostgreSQL's SQLSTATE classes.
Failure postgresFailure(const QString &state)
{
    // Exact codes are tested before the classes they belong to: 53100 is Full, while other codes
    // of class 53 fall to Disk further down.
    if (state == QLatin1String("53100"))
        return Failure::Full;
    if (state == QLatin1String("25006") || state == QLatin1String("42501"))
        return Failure::ReadOnly;
    if (state == QLatin1String("40001") || state == QLatin1String("40P01") || state == QLatin1String("55P03"))
        return Failure::Busy;
    if (state.startsWith(QLatin1String("XX00")))
        return Failure::Damaged;
    if (state.startsWith(QLatin1String("23")))
        return Failure::Conflict;
    if (state.startsWith(QLatin1String("58")) || state.startsWith(QLatin1String("53")))
        return Failure::Disk;
    if (state.startsWith(QLatin1String("08")) || state.startsWith(QLatin1String("57P")))
        return Failure::Connection;
    if (state.startsWith(QLatin1String("28")))
        return Failure::Login;
    return Failure::Other;
}

QString failureText(Failure failure)
{
    switch (failure) {
    case Failure::Full: return QStringLiteral("磁盘空间已满，数据未能写入。请腾出空间后再试。");
    case Failure::ReadOnly: return QStringLiteral("不能写入数据库：数据文件或其文件夹是只读的，或没有权限。");
    case Failure::Busy: return QStringLiteral("数据库正被其他程序或用户占用，请稍后再试。");
    case Failure::Damaged: return QStringLiteral("数据库文件已损坏或不是岚舟送货单的数据库。请用“数据恢复”从备份恢复。");
    case Failure::Conflict: return QStringLiteral("数据与已有的记录冲突（重复或不允许的值），未能保存。");
    case Failure::Disk: return QStringLiteral("读写数据库时磁盘出错。请检查磁盘后再试。");
    case Failure::Connection: return QStringLiteral("连接数据库失败，或与数据库服务器的连接已中断。");
    case Failure::Login: return QStringLiteral("数据库服务器拒绝了登录（用户或密码不对）。");
    // Other has no message of its own and falls through to the general one after the switch.
    case Failure::Other: break;
    }
    return QStringLiteral("数据库操作失败。");
}

} // namespace

DatabaseError DatabaseError::fromDriver(const QSqlError &error, const QString &statement)
{
    // An empty code, as when the driver gave none, is not five characters long; toInt gives 0,
    // which maps to Other.
    const QString code = error.nativeErrorCode();
    // PostgreSQL's codes are SQLSTATEs of five characters; SQLite's are numbers below 10000.
    Failure failure = code.size() == 5 ? postgresFailure(code) : sqliteFailure(code.toInt());
    if (failure == Failure::Other && error.type() == QSqlError::ConnectionError)
        failure = Failure::Connection;
    // With databaseText "disk I/O error", driverText "Unable to fetch row", code 10 and statement
    // S, the detail reads "Unable to fetch row: disk I/O error [10]" with S on the next line.
    QString detail = error.databaseText().trimmed();
    const QString driver = error.driverText().trimmed();
    if (detail.isEmpty())
        detail = driver;
    else if (!driver.isEmpty() && !detail.contains(driver))
        detail = driver + QStringLiteral(": ") + detail;
    if (!code.isEmpty())
        detail += QStringLiteral(" [") + code + QLatin1Char(']');
    if (!statement.isEmpty())
        detail += QLatin1Char('\n') + statement;
    qCWarning(lcDatabase).noquote() << detail;
    return DatabaseError(failureText(failure), detail);
}

DatabaseError DatabaseError::internal(const QString &detail)
{
    // The detail goes only to the log; the user sees the general message.
    qCWarning(lcDatabase).noquote() << detail;
    return DatabaseError(QStringLiteral("程序内部错误，操作未完成。"), detail);
}
