/*
 * Decides whether a number format code or a built-in format id shows a number, date, time or
 * date-time, and turns a stored serial number into the text for that kind. FormatCodeKind scans
 * the code once. It skips quoted text, escaped and padding characters, and bracketed sections, and
 * it decides whether 'm' means months or minutes only after the whole scan. CellNumberText then
 * uses the kind to pick one of three fixed layouts.
 */
#include "cellformat.h"

#include "spreadsheet/numbertext.h"

#include <QDate>
#include <QStringView>
#include <algorithm>
#include <cmath>

CellKind FormatCodeKind(const QString &code)
{
    bool date = false;
    bool time = false;
    bool month = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i).toLower();
        if (c == QLatin1Char('"')) {
            // Jumps to the closing quote, which the loop's ++i then steps past; an unclosed quote
            // ends the scan.
            i = code.indexOf(QLatin1Char('"'), i + 1);
            if (i < 0)
                break;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            // A backslash, '_' or '*' takes the next character as its argument, so that character
            // is skipped and never counts as a date or time letter.
            ++i;
        } else if (c == QLatin1Char('[')) {
            const qsizetype end = code.indexOf(QLatin1Char(']'), i);
            const QString inside = code.mid(i + 1, end < 0 ? -1 : end - i - 1).toLower();
            // A bracket counts as time only when every letter in it is the same one of h, m or s,
            // as in "[hh]" or "[mm]"; "[red]" or "[$-804]" count for nothing.
            if (!inside.isEmpty() && std::all_of(inside.begin(), inside.end(), [&](QChar x) { return x == inside.at(0); })
                && QStringView(u"hms").contains(inside.at(0)))
                time = true;
            if (end < 0)
                break;
            i = end;
        } else if (c == QLatin1Char('y') || c == QLatin1Char('d')) {
            date = true;
        } else if (c == QLatin1Char('h') || c == QLatin1Char('s')) {
            time = true;
        } else if (c == QLatin1Char('m')) {
            month = true;
        }
    }
    if (month && !time)
        date = true;  // "mmm-yy"; with hours or seconds "mm" counts minutes
    // For example, "yyyy-mm-dd hh:mm" sets both date and time and gives DateTime, while "0.00"
    // sets neither and gives Number.
    return date && time ? CellKind::DateTime : date ? CellKind::Date : time ? CellKind::Time : CellKind::Number;
}

CellKind BuiltInFormatKind(int id)
{
    // Ids not listed here, including any out of range, fall through to Number unless they are 22.
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || id == 36 || (id >= 50 && id <= 54) || id == 57 || id == 58)
        return CellKind::Date;
    if ((id >= 18 && id <= 21) || (id >= 32 && id <= 35) || (id >= 45 && id <= 47) || id == 55 || id == 56)
        return CellKind::Time;
    return id == 22 ? CellKind::DateTime : CellKind::Number;
}

QString CellNumberText(double value, CellKind kind, bool date1904)
{
    // Past year 9999 no date exists; Excel shows such a number as ####, we keep the number.
    if (kind == CellKind::Number || !std::isfinite(value) || value < 0 || value >= 2958466)
        return NumberText(value);
    // Rounding to whole seconds first means a value just below midnight becomes the next day at
    // 00:00:00. For example, 45000.5 gives 3888043200 seconds: day 45000 and 43200 seconds, which
    // is 12:00:00.
    const qint64 seconds = qRound64(value * 86400.0);
    const QDate day = (date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30)).addDays(seconds / 86400);
    const QString time = QTime(0, 0).addSecs(int(seconds % 86400)).toString(QStringLiteral("HH:mm:ss"));
    switch (kind) {
    case CellKind::Date:
        return day.toString(QStringLiteral("yyyy-MM-dd"));
    case CellKind::Time:
        return time;
    default:
        // Reached only for DateTime, because Number returned above.
        return day.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + time;
    }
}
