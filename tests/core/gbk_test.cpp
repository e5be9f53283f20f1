/*
 * Checks that ToGbk and FromGbk carry Chinese text there and back, and that bytes which start no
 * character decode to U+FFFD.
 */
#include "core/gbk.h"
#include "testkit/testkit.h"

TEST(GbkTest, ChineseTextGoesThereAndBack)
{
    const QString text = QStringLiteral("送货单 A4复印纸，单价￥12.50");
    EXPECT_EQ(FromGbk(ToGbk(text)), text);
    EXPECT_EQ(FromGbk(QByteArray("\xB2\xFA\xC6\xB7,M6")), QStringLiteral("产品,M6"));
}

TEST(GbkTest, BytesThatStartNoCharacterBecomeReplacementCharacters)
{
    const struct
    {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"a\x80" "b", QStringLiteral("a\uFFFDb")},      // no character starts with 0x80
        {"\xB2\xFA\xC6", QStringLiteral("产\uFFFD")},   // cut off after a lead byte
        {"", QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FromGbk(c.bytes), c.text) << c.bytes.toHex().toStdString();
}
