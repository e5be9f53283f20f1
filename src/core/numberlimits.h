#pragma once

#include <QString>

// The bounds on the numbers a delivery note, a product or a parameter keeps. No shop reaches
// them, and within them every amount keeps its cents exactly (below 10^12, a double holds 14
// digits without loss) and prints in capitals. The bill editor, the bill save (window and
// vordex-cli), the product import and the parameters all ask here, so a value refused in one
// place is refused in all.
class NumberLimits
{
public:
    enum class Kind {
        None,      // a column without a bound of its own
        Quantity,  // quantities, package counts, derivation factors, stock levels
        Price,     // unit prices and costs
        Amount,    // amounts of a line or a note
        Weight,    // line and unit weights
        Discount,  // a line's discount in tenths: 10 is the full price, 0 nothing
        TaxRate,   // a tax rate in percent
        Divisor,   // the divisor that turns a guige or factors into a quantity
    };

    // The kind of a number column of a bill line, a product or a customer, by field name in
    // any letter case; None for other fields.
    static Kind kindOf(const QString &field);

    // Empty when value lies within the bounds of kind; otherwise the refusal, naming the field
    // by caption and showing the value as text (the typed text; empty: the value itself).
    static QString refusal(Kind kind, const QString &caption, double value, const QString &text = {});

    // The largest magnitude a quantity, a price or an amount may have (exclusive).
    static constexpr double kQuantityBound = 1e9;
    static constexpr double kPriceBound = 1e9;
    static constexpr double kAmountBound = 1e12;
    static constexpr double kWeightBound = 1e12;
    static constexpr double kDiscountHigh = 10;
    static constexpr double kTaxRateHigh = 100;
    static constexpr double kDivisorLow = 1e-4;
    static constexpr double kDivisorHigh = 1e6;
};
