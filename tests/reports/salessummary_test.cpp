/*
 * Checks the sales summaries and their drill-down details over a month of bills saved in SetUp.
 * summary() groups a period's lines by one report's key and gives quantity, amount and profit per
 * key, plus a footer. detail() lists the lines of exactly one key, and rowKey() reads a summary
 * row's key in the form that detail() takes. The sums() helper turns a summary into a map from key
 * to its three figures, so each case compares a whole table at once. Rows written straight into
 * the table through line() stand for data not saved through the bill editor.
 */
#include "reports/salessummary.h"
#include "reports/customerstatement.h"
#include "core/numberformat.h"
#include "core/queryhelpers.h"
#include "core/systemparameters.h"
#include "testkit/clerkbill.h"
#include "testkit/testkit.h"

#include <QMap>
#include <algorithm>

// December's sales of a small shop: two customers whose names share a character, a voided bill,
// a bill of another maker, a bill of November, a return note and lines without some keys.
class SalesSummaryTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        LoadSystemParameters(db(), folder().appFolder(), params);
        params.setValue("数量精度", "0.00");
        params.setValue("单价精度", "0.00");
        params.setValue("金额精度", "0.00");
        // Five bills go through the clerk path with header fields for salesman, driver and plate.
        // One is voided, one is saved by another maker and one falls in the previous month.
        bill("XS-A", "甲公司", {{"螺丝", "M6", "个", "10", "1.5"}, {"螺母", "", "个", "2", "3"}}, "2026-12-01", "",
             {{"fyewuyuan", "王五"}, {"fsiji", "李四"}, {"fchepai", "粤B1"}});
        bill("XS-B", "乙公司", {{"螺丝", "M6", "个", "4", "2"}, {"钢管", "DN25", "根", "1", "100"}}, "2026-12-05", "",
             {{"fyewuyuan", "王五"}}, "张三");
        bill("XS-C", "甲公司", {{"螺丝", "M6", "个", "5", "1"}}, "2026-12-06", "已作废", {{"fyewuyuan", "王五"}, {"fsiji", "李四"}});
        bill("XS-D", "甲乙商行", {{"螺丝", "M6", "个", "1", "2"}}, "2026-12-08", "已签回", {{"fsiji", "李四"}});
        bill("XS-E", "O'Neil_1%", {{"垫片", "M6", "个", "1", "10"}}, "2026-12-09", "", {{"fyewuyuan", "赵六"}});
        bill("XS-F", "甲公司", {{"螺丝", "M6", "个", "3", "1"}}, "2026-11-30", "", {{"fyewuyuan", "王五"}});
        // Costs: nobody typed one for the nut (saved as 0), the pipe sells at cost.
        db().exec("update cqsalebill set FGRCB=1 where fxinghao=?", {"螺丝"});
        db().exec("update cqsalebill set FGRCB=100 where fxinghao=?", {"钢管"});
        db().exec("update cqsalebill set FGRCB=4 where fxinghao=?", {"垫片"});
        // A return of two screws, its numbers positive like a delivery's.
        InsertRow(db(), "cqsalebill", {{"FInterID", 900}, {"FEntryID", 1}, {"ftype", 2}, {"fbillno", "TH-1"}, {"FDate", QDate(2026, 12, 10)},
                                       {"FBillStatus", "未打印"}, {"fcs", "甲公司"}, {"fxinghao", "螺丝"}, {"fguige", "M6"}, {"funit", "个"},
                                       {"fqty", 2}, {"fprice", 1.5}, {"famount", 3}, {"FGRCB", 1}, {"fyewuyuan", "王五"}, {"fsiji", "李四"}});
    }
    void bill(const char *no, const char *customer, const QList<ClerkLine> &lines, const char *date, const char *status,
              const QList<std::pair<QString, QString>> &header, const char *maker = "")
    {
        ClerkBill b{customer, lines, date, maker};
        b.status = status;
        b.billNo = no;
        b.header = header;
        ASSERT_FALSE(SaveClerkBill(db(), params, b).isEmpty());
    }
    // Key → "qty amount profit" of every row, plus the footer under "=".
    QMap<QString, QString> sums(SalesReport report, const QString &filter = {}, const QString &guige = {},
                                QDate from = {2026, 12, 1}, QDate to = {2026, 12, 31})
    {
        const SalesReportTable t = SalesSummary(db(), params).summary(report, {from, to, filter, guige});
        // The smallest numeric column index equals the number of key columns in front of it; the
        // three cells from there on are quantity, amount and profit.
        const int keys = *std::min_element(t.numericColumns.begin(), t.numericColumns.end());
        QMap<QString, QString> out;
        auto line = [&](const QStringList &cells) {
            return cells.mid(keys, 3).join(' ');
        };
        for (int r = 0; r < t.table.rowCount(); ++r)
            out.insert(t.table.rowCells(r).mid(0, keys).join('/'), line(t.table.rowCells(r)));
        out.insert("=", line(t.footer));
        return out;
    }
    // One line of January 2027 written as older data or another program left it.
    void line(int interId, int ftype, const QVariant &status, const QString &customer, const QString &name, double qty, double price,
              int day = 5)
    {
        // Writes the row directly, with amount qty × price and cost 1, so its status and type can
        // be any value, null included.
        InsertRow(db(), "cqsalebill", {{"FInterID", interId}, {"FEntryID", 1}, {"ftype", ftype}, {"fbillno", QString("J-%1").arg(interId)},
                                       {"FDate", QDate(2027, 1, day)}, {"FBillStatus", status}, {"fcs", customer}, {"fxinghao", name},
                                       {"fguige", "M8"}, {"funit", "个"}, {"fqty", qty}, {"fprice", price}, {"famount", qty * price},
                                       {"FGRCB", 1}});
    }
    SalesReportTable detail(SalesReport report, const QString &key, const QString &guige = {})
    {
        // Covers the month that line() writes into.
        return SalesSummary(db(), params).detail(report, {{2027, 1, 1}, {2027, 1, 31}, key, guige});
    }
    static QString footer(const SalesReportTable &t, const char *field) { return t.footer[t.table.columnOf(field)]; }
    SystemParameters params;
};
VORDEX_INSTANTIATE_BACKENDS(SalesSummaryTest);

