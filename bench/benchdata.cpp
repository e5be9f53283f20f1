/*
 * Opens the shared benchmark database once per program: it resolves the data folder, migrates the
 * schema, generates the shop when bill 1 is absent, and logs the administrator in. BenchParameters
 * then loads the system parameters from that same database and folder. Both accessors keep
 * function-local statics, so the first call does all the work and later calls return the same
 * objects.
 */
#include "benchdata.h"

#include "core/systemparameters.h"

#include "admin/userlogin.h"
#include "devtools/benchdatagenerator.h"
#include "core/database.h"
#include "core/databaseerror.h"
#include "core/queryhelpers.h"
#include "core/schemamigrator.h"

#include <cstdio>
#include <memory>

namespace {

std::unique_ptr<Database> openBenchDatabase()
{
    const QString folder = BenchDataFolder();
    auto db = std::make_unique<Database>();
    db->open(DatabaseConfig::fromSettings(folder));
    SchemaMigrator::migrate(*db);
    // Bill FInterID=1 marks a generated shop, so a folder that was only migrated gets filled here.
    if (CountRows(*db, QStringLiteral("cqsalebill"), QStringLiteral("FInterID"), Where(QStringLiteral("FInterID=?"), {1})) == 0) {
        std::fprintf(stderr, "generating the benchmark data in %s\n", qPrintable(folder));
        BenchDataGenerator(*db).generate(BenchDataSize());
    }
    const auto user = CheckLogin(*db, QStringLiteral("系统管理员"), QString());
    // A failed login throws, so no caller ever receives a database without a current user.
    if (!user)
        throw DatabaseError(QStringLiteral("the administrator of the benchmark data in %1 cannot log in").arg(folder));
    db->setCurrentUser(*user);
    return db;
}

} // namespace

QString BenchDataFolder()
{
    QString folder = qEnvironmentVariable("VORDEX_BENCH_HOME", QStringLiteral("/tmp/vordex-bench"));
    // The trailing slash lets callers append file names directly: /data/bench becomes
    // /data/bench/.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

Database &BenchDatabase()
{
    // Made after the first connection exists, so it is closed before Qt's connection list goes.
    static const std::unique_ptr<Database> db = openBenchDatabase();
    return *db;
}

SystemParameters &BenchParameters()
{
    // The first call opens BenchDatabase, so the parameters are always read from the migrated,
    // generated shop.
    static SystemParameters params = [] {
        SystemParameters loaded;
        LoadSystemParameters(BenchDatabase(), BenchDataFolder(), loaded);
        return loaded;
    }();
    return params;
}
