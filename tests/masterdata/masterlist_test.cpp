#include "masterdata/masterlist.h"

#include "masterdatafixture.h"

namespace {

QStringList column(const GridTable &table, const QString &field)
{
    QStringList values;
    for (int r = 0; r < table.rowCount(); ++r)
        values.append(table.cell(r, field));
    return values;
}

} // namespace

class MasterListTest : public MasterDataTest
{
protected:
    void SetUp() override
    {
        MasterDataTest::SetUp();
        if (IsSkipped())
            return;
        addProductClass(2, 1, "螺丝类");
        addProduct(1, 1, "不锈钢螺丝", "M6", {{"FBianma", "P-1"}});
        addProduct(2, 1, "不锈钢垫片", "10mm", {{"FName", "50% 镀锌"}});
        addProduct(3, 2, "镀锌螺丝", "M8", {{"FIndex", 0}});
        addProduct(4, 2, "O'Brien 螺丝", "M6", {{"ftiaoma", "6901"}});
        addProduct(5, 2, "隐藏的螺丝", "M6", {{"FHide", 1}});
    }
    MasterList products() { return MasterList(db(), MasterListSource::products()); }
};
VORDEX_INSTANTIATE_BACKENDS(MasterListTest);

TEST_P(MasterListTest, AClassListsItsOwnVisibleProductsInOrder)
{
    const GridTable list = products().classRecords(2);
    EXPECT_EQ(column(list, "FModelID"), QStringList({"3", "4"}));
    // Columns are the grid settings': the first is the key, captions as configured.
    ASSERT_GT(list.columnCount(), 5);
    EXPECT_EQ(list.columns()[0].ffieldname, "FModelID");
    EXPECT_EQ(list.cell(1, "FXinghao"), "O'Brien 螺丝");
    EXPECT_EQ(column(products().classRecords(1), "FModelID"), QStringList({"1", "2"})) << "a major class lists only its own products";
}

TEST_P(MasterListTest, EveryWordMustMatchSomeSearchColumn)
{
    // Text a wildcard would match: "50%" read as a pattern finds "500", "5_" finds "50".
    addProduct(6, 2, "膨胀螺栓", "M10", {{"FName", "500 只装"}});
    struct Case {
        const char *text;
        QStringList ids;
    };
    const Case cases[] = {
        {"螺丝 M6", {"4", "1"}},          // both words, each in any column; hidden left out
        {"  螺丝   m8 ", {"3"}},           // runs of blanks, case of Latin letters ignored
        {"不锈钢 p-1", {"1"}},             // the code column
        {"6901 螺丝", {"4"}},              // the barcode column
        {"o'brien", {"4"}},                // a quote is a character like any other
        {"50%", {"2"}},                    // % and _ match themselves
        {"5_%", {}},
        {"螺丝 垫片", {}},
        {"   ", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(column(products().search(c.text), "FModelID"), c.ids) << c.text;
}

TEST_P(MasterListTest, CustomerSearchLooksInNamesPhonesAndAddresses)
{
    const int cls = customerClass();
    addCustomer(cls, "张记五金", {{"fphone", "0755-8888"}, {"faddress", "深圳宝安"}});
    addCustomer(cls, "张三建材", {{"fphone", "020-1234"}, {"flinkerphone", "13800138000"}});
    addCustomer(cls, "李四五金", {{"fphone", "0755-7777"}});
    addCustomer(cls, "隐藏张", {{"fphone", "0755-1"}, {"FHide", 1}});
    const MasterList customers(db(), MasterListSource::customers());
    EXPECT_EQ(column(customers.search("张 0755"), "fname"), QStringList({"张记五金"}));
    EXPECT_EQ(column(customers.search("张 138"), "fname"), QStringList({"张三建材"}));
    EXPECT_EQ(column(customers.search("五金"), "fname"), QStringList({"张记五金", "李四五金"}));
    // The class row itself is no customer, even when its name matches.
    EXPECT_EQ(customers.search(SelectValue(db(), "picuslink", "FName", Where("FItemID=?", {cls}))).rowCount(), 0);
}

TEST_P(MasterListTest, DeletingTheRecordsOfAClassKeepsTheClassAndOtherClasses)
{
    const int cls = customerClass();
    addCustomer(cls, "甲");
    addCustomer(cls, "乙", {{"FHide", 1}});
    const MasterList customers(db(), MasterListSource::customers());
    EXPECT_EQ(customers.deleteClassRecords(cls), 2);
    EXPECT_EQ(CountRows(db(), "picuslink", "FItemID", Where("FItemID=?", {cls})), 1);
    EXPECT_EQ(products().deleteClassRecords(2), 3);
    EXPECT_EQ(column(products().classRecords(1), "FModelID"), QStringList({"1", "2"}));
}

TEST_P(MasterListTest, MovingAndDeletingOneRecord)
{
    products().moveRecord(1, 2);
    EXPECT_EQ(product(1, "FClassID"), "2");
    // A bill line keeps its own copy of the product.
    InsertRow(db(), "cqsalebill", {{"FInterID", 1}, {"FEntryID", 1}, {"FModelID", 2}, {"fxinghao", "不锈钢垫片"}});
    products().deleteRecord(2);
    EXPECT_EQ(CountRows(db(), "cqproduct", "FModelID", Where("FModelID=?", {2})), 0);
    EXPECT_EQ(SelectValue(db(), "cqsalebill", "fxinghao", Where("FInterID=?", {1})), "不锈钢垫片");
}
