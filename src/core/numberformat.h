#pragma once

#include <QString>

// Renders value with a number pattern such as "#0", "#0.00", "#,##0.000" or "0.00": '0' a
// digit always shown, '#' a digit shown when needed, ',' in the integer part turns on
// thousands grouping. Rounds half away from zero on the decimal value as written (to 15
// significant digits first), so 1.005 with "0.00" gives "1.01" and -2.5 with "#0" gives "-3".
QString NumberFormat(const QString &pattern, double value);

// The same pattern read once, for lists that format many values with it.
class NumberPattern
{
public:
    explicit NumberPattern(const QString &pattern = QStringLiteral("#0.00"));
    QString format(double value) const;

private:
    int m_minIntegerDigits = 0;
    int m_requiredDecimals = 0;
    int m_maxDecimals = 0;
    bool m_grouping = false;
};

// Reads a typed number or a grid cell: trimmed, an optional sign, digits with "," only as a
// thousands separator in groups of three ("1,234.5"; "1,5" is not a number), an optional
// fraction after '.', and an optional decimal exponent ("1e-05", as a 'g' formatted text has
// it). Anything else, and a value too large for a double ("1e999"), is not a number: "inf",
// "nan", hex floats and the like included. *ok is false for an empty or non-numeric text,
// which then reads as 0.
double ReadNumber(const QString &text, bool *ok = nullptr);
