#pragma once

#include <QString>

// What a bill line earns: quantity × (price − cost). A line without a cost price (none was
// typed, so it is stored as 0 or missing) earns nothing, rather than counting its whole amount as
// profit.
inline double LineProfit(double qty, double price, double cost)
{
    return cost == 0 ? 0.0 : qty * (price - cost);
}

// The same over the columns of cqsalebill, for sums in a statement.
inline QString LineProfitSql()
{
    return QStringLiteral("(case when FGRCB<>0 then fqty*(fprice-FGRCB) else 0 end)");
}
