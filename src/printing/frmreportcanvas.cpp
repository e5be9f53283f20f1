#include "frmreportcanvas.h"

#include "code128.h"
#include "reportrenderer.h"
#include "reporttextbox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QFontMetricsF>
#include <QPainterPath>
#include <cmath>

namespace {

constexpr double kGutter = 122;  // px left of the paper, for the band names
constexpr double kTop = 16;     // px above the paper
constexpr double kUnits = 100;  // the text layout works in hundredths of a millimetre

const QColor kBandTint[] = {QColor(0xF3, 0xF7, 0xFC), QColor(0xFB, 0xF8, 0xF0)};
const QColor kSelection(0x1E, 0x6F, 0xD9);

double snapped(double v)
{
    return std::round(v / ReportDesign::kGrid) * ReportDesign::kGrid;
}

// What a control shows in the design: its text with the fields it prints in brackets.
QString designText(const ReportControl &c)
{
    QString value;
    switch (c.kind) {
    case ReportControl::Text: return c.text;
    case ReportControl::Field: value = QStringLiteral("[%1]").arg(c.field); break;
    case ReportControl::Parameter: value = QStringLiteral("[%1]").arg(c.parameter); break;
    case ReportControl::Sum: value = QStringLiteral("Σ[%1]").arg(c.field); break;
    case ReportControl::Capitals: value = QStringLiteral("大写[%1]").arg(c.field.isEmpty() ? c.parameter : c.field); break;
    case ReportControl::PageNumber: return c.text.isEmpty() ? QStringLiteral("第 {#page} 页 / 共 {#pages} 页") : c.text;
    default: return {};
    }
    return c.text.isEmpty() ? value : QString(c.text).replace(QStringLiteral("{#value}"), value);
}

QPen hairline(const QColor &colour, Qt::PenStyle style = Qt::SolidLine)
{
    QPen pen(colour, 0);
    pen.setCosmetic(true);
    pen.setStyle(style);
    return pen;
}

} // namespace

TReportDesignCanvas::TReportDesignCanvas(ReportDesign &design, QWidget *parent)
    : QWidget(parent), m_design(design)
{
    setObjectName(QStringLiteral("designcanvas"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TReportDesignCanvas::setPixelsPerMm(double scale)
{
    m_scale = std::clamp(scale, 1.0, 12.0);
    updateGeometry();
    resize(sizeHint());
    update();
}

QSize TReportDesignCanvas::sizeHint() const
{
    const ReportTemplate &t = m_design.report();
    return QSize(static_cast<int>(kGutter + t.page.width * m_scale + 24), static_cast<int>(kTop + m_design.viewHeight() * m_scale + 24));
}

void TReportDesignCanvas::setBackground(const QImage &image, const QRectF &mm)
{
    m_background = image;
    m_backgroundMm = mm;
    update();
}

QPointF TReportDesignCanvas::toWidget(const QPointF &mm) const
{
    return {kGutter + mm.x() * m_scale, kTop + mm.y() * m_scale};
}

QPointF TReportDesignCanvas::toDesign(const QPointF &pixels) const
{
    return {(pixels.x() - kGutter) / m_scale, (pixels.y() - kTop) / m_scale};
}

void TReportDesignCanvas::paintEvent(QPaintEvent *)
{
    if (size() != sizeHint())
        resize(sizeHint());
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x8A, 0x93, 0x9E));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const ReportTemplate &t = m_design.report();

    // The paper, with a shadow, and its printable area.
    const QRectF paper(toWidget({0, 0}), toWidget({t.page.width, m_design.viewHeight()}));
    painter.fillRect(paper.translated(3, 3), QColor(0, 0, 0, 60));
    painter.fillRect(paper, Qt::white);
    if (m_design.viewHeight() > t.page.height + 0.01) {
        // Bands taller than the paper: where the paper ends.
        painter.setPen(hairline(QColor(0xD0, 0x30, 0x30), Qt::DashLine));
        painter.drawLine(toWidget({0, t.page.height}), toWidget({t.page.width, t.page.height}));
    }
    painter.setPen(hairline(QColor(0xB8, 0xC4, 0xD2), Qt::DotLine));
    painter.drawRect(QRectF(toWidget({t.page.left, t.page.top}),
                            toWidget({t.page.width - t.page.right, m_design.viewHeight() - t.page.bottom})));

    const QList<ReportDesign::Band> bands = m_design.bands();
    for (int i = 0; i < bands.size(); ++i) {
        const ReportDesign::Band &b = bands[i];
        const QRectF area(toWidget({t.page.left, b.top}), toWidget({t.page.width - t.page.right, b.top + b.height}));
        painter.fillRect(area, kBandTint[i % 2]);
    }
    if (!m_background.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(toWidget(m_backgroundMm.topLeft()), toWidget(m_backgroundMm.bottomRight())), m_background);
    }
    for (const ReportDesign::Band &b : bands)
        paintBand(painter, b);
    // The band names in the gutter, each under the one before when bands are too low for them.
    QFont small = font();
    small.setPixelSize(11);
    painter.setFont(small);
    painter.setPen(Qt::white);
    const double lineHeight = QFontMetricsF(small).height();
    double free = 0;
    for (const ReportDesign::Band &b : bands) {
        const double top = std::max(toWidget({0, b.top}).y() + 1, free);
        const bool room = (b.height * m_scale) >= 2 * lineHeight;
        const QString text = room ? QStringLiteral("%1\n%2mm").arg(b.title).arg(b.height, 0, 'f', 1)
                                  : QStringLiteral("%1 %2mm").arg(b.title).arg(b.height, 0, 'f', 1);
        const QRectF label(2, top, kGutter - 8, room ? 2 * lineHeight : lineHeight);
        painter.drawText(label, Qt::AlignRight | Qt::AlignTop, text);
        free = label.bottom();
    }

    // The selection on top of everything.
    const ReportDesign::Selection sel = m_design.selection();
    if (const ReportControl *c = m_design.selectedControl()) {
        const QRectF mm = m_design.controlRect(sel.band, sel.control);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(hairline(kSelection, Qt::DashLine));
        if (c->kind == ReportControl::Line)
            painter.drawLine(toWidget(mm.topLeft()), toWidget(mm.bottomRight()));
        else
            painter.drawRect(QRectF(toWidget(mm.normalized().topLeft()), toWidget(mm.normalized().bottomRight())));
        painter.setPen(hairline(Qt::white));
        painter.setBrush(kSelection);
        for (const auto &h : m_design.handles(sel.band, sel.control))
            painter.drawRect(QRectF(toWidget(h.first) - QPointF(3.5, 3.5), QSizeF(7, 7)));
    } else {
        for (const ReportDesign::Band &b : bands)
            if (b.band == sel.band && sel.control < 0) {
                painter.setBrush(Qt::NoBrush);
                painter.setPen(QPen(kSelection, 2));
                painter.drawRect(QRectF(toWidget({t.page.left, b.top}), toWidget({t.page.width - t.page.right, b.top + b.height})));
            }
    }
}

