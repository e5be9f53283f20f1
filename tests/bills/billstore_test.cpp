/*
 * Exercises BillStore on sales-bill documents: saving, loading, status commands, edit refusals and
 * moving between bills. SetUp gives bill a customer whose name contains an apostrophe, a
 * placeholder bill number and a maker. line() fills one grid row, save() runs a fresh BillStore
 * over bill with the current params, and storedNames() reads back product names in FEntryID order.
 * Most refusal tests also check that cqsalebill gained no rows, since a refused save must write
 * nothing. Tests that save several new bills reset the internal ID to 0 between them.
 */
#include "bills/billstore.h"
#include "bills/linecalculator.h"
#include "core/databaseerror.h"
#include "billfixture.h"

class BillStoreTest : public BillFixture
{
protected:
    void SetUp() override
    {
        BillFixture::SetUp();
        if (IsSkipped())
            return;
        // Turns on the success message that several tests compare with the save result.
        params.setValue("保存成功是否提示", "1");
        // The apostrophe must survive the save unchanged; the loaded name and the abbreviation
        // O'Neil WJ check this.
        bill.setHeader("fcs", "O'Neil 五金");
        // A placeholder that a successful save replaces with a generated number.
        bill.setHeader("fbillno", "proposed");
        bill.setHeader("fzhidan", "系统管理员");
    }
    void line(int row, const QString &name, const QString &guige, const QString &qty, const QString &price)
    {
        bill.setCell(row, "FXINGHAO", name);
        bill.setCell(row, "FGUIGE", guige);
        bill.setCell(row, "FQTY", qty);
        bill.setCell(row, "FPRICE", price);
    }
    // A new BillStore on every call picks up parameter changes the test made just before.
    SaveResult save() { return BillStore(db(), params).SaveBill(bill); }
    // Ordered by FEntryID, so the list shows the line order the save assigned.
    QStringList storedNames(const QString &interId)
    {
        QStringList names;
        QSqlQuery q = db().exec("select fxinghao from cqsalebill where FInterID=? order by FEntryID", {interId.toInt()});
        while (q.next())
            names.append(q.value(0).toString());
        return names;
    }
};
VORDEX_INSTANTIATE_BACKENDS(BillStoreTest);

// Row 1 is left empty, so the save must drop it. The document shrinks to 2 rows, and the second
// stored line gets FEntryID 2.
TEST_P(BillStoreTest, SaveWritesOneRowPerLineAndLoadShowsThem)
{
    line(0, "螺丝", "M6", "3", "2.5");
    // 1,200 uses a thousands separator and is stored as 1200, so the quantities sum to 3 + 1200 =
    // 1203.
    line(2, "O'Neil \\ 100%", "", "1,200", "0");  // the middle row is empty
    bill.setCell(0, "FZHEKOU", "9.5");
    bill.setCell(0, "FAMOUNT", "7.13");
    const SaveResult r = save();
    ASSERT_TRUE(r.saved) << r.message.toStdString();
    EXPECT_EQ(r.message, "销售(送货)单保存成功。");
    // The first bill in an empty table gets internal ID 1.
    EXPECT_EQ(bill.interId(), "1");
    EXPECT_NE(bill.header("fbillno"), "proposed");
    EXPECT_EQ(bill.rowCount(), 2);
    EXPECT_EQ(bill.cell(1, "FENTRYID"), "2");
    EXPECT_EQ(storedNames("1"), QStringList({"螺丝", "O'Neil \\ 100%"}));
    // The customer abbreviation keeps the Latin part as typed and takes the initials WJ for the
    // Chinese part.
    EXPECT_EQ(SelectValue(db(), "cqsalebill", "FCSPYM", Where("FInterID=?", {1})), "O'Neil WJ");
    EXPECT_EQ(SelectValue(db(), "cqsalebill", "FBillStatus", Where("FInterID=?", {1})), "未打印");
    EXPECT_EQ(SelectValue(db(), "cqsalebill", "sum(fqty)", Where("FInterID=?", {1})).toDouble(), 1203);
    // The save is logged in piOperation with the bill number as its memo.
    EXPECT_EQ(SelectValue(db(), "piOperation", "FMemo", Where("FFunction=?", {"保存"})), bill.header("fbillno"));

    BillDocument loaded(bill.columns());
    ASSERT_TRUE(BillStore(db(), params).LoadBill(loaded, "1"));
    EXPECT_EQ(loaded.header("fcs"), "O'Neil 五金");
    EXPECT_EQ(loaded.header("fdate"), "2026-12-12");
    EXPECT_EQ(loaded.header("fbillno"), bill.header("fbillno"));
    EXPECT_EQ(loaded.rowCount(), 2);
    // Number cells load formatted with two decimals.
    EXPECT_EQ(loaded.cell(0, "FQTY"), "3.00");
    EXPECT_EQ(loaded.cell(0, "FZHEKOU"), "9.50");
    EXPECT_EQ(loaded.cell(0, "FAMOUNT"), "7.13");
    EXPECT_EQ(loaded.cell(1, "FXINGHAO"), "O'Neil \\ 100%");
    EXPECT_EQ(loaded.cell(1, "FQTY"), "1200.00");
    EXPECT_EQ(loaded.cell(1, "FPRICE"), "");  // stored 0 shows empty
    // An ID with no stored bill loads nothing and returns false.
    EXPECT_FALSE(BillStore(db(), params).LoadBill(loaded, "99"));
}

