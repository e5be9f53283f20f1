#include "reporttextbox.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextLine>

namespace {

// Stretches between two line-break opportunities up to this length are left to the layout.
constexpr qsizetype kShortWord = 64;

// How many characters from the start of text fit the width, never splitting a surrogate pair.
// Characters are measured one by one (cheap, and only as many as fit), then the stretch found
// is measured as a whole and shortened while it is too wide, so a text of millions of
// characters costs what a short one does.
qsizetype fittingLength(QStringView text, const QFontMetricsF &metrics, double width)
{
    qsizetype n = 0;
    double sum = 0;
    while (n < text.size()) {
        const qsizetype step = text.at(n).isHighSurrogate() && n + 1 < text.size() ? 2 : 1;
        sum += step == 1 ? metrics.horizontalAdvance(text.at(n)) : metrics.horizontalAdvance(text.mid(n, step).toString());
        if (sum > width)
            break;
        n += step;
    }
    while (n > 0 && metrics.horizontalAdvance(text.left(n).toString()) > width)
        n -= n > 1 && text.at(n - 2).isHighSurrogate() ? 2 : 1;
    return n;
}

// A stretch without a line-break opportunity that is wider than the box (a long code or a
// Latin word) is cut here into lines that fit: the layout would otherwise measure the rest of
// it again for every line it breaks, which grows with the square of its length (seconds for
// a few hundred thousand characters).
QString breakLongWords(const QString &paragraph, const QFontMetricsF &metrics, double width)
{
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, paragraph);
    QString out;
    out.reserve(paragraph.size());
    qsizetype start = 0;
    while (start < paragraph.size()) {
        qsizetype end = breaks.toNextBoundary();
        if (end <= start)
            end = paragraph.size();
        QStringView word = QStringView(paragraph).mid(start, end - start);
        if (word.size() > kShortWord && fittingLength(word, metrics, width) < word.size()) {
            for (bool first = true; !word.isEmpty(); first = false) {
                qsizetype n = fittingLength(word, metrics, width);
                if (n == 0)  // not even one character fits: one per line
                    n = word.at(0).isHighSurrogate() && word.size() > 1 ? 2 : 1;
                if (!first)
                    out += QChar::LineSeparator;
                out += word.left(n);
                word = word.mid(n);
            }
        } else {
            out += word;
        }
        start = end;
    }
    return out;
}

} // namespace

ReportTextBox::ReportTextBox(const QString &text, const QFont &font, double width, bool wrap)
{
    QStringList paragraphs = QString(text).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    const QFontMetricsF metrics(font);
    for (QString &p : paragraphs)
        p = wrap ? breakLongWords(p, metrics, width) : p.left(fittingLength(p, metrics, width));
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
