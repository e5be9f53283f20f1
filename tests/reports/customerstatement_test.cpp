/*
 * Checks the customer statement, a search over a period and free words that lists sale lines
 * grouped by customer, with a footer of sums, together with the print rows built from the same
 * search. SetUp loads the system parameters, fixes the quantity, price and amount formats, then
 * saves six bills through the clerk path. One of those bills is turned into a return afterwards by
 * setting its ftype to 2. Each test then calls search() or printRows() on a fresh
 * CustomerStatement over the same database and parameters.
 */
#include "reports/customerstatement.h"
#include "core/systemparameters.h"
#include "testkit/clerkbill.h"
#include "testkit/testkit.h"

class CustomerStatementTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // When the base SetUp has skipped the test, no bills are saved.
        if (IsSkipped())
            return;
        LoadSystemParameters(db(), folder().appFolder(), params);
        params.setValue("数量精度", "#0.##");
        params.setValue("单价精度", "#0.00");
        params.setValue("金额精度", "#0.00");
        // 甲公司: two deliveries (the later-numbered one dated first), a return, a voided bill.
        // 乙公司 (another maker) has a delivery to an address that names 甲公司.
        bill("XS-2", "甲公司", {{"螺丝", "M6", "个", "10", "1.5"}, {"钢管", "DN25", "根", "0", "0"}}, "2026-12-03", "系统管理员");
        bill("XS-3", "甲公司", {{"螺母", "M6", "个", "4", "2"}}, "2026-12-01", "系统管理员");
        const QString back = bill("TH-1", "甲公司", {{"螺丝", "M6", "个", "2", "1.5"}}, "2026-12-02", "系统管理员");
        // The bill is saved as an ordinary one and only then marked as a return, so its quantity
        // and amount are stored positive.
        db().exec("update cqsalebill set ftype=2 where FInterID=?", {back.toLongLong()});
        bill("XS-4", "甲公司", {{"垫片", "", "个", "100", "1"}}, "2026-12-04", "系统管理员", "已作废");
        bill("XS-5", "乙公司", {{"垫片 100%_x", "O'Neil", "个", "5", "1"}}, "2026-12-05", "张三", {}, "甲公司仓库");
        bill("XS-6", "丙公司", {{"螺丝", "M8", "个", "1", "9"}}, "2027-01-02", "系统管理员");
    }
    // Saves one bill through the clerk helper with the given address in its header and returns its
    // FInterID as text. An empty id fails the test, but the empty text is still returned.
    QString bill(const char *no, const char *customer, const QList<ClerkLine> &lines, const char *date, const char *maker,
                 const char *status = "", const char *address = "南山")
    {
        ClerkBill b{customer, lines, date, maker};
        b.status = status;
        b.billNo = no;
        b.header = {{"faddress", address}};
        const QString id = SaveClerkBill(db(), params, b);
        EXPECT_FALSE(id.isEmpty());
        return id;
    }
    // With no arguments: no words, over the whole month the bills fall in.
    StatementResult search(const QString &words = {}, QDate from = {2026, 12, 1}, QDate to = {2026, 12, 31})
    {
        return CustomerStatement(db(), params).search({from, to, words});
    }
    // Collects one column's displayed cells in row order.
    static QStringList column(const StatementResult &r, const char *field)
    {
        QStringList out;
        for (int i = 0; i < r.table.rowCount(); ++i)
            out.append(r.table.cell(i, field));
        return out;
    }
    SystemParameters params;
};
VORDEX_INSTANTIATE_BACKENDS(CustomerStatementTest);

