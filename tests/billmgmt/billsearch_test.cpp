/*
 * Tests the bill search over three saved sales bills: the line view with per-bill subtotals, the
 * bill view that sums matching lines, word filtering, limits and errors. SetUp loads the system
 * parameters and saves the bills as the editor would. search() sets the view parameter ("0" lines,
 * "1" bills, "2" none) and runs one query for a date range. Results are read as text columns, row
 * numbers, subtotal flags and footer cells.
 */
#include "billmgmt/billsearch.h"
#include "core/databaseerror.h"
#include "core/queryhelpers.h"
#include "core/systemparameters.h"
#include "testkit/clerkbill.h"
#include "testkit/testkit.h"

class BillSearchTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        // The parameters are loaded before the bills are saved because SaveClerkBill reads them.
        LoadSystemParameters(db(), folder().appFolder(), params);
        // Bill A (older): three lines, the middle one without guige and priced 0; bill B (newer):
        // two lines; bill C of another maker.
        bill("XS-A", "甲公司", {{"螺丝", "M6", "", "10", "1.5"}, {"螺母", "", "", "0", "0"}, {"垫片 100%_x", "O'Neil", "", "2", "3"}},
             "未打印", "2026-12-01", "系统管理员");
        bill("XS-B", "乙公司", {{"螺丝", "M8", "", "4", "2"}, {"钢管", "DN25", "", "1", "100"}}, "已打印", "2026-12-05", "系统管理员");
        bill("XS-C", "丙公司", {{"螺丝", "M6", "", "5", "1"}}, "已签回", "2026-12-06", "张三");
    }
    // A bill as the editor saves it, numbered no.
    void bill(const char *no, const char *customer, const QList<ClerkLine> &lines, const char *status, const char *date,
              const char *maker)
    {
        ClerkBill b{customer, lines, date, maker};
        b.status = status;
        b.billNo = no;
        // Every bill gets faddress 南山, so a search word can match a header field as well as a
        // line.
        b.header = {{"faddress", "南山"}};
        // SaveClerkBill returns the new bill's ID, and an empty ID means the save failed.
        ASSERT_FALSE(SaveClerkBill(db(), params, b).isEmpty());
    }
    BillListResult search(const char *mode, const QString &words = {}, bool subtotals = false,
                          QDate from = {2026, 12, 1}, QDate to = {2026, 12, 31})
    {
        // The view is chosen through the same parameter the search window reads, so each call may
        // switch views.
        params.setValue("查单界面数据展示方式", mode);
        return BillSearch(db(), params).search({from, to, words, subtotals});
    }
    static QStringList column(const BillListResult &r, const char *field)
    {
        QStringList out;
        for (int i = 0; i < r.table.rowCount(); ++i)
            out.append(r.table.cell(i, field));
        return out;
    }
    SystemParameters params;
};
VORDEX_INSTANTIATE_BACKENDS(BillSearchTest);

TEST_P(BillSearchTest, LineViewWithSubtotals)
{
    params.setValue("金额精度", "#0.00");
    // XS-C is removed, so only XS-B and XS-A remain, newest first.
    db().exec("delete from cqsalebill where FInterID=3");
    // Only the pipe has a cost price; the lines without one earn nothing. The profit column is
    // shown (a shop widens it in the grid settings).
    db().exec("update cqsalebill set FGRCB=90 where fxinghao=?", {"钢管"});
    db().exec("update picxGridsetting set fwidth=80 where ftablename=? and ffieldname=?", {"销售查单-送货单", "flirun"});
    const BillListResult r = search("0", {}, true);
    EXPECT_EQ(column(r, "fbillno"), QStringList({"XS-B", "", "", "XS-A", "", "", ""}));
    EXPECT_EQ(column(r, "fcs"), QStringList({"乙公司", "", "本单小计", "甲公司", "", "", "本单小计"}));
    // Amounts are quantity times price: XS-B gives 4×2=8 and 1×100=100, subtotal 108. XS-A gives
    // 10×1.5=15, 0 shown as blank, and 2×3=6, subtotal 21.
    EXPECT_EQ(column(r, "famount"), QStringList({"8.00", "100.00", "108.00", "15.00", "", "6.00", "21.00"}));
    EXPECT_EQ(column(r, "fxinghao")[1], "钢管");
    // Profit is the price less the cost: 100−90=10 for the pipe. Lines without a cost stay blank.
    EXPECT_EQ(column(r, "flirun"), QStringList({"", "10.00", "10.00", "", "", "", ""}));
    // Subtotal rows are numbered 0 but still use up a number, so XS-A's lines start at 4.
    EXPECT_EQ(r.rowNumbers, QList<int>({1, 2, 0, 4, 5, 6, 0}));
    EXPECT_EQ(r.subtotal, QList<bool>({false, false, true, false, false, false, true}));
    EXPECT_EQ(r.statuses[0], "已打印");
    EXPECT_EQ(r.footer[r.table.columnOf("fcs")], "合计");
    EXPECT_EQ(r.footer[r.table.columnOf("famount")], "129.000");  // decimals: longer pattern less two
}

