#pragma once

#include <QString>

// The longest text a field holds, the same in the windows, the imports and vordex-cli. A line
// of a record or a bill (a name, a code, a unit, a phone number) holds at most kLine
// characters, the size of the old text columns; remarks, descriptions and addresses hold
// kNote. Printing and the lists stay quick with texts of these sizes.
class TextLimits
{
public:
    static constexpr int kLine = 255;
    static constexpr int kNote = 2000;

    // Characters as a reader counts them and a text column holds them: 𠮷 or 😀 is one
    // character, two UTF-16 units.
    static qsizetype characters(const QString &text);
    // The limit of a column of any table, by its name (without regard to case).
    static int maxLength(const QString &column);
    // Empty when text fits its column; otherwise the message naming the caption and the limit,
    // or the control character it holds.
    static QString refusal(const QString &caption, const QString &column, const QString &text);
    // The first control character of text other than tab, line feed and carriage return (NUL
    // among them): no keyboard types one, PostgreSQL and the spreadsheet files cannot hold
    // them; its code, or -1 when there is none.
    static int controlCharacter(const QString &text);
    // "【caption】含有控制字符 U+0000，不能保存，请删除！" for it; empty when text has none.
    static QString controlRefusal(const QString &caption, const QString &text);
};