TEST_P(CustomerStatementTest, CustomersInOrderDeliveriesBeforeReturnsVoidedLeftOut)
{
    const StatementResult r = search();
    // Rows are grouped by customer. Within a customer, deliveries come before the return and run
    // by date, so the later-numbered bill that is dated first is listed first. The voided bill and
    // the next month's bill are absent, and the two-line bill gives two rows.
    EXPECT_EQ(column(r, "fbillno"), QStringList({"XS-5", "XS-3", "XS-2", "XS-2", "TH-1"}));
    EXPECT_EQ(column(r, "fcs"), QStringList({"乙公司", "甲公司", "甲公司", "甲公司", "甲公司"}));
    EXPECT_EQ(column(r, "fsalesyle"), QStringList({"送货", "送货", "送货", "送货", "退货"}));
    EXPECT_EQ(column(r, "FDate"), QStringList({"2026-12-05", "2026-12-01", "2026-12-03", "2026-12-03", "2026-12-02"}));
    // A zero quantity, price or amount is an empty cell; a return's are negative.
    EXPECT_EQ(column(r, "fqty"), QStringList({"5", "4", "10", "", "-2"}));
    EXPECT_EQ(column(r, "famount"), QStringList({"5.00", "8.00", "15.00", "", "-3.00"}));
    EXPECT_EQ(column(r, "fprice"), QStringList({"1.00", "2.00", "1.50", "", "1.50"}));
    EXPECT_EQ(r.kinds, QList<StatementKind>({StatementKind::Delivery, StatementKind::Delivery, StatementKind::Delivery,
                                             StatementKind::Delivery, StatementKind::Return}));
    // The footer is what a reader adds up from the cells.
    EXPECT_EQ(r.footer[r.table.columnOf("fcs")], "合计");
    // Sums of the cells: quantity 5 + 4 + 10 + 0 − 2 = 17 and amount 5 + 8 + 15 − 3 = 25, both
    // shown with three decimals whatever the amount format says.
    EXPECT_EQ(r.footer[r.table.columnOf("fqty")], "17.000");
    EXPECT_EQ(r.footer[r.table.columnOf("famount")], "25.000");
}

TEST_P(CustomerStatementTest, WordsMatchAnyListedColumnLiterally)
{
    const struct
    {
        const char *words;
        QStringList bills;
    } cases[] = {
        {"甲公司", {"XS-5", "XS-3", "XS-2", "XS-2", "TH-1"}},  // 乙公司's address names it
        {"甲公司 螺丝", {"XS-2", "TH-1"}},
        {"  m6   螺母 ", {"XS-3"}},
        {"张三", {"XS-5"}},
        {"100%_x", {"XS-5"}},
        {"%", {"XS-5"}},
        {"_", {"XS-5"}},
        {"O'Neil", {"XS-5"}},
        {"' or 1=1 --", {}},
        {"已作废", {}},
    };
    // Every word must match some listed column of a line, so two words keep only the screw lines
    // of one customer. Extra blanks and letter case are ignored, while %, _ and a quote are
    // matched literally. The voided bill is not found even by searching for its own status.
    for (const auto &c : cases)
        EXPECT_EQ(column(search(QString::fromUtf8(c.words)), "fbillno"), c.bills) << c.words;
}

TEST_P(CustomerStatementTest, PeriodBoundsAndTooManyWords)
{
    // Both ends of the period are included: a two-day period takes both lines of one bill and the
    // return.
    EXPECT_EQ(column(search({}, {2026, 12, 2}, {2026, 12, 3}), "fbillno"), QStringList({"XS-2", "XS-2", "TH-1"}));
    EXPECT_EQ(column(search({}, {2027, 1, 1}, {2027, 1, 31}), "fbillno"), QStringList({"XS-6"}));
    // An empty result still has a footer, with the amount shown as zero.
    const StatementResult empty = search({}, {2020, 1, 1}, {2020, 1, 1});
    EXPECT_EQ(empty.table.rowCount(), 0);
    EXPECT_EQ(empty.footer[empty.table.columnOf("famount")], "0.000");
    // Twenty-one words are refused with a message and no rows.
    const StatementResult refused = search(QString("a ").repeated(21));
    EXPECT_FALSE(refused.refusal.isEmpty());
    EXPECT_EQ(refused.table.rowCount(), 0);
}

