/*
 * Checks how NumberLimits bounds typed numbers. refusal() returns an empty text for an allowed
 * value; otherwise it returns a message naming the field and the value. kindOf() maps a bill or
 * product column name to the kind whose bound applies. Each test walks a table of cases, so a
 * failing row prints its value or column.
 */
#include "core/numberlimits.h"

#include "testkit/testkit.h"

#include <cmath>
#include <limits>

using Kind = NumberLimits::Kind;

// The bounds, as the cases show them: Quantity and Price need a magnitude under 1e9, and Amount
// and Weight under 1e12. Discount runs 0 to 10 and TaxRate up to 100, with both ends allowed.
// Divisor runs 0.0001 to 1,000,000. None accepts even 1e300, while Amount refuses inf and nan.
TEST(NumberLimitsTest, EachKindRefusesJustBeyondItsBound)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Values appear in the message as they are formatted, so 1e9 shows as 1000000000 but 1e15 as
    // 1e+15. A refusal must match the expected text byte for byte.
    const struct
    {
        Kind kind;
        double value;
        const char *refusal;  // empty: allowed
    } cases[] = {
        {Kind::Quantity, 999999999.9999, ""},
        {Kind::Quantity, -999999999, ""},
        {Kind::Quantity, 1e9, "【数】“1000000000”超出范围：数值必须小于 1,000,000,000（正负均可）！"},
        {Kind::Quantity, -1e15, "【数】“-1e+15”超出范围：数值必须小于 1,000,000,000（正负均可）！"},
        {Kind::Price, 999999999.99, ""},
        {Kind::Price, 1e9, "【数】“1000000000”超出范围：数值必须小于 1,000,000,000（正负均可）！"},
        {Kind::Amount, 999999999999.99, ""},
        {Kind::Amount, 1e12, "【数】“1000000000000”超出范围：数值必须小于 1,000,000,000,000（正负均可）！"},
        {Kind::Amount, 1e30, "【数】“1e+30”超出范围：数值必须小于 1,000,000,000,000（正负均可）！"},
        {Kind::Amount, inf, "【数】“inf”超出范围：数值必须小于 1,000,000,000,000（正负均可）！"},
        {Kind::Amount, std::nan(""), "【数】“nan”超出范围：数值必须小于 1,000,000,000,000（正负均可）！"},
        {Kind::Weight, 1e12, "【数】“1000000000000”超出范围：数值必须小于 1,000,000,000,000（正负均可）！"},
        {Kind::Discount, 0, ""},
        {Kind::Discount, 10, ""},
        {Kind::Discount, 10.01, "【数】“10.01”超出范围：折扣必须在 0 到 10 之间（10 为不打折，8.5 为八五折）！"},
        {Kind::Discount, -0.5, "【数】“-0.5”超出范围：折扣必须在 0 到 10 之间（10 为不打折，8.5 为八五折）！"},
        {Kind::TaxRate, 100, ""},
        {Kind::TaxRate, 101, "【数】“101”超出范围：税率必须在 0 到 100 之间！"},
        {Kind::Divisor, 0.0001, ""},
        {Kind::Divisor, 1000000, ""},
        {Kind::Divisor, 1e-300, "【数】“1e-300”超出范围：分母参数必须在 0.0001 到 1,000,000 之间！"},
        {Kind::Divisor, 1000001, "【数】“1000001”超出范围：分母参数必须在 0.0001 到 1,000,000 之间！"},
        {Kind::Divisor, -1000, "【数】“-1000”超出范围：分母参数必须在 0.0001 到 1,000,000 之间！"},
        {Kind::None, 1e300, ""},
    };
    // The field label passed in is wrapped in 【】 at the start of every message. When a fourth
    // argument carries the typed text, that text stands in the quotes instead of the formatted
    // number, with its surrounding blanks dropped but its commas kept.
    for (const auto &c : cases)
        EXPECT_EQ(NumberLimits::refusal(c.kind, "数", c.value), QString::fromUtf8(c.refusal)) << c.value;
    // The typed text is shown as typed.
    EXPECT_EQ(NumberLimits::refusal(Kind::Quantity, "数量", 1e15, " 1,000,000,000,000,000 "),
              "【数量】“1,000,000,000,000,000”超出范围：数值必须小于 1,000,000,000（正负均可）！");
}

// kindOf() ignores letter case and a trailing digit, as FTDQty3 and FSalePrice5 show.
// FZhekouAmount counts as an Amount, not a Discount. Identifiers such as FINTERID get None, so no
// bound applies to them.
TEST(NumberLimitsTest, ColumnsOfLinesAndProductsHaveTheirKinds)
{
    const struct
    {
        const char *field;
        Kind kind;
    } cases[] = {
        {"fqty", Kind::Quantity},       {"FTDQty3", Kind::Quantity}, {"FJIANQTY", Kind::Quantity}, {"FMaxStock", Kind::Quantity},
        {"FPRICE2", Kind::Price},       {"FGRCB", Kind::Price},      {"FSalePrice5", Kind::Price}, {"FCBPrice", Kind::Price},
        {"famount", Kind::Amount},      {"FZhekouAmount", Kind::Amount}, {"FAmountBefore", Kind::Amount},
        {"FWeight", Kind::Weight},      {"FZHEKOU", Kind::Discount}, {"fshuilv", Kind::TaxRate},
        {"FXINGHAO", Kind::None},       {"FINTERID", Kind::None},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NumberLimits::kindOf(c.field), c.kind) << c.field;
}
