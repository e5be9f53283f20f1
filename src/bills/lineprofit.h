#pragma once

#include "core/sqldialect.h"

#include <QString>

// What a bill line earns: quantity × (price − cost). A line without a cost price (none was
// typed, so it is stored as 0 or missing) earns nothing, rather than counting its whole amount as
// profit.
inline double LineProfit(double qty, double price, double cost)
{
    return cost == 0 ? 0.0 : qty * (price - cost);
}

// The same over the columns of cqsalebill, for sums in a statement.
inline QString LineProfitSql(const SqlDialect &d)
{
    const QString cost = d.storedNumber(QStringLiteral("FGRCB"));
    return QStringLiteral("(case when %1<>0 then %2*(%3-%1) else 0 end)")
        .arg(cost, d.storedNumber(QStringLiteral("fqty")), d.storedNumber(QStringLiteral("fprice")));
}