TEST_P(CustomerStatementTest, PrintRowsCarryPeriodUserAndSignedValues)
{
    // Print rows carry the period, the current user's name, and the model and guige joined with a
    // slash.
    const ReportData rows = CustomerStatement(db(), params).printRows({{2026, 12, 1}, {2026, 12, 31}, "甲公司 螺丝"});
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.value(0, "FBegDate").toString(), "2026-12-01");
    EXPECT_EQ(rows.value(0, "FEndDate").toString(), "2026-12-31");
    EXPECT_EQ(rows.value(0, "FUserName").toString(), db().currentUser().name);
    EXPECT_EQ(rows.value(0, "fdate").toString(), "2026-12-03");
    EXPECT_EQ(rows.value(0, "FXinghaoguige").toString(), "螺丝/M6");
    EXPECT_EQ(rows.value(0, "fsalesyle").toString(), "送货");
    EXPECT_EQ(rows.value(1, "fsalesyle").toString(), "退货");
    // A return prints as it shows: negative in every field a template may sum.
    const struct
    {
        const char *field;
        double delivery;
        double back;
    } values[] = {
        {"FQty", 10, -2}, {"famount", 15, -3}, {"FAmountBefore", 15, -3}, {"FNetQty", 10, -2}, {"FNetAmount", 15, -3}, {"fprice", 1.5, 1.5},
    };
    // A return negates every quantity and amount field, while its price stays positive.
    for (const auto &v : values) {
        EXPECT_EQ(rows.value(0, v.field).toDouble(), v.delivery) << v.field;
        EXPECT_EQ(rows.value(1, v.field).toDouble(), v.back) << v.field;
    }
    // Each value sits under its own name, FXinghaoguige in front of FQty.
    EXPECT_EQ(rows.value(0, "FBillNo").toString(), "XS-2");
    EXPECT_EQ(rows.value(0, "fxinghao").toString(), "螺丝");
    EXPECT_EQ(rows.value(0, "fguige").toString(), "M6");
    EXPECT_EQ(rows.value(0, "FUnit").toString(), "个");
    EXPECT_EQ(rows.columns().indexOf("FXinghaoguige") + 1, rows.columns().indexOf("FQty"));
    // Period and user come first; the type and the net figures come last.
    EXPECT_EQ(rows.columns().mid(0, 4), QStringList({"FBegDate", "FEndDate", "FUserName", "FInterID"}));
    EXPECT_EQ(rows.columns().mid(rows.columns().size() - 3), QStringList({"fsalesyle", "FNetQty", "FNetAmount"}));
}

// Each customer of a statement prints as a section of its own.
TEST_P(CustomerStatementTest, PrintRowsFallIntoOneSectionPerCustomer)
{
    const ReportData rows = CustomerStatement(db(), params).printRows({{2026, 12, 1}, {2026, 12, 31}, {}});
    QStringList customers;
    QList<int> lines;
    // Each section holds one customer: every row under that customer, with the same columns as the
    // whole set.
    for (const ReportData &section : rows.sections()) {
        customers.append(section.header("fcs").toString());
        lines.append(section.rowCount());
        for (int r = 0; r < section.rowCount(); ++r)
            EXPECT_EQ(section.value(r, "fcs"), section.header("fcs"));
        EXPECT_EQ(section.columns(), rows.columns());
    }
    EXPECT_EQ(customers, QStringList({"乙公司", "甲公司"}));
    // One line for the customer with the single delivery, four for the customer with two
    // deliveries and a return.
    EXPECT_EQ(lines, QList<int>({1, 4}));
}

// A printout reads its rows more than once (where each customer starts, the layout, the
// painting): a note saved in between changes none of those readings.
TEST_P(CustomerStatementTest, APrintoutReadsTheSameRowsWhateverIsSavedMeanwhile)
{
    // Rows and sections are taken before two more bills are saved, one for a customer already
    // listed and one for a new customer, both dated inside the period. Reading afterwards must
    // still give the original five rows.
    const ReportData rows = CustomerStatement(db(), params).printRows({{2026, 12, 1}, {2026, 12, 31}, {}});
    const QList<ReportData> sections = rows.sections();
    ASSERT_EQ(sections.size(), 2);
    bill("XS-7", "乙公司", {{"螺栓", "M10", "个", "3", "2"}}, "2026-12-02", "系统管理员");
    bill("XS-8", "丁公司", {{"螺栓", "M10", "个", "3", "2"}}, "2026-12-02", "系统管理员");
    QStringList read;
    for (const ReportData &section : sections)
        for (int r = 0; section.hasRow(r); ++r)
            read.append(section.value(r, "fcs").toString() + ' ' + section.value(r, "fbillno").toString());
    EXPECT_EQ(read, QStringList({"乙公司 XS-5", "甲公司 XS-3", "甲公司 XS-2", "甲公司 XS-2", "甲公司 TH-1"}));
}