// The 名称型号规格 parameter decides whether a line with only a name counts as a product. Rules 1 and 3
// accept it; rules 2 and 9 do not, and with no product line the save is refused.
TEST_P(BillStoreTest, LineRules)
{
    const struct
    {
        const char *rule;
        bool saves;
    } cases[] = {{"1", true}, {"2", false}, {"3", true}, {"9", false}};
    for (const auto &c : cases) {
        params.setValue("名称型号规格", c.rule);
        // Clearing the rows and resetting the ID to 0 makes every case a new bill, not a re-save
        // of the previous one.
        bill.clearRows();
        bill.setInterId("0");
        line(0, "只有名称", "", "1", "1");
        const SaveResult r = save();
        EXPECT_EQ(r.saved, c.saves) << c.rule;
        if (!c.saves)
            EXPECT_EQ(r.message, "必须在表格至少录入一个产品！") << c.rule;
    }
}

// Empty rows anywhere are dropped, and the kept lines are numbered from 1, so max(FEntryID) equals
// the kept count. For example, PEP stores P1 and P3 as entries 1 and 2. A layout with no product
// is refused.
TEST_P(BillStoreTest, EmptyRowsAreNeverStoredWhateverTheLayout)
{
    // P a product line, E an empty row, as clerks leave the grid; the last case is the editor's
    // fresh grid of ten rows with one product typed.
    const struct
    {
        const char *layout;
        QStringList stored;
    } cases[] = {
        {"PE", {"P1"}}, {"EP", {"P2"}}, {"PEE", {"P1"}}, {"PEP", {"P1", "P3"}}, {"EE", {}}, {"PEEEEEEEEE", {"P1"}},
    };
    for (const auto &c : cases) {
        const QString layout = QString::fromLatin1(c.layout);
        bill.setInterId("0");
        bill.clearRows();
        bill.setRowCount(layout.size());
        for (int r = 0; r < layout.size(); ++r)
            if (layout[r] == QLatin1Char('P'))
                line(r, QStringLiteral("P%1").arg(r + 1), r == 0 ? "" : "M6", "2", "0");  // no guige, a zero price
        const SaveResult result = save();
        EXPECT_EQ(result.saved, !c.stored.isEmpty()) << c.layout;
        if (!result.saved) {
            EXPECT_EQ(result.message, "必须在表格至少录入一个产品！") << c.layout;
            continue;
        }
        EXPECT_EQ(storedNames(bill.interId()), c.stored) << c.layout;
        EXPECT_EQ(bill.rowCount(), c.stored.size()) << c.layout;
        EXPECT_EQ(SelectValue(db(), "cqsalebill", "max(FEntryID)", Where("FInterID=?", {bill.interId().toInt()})).toInt(), c.stored.size())
            << c.layout;
    }
    // Across all cases, no row with an empty product name reached the table.
    QSqlQuery blank = db().exec("select count(*) from cqsalebill where coalesce(fxinghao, '')=''");
    ASSERT_TRUE(blank.next());
    EXPECT_EQ(blank.value(0).toInt(), 0);
}

