#include "database.h"

#include "databaseerror.h"
#include "inifile.h"
#include "numberformat.h"
#include "settings.h"

#include <sqlite3.h>
#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>

namespace {

// stored_number(x): a number column's value as the program reads it (SqlDialect::storedNumber).
// Numbers and NULL stay as they are; a text ("1,000.50" from an older program) is read by the
// rule of a typed number, and one that is no number counts 0, as in the notes' own totals.
void storedNumber(sqlite3_context *context, int, sqlite3_value **argv)
{
    // Integer, float and NULL arguments are returned unchanged; any other type, text or blob, is
    // read through ReadNumber from its UTF-8 text, and a null text pointer gives 0.0.
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
    case SQLITE_NULL:
        sqlite3_result_value(context, argv[0]);
        return;
    default: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
        // The byte count is taken after sqlite3_value_text, so it measures that UTF-8 form and
        // fromUtf8 reads exactly the stored bytes.
        const int size = sqlite3_value_bytes(argv[0]);
        sqlite3_result_double(context, text ? ReadNumber(QString::fromUtf8(text, size)) : 0.0);
    }
    }
}

} // namespace

DatabaseConfig DatabaseConfig::fromSettings(const QString &appFolder)
{
    const QString ini = SettingsFilePath(appFolder);
    DatabaseConfig config;
    // Only postgresql, postgres and psql, in any case and with surrounding spaces, pick
    // PostgreSQL; any other value, an empty one included, falls to SQLite.
    const QString driver = ReadSetting(appFolder, Setting::DatabaseDriver).trimmed().toLower();
    if (driver == QLatin1String("postgresql") || driver == QLatin1String("postgres") || driver == QLatin1String("psql")) {
        config.backend = SqlDialect::PostgreSQL;
        config.host = IniRead(ini, QStringLiteral("DATABASE"), QStringLiteral("HOST"), QString()).trimmed();
        // A missing or non-numeric PORT gives 0, which open and location treat as no port set.
        config.port = IniRead(ini, QStringLiteral("DATABASE"), QStringLiteral("PORT"), QStringLiteral("0")).trimmed().toInt();
        config.name = IniRead(ini, QStringLiteral("DATABASE"), QStringLiteral("NAME"), QStringLiteral("vordex")).trimmed();
        config.user = IniRead(ini, QStringLiteral("DATABASE"), QStringLiteral("USER"), QString()).trimmed();
        config.schema = IniRead(ini, QStringLiteral("DATABASE"), QStringLiteral("SCHEMA"), QString()).trimmed();
    } else {
        // appFolder is joined without a separator, so it must already end in one; the PostgreSQL
        // fields stay empty on this path.
        config.sqlitePath = appFolder + QStringLiteral("data/vordex.db");
    }
    return config;
}

QString DatabaseConfig::location() const
{
    if (backend == SqlDialect::SQLite)
        return QDir::toNativeSeparators(sqlitePath);
    QString text = QStringLiteral("postgresql://");
    if (!user.isEmpty())
        text += user + QLatin1Char('@');
    text += host.isEmpty() ? QStringLiteral("localhost") : host;
    if (port > 0)
        text += QLatin1Char(':') + QString::number(port);
    text += QLatin1Char('/') + name;
    if (!schema.isEmpty())
        text += QStringLiteral(" (schema ") + schema + QLatin1Char(')');
    return text;
}

Database::Database()
{
    // The static counter gives each Database its own connection name (vordex-0, vordex-1, …), so
    // two objects never share a QSqlDatabase entry; the atomic increment keeps the numbers
    // distinct across threads.
    static QAtomicInt counter;
    m_connectionName = QStringLiteral("vordex-%1").arg(counter.fetchAndAddRelaxed(1));
}

Database::~Database()
{
    close();
    // The connection is closed before removeDatabase drops the named entry from Qt's registry.
    QSqlDatabase::removeDatabase(m_connectionName);
}

