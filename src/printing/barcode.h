#pragma once

#include "reporttemplate.h"

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

// Bars and QR codes on a printout, encoded by Zint: Code 128 for bill numbers, EAN-13 for
// goods, a QR code for anything a customer's phone should read (any text, Chinese too, as
// UTF-8).
class Barcode
{
public:
    // Paints the symbol of a text across a box (a QR code square in its middle), with the
    // quiet zones the readers need. False, and nothing painted, when the text is empty or
    // the symbology cannot carry it (Chinese in Code 128, a wrong EAN-13 check digit).
    static bool draw(QPainter &painter, const QRectF &box, BarcodeType type, const QString &text, const QColor &colour);
};
