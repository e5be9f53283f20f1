#pragma once

#include <QString>

class BillDocument;
class SystemParameters;

// The totals strip under the line grid.
struct BillTotals
{
    QString qty;
    QString amount;
    QString weight;
    QString capitals;
};

// The amount in Chinese capital numerals (壹佰元整). Works on whole fen: the amount is rounded
// to fen first; a negative amount reads "负" followed by the capitals of its magnitude; above
// 9999999999999.99 the text is empty.
QString AmountInCapitals(double amount);
// Sum of a line column's numeric readings (empty cells 0) in the number pattern; "0.00" when a
// cell is not a number.
QString ColumnTotal(const BillDocument &bill, const QString &field, const QString &pattern);
BillTotals UpdateTotals(const BillDocument &bill, const SystemParameters &params);
