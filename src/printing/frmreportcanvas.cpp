/*
 * Draws an editable view of a report design at m_scale pixels per millimetre and turns mouse, key
 * and wheel input into edits on the referenced ReportDesign. Design coordinates are millimetres.
 * toWidget and toDesign convert between them and pixels by adding or removing the fixed gutter and
 * top margin and applying the scale, and every paint and hit test goes through them. A press picks
 * the gesture kind held in m_drag, the moves that follow carry it out through ReportDesign calls,
 * and the release ends it. Moves, resizes and band-height drags are bracketed by beginGesture and
 * endGesture. The edited, selectionChanged, toolUsed and zoomed signals report changes to the
 * owner.
 */
#include "frmreportcanvas.h"

#include "barcode.h"
#include "reportrenderer.h"
#include "reporttextbox.h"

#include <QKeyEvent>
#include <QWheelEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QFontMetricsF>
#include <QPainterPath>
#include <cmath>

namespace {

constexpr double kGutter = 142;  // px left of the paper, for the band names and the ruler
constexpr double kTop = 24;     // px above the paper, for the ruler
constexpr double kRuler = 18;   // px, the breadth of the ruler along the top
constexpr double kRulerDown = 26;  // px, of the one down the left: three digits across
constexpr double kUnits = 100;  // the text layout works in hundredths of a millimetre

// Bands are tinted alternately by their index in bands().
const QColor kBandTint[] = {QColor(0xF3, 0xF7, 0xFC), QColor(0xFB, 0xF8, 0xF0)};
const QColor kSelection(0x1E, 0x6F, 0xD9);

// What a control shows in the design: its text with the fields it prints in brackets.
QString designText(const ReportControl &c)
{
    // Text returns its own text unchanged. The data kinds put their bracketed name in place of
    // {#value} in the text, or show it alone when the text is empty. Example: a Sum of field qty
    // with text "Total {#value}" shows "Total Σ[qty]". Capitals falls back to the parameter when
    // the field is empty. Kinds not listed give an empty string, so the default paint branch draws
    // no text for them.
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
    // A cosmetic pen of width 0 draws one device pixel wide at any scale.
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
    // Strong focus lets the arrow and Delete keys work. Mouse tracking lets the cursor follow
    // hover with no button held. The paint fills the whole rectangle, so the widget can be marked
    // opaque.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TReportDesignCanvas::setPixelsPerMm(double scale)
{
    // The scale is clamped to 1–12 px/mm. The widget is resized to its new size hint so that the
    // enclosing scroll area follows.
    m_scale = std::clamp(scale, 1.0, 12.0);
    updateGeometry();
    resize(sizeHint());
    update();
}

QSize TReportDesignCanvas::sizeHint() const
{
    const ReportTemplate &t = m_design.report();
    // The size uses viewHeight rather than the paper height, so bands taller than the paper stay
    // reachable; 24 px are added on the right and at the bottom. Example: a 210 mm page at 4 px/mm
    // is 142 + 840 + 24 = 1006 px wide.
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
    // Example at 4 px/mm: the point (10, 5) mm maps to (182, 44) px. toDesign is the exact
    // inverse.
    return {kGutter + mm.x() * m_scale, kTop + mm.y() * m_scale};
}

QPointF TReportDesignCanvas::toDesign(const QPointF &pixels) const
{
    return {(pixels.x() - kGutter) / m_scale, (pixels.y() - kTop) / m_scale};
}

void TReportDesignCanvas::paintEvent(QPaintEvent *)
{
    // The widget is resized during paint, so it follows design changes made elsewhere, such as
    // band heights set in another editor.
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
    // The 0.01 mm tolerance stops rounding from drawing the page-end line when the bands only just
    // fill the page.
    if (m_design.viewHeight() > t.page.height + 0.01) {
        // Bands taller than the paper: where the paper ends.
        painter.setPen(hairline(QColor(0xD0, 0x30, 0x30), Qt::DashLine));
        painter.drawLine(toWidget({0, t.page.height}), toWidget({t.page.width, t.page.height}));
    }
    painter.setPen(hairline(QColor(0xB8, 0xC4, 0xD2), Qt::DotLine));
    // The dotted rectangle marks the printable area inside the four margins.
    painter.drawRect(QRectF(toWidget({t.page.left, t.page.top}),
                            toWidget({t.page.width - t.page.right, m_design.viewHeight() - t.page.bottom})));

    const QList<ReportDesign::Band> bands = m_design.bands();
    for (int i = 0; i < bands.size(); ++i) {
        const ReportDesign::Band &b = bands[i];
        const QRectF area(toWidget({t.page.left, b.top}), toWidget({t.page.width - t.page.right, b.top + b.height}));
        painter.fillRect(area, kBandTint[i % 2]);
    }
    // The background image is drawn over the band tints but under the controls, over its own
    // millimetre rectangle.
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
        const QRectF label(2, top, kGutter - kRulerDown - 10, room ? 2 * lineHeight : lineHeight);
        painter.drawText(label, Qt::AlignRight | Qt::AlignTop, text);
        free = label.bottom();
    }

    // The selection on top of everything: each selected control outlined, the handles on the
    // current one.
    const ReportDesign::Selection sel = m_design.selection();
    painter.setBrush(Qt::NoBrush);
    for (const ReportDesign::Selection &one : m_design.selectedControls()) {
        const QRectF mm = m_design.controlRect(one.band, one.control);
        painter.setPen(one == sel ? hairline(kSelection, Qt::DashLine) : QPen(kSelection, 1.5));
        if (m_design.section(one.band)->controls[one.control].kind == ReportControl::Line)
            painter.drawLine(toWidget(mm.topLeft()), toWidget(mm.bottomRight()));
        else
            painter.drawRect(QRectF(toWidget(mm.normalized().topLeft()), toWidget(mm.normalized().bottomRight())));
    }
    // Handles appear only when a control is current. With no current control, a band selected with
    // control -1 is framed instead.
    if (m_design.selectedControl()) {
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
    // The rubber band spans from the press point to the last pointer position, normalized so that
    // dragging up or left works too.
    if (m_drag == Drag::Rubber) {
        painter.setPen(hairline(kSelection, Qt::DashLine));
        painter.setBrush(QColor(0x1E, 0x6F, 0xD9, 30));
        painter.drawRect(QRectF(toWidget(m_pressMm), toWidget(m_lastMm)).normalized());
    }
    // The rulers are painted last, over everything else.
    paintRulers(painter);
}

void TReportDesignCanvas::paintRulers(QPainter &painter) const
{
    const ReportTemplate &t = m_design.report();
    const double height = m_design.viewHeight();
    // The top ruler runs above the paper. The left ruler sits in the gutter just left of the
    // paper, under the band labels' right edge.
    const QRectF across(kGutter, kTop - kRuler - 2, t.page.width * m_scale, kRuler);
    const QRectF down(kGutter - kRulerDown - 2, kTop, kRulerDown, height * m_scale);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(across, QColor(0xF7, 0xF8, 0xFA));
    painter.fillRect(down, QColor(0xF7, 0xF8, 0xFA));
    // Where the selection stands, shaded on both rulers.
    if (!m_design.selectedControls().isEmpty()) {
        const QRectF area = m_design.selectedArea();
        const QColor shade(0x1E, 0x6F, 0xD9, 60);
        painter.fillRect(QRectF(toWidget({area.left(), 0}).x(), across.top(), area.width() * m_scale, kRuler), shade);
        painter.fillRect(QRectF(down.left(), toWidget({0, area.top()}).y(), kRulerDown, area.height() * m_scale), shade);
    }
    QFont small = font();
    small.setPixelSize(9);
    painter.setFont(small);
    painter.setPen(hairline(QColor(0x50, 0x5A, 0x66)));
    // Ticks each millimetre when there is room for them, longer each 5 and 10, numbered each 10.
    const int every = m_scale >= 2.5 ? 1 : 5;
    for (int mm = 0; mm <= static_cast<int>(t.page.width); mm += every) {
        const double x = toWidget({static_cast<double>(mm), 0}).x();
        const double tick = mm % 10 == 0 ? kRuler * 0.6 : mm % 5 == 0 ? kRuler * 0.4 : kRuler * 0.2;
        painter.drawLine(QPointF(x, across.bottom()), QPointF(x, across.bottom() - tick));
        if (mm % 10 == 0)
            painter.drawText(QRectF(x + 2, across.top(), 30, kRuler * 0.6), Qt::AlignLeft | Qt::AlignTop, QString::number(mm));
    }
    for (int mm = 0; mm <= static_cast<int>(height); mm += every) {
        const double y = toWidget({0, static_cast<double>(mm)}).y();
        const double tick = mm % 10 == 0 ? kRuler * 0.6 : mm % 5 == 0 ? kRuler * 0.4 : kRuler * 0.2;
        painter.drawLine(QPointF(down.right(), y), QPointF(down.right() - tick, y));
        // The left ruler leaves 0 unnumbered.
        if (mm % 10 == 0 && mm > 0)
            painter.drawText(QRectF(down.left() + 1, y + 1, kRulerDown - 2, 12), Qt::AlignLeft | Qt::AlignTop, QString::number(mm));
    }
    painter.restore();
}

void TReportDesignCanvas::paintBand(QPainter &painter, const ReportDesign::Band &b) const
{
    const ReportTemplate &t = m_design.report();
    // The band's name in the gutter and its lower edge across the paper.
    const QPointF bottomLeft = toWidget({0, b.top + b.height});
    painter.setPen(hairline(QColor(0x5B, 0x7A, 0x99), Qt::DashLine));
    // The dashed line starts 26 px from the left edge (142 − 26 − 90), under the band labels, and
    // runs across the whole paper width.
    painter.drawLine(QPointF(kGutter - kRulerDown - 90, bottomLeft.y()), toWidget({t.page.width, b.top + b.height}));
    // The detail band shows the grid instead of controls, and returns before any section is looked
    // up.
    if (b.band == DesignBand::Detail) {
        paintGrid(painter, b);
        return;
    }
    const ReportSection *s = m_design.section(b.band);
    painter.save();
    // Controls are clipped to their band. The extra pixel at the bottom keeps an edge on the
    // band's last line visible.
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
    // Line width in pixels is the width in millimetres times the scale, with a floor of 1 px.
    // Example: 0.2 mm at 4 px/mm is 0.8, drawn as 1 px.
    QPen pen(c.color, std::max(1.0, c.lineWidth * mmToPx));
    switch (c.kind) {
    case ReportControl::Line:
        painter.setPen(pen);
        // The rectangle is not normalized, so a line whose end is left of or above its start keeps
        // its direction.
        painter.drawLine(box.topLeft(), box.bottomRight());
        return;
    case ReportControl::Box:
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box.normalized());
        return;
    case ReportControl::Image: {
        // The image is decoded again on every paint. Empty or undecodable data shows a
        // placeholder. A good image is scaled to fit while keeping its aspect ratio and is
        // anchored at the top-left corner.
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
        // A sample of the kind, as it will stand on the paper.
        const QString sample = c.barcode == BarcodeType::Ean13 ? QStringLiteral("6901234567892")
            : c.barcode == BarcodeType::QrCode                 ? QStringLiteral("XS0000001 1234.50")
                                                               : QStringLiteral("XS0000001");
        Barcode::draw(painter, box, c.barcode, sample, c.color);
        break;
    }
    default: {
        const QString text = designText(c);
        if (!text.isEmpty()) {
            // Text is laid out in hundredths of a millimetre under a scaled painter. Each of the L
            // and R borders takes 1 mm from the width: a 30 mm control with "LR" leaves 2800
            // units.
            painter.save();
            painter.translate(box.topLeft());
            painter.scale(mmToPx / kUnits, mmToPx / kUnits);
            const QRectF inner(c.border.contains(QLatin1Char('L')) ? kUnits : 0, 0,
                               mm.width() * kUnits - (c.border.contains(QLatin1Char('L')) ? kUnits : 0)
                                   - (c.border.contains(QLatin1Char('R')) ? kUnits : 0),
                               mm.height() * kUnits);
            const ReportTextBox layout(text, ReportRenderer::font(c.font), inner.width(), c.wrap);
            // Text and PageNumber use their own colour; the data kinds are shown in blue.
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
    // Line and Box return before this, so only images, barcodes and text kinds get the border.
    if (!c.border.isEmpty()) {
        painter.setPen(pen);
        ReportRenderer::drawBorder(painter, box, c.border);
    }
}

void TReportDesignCanvas::paintGrid(QPainter &painter, const ReportDesign::Band &b) const
{
    const ReportTemplate &t = m_design.report();
    // The grid is dereferenced without a check; the detail band expects the template to have one.
    const ReportGrid &g = *t.grid;
    // The grid starts at the left margin plus g.x. It shows the title row, if it has height, and
    // one sample data row.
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
        // The lambda reads x and c by reference, so it always uses the current column. Text is
        // inset by 1 mm on each side. Cells with empty text or a height of 0 or less are skipped.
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
        // A data cell shows [field] when a field is set, otherwise the column's fixed text.
        cell(titleBottom, g.rowHeight, c.field.isEmpty() ? c.text : QStringLiteral("[%1]").arg(c.field), cellFont, c.align,
             QColor(0x1A, 0x5F, 0xB4));
        x += c.width;
    }
    painter.setPen(QPen(Qt::black, std::max(1.0, g.lineWidth * m_scale)));
    painter.drawLine(toWidget({x, b.top}), toWidget({x, rowBottom}));
    // When the columns end past the printable right edge, a red line marks that edge.
    if (x > t.page.width - t.page.right + 0.01) {
        // Columns wider than the paper: where the paper ends.
        painter.setPen(QPen(QColor(0xD0, 0x30, 0x30), 2));
        painter.drawLine(toWidget({t.page.width - t.page.right, b.top}), toWidget({t.page.width - t.page.right, rowBottom}));
    }
}

void TReportDesignCanvas::mousePressEvent(QMouseEvent *event)
{
    // Any button press takes the focus, so the keys work right after a click. Only the left button
    // does more.
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF at = toDesign(event->position());
    // An armed tool adds a control only in a band other than detail. A click anywhere else keeps
    // the tool armed.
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
    // Ctrl or Shift makes the press add to the selection instead of replacing it.
    const bool adding = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    const ReportDesign::Hit hit = m_design.hitTest(at, tolerance());
    switch (hit.kind) {
    case ReportDesign::Hit::Handle:
        // With Ctrl or Shift, a handle starts nothing: m_drag stays None.
        if (adding)
            break;
        m_drag = Drag::Resize;
        m_sides = hit.sides;
        m_design.beginGesture();
        break;
    case ReportDesign::Hit::Control:
        if (adding) {
            m_design.toggleSelected(hit.band, hit.control);
            Q_EMIT selectionChanged();
            break;
        }
        // A control of the selection takes the others along; another one is picked alone.
        if (m_design.isSelected(hit.band, hit.control))
            m_design.setCurrent(hit.band, hit.control);
        else
            m_design.select(hit.band, hit.control);
        // The current control's starting rectangle; every later move is measured from it.
        m_startRect = m_design.controlRect(hit.band, hit.control);
        m_drag = Drag::Move;
        m_design.beginGesture();
        Q_EMIT selectionChanged();
        break;
    case ReportDesign::Hit::BandEdge:
        m_drag = Drag::Band;
        m_dragBand = hit.band;
        // The band's height at the press. The drag sets the height as this plus the pointer's
        // travel.
        m_startHeight = m_design.band(hit.band).height;
        m_design.beginGesture();
        break;
    case ReportDesign::Hit::BandArea:
    case ReportDesign::Hit::None:
        // An empty band area selects the band itself, unless Ctrl or Shift is held. A press
        // outside every band keeps the selection. A rubber band starts in both cases.
        if (hit.kind == ReportDesign::Hit::BandArea && !adding)
            m_design.select(hit.band, -1);
        m_drag = Drag::Rubber;
        m_rubberAdds = adding;
        Q_EMIT selectionChanged();
        break;
    }
    update();
}

void TReportDesignCanvas::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF at = toDesign(event->position());
    // With no gesture under way, a move only updates the cursor.
    if (m_drag == Drag::None) {
        updateCursor(at);
        return;
    }
    switch (m_drag) {
    case Drag::Move: {
        // Into the band under the pointer, keeping the place on the page; then where the pointer
        // says, the current control's corner on the grid.
        const ReportDesign::Selection current = m_design.selection();
        const std::optional<DesignBand> under = m_design.bandAt(at);
        // The detail band is never a target for moved controls.
        if (under && *under != current.band && *under != DesignBand::Detail)
            m_design.moveSelectedToBand(*under);
        const ReportDesign::Selection now = m_design.selection();
        const QPointF target = m_startRect.topLeft() + (at - m_pressMm);
        const QPointF corner = m_design.controlRect(now.band, now.control).topLeft();
        // The target is the start corner plus the pointer's travel, snapped, and the offset is
        // taken from the current corner. Snapping therefore never piles up error. For example, if
        // snap rounds to 0.5 mm, a corner at 10 with 2.37 mm of travel goes to 12.5.
        m_design.moveSelected(QPointF(m_design.snap(target.x()) - corner.x(), m_design.snap(target.y()) - corner.y()));
        break;
    }
    case Drag::Resize: {
        // Resizing works in snapped steps. m_lastMm moves forward only by the step applied, so any
        // unsnapped remainder is kept for the next move.
        const QPointF step(m_design.snap(at.x() - m_lastMm.x()), m_design.snap(at.y() - m_lastMm.y()));
        if (step.isNull())
            return;
        m_design.resizeSelected(m_sides, step);
        m_lastMm += step;
        break;
    }
    case Drag::Band:
        m_design.setBandHeight(m_dragBand, m_startHeight + at.y() - m_pressMm.y());
        break;
    case Drag::Rubber:
        // A rubber band changes nothing in the design, so it repaints without emitting edited.
        m_lastMm = at;
        update();
        return;
    case Drag::None:
        break;
    }
    Q_EMIT edited();
    update();
}

void TReportDesignCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_drag == Drag::Rubber) {
        m_lastMm = toDesign(event->position());
        m_drag = Drag::None;
        // A click without a drag only picks the band.
        if ((m_lastMm - m_pressMm).manhattanLength() * m_scale > 3)
            m_design.selectInside(QRectF(m_pressMm, m_lastMm), m_rubberAdds);
        Q_EMIT selectionChanged();
        update();
        return;
    }
    if (m_drag != Drag::None) {
        // Ending the gesture may have changed band heights, so the geometry is refreshed.
        m_design.endGesture();
        m_drag = Drag::None;
        updateGeometry();
        Q_EMIT selectionChanged();
    }
}