using Sums = QMap<QString, QString>;

TEST_P(SalesSummaryTest, SummariesOverPeriodsAndFilters)
{
    // Each case gives a report, a filter, a guige, a period and the full table expected. The
    // filter is matched as a substring with quote, % and _ taken literally, and the profit table
    // ignores it.
    const struct
    {
        SalesReport report;
        const char *filter;
        const char *guige;
        QDate from;
        QDate to;
        Sums expected;
    } cases[] = {
        // The void bill and November are out; the return nets against 甲公司; the nut's missing
        // cost adds no profit; 张三's bill counts.
        {SalesReport::Customer, "", "", {2026, 12, 1}, {2026, 12, 31},
         {{"甲公司", "10.00 18.00 4.00"}, {"乙公司", "5.00 108.00 4.00"}, {"甲乙商行", "1.00 2.00 1.00"},
          {"O'Neil_1%", "1.00 10.00 6.00"}, {"=", "17.00 138.00 15.00"}}},
        // A single character finds every name holding it.
        {SalesReport::Customer, "乙", "", {2026, 12, 1}, {2026, 12, 31},
         {{"乙公司", "5.00 108.00 4.00"}, {"甲乙商行", "1.00 2.00 1.00"}, {"=", "6.00 110.00 5.00"}}},
        {SalesReport::Customer, "'", "", {2026, 12, 1}, {2026, 12, 31}, {{"O'Neil_1%", "1.00 10.00 6.00"}, {"=", "1.00 10.00 6.00"}}},
        {SalesReport::Customer, "%", "", {2026, 12, 1}, {2026, 12, 31}, {{"O'Neil_1%", "1.00 10.00 6.00"}, {"=", "1.00 10.00 6.00"}}},
        {SalesReport::Customer, "l_1", "", {2026, 12, 1}, {2026, 12, 31}, {{"O'Neil_1%", "1.00 10.00 6.00"}, {"=", "1.00 10.00 6.00"}}},
        {SalesReport::Customer, "e_l", "", {2026, 12, 1}, {2026, 12, 31}, {{"=", "0.00 0.00 0.00"}}},  // "_" is no wildcard
        {SalesReport::Customer, "", "", {2026, 11, 30}, {2026, 12, 1},
         {{"甲公司", "15.00 24.00 5.00"}, {"=", "15.00 24.00 5.00"}}},
        // Lines without a salesman or driver form the empty key's row.
        {SalesReport::Salesman, "", "", {2026, 12, 1}, {2026, 12, 31},
         {{"王五", "15.00 126.00 8.00"}, {"", "1.00 2.00 1.00"}, {"赵六", "1.00 10.00 6.00"}, {"=", "17.00 138.00 15.00"}}},
        {SalesReport::Driver, "", "", {2026, 12, 1}, {2026, 12, 31},
         {{"李四", "11.00 20.00 5.00"}, {"", "6.00 118.00 10.00"}, {"=", "17.00 138.00 15.00"}}},
        {SalesReport::Vehicle, "粤", "", {2026, 12, 1}, {2026, 12, 31}, {{"粤B1", "12.00 21.00 5.00"}, {"=", "12.00 21.00 5.00"}}},
        // Empty boxes apply no condition: the nut without a guige is counted.
        {SalesReport::Product, "", "", {2026, 12, 1}, {2026, 12, 31},
         {{"/螺丝/M6", "13.00 22.00 9.00"}, {"/螺母/", "2.00 6.00 0.00"}, {"/钢管/DN25", "1.00 100.00 0.00"},
          {"/垫片/M6", "1.00 10.00 6.00"}, {"=", "17.00 138.00 15.00"}}},
        {SalesReport::Product, "", "m6", {2026, 12, 1}, {2026, 12, 31},
         {{"/螺丝/M6", "13.00 22.00 9.00"}, {"/垫片/M6", "1.00 10.00 6.00"}, {"=", "14.00 32.00 15.00"}}},
        {SalesReport::Product, "螺", "", {2026, 12, 1}, {2026, 12, 31},
         {{"/螺丝/M6", "13.00 22.00 9.00"}, {"/螺母/", "2.00 6.00 0.00"}, {"=", "15.00 28.00 9.00"}}},
        // The profit table ignores any filter and leaves a zero profit empty.
        {SalesReport::Profit, "螺", "", {2026, 12, 1}, {2026, 12, 31},
         {{"/螺丝/M6/个", "13.00 22.00 9.00"}, {"/螺母//个", "2.00 6.00 "}, {"/钢管/DN25/根", "1.00 100.00 "},
          {"/垫片/M6/个", "1.00 10.00 6.00"}, {"=", "17.00 138.00 15.00"}}},
    };
    // First customer: screws 10 × 1.5 = 15 plus nuts 2 × 3 = 6, less the return's 3, make 18.
    // Profit is (1.5 − 1) × 10 = 5 from the screws, nothing from the nut with no cost, and −1 from
    // the return: 4 in all. The span across the month end adds the previous month's 3 × 1, which
    // earns nothing at cost 1.
    for (const auto &c : cases) {
        EXPECT_EQ(sums(c.report, c.filter, c.guige, c.from, c.to), c.expected)
            << SalesReportOf(c.report).cliName << " filter " << c.filter << " guige " << c.guige;
    }
}

