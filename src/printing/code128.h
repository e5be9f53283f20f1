#pragma once

#include <QList>
#include <QString>

// Code 128 (code set B, the printable ASCII characters): the widths of the alternating bars
// and spaces, in modules, from the start code to the stop code.
class Code128
{
public:
    // Empty when the text is empty or holds a character set B cannot carry.
    static QList<int> widths(const QString &text);
};