// Dates must be real yyyy-MM-dd calendar days from 1900 on, and each refusal focuses eddate.
// 2026-02-30 is no day, while 2028-02-29 is one, because 2028 is a leap year.
TEST_P(BillStoreTest, DatesAreRealCalendarDays)
{
    line(0, "螺丝", "M6", "1", "1");
    const struct
    {
        const char *date;
        const char *message;
    } cases[] = {
        {"", "必须输入【送货日期】！"},
        {"-2026-01-01", "【送货日期】“-2026-01-01”不是有效的日期（yyyy-MM-dd，1900年至9999年）！"},
        {"2026-02-30", "【送货日期】“2026-02-30”不是有效的日期（yyyy-MM-dd，1900年至9999年）！"},
        {"1899-12-31", "【送货日期】“1899-12-31”不是有效的日期（yyyy-MM-dd，1900年至9999年）！"},
        {"26-1-1", "【送货日期】“26-1-1”不是有效的日期（yyyy-MM-dd，1900年至9999年）！"},
    };
    for (const auto &c : cases) {
        bill.setHeader("fdate", c.date);
        const SaveResult r = save();
        EXPECT_FALSE(r.saved) << c.date;
        EXPECT_EQ(r.message, c.message) << c.date;
        EXPECT_EQ(r.focus, "eddate") << c.date;
    }
    // None of the refused dates wrote a row.
    EXPECT_EQ(CountRows(db(), "cqsalebill", "FInterID"), 0);
    bill.setHeader("fdate", "2028-02-29");
    ASSERT_TRUE(save().saved);
    BillDocument loaded(bill.columns());
    ASSERT_TRUE(BillStore(db(), params).LoadBill(loaded, bill.interId()));
    EXPECT_EQ(loaded.header("fdate"), "2028-02-29");
}

// A customer of one space counts as empty, and an empty bill number is refused with edBillNo as
// the field to focus.
TEST_P(BillStoreTest, RefusalsWriteNothing)
{
    line(0, "螺丝", "M6", "1", "1");
    bill.setHeader("fcs", " ");
    EXPECT_EQ(save().message, "必须输入【客户名称】！");
    bill.setHeader("fcs", "客户");
    bill.setHeader("fbillno", "");
    EXPECT_EQ(save().focus, "edBillNo");

    // A required number column must hold a number other than 0.
    bill.setHeader("fbillno", "x");
    // Marks the price column as required for the check below. bill is rebuilt because its columns
    // were read from the grid settings before this change.
    db().exec("update picxGridsetting set FNULL=-1 where ftablename=? and upper(ffieldname)=?", {"cqsalebill", "FPRICE"});
    bill = BillDocument(GridColumns(db(), "cqsalebill"));
    bill.setRowCount(3);
    bill.setHeader("fcs", "客户");
    bill.setHeader("fbillno", "x");
    bill.setHeader("fdate", "2026-12-12");
    // A price of 0 in the required column counts as missing: the save is refused, and the bill
    // keeps ID 0.
    line(0, "螺丝", "M6", "1", "0");
    const SaveResult r = save();
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(r.message, "【单价】列数据录入不完整，请检查！");
    EXPECT_EQ(r.icon, MessageIcon::Warning);
    EXPECT_EQ(bill.interId(), "0");
    EXPECT_EQ(CountRows(db(), "cqsalebill", "FInterID"), 0);
}

// MaxLines + 1 grid rows are refused even though only two rows hold products, so the limit counts
// rows before empty ones are dropped. Exactly MaxLines rows save the two products.
TEST_P(BillStoreTest, NoNoteHoldsMoreLinesThanAnyRealOne)
{
    for (const int rows : {BillDocument::MaxLines + 1, BillDocument::MaxLines}) {
        // setRowCount(0) empties the grid first, so the second case keeps none of the first case's
        // cells.
        bill.setRowCount(0);
        bill.setRowCount(rows);
        line(0, "螺丝", "M6", "1", "1");
        line(rows - 1, "螺母", "M6", "1", "1");
        const SaveResult r = save();
        EXPECT_EQ(r.saved, rows == BillDocument::MaxLines) << rows;
        EXPECT_EQ(r.message, rows > BillDocument::MaxLines ? "一张单据最多只能有 10000 行！" : "销售(送货)单保存成功。") << rows;
        EXPECT_EQ(CountRows(db(), "cqsalebill", "FInterID"), rows > BillDocument::MaxLines ? 0 : 2) << rows;
    }
}

