/*
 * Checks Pictures. read() decodes bytes, or returns a null image with a reason that starts with
 * the caller's label. fitted() shrinks a picture to the pixels it prints at while keeping its
 * format. decodeFor() decodes only as much as a drawing box needs. The helpers encode test images
 * in memory and forge a PNG whose header claims a huge size without holding its pixels.
 */
#include "core/pictures.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <gtest/gtest.h>

namespace {

// Encodes a solid-colour image of the given size in the named format, writing into a byte array
// through a QBuffer.
QByteArray encoded(const QSize &size, const char *format = "PNG")
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Reflected CRC-32 with polynomial 0xEDB88320, the one PNG chunks use. The mask 0u - (crc & 1u) is
// all ones when the low bit is set, so the polynomial is XORed in only then.
quint32 crc32(const QByteArray &data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char ch : data) {
        crc ^= static_cast<quint8>(ch);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A small PNG whose header claims width × height: decoding it would want gigabytes.
QByteArray claimedPng(quint32 width, quint32 height)
{
    // Starting from a real 8×8 PNG keeps the rest of the file valid. Width and height are written
    // big-endian. The CRC covers the 4-byte chunk type and the 13 data bytes, 17 bytes from offset
    // 12. Rewriting it keeps the header consistent after the size changes.
    QByteArray png = encoded(QSize(8, 8));
    // Signature (8), length (4), "IHDR" (4), width, height … then the chunk's CRC at 29.
    const auto put = [&](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            png[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
    };
    put(16, width);
    put(20, height);
    put(29, crc32(png.mid(12, 17)));
    return png;
}

// Reports the format a reader detects from the content rather than from a name, so the test can
// tell PNG output from JPEG output.
QByteArray formatOf(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).format();
}

} // namespace

// An empty reason marks the one case expected to load. The oversized case appends MaxBytes zero
// bytes to a valid picture, so the refusal comes from the byte count alone.
TEST(PicturesTest, PicturesThatCannotBeUsedAreRefusedWithTheReason)
{
    const QByteArray good = encoded(QSize(200, 100));
    const struct
    {
        const char *name;
        QByteArray bytes;
        const char *reason;  // empty: read
    } cases[] = {
        {"plain text", QByteArray("这不是图片，只是一段文字"), "无法识别的图片格式"},
        {"a bomb of 30000×30000", claimedPng(30000, 30000), "30000×30000 像素"},
        {"cut short", good.left(good.size() / 2), "损坏"},
        {"too many bytes", good + QByteArray(Pictures::MaxBytes, '\0'), "超过 8 MB"},
        {"a picture", good, ""},
    };
    for (const auto &c : cases) {
        QString refusal;
        const QImage image = Pictures::read(c.bytes, QStringLiteral("背景图片"), &refusal);
        if (*c.reason == 0) {
            EXPECT_EQ(image.size(), QSize(200, 100)) << c.name;
            EXPECT_TRUE(refusal.isEmpty()) << c.name;
            continue;
        }
        EXPECT_TRUE(image.isNull()) << c.name;
        EXPECT_TRUE(refusal.startsWith(QStringLiteral("背景图片不是可以使用的图片："))) << c.name << ": " << refusal.toStdString();
        EXPECT_TRUE(refusal.contains(QString::fromUtf8(c.reason))) << c.name << ": " << refusal.toStdString();
        // Drawing never decodes what reading refuses.
        EXPECT_TRUE(Pictures::decodeFor(c.bytes, QSize(100, 100)).isNull()) << c.name;
    }
}

// printPixels rounds up: 20 mm at 300 dpi is 236.2 pixels and gives 237, and 10 mm is 118.1 and
// gives 119. A 2000×1000 picture is limited by width, at scale 237/2000, giving height 118. A
// 3000×3000 one is limited by height, 119. The returned scale is the kept width over the original
// width.
TEST(PicturesTest, LargePicturesAreKeptAtTheSizeTheyPrint)
{
    // 20 × 10 mm at 300 dpi.
    EXPECT_EQ(Pictures::printPixels(QSizeF(20, 10)), QSize(237, 119));
    const struct
    {
        QSize pixels;
        const char *format;
        QSize kept;
    } cases[] = {
        {{2000, 1000}, "PNG", {237, 118}},   // scaled down, proportions kept
        {{3000, 3000}, "JPEG", {119, 119}},  // a photo stays a JPEG
        {{100, 50}, "PNG", {100, 50}},       // small enough: the bytes as they were
    };
    for (const auto &c : cases) {
        const QByteArray bytes = encoded(c.pixels, c.format);
        const QImage image = Pictures::read(bytes, QStringLiteral("图片"), nullptr);
        double scale = 0;
        const QByteArray kept = Pictures::fitted(bytes, image, Pictures::printPixels(QSizeF(20, 10)), &scale);
        const QImage back = QImage::fromData(kept);
        EXPECT_EQ(back.size(), c.kept) << c.format;
        EXPECT_EQ(formatOf(kept), QByteArray(c.format).toLower()) << c.format;
        EXPECT_DOUBLE_EQ(scale, double(c.kept.width()) / c.pixels.width()) << c.format;
        if (c.kept == c.pixels) {
            EXPECT_EQ(kept, bytes);
        }
        // Drawing decodes no more than the box needs, whatever is stored.
        EXPECT_EQ(Pictures::decodeFor(bytes, QSize(237, 119)).size(), c.kept) << c.format;
    }
}
