/*
 * Formats a number through NumberFormat with one integer digit and up to 15 optional decimals.
 */
#include "numbertext.h"

#include "core/numberformat.h"

QString NumberText(double value)
{
    return NumberFormat(QStringLiteral("0.###############"), value);
}
