/*
 * Times the operation-log search over one month of a million-row log kept in a temporary SQLite
 * database. LogDatabase fills that database on its first call, inside one transaction, and later
 * calls return it unchanged. BM_LogMonth then searches June 2026 both without filters and with a
 * user and a two-word filter.
 */
#include "admin/operationlogsearch.h"
#include "core/database.h"
#include "core/schemamigrator.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A log of 1,000,000 rows over two years (about 42,000 a month), in a database of its own so
// that the generated shop stays as it is.
Database &LogDatabase()
{
    static QTemporaryDir dir;
    static Database db;
    // The static initializer runs the fill exactly once, after dir and db have been constructed.
    static const bool filled = [] {
        DatabaseConfig config;
        config.sqlitePath = dir.filePath(QStringLiteral("log.db"));
        db.open(config);
        SchemaMigrator::migrate(db);
        const QStringList modules = {QStringLiteral("销售(送货)单"), QStringLiteral("产品资料"), QStringLiteral("客户资料"), QStringLiteral("系统设置")};
        const QStringList functions = {QStringLiteral("新增"), QStringLiteral("打印"), QStringLiteral("导出"), QStringLiteral("进入功能")};
        const QDateTime start(QDate(2025, 1, 1), QTime(8, 0));
        db.transaction([&] {
            // exec("select 1") only yields a query bound to this database, and prepare then
            // replaces its statement.
            QSqlQuery insert = db.exec(QStringLiteral("select 1"));
            insert.prepare(QStringLiteral("insert into piOperation(FTime,FUserName,FModule,FFunction,FMemo) values(?,?,?,?,?)"));
            for (int i = 0; i < 1000000; ++i) {
                // Rows are 63 seconds apart, so 1,000,000 rows span about 729 days from
                // 2025-01-01, and June 2026 falls inside them.
                insert.addBindValue(start.addSecs(i * 63).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
                // Rows with i divisible by 7 go to clerk, about 143,000 rows in all.
                insert.addBindValue(i % 7 ? QStringLiteral("系统管理员") : QStringLiteral("clerk"));
                insert.addBindValue(modules[i % 4]);
                // The function changes every four rows while the module changes every row, so
                // every pairing occurs: i=5 gives module 1 and function 1.
                insert.addBindValue(functions[(i / 4) % 4]);
                insert.addBindValue(QStringLiteral("XS-%1").arg(i));
                insert.exec();
            }
        });
        return true;
    }();
    (void)filled;
    return db;
}

void BM_LogMonth(benchmark::State &state)
{
    Database &db = LogDatabase();
    // Argument 0 searches the whole month unfiltered, while argument 1 adds the user clerk and the
    // two words.
    const OperationLogQuery query{QDate(2026, 6, 1), QDate(2026, 6, 30), state.range(0) ? QStringLiteral("clerk") : QString(),
                                  state.range(0) ? QStringLiteral("送货 打印") : QString()};
    for (auto _ : state) {
        const QList<OperationLogRow> rows = OperationLogSearch(db).search(query);
        benchmark::DoNotOptimize(rows);
        // The counter is overwritten on each iteration, so it reports the last search's row count.
        state.counters["rows"] = static_cast<double>(rows.size());
    }
}
BENCHMARK(BM_LogMonth)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
