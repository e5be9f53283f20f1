// The master-data windows on the generated shop: a class selected in the tree, or a two-word
// search, until the grid shows the rows (query, grid table, model and view). Run bench/gen
// first; the medians are the figures to compare.
#include "benchdata.h"
#include "ui/session.h"
#include "core/database.h"
#include "core/queryhelpers.h"
#include "masterdata/frmcustomer.h"
#include "masterdata/frmproduct.h"
#include "ui/classtreeview.h"
#include "ui/msg.h"
#include "ui/textgridmodel.h"
#include "ui/textgridview.h"

#include <QApplication>
#include <QLineEdit>
#include <QToolButton>
#include <benchmark/benchmark.h>

namespace {

// One session over the shared database, folder and parameters, used by every window this file
// opens.
Session &session()
{
    static Session s{BenchDatabase(), BenchDataFolder(), BenchParameters(), {}};
    return s;
}

template<typename Window>
std::unique_ptr<Window> openWindow()
{
    // The caller owns the window, and destroying the pointer destroys it.
    auto window = std::make_unique<Window>(session(), nullptr);
    window->resize(1200, 700);
    window->show();
    // Running pending events once after show lets the window finish appearing before any timing
    // starts, so the first timed iteration does not pay for it.
    QCoreApplication::processEvents();
    return window;
}

// Alternates between two classes so that every selection lists anew.
template<typename Window>
void selectClasses(benchmark::State &state, const char *tree, const QString &first, const QString &second)
{
    auto window = openWindow<Window>();
    // The template keyword is required because window's type depends on Window.
    auto *classes = window->template findChild<ClassTreeView *>(QString::fromLatin1(tree));
    // MatchRecursive finds the class at any depth of the tree, and value(0) gives null when the
    // name is absent, which the check below turns into a skipped benchmark.
    QTreeWidgetItem *a = classes->findItems(first, Qt::MatchExactly | Qt::MatchRecursive).value(0);
    QTreeWidgetItem *b = classes->findItems(second, Qt::MatchExactly | Qt::MatchRecursive).value(0);
    if (!a || !b) {
        state.SkipWithError("class missing");
        return;
    }
    auto *grid = window->template findChild<TextGridView *>(QStringLiteral("advgrid"));
    bool flip = false;
    for (auto _ : state) {
        // flip starts false, so the iterations select second, first, second and so on.
        classes->setCurrentItem(flip ? a : b);
        flip = !flip;
        QCoreApplication::processEvents();  // the view lays out and paints the rows
    }
    // The count is taken after the last selection, so it is the size of whichever class came last:
    // second after an odd number of iterations.
    state.counters["rows"] = grid->gridModel()->rowCount();
}

template<typename Window>
void searchTwoWords(benchmark::State &state, const QString &words)
{
    auto window = openWindow<Window>();
    auto *box = window->template findChild<QLineEdit *>(QStringLiteral("edsearch"));
    auto *button = window->template findChild<QToolButton *>(QStringLiteral("sbsearch"));
    auto *grid = window->template findChild<TextGridView *>(QStringLiteral("advgrid"));
    // The text is set once before timing, so each click repeats the same search and only the query
    // and grid refill are measured.
    box->setText(words);
    for (auto _ : state) {
        button->click();
        // Events are processed inside the timed loop, so layout and painting of the results count
        // toward each iteration.
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = grid->gridModel()->rowCount();
}

void BM_ProductWindowClassList(benchmark::State &state)
{
    selectClasses<TfrmProduct>(state, "tvproduct", QStringLiteral("螺丝"), QStringLiteral("螺母"));
}
// Only the aggregates across the five repetitions are reported, not each repetition's own figures.
BENCHMARK(BM_ProductWindowClassList)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

void BM_ProductWindowTwoWordSearch(benchmark::State &state)
{
    searchTwoWords<TfrmProduct>(state, QStringLiteral("不锈钢 M6"));
}
BENCHMARK(BM_ProductWindowTwoWordSearch)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

void BM_CustomerWindowClassList(benchmark::State &state)
{
    selectClasses<TfrmCustomer>(state, "tvcustomer", QStringLiteral("五金店"), QStringLiteral("建材市场"));
}
BENCHMARK(BM_CustomerWindowClassList)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

void BM_CustomerWindowTwoWordSearch(benchmark::State &state)
{
    searchTwoWords<TfrmCustomer>(state, QStringLiteral("深圳 0755"));
}
BENCHMARK(BM_CustomerWindowTwoWordSearch)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

} // namespace