void TReportDesignCanvas::updateCursor(const QPointF &mm)
{
    const ReportDesign::Hit hit = m_design.hitTest(mm, tolerance());
    // An armed tool always shows the cross cursor; the hit test result is not used then.
    if (m_tool) {
        setCursor(Qt::CrossCursor);
        return;
    }
    switch (hit.kind) {
    case ReportDesign::Hit::Handle: {
        const int s = hit.sides;
        // A handle on a corner is diagonal. Top-left and bottom-right get the FDiag cursor, the
        // other two corners BDiag.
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
    // Arrows move by a tenth of a millimetre, with Shift by one; with Ctrl they resize.
    const double step = event->modifiers() & Qt::ShiftModifier ? 1.0 : 0.1;
    QPointF delta;
    switch (event->key()) {
    case Qt::Key_Left: delta = {-step, 0}; break;
    case Qt::Key_Right: delta = {step, 0}; break;
    case Qt::Key_Up: delta = {0, -step}; break;
    case Qt::Key_Down: delta = {0, step}; break;
    case Qt::Key_Delete:
        if (!m_design.selectedControls().isEmpty()) {
            m_design.removeSelected();
            Q_EMIT edited();
            Q_EMIT selectionChanged();
            update();
        }
        return;
    case Qt::Key_Escape:
        // Escape first disarms a tool; only with no tool armed does it go to QWidget.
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
    // Arrow keys do nothing while no control is selected.
    if (m_design.selectedControls().isEmpty())
        return;
    if (event->modifiers() & Qt::ControlModifier)
        m_design.resizeSelected(ReportDesign::Right | ReportDesign::Bottom, delta);
    else
        m_design.moveSelected(delta);
    Q_EMIT edited();
    update();
}

void TReportDesignCanvas::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QWidget::wheelEvent(event);
        return;
    }
    // One wheel notch is 120 and scales by 1.15: 4 px/mm becomes 4.6. Fractional deltas give
    // fractional powers. setPixelsPerMm clamps the result. A wheel without Ctrl goes to QWidget,
    // so the enclosing view can scroll.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0)
        return;
    setPixelsPerMm(m_scale * std::pow(1.15, steps));
    Q_EMIT zoomed();
    event->accept();
}
