/*
 * Checks QuickEntryFill, which turns a quick-entry item into the cells of a bill line. select()
 * finds the product by id, or else by name and guige, and returns the cells with a flag saying
 * whether a price look-up should follow. fillRow() writes those cells into one row and looks up
 * the price for the header customer. An item's six strings run id, code, pinyin code, name,
 * FXINGHAO and FGUIGE. SetUp writes three products, two of them differing only in the letter case
 * of FXINGHAO, and sets tax rate 13.
 */
#include "bills/billdocument.h"
#include "bills/quickentryfill.h"
#include "core/gridsettings.h"
#include "core/queryhelpers.h"
#include "core/systemparameters.h"
#include "testkit/testkit.h"

class QuickEntryFillTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        InsertRow(db(), "cqproduct", {{"FModelID", 7}, {"FBianma", "P7"}, {"FName", "O'Neil 工具"}, {"FXinghao", "O'Neil 扳手"},
                                      {"FGuige", "10寸"}, {"FUnit", "把"}, {"FUnit2", "箱"}, {"FXINGHAOPYM", "BS"}, {"FCBPrice", 12.5},
                                      {"FLinkProperty1", "铬钒钢"}, {"FLinkProperty5", "进口"}});
        // Differs from product 7 only in letter case: another product.
        InsertRow(db(), "cqproduct", {{"FModelID", 6}, {"FXinghao", "o'neil 扳手"}, {"FGuige", "10寸"}});
        InsertRow(db(), "cqproduct", {{"FModelID", 8}, {"FBianma", "P8"}, {"FXinghao", ""}, {"FGuige", ""}, {"FCBPrice", 3}});
        m_params.setValue("默认税率", "13");
    }

    // Sets the automatic price setting before each select; with "0", the fill carries no cost and
    // asks for no look-up.
    std::optional<QuickEntryRowFill> select(const QuickEntryItem &item, const QString &autoPrice = "1")
    {
        m_params.setValue("自动填充单据单价", autoPrice);
        return QuickEntryFill(db(), m_params).select(item);
    }

    SystemParameters m_params;
};
VORDEX_INSTANTIATE_BACKENDS(QuickEntryFillTest);

TEST_P(QuickEntryFillTest, ProductItemFillsTheLine)
{
    const auto fill = select({"7", "P7", "BS", "O'Neil 工具", "O'Neil 扳手", "10寸"});
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->productId, 7);
    // Cells the product lacks, and the amount, discount, quantity and second price cells, are set
    // empty, so whatever an earlier product left in the row is cleared.
    const QMap<QString, QString> expected{
        {"FBIANMA", "P7"}, {"FNAME", "O'Neil 工具"}, {"FXINGHAO", "O'Neil 扳手"}, {"FGUIGE", "10寸"}, {"FUNIT", "把"},
        {"FUNIT2", "箱"}, {"FSHUILV", "13"}, {"FLINKPROPERTY1", "铬钒钢"}, {"FLINKPROPERTY2", ""}, {"FLINKPROPERTY3", ""},
        {"FLINKPROPERTY4", ""}, {"FLINKPROPERTY5", "进口"}, {"FXINGHAOPYM", "BS"}, {"FAMOUNT", ""}, {"FZHEKOU", ""},
        {"FZHEKOUAMOUNT", ""}, {"FQTY", ""}, {"FQTY2", ""}, {"FPRICE2", ""}, {"FGRCB", "12.5"},
    };
    EXPECT_EQ(fill->cells, expected);
    EXPECT_TRUE(fill->lookUpPrice);
}

TEST_P(QuickEntryFillTest, WithoutAutomaticPricesNoCostAndNoPriceLookUp)
{
    const auto fill = select({"7", "", "", "", "", ""}, "0");
    ASSERT_TRUE(fill);
    EXPECT_FALSE(fill->cells.contains("FGRCB"));
    EXPECT_FALSE(fill->lookUpPrice);
    EXPECT_EQ(fill->cells.value("FXINGHAO"), "O'Neil 扳手");
}