void TReportDesignCanvas::paintBand(QPainter &painter, const ReportDesign::Band &b) const
{
    const ReportTemplate &t = m_design.report();
    // The band's name in the gutter and its lower edge across the paper.
    const QPointF bottomLeft = toWidget({0, b.top + b.height});
    painter.setPen(hairline(QColor(0x5B, 0x7A, 0x99), Qt::DashLine));
    painter.drawLine(QPointF(kGutter - 90, bottomLeft.y()), toWidget({t.page.width, b.top + b.height}));
    if (b.band == DesignBand::Detail) {
        paintGrid(painter, b);
        return;
    }
    const ReportSection *s = m_design.section(b.band);
    painter.save();
    painter.setClipRect(QRectF(toWidget({0, b.top}), toWidget({t.page.width, b.top + b.height})).adjusted(0, 0, 0, 1));
    for (int i = 0; i < s->controls.size(); ++i) {
        paintControl(painter, s->controls[i], m_design.controlRect(b.band, i));
        // Parts of the pre-printed form are framed, so they are told from the data at a glance.
        if (s->controls[i].designOnly) {
            painter.setPen(hairline(QColor(0xD9, 0x8A, 0x1E), Qt::DotLine));
            painter.setBrush(Qt::NoBrush);
            const QRectF mm = m_design.controlRect(b.band, i).normalized();
            painter.drawRect(QRectF(toWidget(mm.topLeft()), toWidget(mm.bottomRight())));
        }
    }
    painter.restore();
}

