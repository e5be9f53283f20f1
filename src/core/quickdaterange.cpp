/*
 * Maps a quick-range choice and today's date to an inclusive first and last day; only LastYear
 * also depends on forReports.
 */
#include "quickdaterange.h"

namespace {

QPair<QDate, QDate> wholeMonth(const QDate &day)
{
    const QDate first(day.year(), day.month(), 1);
    // The next month's first day minus one gives the last day, so February 2024 ends on the 29th.
    return {first, first.addMonths(1).addDays(-1)};
}

} // namespace

QPair<QDate, QDate> QuickDateRange(QuickDate range, const QDate &today, bool forReports)
{
    switch (range) {
    case QuickDate::Today:
        return {today, today};
    case QuickDate::Yesterday:
        return {today.addDays(-1), today.addDays(-1)};
    case QuickDate::TwoDays:
        return {today.addDays(-1), today};
    case QuickDate::ThreeDays:
        return {today.addDays(-2), today};
    case QuickDate::ThisWeek: {
        // dayOfWeek is 1 on Monday, so Friday 2024-03-15 (5) moves back four days to Monday
        // 2024-03-11.
        const QDate monday = today.addDays(1 - today.dayOfWeek());
        return {monday, monday.addDays(6)};
    }
    case QuickDate::ThisMonth:
        return wholeMonth(today);
    case QuickDate::LastMonth:
        return wholeMonth(QDate(today.year(), today.month(), 1).addMonths(-1));
    case QuickDate::ThisYear:
        return {QDate(today.year(), 1, 1), QDate(today.year(), 12, 31)};
    case QuickDate::LastYear:
        if (forReports)
            return wholeMonth(QDate(today.year() - 1, today.month(), 1));
        return {QDate(today.year() - 1, 1, 1), QDate(today.year() - 1, 12, 31)};
    }
    return {today, today};
}