// Number cells are parsed strictly. A comma that does not group thousands, inf, NaN, hex floats
// and values beyond double range such as 1e999 are all refused, with the column caption and row in
// the message.
TEST_P(BillStoreTest, NumberCellsThatAreNoNumbersAreRefusedAndNothingIsStored)
{
    const struct
    {
        const char *field;
        const char *text;
        const char *caption;
    } cases[] = {
        {"FPRICE", "1,5", "单价"},       // not 15
        {"FQTY", "12,34", "数量"},
        {"FQTY", "inf", "数量"},
        {"FPRICE", "-Infinity", "单价"},
        {"FAMOUNT", "nan", "金额"},
        {"FGRCB", "0x1p4", "成本价"},
        {"FWEIGHT", "1e999", "重量"},
    };
    for (const auto &c : cases) {
        bill.clearRows();
        bill.setInterId("0");
        line(0, "螺丝", "M6", "2", "3");
        bill.setCell(0, c.field, c.text);
        const SaveResult r = save();
        EXPECT_FALSE(r.saved) << c.text;
        EXPECT_EQ(r.message, QStringLiteral("【%1】列第1行的“%2”不是数字，请检查！").arg(QString::fromUtf8(c.caption), c.text)) << c.text;
    }
    EXPECT_EQ(CountRows(db(), "cqsalebill", "FInterID"), 0);

    // Grouped thousands are numbers.
    bill.clearRows();
    // 1,234.5 groups thousands correctly and is stored as 1234.5.
    line(0, "螺丝", "M6", "1,234.5", "2");
    ASSERT_TRUE(save().saved);
    EXPECT_EQ(SelectValue(db(), "cqsalebill", "fqty", Where("FInterID=?", {1})).toDouble(), 1234.5);
}

// Each text limit comes from its column: 255 characters for a line name and 2000 for the memo. The
// message gives both the limit and the current count, and a text of exactly the limit saves.
TEST_P(BillStoreTest, TextsLongerThanTheirColumnTakeAreRefused)
{
    const QString name(300000, QLatin1Char('W'));
    line(0, name, "M6", "2", "3");
    SaveResult r = save();
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(r.message, "【产品名称（第1行）】最多只能输入 255 个字符，现在有 300000 个，请缩短！");
    EXPECT_EQ(r.icon, MessageIcon::Warning);

    line(0, "螺丝", "M6", "2", "3");
    bill.setHeader("fmemo", QString(2001, QLatin1Char('m')));
    r = save();
    EXPECT_EQ(r.message, "【单据备注】最多只能输入 2000 个字符，现在有 2001 个，请缩短！");
    EXPECT_EQ(CountRows(db(), "cqsalebill", "FInterID"), 0);

    bill.setHeader("fmemo", QString(2000, QLatin1Char('m')));
    line(0, QString(255, QLatin1Char('W')), "M6", "2", "3");
    EXPECT_TRUE(save().saved);
}

// With cost fill, cost saving and product recording on, a new product's cost defaults to its price
// of 8. cqproduct then gets the unit, that cost and the name's initials XCP.
TEST_P(BillStoreTest, CostFillAndRecordedProducts)
{
    params.setValue("送货单自动填写个人成本", "1");
    params.setValue("自动保存送货单成本价", "1");
    params.setValue("自动记录产品资料到产品库中", "1");
    line(0, "新产品", "X1", "2", "8");
    bill.setCell(0, "FUNIT", "箱");
    ASSERT_TRUE(save().saved);
    EXPECT_EQ(bill.cell(0, "FGRCB"), "8");
    EXPECT_EQ(SelectValue(db(), "cqsalebill", "FGRCB", Where("FInterID=?", {1})).toDouble(), 8);
    QSqlQuery q = db().exec("select FUnit, FCBPrice, FXINGHAOPYM from cqproduct where FXinghao=?", {"新产品"});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "箱");
    EXPECT_EQ(q.value(1).toDouble(), 8);
    EXPECT_EQ(q.value(2).toString(), "XCP");
}

