#pragma once

#include <QColor>
#include <QString>

// A colour as the parameters write it: a standard colour name ("clWhite", "clMoneyGreen", …;
// also a plain web name such as "red" or "#ffe0e0"), or a number in blue-green-red order as
// "$00BBGGRR" or in decimal. "clNone", "clDefault", a number with a high byte, an unknown name
// or an empty text give an invalid colour: the caller leaves its own colour.
QColor ColourFromText(const QString &text);
