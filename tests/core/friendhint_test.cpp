#include "core/friendhint.h"
#include "core/queryhelpers.h"
#include "testkit/testkit.h"

#include <QSet>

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
}

TEST_P(FriendHintTest, RandomHintDrawsEveryNumberFromZeroToTheCount)
{
    // Three hints: the numbers 0 … 3 are drawn, 0 and the gap at 3 give no hint, and hint 4 lies
    // beyond the count and never shows.
    db().exec("delete from cqfriendhint");
    InsertRow(db(), "cqfriendhint", {{"finterid", 1}, {"fhint", "按 F3 保存单据。"}});
    InsertRow(db(), "cqfriendhint", {{"finterid", 2}, {"fhint", "按 F12 关闭窗口。"}});
    InsertRow(db(), "cqfriendhint", {{"finterid", 4}, {"fhint", "按 F8 打印单据。"}});
    QSet<QString> seen;
    for (int i = 0; i < 400; ++i)  // missing one of the three outcomes has odds below 10^-49
        seen.insert(RandomHint(db()));
    EXPECT_EQ(seen, QSet<QString>({"", "按 F3 保存单据。", "按 F12 关闭窗口。"}));
}

TEST_P(FriendHintTest, NoHintsGiveAnEmptyHint)
{
    db().exec("delete from cqfriendhint");
    EXPECT_EQ(RandomHint(db()), "");
}
