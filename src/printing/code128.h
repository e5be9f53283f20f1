#pragma once

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>

class QPainter;

// Code 128 (code set B, the printable ASCII characters): the widths of the alternating bars
// and spaces, in modules, from the start code to the stop code.
class Code128
{
public:
    // Empty when the text is empty or holds a character set B cannot carry.
    static QList<int> widths(const QString &text);
    // Paints the bars of a text across a box, with a quiet zone of ten modules on either side;
    // nothing for a text it cannot carry.
    static void draw(QPainter &painter, const QRectF &box, const QString &text, const QColor &colour);
};