// Saving twice under one customer name updates the single picuslink record instead of adding a
// second one.
TEST_P(BillStoreTest, SaveRecordsTheCustomer)
{
    params.setValue("自动记录客户信息到客户资料库中", "1");
    bill.setHeader("fcsaddress", "深圳市南山区");
    bill.setHeader("fcsphone", "0755-1234");
    line(0, "螺丝", "M6", "1", "1");
    ASSERT_TRUE(save().saved);
    EXPECT_EQ(SelectValue(db(), "picuslink", "faddress", Where("FParentID<>0 and FName=?", {"O'Neil 五金"})), "深圳市南山区");
    bill.setHeader("fcsaddress", "广州");
    ASSERT_TRUE(save().saved);
    EXPECT_EQ(SelectValue(db(), "picuslink", "faddress", Where("FParentID<>0 and FName=?", {"O'Neil 五金"})), "广州");
    EXPECT_EQ(CountRows(db(), "picuslink", "FItemID", Where("FParentID<>0")), 1);
}

// Re-saving a printed bill keeps its status, printer, print time and number. A second bill given
// the first bill's number is refused with focus on edzbbillno.
TEST_P(BillStoreTest, ResaveKeepsPrintDataAndRefusesDuplicateNumbers)
{
    line(0, "螺丝", "M6", "1", "1");
    ASSERT_TRUE(save().saved);
    const QString first = bill.header("fbillno");
    db().exec("update cqsalebill set FBillStatus=?, fdayin=?, fdayintime=? where FInterID=1", {"已打印", "张三", "2026-12-12 10:00:00"});
    // Reloading gives the document the current version, so the re-save is not refused as changed
    // since opening.
    BillStore(db(), params).LoadBill(bill, "1");
    bill.setCell(0, "FQTY", "5");
    ASSERT_TRUE(save().saved);
    QSqlQuery q = db().exec("select FBillStatus, fdayin, fdayintime, fqty, fbillno from cqsalebill where FInterID=1");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "已打印");
    EXPECT_EQ(q.value(1).toString(), "张三");
    EXPECT_EQ(q.value(2).toString(), "2026-12-12 10:00:00");
    EXPECT_EQ(q.value(3).toDouble(), 5);
    EXPECT_EQ(q.value(4).toString(), first);

    BillDocument other(bill.columns());
    other.setRowCount(2);
    other.setHeader("fcs", "另一客户");
    other.setHeader("fbillno", "x");
    other.setHeader("fdate", "2026-12-12");
    other.setCell(0, "FXINGHAO", "螺母");
    ASSERT_TRUE(BillStore(db(), params).SaveBill(other).saved);
    // The second bill got its own generated number even though x was proposed.
    EXPECT_NE(other.header("fbillno"), first);
    other.setHeader("fbillno", first);
    const SaveResult dup = BillStore(db(), params).SaveBill(other);
    EXPECT_EQ(dup.message, "单号已被使用。单号不允许重复，请更改！");
    EXPECT_EQ(dup.focus, "edzbbillno");
}

// The re-save fails on the non-number quantity in row 2; both stored lines and the bill's ID
// remain as they were.
TEST_P(BillStoreTest, AFailedResaveLeavesTheStoredBillAsItWas)
{
    line(0, "螺丝", "M6", "1", "1");
    line(1, "螺母", "M6", "2", "1");
    ASSERT_TRUE(save().saved);
    bill.setCell(1, "FQTY", "两个");
    const SaveResult r = save();
    EXPECT_FALSE(r.saved);
    EXPECT_TRUE(r.message.contains("两个")) << r.message.toStdString();
    EXPECT_EQ(storedNames("1"), QStringList({"螺丝", "螺母"}));
    EXPECT_EQ(bill.interId(), "1");
}