TEST_P(QuickEntryFillTest, ItemsFromBillsAreFoundByNameAndGuige)
{
    const struct
    {
        QuickEntryItem item;
        std::optional<qint64> productId;
    } cases[] = {
        {{"", "", "BS", "", " O'Neil 扳手 ", "10寸"}, 7},
        {{"", "", "BS", "", "o'neil 扳手", "10寸"}, 6},
        {{"", "", "BS", "", "O'Neil 扳手", "12寸"}, std::nullopt},  // not on record
        {{"  ", "P8", "", "", "", ""}, std::nullopt},             // neither name nor guige
        {{"99", "P99", "", "", "", ""}, std::nullopt},            // deleted since the list was read
    };
    // With no id, name and guige decide. Blanks around them are trimmed, but letter case counts,
    // so the lower-case name finds product 6. An unknown guige, an item with neither name nor
    // guige, or an id no longer on record gives no fill.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item.FXINGHAO.toStdString() + " / " + c.item.FGUIGE.toStdString() + " / " + c.item.FMODELID.toStdString());
        const auto fill = select(c.item);
        EXPECT_EQ(fill ? std::optional<qint64>(fill->productId) : std::nullopt, c.productId);
    }
}

TEST_P(QuickEntryFillTest, ProductWithoutNameOrGuigeNeedsNoPrice)
{
    // Product 8 has an empty name and guige, so no price look-up is asked for, yet its cost still
    // fills FGRCB.
    const auto fill = select({"8", "", "", "", "", ""});
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->cells.value("FBIANMA"), "P8");
    EXPECT_EQ(fill->cells.value("FGRCB"), "3");
    EXPECT_FALSE(fill->lookUpPrice);
}

TEST_P(QuickEntryFillTest, FillRowLooksUpThePriceForTheHeaderCustomer)
{
    // Product 6 differs only in letter case, which the price look-up does not tell apart.
    db().exec("update cqproduct set FFactoryPrice=? where FModelID in (6, 7)", {18.5});
    m_params.setValue("填充单据单价来源于", "出厂价");
    m_params.setValue("自动填充单据单价", "1");
    const struct
    {
        const char *discountMode;
        const char *customer;
        const char *price;
        const char *nextField;
    } cases[] = {
        {"0", "", "18.5", "FQTY"},
        {"0", "甲", "18.5", "FQTY"},
        // With the customer's discount a bill without customer ends after the product fill.
        {"1", "", "old", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.discountMode);
        m_params.setValue("销售送货单价使用客户折扣率", c.discountMode);
        // Row 1 holds an old price and quantity to show what the fill overwrites; row 0 must stay
        // untouched.
        BillDocument bill(GridColumns(db(), "cqsalebill"));
        bill.setRowCount(2);
        bill.setHeader("fcs", c.customer);
        bill.setCell(1, "FPRICE", "old");
        bill.setCell(1, "FQTY", "4");
        const auto outcome = QuickEntryFill(db(), m_params).fillRow(bill, 1, {"7", "P7", "BS", "", "O'Neil 扳手", "10寸"});
        ASSERT_TRUE(outcome);
        EXPECT_EQ(bill.cell(1, "FXINGHAO"), "O'Neil 扳手");
        EXPECT_EQ(bill.cell(1, "FQTY"), "");
        EXPECT_EQ(bill.cell(1, "FPRICE"), c.price);
        // In mode 1 without a customer, the fill ends after the product cells. The old price stays
        // and no next field is given, yet totals changed because the quantity was cleared.
        EXPECT_EQ(outcome->nextField, c.nextField);
        EXPECT_TRUE(outcome->totalsChanged);
        EXPECT_EQ(bill.cell(0, "FXINGHAO"), "");
    }

    // An item that names no product changes nothing.
    BillDocument bill(GridColumns(db(), "cqsalebill"));
    bill.setRowCount(1);
    bill.setCell(0, "FXINGHAO", "手写");
    // fillRow returns an empty result when select() finds no product, and the row keeps its
    // handwritten name.
    EXPECT_FALSE(QuickEntryFill(db(), m_params).fillRow(bill, 0, {"", "", "X", "", "无此产品", ""}));
    EXPECT_EQ(bill.cell(0, "FXINGHAO"), "手写");
}
