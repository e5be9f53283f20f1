#include "artwork.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kDeep(0x0b, 0x4f, 0x8a);
const QColor kLight(0x16, 0x77, 0xc9);

QFont font(int pixelSize, bool bold)
{
    QFont f;
    f.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Microsoft YaHei"), QStringLiteral("Noto Sans CJK SC")});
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

// A delivery truck facing right, in outline colour c, inside r.
void drawTruck(QPainter &p, const QRectF &r, const QColor &c)
{
    p.save();
    p.translate(r.topLeft());
    p.scale(r.width() / 100.0, r.height() / 60.0);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(0, 6, 62, 38), 3, 3);           // box
    QPainterPath cab;
    cab.moveTo(66, 16);
    cab.lineTo(86, 16);
    cab.lineTo(98, 30);
    cab.lineTo(98, 44);
    cab.lineTo(66, 44);
    cab.closeSubpath();
    p.drawPath(cab);
    p.setBrush(kDeep);
    p.drawRect(QRectF(72, 21, 13, 9));                       // window
    p.setBrush(c);
    for (double x : {16.0, 80.0})
        p.drawEllipse(QPointF(x, 50), 9, 9);
    p.setBrush(kDeep);
    for (double x : {16.0, 80.0})
        p.drawEllipse(QPointF(x, 50), 4, 4);
    p.restore();
}

void drawSheet(QPainter &p, const QRectF &r, const QColor &paper, const QColor &ink)
{
    QPainterPath sheet;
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
        const double y = r.top() + (i + 0.5) * r.height() / count;
        p.drawLine(QPointF(r.left(), y), QPointF(r.right() - (i % 2) * r.width() * 0.3, y));
    }
}

void drawIcon(QPainter &p, Artwork::Button button, const QRectF &r, const QColor &base)
{
    const QColor paper(255, 255, 255);
    const QColor ink = base.darker(130);
    switch (button) {
    case Artwork::NewBill: {
        drawSheet(p, QRectF(r.left() + 8, r.top(), r.width() * 0.62, r.height()), paper, paper);
        drawLines(p, QRectF(r.left() + 16, r.top() + 22, r.width() * 0.4, r.height() * 0.5), 3, ink);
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
        for (int i = 1; i < 4; ++i)
            p.drawLine(QPointF(table.left(), table.top() + i * table.height() / 4), QPointF(table.right(), table.top() + i * table.height() / 4));
        p.drawLine(QPointF(table.center().x(), table.top()), QPointF(table.center().x(), table.bottom()));
        const QPointF coin(r.right() - 14, r.bottom() - 14);
        p.setPen(QPen(paper, 3));
        p.setBrush(ink);
        p.drawEllipse(coin, 15, 15);
        p.setFont(font(18, true));
        p.setPen(paper);
        p.drawText(QRectF(coin.x() - 15, coin.y() - 15, 30, 30), Qt::AlignCenter, QStringLiteral("¥"));
        break;
    }
    case Artwork::BatchPrint: {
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
        for (int i = 0; i < 4; ++i) {
            const double y = r.top() + 12 + i * (r.height() - 20) / 4;
            p.setBrush(ink);
            p.setPen(Qt::NoPen);
            p.drawEllipse(QPointF(r.left() + 14, y + 4), 3.5, 3.5);
            p.setPen(QPen(ink, 3, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(r.left() + 24, y + 4), QPointF(r.left() + r.width() * 0.66, y + 4));
        }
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
    QPixmap pm(width, height);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    fillBannerGradient(p, pm.rect());
    // Faint road lines under the truck.
    p.setPen(QPen(QColor(255, 255, 255, 40), 2, Qt::DashLine));
    p.drawLine(QPointF(10, height - 14), QPointF(width * 0.45, height - 14));
    drawTruck(p, QRectF(24, height / 2.0 - 30, 100, 60), QColor(255, 255, 255));
    p.setPen(Qt::white);
    p.setFont(font(30, true));
    p.drawText(QRect(146, 14, width - 150, 44), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("岚舟送货单管理软件"));
    p.setPen(QColor(0xd6, 0xe9, 0xfa));
    p.setFont(font(14, false));
    p.drawText(QRect(148, 60, width - 150, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("启程版  V1.3   ·   开单  打印  查单  对账"));
    return pm;
}

QPixmap Artwork::bannerTile(int height)
{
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
    drawTruck(p, QRectF(18, height / 2.0 - 18, 60, 36), QColor(255, 255, 255));
    p.setPen(Qt::white);
    p.setFont(font(22, true));
    p.drawText(QRect(96, 6, width - 100, height / 2 + 6), Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("岚舟送货单管理软件"));
    p.setPen(QColor(0xd6, 0xe9, 0xfa));
    p.setFont(font(12, false));
    p.drawText(QRect(98, height / 2 + 14, width - 100, height / 2 - 16), Qt::AlignLeft | Qt::AlignTop, subtitle);
    return pm;
}

QPixmap Artwork::pictureButton(Button button, int size)
{
    QPixmap pm(size, size);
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
    const double s = size / 130.0;
    drawIcon(p, button, QRectF(30 * s, 16 * s, 70 * s, 66 * s), base);
    p.setPen(Qt::white);
    p.setFont(font(int(18 * s), true));
    p.drawText(QRectF(0, 88 * s, size, 32 * s), Qt::AlignCenter, buttonText(button));
    return pm;
}
