#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// Pictures that come from outside (a template's pictures, its scanned form, the company logo)
// are checked where they come in and kept no larger than they print: a picture of 5,600 ×
// 5,600 pixels in a box of a few centimetres would cost every print seconds, gigabytes and a
// PDF of hundreds of megabytes.
namespace Pictures {

// Larger than any scan of a form or photo a template needs.
constexpr qsizetype MaxBytes = 8 * 1024 * 1024;
// An A3 page at 600 dpi is about 70 million pixels: beyond that a picture is refused unread,
// so a small file that unpacks to gigabytes never does.
constexpr qint64 MaxPixels = 80'000'000;
// Pictures print at most at this resolution.
constexpr double PrintDpi = 300;
// A logo prints in a box of a few centimetres: this is 10 cm at PrintDpi.
constexpr QSize LogoPixels(1200, 1200);

// The pixels a box of the given size in mm takes at PrintDpi.
QSize printPixels(const QSizeF &mm);

// The picture decoded; a refusal for the user ("…不是可以读取的图片…") when it is larger than
// MaxBytes or MaxPixels or does not decode whole. what names the picture in the refusal.
QImage read(const QByteArray &bytes, const QString &what, QString *refusal);

// The bytes to keep for a picture drawn at most at limit pixels: the same bytes when it is
// not larger, else the picture scaled down (keeping its proportions) as PNG, or JPEG for a
// JPEG. scale, when given, receives the factor applied (1 when kept).
QByteArray fitted(const QByteArray &bytes, const QImage &image, const QSize &limit, double *scale = nullptr);

// For drawing: the picture decoded at most at limit pixels; null when it cannot be read or
// is larger than the limits above (then nothing is drawn rather than gigabytes decoded).
QImage decodeFor(const QByteArray &bytes, const QSize &limit);

} // namespace Pictures
