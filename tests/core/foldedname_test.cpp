#include "core/foldedname.h"

#include <gtest/gtest.h>

TEST(FoldedName, LookAlikeNamesAreOneNameOthersStayApart)
{
    const struct
    {
        const char *a, *b;
        bool same;
    } cases[] = {
        {"Boss", "boss", true},
        {"Boss", "ＢＯＳＳ", true},         // full-width letters
        {"Boss", "  BOSS ", true},          // surrounding blanks
        {"张 三", "张　三", true},          // ideographic space
        {"张 三", "张  三", true},          // a doubled blank
        {"Straße", "STRASSE", true},        // ß folds to ss
        {"ﬁle", "FILE", true},              // the fi ligature
        {"Alı", "ALI", true},               // dotless ı
        {"İnci", "inci", true},             // dotted İ
        {"①号", "1号", true},
        {"Émile", "émile", true},
        {"Émile", "Emile", false},          // E without accent is another letter
        {"张三", "张三丰", false},
        {"bоss", "boss", false},            // Cyrillic о: not folded, another script
    };
    for (const auto &c : cases)
        EXPECT_EQ(SameName(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.same) << c.a << " / " << c.b;
}

TEST(FoldedName, HiddenCharactersAreFoundByTheirCode)
{
    const struct
    {
        QString name;
        int code;
    } cases[] = {
        {QStringLiteral("张三"), -1},
        {QStringLiteral("Boss 2 号"), -1},
        {QString::fromUtf8("店员😀"), -1},                     // a character outside the basic plane
        {QStringLiteral("Bo\tss"), 0x09},
        {QStringLiteral("Bo\nss"), 0x0A},
        {QStringLiteral("Bo\rss"), 0x0D},
        {QStringLiteral("Bo") + QChar(0x200B) + "ss", 0x200B}, // zero-width space
        {QStringLiteral("Bo") + QChar(0x200D) + "ss", 0x200D}, // zero-width joiner
        {QStringLiteral("Boss") + QChar(0x200E), 0x200E},      // left-to-right mark
        {QChar(0x202E) + QStringLiteral("ssoB"), 0x202E},      // right-to-left override
        {QChar(0xFEFF) + QStringLiteral("Boss"), 0xFEFF},      // byte order mark
        {QStringLiteral("Bo") + QChar(0x2028) + "ss", 0x2028}, // line separator
        {QStringLiteral("Bo") + QChar(0xD800) + "ss", 0xD800}, // half of a character
        {QStringLiteral("Boss") + QString::fromUcs4(U"\U000E0001"), 0xE0001},  // a tag, outside the basic plane
    };
    for (const auto &c : cases)
        EXPECT_EQ(HiddenNameCharacter(c.name), c.code) << c.name.toStdString();
    EXPECT_EQ(HiddenNameCharacterRefusal("用户名称", QStringLiteral("Bo") + QChar(0x200B) + "ss"),
              "【用户名称】不能含有制表符、换行或看不见的字符（U+200B），请重新输入！");
    EXPECT_EQ(HiddenNameCharacterRefusal("用户名称", "Boss"), "");
}