TEST_P(SalesSummaryTest, DetailsListTheExactKeyWithReturnsNegative)
{
    const struct
    {
        SalesReport report;
        const char *key;
        const char *guige;
        QStringList bills;  // 单号 of the rows, in date order
        QStringList amounts;
        QString footer;     // 数量 金额 利润
    } cases[] = {
        // The drill-down from 甲公司 lists that customer alone, not 甲乙商行; the void bill is out.
        {SalesReport::Customer, "甲公司", "", {"XS-A", "XS-A", "TH-1"}, {"15.00", "6.00", "-3.00"}, "10.00 18.00 4.00"},
        {SalesReport::Customer, "O'Neil_1%", "", {"XS-E"}, {"10.00"}, "1.00 10.00 6.00"},
        {SalesReport::Product, "螺丝", "M6", {"XS-A", "XS-B", "XS-D", "TH-1"}, {"15.00", "8.00", "2.00", "-3.00"}, "13.00 22.00 9.00"},
        {SalesReport::Product, "螺母", "", {"XS-A"}, {"6.00"}, "2.00 6.00 0.00"},
        {SalesReport::Product, "", "DN25", {}, {}, "0.00 0.00 0.00"},  // both values must match
        {SalesReport::Salesman, "赵六", "", {"XS-E"}, {"10.00"}, "1.00 10.00 6.00"},
        {SalesReport::Driver, "李四", "", {"XS-A", "XS-A", "XS-D", "TH-1"}, {"15.00", "6.00", "2.00", "-3.00"}, "11.00 20.00 5.00"},
        {SalesReport::Vehicle, "粤B1", "", {"XS-A", "XS-A"}, {"15.00", "6.00"}, "12.00 21.00 5.00"},
        {SalesReport::Vehicle, "粤", "", {}, {}, "0.00 0.00 0.00"},
    };
    for (const auto &c : cases) {
        QString refusal;
        // detail() matches the key exactly, leaves out the voided bill and lists returns with
        // negative amounts. For a product, name and guige must both match, and a partial plate
        // finds nothing.
        const SalesReportTable t = SalesSummary(db(), params).detail(c.report, {{2026, 12, 1}, {2026, 12, 31}, c.key, c.guige}, &refusal);
        EXPECT_TRUE(refusal.isEmpty());
        QStringList bills, amounts;
        for (int r = 0; r < t.table.rowCount(); ++r) {
            bills.append(t.table.cell(r, "FBillNo"));
            amounts.append(t.table.cell(r, "famount"));
        }
        EXPECT_EQ(bills, c.bills) << c.key;
        EXPECT_EQ(amounts, c.amounts) << c.key;
        // The footer equals the matching summary row, for example 10.00 18.00 4.00 for the first
        // customer.
        const QString footer = t.footer[t.table.columnOf("fqty")] + ' ' + t.footer[t.table.columnOf("famount")] + ' '
            + t.footer[t.table.columnOf("flirun")];
        EXPECT_EQ(footer, c.footer) << c.key;
        EXPECT_EQ(t.footer[t.table.columnOf("fcs")], "合计");
    }
}

