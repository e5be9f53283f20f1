/*
 * Tests ClassStore rules for product classes, customer classes and employee groups: which deletes
 * are refused and with what message, name uniqueness across the class tree, and how new classes
 * get keys and order. The delete methods take a TBases built by node() and return an empty string
 * on success or the refusal message. Rows are set up through fixture helpers and raw SQL, so each
 * obstacle can be removed in turn and the next rule observed.
 */
#include "masterdata/classstore.h"

#include "core/classtree.h"
#include "masterdatafixture.h"

namespace {

// Sets only id, parent and name; every other TBases field keeps its default.
TBases node(int id, int parent, const QString &name)
{
    TBases n;
    n.FClassID = id;
    n.FParentID = parent;
    n.FName = name;
    return n;
}

} // namespace

class ClassStoreTest : public MasterDataTest
{
};
VORDEX_INSTANTIATE_BACKENDS(ClassStoreTest);

TEST_P(ClassStoreTest, ProductClassDeleteRules)
{
    // The seed has the one major class 1.
    const ClassStore classes = ClassStore::products(db());
    addProductClass(2, 1, "螺丝");
    addProductClass(3, 0, "空大类");
    addProductClass(4, 3, "隐藏品");
    addProduct(1, 4, "旧螺丝", "M6", {{"FHide", 1}});

    // Class 1 still has sub-class 2, so the sub-class rule refuses before any product is looked
    // at.
    EXPECT_EQ(classes.deleteProductClass(node(1, 0, "默认分类")), "产品大类【默认分类】下存在产品分类，不能删除此产品大类！");
    // Product 1 has FHide 1 and still blocks the delete.
    EXPECT_EQ(classes.deleteProductClass(node(4, 3, "隐藏品")), "产品分类【隐藏品】下存在产品规格，不能删除此产品分类！")
        << "hidden products count";
    EXPECT_EQ(classes.deleteProductClass(node(3, 0, "空大类")), "产品大类【空大类】下存在产品分类，不能删除此产品大类！")
        << "sub-classes count even without products";
    // Class 2 has neither products nor sub-classes, since product 1 sits in class 4.
    EXPECT_EQ(classes.deleteProductClass(node(2, 1, "螺丝")), "");
    // With products gone, class 4 is empty and then class 3 holds nothing, so both deletes pass in
    // this order.
    db().exec("delete from cqproduct");
    EXPECT_EQ(classes.deleteProductClass(node(4, 3, "隐藏品")), "");
    EXPECT_EQ(classes.deleteProductClass(node(3, 0, "空大类")), "");
    // The last major class stays, except from the product picker.
    EXPECT_EQ(classes.deleteProductClass(node(1, 0, "默认分类")), "产品大类必须至少有一个，不能删除最后一个产品大类！");
    EXPECT_EQ(CountRows(db(), "cqproductclass", "FClassID"), 1);
    // With the second argument false the last-major-class guard is skipped and the table ends with
    // no rows.
    EXPECT_EQ(classes.deleteProductClass(node(1, 0, "默认分类"), false), "");
    EXPECT_EQ(CountRows(db(), "cqproductclass", "FClassID"), 0);
}

