/*
 * Draws the program's pictures in code. Shapes are built as Layer lists in fixed unit boxes (the
 * truck in 100 x 60, the icon in 100 x 100); placed maps them into a target rectangle and paint
 * fills them. The same icon layers are also written out as SVG path data. Banners fill a
 * horizontal gradient, then add the truck and text. Picture buttons scale a 130-unit layout by
 * size / 130 and draw each button's icon with painter strokes.
 */
#include "artwork.h"

#include "core/chinesefont.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

namespace {

// These two colours are the ends of every gradient here: the banners run kDeep to kLight left to
// right, and the icon runs kLight to kDeep top to bottom. bannerTile fills with kLight, so it
// continues the banner's right edge.
const QColor kDeep(0x0b, 0x4f, 0x8a);
const QColor kLight(0x16, 0x77, 0xc9);

// The size is set in pixels, not points, so the text scales with the pixmap rather than with the
// screen's resolution.
QFont font(int pixelSize, bool bold)
{
    QFont f;
    f.setFamilies({ChineseFont::family()});
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

void fillBannerGradient(QPainter &p, const QRect &r)
{
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0, kDeep);
    g.setColorAt(1, kLight);
    p.fillRect(r, g);
}

// A filled shape of a drawing; with colourTo set it runs from colour at the top to colourTo at
// the bottom. The same shapes paint the pictures and write the program's SVG icon.
struct Layer
{
    QPainterPath path;
    QColor colour;
    // The default is an invalid QColor, which means a solid fill; paint and appIconSvg both test
    // isValid to choose.
    QColor colourTo = QColor();
};

QPainterPath roundedRect(const QRectF &r, double radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

QPainterPath rect(const QRectF &r)
{
    QPainterPath path;
    path.addRect(r);
    return path;
}

QPainterPath circle(const QPointF &centre, double radius)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

QPainterPath polygon(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    // Adds an explicit edge from the last point back to the first, so the outline is closed in the
    // path itself.
    path.closeSubpath();
    return path;
}

// A delivery truck facing right in colour c, 100 x 60 units, its cab window and hubs in
// windowColour.
QList<Layer> truck(const QColor &c, const QColor &windowColour)
{
    // Layers paint in list order, so later ones cover earlier ones: the hubs are appended after
    // the wheels and show on top of them.
    QList<Layer> layers = {
        {roundedRect(QRectF(0, 6, 62, 38), 3), c},                                   // box
        {polygon({{66, 16}, {86, 16}, {98, 30}, {98, 44}, {66, 44}}), c},           // cab
        {rect(QRectF(72, 21, 13, 9)), windowColour},                                // window
    };
    // Wheels are centred at x 16 and 80 on y 50; with radius 9 they reach y 59, just inside the
    // 60-unit height.
    for (double x : {16.0, 80.0})
        layers.append({circle(QPointF(x, 50), 9), c});
    for (double x : {16.0, 80.0})
        layers.append({circle(QPointF(x, 50), 4), windowColour});
    return layers;
}

// Applied to a point, the transforms act right to left: shift from's corner to the origin, scale,
// then shift to to's corner. A point at from.topLeft lands on to.topLeft. Mapping 100 x 60 onto 60
// x 36 scales by 0.6 both ways. Colours are copied unchanged.
QList<Layer> placed(const QList<Layer> &layers, const QRectF &from, const QRectF &to)
{
    QTransform t;
    t.translate(to.left(), to.top());
    t.scale(to.width() / from.width(), to.height() / from.height());
    t.translate(-from.left(), -from.top());
    QList<Layer> out;
    for (const Layer &l : layers)
        out.append({t.map(l.path), l.colour, l.colourTo});
    return out;
}

void paint(QPainter &p, const QList<Layer> &layers)
{
    for (const Layer &l : layers) {
        // The gradient spans the layer's own bounding box from top to bottom, so each shape gets
        // the full colour range wherever it sits.
        if (l.colourTo.isValid()) {
            const QRectF box = l.path.boundingRect();
            QLinearGradient g(box.topLeft(), box.bottomLeft());
            g.setColorAt(0, l.colour);
            g.setColorAt(1, l.colourTo);
            p.fillPath(l.path, g);
        } else {
            p.fillPath(l.path, l.colour);
        }
    }
}

void drawTruck(QPainter &p, const QRectF &r, const QColor &c)
{
    // The window and hubs take kDeep, so on a white truck they show in the banner's deep blue.
    paint(p, placed(truck(c, kDeep), QRectF(0, 0, 100, 60), r));
}

// The program's icon in 100 x 100 units: a delivery note riding on the truck.
QList<Layer> appIconLayers()
{
    // A white note, its fold in a pale blue, and a blue gap shape laid on the icon's background.
    const QColor paper(255, 255, 255);
    const QColor fold(0xc4, 0xdd, 0xf3);
    const QColor gap(0x10, 0x63, 0xa8);  // the background where the truck passes the note
    // The background is a rounded square shaded kLight to kDeep; the note is a pentagon whose
    // top-right corner is cut from (60,10) to (72,22) and covered by the fold triangle.
    QList<Layer> layers = {
        {roundedRect(QRectF(2, 2, 96, 96), 20), kLight, kDeep},
        {polygon({{28, 10}, {60, 10}, {72, 22}, {72, 58}, {28, 58}}), paper},     // the note
        {polygon({{60, 10}, {72, 22}, {60, 22}}), fold},
    };
    for (int i = 0; i < 3; ++i)
        layers.append({roundedRect(QRectF(35, 26 + i * 8, i == 2 ? 20 : 30, 4), 2), kLight});
    // The truck drives in front of the note, a thin gap around its box.
    const QRectF from(0, 0, 100, 60), to(12, 46, 76, 45.6);
    // 76 / 100 and 45.6 / 60 are both 0.76, so the truck scales evenly. The gap box (-4, 2, 70 x
    // 46) is larger than the truck box (0, 6, 62 x 38); after mapping its left edge sits at 8.96
    // against the box's 12. Because it is placed before the truck, it is painted beneath it.
    layers += placed({{roundedRect(QRectF(-4, 2, 70, 46), 5), gap}}, from, to);
    layers += placed(truck(paper, kDeep), from, to);
    return layers;
}

QString svgNumber(double v)
{
    // At most six significant digits keep the path data short, for example 8.96 rather than a long
    // binary expansion.
    return QString::number(v, 'g', 6);
}

// Rounded rectangles and circles produce cubic curves: one CurveToElement followed by two
// CurveToDataElements, which together give "C x y x y x y". A single Z closes the data at the end.
QString svgPathData(const QPainterPath &path)
{
    QString d;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QString point = svgNumber(e.x) + QLatin1Char(' ') + svgNumber(e.y);
        switch (e.type) {
        case QPainterPath::MoveToElement: d += QStringLiteral("M") + point; break;
        case QPainterPath::LineToElement: d += QStringLiteral("L") + point; break;
        case QPainterPath::CurveToElement: d += QStringLiteral("C") + point; break;
        case QPainterPath::CurveToDataElement: d += QLatin1Char(' ') + point; break;
        }
    }
    return d + QLatin1Char('Z');
}

void drawSheet(QPainter &p, const QRectF &r, const QColor &paper, const QColor &ink)
{
    QPainterPath sheet;
    // The fold is 28% of the sheet's width. The outline cuts the top-right corner diagonally, and
    // the two lines after drawPath draw the crease's vertical and horizontal edges.
    const double fold = r.width() * 0.28;
    sheet.moveTo(r.topLeft());
    sheet.lineTo(r.right() - fold, r.top());
    sheet.lineTo(r.right(), r.top() + fold);
    sheet.lineTo(r.bottomRight());
    sheet.lineTo(r.bottomLeft());
    sheet.closeSubpath();
    p.setPen(QPen(ink, 2));
    p.setBrush(paper);
    p.drawPath(sheet);
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

void drawLines(QPainter &p, const QRectF &r, int count, const QColor &ink)
{
    p.setPen(QPen(ink, 3, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < count; ++i) {
        // Each line is centred in an equal band: three lines in a height of 30 sit at 5, 15 and 25
        // from the top. Every second line is shortened by 30% of the width.
        const double y = r.top() + (i + 0.5) * r.height() / count;
        p.drawLine(QPointF(r.left(), y), QPointF(r.right() - (i % 2) * r.width() * 0.3, y));
    }
}

// r is the scaled 70 x 66 box of the button layout, but the fixed offsets here (8, 14, 15 and so
// on) are in pixels and do not grow with the button size.
void drawIcon(QPainter &p, Artwork::Button button, const QRectF &r, const QColor &base)
{
    const QColor paper(255, 255, 255);
    // darker(130) divides the brightness by about 1.3, giving strokes that stand out on the white
    // paper.
    const QColor ink = base.darker(130);
    switch (button) {
    case Artwork::NewBill: {
        drawSheet(p, QRectF(r.left() + 8, r.top(), r.width() * 0.62, r.height()), paper, paper);
        drawLines(p, QRectF(r.left() + 16, r.top() + 22, r.width() * 0.4, r.height() * 0.5), 3, ink);
        // A badge circle of radius 15, centred 14 px in from the bottom-right corner, so it
        // overhangs r slightly; the plus sign's arms are 7 px long.
        const QPointF c(r.right() - 14, r.bottom() - 14);
        p.setPen(QPen(paper, 3));
        p.setBrush(ink);
        p.drawEllipse(c, 15, 15);
        p.setPen(QPen(paper, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c + QPointF(-7, 0), c + QPointF(7, 0));
        p.drawLine(c + QPointF(0, -7), c + QPointF(0, 7));
        break;
    }
    case Artwork::Statement: {
        drawSheet(p, QRectF(r.left() + 10, r.top(), r.width() * 0.7, r.height()), paper, paper);
        const QRectF table(r.left() + 17, r.top() + 18, r.width() * 0.52, r.height() * 0.6);
        p.setPen(QPen(ink, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(table);
        // Lines at i = 1 to 3 split the table into four rows; the vertical line through the centre
        // splits it into two columns.
        for (int i = 1; i < 4; ++i)
            p.drawLine(QPointF(table.left(), table.top() + i * table.height() / 4), QPointF(table.right(), table.top() + i * table.height() / 4));
        p.drawLine(QPointF(table.center().x(), table.top()), QPointF(table.center().x(), table.bottom()));
        const QPointF coin(r.right() - 14, r.bottom() - 14);
        p.setPen(QPen(paper, 3));
        p.setBrush(ink);
        p.drawEllipse(coin, 15, 15);
        p.setFont(font(18, true));
        p.setPen(paper);
        // The sign is centred in a 30 x 30 square around the coin.
        p.drawText(QRectF(coin.x() - 15, coin.y() - 15, 30, 30), Qt::AlignCenter, QStringLiteral("¥"));
        break;
    }
    case Artwork::BatchPrint: {
        // The sheet rises from the top, the body spans 35% to 77% of the height, and the tray
        // spans 62% to 100%. The tray is drawn last, so it overlaps the body's lower part.
        drawSheet(p, QRectF(r.left() + 22, r.top(), r.width() * 0.5, r.height() * 0.45), paper, paper);
        p.setPen(Qt::NoPen);
        p.setBrush(paper);
        p.drawRoundedRect(QRectF(r.left(), r.top() + r.height() * 0.35, r.width(), r.height() * 0.42), 6, 6);
        p.setBrush(ink);
        p.drawEllipse(QPointF(r.right() - 10, r.top() + r.height() * 0.47), 3, 3);
        p.setBrush(paper);
        p.setPen(QPen(ink, 2));
        p.drawRect(QRectF(r.left() + 16, r.top() + r.height() * 0.62, r.width() - 32, r.height() * 0.38));
        drawLines(p, QRectF(r.left() + 22, r.top() + r.height() * 0.68, r.width() - 44, r.height() * 0.26), 2, ink);
        break;
    }
    case Artwork::BatchSignBack: {
        drawSheet(p, QRectF(r.left() + 6, r.top(), r.width() * 0.62, r.height()), paper, paper);
        drawLines(p, QRectF(r.left() + 14, r.top() + 20, r.width() * 0.42, r.height() * 0.4), 3, ink);
        // The check mark uses round caps and joins; the stroke after it is a thick line with a
        // thinner tip at the top right.
        p.setPen(QPen(ink, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        QPainterPath check;
        check.moveTo(r.left() + 18, r.bottom() - 18);
        check.lineTo(r.left() + 28, r.bottom() - 8);
        check.lineTo(r.left() + 44, r.bottom() - 28);
        p.drawPath(check);
        p.setPen(QPen(paper, 6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(r.right() - 22, r.top() + 28), QPointF(r.right() - 4, r.top() + 8));  // pen
        p.setPen(QPen(paper, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(r.right() - 26, r.top() + 34), QPointF(r.right() - 22, r.top() + 28));
        break;
    }
    case Artwork::BillList: {
        p.setPen(Qt::NoPen);
        p.setBrush(paper);
        p.drawRoundedRect(QRectF(r.left() + 4, r.top(), r.width() * 0.72, r.height()), 5, 5);
        // Four rows start 12 px down and are spaced (height - 20) / 4 apart; each has a bullet dot
        // and a line at y + 4.
        for (int i = 0; i < 4; ++i) {
            const double y = r.top() + 12 + i * (r.height() - 20) / 4;
            p.setBrush(ink);
            p.setPen(Qt::NoPen);
            p.drawEllipse(QPointF(r.left() + 14, y + 4), 3.5, 3.5);
            p.setPen(QPen(ink, 3, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(r.left() + 24, y + 4), QPointF(r.left() + r.width() * 0.66, y + 4));
        }
        // A ring of radius 12 with a paper outline, and a handle from offset (8,8) to (16,16)
        // running diagonally down to the right.
        const QPointF c(r.right() - 16, r.bottom() - 18);
        p.setPen(QPen(paper, 5));
        p.setBrush(ink);
        p.drawEllipse(c, 12, 12);
        p.setPen(QPen(paper, 6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c + QPointF(8, 8), c + QPointF(16, 16));
        break;
    }
    }
}

QColor buttonColour(Artwork::Button button)
{
    switch (button) {
    // Each button has its own base colour; the kLight after the switch covers any value outside
    // the enum.
    case Artwork::NewBill: return QColor(0xe8, 0x7d, 0x1e);
    case Artwork::Statement: return QColor(0x23, 0x96, 0x62);
    case Artwork::BatchPrint: return QColor(0x2b, 0x74, 0xd0);
    case Artwork::BatchSignBack: return QColor(0x7a, 0x52, 0xc7);
    case Artwork::BillList: return QColor(0x13, 0x93, 0x9f);
    }
    return kLight;
}

} // namespace

QString Artwork::buttonText(Button button)
{
    switch (button) {
    case NewBill: return QStringLiteral("开送货单");
    case Statement: return QStringLiteral("对账单");
    case BatchPrint: return QStringLiteral("批量打印");
    case BatchSignBack: return QStringLiteral("批量签回");
    case BillList: return QStringLiteral("单据列表");
    }
    return {};
}

QPixmap Artwork::banner(int width, int height)
{
    // The pixmap is not cleared first; the gradient covers all of pm.rect() anyway.
    QPixmap pm(width, height);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    fillBannerGradient(p, pm.rect());
    // Faint road lines under the truck.
    p.setPen(QPen(QColor(255, 255, 255, 40), 2, Qt::DashLine));
    // The dashed line runs from x 10 to 45% of the width, 14 px above the bottom.
    p.drawLine(QPointF(10, height - 14), QPointF(width * 0.45, height - 14));
    // The target is 100 x 60, the truck's own unit size, so placed only moves it; its top at
    // height / 2 - 30 centres it vertically.
    drawTruck(p, QRectF(24, height / 2.0 - 30, 100, 60), QColor(255, 255, 255));
    p.setPen(Qt::white);
    p.setFont(font(30, true));
    // The title starts at x 146, clear of the truck, which ends at x 124.
    p.drawText(QRect(146, 14, width - 150, 44), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("岚舟送货单管理软件"));
    p.setPen(QColor(0xd6, 0xe9, 0xfa));
    p.setFont(font(14, false));
    p.drawText(QRect(148, 60, width - 150, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("启程版  V1.3   ·   开单  打印  查单  对账"));
    return pm;
}

QPixmap Artwork::bannerTile(int height)
{
    // A 32 px tile with one faint line (alpha 18) rising 32 px over its 32 px width, a 45 degree
    // diagonal, so repeated tiles give a striped band.
    QPixmap pm(32, height);
    QPainter p(&pm);
    p.fillRect(pm.rect(), kLight);
    p.setPen(QColor(255, 255, 255, 18));
    p.drawLine(0, height - 1, 32, height - 33);
    return pm;
}

QPixmap Artwork::smallBanner(int width, int height, const QString &subtitle)
{
    QPixmap pm(width, height);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    fillBannerGradient(p, pm.rect());
    // 60 x 36 scales the truck by 0.6, centred vertically.
    drawTruck(p, QRectF(18, height / 2.0 - 18, 60, 36), QColor(255, 255, 255));
    p.setPen(Qt::white);
    p.setFont(font(22, true));
    // The title is bottom-aligned in roughly the upper half, and the subtitle top-aligned below
    // the middle.
    p.drawText(QRect(96, 6, width - 100, height / 2 + 6), Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("岚舟送货单管理软件"));
    p.setPen(QColor(0xd6, 0xe9, 0xfa));
    p.setFont(font(12, false));
    p.drawText(QRect(98, height / 2 + 14, width - 100, height / 2 - 16), Qt::AlignLeft | Qt::AlignTop, subtitle);
    return pm;
}

QPixmap Artwork::pictureButton(Button button, int size)
{
    QPixmap pm(size, size);
    // The rounded corners leave the pixmap's corners unpainted, so it starts transparent.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QColor base = buttonColour(button);
    QLinearGradient g(0, 0, 0, size);
    g.setColorAt(0, base.lighter(118));
    g.setColorAt(1, base);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(2, 2, size - 4, size - 4), 14, 14);
    // Size 130 gives s = 1: icon box (30, 16, 70 x 66) and label band 88 to 120. Size 104 gives s
    // = 0.8 and a 14 px font, since int truncates 14.4.
    const double s = size / 130.0;
    drawIcon(p, button, QRectF(30 * s, 16 * s, 70 * s, 66 * s), base);
    p.setPen(Qt::white);
    p.setFont(font(int(18 * s), true));
    p.drawText(QRectF(0, 88 * s, size, 32 * s), Qt::AlignCenter, buttonText(button));
    return pm;
}

QImage Artwork::appIcon(int size)
{
    // Premultiplied ARGB with a transparent fill keeps everything outside the rounded square
    // clear.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Scaling the painter maps the 100-unit layers onto size pixels; size 256 gives a factor of
    // 2.56.
    p.scale(size / 100.0, size / 100.0);
    paint(p, appIconLayers());
    return image;
}

QByteArray Artwork::appIconSvg()
{
    // The viewBox matches the layers' 100-unit space, so coordinates are written unscaled; width
    // and height only set the default display size.
    QString svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 100 100\">\n");
    QString shapes;
    QString gradients;
    for (const Layer &l : appIconLayers()) {
        QString fill = l.colour.name();
        if (l.colourTo.isValid()) {
            // Ids count the gradients already written: g0, then g1. Only the background layer has
            // colourTo, so it is g0.
            const QString id = QStringLiteral("g%1").arg(gradients.count(QStringLiteral("<linearGradient")));
            // With SVG's default objectBoundingBox units, 0 to 1 on y runs over the shape's own
            // box from top to bottom, as paint's gradient does.
            gradients += QStringLiteral("<linearGradient id=\"%1\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"
                                        "<stop offset=\"0\" stop-color=\"%2\"/><stop offset=\"1\" stop-color=\"%3\"/></linearGradient>\n")
                             .arg(id, l.colour.name(), l.colourTo.name());
            fill = QStringLiteral("url(#") + id + QLatin1Char(')');
        }
        shapes += QStringLiteral("<path fill=\"%1\" d=\"%2\"/>\n").arg(fill, svgPathData(l.path));
    }
    // defs is written only when some layer needed a gradient.
    if (!gradients.isEmpty())
        svg += QStringLiteral("<defs>\n") + gradients + QStringLiteral("</defs>\n");
    return QString(svg + shapes + QStringLiteral("</svg>\n")).toUtf8();
}