TEST_P(SalesSummaryTest, DetailRowShowsTheLine)
{
    const SalesReportTable t = SalesSummary(db(), params).detail(SalesReport::Vehicle, {{2026, 12, 1}, {2026, 12, 31}, "粤B1", {}});
    // Twenty-five columns. The second row is the nut line of the first bill, with price 3.00,
    // amount 6.00 and profit 0.00; the zero-width first column holds the bill's id.
    ASSERT_EQ(t.table.columnCount(), 25);
    ASSERT_EQ(t.table.rowCount(), 2);
    EXPECT_EQ(t.table.rowCells(1).mid(1, 14),
              QStringList({"2026-12-01", "XS-A", "", "甲公司", "螺母", "", "", "", "2.00", "", "个", "3.00", "6.00", "0.00"}));
    EXPECT_EQ(t.table.columns()[0].fwidth, 0);  // the bill's ID travels hidden
    EXPECT_FALSE(t.table.cellAt(1, 0).isEmpty());
}

TEST_P(SalesSummaryTest, EmptyDetailKeyIsRefused)
{
    const struct
    {
        SalesReport report;
        const char *key;
        const char *guige;
        const char *refusal;
    } cases[] = {
        {SalesReport::Customer, "  ", "", "必须输入【客户名称】！"},
        {SalesReport::Salesman, "", "x", "必须输入【业务员】！"},
        {SalesReport::Driver, "", "", "必须输入【司机姓名】！"},
        {SalesReport::Vehicle, "", "", "必须输入【车牌号码】！"},
        {SalesReport::Product, " ", " ", "必须输入【产品名称】或者【规格】！"},
    };
    for (const auto &c : cases) {
        QString refusal;
        // A key that is blank after trimming is refused with a message naming the missing field;
        // for products a name or a guige is enough. Even then a table comes back, with no rows and
        // a zero footer.
        const SalesReportTable t = SalesSummary(db(), params).detail(c.report, {{2026, 12, 1}, {2026, 12, 31}, c.key, c.guige}, &refusal);
        EXPECT_EQ(refusal, c.refusal);
        EXPECT_EQ(t.table.rowCount(), 0);
        EXPECT_EQ(t.footer[t.table.columnOf("famount")], "0.00");
    }
}

