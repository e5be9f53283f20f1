/*
 * Converts between Qt strings and GBK bytes with iconv, from UTF-8 to GBK and from GB18030 to
 * native-endian UTF-16. Each loop resumes after an iconv error: ToGbk writes '?' and skips one
 * UTF-8 character, FromGbk writes U+FFFD and skips one byte. When iconv cannot open the
 * conversion, both fall back to Latin-1.
 */
#include "gbk.h"

#include <cstring>
#include <iconv.h>

QByteArray ToGbk(const QString &text)
{
    QByteArray out;
    if (text.isEmpty())
        return out;
    iconv_t cd = iconv_open("GBK", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return text.toLatin1();
    const QByteArray utf8 = text.toUtf8();
    // A GBK character takes at most 2 bytes and each UTF-8 character at least 1, so twice the
    // input size plus 4 is room enough, '?' replacements included.
    out.resize(utf8.size() * 2 + 4);
    char *in = const_cast<char *>(utf8.constData());
    size_t inLeft = utf8.size();
    char *dst = out.data();
    size_t outLeft = out.size();
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &dst, &outLeft) != static_cast<size_t>(-1))
            break;
        // Skip the one character GBK cannot hold and write '?' in its place.
        *dst++ = '?';
        --outLeft;
        int len = 1;
        // The lead byte gives the UTF-8 sequence length, so 0xE4 skips three bytes and a character
        // GBK lacks is skipped whole; the length is capped at the bytes left.
        const unsigned char lead = static_cast<unsigned char>(*in);
        if (lead >= 0xF0) len = 4;
        else if (lead >= 0xE0) len = 3;
        else if (lead >= 0xC0) len = 2;
        len = std::min<int>(len, static_cast<int>(inLeft));
        in += len;
        inLeft -= len;
    }
    out.resize(dst - out.data());
    iconv_close(cd);
    return out;
}

QString FromGbk(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return QString();
    iconv_t cd = iconv_open(Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? "UTF-16LE" : "UTF-16BE", "GB18030");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return QString::fromLatin1(bytes);
    QString out(bytes.size() + 1, Qt::Uninitialized);  // never more characters than bytes
    char *in = const_cast<char *>(bytes.constData());
    size_t inLeft = bytes.size();
    char *dst = reinterpret_cast<char *>(out.data());
    // outLeft counts bytes, two for each QChar.
    size_t outLeft = out.size() * sizeof(QChar);
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &dst, &outLeft) != static_cast<size_t>(-1))
            break;
        // An invalid or cut-off sequence: mark it and go on with the next byte.
        const char16_t replacement = 0xFFFD;
        std::memcpy(dst, &replacement, sizeof replacement);
        dst += sizeof replacement;
        outLeft -= sizeof replacement;
        ++in;
        --inLeft;
    }
    iconv_close(cd);
    // The string is cut to the UTF-16 units actually written.
    out.truncate((dst - reinterpret_cast<char *>(out.data())) / qsizetype(sizeof(QChar)));
    return out;
}
