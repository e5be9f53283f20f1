#pragma once

#include <QString>

// Initials of the pinyin syllables of a text, one output character per input
// character (UTF-16 unit): GB2312 level-1 characters give upper-case letters,
// the characters of the code-point table mostly lower-case ones, and anything
// else (Latin letters, digits, blanks, punctuation, unknown characters) is
// copied unchanged. Used for the search codes FCSPYM and FXINGHAOPYM.
QString PinyinInitials(const QString &text);

// Number of entries in the code-point table (characters outside the level-1
// ranges that still have an initial).
int PinyinCodePointTableSize();
