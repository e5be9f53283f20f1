/*
 * Types one cell at a time into a BillFixture bill through LineCalculator::advgridCellValidate,
 * then reads cells back to see what the confirmation recomputed or filled. The params object holds
 * the system settings each test sets before typing. type() builds a new calculator for every cell,
 * so a setting changed between steps counts at once. CellOutcome reports the confirmed text,
 * whether totals changed, a warning or error, whether the input was refused, and the field to move
 * to next. The cases cover amounts, product fills by name, guige or code, derived quantities,
 * AddProductLine, failed reads and numeric bounds.
 */
#include "bills/linecalculator.h"
#include "billfixture.h"
#include "bills/quickentryfill.h"
#include "core/databaseerror.h"

class LineCalculatorTest : public BillFixture
{
protected:
    CellOutcome type(int row, const char *field, const QString &value)
    {
        // Confirms value in field of row as the grid would and returns the outcome; the bill is
        // changed in place.
        return LineCalculator(db(), params).advgridCellValidate(bill, row, field, value);
    }
    QString cell(int row, const char *field) const { return bill.cell(row, field); }
};
VORDEX_INSTANTIATE_BACKENDS(LineCalculatorTest);

TEST_P(LineCalculatorTest, AmountsFollowQuantityPriceAndDiscount)
{
    struct Step
    {
        const char *field;
        const char *typed;
        const char *shown;  // the confirmed cell afterwards
        // The FAMOUNT, FAMOUNTBEFORE and FZHEKOUAMOUNT cells expected after the step.
        const char *amount, *before, *discount;
    };
    // Discount 9 means 90%, so 10 × 10 gives 100 before the discount, 90 after it and 10 off.
    // Second quantity 2 at second price 5 then adds 10 to both amounts undiscounted, giving 100
    // and 110. A typed discount amount of 15 is taken off 100, leaving 85. A typed amount keeps
    // its three decimals, and the before-discount amount stays 0.00.
    const struct
    {
        const char *name;
        QList<Step> steps;
    } cases[] = {
        {"plain line", {{"FQTY", "3", "3.00", "0.00", "0.00", "0.00"}, {"FPRICE", "2.5", "2.50", "7.50", "7.50", "0.00"}}},
        {"discount 9 and an undiscounted second price",
         {{"FZHEKOU", "9", "9", "0.00", "0.00", "0.00"}, {"FQTY", "10", "10.00", "0.00", "0.00", "0.00"},
          {"FPRICE", "10", "10.00", "90.00", "100.00", "10.00"}, {"FQTY2", "2", "2", "90.00", "100.00", "10.00"},
          {"FPRICE2", "5", "5", "100.00", "110.00", "10.00"}}},
        {"discount amount works back on the amount",
         {{"FQTY", "10", "10.00", "0.00", "0.00", "0.00"}, {"FPRICE", "10", "10.00", "100.00", "100.00", "0.00"},
          {"FZHEKOUAMOUNT", "15", "15.00", "85.00", "100.00", "15.00"}}},
        {"thousands separator", {{"FPRICE", "1", "1.00", "0.00", "0.00", "0.00"}, {"FQTY", "1,200", "1200.00", "1200.00", "1200.00", "0.00"}}},
        {"amount cell typed stays as typed", {{"FQTY", "2", "2.00", "0.00", "0.00", "0.00"}, {"FAMOUNT", "99.999", "99.999", "99.999", "0.00", "0.00"}}},
    };
    for (const auto &c : cases) {
        // Each case starts from empty rows, so cells from the previous case cannot leak into row
        // 0.
        bill.clearRows();
        for (const Step &s : c.steps) {
            const CellOutcome out = type(0, s.field, s.typed);
            // Every step here must report changed totals, even one that leaves the amount at 0.00
            // because the price or quantity is still empty.
            EXPECT_TRUE(out.totalsChanged) << c.name << " " << s.field;
            EXPECT_EQ(out.value, s.shown) << c.name << " " << s.field;
            EXPECT_EQ(cell(0, s.field), s.shown) << c.name << " " << s.field;
            EXPECT_EQ(cell(0, "FAMOUNT"), s.amount) << c.name << " " << s.field;
            EXPECT_EQ(cell(0, "FAMOUNTBEFORE"), s.before) << c.name << " " << s.field;
            EXPECT_EQ(cell(0, "FZHEKOUAMOUNT"), s.discount) << c.name << " " << s.field;
        }
    }
}

