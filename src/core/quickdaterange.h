#pragma once

#include <QDate>
#include <QPair>

// The date quick-range menu of the lists and reports. Weeks run Monday to Sunday.
enum class QuickDate { Today, Yesterday, TwoDays, ThreeDays, ThisWeek, ThisMonth, LastMonth, ThisYear, LastYear };

// First and last day of a quick range. In the reports "去年" is the same calendar month one year
// earlier; in the bill lists it is the whole previous year.
QPair<QDate, QDate> QuickDateRange(QuickDate range, const QDate &today, bool forReports = false);
