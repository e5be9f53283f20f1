#include "reporttextbox.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLine>

namespace {

// The longest beginning of a line that fits the width, never splitting a surrogate pair.
QString fittingPrefix(const QString &line, const QFontMetricsF &metrics, double width)
{
    if (metrics.horizontalAdvance(line) <= width)
        return line;
    qsizetype low = 0;
    qsizetype high = line.size();
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (metrics.horizontalAdvance(line.left(mid)) <= width)
            low = mid;
        else
            high = mid - 1;
    }
    if (low > 0 && line.at(low - 1).isHighSurrogate())
        --low;
    return line.left(low);
}

} // namespace

ReportTextBox::ReportTextBox(const QString &text, const QFont &font, double width, bool wrap)
{
    QStringList paragraphs = QString(text).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    if (!wrap) {
        const QFontMetricsF metrics(font);
        for (QString &p : paragraphs)
            p = fittingPrefix(p, metrics, width);
    }
    m_layout.setText(paragraphs.join(QChar::LineSeparator));
    m_layout.setFont(font);
    QTextOption option;
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    option.setUseDesignMetrics(true);
    m_layout.setTextOption(option);
    m_layout.setCacheEnabled(true);
    m_layout.beginLayout();
    double y = 0;
    for (;;) {
        QTextLine line = m_layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    m_layout.endLayout();
    m_height = y;
}

void ReportTextBox::draw(QPainter &painter, const QRectF &box, HAlign align, VAlign valign) const
{
    // Whole lines only: a line fits when its glyphs (ascent and descent) fit.
    int count = 0;
    double used = 0;
    for (int i = 0; i < m_layout.lineCount(); ++i) {
        const QTextLine line = m_layout.lineAt(i);
        const double tolerance = line.height() * 0.05;
        if (line.y() + line.ascent() + line.descent() > box.height() + tolerance)
            break;
        ++count;
        used = std::min(line.y() + line.height(), box.height());
    }
    if (count == 0)
        return;
    double top = box.top();
    if (valign == VAlign::Middle)
        top += (box.height() - used) / 2;
    else if (valign == VAlign::Bottom)
        top += box.height() - used;
    for (int i = 0; i < count; ++i) {
        const QTextLine line = m_layout.lineAt(i);
        const double free = box.width() - line.naturalTextWidth();
        const double x = box.left() + (align == HAlign::Center ? free / 2 : align == HAlign::Right ? free : 0);
        line.draw(&painter, QPointF(x - line.x(), top));
    }
}
