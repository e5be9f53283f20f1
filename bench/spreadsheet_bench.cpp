// Spreadsheet export and import: 100,000 bill lines to .xlsx (goal under 5 s), 65,000 to
// .xls (the most a BIFF8 sheet holds, with room for a header), and reading 10,000 product
// rows of the 38-column import layout (the import's goal is 3 s in all). Medians count.
#include "spreadsheet/spreadsheetreader.h"
#include "spreadsheet/spreadsheetwriter.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <random>

namespace {

// Ten fixed texts shared by both generators. The function-local static is built on the first call
// and is indexed with random() % size, so every index stays in range.
const QStringList &names()
{
    static const QStringList list{
        "A4复印纸 80g", "不锈钢螺丝", "LED灯泡 9W 暖白", "PVC管 DN25", "纸箱 五层", "杭州西湖龙井茶叶",
        "上海华联超市有限公司", "鑫源五金建材商行", "淼淼水产批发部", "广州市白云区永泰路12号",
    };
    return list;
}

// Bill lines as the bill list's line view shows them: date, number, customer, product, size,
// unit, quantity, price, amount, note; the last four numeric as typed in the grid.
SheetData billLines(int rows)
{
    // A fixed seed makes every run write identical lines.
    std::mt19937 random(20240601);
    SheetData sheet;
    sheet.name = QStringLiteral("销售查单-单据列表");
    // One slot more than rows, for the header row appended first.
    sheet.rows.reserve(rows + 1);
    sheet.rows.append({"日期", "单号", "客户", "产品名称", "规格", "单位", "数量", "单价", "金额", "备注"});
    // Flags follow the header order: only quantity, price and amount are numeric.
    sheet.numericColumns = {false, false, false, false, false, false, true, true, true, false};
    sheet.columnWidths = {80, 110, 160, 160, 90, 40, 60, 70, 80, 120};
    for (int r = 0; r < rows; ++r) {
        // Quantity runs from 1 to 500, and price from 0.00 to 999.99 as cents divided by 100.
        const int quantity = int(random() % 500) + 1;
        const double price = double(random() % 100000) / 100;
        // Month r % 12 + 1 and day r % 28 + 1 keep every date valid; r = 13 gives 2024-02-14 and
        // number XS20240013. Only lines with r % 5 == 0 carry the note, and the others get an
        // empty cell.
        sheet.rows.append({QStringLiteral("2024-%1-%2").arg(r % 12 + 1, 2, 10, QLatin1Char('0')).arg(r % 28 + 1, 2, 10, QLatin1Char('0')),
                           QStringLiteral("XS%1").arg(20240000 + r), names().at(random() % names().size()),
                           names().at(random() % names().size()), QStringLiteral("%1*%2").arg(random() % 100).arg(random() % 100),
                           QStringLiteral("个"), QString::number(quantity), QString::number(price, 'f', 2),
                           QString::number(quantity * price, 'f', 2), r % 5 ? QString() : QStringLiteral("加急")});
    }
    return sheet;
}

void write(benchmark::State &state, const QString &extension, int rows)
{
    const SheetData sheet = billLines(rows);
    // The temporary folder and the file it holds are removed when write returns.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("导出.") + extension);
    QString error;
    // The writer is chosen once, before timing, from the path's extension, and each timed pass
    // overwrites the same file.
    const auto writer = SpreadsheetWriter::create(path, &error);
    for (auto _ : state) {
        if (!writer->write(path, sheet, &error))
            state.SkipWithError(error.toUtf8().constData());
    }
    state.counters["rows"] = rows;
}

void BM_WriteXlsx100000Lines(benchmark::State &state) { write(state, QStringLiteral("xlsx"), 100000); }
void BM_WriteXls65000Lines(benchmark::State &state) { write(state, QStringLiteral("xls"), 65000); }
void BM_WriteCsv100000Lines(benchmark::State &state) { write(state, QStringLiteral("csv"), 100000); }

// 10,000 rows of the product import layout: 38 columns, names, sizes, prices and notes.
void readProducts(benchmark::State &state, const QString &extension)
{
    // A fixed seed, separate from the one billLines uses, so every run reads the same file.
    std::mt19937 random(7);
    SheetData sheet;
    QStringList header;
    for (int c = 0; c < 38; ++c)
        header.append(QStringLiteral("列%1").arg(c + 1));
    sheet.rows.append(header);
    for (int r = 0; r < 10000; ++r) {
        // Columns 0 to 6 hold a code, a 69-prefixed number, an empty cell, a name, a size in mm,
        // the unit and a fixed 0.5.
        QStringList row{QStringLiteral("P%1").arg(r), QStringLiteral("69%1").arg(1000000000 + r), QString(),
                        names().at(random() % names().size()), QStringLiteral("%1mm").arg(random() % 1000), QStringLiteral("个"),
                        QStringLiteral("0.5")};
        // Columns 7 to 15 hold prices with two decimals.
        for (int c = 7; c < 16; ++c)
            row.append(QString::number(double(random() % 100000) / 100, 'f', 2));
        // Columns 16 to 18 take names, and the rest of this range stays empty.
        for (int c = 16; c < 36; ++c)
            row.append(c < 19 ? names().at(random() % names().size()) : QString());
        row.append(QString::number(random() % 50));
        sheet.rows.append(row);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("产品.") + extension);
    QString error;
    // The file is written once with the program's own writer before timing. A failed write skips
    // the benchmark without entering the loop.
    if (!SpreadsheetWriter::create(path, &error)->write(path, sheet, &error)) {
        state.SkipWithError(error.toUtf8().constData());
        return;
    }
    for (auto _ : state) {
        // Opening is inside the loop, so the timed cost covers opening the file plus reading sheet
        // 0.
        const auto reader = SpreadsheetReader::open(path, &error);
        const QList<QStringList> rows = reader ? reader->readSheet(0, &error) : QList<QStringList>();
        // Any row count other than the written one, header included, marks the run as failed with
        // the reader's message.
        if (rows.size() != sheet.rows.size())
            state.SkipWithError(error.toUtf8().constData());
        benchmark::DoNotOptimize(rows);
    }
}

void BM_ReadXlsx10000Products(benchmark::State &state) { readProducts(state, QStringLiteral("xlsx")); }
void BM_ReadXls10000Products(benchmark::State &state) { readProducts(state, QStringLiteral("xls")); }
void BM_ReadCsv10000Products(benchmark::State &state) { readProducts(state, QStringLiteral("csv")); }

} // namespace

// Writes run one pass per repetition over five repetitions, and only aggregates such as the median
// are reported.
BENCHMARK(BM_WriteXlsx100000Lines)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_WriteXls65000Lines)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_WriteCsv100000Lines)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
// For reads, the library picks the number of passes per repetition.
BENCHMARK(BM_ReadXlsx10000Products)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReadXls10000Products)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReadCsv10000Products)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
