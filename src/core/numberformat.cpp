#include "numberformat.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <charconv>
#include <cstring>

NumberPattern::NumberPattern(const QString &pattern)
{
    const int dot = pattern.indexOf(QLatin1Char('.'));
    const QString integer = dot < 0 ? pattern : pattern.left(dot);
    const QString decimals = dot < 0 ? QString() : pattern.mid(dot + 1);
    m_minIntegerDigits = std::min<int>(integer.count(QLatin1Char('0')), 30);
    m_grouping = integer.contains(QLatin1Char(','));
    m_requiredDecimals = decimals.count(QLatin1Char('0'));
    m_maxDecimals = m_requiredDecimals + decimals.count(QLatin1Char('#'));
    m_requiredDecimals = std::min(m_requiredDecimals, 30);  // nobody prints more digits; keeps the buffers bounded
    m_maxDecimals = std::min(m_maxDecimals, 30);
}

QString NumberPattern::format(double value) const
{
    if (!std::isfinite(value))
        return QString::number(value);

    // The value as written: 15 significant digits and the position of the decimal point.
    char buf[64];
    auto written = std::to_chars(buf, buf + sizeof buf - 1, std::fabs(value), std::chars_format::scientific, 14);
    *written.ptr = '\0';
    // Rounded to 15 digits, the largest numbers carry past the largest double, and nothing
    // could read them back: those have their further digits cut off instead.
    if (std::isinf(std::strtod(buf, nullptr))) {
        written = std::to_chars(buf, buf + sizeof buf - 1, std::fabs(value), std::chars_format::scientific, 16);
        *written.ptr = '\0';
        std::memmove(buf + 16, buf + 18, std::strlen(buf + 18) + 1);  // "d." and 14 decimals kept
    }
    char digits[400];  // room for the digits, a long run of zeros before them, and the carry
    int count = 0;
    const char *s = buf;
    for (; *s && *s != 'e'; ++s)
        if (*s >= '0' && *s <= '9')
            digits[count++] = *s;
    int point = std::atoi(s + 1) + 1;  // digits before the decimal point

    // Round half away from zero at the pattern's last decimal.
    const int keep = point + m_maxDecimals;
    if (keep < 0) {
        digits[0] = '0';
        count = 1;
        point = 1;
    } else if (keep < count) {
        const bool up = digits[keep] >= '5';
        count = keep;
        if (up) {
            int i = keep - 1;
            for (; i >= 0 && digits[i] == '9'; --i)
                digits[i] = '0';
            if (i >= 0) {
                ++digits[i];
            } else {
                std::memmove(digits + 1, digits, count);
                digits[0] = '1';
                ++count;
                ++point;
            }
        }
        if (count == 0) {
            digits[0] = '0';
            count = 1;
            point = 1;
        }
    }

    // Integer digits without leading zeros, padded to the pattern's minimum.
    char integer[400];
    int integerSize = 0;
    for (int i = 0; i < point; ++i) {
        const char c = i < count ? digits[i] : '0';
        if (integerSize == 0 && c == '0')
            continue;
        integer[integerSize++] = c;
    }
    const int pad = std::max(0, m_minIntegerDigits - integerSize);

    // Decimals: zeros below 0.1, the digits, cut at the maximum, trailing zeros dropped down to
    // the required ones.
    char fraction[64];
    int fractionSize = 0;
    for (int i = point; i < 0 && fractionSize < m_maxDecimals; ++i)
        fraction[fractionSize++] = '0';
    for (int i = std::max(point, 0); i < count && fractionSize < m_maxDecimals; ++i)
        fraction[fractionSize++] = digits[i];
    while (fractionSize < m_requiredDecimals)
        fraction[fractionSize++] = '0';
    while (fractionSize > m_requiredDecimals && fraction[fractionSize - 1] == '0')
        --fractionSize;

    const bool nonZero = std::any_of(integer, integer + integerSize, [](char c) { return c != '0'; })
        || std::any_of(fraction, fraction + fractionSize, [](char c) { return c != '0'; });
    char out[512];
    int n = 0;
    if (value < 0 && nonZero)
        out[n++] = '-';
    const int digitsBefore = pad + integerSize;
    for (int i = 0; i < digitsBefore; ++i) {
        if (m_grouping && i > 0 && (digitsBefore - i) % 3 == 0)
            out[n++] = ',';
        out[n++] = i < pad ? '0' : integer[i - pad];
    }
    if (fractionSize > 0) {
        out[n++] = '.';
        std::memcpy(out + n, fraction, fractionSize);
        n += fractionSize;
    }
    return QString::fromLatin1(out, n);
}

QString NumberFormat(const QString &pattern, double value)
{
    return NumberPattern(pattern).format(value);
}

double ReadNumber(const QString &text, bool *ok)
{
    if (ok)
        *ok = false;
    const QString t = text.trimmed();
    const qsizetype n = t.size();
    // The text without sign '+' and separators, for from_chars. Room for the longest text
    // NumberFormat writes (309 integer digits with their 102 group commas, a sign, the point
    // and 30 decimals), so every number the program shows reads back; longer texts are no
    // numbers anybody typed.
    char plain[512];
    int size = 0;
    qsizetype i = 0;
    const auto digitAt = [&](qsizetype at) { return at < n && t[at] >= QLatin1Char('0') && t[at] <= QLatin1Char('9'); };
    if (n == 0 || n >= qsizetype(sizeof plain))
        return 0.0;
    if (t[0] == QLatin1Char('+') || t[0] == QLatin1Char('-')) {
        if (t[0] == QLatin1Char('-'))
            plain[size++] = '-';
        ++i;
    }
    int digits = 0;
    int lead = 0;        // digits before the first ","
    int group = -1;      // digits since the last ","; -1 before any
    for (; i < n; ++i) {
        if (digitAt(i)) {
            plain[size++] = char(t[i].unicode());
            ++digits;
            ++(group < 0 ? lead : group);
        } else if (t[i] == QLatin1Char(',')) {
            if (group < 0 ? lead < 1 || lead > 3 : group != 3)
                return 0.0;
            group = 0;
        } else {
            break;
        }
    }
    if (group >= 0 && group != 3)
        return 0.0;
    if (i < n && t[i] == QLatin1Char('.')) {
        plain[size++] = '.';
        for (++i; digitAt(i); ++i, ++digits)
            plain[size++] = char(t[i].unicode());
    }
    if (digits == 0)
        return 0.0;
    if (i < n && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        plain[size++] = 'e';
        ++i;
        if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
            plain[size++] = char(t[i++].unicode());
        if (!digitAt(i))
            return 0.0;
        for (; digitAt(i); ++i)
            plain[size++] = char(t[i].unicode());
    }
    if (i != n)
        return 0.0;
    double value = 0;
    const auto read = std::from_chars(plain, plain + size, value);
    if (read.ec != std::errc() || read.ptr != plain + size || !std::isfinite(value))
        return 0.0;
    if (ok)
        *ok = true;
    return value;
}
