// The sales summaries over a year of the generated shop, and one customer's detail.
#include "benchdata.h"
#include "core/database.h"
#include "core/systemparameters.h"
#include "reports/salessummary.h"

#include <benchmark/benchmark.h>

namespace {

// The last day of every range. Each benchmark spans kLast minus 364 days through kLast, which is
// 365 days.
const QDate kLast(2026, 12, 12);

// One summary per timed pass. The row count of the last pass becomes the rows counter, and
// DoNotOptimize keeps the call from being dropped.
void BM_SalesSummary(benchmark::State &state, SalesReport report)
{
    SalesSummary reports(BenchDatabase(), BenchParameters());
    qint64 rows = 0;
    for (auto _ : state) {
        const SalesReportTable t = reports.summary(report, {kLast.addDays(-364), kLast, {}, {}});
        rows = t.table.rowCount();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
// Iterations(1) with three repetitions times single full-year runs and reports only their
// aggregates.
BENCHMARK_CAPTURE(BM_SalesSummary, customer_one_year, SalesReport::Customer)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly();
BENCHMARK_CAPTURE(BM_SalesSummary, product_one_year, SalesReport::Product)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly();
BENCHMARK_CAPTURE(BM_SalesSummary, profit_one_year, SalesReport::Profit)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly();

void BM_CustomerDetail(benchmark::State &state)
{
    SalesSummary reports(BenchDatabase(), BenchParameters());
    // Untimed setup builds the customer summary once. The customer in its middle row, column 0, is
    // the one whose detail is timed; for 41 rows that is row 20.
    const SalesReportTable customers = reports.summary(SalesReport::Customer, {kLast.addDays(-364), kLast, {}, {}});
    const QString customer = customers.table.cellAt(customers.table.rowCount() / 2, 0);
    qint64 rows = 0;
    for (auto _ : state) {
        // The third filter member, empty in the summaries, carries that customer here.
        const SalesReportTable t = reports.detail(SalesReport::Customer, {kLast.addDays(-364), kLast, customer, {}});
        rows = t.table.rowCount();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
// Without Iterations, the library chooses how many detail runs make up each of the three
// repetitions.
BENCHMARK(BM_CustomerDetail)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly();

} // namespace
