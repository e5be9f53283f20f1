#include "benchdata.h"

#include "core/database.h"
#include "core/schemamigrator.h"
#include "masterdata/masterlist.h"
#include "masterdata/pinyinrefresh.h"
#include "core/queryhelpers.h"
#include "masterdata/productimport.h"
#include "spreadsheet/spreadsheetwriter.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

namespace {

// Thrown to roll the refresh back, so the shared shop stays as generated.
struct Undo {};

// FXINGHAOPYM of the shop's 20,000 products, as the product window's pinyin refresh does it.
void BM_RefreshProductPinyin(benchmark::State &state)
{
    Database &db = BenchDatabase();
    for (auto _ : state) {
        try {
            db.transaction([&] {
                benchmark::DoNotOptimize(RefreshProductPinyin(db));
                throw Undo{};
            });
        } catch (const Undo &) {
        }
    }
}
BENCHMARK(BM_RefreshProductPinyin)->Unit(benchmark::kMillisecond)->Iterations(3);

// Reading and importing 10,000 product rows from an .xlsx file into an empty database.
void BM_ImportProductsXlsx(benchmark::State &state)
{
    QTemporaryDir dir;
    const ProductImport import;
    SheetData sheet;
    sheet.name = import.templateSheetName();
    sheet.headerRows = 2;
    sheet.rows = {import.captions(), import.requiredRow()};
    for (int i = 0; i < 10000; ++i) {
        QStringList row(37);
        row[0] = QStringLiteral("P%1").arg(i, 5, 10, QLatin1Char('0'));
        row[3] = QStringLiteral("不锈钢六角螺丝%1").arg(i / 10);
        row[4] = QStringLiteral("M%1x%2").arg(i % 10 + 3).arg(i % 7 * 5 + 10);
        row[5] = QStringLiteral("个");
        row[8] = QString::number(i % 50);
        row[9] = QString::number(0.05 * (i % 200), 'f', 2);
        row[16] = QStringLiteral("华南仓库");
        sheet.rows.append(row);
    }
    const QString path = dir.filePath(QStringLiteral("products.xlsx"));
    QString error;
    const auto writer = SpreadsheetWriter::create(path, &error);
    if (!writer || !writer->write(path, sheet, &error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }

    Database db;
    DatabaseConfig config;
    config.sqlitePath = dir.filePath(QStringLiteral("vordex.db"));
    db.open(config);
    SchemaMigrator::migrate(db);
    for (auto _ : state) {
        QList<QStringList> rows;
        if (!import.readFile(path, 0, &rows, &error)) {
            state.SkipWithError(qPrintable(error));
            break;
        }
        const SheetImport::Result result = import.import(db, 1, QStringLiteral("五金"), rows);
        if (!result.check.passed()) {
            state.SkipWithError(qPrintable(result.message));
            break;
        }
        state.PauseTiming();
        db.exec(QStringLiteral("delete from cqproduct"));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportProductsXlsx)->Unit(benchmark::kMillisecond)->Iterations(3);

// The key of a class of the shop by its name.
qint64 classNamed(const QString &table, const QString &key, const QString &name)
{
    return SelectValue(BenchDatabase(), table, key, Where(QStringLiteral("FName=?"), {name})).toLongLong();
}

// A class list as the window fills its grid: the grid settings' fields of every product of the
// class, one grid row each (the largest classes hold about 400 products).
void BM_ProductClassList(benchmark::State &state)
{
    const MasterList list(BenchDatabase(), MasterListSource::products());
    const qint64 screws = classNamed(QStringLiteral("cqproductclass"), QStringLiteral("FClassID"), QStringLiteral("螺丝"));
    int rows = 0;
    for (auto _ : state)
        rows = list.classRecords(screws).rowCount();
    state.counters["rows"] = rows;
}
BENCHMARK(BM_ProductClassList)->Unit(benchmark::kMillisecond);

// Two words over the five search columns of all 20,000 products.
void BM_ProductTwoWordSearch(benchmark::State &state)
{
    const MasterList list(BenchDatabase(), MasterListSource::products());
    int rows = 0;
    for (auto _ : state)
        rows = list.search(QStringLiteral("不锈钢 M6")).rowCount();
    state.counters["rows"] = rows;
}
BENCHMARK(BM_ProductTwoWordSearch)->Unit(benchmark::kMillisecond);

void BM_CustomerClassList(benchmark::State &state)
{
    const MasterList list(BenchDatabase(), MasterListSource::customers());
    const qint64 shops = classNamed(QStringLiteral("picuslink"), QStringLiteral("FItemID"), QStringLiteral("五金店"));
    int rows = 0;
    for (auto _ : state)
        rows = list.classRecords(shops).rowCount();
    state.counters["rows"] = rows;
}
BENCHMARK(BM_CustomerClassList)->Unit(benchmark::kMillisecond);

// A surname-like word and the start of a phone number, over the ten customer search columns.
void BM_CustomerTwoWordSearch(benchmark::State &state)
{
    const MasterList list(BenchDatabase(), MasterListSource::customers());
    int rows = 0;
    for (auto _ : state)
        rows = list.search(QStringLiteral("深圳 0755")).rowCount();
    state.counters["rows"] = rows;
}
BENCHMARK(BM_CustomerTwoWordSearch)->Unit(benchmark::kMillisecond);

} // namespace