TEST_P(LineCalculatorTest, AmountUsesTheTypedQuantityNotItsRoundedText)
{
    // With quantity precision "#0", the typed 2.6 shows as 3, but the amount uses 2.6: 2.6 × 10 =
    // 26.00, not 3 × 10 = 30.00.
    params.setValue("数量精度", "#0");
    type(0, "FPRICE", "10");
    const CellOutcome out = type(0, "FQTY", "2.6");
    EXPECT_EQ(out.value, "3");
    EXPECT_EQ(cell(0, "FAMOUNT"), "26.00");
}

TEST_P(LineCalculatorTest, BadNumberEndsSilentlyKeepingEarlierCells)
{
    type(0, "FQTY", "2");
    type(0, "FPRICE", "3");
    // Not numbers: letters, a comma that separates no thousands, infinities and overflow.
    for (const char *bad : {"2x", "1,5", "inf", "-Infinity", "nan", "1e999", "0x10"}) {
        const CellOutcome out = type(0, "FQTY", bad);
        EXPECT_FALSE(out.totalsChanged) << bad;
        EXPECT_TRUE(out.warning.isEmpty()) << bad;
        // The bad text stays in the cell as typed, and the amount keeps 2 × 3 = 6.00 from before;
        // with no warning and no totals change, the calculation just stops.
        EXPECT_EQ(cell(0, "FQTY"), bad);
        EXPECT_EQ(cell(0, "FAMOUNT"), "6.00") << bad;
    }
    // Numbers too large for their product end the calculation the same way.
    type(0, "FQTY", "1e200");
    const QString before = cell(0, "FAMOUNT");
    const CellOutcome huge = type(0, "FPRICE", "1e200");
    EXPECT_FALSE(huge.totalsChanged);
    EXPECT_EQ(cell(0, "FAMOUNT"), before);
    // 1e200 × 1e200 is beyond a double, so the product must not reach the before-discount amount
    // as infinity text.
    EXPECT_FALSE(cell(0, "FAMOUNTBEFORE").contains("inf"));
}

TEST_P(LineCalculatorTest, WeightAndPackageCountComeFromTheProduct)
{
    // The product weighs 0.5 per unit and holds 12 units per package. Its name and guige are set
    // directly, and the confirmations below find it by them.
    addProduct(1, "钢管", "DN25", {{"FWeight", 0.5}, {"FJIANQTY", 12}});
    bill.setCell(0, "FXINGHAO", "钢管");
    bill.setCell(0, "FGUIGE", "DN25");
    type(0, "FPRICE", "2");
    type(0, "FQTY", "4");
    // 4 units × 0.5 = 2.00.
    EXPECT_EQ(cell(0, "FWEIGHT"), "2.00");

    // 3 packages × 12 = 36 units; amount 36 × 2 = 72.00; weight 36 × 0.5 = 18.00.
    type(0, "FJIANQTY", "3");
    EXPECT_EQ(cell(0, "FQTY"), "36.00");
    EXPECT_EQ(cell(0, "FAMOUNT"), "72.00");
    EXPECT_EQ(cell(0, "FWEIGHT"), "18.00");
    // The package count keeps its typed text, while the derived quantity is reformatted to two
    // decimals.
    EXPECT_EQ(cell(0, "FJIANQTY"), "3");

    // A package count that is no number clears the line's results.
    const CellOutcome out = type(0, "FJIANQTY", "three");
    // Totals still count as changed, because clearing the quantity and amount changes them.
    EXPECT_TRUE(out.totalsChanged);
    EXPECT_EQ(cell(0, "FQTY"), "");
    EXPECT_EQ(cell(0, "FAMOUNT"), "");

    // A product without a weight clears it.
    bill.setCell(1, "FXINGHAO", "未知");
    type(1, "FQTY", "1");
    EXPECT_EQ(cell(1, "FWEIGHT"), "");
}

