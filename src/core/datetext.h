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
    return QDate::fromString(value.toString().left(10), QStringLiteral("yyyy-MM-dd"));
}
