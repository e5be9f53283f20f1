/*
 * Checks AmountInCapitals on chosen amounts, and the column totals that UpdateTotals and
 * ColumnTotal take from the bill and parameters of BillFixture.
 */
#include "bills/billtotals.h"
#include "billfixture.h"

#include <gtest/gtest.h>

TEST(AmountInCapitals, Examples)
{
    // The cases cover zeros inside and between groups, amounts with only jiao or fen, zero, a
    // negative prefix and the largest amount below 10^13. An amount of 10^13 gives an empty
    // string.
    const struct
    {
        double value;
        const char *text;
    } cases[] = {
        {1, "壹元整"},
        {100, "壹佰元整"},
        {1005, "壹仟零伍元整"},
        {100000, "壹拾万元整"},
        {100010000, "壹亿零壹万元整"},
        {20.02, "贰拾元零贰分"},
        {0.5, "伍角整"},
        {0.05, "伍分"},
        {12345.67, "壹万贰仟叁佰肆拾伍元陆角柒分"},
        {1200000000.12, "壹拾贰亿元零壹角贰分"},
        {0, "零元"},
        {10000000000000.0, ""},
        {9999999999999.99, "玖万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"},
        {-35.5, "负叁拾伍元伍角整"},
        {0.004, "零元"},        // rounded to whole fen first
        {2.675, "贰元陆角捌分"},  // 2.675 is just below in binary; whole fen still rounds it up
    };
    for (const auto &c : cases)
        EXPECT_EQ(AmountInCapitals(c.value), QString::fromUtf8(c.text)) << c.value;
}

class BillTotalsTest : public BillFixture {};
VORDEX_INSTANTIATE_BACKENDS(BillTotalsTest);

TEST_P(BillTotalsTest, TotalsSumColumnsInTheirPatterns)
{
    // Only the amount follows the set pattern with its thousands separator; quantity and weight
    // come out with two decimals and none. Cells given with separators, such as 1,200, still add
    // up.
    params.setValue("金额精度", "#,##0.00");
    bill.setCell(0, "FQTY", "1,200");
    bill.setCell(1, "FQTY", "0.5");
    bill.setCell(0, "FAMOUNT", "1,000.10");
    bill.setCell(2, "FAMOUNT", "234.5");
    bill.setCell(1, "FWEIGHT", "3");
    const BillTotals t = UpdateTotals(bill, params);
    EXPECT_EQ(t.qty, "1200.50");
    EXPECT_EQ(t.amount, "1,234.60");
    EXPECT_EQ(t.weight, "3.00");
    EXPECT_EQ(t.capitals, "壹仟贰佰叁拾肆元陆角整");

    // With one non-numeric cell in the column, the total is expected as 0.00, not as the three
    // decimals of the given pattern.
    bill.setCell(2, "FQTY", "abc");
    EXPECT_EQ(ColumnTotal(bill, "FQTY", "#0.000"), "0.00");
}