TEST_P(LineCalculatorTest, NameAndSpecFillTheProductAndItsPrice)
{
    // Tax rate 13 fills FSHUILV. Guige-derived quantity is switched off, so confirming the guige
    // keeps the quantity of 100.
    params.setValue("默认税率", "13");
    params.setValue("根据规格推导计算数量", "0");
    addProduct(1, "O'Neil 螺丝", "M6*20", {{"FUnit", "个"}, {"FBianma", "LS-06"}, {"FFactoryPrice", 0.35}, {"FCBPrice", 0.2},
                                          {"FLinkProperty2", "镀锌"}});
    bill.setHeader("fcs", "客户甲");
    type(0, "FQTY", "100");
    type(0, "FXINGHAO", "O'Neil 螺丝");
    // The name holds an apostrophe and the guige a trailing blank, yet both match the stored
    // product. Its price of 0.35 then gives 100 × 0.35 = 35.00, and its cost of 0.2 fills FGRCB.
    const CellOutcome out = type(0, "FGUIGE", "M6*20 ");
    EXPECT_TRUE(out.totalsChanged);
    EXPECT_EQ(cell(0, "FUNIT"), "个");
    EXPECT_EQ(cell(0, "FBIANMA"), "LS-06");
    EXPECT_EQ(cell(0, "FLINKPROPERTY2"), "镀锌");
    EXPECT_EQ(cell(0, "FSHUILV"), "13");
    EXPECT_EQ(cell(0, "FPRICE"), "0.35");
    EXPECT_EQ(cell(0, "FGRCB"), "0.2");
    EXPECT_EQ(cell(0, "FAMOUNT"), "35.00");
    EXPECT_TRUE(out.warning.isEmpty());
}

TEST_P(LineCalculatorTest, AProductWithoutGuigeIsFoundByItsName)
{
    params.setValue("根据规格推导计算数量", "0");
    addProduct(1, "角钢", "", {{"FUnit", "米"}, {"FFactoryPrice", 12}, {"FWeight", 2}});
    // The guige cell of a new row was never written.
    type(1, "FQTY", "3");
    // The name alone finds a product stored with an empty guige, filling the unit and the price
    // 12, so the amount is 3 × 12 = 36.00.
    type(1, "FXINGHAO", "角钢");
    EXPECT_EQ(cell(1, "FUNIT"), "米");
    EXPECT_EQ(cell(1, "FPRICE"), "12");
    EXPECT_EQ(cell(1, "FAMOUNT"), "36.00");
    // Confirming the quantity again gives the weight 4 × 2 = 8.00.
    type(1, "FQTY", "4");
    EXPECT_EQ(cell(1, "FWEIGHT"), "8.00");
}

TEST_P(LineCalculatorTest, EmptyNameClearsThePrices)
{
    bill.setCell(0, "FPRICE", "5");
    bill.setCell(0, "FPRICE2", "1");
    // A name of blanks counts as empty and clears both prices.
    type(0, "FXINGHAO", "  ");
    EXPECT_EQ(cell(0, "FPRICE"), "");
    EXPECT_EQ(cell(0, "FPRICE2"), "");
}

