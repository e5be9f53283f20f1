/*
 * Reads at most limit + 1 bytes, in chunks of up to 1 MiB.
 */
#include "boundedread.h"

#include <algorithm>

QByteArray ReadAtMost(QIODevice &device, qint64 limit)
{
    constexpr qint64 chunk = 1024 * 1024;
    QByteArray bytes;
    while (bytes.size() <= limit) {
        // Each request is capped so the total never passes limit + 1. For limit 10, reading stops
        // at 11 bytes.
        const QByteArray more = device.read(std::min(chunk, limit + 1 - bytes.size()));
        if (more.isEmpty())
            break;
        bytes += more;
    }
    return bytes;
}