void TReportDesignCanvas::paintControl(QPainter &painter, const ReportControl &c, const QRectF &mm) const
{
    const QRectF box(toWidget(mm.topLeft()), toWidget(mm.bottomRight()));
    const double mmToPx = m_scale;
    QPen pen(c.color, std::max(1.0, c.lineWidth * mmToPx));
    switch (c.kind) {
    case ReportControl::Line:
        painter.setPen(pen);
        painter.drawLine(box.topLeft(), box.bottomRight());
        return;
    case ReportControl::Box:
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box.normalized());
        return;
    case ReportControl::Image: {
        const QImage image = c.imageData.isEmpty() ? QImage() : QImage::fromData(c.imageData);
        if (!image.isNull()) {
            const QSizeF size = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatio);
            painter.drawImage(QRectF(box.topLeft(), size), image);
        } else {
            painter.fillRect(box, QColor(0xE4, 0xEA, 0xF2));
            painter.setPen(hairline(QColor(0x6B, 0x7C, 0x93)));
            painter.drawRect(box);
            painter.drawText(box, Qt::AlignCenter, c.isLogo() ? QStringLiteral("LOGO") : QStringLiteral("图片"));
        }
        break;
    }
    case ReportControl::Barcode: {
        Code128::draw(painter, box, QStringLiteral("XS0000001"), c.color);
        break;
    }
    default: {
        const QString text = designText(c);
        if (!text.isEmpty()) {
            painter.save();
            painter.translate(box.topLeft());
            painter.scale(mmToPx / kUnits, mmToPx / kUnits);
            const QRectF inner(c.border.contains(QLatin1Char('L')) ? kUnits : 0, 0,
                               mm.width() * kUnits - (c.border.contains(QLatin1Char('L')) ? kUnits : 0)
                                   - (c.border.contains(QLatin1Char('R')) ? kUnits : 0),
                               mm.height() * kUnits);
            const ReportTextBox layout(text, ReportRenderer::font(c.font), inner.width(), c.wrap);
            painter.setPen(c.kind == ReportControl::Text || c.kind == ReportControl::PageNumber ? c.color : QColor(0x1A, 0x5F, 0xB4));
            layout.draw(painter, inner, c.align, c.valign);
            painter.restore();
        }
        // Where a control without a border ends.
        if (c.border.size() < 4) {
            painter.setPen(hairline(QColor(0xA9, 0xB8, 0xC8), Qt::DotLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(box);
        }
        break;
    }
    }
    if (!c.border.isEmpty()) {
        painter.setPen(pen);
        ReportRenderer::drawBorder(painter, box, c.border);
    }
}

void TReportDesignCanvas::paintGrid(QPainter &painter, const ReportDesign::Band &b) const
{
    const ReportTemplate &t = m_design.report();
    const ReportGrid &g = *t.grid;
    double x = t.page.left + g.x;
    const double titleBottom = b.top + g.titleHeight;
    const double rowBottom = titleBottom + g.rowHeight;
    painter.setPen(QPen(Qt::black, std::max(1.0, g.lineWidth * m_scale)));
    painter.drawLine(toWidget({x, b.top}), toWidget({x + g.width(), b.top}));
    if (g.titleHeight > 0)
        painter.drawLine(toWidget({x, titleBottom}), toWidget({x + g.width(), titleBottom}));
    painter.drawLine(toWidget({x, rowBottom}), toWidget({x + g.width(), rowBottom}));
    const QFont titleFont = ReportRenderer::font(g.titleFont);
    const QFont cellFont = ReportRenderer::font(g.font);
    for (const ReportColumn &c : g.columns) {
        painter.setPen(QPen(Qt::black, std::max(1.0, g.lineWidth * m_scale)));
        painter.drawLine(toWidget({x, b.top}), toWidget({x, rowBottom}));
        const auto cell = [&](double top, double height, const QString &text, const QFont &font, HAlign align, const QColor &colour) {
            if (text.isEmpty() || height <= 0)
                return;
            painter.save();
            painter.translate(toWidget({x + 1, top}));
            painter.scale(m_scale / kUnits, m_scale / kUnits);
            const ReportTextBox layout(text, font, (c.width - 2) * kUnits, false);
            painter.setPen(colour);
            layout.draw(painter, QRectF(0, 0, (c.width - 2) * kUnits, height * kUnits), align, VAlign::Middle);
            painter.restore();
        };
        cell(b.top, g.titleHeight, c.title, titleFont, HAlign::Center, Qt::black);
        cell(titleBottom, g.rowHeight, c.field.isEmpty() ? c.text : QStringLiteral("[%1]").arg(c.field), cellFont, c.align,
             QColor(0x1A, 0x5F, 0xB4));
        x += c.width;
    }
    painter.setPen(QPen(Qt::black, std::max(1.0, g.lineWidth * m_scale)));
    painter.drawLine(toWidget({x, b.top}), toWidget({x, rowBottom}));
    if (x > t.page.width - t.page.right + 0.01) {
        // Columns wider than the paper: where the paper ends.
        painter.setPen(QPen(QColor(0xD0, 0x30, 0x30), 2));
        painter.drawLine(toWidget({t.page.width - t.page.right, b.top}), toWidget({t.page.width - t.page.right, rowBottom}));
    }
}