// Each case gives the starting status and the command, then the refusal, whether a confirmation
// question is asked, and the status after applyCommand. For example, reversing a printed bill asks
// first and returns it to 未打印 (not printed). The only delete cases are refused ones, so bill 1
// survives the loop.
TEST_P(BillStoreTest, StatusCommands)
{
    line(0, "螺丝", "M6", "1", "1");
    ASSERT_TRUE(save().saved);
    BillStore store(db(), params);
    const struct
    {
        const char *from;
        BillCommand command;
        const char *refusal;
        bool asks;
        const char *to;
    } cases[] = {
        {"未打印", BillCommand::SignBack, "", false, "已签回"},
        {"已打印", BillCommand::SignBack, "", false, "已签回"},
        {"已签回", BillCommand::SignBack, "本单已经在【已签回】，无须再次签回！", false, ""},
        {"已作废", BillCommand::SignBack, "本单在【已作废】状态，不能签回！", false, ""},
        {"未打印", BillCommand::Reverse, "本单还在【未打印】状态，不能反审！", false, ""},
        {"已打印", BillCommand::Reverse, "", true, "未打印"},
        {"已签回", BillCommand::Reverse, "", true, "未打印"},
        {"已作废", BillCommand::Reverse, "本单已经作废，不能反审！", false, ""},
        {"未打印", BillCommand::Void, "", true, "已作废"},
        {"已打印", BillCommand::Void, "本单已在【已打印】状态，不能作废！请先执行反审操作！", false, ""},
        {"已签回", BillCommand::Void, "本单已在【已签回】状态，不能作废！请先执行反审操作！", false, ""},
        {"已作废", BillCommand::Void, "本单已经作废，不能再次作废！", false, ""},
        {"已打印", BillCommand::Delete, "本单已在【已打印】状态，不能删除！请先执行反审操作！", false, ""},
        {"已签回", BillCommand::Delete, "本单已在【已签回】状态，不能删除！请先执行反审操作！", false, ""},
    };
    for (const auto &c : cases) {
        // The status is set in the table directly, so each case starts from its own status
        // whatever the previous case applied.
        db().exec("update cqsalebill set FBillStatus=? where FInterID=1", {c.from});
        const StatusCheck check = store.checkCommand(c.command, "1");
        EXPECT_EQ(check.refusal, c.refusal) << c.from << int(c.command);
        EXPECT_EQ(!check.question.isEmpty(), c.asks) << c.from << int(c.command);
        // Only unrefused commands run; applyCommand returns the new status, and status() must read
        // the same value back.
        if (check.refusal.isEmpty()) {
            EXPECT_EQ(store.applyCommand(c.command, "1"), c.to);
            EXPECT_EQ(store.status("1"), c.to);
        }
    }
    // ID 0 stands for a bill not yet saved, so voiding it is refused.
    EXPECT_EQ(store.checkCommand(BillCommand::Void, "0").refusal, "单据还未有保存，不能作废！");

    // A voided bill cannot be saved again, but it can be deleted.
    db().exec("update cqsalebill set FBillStatus=? where FInterID=1", {"已作废"});
    EXPECT_EQ(save().message, "本单在【已作废】状态，不能再次编辑并保存！");
    const StatusCheck del = store.checkCommand(BillCommand::Delete, "1");
    // The confirmation names both the bill number and the customer.
    EXPECT_EQ(del.question, "确实要删除销售(送货)单【" + bill.header("fbillno") + "-O'Neil 五金】吗？");
    store.applyCommand(BillCommand::Delete, "1");
    EXPECT_EQ(CountRows(db(), "cqsalebill", "FInterID"), 0);
    EXPECT_EQ(SelectValue(db(), "piOperation", "FMemo", Where("FFunction=?", {"删除"})), bill.header("fbillno"));

    // A clerk without the grant is refused first.
    InsertRow(db(), "cq_user", {{"FUserName", "张三"}, {"FValid", 1}, {"FIfAdmin", 0}});
    // This user holds no grant, so even signing back is refused with the permission message
    // instead of a status message.
    folder().loginAs(SelectValue(db(), "cq_user", "FUserID", Where("FUserName=?", {"张三"})));
    EXPECT_EQ(store.checkCommand(BillCommand::SignBack, "1").refusal, "您没有权限进行此操作！请咨询系统管理员。");
}

// For a non-admin user, a not-printed bill is editable without grants. Printed and signed-back
// bills are editable only with grant 110214, and a voided bill never is, even with that grant.
TEST_P(BillStoreTest, EditModeRulesByStatusAndGrant)
{
    line(0, "螺丝", "M6", "1", "1");
    ASSERT_TRUE(save().saved);
    InsertRow(db(), "cq_user", {{"FUserName", "张三"}, {"FValid", 1}, {"FIfAdmin", 0}});
    const QString clerk = SelectValue(db(), "cq_user", "FUserID", Where("FUserName=?", {"张三"}));
    const QString refused = "您没有权限进行此操作！请咨询系统管理员。";
    const struct
    {
        const char *status;
        bool reverseGrant;
        QString refusal;
    } cases[] = {
        {"未打印", false, ""},
        {"已打印", false, refused},
        {"已打印", true, ""},
        {"已签回", false, refused},
        {"已签回", true, ""},
        {"已作废", true, "本单在【已作废】状态，不能再次编辑！"},
    };
    BillStore store(db(), params);
    folder().loginAs(clerk);
    for (const auto &c : cases) {
        // Grants are wiped for each case, so only the one inserted below applies.
        db().exec("delete from cq_UserPermission");
        if (c.reverseGrant)
            InsertRow(db(), "cq_UserPermission", {{"FUserID", clerk.toInt()}, {"FPermissionID", 110214}});
        db().exec("update cqsalebill set FBillStatus=? where FInterID=1", {c.status});
        EXPECT_EQ(store.editRefusal("1"), c.refusal) << c.status << c.reverseGrant;
    }
    // A bill not saved yet is always editable, whatever the stored bill 0 would say.
    EXPECT_EQ(store.editRefusal("0"), "");
}