TEST_P(SalesSummaryTest, FilterListsAndRowKeys)
{
    SalesSummary s(db(), params);
    // filterValues lists a column's distinct values, and the driver list leaves out the empty
    // value. guigesOf gives the guiges of products matching a name fragment, where % is taken
    // literally and finds none.
    QStringList drivers = s.filterValues("fsiji");
    EXPECT_EQ(drivers, QStringList({"李四"}));
    QStringList guiges = s.guigesOf("螺");
    EXPECT_EQ(guiges, QStringList({"M6"}));
    EXPECT_EQ(s.guigesOf("%"), QStringList());

    const SalesReportTable t = s.summary(SalesReport::Driver, {{2026, 12, 1}, {2026, 12, 31}, {}, {}});
    QStringList keys;
    for (int r = 0; r < t.table.rowCount(); ++r)
        keys += SalesSummary::rowKey(SalesReport::Driver, t, r);
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, QStringList({"", "李四"}));
    EXPECT_EQ(t.table.cellAt(0, t.buttonColumn), "点击查看");
}

// Names that contain one another, or differ by a trailing blank: a row's drill-down lists exactly
// the lines the row sums.
TEST_P(SalesSummaryTest, DrillDownListsExactlyTheLinesOfItsRow)
{
    line(2001, 1, "未打印", "甲公司", "垫圈", 1, 2);
    line(2002, 1, "未打印", "甲公司仓库", "垫圈", 2, 2);
    line(2003, 1, "未打印", "甲公司 ", "垫圈", 4, 2);
    line(2004, 1, "未打印", "甲乙商行", "垫圈", 8, 2);
    // The filter is a substring. The base name sums 1 + 4 = 5 units at 2 each, 10, taking the
    // trailing-blank spelling with it; the warehouse name is a row of its own with 2 and 4; the
    // fourth customer does not contain the filter.
    const SalesReportTable summary = SalesSummary(db(), params).summary(SalesReport::Customer, {{2027, 1, 1}, {2027, 1, 31}, "甲公司", {}});
    QMap<QString, QString> rows;
    for (int r = 0; r < summary.table.rowCount(); ++r) {
        const QStringList key = SalesSummary::rowKey(SalesReport::Customer, summary, r);
        const SalesReportTable d = detail(SalesReport::Customer, key.value(0));
        rows.insert(summary.table.cellAt(r, 0), summary.table.cellAt(r, 1) + ' ' + summary.table.cellAt(r, 2));
        // The detail's footer is the row's sums.
        EXPECT_EQ(footer(d, "fqty") + ' ' + footer(d, "famount"), rows.value(summary.table.cellAt(r, 0))) << key.value(0).toStdString();
    }
    // The trailing blank is no other customer.
    EXPECT_EQ(rows, (QMap<QString, QString>{{"甲公司", "5.00 10.00"}, {"甲公司仓库", "2.00 4.00"}}));

    const struct
    {
        const char *key;
        QStringList bills;
    } cases[] = {
        {"甲公司", {"J-2001", "J-2003"}},
        {"甲公司 ", {"J-2001", "J-2003"}},
        {"甲公司仓库", {"J-2002"}},
        {"甲公司仓", {}},
        {"甲", {}},
    };
    // A detail matches the whole name with trailing blanks ignored, so a prefix or a single
    // character finds nothing.
    for (const auto &c : cases) {
        const SalesReportTable d = detail(SalesReport::Customer, c.key);
        QStringList bills;
        for (int r = 0; r < d.table.rowCount(); ++r)
            bills.append(d.table.cell(r, "FBillNo"));
        EXPECT_EQ(bills, c.bills) << c.key;
    }
    // The customer list shows the trailing-blank spelling only under its base name.
    EXPECT_EQ(SalesSummary(db(), params).filterValues("fcs").filter("甲公司"), QStringList({"甲公司", "甲公司仓库"}));
}