void TReportDesignCanvas::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF at = toDesign(event->position());
    if (m_tool) {
        const std::optional<DesignBand> band = m_design.bandAt(at);
        if (band && *band != DesignBand::Detail) {
            m_design.addControl(*band, *m_tool, at);
            m_tool.reset();
            Q_EMIT toolUsed();
            Q_EMIT edited();
            Q_EMIT selectionChanged();
            update();
        }
        return;
    }
    m_pressMm = m_lastMm = at;
    const ReportDesign::Hit hit = m_design.hitTest(at, tolerance());
    switch (hit.kind) {
    case ReportDesign::Hit::Handle:
        m_drag = Drag::Resize;
        m_sides = hit.sides;
        m_design.beginGesture();
        break;
    case ReportDesign::Hit::Control:
        m_design.select(hit.band, hit.control);
        m_startRect = m_design.selectedControl()->rect;
        m_drag = Drag::Move;
        m_design.beginGesture();
        Q_EMIT selectionChanged();
        break;
    case ReportDesign::Hit::BandEdge:
        m_drag = Drag::Band;
        m_dragBand = hit.band;
        m_startHeight = m_design.band(hit.band).height;
        m_design.beginGesture();
        break;
    case ReportDesign::Hit::BandArea:
        m_design.select(hit.band, -1);
        Q_EMIT selectionChanged();
        break;
    case ReportDesign::Hit::None:
        break;
    }
    update();
}

void TReportDesignCanvas::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF at = toDesign(event->position());
    if (m_drag == Drag::None) {
        updateCursor(at);
        return;
    }
    const QPointF total(snapped(at.x() - m_pressMm.x()), snapped(at.y() - m_pressMm.y()));
    switch (m_drag) {
    case Drag::Move:
        m_design.setSelectedRect(m_startRect.translated(total));
        break;
    case Drag::Resize: {
        const QPointF step(snapped(at.x() - m_lastMm.x()), snapped(at.y() - m_lastMm.y()));
        if (step.isNull())
            return;
        m_design.resizeSelected(m_sides, step);
        m_lastMm += step;
        break;
    }
    case Drag::Band:
        m_design.setBandHeight(m_dragBand, m_startHeight + total.y());
        break;
    case Drag::None:
        break;
    }
    Q_EMIT edited();
    update();
}

void TReportDesignCanvas::mouseReleaseEvent(QMouseEvent *)
{
    if (m_drag != Drag::None) {
        m_design.endGesture();
        m_drag = Drag::None;
        updateGeometry();
        Q_EMIT selectionChanged();
    }
}

void TReportDesignCanvas::updateCursor(const QPointF &mm)
{
    const ReportDesign::Hit hit = m_design.hitTest(mm, tolerance());
    if (m_tool) {
        setCursor(Qt::CrossCursor);
        return;
    }
    switch (hit.kind) {
    case ReportDesign::Hit::Handle: {
        const int s = hit.sides;
        const bool diagonal = (s & (ReportDesign::Left | ReportDesign::Right)) && (s & (ReportDesign::Top | ReportDesign::Bottom));
        if (diagonal)
            setCursor(s == (ReportDesign::Left | ReportDesign::Top) || s == (ReportDesign::Right | ReportDesign::Bottom) ? Qt::SizeFDiagCursor
                                                                                                               : Qt::SizeBDiagCursor);
        else
            setCursor(s & (ReportDesign::Left | ReportDesign::Right) ? Qt::SizeHorCursor : Qt::SizeVerCursor);
        break;
    }
    case ReportDesign::Hit::Control: setCursor(Qt::SizeAllCursor); break;
    case ReportDesign::Hit::BandEdge: setCursor(Qt::SplitVCursor); break;
    default: setCursor(Qt::ArrowCursor);
    }
}

void TReportDesignCanvas::keyPressEvent(QKeyEvent *event)
{
    const double step = event->modifiers() & Qt::ControlModifier ? 0.1 : ReportDesign::kGrid;
    QPointF delta;
    switch (event->key()) {
    case Qt::Key_Left: delta = {-step, 0}; break;
    case Qt::Key_Right: delta = {step, 0}; break;
    case Qt::Key_Up: delta = {0, -step}; break;
    case Qt::Key_Down: delta = {0, step}; break;
    case Qt::Key_Delete:
        if (m_design.selectedControl()) {
            m_design.removeSelected();
            Q_EMIT edited();
            Q_EMIT selectionChanged();
            update();
        }
        return;
    case Qt::Key_Escape:
        if (m_tool) {
            m_tool.reset();
            Q_EMIT toolUsed();
            return;
        }
        QWidget::keyPressEvent(event);
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    if (!m_design.selectedControl())
        return;
    if (event->modifiers() & Qt::ShiftModifier)
        m_design.resizeSelected(ReportDesign::Right | ReportDesign::Bottom, delta);
    else
        m_design.moveSelected(delta);
    Q_EMIT edited();
    update();
}
