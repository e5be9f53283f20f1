#include "saleschart.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QHorizontalBarSeries>
#include <QToolTip>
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

    m_series = new QHorizontalBarSeries;
    m_series->setBarWidth(0.7);
    m_series->setLabelsVisible(true);
    m_series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    m_series->setLabelsPrecision(12);
    m_set = new QBarSet(QString());
    m_set->setColor(QColor(0x2f, 0x5d, 0x94));
    m_set->setBorderColor(QColor(0x2f, 0x5d, 0x94));
    m_set->setLabelColor(QColor(0x1e, 0x3a, 0x5f));
    // "其他" is the one bar marked as selected, and so drawn in the lighter colour.
    m_set->setSelectedColor(QColor(0xa8, 0xb4, 0xc4));
    m_series->append(m_set);
    // A cut name shows whole, with its value, under the mouse.
    connect(m_series, &QHorizontalBarSeries::hovered, this, [this](bool over, int index, QBarSet *) {
        const int bar = static_cast<int>(m_bars.size()) - 1 - index;
        if (!over || bar < 0 || bar >= m_bars.size()) {
            QToolTip::hideText();
            return;
        }
        QToolTip::showText(QCursor::pos(), m_bars[bar].label + QStringLiteral("：") + QString::number(m_bars[bar].value, 'f', 2), this);
    });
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
    QList<qreal> values;
    double low = 0;
    double high = 0;
    for (auto bar = bars.crbegin(); bar != bars.crend(); ++bar) {
        // The axis keeps one bar per text: two names cut to the same text stay apart by an
        // invisible mark.
        QString label = shortLabel(bar->label);
        while (labels.contains(label))
            label += QChar(0x200B);
        labels.append(label);
        values.append(std::round(bar->value * 100) / 100);  // the labels show fen at most
        low = std::min(low, bar->value);
        high = std::max(high, bar->value);
    }
    m_set->deselectAllBars();
    m_set->remove(0, m_set->count());
    m_keys->clear();
    m_set->append(values);
    m_keys->append(labels);
    if (!bars.isEmpty() && bars.last().rest)
        m_set->selectBar(0);
    // Room at the ends for the value labels.
    const double span = std::max(high - low, 1.0);
    high += span * 0.2;
    if (low < 0)
        low -= span * 0.2;
    m_values->setRange(low, high);
    m_values->applyNiceNumbers();
    chart()->setTitle(bars.isEmpty() ? title + QStringLiteral("（无数据）") : title);
}

QImage SalesChart::picture()
{
    return grab().toImage();
}