TEST_P(BillSearchTest, EmptyPeriod)
{
    const QDate day(2020, 1, 1);
    BillListResult r = search("0", {}, false, day, day);
    // An empty period still gives one blank row that carries the footer.
    EXPECT_EQ(r.table.rowCount(), 1);
    EXPECT_EQ(r.footer[r.table.columnOf("fcs")], "合计");
    r = search("0", {}, true, day, day);
    EXPECT_EQ(column(r, "fcs"), QStringList({"本单小计"}));
    r = search("1", {}, false, day, day);
    EXPECT_EQ(r.table.rowCount(), 1);
    EXPECT_EQ(r.footer[r.table.columnOf("fcs")], "所有合计");
    // Mode "2" produces no view at all.
    EXPECT_EQ(search("2").view, BillListView::None);
}

TEST_P(BillSearchTest, WordsMustAllOccur)
{
    const struct
    {
        const char *words;
        QStringList bills;  // fbillno of the rows, line view
    } cases[] = {
        {"螺丝", {"XS-C", "XS-B", "XS-A"}},
        {"螺丝 M6", {"XS-C", "XS-A"}},
        {"  螺丝     m6 ", {"XS-C", "XS-A"}},
        {"乙公司 钢管", {"XS-B"}},
        {"O'Neil", {"XS-A"}},
        {"100%_x", {"XS-A"}},
        {"%", {"XS-A"}},   // a literal percent sign, found where one is written
        {"1_0", {}},       // "_" is no wildcard: "100" does not match
        {"螺%丝", {}},
        // Words without cased letters are compared exactly: the same rules hold.
        {"100", {"XS-A"}},
        {"%_", {"XS-A"}},
        {"\\", {}},
        {"xs-b 南山", {"XS-B", "XS-B"}},
    };
    for (const auto &c : cases) {
        const BillListResult r = search("0", c.words);
        // A search that finds nothing still returns the single blank row, hence the comparison
        // with one empty number.
        QStringList bills = column(r, "fbillno");
        if (c.bills.isEmpty())
            EXPECT_EQ(bills, QStringList({""})) << c.words;
        else
            EXPECT_EQ(bills, c.bills) << c.words;
    }
}

TEST_P(BillSearchTest, MoreWordsThanTheSearchTakesAreRefusedBeforeAnyStatement)
{
    const struct
    {
        int words;
        const char *view;
        QString refusal;
    } cases[] = {
        {20, "0", ""},
        {20, "1", ""},
        {21, "0", "检索内容最多可以输入 20 个词（以空格分隔），现在有 21 个，请减少后再查找。"},
        {1000, "1", "检索内容最多可以输入 20 个词（以空格分隔），现在有 1000 个，请减少后再查找。"},
    };
    for (const auto &c : cases) {
        // The word is repeated with double spaces, so the count depends on words, not blanks: 20
        // pass and 21 are refused.
        const BillListResult r = search(c.view, QStringList(c.words, "螺丝").join("  "));
        EXPECT_EQ(r.refusal, c.refusal) << c.words;
        if (c.refusal.isEmpty())
            EXPECT_EQ(column(r, "fbillno"), QStringList({"XS-C", "XS-B", "XS-A"})) << c.words;
        else
            EXPECT_EQ(r.table.rowCount(), 0) << c.words;
    }
}

TEST_P(BillSearchTest, AFailingStatementIsReportedWithoutItsText)
{
    // Renaming the table makes every statement of both views fail.
    db().exec("alter table cqsalebill rename to cqsalebill_gone");
    for (const char *view : {"0", "1"}) {
        try {
            search(view, "螺丝");
            ADD_FAILURE() << "the search did not fail";
        } catch (const DatabaseError &e) {
            // The user sees only the fixed prefix; the table name appears only in the detail.
            EXPECT_TRUE(e.text().startsWith("查找单据失败：")) << e.text().toStdString();
            EXPECT_TRUE(e.detail().contains("cqsalebill")) << e.detail().toStdString();  // the log names the table
            EXPECT_FALSE(e.text().contains("cqsalebill")) << e.text().toStdString();
            EXPECT_FALSE(e.text().contains("select", Qt::CaseInsensitive)) << e.text().toStdString();
            EXPECT_FALSE(e.text().contains("like", Qt::CaseInsensitive)) << e.text().toStdString();
        }
    }
}

