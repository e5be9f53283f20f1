#include "saleschart.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QHorizontalStackedBarSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace {

// Long names are cut, so that the bars keep their room.
QString shortLabel(const QString &label)
{
    constexpr int kMax = 14;
    return label.size() <= kMax ? label : label.left(kMax - 1) + QStringLiteral("…");
}

}  // namespace

SalesChart::SalesChart(QWidget *parent) : QChartView(parent)
{
    setObjectName(QStringLiteral("saleschart"));
    setRenderHint(QPainter::Antialiasing);
    setMinimumWidth(320);

    auto *chart = new QChart;
    chart->legend()->hide();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setMargins(QMargins(4, 4, 8, 4));
    chart->setBackgroundRoundness(0);
    QFont titleFont = chart->titleFont();
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);

    m_series = new QHorizontalStackedBarSeries;
    m_series->setBarWidth(0.7);
    m_top = new QBarSet(QString());
    m_top->setColor(QColor(0x2f, 0x5d, 0x94));
    m_top->setBorderColor(QColor(0x2f, 0x5d, 0x94));
    m_rest = new QBarSet(QString());
    m_rest->setColor(QColor(0xa8, 0xb4, 0xc4));
    m_rest->setBorderColor(QColor(0xa8, 0xb4, 0xc4));
    m_series->append(m_top);
    m_series->append(m_rest);
    chart->addSeries(m_series);

    m_keys = new QBarCategoryAxis;
    m_values = new QValueAxis;
    m_values->setLabelFormat(QStringLiteral("%.0f"));
    m_values->setGridLineColor(QColor(0xdd, 0xe3, 0xea));
    chart->addAxis(m_keys, Qt::AlignLeft);
    chart->addAxis(m_values, Qt::AlignBottom);
    m_series->attachAxis(m_keys);
    m_series->attachAxis(m_values);
    setChart(chart);
}

void SalesChart::setBars(const QList<RankedSale> &bars, const QString &title)
{
    m_bars = bars;
    // The axis lists its first category at the bottom: the largest goes last, to the top.
    QStringList labels;
    QList<qreal> top;
    QList<qreal> rest;
    double low = 0;
    double high = 0;
    for (auto bar = bars.crbegin(); bar != bars.crend(); ++bar) {
        // The axis keeps one bar per text: two names cut to the same text stay apart by an
        // invisible mark.
        QString label = shortLabel(bar->label);
        while (labels.contains(label))
            label += QChar(0x200B);
        labels.append(label);
        top.append(bar->rest ? 0 : bar->value);
        rest.append(bar->rest ? bar->value : 0);
        low = std::min(low, bar->value);
        high = std::max(high, bar->value);
    }
    m_top->remove(0, m_top->count());
    m_rest->remove(0, m_rest->count());
    m_keys->clear();
    m_top->append(top);
    m_rest->append(rest);
    m_keys->append(labels);
    if (high == low)
        high = low + 1;
    m_values->setRange(low, high);
    m_values->applyNiceNumbers();
    chart()->setTitle(bars.isEmpty() ? title + QStringLiteral("（无数据）") : title);
}

QImage SalesChart::picture()
{
    return grab().toImage();
}
