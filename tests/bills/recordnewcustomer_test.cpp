/*
 * Tests RecordNewCustomer against each backend. A first call adds a customer row to picuslink
 * under a class row (FParentID 0), and later calls for the same name update that row. The tests
 * check which class the row goes under, how its FIndex is derived and which values an update
 * keeps. They also check that a failed call returns false without breaking an enclosing
 * transaction.
 */
#include "bills/recordnewcustomer.h"
#include "core/queryhelpers.h"
#include "testkit/testkit.h"

namespace {

// The apostrophe and the mix of Latin and Chinese text test both the quoting and the FCSPYM
// derivation, which keeps "O'Neil" and turns the two Chinese characters into WJ.
const QString kCustomer = QStringLiteral("O'Neil 五金");

} // namespace

class RecordNewCustomerTest : public BackendTest
{
protected:
    // FParentID<>0 skips class rows, so a class of the same name is never read. When no customer
    // row matches, the result is empty, which the third test relies on. The column may be an
    // aggregate, such as min(FItemID).
    QString field(const QString &column)
    {
        return SelectValue(db(), "picuslink", column, Where("FParentID<>0 and FName=?", {kCustomer}));
    }
};
// Each test runs once per backend.
VORDEX_INSTANTIATE_BACKENDS(RecordNewCustomerTest);

TEST_P(RecordNewCustomerTest, NewCustomerGoesUnderTheFirstClassThenIsUpdated)
{
    // The seeded class is the first (lowest id); a later class holds the highest FIndex.
    InsertRow(db(), "picuslink", {{"FItemID", 50}, {"FParentID", 0}, {"FName", "第二分类"}});
    // This customer sits under class 1 with FIndex 4, and the one on the next line sits under
    // class 50 with FIndex 20. The expected FIndex of 5 is 4 + 1, not 20 + 1, so the number counts
    // within the chosen class only.
    InsertRow(db(), "picuslink", {{"FParentID", 1}, {"FName", "老客户"}, {"FIndex", 4}});
    InsertRow(db(), "picuslink", {{"FParentID", 50}, {"FName", "别类客户"}, {"FIndex", 20}});
    const QString firstClass = SelectValue(db(), "picuslink", "min(FItemID)", Where("FParentID=0"));

    // Arguments after the name, in order: code, address, phone, fax, contact, contact phone.
    ASSERT_TRUE(RecordNewCustomer(db(), kCustomer, "K01", "一号路", "0755-1", "0755-2", "王五", "13900000000"));
    EXPECT_EQ(field("FParentID"), firstClass);
    EXPECT_EQ(field("FIndex"), "5");
    EXPECT_EQ(field("FCSPYM"), "O'Neil WJ");
    EXPECT_EQ(field("fbianma"), "K01");
    EXPECT_EQ(field("faddress"), "一号路");
    EXPECT_EQ(field("fphone"), "0755-1");
    EXPECT_EQ(field("ffax"), "0755-2");
    EXPECT_EQ(field("flinker"), "王五");
    EXPECT_EQ(field("flinkerphone"), "");  // a new customer's contact phone is not kept
    EXPECT_EQ(field("FHide"), "0");

    // The next bill's values replace the stored ones; an empty one leaves what is stored; no second row.
    ASSERT_TRUE(RecordNewCustomer(db(), kCustomer, "K99", "二号路", "0755-3", "", "赵六", "13800000000"));
    EXPECT_EQ(field("faddress"), "二号路");
    EXPECT_EQ(field("fphone"), "0755-3");
    EXPECT_EQ(field("ffax"), "0755-2");
    EXPECT_EQ(field("flinker"), "赵六");
    EXPECT_EQ(field("flinkerphone"), "13800000000");
    EXPECT_EQ(field("fbianma"), "K01");  // the code is not updated
    // The lowest and highest FItemID of the matching customer rows agree only when a single row
    // exists.
    EXPECT_EQ(field("min(FItemID)"), field("max(FItemID)"));

    // A bill naming only the customer blanks nothing.
    ASSERT_TRUE(RecordNewCustomer(db(), kCustomer, "", "", "", "", "", ""));
    EXPECT_EQ(field("faddress"), "二号路");
    EXPECT_EQ(field("fphone"), "0755-3");
    EXPECT_EQ(field("ffax"), "0755-2");
    EXPECT_EQ(field("flinker"), "赵六");
    EXPECT_EQ(field("flinkerphone"), "13800000000");
}

TEST_P(RecordNewCustomerTest, AClassOfTheSameNameIsNoCustomer)
{
    // The class row has the customer's name but FParentID 0, so the call must still create a
    // customer row.
    InsertRow(db(), "picuslink", {{"FParentID", 0}, {"FName", kCustomer}});
    ASSERT_TRUE(RecordNewCustomer(db(), kCustomer, "", "一号路", "", "", "", ""));
    EXPECT_EQ(field("faddress"), "一号路");
}

TEST_P(RecordNewCustomerTest, WithoutACustomerClassNothingIsRecorded)
{
    // With no class row left, there is nothing to attach a customer to.
    db().exec("delete from picuslink");
    EXPECT_FALSE(RecordNewCustomer(db(), kCustomer, "K01", "一号路", "", "", "", ""));
    EXPECT_EQ(field("FName"), "");
}

TEST_P(RecordNewCustomerTest, AFailureLeavesTheSavesTransactionUsable)
{
    // After the rename, every statement on picuslink fails. The rows inserted before and after the
    // failing call must both survive the transaction.
    db().exec("alter table picuslink rename to picuslink_away");
    db().transaction([&] {
        InsertRow(db(), "cqUnit", {{"FName", "箱"}});
        EXPECT_FALSE(RecordNewCustomer(db(), kCustomer, "K01", "一号路", "", "", "", ""));
        InsertRow(db(), "cqUnit", {{"FName", "个"}});
    });
    EXPECT_EQ(SelectValue(db(), "cqUnit", "FName", Where("FName=?", {"箱"})), "箱");
    EXPECT_EQ(SelectValue(db(), "cqUnit", "FName", Where("FName=?", {"个"})), "个");
}