TEST_P(LineCalculatorTest, CodeFillsOnlyForOneProduct)
{
    // Code K1 names exactly one product, while DUP names two.
    addProduct(1, "开关", "单控", {{"FBianma", "K1"}, {"FUnit", "只"}, {"FName", "墙壁开关"}, {"FCBPrice", 3}, {"FFactoryPrice", 6}});
    addProduct(2, "插座", "五孔", {{"FBianma", "DUP"}});
    addProduct(3, "插座", "三孔", {{"FBianma", "DUP"}});

    CellOutcome out = type(0, "FBIANMA", "K1");
    // A filled line moves the cursor on to the quantity.
    EXPECT_EQ(out.nextField, "FQTY");
    EXPECT_EQ(cell(0, "FXINGHAO"), "开关");
    EXPECT_EQ(cell(0, "FGUIGE"), "单控");
    EXPECT_EQ(cell(0, "FNAME"), "墙壁开关");
    EXPECT_EQ(cell(0, "FGRCB"), "3");
    EXPECT_EQ(cell(0, "FPRICE"), "6");

    for (const char *code : {"DUP", "NONE"}) {
        // A code naming two products, or none, fills nothing and names no next field.
        out = type(1, "FBIANMA", code);
        EXPECT_TRUE(out.nextField.isEmpty()) << code;
        EXPECT_EQ(cell(1, "FXINGHAO"), "") << code;
    }
    // A code of a single blank leaves the totals untouched.
    EXPECT_FALSE(type(1, "FBIANMA", " ").totalsChanged);
}

TEST_P(LineCalculatorTest, GuigeDerivesTheQuantity)
{
    params.setValue("规格推导计算数量分隔符", "*");
    // The guige is split on "*" into its pieces, and their product is divided by the divisor
    // setting: 2000 × 1500 × 2 / 1000 = 6000, and at price 1.5 the amount is 9000.00. An empty or
    // non-numeric divisor counts as 1, and an empty guige gives quantity 1.00. Six pieces multiply
    // to 720, though only five piece cells are checked. A piece that is no number, or a divisor of
    // 0, gives the warning and changes no totals.
    const struct
    {
        const char *divisor;
        const char *guige;
        const char *price;
        const char *qty;
        const char *amount;
        const char *pieces[5];
        bool warns;
    } cases[] = {
        {"1000", "2000*1500*2", "1.5", "6000.00", "9000.00", {"2000", "1500", "2"}, false},
        {"", "2*3", "", "6.00", "", {"2", "3"}, false},
        {"abc", "2*3", "", "6.00", "", {"2", "3"}, false},
        {"1", "1*2*3*4*5*6", "", "720.00", "", {"1", "2", "3", "4", "5"}, false},
        {"", "", "", "1.00", "", {}, false},
        {"1", "2*a*3", "", "", "", {}, true},
        {"0", "2*3", "", "", "", {"", ""}, true},
    };
    for (const auto &c : cases) {
        bill.clearRows();
        params.setValue("规格推导计算数量后分母参数", c.divisor);
        // Automatic price filling is off, so the price set here is the only one; an empty price
        // leaves the amount empty.
        params.setValue("自动填充单据单价", "0");
        bill.setCell(0, "FPRICE", c.price);
        const CellOutcome out = type(0, "FGUIGE", c.guige);
        EXPECT_EQ(cell(0, "FQTY"), c.qty) << c.guige << " / " << c.divisor;
        EXPECT_EQ(cell(0, "FAMOUNT"), c.amount) << c.guige;
        EXPECT_EQ(out.warning, c.warns ? "规格必须由数字和分隔符号[*]组成！" : "") << c.guige;
        EXPECT_EQ(out.totalsChanged, !c.warns) << c.guige;
        // pieces stops at its first null entry, so each case checks only as many FGUIGE cells as
        // it lists.
        for (int i = 0; i < 5 && c.pieces[i]; ++i)
            EXPECT_EQ(cell(0, QStringLiteral("FGUIGE%1").arg(i + 1).toLatin1()), c.pieces[i]) << c.guige << " piece " << i;
    }
}

