#include "masterdata/fullpinyin.h"

#include "core/gbk.h"

#include <QLatin1StringView>

#include <algorithm>

namespace {

#include "resources/pinyin/readings.inc"

constexpr int kTrailBytes = 191;  // trail bytes 0x40..0xFE
static_assert(std::size(kCellSyllables) == (0xFF - 0x81) * kTrailBytes);

constexpr const char *kRoman[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};
constexpr const char *kNumbers[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10",
                                    "11", "12", "13", "14", "15", "16", "17", "18", "19", "20"};
// Greek capitals and small letters share the cell order of rows A6A1 and A6C1.
constexpr const char *kGreek[] = {"A", "B", "G", "D", "E", "Z", "E", "TH", "I", "K", "L", "M",
                                  "N", "X", "O", "P", "R", "S", "T", "Y", "PH", "CH", "PS", "O"};

// The symbol rows: numerals of row A2 and Greek letters of row A6; null for an empty cell.
const char *symbol(unsigned char lead, unsigned char trail)
{
    auto in = [trail](int from, int count) { return trail >= from && trail < from + count; };
    if (lead == 0xA2) {
        if (in(0xA1, 10)) return kRoman[trail - 0xA1];     // ⅰ..ⅹ
        if (in(0xB1, 20)) return kNumbers[trail - 0xB1];   // ⒈..⒛
        if (in(0xC5, 20)) return kNumbers[trail - 0xC5];   // ⑴..⒇
        if (in(0xD9, 10)) return kNumbers[trail - 0xD9];   // ①..⑩
        if (in(0xE5, 10)) return kNumbers[trail - 0xE5];   // ㈠..㈩
        if (in(0xF1, 12)) return kRoman[trail - 0xF1];     // Ⅰ..Ⅻ
    } else if (lead == 0xA6) {
        if (in(0xA1, 24)) return kGreek[trail - 0xA1];
        if (in(0xC1, 24)) return kGreek[trail - 0xC1];
    }
    return nullptr;
}

void appendSingleByte(QString &out, unsigned char c, bool keepAll)
{
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
        out += QChar(c).toUpper();
    else if (keepAll)
        out += QChar(c);
}

// The syllables hold only the letters a-z.
void appendCapitals(QString &out, const char *syllable)
{
    for (; *syllable; ++syllable)
        out += QLatin1Char(char(*syllable - 'a' + 'A'));
}

} // namespace

QString FullPinyin(const QString &text, int flags, int maxLength)
{
    const bool whole = flags & PinyinWholeSyllables;
    const bool markUnknown = flags & PinyinMarkUnknown;
    const bool keepAll = flags & PinyinKeepAllAscii;
    // One conversion of the whole text; everything after it is table look-ups.
    const QByteArray gbk = ToGbk(text);
    const auto *bytes = reinterpret_cast<const unsigned char *>(gbk.constData());
    const qsizetype size = gbk.size();

    QString out;
    out.reserve(std::min<qsizetype>(maxLength, size * (whole ? 3 : 1)));
    auto unknown = [&] {
        if (markUnknown)
            out += QLatin1Char('?');
    };
    // The characters are walked alongside their bytes: ToGbk writes '?' for a character GBK
    // lacks, and that one has no reading, unlike a '?' typed as such.
    const QChar *unit = text.constBegin();
    const QChar *const end = text.constEnd();
    qsizetype i = 0;
    while (unit != end && i < size && out.size() < maxLength) {
        const char16_t first = unit->unicode();
        const bool pair = unit->isHighSurrogate() && unit + 1 != end && unit[1].isLowSurrogate();
        unit += pair ? 2 : 1;
        const unsigned char lead = bytes[i++];
        if (first < 0x80) {
            appendSingleByte(out, lead, keepAll);
            continue;
        }
        // '?' for a character GBK lacks, 0x80 for the euro sign; the rest guards the table.
        if (lead < 0x81 || lead == 0xFF || i == size || bytes[i] < 0x40 || bytes[i] == 0xFF) {
            if (lead == '?')
                unknown();
            continue;
        }
        const unsigned char trail = bytes[i++];
        if (lead == 0xA2 || lead == 0xA6) {
            if (const char *latin = symbol(lead, trail))
                out += QLatin1StringView(latin);
            else
                unknown();
        } else if (lead == 0xA3 && trail >= 0xA1) {
            appendSingleByte(out, trail - 0x80, keepAll);  // full-width ASCII
        } else {
            const unsigned short number = kCellSyllables[(lead - 0x81) * kTrailBytes + (trail - 0x40)];
            if (number == 0)
                unknown();
            else if (whole)
                appendCapitals(out, kSyllables[number - 1]);
            else
                out += QLatin1Char(char(kSyllables[number - 1][0] - 'a' + 'A'));
        }
    }
    out.truncate(std::max(0, maxLength));
    return out;
}
