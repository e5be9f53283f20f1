/*
 * Ranks a summary's rows for its chart. Row indexes are sorted by amount (or by profit for the
 * profit table), the first count rows become labelled bars, and the remaining values are summed
 * into one "其他" bar.
 */
#include "reports/salesranking.h"

#include <QSet>
#include <algorithm>
#include <numeric>

namespace {

QString keyLabel(SalesReport report, const SalesReportTable &summary, int row)
{
    if (report != SalesReport::Product && report != SalesReport::Profit) {
        const QString key = summary.table.cellAt(row, 0).trimmed();
        return key.isEmpty() ? QStringLiteral("（空）") : key;
    }
    // The name and guige, as a clerk names a product; the description when both are empty.
    QString label = summary.table.cellAt(row, 1).trimmed();
    const QString guige = summary.table.cellAt(row, 2).trimmed();
    if (!guige.isEmpty())
        label += (label.isEmpty() ? QString() : QStringLiteral(" ")) + guige;
    if (label.isEmpty())
        label = summary.table.cellAt(row, 0).trimmed();
    return label.isEmpty() ? QStringLiteral("（空）") : label;
}

}  // namespace

QList<RankedSale> TopSales(SalesReport report, const SalesReportTable &summary, int count)
{
    const QList<double> &values = report == SalesReport::Profit ? summary.profits : summary.amounts;
    QList<int> rows(values.size());
    std::iota(rows.begin(), rows.end(), 0);
    // Equal values keep the grid's order, so that the chart does not change between two searches.
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) { return values[a] > values[b]; });

    const QString restLabel = QStringLiteral("其他");
    QList<RankedSale> bars;
    // "其他" is reserved from the start, so a key named 其他 becomes "其他 (2)" and never merges with
    // the rest bar.
    QSet<QString> used{restLabel};
    for (int i = 0; i < rows.size() && i < count; ++i) {
        const QString label = keyLabel(report, summary, rows[i]);
        QString unique = label;
        // A repeated label takes the first free number. A third "A" becomes "A (3)" after "A" and
        // "A (2)".
        for (int n = 2; used.contains(unique); ++n)
            unique = label + QStringLiteral(" (%1)").arg(n);
        used.insert(unique);
        bars.append({unique, values[rows[i]], false});
    }
    // With count 15 and 20 rows, rows 15 to 19 form the rest bar; exactly 15 rows give no rest
    // bar.
    if (rows.size() > count) {
        double rest = 0;
        for (int i = count; i < rows.size(); ++i)
            rest += values[rows[i]];
        bars.append({restLabel, rest, true});
    }
    return bars;
}