TEST_P(LineCalculatorTest, FactorFormulas)
{
    // With formula 0 the filled factors are multiplied and the empty third is skipped: 2 × 3 × 4 =
    // 24. At price 2 this gives 48.00, since the discount 9 is cleared whenever a factor is
    // confirmed. An unknown formula, 7, or a factor that is no number clears the line and stops
    // the calculation.
    const struct
    {
        const char *formula;
        const char *t1, *t2, *t3, *t4;
        const char *qty;     // empty: the calculation stops after clearing
        const char *amount;  // at price 2, the discount cleared
        const char *shown;   // the typed factor as the cell shows it
    } cases[] = {
        {"0", "5", "", "", "", "5.00", "10.00", "5.00"},
        {"1", "5", "", "", "", "5.00", "10.00", "5.00"},
        {"0", "2", "3", "", "4", "24.00", "48.00", "2.00"},
        {"2", "10", "3", "2", "", "5.00", "10.00", "10.00"},
        {"3", "10", "3", "2", "1", "10.00", "20.00", "10.00"},
        {"4", "2", "3", "4", "5", "26.00", "52.00", "2.00"},
        {"5", "2", "3", "4", "5", "15.00", "30.00", "2.00"},
        {"7", "2", "3", "", "", "", "", ""},
        {"0", "2", "x", "", "", "", "", ""},
    };
    for (const auto &c : cases) {
        bill.clearRows();
        params.setValue("推导性数量的算法", c.formula);
        params.setValue("规格推导计算数量后分母参数", "1");
        bill.setCell(0, "FPRICE", "2");
        bill.setCell(0, "FZHEKOU", "9");
        bill.setCell(0, "FTDQTY2", c.t2);
        bill.setCell(0, "FTDQTY3", c.t3);
        bill.setCell(0, "FTDQTY4", c.t4);
        // The typed factor 5 shows as 5.00, in the quantity's format.
        const CellOutcome out = type(0, "FTDQTY1", c.t1);
        EXPECT_EQ(cell(0, "FQTY"), c.qty) << c.formula << " " << c.t1 << c.t2 << c.t3 << c.t4;
        EXPECT_EQ(cell(0, "FZHEKOU"), "") << c.formula;
        // Totals count as changed exactly when a quantity came out.
        EXPECT_EQ(out.totalsChanged, QString(c.qty) != "") << c.formula;
        if (QString(c.qty) != "") {
            EXPECT_EQ(cell(0, "FAMOUNT"), c.amount) << c.formula;
            EXPECT_EQ(out.value, c.shown) << c.formula;
        }
    }
    // An empty divisor counts as 1, as for the guige.
    bill.clearRows();
    params.setValue("推导性数量的算法", "0");
    params.setValue("规格推导计算数量后分母参数", "");
    // Factor 7 over an empty divisor gives 7 / 1 = 7.00.
    type(0, "FTDQTY1", "7");
    EXPECT_EQ(cell(0, "FQTY"), "7.00");
}

TEST_P(LineCalculatorTest, AddedProductLinesFollowTheLastProduct)
{
    // With "条码自动输入数量" set to 1, each added line gets quantity 1, shown as "1" under precision
    // "#0", and amount 1 × 12.5 = 12.50.
    params.setValue("条码自动输入数量", "1");
    params.setValue("数量精度", "#0");
    addProduct(5, "胶带", "48mm", {{"FFactoryPrice", 12.5}, {"FCBPrice", 9}, {"FXINGHAOPYM", "JD"}, {"FUnit", "卷"}});
    bill.setCell(0, "FXINGHAO", "已有");
    LineCalculator calc(db(), params);
    // Row 0 already names a product, so the first added line goes to row 1; AddProductLine returns
    // the row it filled.
    EXPECT_EQ(calc.AddProductLine(bill, 5), 1);
    EXPECT_EQ(cell(1, "FXINGHAO"), "胶带");
    EXPECT_EQ(cell(1, "FXINGHAOPYM"), "JD");
    EXPECT_EQ(cell(1, "FQTY"), "1");
    EXPECT_EQ(cell(1, "FPRICE"), "12.5");
    EXPECT_EQ(cell(1, "FAMOUNT"), "12.50");
    EXPECT_EQ(cell(1, "FGRCB"), "9");
    EXPECT_EQ(calc.AddProductLine(bill, 5), 2);
    EXPECT_EQ(bill.rowCount(), 3);
    EXPECT_EQ(calc.AddProductLine(bill, 5), 3);  // the last row was used: one is appended
    EXPECT_EQ(bill.rowCount(), 4);
    EXPECT_EQ(cell(3, "FUNIT"), "卷");

    params.setValue("条码自动输入数量", "");
    // With the setting cleared, the added line gets no quantity and no amount.
    EXPECT_EQ(calc.AddProductLine(bill, 5), 4);
    EXPECT_EQ(cell(4, "FQTY"), "");
    EXPECT_EQ(cell(4, "FAMOUNT"), "");

    // A note holding the most lines it may takes no more.
    bill.setRowCount(BillDocument::MaxLines);
    bill.setCell(BillDocument::MaxLines - 2, "FXINGHAO", "倒数第二行");
    // The last row, MaxLines - 1, is still free and gets the product. The next call finds no free
    // row, cannot append past MaxLines, and returns -1 with the row count unchanged.
    EXPECT_EQ(calc.AddProductLine(bill, 5), BillDocument::MaxLines - 1);
    EXPECT_EQ(calc.AddProductLine(bill, 5), -1);
    EXPECT_EQ(bill.rowCount(), BillDocument::MaxLines);
}

