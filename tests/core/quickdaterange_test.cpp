/*
 * Checks QuickDateRange, which turns a quick choice and a given today into the first and last day
 * of a range. Passing today in keeps every expected date fixed.
 */
#include "core/quickdaterange.h"

#include <gtest/gtest.h>

// TwoDays covers yesterday and today, and ThreeDays covers today and the two days before it. Weeks
// run Monday to Sunday and include days after today, as the Monday case shows. Months and years
// are whole, and a leap February ends on the 29th. With forReports set, LastYear gives today's
// month one year earlier rather than the whole year.
TEST(QuickDateRange, Ranges)
{
    const struct
    {
        QuickDate range;
        QDate today;
        bool forReports;
        QDate first, last;
    } cases[] = {
        {QuickDate::Today, {2025, 3, 15}, false, {2025, 3, 15}, {2025, 3, 15}},
        {QuickDate::Yesterday, {2025, 3, 1}, false, {2025, 2, 28}, {2025, 2, 28}},
        {QuickDate::TwoDays, {2025, 1, 1}, false, {2024, 12, 31}, {2025, 1, 1}},
        {QuickDate::ThreeDays, {2025, 3, 15}, false, {2025, 3, 13}, {2025, 3, 15}},
        {QuickDate::ThisWeek, {2025, 3, 16}, false, {2025, 3, 10}, {2025, 3, 16}},  // a Sunday
        {QuickDate::ThisWeek, {2025, 3, 10}, false, {2025, 3, 10}, {2025, 3, 16}},  // a Monday
        {QuickDate::ThisMonth, {2024, 2, 10}, false, {2024, 2, 1}, {2024, 2, 29}},
        {QuickDate::LastMonth, {2025, 3, 31}, false, {2025, 2, 1}, {2025, 2, 28}},
        {QuickDate::LastMonth, {2025, 1, 15}, false, {2024, 12, 1}, {2024, 12, 31}},
        {QuickDate::ThisYear, {2025, 6, 1}, false, {2025, 1, 1}, {2025, 12, 31}},
        {QuickDate::LastYear, {2025, 3, 15}, false, {2024, 1, 1}, {2024, 12, 31}},
        {QuickDate::LastYear, {2025, 3, 15}, true, {2024, 3, 1}, {2024, 3, 31}},
        {QuickDate::LastYear, {2025, 2, 10}, true, {2024, 2, 1}, {2024, 2, 29}},
    };
    for (const auto &c : cases) {
        const auto r = QuickDateRange(c.range, c.today, c.forReports);
        EXPECT_EQ(r.first, c.first) << int(c.range) << " " << c.today.toString().toStdString();
        EXPECT_EQ(r.second, c.last) << int(c.range) << " " << c.today.toString().toStdString();
    }
}