TEST_P(ClassStoreTest, SubClassNamesAreUniqueAcrossMajorClasses)
{
    const ClassStore classes = ClassStore::products(db());
    const qint64 tools = classes.add("工具", 0);
    ASSERT_NE(tools, 0);
    // Names are unique among major classes too; the refusal returns 0.
    EXPECT_EQ(classes.add("工具", 0), 0) << "two major classes";
    const qint64 screws = classes.add("螺丝", 1);
    EXPECT_NE(screws, 0);
    EXPECT_EQ(classes.add("螺丝", tools), 0) << "a sub-class name under another major class";
    EXPECT_NE(classes.add("工具", 1), 0) << "a sub-class may share a major class's name";
    // The quote and percent sign are stored as plain text.
    EXPECT_NE(classes.add("O'Neil 50%", tools), 0);
    EXPECT_TRUE(classes.nameTaken("O'Neil 50%", true));
    // The lookup compares literally: if _ and % were wildcards, "5_%" would match "50%".
    EXPECT_FALSE(classes.nameTaken("O'Neil 5_%", true));
    // Editing: its own name is no collision; a move to another major class keeps the rule.
    EXPECT_TRUE(classes.renameAndMove(screws, "螺丝", tools));
    EXPECT_EQ(SelectValue(db(), "cqproductclass", "FParentID", Where("FClassID=?", {screws})).toLongLong(), tools);
    // Refused even though the target is major class 1, because "O'Neil 50%" is already used by a
    // sub-class elsewhere.
    EXPECT_FALSE(classes.renameAndMove(screws, "O'Neil 50%", 1));
    // Class 1's seeded name is "默认分类", and tools is a major class too.
    EXPECT_FALSE(classes.rename(tools, "默认分类"));
    EXPECT_TRUE(classes.rename(tools, "五金工具"));
}

TEST_P(ClassStoreTest, NewClassesTakeTheNextKeyAndOrderAmongSiblings)
{
    const ClassStore classes = ClassStore::products(db());
    addProductClass(7, 1, "甲");
    const qint64 sub = classes.add("乙", 1);
    // The key is one past the largest FClassID (7 gives 8), and FIndex follows the siblings under
    // class 1, giving 8 as well.
    EXPECT_EQ(sub, 8);
    EXPECT_EQ(SelectValue(db(), "cqproductclass", "FIndex", Where("FClassID=?", {sub})).toInt(), 8);
    const qint64 major = classes.add("丙", 0);
    // A new major class orders after the seeded major class and gets 2.
    EXPECT_EQ(SelectValue(db(), "cqproductclass", "FIndex", Where("FClassID=?", {major})).toInt(), 2);
}

TEST_P(ClassStoreTest, CustomerClassDeleteRules)
{
    const ClassStore classes = ClassStore::customers(db());
    const int first = customerClass();
    const qint64 second = classes.add("批发客户", 0);
    EXPECT_EQ(classes.add("批发客户", 0), 0);
    // A hidden customer still blocks deleting its class.
    addCustomer(int(second), "隐藏客户", {{"FHide", 1}});
    EXPECT_EQ(classes.deleteCustomerClass(node(int(second), 0, "批发客户")), "客户分类【批发客户】下存在客户名单，不能删除此客户分类！");
    // Class rows have FParentID 0, so this removes only customers.
    db().exec("delete from picuslink where FParentID<>0");
    EXPECT_EQ(classes.deleteCustomerClass(node(int(second), 0, "批发客户")), "");
    // The second class is gone, so first is the last customer class and must stay.
    EXPECT_EQ(classes.deleteCustomerClass(node(first, 0, "默认客户分类")), "客户分类必须至少有一个，不能删除最后一个客户分类！");
    // A class and a customer may share a name.
    addCustomer(first, "批发客户");
    EXPECT_NE(classes.add("批发客户", 0), 0);
}

TEST_P(ClassStoreTest, TheLastEmptyEmployeeGroupMayGo)
{
    const ClassStore groups = ClassStore::employees(db());
    const int group = SelectValue(db(), "piperlink", "min(FItemID)", Where("FParentID=0")).toInt();
    // One employee row in the group blocks deleting it.
    InsertRow(db(), "piperlink", {{"FParentID", group}, {"FName", "王五"}});
    EXPECT_EQ(groups.deleteEmployeeGroup(node(group, 0, "默认分组")), "联系人分类【默认分组】下存在联系人名单，不能删除此联系人分类！");
    db().exec("delete from piperlink where FParentID<>0");
    EXPECT_EQ(groups.deleteEmployeeGroup(node(group, 0, "默认分组")), "");
    // Unlike product and customer classes, the last employee group may be deleted once it is
    // empty.
    EXPECT_EQ(CountRows(db(), "piperlink", "FItemID"), 0);
}
