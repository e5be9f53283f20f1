/*
 * Runs a table of installed Chinese-capable families and desktop fonts through ChineseFont::choose
 * and checks the family it picks.
 */
#include "core/chinesefont.h"

#include <gtest/gtest.h>

TEST(ChineseFontTest, PrefersTheSharpSmallFontsThenTheDesktopsThenAnyChineseOne)
{
    struct Case
    {
        QStringList chinese;
        QString desktop;
        QString expected;
    };
    // A preferred family beats the desktop's font, so UMing on the desktop still yields Noto.
    // Lower-case input comes back in the canonical spelling, and an empty list gives an empty
    // name.
    const Case cases[] = {
        {{"AR PL UMing CN", "Noto Sans CJK SC", "WenQuanYi Micro Hei"}, "Noto Sans CJK SC", "WenQuanYi Micro Hei"},
        {{"AR PL UMing CN", "Noto Sans CJK SC"}, "AR PL UMing CN", "Noto Sans CJK SC"},
        {{"wenquanyi micro hei"}, "DejaVu Sans", "WenQuanYi Micro Hei"},
        // The desktop's font wins over the first in the list when it writes Chinese.
        {{"AR PL UMing CN", "Source Han Sans SC"}, "Source Han Sans SC", "Source Han Sans SC"},
        {{"AR PL UMing CN", "Source Han Sans SC"}, "DejaVu Sans", "AR PL UMing CN"},
        {{}, "DejaVu Sans", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ChineseFont::choose(c.chinese, c.desktop), c.expected) << c.chinese.join(", ").toStdString();
}
