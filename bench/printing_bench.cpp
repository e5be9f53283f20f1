// Printing on the generated shop: one 50-line bill to PDF, and 500 bills into one PDF, each the
// whole path of PrintBill (template fetch, view query with bound ID, layout, painting, file).
// Run bench/gen first; the medians are the figures to compare.
#include "benchdata.h"
#include "core/database.h"
#include "core/queryhelpers.h"
#include "core/systemparameters.h"
#include "printing/billprinter.h"
#include "printing/pdfprinttarget.h"
#include "printing/reportrenderer.h"
#include "printing/reporttextbox.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QString kTemplate = QStringLiteral("送货单(A4)");

void ensureGuiApplication()
{
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "printing_bench";
    static char *argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

// A 50-line bill made of the shop's own lines, removed again when the program ends.
class FiftyLineBill
{
public:
    FiftyLineBill()
    {
        Database &db = BenchDatabase();
        id = NextNumber(db, QStringLiteral("cqsalebill"), QStringLiteral("FInterID"));
        db.transaction([&] {
            QSqlQuery lines = db.exec(QStringLiteral("select fcs, fxinghao, fguige, funit, fqty, fprice, famount from cqsalebill "
                                                     "where FInterID between ? and ? order by FInterID, FEntryID limit 50"),
                                      {1, 100});
            QList<QVariantList> rows;
            while (lines.next())
                rows.append({lines.value(0), lines.value(1), lines.value(2), lines.value(3), lines.value(4), lines.value(5), lines.value(6)});
            lines.finish();
            int entry = 0;
            for (const QVariantList &r : rows)
                InsertRow(db, QStringLiteral("cqsalebill"),
                          {{QStringLiteral("FInterID"), id.toLongLong()}, {QStringLiteral("FEntryID"), ++entry}, {QStringLiteral("ftype"), 1},
                           {QStringLiteral("fbillno"), QStringLiteral("BENCH50")}, {QStringLiteral("FBillStatus"), QStringLiteral("未打印")},
                           {QStringLiteral("FDate"), QStringLiteral("2026-12-12")}, {QStringLiteral("fcs"), rows.first().value(0)},
                           {QStringLiteral("fxinghao"), r[1]}, {QStringLiteral("fguige"), r[2]}, {QStringLiteral("funit"), r[3]},
                           {QStringLiteral("fqty"), r[4]}, {QStringLiteral("fprice"), r[5]}, {QStringLiteral("famount"), r[6]}});
        });
    }
    ~FiftyLineBill() { BenchDatabase().exec(QStringLiteral("delete from cqsalebill where FInterID=?"), {id.toLongLong()}); }

    QString id;
};

PrintOutcome printToPdf(const QStringList &ids, const QString &file)
{
    PdfPrintTarget target(file);
    PrintJob job;
    job.templateName = kTemplate;
    job.interIds = ids;
    return BillPrinter(BenchDatabase(), BenchParameters(), BenchDataFolder()).PrintBill(job, target);
}

void BM_FiftyLineBillToPdf(benchmark::State &state)
{
    ensureGuiApplication();
    static FiftyLineBill bill;
    QTemporaryDir dir;
    for (auto _ : state) {
        const PrintOutcome outcome = printToPdf({bill.id}, dir.filePath(QStringLiteral("bill.pdf")));
        if (!outcome.done)
            state.SkipWithError(outcome.message.toUtf8().constData());
        benchmark::DoNotOptimize(outcome.pages);
    }
}
BENCHMARK(BM_FiftyLineBillToPdf)->Unit(benchmark::kMillisecond);

void BM_FiveHundredBillsToOnePdf(benchmark::State &state)
{
    ensureGuiApplication();
    QStringList ids;
    for (int id = 1001; id <= 1500; ++id)
        ids.append(QString::number(id));
    QTemporaryDir dir;
    for (auto _ : state) {
        const PrintOutcome outcome = printToPdf(ids, dir.filePath(QStringLiteral("batch.pdf")));
        if (!outcome.done)
            state.SkipWithError(outcome.message.toUtf8().constData());
        state.counters["pages"] = outcome.pages;
    }
}
BENCHMARK(BM_FiveHundredBillsToOnePdf)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// A product name laid out in a wrapping grid cell 40 mm wide: one word of range(0) characters
// (range(1) = 0: Latin letters, no break inside; 1: Chinese). The time should grow with the
// length, not with its square; 255 characters is what the editors let a name have.
void BM_LongNameInAWrappedCell(benchmark::State &state)
{
    ensureGuiApplication();
    ReportFont f;
    f.size = 10;
    const QFont font = ReportRenderer::font(f);
    const QString name(state.range(0), state.range(1) ? QChar(0x87BA) : QLatin1Char('W'));
    for (auto _ : state) {
        const ReportTextBox box(name, font, 4000, true);
        benchmark::DoNotOptimize(box.height());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LongNameInAWrappedCell)
    ->ArgsProduct({{255, 10000, 300000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

} // namespace
