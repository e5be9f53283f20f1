#include "schemamigrator.h"

#include "database.h"
#include "databaseerror.h"
#include "schema.h"
#include "seeddata.h"
#include "storednumbers.h"

#include <QList>
#include <functional>

namespace {

struct Migration
{
    int version;
    std::function<void(Database &)> apply;
};

void run(Database &db, const QStringList &statements)
{
    for (const QString &sql : statements)
        db.exec(sql).finish();
}

const QList<Migration> &migrations()
{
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
    if (!versionTableExists(db))
        return 0;
    QSqlQuery q = db.exec(QStringLiteral("select max(version) from schema_version"));
    return q.next() ? q.value(0).toInt() : 0;
}

bool SchemaMigrator::migrate(Database &db, int targetVersion)
{
    int current = 0;
    db.transaction([&] {
        if (!versionTableExists(db))
            run(db, {QStringLiteral("create table schema_version (version INTEGER NOT NULL, applied TEXT DEFAULT %1)")
                         .arg(db.dialect().nowText())});
        current = currentVersion(db);
    });
    if (current > latestVersion())
        throw DatabaseError(QStringLiteral("The database has schema version %1, newer than this program knows (%2). "
                                           "Please update Vordex.").arg(current).arg(latestVersion()));
    const bool isNew = current == 0;
    for (const Migration &m : migrations()) {
        if (m.version <= current || m.version > targetVersion)
            continue;
        db.transaction([&] {
            // Another program may have run this step meanwhile; the writer lock makes the check safe.
            if (currentVersion(db) >= m.version)
                return;
            m.apply(db);
            db.exec(QStringLiteral("insert into schema_version(version) values(?)"), {m.version});
        });
    }
    return isNew;
}
