// The customer statement on the generated shop: one customer's name over a year, every
// customer over 30 days and over a year, and the print rows of one customer's year.
#include "benchdata.h"
#include "core/database.h"
#include "core/systemparameters.h"
#include "reports/customerstatement.h"

#include <QSqlQuery>
#include <benchmark/benchmark.h>

namespace {

// Takes the customer of bill 1000. If no row matches, the result is a null string, which is the
// same value the all-customer cases pass as their words.
QString someCustomer()
{
    QSqlQuery q = BenchDatabase().exec(QStringLiteral("select fcs from cqsalebill where FInterID=1000"));
    return q.next() ? q.value(0).toString() : QString();
}

// days counts back inclusively from 2026-12-12, as addDays(1 - days) gives 365 days for 365, and
// oneCustomer filters by that one customer's name.
void BM_Statement(benchmark::State &state, int days, bool oneCustomer)
{
    CustomerStatement statement(BenchDatabase(), BenchParameters());
    const QDate last(2026, 12, 12);
    // The customer is looked up before the loop, so the lookup query is not timed.
    const QString words = oneCustomer ? someCustomer() : QString();
    qint64 rows = 0;
    for (auto _ : state) {
        const StatementResult r = statement.search({last.addDays(1 - days), last, words});
        rows = r.table.rowCount();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK_CAPTURE(BM_Statement, one_customer_one_year, 365, true)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly();
BENCHMARK_CAPTURE(BM_Statement, all_customers_30_days, 30, false)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly();
// This case runs one iteration and one repetition without ReportAggregatesOnly, so it reports its
// single time.
BENCHMARK_CAPTURE(BM_Statement, all_customers_one_year, 365, false)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);

void BM_StatementPrintRows(benchmark::State &state)
{
    CustomerStatement statement(BenchDatabase(), BenchParameters());
    const QDate last(2026, 12, 12);
    const QString words = someCustomer();
    qint64 rows = 0;
    for (auto _ : state) {
        // addDays(-364) spans 2025-12-13 to 2026-12-12, the same 365 days as the one-year
        // searches.
        rows = statement.printRows({last.addDays(-364), last, words}).rowCount();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_StatementPrintRows)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly();

} // namespace