// Older data holds lines without a status: the summaries and the statement count the same lines.
TEST_P(SalesSummaryTest, SummariesAndStatementCountTheSameLines)
{
    const struct
    {
        QVariant status;
        bool counted;
    } cases[] = {
        {QVariant(QMetaType::fromType<QString>()), true},
        {"", true},
        {"未打印", true},
        {"已签回", true},
        {"已作废", false},
        {" 已作废 ", false},  // the editor reads a status trimmed
    };
    // Ids 3001 to 3006 each sell one unit at prices 1 to 6. Only the four counted statuses add up:
    // 1 + 2 + 3 + 4 = 10.
    int id = 3000;
    double expected = 0;
    for (const auto &c : cases) {
        ++id;
        line(id, 1, c.status, "丁公司", "垫圈", 1, id - 3000);
        if (c.counted)
            expected += id - 3000;
    }
    const QString total = QString::number(expected, 'f', 2);
    const SalesReportTable summary = SalesSummary(db(), params).summary(SalesReport::Customer, {{2027, 1, 1}, {2027, 1, 31}, "丁公司", {}});
    ASSERT_EQ(summary.table.rowCount(), 1);
    // Summary row, detail footer and statement must agree on the total, and the statement lists
    // only the four counted lines.
    EXPECT_EQ(summary.table.cellAt(0, 2), total);
    EXPECT_EQ(footer(detail(SalesReport::Customer, "丁公司"), "famount"), total);
    params.setValue("数量精度", "0");
    const StatementResult statement = CustomerStatement(db(), params).search({{2027, 1, 1}, {2027, 1, 31}, "丁公司"});
    QStringList bills;
    for (int r = 0; r < statement.table.rowCount(); ++r)
        bills.append(statement.table.cell(r, "fbillno"));
    EXPECT_EQ(bills, QStringList({"J-3001", "J-3002", "J-3003", "J-3004"}));
    // The statement footer is read back as a number, so its display format does not enter the
    // comparison.
    EXPECT_EQ(ReadNumber(statement.footer[statement.table.columnOf("famount")]), expected);
}

// The profit table leaves every zero cell empty; the other summaries show zeros.
TEST_P(SalesSummaryTest, ProfitTableLeavesZeroQuantityAndAmountEmpty)
{
    // The first item sells 2 × 5 and comes back in full the next day, netting zero in every
    // figure. The second item sells 3 × 1 at cost 1 and earns nothing.
    line(2101, 1, "未打印", "戊公司", "垫圈", 2, 5);
    line(2102, 2, "未打印", "戊公司", "垫圈", 2, 5, 6);  // returned in full
    line(2103, 1, "未打印", "戊公司", "卡箍", 3, 1);     // sold at cost
    const Sums profit = sums(SalesReport::Profit, {}, {}, {2027, 1, 1}, {2027, 1, 31});
    // Zero cells are empty in the profit table, so the first row is three empty cells joined by
    // spaces and the second lacks its profit, yet the footer shows zeros. The customer and product
    // tables show 0.00.
    EXPECT_EQ(profit, (Sums{{"/垫圈/M8/个", "  "}, {"/卡箍/M8/个", "3.00 3.00 "}, {"=", "3.00 3.00 0.00"}}));
    const Sums customer = sums(SalesReport::Customer, {}, {}, {2027, 1, 1}, {2027, 1, 31});
    EXPECT_EQ(customer, (Sums{{"戊公司", "3.00 3.00 0.00"}, {"=", "3.00 3.00 0.00"}}));
    const Sums product = sums(SalesReport::Product, {}, {}, {2027, 1, 1}, {2027, 1, 31});
    EXPECT_EQ(product.value("/垫圈/M8"), "0.00 0.00 0.00");
}

TEST_P(SalesSummaryTest, NumbersKeptAsTextCountAsTheNotesShowThem)
{
    // Skipped where the number columns cannot hold text.
    if (db().dialect().isPostgres())
        GTEST_SKIP() << "PostgreSQL's number columns take numbers only";
    // A hand edit: the pipe's quantity and amount with thousands separators, the nut's amount no
    // number at all (counts 0, as in the note's own totals).
    db().exec("update cqsalebill set fqty=?, famount=? where fxinghao=?", {"1,000", "1,000.50", "钢管"});
    db().exec("update cqsalebill set famount=? where fbillno=? and fxinghao=?", {"abc", "XS-A", "螺母"});
    // 1,000 and 1,000.50 are read as numbers, giving the second customer 4 + 1000 = 1004 and 8 +
    // 1000.50 = 1008.50. The unreadable nut amount counts as 0, taking 6 off the first customer's
    // 18.
    const Sums s = sums(SalesReport::Customer);
    EXPECT_EQ(s.value("乙公司"), "1004.00 1008.50 4.00");
    EXPECT_EQ(s.value("甲公司"), "10.00 12.00 4.00");
    EXPECT_EQ(s.value("="), "1016.00 1032.50 15.00");
}
