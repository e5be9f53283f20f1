#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

// Dates shown or stored as text always read yyyy-MM-dd, whatever the machine's locale says;
// date-and-time texts yyyy-MM-dd HH:mm:ss.
inline QString DateText(const QDate &date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }
inline QString DateTimeText(const QDateTime &when) { return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// A date column as read from either database (SQLite gives text, PostgreSQL a date).
inline QDate DateFromValue(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    // Stored as "yyyy-MM-dd…": read the digits directly, the general parser is slow for lists.
    const QString text = value.toString();
    if (text.size() < 10 || text[4] != QLatin1Char('-') || text[7] != QLatin1Char('-'))
        return {};
    auto number = [&](int from, int length) {
        int n = 0;
        for (int i = from; i < from + length; ++i) {
            if (!text[i].isDigit())
                return -1;
            n = n * 10 + text[i].digitValue();
        }
        return n;
    };
    return QDate(number(0, 4), number(5, 2), number(8, 2));
}
