#pragma once

#include "reports/salessummary.h"

#include <QList>
#include <QString>

// One bar of a summary's chart.
struct RankedSale
{
    QString label;
    double value = 0;
    bool rest = false;  // the "其他" bar: every key after the first ones, summed
};

// The keys of a summary that sold the most: the first `count` rows by amount (the profit table:
// by profit), largest first, and when there are more keys, the rest summed as "其他". Labels are
// the key as the grid shows it (a product with its guige), made unique, so that two keys never
// fall into one bar.
QList<RankedSale> TopSales(SalesReport report, const SalesReportTable &summary, int count = 15);