// Previous and next skip deleted IDs and lines of another type (ftype 2, ID 20). From 0 both lead
// to the last bill, 5. From 2, itself deleted, previous is 1 and next is 3.
TEST_P(BillStoreTest, PreviousAndNextBill)
{
    BillStore store(db(), params);
    EXPECT_EQ(store.previousBill("0"), "");
    EXPECT_EQ(store.nextBill("0"), "");
    // Bills 1 … 5 of which 2 and 4 were deleted again.
    for (const char *customer : {"甲", "乙", "丙", "丁", "戊"})
        saveEarlierBill(customer, {{"螺丝", "M6", "", "1", "1"}});
    store.applyCommand(BillCommand::Delete, "2");
    store.applyCommand(BillCommand::Delete, "4");
    // Lines of another bill type are no delivery notes; the editor writes none, hence by hand.
    InsertRow(db(), "cqsalebill", {{"FInterID", 20}, {"FEntryID", 1}, {"ftype", 2}, {"fbillno", "T20"}});
    const struct
    {
        const char *from, *previous, *next;
    } cases[] = {{"0", "5", "5"}, {"1", "", "3"}, {"3", "1", "5"}, {"5", "3", ""}, {"2", "1", "3"}};
    // Each case starts from the ID in from; an empty result means there is no bill in that
    // direction.
    for (const auto &c : cases) {
        EXPECT_EQ(store.previousBill(c.from), c.previous) << c.from;
        EXPECT_EQ(store.nextBill(c.from), c.next) << c.from;
    }
}

// Most numbers must stay under 1e9 in magnitude, amounts under 1e12, the discount within 0 to 10
// and the tax rate within 0 to 100. Each refusal names the column and row and quotes the typed
// text.
TEST_P(BillStoreTest, NumbersBeyondTheirBoundsAreRefusedAndNothingIsWritten)
{
    const QString bound = "超出范围：数值必须小于 1,000,000,000（正负均可）！";
    const struct
    {
        const char *field;
        const char *text;
        QString message;
    } cases[] = {
        {"FQTY", "1e15", "【数量（第1行）】“1e15”" + bound},
        {"FPRICE", "-2,000,000,000", "【单价（第1行）】“-2,000,000,000”" + bound},
        {"FGRCB", "1e9", "【成本价（第1行）】“1e9”" + bound},
        {"FAMOUNT", "1e30", "【金额（第1行）】“1e30”超出范围：数值必须小于 1,000,000,000,000（正负均可）！"},
        {"FZHEKOU", "1000", "【折扣（第1行）】“1000”超出范围：折扣必须在 0 到 10 之间（10 为不打折，8.5 为八五折）！"},
        {"FSHUILV", "130", "【税率（第1行）】“130”超出范围：税率必须在 0 到 100 之间！"},
    };
    for (const auto &c : cases) {
        bill.clearRows();
        line(0, "螺丝", "M6", "3", "2.5");
        bill.setCell(0, c.field, c.text);
        const SaveResult r = save();
        EXPECT_FALSE(r.saved) << c.field;
        EXPECT_EQ(r.message, c.message) << c.field;
        EXPECT_EQ(r.icon, MessageIcon::Warning) << c.field;
        EXPECT_EQ(CountRows(db(), "cqsalebill", "FInterID"), 0) << c.field;
    }
    // Lines each within bounds whose total is not (the refused saves dropped the empty rows).
    bill.clearRows();
    bill.setRowCount(2);
    line(0, "螺丝", "M6", "1", "600000000");
    line(1, "螺母", "M6", "1000", "600000000");
    // Each amount, 600000000000, is within its line bound, but the total 600000000000 × 2 =
    // 1200000000000 exceeds 1e12, so the bill total is checked too.
    bill.setCell(0, "FAMOUNT", "600000000000");
    bill.setCell(1, "FAMOUNT", "600000000000");
    const SaveResult r = save();
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(r.message, "【金额合计】“1200000000000”超出范围：数值必须小于 1,000,000,000,000（正负均可）！");
    EXPECT_EQ(CountRows(db(), "cqsalebill", "FInterID"), 0);
}

