/*
 * Checks, on every backend, the TBases node lists built for class trees: product class roots and
 * children, customer and employee roots, and module roots and children with their icons.
 */
#include "core/classtree.h"
#include "core/queryhelpers.h"
#include "testkit/testkit.h"

class ClassTreeTest : public BackendTest {};
VORDEX_INSTANTIATE_BACKENDS(ClassTreeTest);

namespace {
// Reduces nodes to their FName so a whole ordered list can be compared at once.
QStringList names(const QList<TBases> &nodes)
{
    QStringList out;
    for (const TBases &n : nodes)
        out.append(n.FName);
    return out;
}
} // namespace

TEST_P(ClassTreeTest, ProductClassesInIndexOrderWithoutHiddenOnes)
{
    // Emptying the table first makes these seven rows the only product classes.
    db().exec("delete from cqproductclass");
    const struct
    {
        int id, parent, hide, index;
        const char *name;
    } rows[] = {{1, 0, 0, 2, "五金"}, {2, 0, 0, 1, "电器"}, {3, 0, 1, 0, "隐藏"}, {4, 1, 0, 2, "螺丝"},
                {5, 1, 0, 1, "螺母"}, {6, 2, 0, 1, "开关"}, {7, 1, 1, 3, "停用"}};
    for (const auto &r : rows)
        InsertRow(db(), "cqproductclass", {{"FClassID", r.id}, {"FParentID", r.parent}, {"FHide", r.hide}, {"FIndex", r.index}, {"FName", r.name}});

    // Ids 3 and 7 have FHide 1 and are dropped. Roots sort by FIndex, so 电器 (index 1) comes before
    // 五金 (index 2), and children of 1 give 螺母 (1) before 螺丝 (2).
    const QList<TBases> roots = ProductClassRoots(db());
    EXPECT_EQ(names(roots), QStringList({"电器", "五金"}));
    EXPECT_EQ(roots[1].FClassID, 1);
    EXPECT_EQ(roots[1].TableName, "cqproductclass");
    EXPECT_EQ(roots[1].image, 0);
    const QList<TBases> children = ProductClassChildren(db(), 1);
    EXPECT_EQ(names(children), QStringList({"螺母", "螺丝"}));
    EXPECT_EQ(children[0].FParentID, 1);
    EXPECT_EQ(children[0].image, 21);
    EXPECT_EQ(children[0].selectedImage, 22);
}

TEST_P(ClassTreeTest, CustomerAndEmployeeRootsLeaveMembersOut)
{
    InsertRow(db(), "picuslink", {{"FParentID", 1}, {"FName", "客户甲"}});
    InsertRow(db(), "piperlink", {{"FParentID", 1}, {"FName", "员工甲"}});
    // The count stays 1 although a row with FParentID 1 was just added, so these member rows never
    // show up as roots.
    EXPECT_EQ(CustomerClassRoots(db()).size(), 1);
    EXPECT_EQ(EmployeeGroupRoots(db()).size(), 1);
    EXPECT_EQ(CustomerClassRoots(db())[0].TableName, "picuslink");
}

TEST_P(ClassTreeTest, ModulesCarryTheirOwnIcons)
{
    const QList<TBases> roots = ModuleRoots(db());
    ASSERT_FALSE(roots.isEmpty());
    const QList<TBases> children = ModuleChildren(db(), roots[0].FClassID);
    ASSERT_FALSE(children.isEmpty());
    // A module child's image must equal its FICON1 value, which is compared as text.
    const QString icon = SelectValue(db(), "cq_Module", "FICON1", Where("FModuleID=?", {children[0].FClassID}));
    EXPECT_EQ(QString::number(children[0].image), icon);
    EXPECT_EQ(children[0].FParentID, roots[0].FClassID);
}
