// The sales summary windows on the generated shop: "查找(刷新)" over a year, timed until the grid
// and the chart beside it have painted. Run bench/gen first.
#include "benchdata.h"
#include "reports/frmrptsalesummary.h"
#include "ui/saleschart.h"
#include "ui/session.h"
#include "ui/textgridview.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QToolButton>
#include <benchmark/benchmark.h>

namespace {

// Each call is one repetition. Setup before the loop is untimed, so the timed pass is one search
// click plus a forced repaint of the grid and the chart.
void BM_SalesSummaryWindow(benchmark::State &state, SalesReport report)
{
    // Static, so the three captured reports share one session built on the first run, while the
    // window is made anew for each repetition.
    static Session session{BenchDatabase(), BenchDataFolder(), BenchParameters(), {}};
    TfrmRptSaleSummary window(session, report);
    window.resize(1280, 800);
    window.show();
    // Lets the shown window lay out and paint once before the dates are set and timing starts.
    QCoreApplication::processEvents();
    const QDate last(2026, 12, 12);
    // 364 days back from 2026-12-12 is 2025-12-13, which gives a 365-day range with both ends
    // counted.
    window.findChild<QDateEdit *>(QStringLiteral("dtpfrom"))->setDate(last.addDays(-364));
    window.findChild<QDateEdit *>(QStringLiteral("dtpend"))->setDate(last);
    auto *grid = window.findChild<TextGridView *>(QStringLiteral("advgrid"));
    auto *chart = window.findChild<SalesChart *>(QStringLiteral("saleschart"));
    for (auto _ : state) {
        window.findChild<QToolButton *>(QStringLiteral("sbsearch"))->click();
        // repaint paints at once instead of queuing an update, so painting falls inside the timed
        // pass.
        grid->viewport()->repaint();
        chart->viewport()->repaint();
    }
    state.counters["rows"] = window.result().table.rowCount();
}
BENCHMARK_CAPTURE(BM_SalesSummaryWindow, customer_one_year, SalesReport::Customer)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly();
BENCHMARK_CAPTURE(BM_SalesSummaryWindow, product_one_year, SalesReport::Product)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly();
BENCHMARK_CAPTURE(BM_SalesSummaryWindow, profit_one_year, SalesReport::Profit)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly();

} // namespace
