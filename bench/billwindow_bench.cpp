// The bill editor window on the generated shop: opening it for a new bill (grid built, header
// lists and the customer list filled), the new-bill command, a product name confirmed through
// the grid's model, and the first opening of the quick-entry and product-name lists. Run
// bench/gen first; the medians are the figures to compare.
#include "benchdata.h"
#include "ui/session.h"
#include "bills/frmsalebill.h"
#include "core/database.h"
#include "core/systemparameters.h"
#include "ui/gridcelldelegate.h"
#include "ui/msg.h"
#include "ui/textgridmodel.h"
#include "ui/textgridview.h"

#include <QApplication>
#include <QToolButton>
#include <benchmark/benchmark.h>

namespace {

Session &session()
{
    static Session s = [] {
        Session made{BenchDatabase(), BenchDataFolder(), BenchParameters(), {}};
        made.params.setValue(QStringLiteral("根据规格推导计算数量"), QStringLiteral("0"));
        return made;
    }();
    return s;
}

std::unique_ptr<TfrmSaleBill> openNewBill()
{
    auto window = std::make_unique<TfrmSaleBill>(session(), nullptr);
    window->show();
    QCoreApplication::processEvents();
    return window;
}

QModelIndex cellOf(TfrmSaleBill &window, const QString &field, int row = 0)
{
    auto *grid = window.findChild<TextGridView *>(QStringLiteral("advgrid"));
    return grid->gridModel()->index(row, grid->gridModel()->table()->columnOf(field));
}

const QStringList &productNames()
{
    static const QStringList names = [] {
        QStringList out;
        QSqlQuery q = BenchDatabase().exec(QStringLiteral("select FXinghao from cqproduct order by (FModelID * 7919) % 20011"));
        while (q.next())
            out.append(q.value(0).toString());
        return out;
    }();
    return names;
}

void BM_OpenWindowForANewBill(benchmark::State &state)
{
    for (auto _ : state) {
        auto window = openNewBill();
        benchmark::DoNotOptimize(window.get());
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenWindowForANewBill)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

void BM_NewBillCommand(benchmark::State &state)
{
    auto window = openNewBill();
    auto *newBill = window->findChild<QToolButton *>(QStringLiteral("spnewbill"));
    for (auto _ : state)
        newBill->click();
}
BENCHMARK(BM_NewBillCommand)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

// A clerk confirms a product name: the line calculation fills unit, code and price and the
// totals strip follows.
void BM_ConfirmProductNameInTheGrid(benchmark::State &state)
{
    auto window = openNewBill();
    const QModelIndex name = cellOf(*window, QStringLiteral("FXINGHAO"));
    QAbstractItemModel *lines = const_cast<QAbstractItemModel *>(name.model());
    int i = 0;
    for (auto _ : state)
        lines->setData(name, productNames()[i++ % productNames().size()], Qt::EditRole);
}
BENCHMARK(BM_ConfirmProductNameInTheGrid)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

// Opening a cell's editor: the quick-entry drop-down the first time in a window (every product
// read once), and the product-name list, which is read at every opening.
void BM_OpenCellEditor(benchmark::State &state, const char *field, bool freshWindow)
{
    auto window = openNewBill();
    auto *grid = window->findChild<TextGridView *>(QStringLiteral("advgrid"));
    for (auto _ : state) {
        if (freshWindow) {
            state.PauseTiming();
            window = openNewBill();
            grid = window->findChild<TextGridView *>(QStringLiteral("advgrid"));
            state.ResumeTiming();
        }
        grid->edit(cellOf(*window, QString::fromLatin1(field)));
        state.PauseTiming();
        if (!qobject_cast<GridCellDelegate *>(grid->itemDelegate())->hasOpenEditor())
            state.SkipWithError("no editor opened");
        qobject_cast<GridCellDelegate *>(grid->itemDelegate())->commitOpenEditor();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(BM_OpenCellEditor, quick_entry_first, "FXINGHAOPYM", true)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK_CAPTURE(BM_OpenCellEditor, quick_entry_again, "FXINGHAOPYM", false)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK_CAPTURE(BM_OpenCellEditor, product_names, "FXINGHAO", false)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

} // namespace
