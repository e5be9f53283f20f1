/*
 * Checks when BillTypes::save refuses a caption and prefix, what it stores when it accepts them,
 * and what captionFor and visibleTypes then report. The tests rely on types 103 and 1001 already
 * being in the database. SetUp adds a hidden type 500.
 */
#include "bills/billtypes.h"
#include "core/queryhelpers.h"
#include "testkit/testkit.h"

class BillTypesTest : public BackendTest
{
protected:
    // On a skipped backend, SetUp returns before inserting. The hidden type's caption and its
    // prefix BJ must still count as taken when saving.
    void SetUp() override
    {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        InsertRow(db(), "cqStockBillType", {{"FTypeID", 500}, {"FName", "报价单"}, {"FCaptionName", "O'Neil 报价单"}, {"FPrefix", "BJ"},
                                            {"FDescription", ""}, {"FHide", 1}});
    }
};
VORDEX_INSTANTIATE_BACKENDS(BillTypesTest);

TEST_P(BillTypesTest, RefusesInTheDialogsOrder)
{
    using F = BillTypes::Field;
    // The cases follow the order of checks: a blank caption, then a blank prefix, then a caption
    // in use, then a prefix in use. Input is trimmed before each check, and each refusal names the
    // field to focus.
    const struct
    {
        QString caption, prefix;
        QString message;
        F focus;
    } cases[] = {
        {"", "", "必须输入【显示名称】！", F::edcaptionname},
        {"   ", "SH", "必须输入【显示名称】！", F::edcaptionname},
        {"送货单", " ", "必须输入【编号前缀】！", F::edprefix},
        {"对账单", "DZ", "【显示名称】已经使用，请重新输入！", F::edcaptionname},
        {" O'Neil 报价单 ", "SH", "【显示名称】已经使用，请重新输入！", F::edcaptionname},  // a hidden type counts too
        {"送货单", "DZ", "【编号前缀】已经使用，请重新输入！", F::edprefix},
        {"送货单", " BJ ", "【编号前缀】已经使用，请重新输入！", F::edprefix},
    };
    BillTypes types(db());
    const BillType before = *types.find(103);
    // After every refusal, the stored caption, prefix and description of type 103 must still be as
    // they were before the loop.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption.toStdString() + " / " + c.prefix.toStdString());
        const auto refusal = types.save(103, c.caption, c.prefix, "说明");
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->message, c.message);
        EXPECT_EQ(refusal->focus, c.focus);
        const BillType after = *types.find(103);
        EXPECT_EQ(after.FCaptionName, before.FCaptionName);
        EXPECT_EQ(after.FPrefix, before.FPrefix);
        EXPECT_EQ(after.FDescription, before.FDescription);
    }
}

TEST_P(BillTypesTest, SavesTrimmedValues)
{
    BillTypes types(db());
    // Its own caption and prefix are no conflict.
    const BillType own = *types.find(103);
    // An empty optional means the save went through; a type's own caption and prefix do not
    // conflict with themselves.
    EXPECT_FALSE(types.save(103, own.FCaptionName, own.FPrefix, own.FDescription));

    // Each value is trimmed before it is stored, and apostrophes are kept.
    EXPECT_FALSE(types.save(103, " O'Neil 送货单 ", " SH' ", " 客户's 单 "));
    const BillType saved = *types.find(103);
    EXPECT_EQ(saved.FCaptionName, "O'Neil 送货单");
    EXPECT_EQ(saved.FPrefix, "SH'");
    EXPECT_EQ(saved.FDescription, "客户's 单");
    EXPECT_EQ(types.captionFor(103), "O'Neil 送货单");
    // An unknown id gives an empty caption.
    EXPECT_EQ(types.captionFor(999), "");

    // The other type is untouched, and the hidden one is not listed.
    QStringList listed;
    // Hidden type 500 is left out; 103 shows the new values and 1001 is unchanged.
    for (const BillType &t : types.visibleTypes())
        listed.append(QString::number(t.FTypeID) + " " + t.FCaptionName + " " + t.FPrefix);
    EXPECT_EQ(listed, QStringList({"103 O'Neil 送货单 SH'", "1001 对账单 DZ"}));
}
