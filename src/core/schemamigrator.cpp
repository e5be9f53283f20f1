/*
 * Brings a database up to the program's schema through numbered steps, each applied in its own
 * transaction and recorded in schema_version, so a later run starts after the last recorded step.
 * migrate reads the recorded version, refuses a database written by a newer program, and runs the
 * steps above it up to the target. requireOwnObjects compares SQLite's catalogue with the
 * statements Schema would generate and refuses a file holding objects that are unknown or altered.
 */
#include "schemamigrator.h"

#include "database.h"
#include "databaseerror.h"
#include "schema.h"
#include "seeddata.h"
#include "storednumbers.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <functional>

namespace {

struct Migration
{
    int version;
    std::function<void(Database &)> apply;
};

void run(Database &db, const QStringList &statements)
{
    // finish() releases each query before the next statement runs.
    for (const QString &sql : statements)
        db.exec(sql).finish();
}

const QList<Migration> &migrations()
{
    // Keep versions ascending and never renumber them: latestVersion takes the last entry, and
    // each database records the numbers it has passed. An index whose SchemaIndex version has no
    // step here is never created.
    static const QList<Migration> all = {
        {1, [](Database &db) {
             run(db, Schema::createTableStatements(db.dialect()));
             run(db, Schema::createIndexStatements(db.dialect(), 1));
         }},
        {2, [](Database &db) { run(db, Schema::createViewStatements(db.dialect())); }},
        {3, [](Database &db) { SeedDatabase(db); }},
        {4, [](Database &db) { run(db, Schema::createIndexStatements(db.dialect(), 4)); }},
        {5, [](Database &db) { SeedPrintTemplates(db); }},
        {6, [](Database &db) { run(db, Schema::createIndexStatements(db.dialect(), 6)); }},
        {7, [](Database &db) { run(db, Schema::createIndexStatements(db.dialect(), 7)); }},
        // Data folders made before the overlay templates get them too (only names not yet taken).
        {8, [](Database &db) { SeedPrintTemplates(db); }},
        // Numbers an older program or a hand edit left as text ("1,000.50") become numbers, so
        // the database's sums read them as the notes do; texts that are no number stay.
        {9, [](Database &db) { StoredNumbers(db).normalise(); }},
    };
    return all;
}

QString versionTableStatement(const SqlDialect &dialect)
{
    // The same text feeds ownObjects, so the table that migrate creates matches what
    // requireOwnObjects expects.
    return QStringLiteral("CREATE TABLE schema_version (version INTEGER NOT NULL, applied TEXT DEFAULT %1)").arg(dialect.nowText());
}

struct OwnObject
{
    QString type;
    QString sql;  // blanks folded
};

// Every object the migrations make, by lower-case name, with the statement that makes it.
QHash<QString, OwnObject> ownObjects(const SqlDialect &dialect)
{
    // Takes the kind and name from each generated statement; any statement not starting this way
    // is left out of the result.
    static const QRegularExpression head(QStringLiteral("^CREATE (?:UNIQUE )?(TABLE|INDEX|VIEW) (\\S+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList statements = Schema::createTableStatements(dialect) + Schema::createViewStatements(dialect);
    // Every index version up to the latest is included, so an index in the file is recognised
    // whichever step made it.
    for (int version = 1; version <= SchemaMigrator::latestVersion(); ++version)
        statements += Schema::createIndexStatements(dialect, version);
    statements.append(versionTableStatement(dialect));
    QHash<QString, OwnObject> out;
    for (const QString &sql : std::as_const(statements)) {
        const QRegularExpressionMatch m = head.match(sql);
        if (m.hasMatch())
            out.insert(m.captured(2).toLower(), {m.captured(1).toLower(), sql.simplified()});
    }
    return out;
}

// Labels an object type for the error message; any type not listed, including table, reads as a
// data table.
QString objectKind(const QString &type)
{
    if (type == QLatin1String("trigger"))
        return QStringLiteral("触发器");
    if (type == QLatin1String("view"))
        return QStringLiteral("视图");
    if (type == QLatin1String("index"))
        return QStringLiteral("索引");
    return QStringLiteral("数据表");
}

bool versionTableExists(Database &db)
{
    QSqlQuery q = db.exec(db.dialect().isPostgres()
                              ? QStringLiteral("select count(*) from information_schema.tables where table_schema = current_schema() and table_name = 'schema_version'")
                              : QStringLiteral("select count(*) from sqlite_master where type = 'table' and name = 'schema_version'"));
    return q.next() && q.value(0).toInt() > 0;
}

} // namespace

int SchemaMigrator::latestVersion()
{
    return migrations().last().version;
}

int SchemaMigrator::currentVersion(Database &db)
{
    // A database without the table counts as version 0, as does an empty table, since max() then
    // yields NULL and that converts to 0.
    if (!versionTableExists(db))
        return 0;
    QSqlQuery q = db.exec(QStringLiteral("select max(version) from schema_version"));
    return q.next() ? q.value(0).toInt() : 0;
}

bool SchemaMigrator::migrate(Database &db, int targetVersion)
{
    int current = 0;
    // The version table is made before any step runs, so each step can record itself.
    db.transaction([&] {
        if (!versionTableExists(db))
            run(db, {versionTableStatement(db.dialect())});
        current = currentVersion(db);
    });
    // A recorded version above this program's last step stops here, before any step runs.
    if (current > latestVersion())
        throw DatabaseError(QStringLiteral("数据库由更新版本的程序写入（数据结构版本 %1，本程序为 %2），不能打开。请先升级本软件。")
                                .arg(current).arg(latestVersion()));
    const bool isNew = current == 0;
    for (const Migration &m : migrations()) {
        // A target below latestVersion stops early; steps at or below the recorded version are
        // never run again.
        if (m.version <= current || m.version > targetVersion)
            continue;
        try {
            db.transaction([&] {
                // Another program may have run this step meanwhile; the writer lock makes the check safe.
                if (currentVersion(db) >= m.version)
                    return;
                m.apply(db);
                // The version row is written in the same transaction as the step's statements.
                db.exec(QStringLiteral("insert into schema_version(version) values(?)"), {m.version});
            });
        } catch (const DatabaseError &e) {
            // Steps committed before the failing one stay applied; the message names the failing
            // step and keeps the driver's detail.
            throw DatabaseError(QStringLiteral("数据库不能升级到本程序的数据结构（第 %1 步未能完成）：%2").arg(m.version).arg(e.text()),
                                e.detail());
        }
    }
    // True only when the database had no recorded step before this call.
    return isNew;
}

void SchemaMigrator::requireOwnObjects(Database &db)
{
    // The check reads sqlite_master, so PostgreSQL databases are not checked.
    if (db.dialect().isPostgres())
        return;
    const QHash<QString, OwnObject> own = ownObjects(db.dialect());
    QStringList foreign;
    QSqlQuery q = db.exec(QStringLiteral("select type, name, sql from sqlite_master order by type, name"));
    while (q.next()) {
        const QString type = q.value(0).toString();
        const QString name = q.value(1).toString();
        const QString sql = q.value(2).toString();
        // SQLite's own: the key counter, statistics and the indexes behind UNIQUE columns.
        if (name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive)
            && ((type == QLatin1String("table") && name.compare(QLatin1String("sqlite_sequence"), Qt::CaseInsensitive) == 0)
                || (type == QLatin1String("table") && name.startsWith(QLatin1String("sqlite_stat"), Qt::CaseInsensitive))
                || (type == QLatin1String("index") && q.value(2).isNull())))
            continue;
        const auto it = own.constFind(name.toLower());
        // An unknown name or a different type counts as foreign, which covers every trigger; a
        // known object must also match its generated statement once blanks are folded.
        if (it == own.constEnd() || it->type != type)
            foreign.append(QStringLiteral("%1 %2").arg(objectKind(type), name));
        else if (it->sql != sql.simplified())
            foreign.append(QStringLiteral("%1 %2（定义被改动）").arg(objectKind(type), name));
    }
    if (foreign.isEmpty())
        return;
    if (foreign.size() > 5)
        foreign = foreign.mid(0, 5) << QStringLiteral("…");
    throw DatabaseError(QStringLiteral("数据库文件中有不是本程序建立的对象：%1。\n它们可能在保存或打印时运行，程序不打开这个文件。"
                                       "请把它移出数据文件夹，再用“数据恢复”把它作为备份恢复：恢复只取其中的数据。")
                            .arg(foreign.join(QStringLiteral("、"))));
}
