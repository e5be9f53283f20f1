/*
 * Renders each page into its own white image sized from the paper at m_dpi. One painter is reused:
 * it is ended before the next page starts and again at finish, and finish returns false once a
 * page could not begin.
 */
#include "imageprinttarget.h"

#include <cmath>

ImagePrintTarget::~ImagePrintTarget()
{
    if (m_painter.isActive())
        m_painter.end();
}

QPainter *ImagePrintTarget::beginPage(const QPageLayout &layout)
{
    if (m_painter.isActive())
        m_painter.end();
    const QSizeF mm = layout.fullRect(QPageLayout::Millimeter).size();
    // Millimetres to pixels: a 210 mm width at 96 dpi is 210 × 96 / 25.4 ≈ 793.7, which rounds to
    // 794.
    const QSize pixels(static_cast<int>(std::lround(mm.width() * m_dpi / 25.4)), static_cast<int>(std::lround(mm.height() * m_dpi / 25.4)));
    QImage page(pixels, QImage::Format_RGB32);
    page.setDotsPerMeterX(static_cast<int>(std::lround(m_dpi / 0.0254)));
    page.setDotsPerMeterY(page.dotsPerMeterX());
    page.fill(Qt::white);
    m_pages.append(page);
    if (!m_painter.begin(&m_pages.last())) {
        m_error = QStringLiteral("无法生成预览图像");
        return nullptr;
    }
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
    return &m_painter;
}

bool ImagePrintTarget::finish()
{
    if (m_painter.isActive())
        m_painter.end();
    return m_error.isEmpty();
}
