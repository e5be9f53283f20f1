#include "core/friendhint.h"
#include "core/queryhelpers.h"
#include "testkit/testkit.h"

class FriendHintTest : public BackendTest {};
VORDEX_INSTANTIATE_BACKENDS(FriendHintTest);

TEST_P(FriendHintTest, HintByNumber)
{
    db().exec("delete from cqfriendhint");
    InsertRow(db(), "cqfriendhint", {{"finterid", 1}, {"fhint", "  按 F3 保存单据。 "}});
    InsertRow(db(), "cqfriendhint", {{"finterid", 3}, {"fhint", "按 F12 关闭窗口。"}});
    EXPECT_EQ(HintText(db(), 1), "按 F3 保存单据。");
    EXPECT_EQ(HintText(db(), 0), "");  // drawn now and then: no hint
    EXPECT_EQ(HintText(db(), 2), "");  // a gap in the numbers
    const QString random = RandomHint(db());
    EXPECT_TRUE(random.isEmpty() || random == "按 F3 保存单据。" || random == "按 F12 关闭窗口。") << random.toStdString();
}

TEST_P(FriendHintTest, NoHintsGiveAnEmptyHint)
{
    db().exec("delete from cqfriendhint");
    EXPECT_EQ(RandomHint(db()), "");
}
