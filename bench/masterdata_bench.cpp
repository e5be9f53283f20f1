#include "benchdata.h"

#include "core/database.h"
#include "core/schemamigrator.h"
#include "masterdata/pinyinrefresh.h"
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

} // namespace