TEST_P(BillSearchTest, BillViewSumsMatchingLines)
{
    BillListResult r = search("1");
    EXPECT_EQ(column(r, "fbillno"), QStringList({"XS-C", "XS-B", "XS-A"}));
    // The bill view sums quantities per bill: XS-B 4+1=5 and XS-A 10+0+2=12.
    EXPECT_EQ(column(r, "fqty"), QStringList({"5.00", "5.00", "12.00"}));
    EXPECT_EQ(column(r, "FDate"), QStringList({"2026-12-06", "2026-12-05", "2026-12-01"}));
    r = search("1", "钢管");
    // With a word, only matching lines are summed: XS-B counts just the pipe.
    EXPECT_EQ(column(r, "famount"), QStringList({"100.00"}));
}

TEST_P(BillSearchTest, ClerksSeeOnlyTheirOwnBills)
{
    InsertRow(db(), "cq_user", {{"FUserName", "张三"}, {"FValid", 1}, {"FIfAdmin", 0}});
    const QString id = SelectValue(db(), "cq_user", "FUserID", Where("FUserName=?", {"张三"}));
    folder().loginAs(id);
    // A clerk without the grant sees only XS-C, the one bill he made.
    EXPECT_EQ(column(search("0"), "fbillno"), QStringList({"XS-C"}));
    InsertRow(db(), "cq_UserPermission", {{"FUserID", id.toInt()}, {"FPermissionID", 110218}});
    // With grant 110218 he sees all six lines of the three bills.
    EXPECT_EQ(search("0").table.rowCount(), 6);
}

TEST_P(BillSearchTest, HalvesOfAPeriodMergeNewestBillFirst)
{
    // A long period is read in two halves; a bill typed late for an early day (D, the highest
    // ID, dated in the older half) still comes first, with its subtotal, and the numbering and
    // the footer run over both halves.
    params.setValue("金额精度", "#0.00");
    bill("XS-D", "丁公司", {{"钢管", "DN20", "", "1", "7"}}, "未打印", "2026-12-02", "系统管理员");
    bill("XS-E", "戊公司", {{"螺丝", "M6", "", "1", "9"}}, "未打印", "2026-12-30", "系统管理员");
    const BillListResult r = search("0", {}, true);
    // Thirteen rows: one line plus a subtotal each for E, D and C, two lines plus one for B, three
    // lines plus one for A. The footer is 129 + 5 (C) + 7 + 9 = 150.
    EXPECT_EQ(column(r, "fbillno"), QStringList({"XS-E", "", "XS-D", "", "XS-C", "", "XS-B", "", "", "XS-A", "", "", ""}));
    EXPECT_EQ(column(r, "famount")[3], "7.00");  // D's subtotal
    EXPECT_EQ(r.rowNumbers, QList<int>({1, 0, 3, 0, 5, 0, 7, 8, 0, 10, 11, 12, 0}));
    EXPECT_EQ(r.footer[r.table.columnOf("famount")], "150.000");
    const BillListResult bills = search("1");
    EXPECT_EQ(column(bills, "fbillno"), QStringList({"XS-E", "XS-D", "XS-C", "XS-B", "XS-A"}));
    EXPECT_EQ(bills.rowNumbers, QList<int>({1, 2, 3, 4, 5}));
}

TEST_P(BillSearchTest, ASearchInsideATransactionSeesTheRowsItWrote)
{
    db().transaction([&] {
        bill("XS-F", "己公司", {{"钢管", "DN20", "", "1", "1"}}, "未打印", "2026-12-03", "系统管理员");
        // The search runs inside the same transaction, so XS-F is found before the commit.
        EXPECT_EQ(column(search("1"), "fbillno"), QStringList({"XS-F", "XS-C", "XS-B", "XS-A"}));
    });
}

TEST_P(BillSearchTest, NumbersKeptAsTextCountTheSameInTheLineViewTheBillViewAndTheirFooters)
{
    if (db().dialect().isPostgres())
        GTEST_SKIP() << "PostgreSQL's number columns take numbers only";
    params.setValue("金额精度", "#0.00");
    // A hand edit: an amount with a thousands separator, and one that is no number (counts 0).
    db().exec("update cqsalebill set famount=? where fxinghao=?", {"1,000.50", "钢管"});
    db().exec("update cqsalebill set famount=? where fbillno=? and fguige=?", {"abc", "XS-A", "M6"});
    const BillListResult lines = search("0");
    const BillListResult bills = search("1");
    // 5, 8, then 1,000.50 read as 1000.50. The "abc" line and the zero line of XS-A are blank, and
    // both footers give 5+8+1000.5+6=1019.5.
    EXPECT_EQ(column(lines, "famount"), QStringList({"5.00", "8.00", "1000.50", "", "", "6.00"}));
    EXPECT_EQ(column(bills, "famount"), QStringList({"5.00", "1008.50", "6.00"}));
    EXPECT_EQ(lines.footer[lines.table.columnOf("famount")], "1019.500");
    EXPECT_EQ(bills.footer[bills.table.columnOf("famount")], "1019.500");
}
