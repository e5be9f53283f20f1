#pragma once

#include "reports/salesranking.h"

#include <QChartView>

class QBarCategoryAxis;
class QBarSet;
class QHorizontalBarSeries;
class QValueAxis;

// The bars beside a sales summary: its first keys, largest on top, each with its value at its
// end, and "其他" in a colour of its own.
class SalesChart : public QChartView
{
    Q_OBJECT
public:
    explicit SalesChart(QWidget *parent = nullptr);

    // Shows the bars of a search; title names what the bars measure ("金额", "利润").
    void setBars(const QList<RankedSale> &bars, const QString &title);
    const QList<RankedSale> &bars() const { return m_bars; }

    // The chart as a picture of its present size.
    QImage picture();

private:
    QList<RankedSale> m_bars;
    QHorizontalBarSeries *m_series = nullptr;
    QBarSet *m_set = nullptr;
    QBarCategoryAxis *m_keys = nullptr;
    QValueAxis *m_values = nullptr;
};
