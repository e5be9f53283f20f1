/*
 * Checks PriceLookup and RecordNewProduct against one product, 螺丝 M6, and the earlier bills that
 * SetUp saves. PriceForLine picks a price according to the price source setting. fill() also
 * applies the customer discount mode and returns the second price and the cost. RecordNewProduct
 * inserts a product only when its name with guige and its code are both unused.
 */
#include "bills/pricelookup.h"
#include "bills/productrecords.h"
#include "billfixture.h"

class PriceLookupTest : public BillFixture
{
protected:
    void SetUp() override
    {
        BillFixture::SetUp();
        if (IsSkipped())
            return;
        // The product holds factory price 10, cost 7, and sale prices 12 and 13. One customer uses
        // sale price 2 with discount 0.9; another has discount 0.
        addProduct(1, "螺丝", "M6", {{"FFactoryPrice", 10}, {"FSalePrice3", 13}, {"FCBPrice", 7}, {"FSalePrice2", 12}});
        InsertRow(db(), "picuslink", {{"FParentID", 1}, {"FName", "O'Neil 五金"}, {"FPRICESTYLE", "销售价2"}, {"FZHEKOU", 0.9}});
        InsertRow(db(), "picuslink", {{"FParentID", 1}, {"FName", "无折扣"}, {"FZHEKOU", 0}});
        saveEarlierBill("客户甲", {{"螺丝", "M6", "", "1", "11"}});
        // Guige "m6" differs only in letter case, yet these lines count for the product. Of them,
        // 9.8 is the price expected as the latest.
        saveEarlierBill("O'Neil 五金", {{"螺丝", "m6", "", "1", "9.5", {{"FPRICE2", "1.2"}}}, {"螺丝", "M6", "", "1", "9.8"}});
        saveEarlierBill("客户乙", {{"螺丝", "M6", "", "1", "0", {{"FPRICE2", "1.5"}}}});  // price 0 lines do not count
    }
    QString price(const char *source, const char *customer)
    {
        params.setValue("填充单据单价来源于", source);
        return PriceLookup(db(), params).PriceForLine("螺丝", "m6", customer);
    }
};
VORDEX_INSTANTIATE_BACKENDS(PriceLookupTest);

TEST_P(PriceLookupTest, Sources)
{
    const struct
    {
        const char *source;
        const char *customer;
        const char *price;
    } cases[] = {
        {"出厂价", "", "10"},
        {"销售价3", "", "13"},
        {"最近该产品售价", "", "9.8"},
        {"最近该客户售价", "客户甲", "11"},
        {"最近该客户售价", "o'neil 五金", "9.8"},
        {"最近该客户售价", "从没买过", ""},
        {"客户关联产品价格", "O'Neil 五金", "12"},
        {"客户关联产品价格", "无折扣", ""},
        {"不存在的来源", "", ""},
    };
    // Customer names and guige match in any letter case. A customer-linked price takes the
    // customer's price style, here sale price 2 = 12. A customer with no style, a customer who
    // never bought, or an unknown source gives an empty price.
    for (const auto &c : cases)
        EXPECT_EQ(price(c.source, c.customer), c.price) << c.source << " / " << c.customer;
    // The second price 1.5 comes from the bill whose price is 0: that bill is left out of the
    // price sources but still supplies the second price.
    EXPECT_EQ(PriceLookup(db(), params).LastSecondPrice("螺丝", "M6"), "1.5");
}

TEST_P(PriceLookupTest, DiscountModes)
{
    params.setValue("填充单据单价来源于", "出厂价");
    const struct
    {
        const char *mode;
        const char *customer;
        const char *price;
        bool ended;
    } cases[] = {
        {"0", "O'Neil 五金", "10", false},
        {"1", "O'Neil 五金", "9", false},
        {"1", "无折扣", "10", false},
        {"1", "没有记录", "10", false},
        {"1", "", "", true},
        {"2", "O'Neil 五金", "", false},
    };
    // Mode 1 applies the discount: 10 × 0.9 = 9. A customer with discount 0 or no record keeps 10.
    // No customer ends the fill with an empty price. Mode 2 leaves the price empty.
    for (const auto &c : cases) {
        params.setValue("销售送货单价使用客户折扣率", c.mode);
        const PriceFill fill = PriceLookup(db(), params).fill("螺丝", "M6", c.customer, true);
        EXPECT_EQ(fill.price, c.price) << c.mode << " " << c.customer;
        EXPECT_EQ(fill.ended, c.ended) << c.mode << " " << c.customer;
        if (!c.ended && QString(c.mode) != "2") {
            EXPECT_EQ(fill.secondPrice, "1.5") << c.mode;
            EXPECT_EQ(fill.cost, "7") << c.mode;
        }
    }
}

TEST_P(PriceLookupTest, RecordNewProductOnlyAddsWhatIsMissing)
{
    EXPECT_FALSE(RecordNewProduct(db(), "", "", "螺丝", "m6", "个"));  // exists in another letter case
    EXPECT_FALSE(RecordNewProduct(db(), "", "", "", "", "个"));
    InsertRow(db(), "cqproduct", {{"FModelID", 9}, {"FXinghao", "别的"}, {"FBianma", "ab-1"}});
    EXPECT_FALSE(RecordNewProduct(db(), "AB-1", "", "新品", "X", "个"));  // the code is taken
    EXPECT_TRUE(RecordNewProduct(db(), "NEW-1", "描述", "中国结", "大号", "个"));
    QSqlQuery q = db().exec("select FModelID, FClassID, FXINGHAOPYM, FUnit, FName, FHide from cqproduct where FXinghao=?", {"中国结"});
    ASSERT_TRUE(q.next());
    // The new product takes id 10, one above the existing 9, goes into class 1, and gets the
    // pinyin initials ZGJ. Its name comes from the description, and it is not hidden.
    EXPECT_EQ(q.value(0).toInt(), 10);
    EXPECT_EQ(q.value(1).toInt(), 1);
    EXPECT_EQ(q.value(2).toString(), "ZGJ");
    EXPECT_EQ(q.value(3).toString(), "个");
    EXPECT_EQ(q.value(4).toString(), "描述");
    EXPECT_EQ(q.value(5).toInt(), 0);

    // With no product class left, nothing is recorded.
    db().exec("delete from cqproductclass");
    EXPECT_FALSE(RecordNewProduct(db(), "", "", "无类", "", ""));
}
