// Bill entry on the generated shop: a confirmed product cell, the next bill number, saving a
// 100-line bill. Run bench/gen first; the medians are the figures to compare.
#include "benchdata.h"
#include "bills/billdocument.h"
#include "bills/billnumbering.h"
#include "bills/billstore.h"
#include "bills/linecalculator.h"
#include "core/database.h"
#include "core/gridsettings.h"
#include "core/queryhelpers.h"
#include "core/systemparameters.h"

#include <QPair>
#include <benchmark/benchmark.h>

namespace {

// Product names and guiges of the catalogue, in a fixed shuffled order.
const QList<QPair<QString, QString>> &products()
{
    static const QList<QPair<QString, QString>> list = [] {
        QList<QPair<QString, QString>> out;
        QSqlQuery q = BenchDatabase().exec(QStringLiteral("select FXinghao, FGuige from cqproduct order by (FModelID * 7919) % 20011"));
        while (q.next())
            out.append({q.value(0).toString(), q.value(1).toString()});
        return out;
    }();
    return list;
}

BillDocument blankBill(int rows)
{
    static const QList<TCols> columns = GridColumns(BenchDatabase(), QStringLiteral("cqsalebill"));
    BillDocument bill(columns);
    bill.setRowCount(rows);
    bill.setHeader(QStringLiteral("fcs"), QStringLiteral("深圳市宏达五金有限公司"));
    bill.setHeader(QStringLiteral("fdate"), QStringLiteral("2026-12-12"));
    bill.setHeader(QStringLiteral("fbillno"), QStringLiteral("proposed"));
    return bill;
}

// A clerk confirms the guige of a line whose product name is typed: product fill and
// price fill by the configured source.
void BM_ConfirmGuige(benchmark::State &state, const char *source)
{
    BenchParameters().setValue(QStringLiteral("填充单据单价来源于"), QString::fromUtf8(source));
    BenchParameters().setValue(QStringLiteral("根据规格推导计算数量"), QStringLiteral("0"));
    LineCalculator calc(BenchDatabase(), BenchParameters());
    BillDocument bill = blankBill(1);
    int i = 0;
    for (auto _ : state) {
        const auto &p = products()[i++ % products().size()];
        bill.setCell(0, QStringLiteral("FXINGHAO"), p.first);
        benchmark::DoNotOptimize(calc.advgridCellValidate(bill, 0, QStringLiteral("FGUIGE"), p.second));
    }
}
BENCHMARK_CAPTURE(BM_ConfirmGuige, factory_price, "出厂价")->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK_CAPTURE(BM_ConfirmGuige, last_product_price, "最近该产品售价")->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK_CAPTURE(BM_ConfirmGuige, last_customer_price, "最近该客户售价")->Repetitions(5)->ReportAggregatesOnly();

void BM_NextBillNumber(benchmark::State &state)
{
    BenchParameters().setValue(QStringLiteral("单据编号方式"), QString::number(state.range(0)));
    BillNumbering numbering(BenchDatabase(), BenchParameters());
    const QDateTime when(QDate(2026, 12, 12), QTime(10, 0));
    for (auto _ : state)
        benchmark::DoNotOptimize(numbering.NextBillNumber(103, QString(), when));
}
BENCHMARK(BM_NextBillNumber)->Arg(1)->Arg(3)->Arg(6)->Arg(9)->Repetitions(5)->ReportAggregatesOnly();

// Saving a new bill of 100 typed lines. The bills (and the customer recorded with the first)
// are removed afterwards, so the shop stays the same for the next run.
void BM_SaveBill100Lines(benchmark::State &state)
{
    BenchParameters().setValue(QStringLiteral("保存成功是否提示"), QStringLiteral("0"));
    LineCalculator calc(BenchDatabase(), BenchParameters());
    BillDocument typed = blankBill(100);
    for (int r = 0; r < 100; ++r) {
        const auto &p = products()[r];
        typed.setCell(r, QStringLiteral("FXINGHAO"), p.first);
        calc.advgridCellValidate(typed, r, QStringLiteral("FGUIGE"), p.second);
        calc.advgridCellValidate(typed, r, QStringLiteral("FQTY"), QStringLiteral("3"));
    }
    Database &db = BenchDatabase();
    const QString lastBill = SelectValue(db, QStringLiteral("cqsalebill"), QStringLiteral("max(FInterID)"));
    const QString lastCustomer = SelectValue(db, QStringLiteral("picuslink"), QStringLiteral("max(FItemID)"));
    BillStore store(db, BenchParameters());
    for (auto _ : state) {
        BillDocument bill = typed;
        if (!store.SaveBill(bill).saved)
            state.SkipWithError("the bill was not saved");
    }
    db.transaction([&] {
        db.exec(QStringLiteral("delete from cqsalebill where FInterID>?"), {lastBill.toLongLong()});
        db.exec(QStringLiteral("delete from picuslink where FItemID>?"), {lastCustomer.toLongLong()});
        db.exec(QStringLiteral("delete from piOperation where FFunction=?"), {QStringLiteral("保存")});
    });
}
BENCHMARK(BM_SaveBill100Lines)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

} // namespace
