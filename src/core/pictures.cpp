#include "pictures.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QtEndian>
#include <array>
#include <cmath>

namespace Pictures {

namespace {

// Readers are opened on a copy of the bytes; the size from the header is known before any
// pixel is decoded.
struct Reader
{
    explicit Reader(const QByteArray &bytes)
        : data(bytes)
    {
        buffer.setBuffer(&data);
        buffer.open(QIODevice::ReadOnly);
        reader.setDevice(&buffer);
        reader.setDecideFormatFromContent(true);
        // Qt's own limit is in megabytes of decoded image; our pixel limit at 4 bytes each.
        reader.setAllocationLimit(static_cast<int>(MaxPixels * 4 / (1024 * 1024)) + 1);
    }

    bool withinLimits() const
    {
        const QSize size = reader.size();
        return reader.canRead() && size.isValid() && qint64(size.width()) * size.height() <= MaxPixels;
    }

    QByteArray data;
    QBuffer buffer;
    QImageReader reader;
};

quint32 crc32(const char *data, qsizetype size)
{
    static const auto table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (qsizetype i = 0; i < size; ++i)
        crc = table[(crc ^ static_cast<quint8>(data[i])) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// A PNG whole: every chunk there with its checksum, up to IEND. libpng itself (not Qt) writes a
// file cut short or damaged to standard error while decoding, so such a file is refused first.
bool wholePng(const QByteArray &bytes)
{
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    if (!bytes.startsWith(signature))
        return true;  // not a PNG: its reader judges
    qsizetype at = signature.size();
    while (at + 12 <= bytes.size()) {
        const quint32 length = qFromBigEndian<quint32>(bytes.constData() + at);
        if (length > quint64(bytes.size() - at - 12))
            return false;
        const char *chunk = bytes.constData() + at + 4;  // type and data
        if (crc32(chunk, length + 4) != qFromBigEndian<quint32>(chunk + 4 + length))
            return false;
        if (QByteArrayView(chunk, 4) == "IEND")
            return true;
        at += 12 + length;
    }
    return false;
}

} // namespace

QSize printPixels(const QSizeF &mm)
{
    const auto px = [](double v) { return std::max(1, static_cast<int>(std::ceil(v / 25.4 * PrintDpi))); };
    return QSize(px(mm.width()), px(mm.height()));
}

QImage read(const QByteArray &bytes, const QString &what, QString *refusal)
{
    const auto refuse = [&](const QString &why) {
        if (refusal)
            *refusal = QStringLiteral("%1不是可以使用的图片：%2").arg(what, why);
        return QImage();
    };
    if (bytes.size() > MaxBytes)
        return refuse(QStringLiteral("文件超过 %1 MB").arg(MaxBytes / (1024 * 1024)));
    Reader r(bytes);
    if (!r.reader.canRead())
        return refuse(QStringLiteral("无法识别的图片格式"));
    const QSize size = r.reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > MaxPixels)
        return refuse(QStringLiteral("%1×%2 像素，超过 %3 万像素").arg(size.width()).arg(size.height()).arg(MaxPixels / 10000));
    const QImage image = wholePng(bytes) ? r.reader.read() : QImage();
    if (image.isNull())
        return refuse(QStringLiteral("图片数据损坏或无法解码"));
    if (qint64(image.width()) * image.height() > MaxPixels)
        return refuse(QStringLiteral("%1×%2 像素，超过 %3 万像素").arg(image.width()).arg(image.height()).arg(MaxPixels / 10000));
    return image;
}

QByteArray fitted(const QByteArray &bytes, const QImage &image, const QSize &limit, double *scale)
{
    if (scale)
        *scale = 1;
    if (image.isNull() || (image.width() <= limit.width() && image.height() <= limit.height()))
        return bytes;
    const QImage smaller = image.scaled(limit, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QByteArray format = Reader(bytes).reader.format();
    format = format == "jpeg" ? QByteArray("jpeg") : QByteArray("png");
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (format == "jpeg")
        writer.setQuality(90);
    if (!writer.write(smaller))
        return bytes;
    if (scale)
        *scale = double(smaller.width()) / image.width();
    return out;
}

QImage decodeFor(const QByteArray &bytes, const QSize &limit)
{
    if (bytes.isEmpty() || bytes.size() > MaxBytes)
        return {};
    Reader r(bytes);
    if (!r.withinLimits() || !wholePng(bytes))
        return {};
    const QSize size = r.reader.size();
    // A reader that can scale while decoding (JPEG) never holds the whole picture.
    if (size.width() > limit.width() || size.height() > limit.height())
        r.reader.setScaledSize(size.scaled(limit, Qt::KeepAspectRatio));
    QImage image = r.reader.read();
    if (!image.isNull() && (image.width() > limit.width() || image.height() > limit.height()))
        image = image.scaled(limit, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace Pictures
