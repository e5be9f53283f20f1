/*
 * Tests TextLimits, which gives each column a maximum length by its kind of field and builds the
 * message that refuses a text that is too long or holds control characters. An empty refusal means
 * the text may be saved.
 */
#include "core/textlimits.h"

#include <gtest/gtest.h>

TEST(TextLimits, OneLimitPerKindOfField)
{
    const struct
    {
        const char *column;
        int limit;
    } cases[] = {
        {"FXinghao", 255}, {"fcs", 255}, {"FBianma", 255}, {"ftiaoma", 255}, {"fcsphone", 255},
        {"fmemo", 2000},   {"FMemo20", 2000}, {"fdescription9", 2000}, {"faddress", 2000}, {"FCSADDRESS", 2000},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TextLimits::maxLength(c.column), c.limit) << c.column;
    EXPECT_EQ(TextLimits::refusal("客户名称", "fcs", QString(255, QChar(0x4E2D))), QString());
    EXPECT_EQ(TextLimits::refusal("客户名称", "fcs", QString(256, QChar(0x4E2D))), "【客户名称】最多只能输入 255 个字符，现在有 256 个，请缩短！");
    // Characters outside the basic plane count once, as the reader and the column count them.
    const QString wide = QStringLiteral("𠮷");
    // The character is a surrogate pair in QString, so 255 of them are 510 code units yet still
    // within the 255 limit.
    ASSERT_EQ(wide.size(), 2);
    EXPECT_EQ(TextLimits::refusal("客户名称", "fcs", wide.repeated(255)), QString());
    // 200 wide characters plus 56 others make 256 characters, one over the limit.
    EXPECT_EQ(TextLimits::refusal("客户名称", "fcs", wide.repeated(200) + QString(56, QChar(0x4E2D))),
              "【客户名称】最多只能输入 255 个字符，现在有 256 个，请缩短！");
}

TEST(TextLimits, ControlCharactersAreRefusedButTabsAndLineBreaksKept)
{
    const struct
    {
        QString text;
        const char *refusal;
    } cases[] = {
        {QString("第一行\r\n第二行\t制表"), ""},
        {QString("😀 \u202Eabc"), ""},
        {QString(QChar(0)) + "ab", "【备注】含有控制字符 U+0000，不能保存，请删除！"},
        {QString("a\x01" "b"), "【备注】含有控制字符 U+0001，不能保存，请删除！"},
        {QString("a\x1f"), "【备注】含有控制字符 U+001f，不能保存，请删除！"},
    };
    // Cases that may be saved expect an empty refusal; the others name the offending code point in
    // hex.
    for (const auto &c : cases)
        EXPECT_EQ(TextLimits::refusal("备注", "fmemo", c.text), QString::fromUtf8(c.refusal)) << c.text.toStdString();
}
