#include "core/pinyin.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <iterator>
#include <vector>

namespace {

struct CodePointLetter {
    char16_t codePoint;
    char letter;
};

// Characters beyond the level-1 pinyin order (mostly GB2312 level 2, plus the
// cells D189..D1B8 that the X range stops short of).
constexpr CodePointLetter kCodePoints[] = {
#include "resources/pinyin/codepoints.inc"
};

struct GbkRange {
    unsigned short from;
    unsigned short to;
    char letter;
};

// GB2312 level 1 is ordered by pinyin, so a range of codes gives the initial.
// X ends at D188 on purpose: D189..D1B8 are looked up by code point instead.
constexpr GbkRange kRanges[] = {
    {0xB0A1, 0xB0C4, 'A'}, {0xB0C5, 0xB2C0, 'B'}, {0xB2C1, 0xB4ED, 'C'},
    {0xB4EE, 0xB6E9, 'D'}, {0xB6EA, 0xB7A1, 'E'}, {0xB7A2, 0xB8C0, 'F'},
    {0xB8C1, 0xB9FD, 'G'}, {0xB9FE, 0xBBF6, 'H'}, {0xBBF7, 0xBFA5, 'J'},
    {0xBFA6, 0xC0AB, 'K'}, {0xC0AC, 0xC2E7, 'L'}, {0xC2E8, 0xC4C2, 'M'},
    {0xC4C3, 0xC5B5, 'N'}, {0xC5B6, 0xC5BD, 'O'}, {0xC5BE, 0xC6D9, 'P'},
    {0xC6DA, 0xC8BA, 'Q'}, {0xC8BB, 0xC8F5, 'R'}, {0xC8F6, 0xCBF9, 'S'},
    {0xCBFA, 0xCDD9, 'T'}, {0xCDDA, 0xCEF3, 'W'}, {0xCEF4, 0xD188, 'X'},
    {0xD1B9, 0xD4D0, 'Y'}, {0xD4D1, 0xD7F9, 'Z'},
};

char rangeLetter(unsigned code)
{
    for (const GbkRange &range : kRanges) {
        if (code >= range.from && code <= range.to)
            return range.letter;
    }
    return 0;
}

constexpr bool isSurrogate(unsigned unit)
{
    return unit >= 0xD800 && unit <= 0xDFFF;
}

// Output letter for every UTF-16 code unit, 0 meaning "copy unchanged". Built
// once so that the conversion itself is nothing but table look-ups.
class InitialsTable
{
public:
    InitialsTable()
    {
        m_letters.fill(0);
        // GBK code per code unit; 0 = not convertible.
        std::vector<unsigned> gbk(0x10000, 0);
        encodeBmp(gbk);

        for (const CodePointLetter &entry : kCodePoints)
            m_letters[entry.codePoint] = entry.letter;
        // The ranges take precedence over the code-point table.
        for (unsigned unit = 0; unit < 0x10000; ++unit) {
            if (const char letter = gbk[unit] ? rangeLetter(gbk[unit]) : 0)
                m_letters[unit] = letter;
        }
    }

    char letter(char16_t unit) const { return m_letters[unit]; }

private:
    // Converts the whole BMP in one pass. iconv stops at each character GBK
    // lacks; that one is skipped and the conversion resumes after it. The
    // source is wchar_t because glibc converts from its own wide characters
    // in a single step; from UTF-16 every restart re-decodes a whole buffer
    // and the 40,000 restarts take a third of a second instead of a
    // millisecond. BMP units without surrogates fit any wchar_t.
    static void encodeBmp(std::vector<unsigned> &gbk)
    {
        std::vector<wchar_t> units;
        units.reserve(0x10000);
        for (unsigned unit = 0; unit < 0x10000; ++unit) {
            if (!isSurrogate(unit))
                units.push_back(wchar_t(unit));
        }

        iconv_t cd = iconv_open("GBK", "WCHAR_T");
        if (cd == iconv_t(-1))
            return; // No GBK converter: only the code-point table applies.

        std::vector<unsigned char> out(units.size() * 2);
        std::size_t next = 0; // index in units of the next unconverted unit
        bool aligned = true;
        while (next < units.size() && aligned) {
            char *in = reinterpret_cast<char *>(units.data() + next);
            std::size_t inLeft = (units.size() - next) * sizeof(wchar_t);
            char *outPtr = reinterpret_cast<char *>(out.data());
            std::size_t outLeft = out.size();
            const std::size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
            const int error = rc == std::size_t(-1) ? errno : 0;

            // Every converted unit produced one GBK sequence: one byte below
            // 0x81, otherwise a lead byte and a trail byte.
            const std::size_t converted = units.size() - next - inLeft / sizeof(wchar_t);
            const unsigned char *p = out.data();
            const unsigned char *end = reinterpret_cast<unsigned char *>(outPtr);
            std::size_t i = next;
            for (; p < end && i < next + converted; ++i) {
                const std::size_t bytes = *p >= 0x81 ? 2 : 1;
                if (std::size_t(end - p) < bytes)
                    break;
                gbk[units[i]] = bytes == 2 ? unsigned(p[0]) << 8 | p[1] : unsigned(p[0]) << 8;
                p += bytes;
            }
            aligned = p == end && i == next + converted;
            next += converted;
            if (error == EILSEQ || error == EINVAL)
                ++next; // not in GBK: stays 0
            else if (error != 0)
                aligned = false;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
        if (!aligned)
            encodeEachUnit(cd, units, gbk);
        iconv_close(cd);
    }

    // Slow path, taken only if the converter's output could not be matched
    // to its input (a converter that drops or adds characters).
    static void encodeEachUnit(iconv_t cd, const std::vector<wchar_t> &units,
                               std::vector<unsigned> &gbk)
    {
        for (wchar_t unit : units) {
            wchar_t source = unit;
            unsigned char bytes[8];
            char *in = reinterpret_cast<char *>(&source);
            std::size_t inLeft = sizeof source;
            char *outPtr = reinterpret_cast<char *>(bytes);
            std::size_t outLeft = sizeof bytes;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            const std::size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
            const std::size_t length = sizeof bytes - outLeft;
            if (rc == std::size_t(-1) || inLeft != 0)
                gbk[unit] = 0;
            else if (length == 1)
                gbk[unit] = unsigned(bytes[0]) << 8;
            else if (length == 2)
                gbk[unit] = unsigned(bytes[0]) << 8 | bytes[1];
            else
                gbk[unit] = 0;
        }
    }

    std::array<char, 0x10000> m_letters;
};

const InitialsTable &initialsTable()
{
    static const InitialsTable table;
    return table;
}

} // namespace

QString PinyinInitials(const QString &text)
{
    const InitialsTable &table = initialsTable();
    const qsizetype length = text.size();
    QString result(length, Qt::Uninitialized);
    const char16_t *in = reinterpret_cast<const char16_t *>(text.constData());
    char16_t *out = reinterpret_cast<char16_t *>(result.data());
    for (qsizetype i = 0; i < length; ++i) {
        const char letter = table.letter(in[i]);
        out[i] = letter ? char16_t(letter) : in[i];
    }
    return result;
}

int PinyinCodePointTableSize()
{
    return int(std::size(kCodePoints));
}
