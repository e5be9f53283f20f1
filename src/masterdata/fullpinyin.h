#pragma once

#include <QString>

// What FullPinyin puts out beyond the initials of the Chinese characters.
enum FullPinyinFlag : int {
    PinyinWholeSyllables = 1,  // the whole syllable of each character, not its first letter
    PinyinMarkUnknown = 2,     // "?" for a double-byte character without a reading
    PinyinKeepAllAscii = 4,    // every single-byte character, not only letters and digits
};

// The pinyin of a text read through the GBK code page: Chinese characters give their
// Mandarin syllable (or its first letter) in capitals, letters and digits (also full width)
// are kept upper-cased, circled and Roman numerals give digits and Roman letters, Greek
// letters their Latin counterparts. The result is cut to maxLength characters. The customer
// window stores FullPinyin(name, PinyinWholeSyllables, 255) as FQUANPIN.
QString FullPinyin(const QString &text, int flags, int maxLength);
