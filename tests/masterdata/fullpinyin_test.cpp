/*
 * Table-driven tests of FullPinyin(text, flags, maxLength). PinyinWholeSyllables writes whole
 * syllables instead of initials, PinyinMarkUnknown writes ? for a character with no reading, and
 * PinyinKeepAllAscii keeps every single-byte character. Letters are upper-cased and the result is
 * cut to maxLength output characters. Each case carries a description printed on failure.
 */
#include "masterdata/fullpinyin.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct FullPinyinCase {
    const char *input;
    int flags;
    int maxLength;
    const char *expected;
    const char *what;
};

// Short aliases keep the table readable; flags combine with bitwise or.
constexpr int W = PinyinWholeSyllables;
constexpr int Q = PinyinMarkUnknown;
constexpr int A = PinyinKeepAllAscii;

// Cuts count output letters, not syllables: 中华人民共和国 at length 5 gives ZHONG.
const FullPinyinCase kCases[] = {
    {"中国", W, 255, "ZHONGGUO", "whole syllables, upper-cased"},
    {"中国", 0, 255, "ZG", "without flag 1 only the first letters"},
    {"上海A-4号", W, 255, "SHANGHAIA4HAO", "letters and digits kept upper-cased, the hyphen dropped"},
    {"abc-1 x", 0, 255, "ABC1X", "blanks and punctuation dropped"},
    {"abc-1 x", A, 255, "ABC-1 X", "flag 4 keeps every single-byte character, letters upper-cased"},
    {"绿女", W, 255, "LVNV", "u-umlaut written v"},
    {"略", W, 255, "LVE", "u-umlaut before e"},
    {"堃", W, 255, "KUN", "GBK character outside GB2312"},
    {"ＡｂＣ１２", 0, 255, "ABC12", "full-width letters and digits"},
    {"Ａ－", 0, 255, "A", "full-width punctuation dropped"},
    {"Ａ－", A, 255, "A-", "full-width punctuation kept with flag 4"},
    {"①⑩⒛⑸", 0, 255, "110205", "circled, stopped and bracketed numerals"},
    {"㈢", 0, 255, "3", "bracketed Chinese numeral"},
    {"ⅳⅫ", 0, 255, "IVXII", "small and capital Roman numerals"},
    {"Ωβθ", 0, 255, "OBTH", "Greek letters, small ones upper-cased"},
    {"★", 0, 255, "", "a symbol without reading gives nothing"},
    {"★", Q, 255, "?", "a symbol without reading gives ? with flag 2"},
    {"钢★管", W | Q, 255, "GANG?GUAN", "flag 2 marks the unknown character in place"},
    {"中华人民共和国", W, 5, "ZHONG", "cut inside a syllable"},
    {"中华人民共和国", 0, 3, "ZHR", "cut of initials"},
    {"中国", W, 0, "", "length 0"},
    {"", W, 255, "", "empty text"},
    {"€", A, 255, "", "a single byte above ASCII is no letter to keep"},
    {"a😀b", W | Q, 255, "A?B", "a character GBK lacks has no reading"},
    {"a😀b", A, 255, "AB", "a character GBK lacks is no single-byte character"},
    {"a?b", Q, 255, "AB", "a typed question mark is punctuation"},
    {"a?b", A, 255, "A?B", "a typed question mark is kept with flag 4"},
};

TEST(FullPinyin, Cases)
{
    for (const FullPinyinCase &c : kCases) {
        const QString result = FullPinyin(QString::fromUtf8(c.input), c.flags, c.maxLength);
        EXPECT_EQ(result.toStdString(), std::string(c.expected)) << c.what << " (" << c.input << ")";
    }
}

TEST(FullPinyin, CustomerNameFillsTheFullColumn)
{
    // 128 characters of two-letter syllables: the customer code stops at 255.
    const QString name = QString(128, QChar(0x6CB3));  // 河 he
    const QString result = FullPinyin(name, PinyinWholeSyllables, 255);
    // 128 syllables of HE make 256 letters, so the cut at 255 leaves a final lone H.
    EXPECT_EQ(result, QString(QStringLiteral("HE")).repeated(128).left(255));
}

} // namespace
