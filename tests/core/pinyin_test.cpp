/*
 * Checks PinyinInitials. It replaces each Chinese character with the letter of its reading and
 * copies everything else, one output unit per input UTF-16 unit. The cases probe the edges between
 * the GBK code ranges, which give upper-case letters, and a code-point table, which gives mostly
 * lower-case letters. Two further characters have a letter that overrides the dictionary reading.
 */
#include "core/pinyin.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each case carries its own explanation, printed when it fails.
struct InitialsCase {
    const char *input;
    const char *expected;
    const char *what;
};

const InitialsCase kCases[] = {
    {"中国", "ZG", "level-1 characters give upper-case letters"},
    {"A4纸", "A4Z", "letters and digits are kept"},
    {"abc", "abc", "lower-case Latin letters keep their case"},
    {"", "", "empty text"},
    {"张 三", "Z S", "a blank inside a name stays a blank"},
    {"啊", "A", "first code of the A range (B0A1)"},
    {"芭", "B", "first code of the B range (B0C5)"},
    {"盄", "B", "GBK extension cell B140 lies inside the B range"},
    {"褕", "X", "last code of the X range (D188)"},
    {"褖", "t", "D189 follows the X range and is looked up by code point"},
    {"学", "x", "level-1 cell D1A7 is looked up by code point, not given X"},
    {"迅", "x", "D1B8, the last cell before the Y range"},
    {"压", "Y", "first code of the Y range (D1B9)"},
    {"座", "Z", "last code of the Z range (D7F9)"},
    {"亍", "c", "first level-2 cell (D8A1)"},
    {"嗯", "n", "level-2 character read with a syllabic n"},
    {"隹", "z", "level-2 character"},
    {"丨", "s", "override of the dictionary reading gun"},
    {"丶", "d", "override of the dictionary reading zhu"},
    {"竺", "Z", "the code-point table's upper-case letter"},
    {"€", "€", "single-byte GBK character outside every table"},
    {"（", "（", "full-width punctuation is copied"},
    {"😀", "😀", "a surrogate pair is copied unit by unit"},
    {"\xC3\xA9", "\xC3\xA9", "a character GBK lacks is copied"},
    {"上海ABC有限公司 2号", "SHABCYXGS 2H", "mixed text"},
    {"A4纸（80g）丨竺", "A4Z（80g）sZ", "mixed text with both tables"},
};

TEST(PinyinInitials, Cases)
{
    // Besides the text, the length must match the input, so surrogate pairs and characters without
    // a letter keep their two units.
    for (const InitialsCase &c : kCases) {
        const QString input = QString::fromUtf8(c.input);
        const QString result = PinyinInitials(input);
        EXPECT_EQ(result.toStdString(), std::string(c.expected)) << c.what;
        EXPECT_EQ(result.size(), input.size()) << c.what;
    }
}

TEST(PinyinInitials, CodePointTableCoversLevelTwo)
{
    // GB2312 level 2 holds 3,008 characters, plus the cells D189..D1B8.
    const int size = PinyinCodePointTableSize();
    EXPECT_GE(size, 2900);
    EXPECT_LE(size, 3100);
}

} // namespace
