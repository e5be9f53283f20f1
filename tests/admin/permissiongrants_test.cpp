/*
 * Tests PermissionGrants against users 2 and 3, which SetUp adds as valid non-admin users. It
 * covers listing a module's items with their granted flags, saving the ticked list, copying one
 * user's grants over another's, refusing all of these for a deleted user, and generating a
 * module's items. A permission number is its module times 100 plus the item, so 100011 is item 11
 * of module 1000. held reads grants back as stored, give writes raw rows, and HasPermission after
 * loginAs checks the logged-in user.
 */
#include "admin/permissiongrants.h"
#include "core/permissions.h"
#include "core/queryhelpers.h"
#include "testkit/testkit.h"

namespace {

class PermissionGrantsTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        for (const auto &[id, name] : {std::pair{2, "张三"}, std::pair{3, "李四"}})
            InsertRow(db(), "cq_user", {{"FUserID", id}, {"FUserName", name}, {"FPassword", ""}, {"FValid", 1}, {"FIfAdmin", 0}});
    }
    PermissionGrants grants() { return PermissionGrants(db()); }
    QList<int> held(qint64 user)
    {
        QList<int> numbers;
        for (const PermissionItem &item : grants().granted(user))
            numbers.append(item.number);
        return numbers;
    }
    void give(qint64 user, const QList<int> &numbers)
    {
        for (int n : numbers)
            InsertRow(db(), "cq_UserPermission", {{"FUserID", user}, {"FPermissionID", n}});
    }
};
VORDEX_INSTANTIATE_BACKENDS(PermissionGrantsTest);

TEST_P(PermissionGrantsTest, UntickingOneItemWithdrawsExactlyThatGrant)
{
    // 110210 belongs to module 1102, outside the items shown below, so it must outlive the grant.
    give(2, {100010, 100011, 110210});
    folder().loginAs("2");
    EXPECT_TRUE(HasPermission(db(), 100011));

    // Node 1000 at level 1 resolves to module 1000 alone, whose items 10 to 13 make the four
    // entries.
    QList<PermissionItem> shown = grants().items(2, grants().modulesOfNode(1000, 1));
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ(shown[0].number, 100010);
    EXPECT_EQ(shown[0].name, "产品资料-查看");
    EXPECT_TRUE(shown[1].granted);
    EXPECT_FALSE(shown[2].granted);
    shown[1].granted = false;  // 编辑 off
    shown[3].granted = true;   // 打印(导出) on
    // grant stores the shown entries as ticked: 100011 is withdrawn, 100013 is added, and 100010
    // and 110210 stay.
    grants().grant(2, shown);

    EXPECT_EQ(held(2), (QList<int>{100010, 100013, 110210}));
    // The next command asks again: no new login needed.
    EXPECT_FALSE(HasPermission(db(), 100011));
    EXPECT_TRUE(HasPermission(db(), 100013));
}

TEST_P(PermissionGrantsTest, ARootShowsTheItemsOfAllItsChildren)
{
    // A root node at level 0 spans all of its child modules; items then lists each module's items
    // ordered by module, then by item.
    const QList<int> modules = grants().modulesOfNode(1, 0);
    EXPECT_TRUE(modules.contains(1000));
    EXPECT_TRUE(modules.contains(1003));
    EXPECT_TRUE(grants().modulesOfNode(1000, 1) == QList<int>{1000});
    const QList<PermissionItem> items = grants().items(2, modules);
    // 基础资料's four modules, each with its four items, in module and item order.
    QList<int> ids;
    for (const PermissionItem &item : items)
        ids.append(item.number);
    QList<int> expected;
    for (int module : {1000, 1003, 1005, 1009})
        for (int item : {10, 11, 12, 13})
            expected.append(module * 100 + item);
    EXPECT_EQ(ids, expected);
    EXPECT_EQ(items.first().moduleId, 1000);
    EXPECT_EQ(items.last().moduleId, 1009);
}

TEST_P(PermissionGrantsTest, CopyingReplacesTheTargetsGrants)
{
    give(2, {100010, 110210});
    give(3, {100310, 100312});
    // After copy(2, 3), user 3's own two grants are gone and user 2 keeps its grants unchanged.
    grants().copy(2, 3);
    EXPECT_EQ(held(3), (QList<int>{100010, 110210}));
    EXPECT_EQ(held(2), (QList<int>{100010, 110210}));
    InsertRow(db(), "cq_user", {{"FUserID", 4}, {"FUserName", "王五"}, {"FPassword", ""}, {"FValid", 1}, {"FIfAdmin", 0}});
    // An empty string means success for copy as it does for grant; any other string is the message
    // to show.
    EXPECT_EQ(grants().copy(4, 3), "");  // a source without grants empties the target
    EXPECT_TRUE(held(3).isEmpty());
}

// A grant or copy made from a window opened before the user was deleted (or racing the
// deletion, which takes the same write lock) stores nothing: no grant outlives its user.
TEST_P(PermissionGrantsTest, GrantsForADeletedUserAreRefusedAndLeaveNoRows)
{
    give(3, {100310});
    QList<PermissionItem> shown = grants().items(2, {1000});
    for (PermissionItem &item : shown)
        item.granted = true;
    // Deleted directly, so shown is a list prepared while the user still existed.
    db().exec("delete from cq_user where FUserID=?", {2});
    const QString gone = "该用户已被删除，权限没有保存。";
    EXPECT_EQ(grants().grant(2, shown), gone);
    EXPECT_EQ(grants().copy(3, 2), gone);
    EXPECT_EQ(grants().copy(2, 3), gone);
    EXPECT_EQ(CountRows(db(), "cq_UserPermission", "FUserID", Where("FUserID=?", {2})), 0);
    // A refused copy from a deleted source leaves the target's grant in place, unlike copying from
    // an existing user with no grants, which empties the target.
    EXPECT_EQ(held(3), QList<int>{100310});
    EXPECT_EQ(grants().grant(3, shown), "");
    // Granting module 1000's four items keeps 100310 from module 1003, so the count is four plus
    // one.
    EXPECT_EQ(held(3).size(), shown.size() + 1);
}

TEST_P(PermissionGrantsTest, GeneratingTwiceLeavesOneSetAndGrantsKeepWorking)
{
    give(2, {100011});
    QList<GeneratedItem> choices = PermissionGrants::generatorDefaults();
    for (GeneratedItem &item : choices)
        item.ticked = true;
    // Index 4 is item 14; the spaces around its text are dropped when the item is named.
    choices[4].text = "  审核 ";  // 14 with a text; 15 … 18 stay without one
    grants().generate(1000, "产品资料", choices);
    // A second run with the same choices must leave one set of items, not a duplicate of each.
    grants().generate(1000, "产品资料", choices);

    const QList<PermissionItem> items = grants().items(2, {1000});
    QStringList texts;
    for (const PermissionItem &item : items)
        texts << QString::number(item.number) + item.name + (item.granted ? "*" : "");
    // Only items 10 to 14 appear, so ticked items without text generate nothing; the * on 100011
    // shows that the earlier grant survived both runs.
    EXPECT_EQ(texts, (QStringList{"100010产品资料-查看", "100011产品资料-编辑*", "100012产品资料-删除", "100013产品资料-打印(导出)",
                                  "100014产品资料-审核"}));
    folder().loginAs("2");
    EXPECT_TRUE(HasPermission(db(), 100011));
}

} // namespace