void Database::open(const DatabaseConfig &config)
{
    // close resets the transaction depth, and the old entry is removed before addDatabase so the
    // same name can be registered again with the new settings.
    close();
    m_config = config;
    m_dialect = SqlDialect(config.backend);
    QSqlDatabase::removeDatabase(m_connectionName);

    const bool pg = config.backend == SqlDialect::PostgreSQL;
    if (!pg) {
        // SQLite keeps allocation statistics under one process-wide lock unless told not to
        // before its first connection; a list read on two connections at once would queue on
        // it. Nothing here uses the statistics.
        static const int noStatistics = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        // The static initialiser makes the call once per process, before the first SQLite
        // connection opened here; its result code is not checked.
        Q_UNUSED(noStatistics);
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(pg ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), m_connectionName);
    // isValid is false when the Qt driver plugin cannot be loaded; the message names the missing
    // driver.
    if (!db.isValid())
        throw DatabaseError(QStringLiteral("缺少数据库驱动 %1，请重新安装本软件。").arg(pg ? "QPSQL" : "QSQLITE"));
    if (pg) {
        db.setDatabaseName(config.name);
        if (!config.host.isEmpty())
            db.setHostName(config.host);
        if (config.port > 0)
            db.setPort(config.port);
        if (!config.user.isEmpty())
            db.setUserName(config.user);
        // libpq gives up on an unreachable server after ten seconds.
        db.setConnectOptions(QStringLiteral("connect_timeout=10"));
    } else {
        // The folder of the database file is made first, since SQLite creates a missing file but
        // not missing folders.
        QDir().mkpath(QFileInfo(config.sqlitePath).absolutePath());
        db.setDatabaseName(config.sqlitePath);
        // A locked database is retried for up to 10000 ms before a statement fails as busy.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    }
    if (!db.open())
        throw DatabaseError::fromDriver(db.lastError());

    if (pg) {
        // Server notices below warning level are not sent to the client.
        exec(QStringLiteral("SET client_min_messages TO warning"));
        if (!config.schema.isEmpty()) {
            // SET cannot take the schema as a bound value, so the name must be an unquoted
            // identifier of at most 63 characters before it is placed into the statement.
            static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
            if (!identifier.match(config.schema).hasMatch())
                throw DatabaseError(QStringLiteral("setting.ini 中 [DATABASE] 的 SCHEMA 不是有效的名称：%1").arg(config.schema));
            exec(QStringLiteral("SET search_path TO %1").arg(config.schema));
        }
    } else {
        const QVariant handle = db.driver()->handle();
        // The driver's handle is a QVariant holding a sqlite3 pointer; the type name is checked
        // before the cast, and a missing handle or a failed registration stops open with an error.
        sqlite3 *connection = handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0 ? *static_cast<sqlite3 *const *>(handle.constData()) : nullptr;
        if (!connection
            || sqlite3_create_function_v2(connection, "stored_number", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, storedNumber, nullptr,
                                          nullptr, nullptr) != SQLITE_OK)
            throw DatabaseError(QStringLiteral("cannot add the function stored_number to SQLite"));
        // WAL lets readers go on while one writer writes, and with it synchronous NORMAL syncs at
        // checkpoints instead of at every commit; foreign keys are a per-connection setting in
        // SQLite and stay off unless turned on here.
        exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
        exec(QStringLiteral("PRAGMA foreign_keys=ON"));
    }
}

void Database::reopen()
{
    // The settings are copied before open, which assigns m_config from its argument, so that
    // argument is no alias of the member it overwrites.
    const DatabaseConfig config = m_config;
    open(config);
}

void Database::close()
{
    // The depth is reset even when no connection exists, so a transaction cut off by close does
    // not make later calls act as nested ones.
    m_transactionDepth = 0;
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    // Passing false fetches the entry without opening a closed connection again.
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (db.isOpen())
        db.close();
}

bool Database::isOpen() const
{
    return QSqlDatabase::contains(m_connectionName) && QSqlDatabase::database(m_connectionName, false).isOpen();
}

QSqlQuery Database::query() const
{
    // A forward-only query lets the driver hand over rows as they come instead of keeping them for
    // scrolling back.
    QSqlQuery q(QSqlDatabase::database(m_connectionName, false));
    q.setForwardOnly(true);
    return q;
}

namespace {

// Texts are bound as texts: an empty cell that was never written (a null QString) must compare
// equal to '' and be stored as '', not become SQL NULL.
QVariant boundValue(const QVariant &value)
{
    // QString() becomes "", while a non-null text or a value of another type passes through
    // unchanged.
    if (value.typeId() == QMetaType::QString && value.toString().isNull())
        return QStringLiteral("");
    return value;
}

} // namespace

QSqlQuery Database::exec(const QString &sql, const QVariantList &values) const
{
    // Every statement needs an open connection; without one the error is raised before any query
    // is made.
    if (!isOpen())
        throw DatabaseError(QStringLiteral("数据库连接已关闭，操作未完成。"), QStringLiteral("the database is not open"));
    QSqlQuery q = query();
    // PostgreSQL prepares on the server, which only takes queries and data changes; a
    // statement without values (DDL, SET, BEGIN) runs directly.
    bool ok;
    if (values.isEmpty()) {
        ok = q.exec(sql);
    } else {
        // ok keeps the result of prepare, so a failed prepare skips exec and its error is still
        // the one read from lastError.
        ok = q.prepare(sql);
        for (const QVariant &v : values)
            q.addBindValue(boundValue(v));
        ok = ok && q.exec();
    }
    if (!ok)
        throw DatabaseError::fromDriver(q.lastError(), sql);
    // The query comes back still active; callers read it with next() or finish() it, as
    // transaction does.
    return q;
}

QSqlQuery Database::prepare(const QString &sql) const
{
    if (!isOpen())
        throw DatabaseError(QStringLiteral("数据库连接已关闭，操作未完成。"), QStringLiteral("the database is not open"));
    QSqlQuery q = query();
    if (!q.prepare(sql))
        throw DatabaseError::fromDriver(q.lastError(), sql);
    return q;
}

void Database::execPrepared(QSqlQuery &query) const
{
    // The values the caller bound are read back and bound again by position, so null texts become
    // empty texts here just as in exec.
    const QVariantList values = query.boundValues();
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, boundValue(values[i]));
    if (!query.exec())
        throw DatabaseError::fromDriver(query.lastError(), query.lastQuery());
}