// A product code typed into a line, a scanned or picked product and a quick-entry item take a
// product the same way: the same cells, the cost price as stored.
TEST_P(LineCalculatorTest, EveryWayOfTakingAProductFillsTheSameCells)
{
    params.setValue("自动填充单据单价", "1");
    params.setValue("销售送货单价使用客户折扣率", "0");
    params.setValue("默认税率", "13");
    addProduct(1, "开关", "单控", {{"FBianma", "K1"}, {"FName", "墙壁开关"}, {"FUnit", "只"}, {"FUnit2", "盒"}, {"FCBPrice", 12.5},
                                   {"FLinkProperty1", "白"}, {"FLinkProperty5", "86型"}, {"FXINGHAOPYM", "KG"}});
    // Product 2 stores a null cost, which must give an empty FGRCB. Product 3 stores 0.1 + 0.2,
    // expected back as 0.30000000000000004, the double's full text rather than a rounded one.
    addProduct(2, "插座", "五孔", {{"FBianma", "K2"}, {"FCBPrice", QVariant(QMetaType::fromType<double>())}});
    addProduct(3, "灯泡", "LED", {{"FBianma", "K3"}, {"FCBPrice", 0.1 + 0.2}});
    const QStringList fields = {"FBIANMA", "FNAME", "FXINGHAO", "FGUIGE", "FUNIT", "FUNIT2", "FLINKPROPERTY1", "FLINKPROPERTY5",
                                "FXINGHAOPYM", "FSHUILV", "FGRCB"};
    const struct
    {
        int id;
        const char *code;
        QStringList cells;  // in the order of fields
    } products[] = {
        {1, "K1", {"K1", "墙壁开关", "开关", "单控", "只", "盒", "白", "86型", "KG", "13", "12.5"}},
        {2, "K2", {"K2", "", "插座", "五孔", "", "", "", "", "", "13", ""}},
        {3, "K3", {"K3", "", "灯泡", "LED", "", "", "", "", "", "13", "0.30000000000000004"}},
    };
    // Reads the listed fields of row 0 in order, so one comparison covers every cell at once.
    auto cellsOf = [&](const BillDocument &b) {
        QStringList out;
        for (const QString &f : fields)
            out.append(b.cell(0, f));
        return out;
    };
    for (const auto &p : products) {
        SCOPED_TRACE(p.code);
        // Every path starts from the same bill, so the paths are compared on equal terms.
        const BillDocument blank = bill;
        bill = blank;
        type(0, "FBIANMA", p.code);
        EXPECT_EQ(cellsOf(bill), p.cells) << "code";
        bill = blank;
        // The fixture's row 0 is free, so the added line lands there.
        EXPECT_EQ(LineCalculator(db(), params).AddProductLine(bill, p.id), 0);
        EXPECT_EQ(cellsOf(bill), p.cells) << "added";
        bill = blank;
        // The quick-entry item carries only the product id and leaves its other strings empty.
        ASSERT_TRUE(QuickEntryFill(db(), params).fillRow(bill, 0, {QString::number(p.id), "", "", "", "", ""}));
        EXPECT_EQ(cellsOf(bill), p.cells) << "quick entry";
        // The name and guige fill reads the cost the same way.
        bill = blank;
        // Fills by name, then guige, with the expected values taken from the cells list; only the
        // cost is compared.
        type(0, "FXINGHAO", p.cells[2]);
        type(0, "FGUIGE", p.cells[3]);
        EXPECT_EQ(bill.cell(0, "FGRCB"), p.cells.last()) << "name and guige";
        bill = blank;
    }
}

