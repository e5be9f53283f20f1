/*
 * Checks TopSales, which turns a sales summary table into ranked bars. summaryOf builds the table
 * the way the summary hands it over: key columns plus parallel lists of amounts and profits. shown
 * renders each bar as label=value and marks with an asterisk the bar that sums the rest.
 */
#include "core/gridsettings.h"
#include "reports/salesranking.h"

#include <gtest/gtest.h>

namespace {

// A summary as SalesSummary hands it over: key cells, then amount and profit per row.
struct Row
{
    QStringList keys;
    double amount;
    double profit;
};

SalesReportTable summaryOf(SalesReport report, const QList<Row> &rows)
{
    // Product and profit tables key by three columns; every other report keys by customer alone.
    const bool byProduct = report == SalesReport::Product || report == SalesReport::Profit;
    QList<TCols> columns;
    for (const char *field : byProduct ? QList<const char *>{"fname", "fxinghao", "fguige"} : QList<const char *>{"fcs"})
        columns.append(FixedColumn(field, field, 100));
    SalesReportTable t;
    t.table = GridTable(columns);
    for (const Row &r : rows) {
        t.table.appendRow(r.keys);
        t.amounts.append(r.amount);
        t.profits.append(r.profit);
    }
    return t;
}

QStringList shown(const QList<RankedSale> &bars)
{
    QStringList out;
    for (const RankedSale &b : bars)
        out.append(b.label + '=' + QString::number(b.value) + (b.rest ? "*" : ""));
    return out;
}

}  // namespace

TEST(SalesRanking, FirstKeysLargestFirstAndTheRestSummed)
{
    const struct
    {
        const char *what;
        SalesReport report;
        QList<Row> rows;
        int count;
        QStringList expected;
    } cases[] = {
        {"fewer keys than bars: no 其他", SalesReport::Customer, {{{"乙"}, 5, 1}, {{"甲"}, 9, 2}}, 3, {"甲=9", "乙=5"}},
        {"the rest summed, a return's negative row included", SalesReport::Customer,
         {{{"甲"}, 9, 0}, {{"乙"}, 5, 0}, {{"丙"}, 7, 0}, {{"丁"}, 1, 0}, {{"戊"}, -2, 0}}, 2, {"甲=9", "丙=7", "其他=4*"}},
        {"equal values keep the grid's order", SalesReport::Customer, {{{"b"}, 3, 0}, {{"a"}, 3, 0}, {{"c"}, 3, 0}}, 2,
         {"b=3", "a=3", "其他=3*"}},
        {"an empty key is named, a key named 其他 stays apart from the rest", SalesReport::Salesman,
         {{{""}, 4, 0}, {{"其他"}, 3, 0}, {{"王五"}, 1, 0}}, 2, {"（空）=4", "其他 (2)=3", "其他=1*"}},
        {"products by name and guige; one name with two descriptions gets two bars", SalesReport::Product,
         {{{"", "螺丝", "M6"}, 3, 0}, {{"不锈钢", "螺丝", "M6"}, 2, 0}, {{"", "螺母", ""}, 1, 0}}, 15,
         {"螺丝 M6=3", "螺丝 M6 (2)=2", "螺母=1"}},
        {"the profit table ranks by profit", SalesReport::Profit,
         {{{"", "螺丝", "M6"}, 100, 1}, {{"", "钢管", "DN25"}, 10, 8}}, 15, {"钢管 DN25=8", "螺丝 M6=1"}},
        {"no rows", SalesReport::Vehicle, {}, 15, {}},
    };
    // With a count of 2 and five rows, the two largest get bars and the other three sum to 5 + 1 −
    // 2 = 4. Equal values keep grid order, an empty key shows as （空）, and a key already named 其他
    // gets a numbered label. Product labels leave out the first key column, and profit tables rank
    // by profit.
    for (const auto &c : cases)
        EXPECT_EQ(shown(TopSales(c.report, summaryOf(c.report, c.rows), c.count)), c.expected) << c.what;
}
