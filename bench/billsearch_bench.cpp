// The bill list's search on the generated shop: 30 days and a whole year in the line view, and a
// two-word search over a year.
#include "benchdata.h"
#include "billmgmt/billsearch.h"
#include "core/database.h"
#include "core/systemparameters.h"

#include <benchmark/benchmark.h>

namespace {

// mode is the list display parameter ("0" for the line captures, "1" for bills_one_year), days
// counts back from the fixed last date, and words is the search text, empty for no filter.
void BM_BillListSearch(benchmark::State &state, const char *mode, int days, const char *words)
{
    BenchParameters().setValue(QStringLiteral("查单界面数据展示方式"), QString::fromLatin1(mode));
    BillSearch search(BenchDatabase(), BenchParameters());
    const QDate last(2026, 12, 12);
    qint64 rows = 0;
    for (auto _ : state) {
        // addDays(1 - days) makes the range inclusive: days=30 gives 2026-11-13 through
        // 2026-12-12.
        const BillListResult r = search.search({last.addDays(1 - days), last, QString::fromUtf8(words), false});
        rows = r.table.rowCount();
        benchmark::DoNotOptimize(rows);
    }
    // The counter holds the last iteration's row count, so runs over the same data can be checked
    // against each other.
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK_CAPTURE(BM_BillListSearch, lines_30_days, "0", 30, "")->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly();
BENCHMARK_CAPTURE(BM_BillListSearch, lines_one_year, "0", 365, "")->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly();
BENCHMARK_CAPTURE(BM_BillListSearch, bills_one_year, "1", 365, "")->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly();
BENCHMARK_CAPTURE(BM_BillListSearch, lines_two_words_one_year, "0", 365, "螺丝 深圳")->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly();

} // namespace