// A read that fails half way (here the price look-up after the product was read) leaves the
// line as it was and says so, on every path.
TEST_P(LineCalculatorTest, AFailedReadLeavesTheLineAsItWasAndSaysSo)
{
    params.setValue("自动填充单据单价", "1");
    params.setValue("销售送货单价使用客户折扣率", "0");
    // With the most recent sale price as the price source, the fill reads cqsalebill.
    params.setValue("填充单据单价来源于", "最近该产品售价");
    addProduct(1, "开关", "单控", {{"FBianma", "K1"}, {"FUnit", "只"}, {"FCBPrice", 3}});
    bill.setCell(0, "FXINGHAO", "旧产品");
    bill.setCell(0, "FQTY", "2");
    bill.setCell(0, "FPRICE", "4");
    // After the rename, any query on cqsalebill fails, while the product table can still be read.
    db().exec("alter table cqsalebill rename to cqsalebill_gone");
    const BillDocument before = bill;
    // Compares every cell of every row, so even an added blank row would show.
    auto rows = [](const BillDocument &b) {
        QList<QStringList> out;
        for (int r = 0; r < b.rowCount(); ++r)
            out.append(b.rowCells(r));
        return out;
    };

    const CellOutcome code = type(0, "FBIANMA", "K1");
    // Typing a code reports the failure in error instead of throwing.
    EXPECT_FALSE(code.error.isEmpty());
    EXPECT_FALSE(code.totalsChanged);
    EXPECT_EQ(code.value, "K1");
    BillDocument expected = before;
    expected.setCell(0, "FBIANMA", "K1");  // the text typed stays
    EXPECT_EQ(rows(bill), rows(expected));

    bill = before;
    bill.setCell(0, "FXINGHAO", "");  // row 0 is where the product goes
    const BillDocument empty = bill;
    // AddProductLine and fillRow pass the DatabaseError on; the bill must still be as it was.
    EXPECT_THROW(LineCalculator(db(), params).AddProductLine(bill, 1), DatabaseError);
    EXPECT_EQ(rows(bill), rows(empty));
    // With rows 1 and 2 named as well, the product has to go after them.
    bill.setCell(1, "FXINGHAO", "x");
    bill.setCell(2, "FXINGHAO", "y");
    const BillDocument full = bill;
    EXPECT_THROW(LineCalculator(db(), params).AddProductLine(bill, 1), DatabaseError);
    EXPECT_EQ(rows(bill), rows(full));  // no row appended either

    bill = before;
    EXPECT_THROW(QuickEntryFill(db(), params).fillRow(bill, 0, {"1", "", "", "", "", ""}), DatabaseError);
    EXPECT_EQ(rows(bill), rows(before));
}

