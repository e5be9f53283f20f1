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

    // The limit of a column of any table, by its name (without regard to case).
    static int maxLength(const QString &column);
    // Empty when text fits its column; otherwise the message naming the caption and the limit.
    static QString refusal(const QString &caption, const QString &column, const QString &text);
};