// On PostgreSQL the typed column rejects text outright. On other backends, text left in a number
// column loads unchanged and is reported through the unreadable list. Saving that document is
// refused, so the stored text is never overwritten with 0.
TEST_P(BillStoreTest, TextInANumberColumnReadsByTheTypedRuleAndIsNeverSavedAsZero)
{
    line(0, "螺丝", "M6", "3", "2.5");
    line(1, "螺母", "M8", "2", "4");
    bill.setCell(1, "FAMOUNT", "8");
    ASSERT_TRUE(save().saved);
    const QString id = bill.interId();
    if (db().dialect().isPostgres()) {
        // Its number columns take numbers only.
        EXPECT_THROW(db().exec("update cqsalebill set famount=? where FInterID=?", {"abc", id.toInt()}), DatabaseError);
        return;
    }
    // As an older program or a hand edit leaves them.
    db().exec("update cqsalebill set fqty=?, famount=? where FInterID=? and FEntryID=1", {"1,000.50", "abc", id.toInt()});

    // After the update, 1,000.50 still reads as a number by the grouped-thousands rule, while abc
    // does not.
    BillDocument loaded(bill.columns());
    QStringList unreadable;
    // The optional list collects each cell that could not be read as a number, with its row and
    // caption.
    ASSERT_TRUE(BillStore(db(), params).LoadBill(loaded, id, &unreadable));
    EXPECT_EQ(loaded.cell(0, "FQTY"), "1000.50");
    EXPECT_EQ(loaded.cell(0, "FAMOUNT"), "abc");
    EXPECT_EQ(loaded.cell(1, "FAMOUNT"), "8.00");
    EXPECT_EQ(unreadable, QStringList{"第1行【金额】：abc"});

    const SaveResult r = BillStore(db(), params).SaveBill(loaded);
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(r.message, "【金额】列第1行的“abc”不是数字，请检查！");
    EXPECT_EQ(SelectValue(db(), "cqsalebill", "famount", Where("FInterID=? and FEntryID=?", {id.toInt(), 1})), "abc");
}

// The first save wins. The second editor, still holding the old version, is refused, and the
// stored line keeps the first editor's name.
TEST_P(BillStoreTest, ASaveOverABillChangedSinceItWasOpenedIsRefused)
{
    line(0, "螺丝", "M6", "3", "2.5");
    ASSERT_TRUE(save().saved);
    const QString id = bill.interId();
    // Two editors open the same bill.
    BillDocument first(bill.columns()), second(bill.columns());
    ASSERT_TRUE(BillStore(db(), params).LoadBill(first, id));
    ASSERT_TRUE(BillStore(db(), params).LoadBill(second, id));
    first.setCell(0, "FXINGHAO", "螺母");
    second.setCell(0, "FXINGHAO", "垫片");
    ASSERT_TRUE(BillStore(db(), params).SaveBill(first).saved);
    const SaveResult late = BillStore(db(), params).SaveBill(second);
    EXPECT_FALSE(late.saved);
    EXPECT_TRUE(late.message.startsWith("单据已被修改")) << late.message.toStdString();
    EXPECT_EQ(storedNames(id), QStringList{"螺母"});

    // The first editor saves again; printing and status commands in between change no content.
    first.setCell(0, "FQTY", "4");
    ASSERT_TRUE(BillStore(db(), params).SaveBill(first).saved);
    // Printing and status changes made in the table afterwards do not count as a change of
    // content, so the first editor's next save still goes through.
    db().exec("update cqsalebill set fdayin='李四', fdayintime='2026-12-02 10:00:00', FBillStatus='已打印' where FInterID=?", {id.toInt()});
    first.setCell(0, "FXINGHAO", "螺栓");
    const SaveResult again = BillStore(db(), params).SaveBill(first);
    EXPECT_TRUE(again.saved) << again.message.toStdString();
    EXPECT_EQ(storedNames(id), QStringList{"螺栓"});
}
