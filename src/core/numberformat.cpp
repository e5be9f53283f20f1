#include "numberformat.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <charconv>

namespace {

struct Pattern
{
    int minIntegerDigits = 0;
    int requiredDecimals = 0;
    int maxDecimals = 0;
    bool grouping = false;
};

Pattern parse(const QString &pattern)
{
    Pattern p;
    const int dot = pattern.indexOf(QLatin1Char('.'));
    const QString integer = dot < 0 ? pattern : pattern.left(dot);
    const QString decimals = dot < 0 ? QString() : pattern.mid(dot + 1);
    p.minIntegerDigits = integer.count(QLatin1Char('0'));
    p.grouping = integer.contains(QLatin1Char(','));
    p.requiredDecimals = decimals.count(QLatin1Char('0'));
    p.maxDecimals = p.requiredDecimals + decimals.count(QLatin1Char('#'));
    return p;
}

} // namespace

QString NumberFormat(const QString &pattern, double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    const Pattern p = parse(pattern);

    // The value as written: 15 significant digits and the position of the decimal point.
    char buf[64];
    const auto written = std::to_chars(buf, buf + sizeof buf - 1, std::fabs(value), std::chars_format::scientific, 14);
    *written.ptr = '\0';
    QByteArray digits;
    const char *s = buf;
    for (; *s && *s != 'e'; ++s)
        if (*s >= '0' && *s <= '9')
            digits.append(*s);
    int point = std::atoi(s + 1) + 1;  // digits before the decimal point

    // Round half away from zero at maxDecimals.
    const int keep = point + p.maxDecimals;
    if (keep < 0) {
        digits = "0";
        point = 1;
    } else if (keep < digits.size()) {
        const bool up = digits[keep] >= '5';
        digits.truncate(keep);
        if (up) {
            int i = keep - 1;
            for (; i >= 0 && digits[i] == '9'; --i)
                digits[i] = '0';
            if (i >= 0) {
                digits[i] = digits[i] + 1;
            } else {
                digits.prepend('1');
                ++point;
            }
        }
        if (digits.isEmpty()) {
            digits = "0";
            point = 1;
        }
    }

    QString integer;
    QString fraction;
    for (int i = 0; i < point; ++i)
        integer.append(QLatin1Char(i < digits.size() ? digits[i] : '0'));
    for (int i = 0; i < -point; ++i)
        fraction.append(QLatin1Char('0'));  // leading zeros of a value below 0.1
    for (int i = std::max(point, 0); i < digits.size(); ++i)
        fraction.append(QLatin1Char(digits[i]));
    fraction = fraction.left(p.maxDecimals);
    while (fraction.size() < p.requiredDecimals)
        fraction.append(QLatin1Char('0'));
    while (fraction.size() > p.requiredDecimals && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);

    while (integer.startsWith(QLatin1Char('0')))
        integer.remove(0, 1);
    while (integer.size() < p.minIntegerDigits)
        integer.prepend(QLatin1Char('0'));
    if (p.grouping)
        for (int i = integer.size() - 3; i > 0; i -= 3)
            integer.insert(i, QLatin1Char(','));

    QString out = integer;
    if (!fraction.isEmpty())
        out += QLatin1Char('.') + fraction;
    const bool nonZero = std::any_of(out.begin(), out.end(), [](QChar c) { return c >= QLatin1Char('1') && c <= QLatin1Char('9'); });
    if (value < 0 && nonZero)
        out.prepend(QLatin1Char('-'));
    return out;
}

double ReadNumber(const QString &text, bool *ok)
{
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    bool good = false;
    const double v = t.isEmpty() ? 0.0 : t.toDouble(&good);
    if (ok)
        *ok = good;
    return good ? v : 0.0;
}
