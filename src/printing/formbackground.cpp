/*
 * Makes the picture shown behind a template and says where it lies. image takes the template's
 * stored scan, or else renders the template's form layer into a bitmap and recolours it in the
 * form ink. A transparent picture is flattened onto white, and the result always goes through
 * lightened. placement gives the scan's printed size from its pixel size and stated dpi, or else
 * the whole page.
 */
#include "formbackground.h"

#include "reportrenderer.h"
#include "core/pictures.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// Resolution of the drawn form; for example, a page width of 210 mm gives 210 / 25.4 × 150 ≈ 1240
// pixels.
constexpr double kDrawnDpi = 150;
const QColor kFormInk(0xB4, 0x2A, 0x2A);

// The form in black on white, recoloured in the ink forms are printed with.
QImage drawnForm(const ReportTemplate &report, const ReportData &data)
{
    const ReportRenderer form(report, data, QString(), ReportRenderer::Layer::Form);
    const QSize size(static_cast<int>(std::lround(report.page.width / 25.4 * kDrawnDpi)),
                     static_cast<int>(std::lround(report.page.height / 25.4 * kDrawnDpi)));
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter closes at the end of this block, before the loop below rewrites the pixels.
        QPainter painter(&image);
        form.paintPage(painter, 0, kDrawnDpi);
    }
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int paper = qGray(line[x]);  // 255 white paper, 0 full ink
            // Each channel slides linearly from the ink colour at grey 0 to white at grey 255; for
            // example, red 180 at grey 128 becomes 180 + 75 × 128 / 255 = 217.
            const auto mix = [paper](int ink) { return ink + (255 - ink) * paper / 255; };
            line[x] = qRgb(mix(kFormInk.red()), mix(kFormInk.green()), mix(kFormInk.blue()));
        }
    }
    return image;
}

} // namespace

QImage FormBackground::lightened(const QImage &picture, int brightness)
{
    QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const int b = std::clamp(brightness, 0, 100);
    if (b == 0)
        return image;
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // b is the share of the way to white; for example, a channel of 0 with b = 50 becomes
            // 127, and b = 100 turns every pixel white.
            const auto up = [b](int v) { return v + (255 - v) * b / 100; };
            line[x] = qRgb(up(qRed(line[x])), up(qGreen(line[x])), up(qBlue(line[x])));
        }
    }
    return image;
}

QImage FormBackground::image(const ReportTemplate &report, const ReportData &data)
{
    const ReportBackground &b = report.background;
    QImage picture;
    // Stored picture data takes precedence over a drawn form.
    if (!b.imageData.isEmpty())
        picture = Pictures::decodeFor(b.imageData, Pictures::printPixels(placement(report).size()));
    else if (b.drawn)
        picture = drawnForm(report, data);
    if (picture.isNull())
        return {};
    // A transparent scan lies on white paper.
    if (picture.hasAlphaChannel()) {
        QImage flat(picture.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter(&flat).drawImage(0, 0, picture);
        picture = flat;
    }
    return lightened(picture, b.brightness);
}

QRectF FormBackground::placement(const ReportTemplate &report)
{
    // The picture's own size, from its header: the image drawn may have been decoded smaller.
    const double dpi = report.background.dpi;
    QSize size;
    // Only the image header is read here, without decoding the picture; no data, a dpi of 0 or
    // less, or an unreadable header falls back to the whole page.
    if (dpi > 0 && !report.background.imageData.isEmpty()) {
        QBuffer buffer;
        buffer.setData(report.background.imageData);
        buffer.open(QIODevice::ReadOnly);
        size = QImageReader(&buffer).size();
    }
    if (!size.isValid())
        return QRectF(0, 0, report.page.width, report.page.height);
    // For example, 1200 × 1800 pixels at 200 dpi cover 152.4 × 228.6 mm.
    return QRectF(0, 0, size.width() / dpi * 25.4, size.height() / dpi * 25.4);
}
