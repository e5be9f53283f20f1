/*
 * Tests the bulk refresh functions that rewrite pinyin columns. RefreshCustomerPinyin fills FCSPYM
 * and FQUANPIN for customer rows. RefreshProductPinyin fills FXINGHAOPYM from the trimmed product
 * name and returns how many rows it changed. Rows whose name is empty, blank or null keep their
 * old value.
 */
#include "masterdata/pinyinrefresh.h"
#include "core/queryhelpers.h"
#include "testkit/testkit.h"

class PinyinRefreshTest : public BackendTest
{
protected:
    QString customerValue(const QString &name, const QString &column)
    {
        // FParentID<>0 skips class rows, which share the table with customers.
        return SelectValue(db(), "picuslink", column, Where("FParentID<>0 and FName=?", {name}));
    }
};
VORDEX_INSTANTIATE_BACKENDS(PinyinRefreshTest);

TEST_P(PinyinRefreshTest, CustomersGetInitialsAndFullPinyin)
{
    // The "old" values must be overwritten by the refresh.
    InsertRow(db(), "picuslink", {{"FParentID", 1}, {"FName", "华联超市-2店"}, {"FCSPYM", "old"}, {"FQUANPIN", "old"}});
    InsertRow(db(), "picuslink", {{"FParentID", 1}, {"FName", "O'Neil 五金"}});
    InsertRow(db(), "picuslink", {{"FParentID", 1}, {"FName", "  "}, {"FCSPYM", "keep"}});

    RefreshCustomerPinyin(db());

    EXPECT_EQ(customerValue("华联超市-2店", "FCSPYM"), "HLCS-2D");
    EXPECT_EQ(customerValue("华联超市-2店", "FQUANPIN"), "HUALIANCHAOSHI2DIAN");
    // Latin text is kept as typed in the initials column, quote and blank included, while the full
    // pinyin drops both and upper-cases.
    EXPECT_EQ(customerValue("O'Neil 五金", "FCSPYM"), "O'Neil WJ");
    EXPECT_EQ(customerValue("O'Neil 五金", "FQUANPIN"), "ONEILWUJIN");
    EXPECT_EQ(customerValue("  ", "FCSPYM"), "keep");
    // The class row is no customer.
    EXPECT_EQ(SelectValue(db(), "picuslink", "FQUANPIN", Where("FItemID=1")), "");
}

TEST_P(PinyinRefreshTest, ProductsGetInitialsOfTheirTrimmedName)
{
    struct Case {
        QVariant name;
        const char *pinyin;  // after the refresh; "keep" where the row is left alone
    };
    // A null QString variant, so FXinghao is stored as SQL NULL.
    const QVariant null(QMetaType::fromType<QString>());
    const Case cases[] = {
        {"不锈钢螺丝", "BXGLS"}, {"A4纸", "A4Z"}, {" 螺丝 ", "LS"}, {"", "keep"}, {"  ", "keep"}, {null, "keep"},
    };
    int id = 0;
    for (const Case &c : cases)
        InsertRow(db(), "cqproduct", {{"FModelID", ++id}, {"FClassID", 1}, {"FXinghao", c.name}, {"FGuige", "M6"}, {"FXINGHAOPYM", "keep"}});

    // Only the three non-blank names count, and the trimmed " 螺丝 " gives LS.
    EXPECT_EQ(RefreshProductPinyin(db()), 3);

    id = 0;
    for (const Case &c : cases)
        EXPECT_EQ(SelectValue(db(), "cqproduct", "FXINGHAOPYM", Where("FModelID=?", {++id})), c.pinyin) << c.name.toString().toStdString();
}