TEST_P(LineCalculatorTest, NumbersBeyondTheirBoundsLeaveTheLineAsItWas)
{
    // Both bounds are quoted in the warnings. Quantities, prices and factors must stay below
    // 1,000,000,000 either way, and amounts below 1,000,000,000,000.
    const QString quantityBound = "超出范围：数值必须小于 1,000,000,000（正负均可）！";
    const QString amountBound = "超出范围：数值必须小于 1,000,000,000,000（正负均可）！";
    const struct
    {
        const char *name;
        const char *divisor;  // as a database written before the bound may hold it
        const char *qty, *price;  // the line before
        const char *field, *typed;
        QString warning;  // empty: taken; otherwise the start and end of the refusal
        QString warningEnd;
    } cases[] = {
        {"largest price", "1", "1", "", "FPRICE", "999999999", "", ""},
        {"discount 8.5", "1", "2", "3", "FZHEKOU", "8.5", "", ""},
        {"quantity typed", "1", "2", "3", "FQTY", "1e15", "【数量】“1e15”" + quantityBound, ""},
        {"negative price", "1", "2", "3", "FPRICE", "-1,000,000,000", "【单价】“-1,000,000,000”" + quantityBound, ""},
        {"factor typed", "1", "2", "3", "FTDQTY1", "1e10", "【因子1】“1e10”" + quantityBound, ""},
        {"amount of quantity times price", "1", "999999", "", "FPRICE", "999999999", "【金额】“999998999000001.00”" + amountBound, ""},
        {"discount multiplying the amount", "1", "2", "3", "FZHEKOU", "1000",
         "【折扣】“1000”超出范围：折扣必须在 0 到 10 之间（10 为不打折，8.5 为八五折）！", ""},
        {"negative discount", "1", "2", "3", "FZHEKOU", "-1", "【折扣】“-1”超出范围：折扣必须在 0 到 10 之间（10 为不打折，8.5 为八五折）！", ""},
        {"guige over a tiny divisor", "1e-300", "2", "3", "FGUIGE", "2*3", "【数量】“6000000", ".00”" + quantityBound},
        {"factors over a tiny divisor", "1e-300", "2", "3", "FTDQTY1", "2", "【数量】“2000000", ".00”" + quantityBound},
    };
    params.setValue("根据规格推导计算数量", "1");
    params.setValue("自动填充单据单价", "0");
    params.setValue("推导性数量的算法", "0");
    // 999999 × 999999999 = 999998999000001 is past the amount bound, so that price is refused
    // although it is within its own. With divisor 1e-300, 2 × 3 / 1e-300 = 6e300; its long text is
    // checked only by its start and end.
    for (const auto &c : cases) {
        bill.clearRows();
        params.setValue("规格推导计算数量后分母参数", c.divisor);
        bill.setCell(0, "FQTY", c.qty);
        bill.setCell(0, "FPRICE", c.price);
        const QStringList before = bill.rowCells(0);
        const CellOutcome out = type(0, c.field, c.typed);
        // An accepted case must change the row and the totals. A refused one must keep every cell
        // and the totals as before.
        if (c.warning.isEmpty()) {
            EXPECT_FALSE(out.refused) << c.name << ": " << out.warning.toStdString();
            EXPECT_TRUE(out.totalsChanged) << c.name;
            EXPECT_NE(bill.rowCells(0), before) << c.name;
            continue;
        }
        EXPECT_TRUE(out.refused) << c.name;
        EXPECT_FALSE(out.totalsChanged) << c.name;
        EXPECT_TRUE(out.warning.startsWith(c.warning)) << c.name << ": " << out.warning.toStdString();
        EXPECT_TRUE(out.warning.endsWith(c.warningEnd)) << c.name << ": " << out.warning.toStdString();
        // value is the text the cell keeps, which is the earlier text and not the refused input.
        EXPECT_EQ(out.value, bill.cell(0, c.field)) << c.name;
        EXPECT_EQ(bill.rowCells(0), before) << c.name;
    }
    // A cell beyond its bound that the confirmation leaves alone (a loaded note's) is the save's
    // to refuse: the line can still be corrected cell by cell.
    bill.clearRows();
    // The weight 1e13 is already past the bound but is not the cell being confirmed, so the price
    // goes through: 2 × 4 = 8.00.
    bill.setCell(0, "FWEIGHT", "1e13");
    bill.setCell(0, "FQTY", "2");
    EXPECT_FALSE(type(0, "FPRICE", "4").refused);
    EXPECT_EQ(cell(0, "FAMOUNT"), "8.00");
}