void Database::transaction(const std::function<void()> &work)
{
    // Inside an outer transaction the work runs without BEGIN or COMMIT; the depth is restored on
    // both paths so the outermost call alone commits or rolls back everything.
    if (m_transactionDepth > 0) {
        ++m_transactionDepth;
        try {
            work();
        } catch (...) {
            --m_transactionDepth;
            throw;
        }
        --m_transactionDepth;
        return;
    }
    // The dialect supplies the statements that start a writing transaction; the depth becomes 1
    // only after all of them ran, so a failing start leaves it at 0.
    for (const QString &statement : m_dialect.beginWrite())
        exec(statement).finish();
    m_transactionDepth = 1;
    try {
        work();
        // If COMMIT itself throws, the handler below rolls back just as for a failure in work.
        exec(QStringLiteral("COMMIT")).finish();
        m_transactionDepth = 0;
    } catch (...) {
        // The depth is zeroed before ROLLBACK, so a later call starts a fresh transaction even
        // when ROLLBACK fails too.
        m_transactionDepth = 0;
        try {
            exec(QStringLiteral("ROLLBACK")).finish();
        } catch (const DatabaseError &) {
            // The connection may be gone; the original error is the one worth reporting.
        }
        throw;
    }
}

bool Database::tryWork(const std::function<void()> &work)
{
    // Outside any transaction the work gets its own transaction; a DatabaseError after its
    // rollback gives false, and other exceptions propagate.
    if (m_transactionDepth == 0) {
        try {
            transaction(work);
            return true;
        } catch (const DatabaseError &) {
            return false;
        }
    }
    // Inside a transaction a savepoint marks where work starts; reusing one name is allowed, since
    // a savepoint of the same name nests and RELEASE acts on the most recent one.
    exec(QStringLiteral("SAVEPOINT vordex_try")).finish();
    try {
        work();
        exec(QStringLiteral("RELEASE SAVEPOINT vordex_try")).finish();
        return true;
    } catch (const DatabaseError &) {
        // Rolling back to the savepoint undoes only the work's changes and releasing it lets the
        // outer transaction go on; on PostgreSQL this also clears the failed state the error left.
        exec(QStringLiteral("ROLLBACK TO SAVEPOINT vordex_try")).finish();
        exec(QStringLiteral("RELEASE SAVEPOINT vordex_try")).finish();
        return false;
    }
}
