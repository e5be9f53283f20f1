/*
 * Tests that each AuxiliaryList table keeps its own numbering and holds each name at most once.
 * They also check that renaming a unit leaves product rows' stored text alone, and that
 * EmployeeEditing requires a non-blank name but accepts repeats. Every test runs once per backend
 * on the seeded shop from MasterDataTest.
 */
#include "masterdata/auxiliarylist.h"
#include "masterdata/employeeediting.h"

#include "core/databaseerror.h"
#include "masterdatafixture.h"

class AuxiliaryListTest : public MasterDataTest
{
};
VORDEX_INSTANTIATE_BACKENDS(AuxiliaryListTest);

TEST_P(AuxiliaryListTest, EachListNumbersOnItsOwnAndHoldsANameOnce)
{
    const AuxiliaryList units(db(), "cqUnit");
    const AuxiliaryList colours(db(), "cqcolor");
    EXPECT_EQ(units.add("个"), 1);
    EXPECT_EQ(units.add("米"), 2);
    EXPECT_EQ(colours.add("个"), 1) << "two lists may hold the same name";
    // A repeated name is not added again, and add returns 0 instead of a key.
    EXPECT_EQ(units.add("个"), 0);
    EXPECT_FALSE(units.rename(2, "个"));
    EXPECT_TRUE(units.rename(2, "米"));
    EXPECT_TRUE(units.rename(2, "公里"));
    units.remove(1);
    // Freed keys are not reused: with key 1 removed and 2 in use, the next add gets 3.
    EXPECT_EQ(units.add("箱"), 3);
    const QList<QPair<qint64, QString>> expected = {{2, "公里"}, {3, "箱"}};
    EXPECT_EQ(units.items(), expected);
    // A table not accepted as an auxiliary list makes the constructor throw DatabaseError.
    EXPECT_THROW(AuxiliaryList(db(), "cq_user"), DatabaseError);
}

TEST_P(AuxiliaryListTest, RenamingAUnitLeavesProductsAsTheyAre)
{
    const AuxiliaryList units(db(), "cqUnit");
    const qint64 id = units.add("个");
    addProduct(1, 1, "螺丝", "M6", {{"FUnit", "个"}});
    ASSERT_TRUE(units.rename(id, "只"));
    EXPECT_EQ(product(1, "FUnit"), "个");
}

TEST_P(AuxiliaryListTest, EmployeesMayShareANameButNeedOne)
{
    const int group = SelectValue(db(), "piperlink", "min(FItemID)", Where("FParentID=0")).toInt();
    const EmployeeEditing editing(db());
    EXPECT_EQ(editing.check({{"fname", " "}}).message, "请输入【姓名】。");
    const qint64 a = editing.save({{"fname", "王五"}, {"fsex", "男"}}, 0, group);
    const qint64 b = editing.save({{"fname", "王五"}, {"fmobile", "139"}}, 0, group);
    EXPECT_NE(a, b);
    EXPECT_EQ(CountRows(db(), "piperlink", "FItemID", Where("FName=?", {"王五"})), 2);
    EXPECT_EQ(editing.load(b).value("fmobile"), "139");
    // The seeded group starts empty, so the two saves get FIndex 1 and 2.
    EXPECT_EQ(SelectValue(db(), "piperlink", "FIndex", Where("FItemID=?", {b})), "2");
}
