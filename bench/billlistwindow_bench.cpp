// The bill list window on the generated shop: "查找(刷新)" over 30 days and over a year in the
// line view, timed until the grid has painted its first screen of rows. Run bench/gen first.
#include "benchdata.h"
#include "ui/session.h"
#include "billmgmt/frmsalebillmanagement.h"
#include "core/systemparameters.h"
#include "ui/textgridview.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QToolButton>
#include <benchmark/benchmark.h>

namespace {

void BM_BillListWindowSearch(benchmark::State &state, int days)
{
    static Session session{BenchDatabase(), BenchDataFolder(), BenchParameters(), {}};
    session.params.setValue(QStringLiteral("查单界面数据展示方式"), QStringLiteral("0"));
    session.params.setValue(QStringLiteral("自动查单天数"), QStringLiteral("0"));
    Tfrmsalebillmanagement window(session);
    window.resize(1280, 800);
    window.show();
    QCoreApplication::processEvents();
    const QDate last(2026, 12, 12);
    window.findChild<QDateEdit *>(QStringLiteral("dtpfrom"))->setDate(last.addDays(1 - days));
    window.findChild<QDateEdit *>(QStringLiteral("dtpto"))->setDate(last);
    auto *grid = window.findChild<TextGridView *>(QStringLiteral("advgrid"));
    for (auto _ : state) {
        window.findChild<QToolButton *>(QStringLiteral("sbsearch"))->click();
        grid->viewport()->repaint();
    }
    state.counters["rows"] = window.result().table.rowCount();
}
BENCHMARK_CAPTURE(BM_BillListWindowSearch, lines_30_days, 30)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK_CAPTURE(BM_BillListWindowSearch, lines_one_year, 365)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly();

} // namespace
