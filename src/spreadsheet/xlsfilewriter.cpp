#include "xlsfilewriter.h"

#include "core/filesave.h"
#include "spreadsheet/compoundfile.h"

#include <QFile>
#include <QHash>
#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace {

// Record types of BIFF8.
enum : quint16 {
    Bof = 0x0809, Eof = 0x000A, Codepage = 0x0042, Window1 = 0x003D, DateMode = 0x0022,
    Font = 0x0031, Xf = 0x00E0, Style = 0x0293, BoundSheet = 0x0085, Sst = 0x00FC,
    Continue = 0x003C, ExtSst = 0x00FF, ColInfo = 0x007D, Dimensions = 0x0200, Row = 0x0208,
    LabelSst = 0x00FD, Number = 0x0203, Window2 = 0x023E,
};

constexpr int MaxRecordData = 8224;
constexpr quint16 CellXf = 15;    // the default cell format
constexpr quint16 HeaderXf = 16;  // the same in bold
constexpr int RowBlock = 32;      // rows per block, as Excel groups them

void put8(QByteArray &b, quint8 v) { b.append(char(v)); }
void put16(QByteArray &b, quint16 v)
{
    const char bytes[2] = {char(v & 0xFF), char(v >> 8)};
    b.append(bytes, 2);
}
void put32(QByteArray &b, quint32 v)
{
    char bytes[4];
    qToLittleEndian(v, bytes);
    b.append(bytes, 4);
}
void putDouble(QByteArray &b, double v)
{
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    char bytes[8];
    qToLittleEndian(bits, bytes);
    b.append(bytes, 8);
}
void header(QByteArray &b, quint16 type, quint16 size)
{
    put16(b, type);
    put16(b, size);
}
void record(QByteArray &b, quint16 type, const QByteArray &data)
{
    header(b, type, quint16(data.size()));
    b += data;
}

// Latin-1 text may be stored "compressed", one byte a character.
bool compressible(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x100; });
}
void putChars(QByteArray &b, QStringView text, bool wide)
{
    for (QChar c : text) {
        if (wide)
            put16(b, c.unicode());
        else
            put8(b, quint8(c.unicode()));
    }
}
// A name of up to 255 characters with a one-byte length (font and sheet names).
void putShortString(QByteArray &b, const QString &text)
{
    const bool wide = !compressible(text);
    put8(b, quint8(text.size()));
    put8(b, wide ? 1 : 0);
    putChars(b, text, wide);
}

QByteArray bof(quint16 kind)
{
    QByteArray d;
    put16(d, 0x0600);  // BIFF8
    put16(d, kind);
    put16(d, 0x0DBB);  // build and year of the writing application, as Excel 97 writes them
    put16(d, 0x07CC);
    put32(d, 0);
    put32(d, 0x06);    // lowest version that can read the file
    return d;
}

QByteArray font(bool bold)
{
    QByteArray d;
    put16(d, 200);            // 10 points in twips
    put16(d, 0);              // not italic, not struck out
    put16(d, 0x7FFF);         // window text colour
    put16(d, bold ? 700 : 400);
    put16(d, 0);              // no super- or subscript
    put8(d, 0);               // no underline
    put8(d, 0);               // family
    put8(d, 0);               // character set
    put8(d, 0);
    putShortString(d, QStringLiteral("Arial"));
    return d;
}

QByteArray xf(quint16 fontIndex, bool style, quint8 usedAttributes)
{
    QByteArray d;
    put16(d, fontIndex);
    put16(d, 0);                        // number format "General"
    put16(d, style ? 0xFFF5 : 0x0001);  // locked; a style has no parent, a cell the "Normal" style
    put8(d, 0x20);                      // aligned to the bottom
    put8(d, 0);                         // no rotation
    put8(d, 0);                         // no indent
    put8(d, usedAttributes);
    put32(d, 0);                        // no borders
    put32(d, 0);
    put16(d, 0x20C0);                   // pattern colours: window text on window background
    return d;
}

// The shared string table: the SST record and its CONTINUE records, then EXTSST. A string's
// header never leaves its record; its characters may go on in the next CONTINUE record, which
// then starts with the option byte again. A surrogate pair is never split.
void appendStringTable(QByteArray &out, const QStringList &strings, quint32 references)
{
    const int perBucket = std::max<int>(8, int((strings.size() + 127) / 128));
    QByteArray buckets;
    QByteArray data;
    quint16 type = Sst;
    const auto flush = [&] {
        record(out, type, data);
        data.clear();
        type = Continue;
    };
    put32(data, references);
    put32(data, quint32(strings.size()));
    for (int i = 0; i < strings.size(); ++i) {
        const QString &s = strings.at(i);
        const bool wide = !compressible(s);
        const int charSize = wide ? 2 : 1;
        if (data.size() + 3 + charSize > MaxRecordData)
            flush();
        if (i % perBucket == 0) {
            put32(buckets, quint32(out.size() + 4 + data.size()));  // stream position of the string
            put16(buckets, quint16(4 + data.size()));               // its offset in its record
            put16(buckets, 0);
        }
        put16(data, quint16(s.size()));
        put8(data, wide ? 1 : 0);
        qsizetype done = 0;
        while (done < s.size()) {
            qsizetype n = std::min<qsizetype>((MaxRecordData - data.size()) / charSize, s.size() - done);
            if (n > 0 && done + n < s.size() && s.at(done + n - 1).isHighSurrogate())
                --n;
            if (n == 0) {
                flush();
                put8(data, wide ? 1 : 0);
                continue;
            }
            putChars(data, QStringView(s).mid(done, n), wide);
            done += n;
        }
    }
    flush();
    QByteArray ext;
    put16(ext, quint16(perBucket));
    ext += buckets;
    record(out, ExtSst, ext);
}

} // namespace

QByteArray XlsFileWriter::worksheetStream(const SheetData &sheet, QStringList *strings, quint32 *references)
{
    const int columns = columnCount(sheet);
    QHash<QString, quint32> index;
    QByteArray out;
    record(out, Bof, bof(0x0010));
    for (int c = 0; c < std::min<int>(columns, int(sheet.columnWidths.size())); ++c) {
        const int pixels = sheet.columnWidths.at(c);
        if (pixels <= 0)
            continue;
        // Widths count 1/256 of a digit of the default font, 7 pixels in Arial 10.
        QByteArray d;
        put16(d, quint16(c));
        put16(d, quint16(c));
        put16(d, quint16(std::min(pixels * 256 / 7, 0xFF00)));
        put16(d, CellXf);
        put16(d, 0);
        put16(d, 0);
        record(out, ColInfo, d);
    }
    {
        QByteArray d;
        put32(d, 0);
        put32(d, quint32(sheet.rows.size()));
        put16(d, 0);
        put16(d, quint16(columns));
        put16(d, 0);
        record(out, Dimensions, d);
    }
    for (int first = 0; first < sheet.rows.size(); first += RowBlock) {
        const int last = std::min<int>(first + RowBlock, int(sheet.rows.size()));
        for (int r = first; r < last; ++r) {
            const QStringList &row = sheet.rows.at(r);
            if (row.isEmpty())
                continue;
            header(out, Row, 16);
            put16(out, quint16(r));
            put16(out, 0);
            put16(out, quint16(row.size()));
            put16(out, 0x00FF);  // default height, 12.75 points
            put16(out, 0);
            put16(out, 0);
            put32(out, 0x0100);
        }
        for (int r = first; r < last; ++r) {
            const QStringList &row = sheet.rows.at(r);
            for (int c = 0; c < row.size(); ++c) {
                double value = 0;
                if (numberCell(sheet, r, c, &value)) {
                    header(out, Number, 14);
                    put16(out, quint16(r));
                    put16(out, quint16(c));
                    put16(out, CellXf);
                    putDouble(out, value);
                } else if (!row.at(c).isEmpty()) {
                    auto it = index.constFind(row.at(c));
                    if (it == index.constEnd()) {
                        it = index.insert(row.at(c), quint32(strings->size()));
                        strings->append(row.at(c));
                    }
                    ++*references;
                    header(out, LabelSst, 10);
                    put16(out, quint16(r));
                    put16(out, quint16(c));
                    put16(out, r < sheet.headerRows ? HeaderXf : CellXf);
                    put32(out, *it);
                }
            }
        }
    }
    QByteArray window;
    put16(window, 0x06B6);  // grid lines, headings, zeros, outline symbols; selected; page view
    put16(window, 0);
    put16(window, 0);
    put16(window, 0x40);    // grid line colour: automatic
    put16(window, 0);
    put16(window, 0);
    put16(window, 0);
    put32(window, 0);
    record(out, Window2, window);
    record(out, Eof, QByteArray());
    return out;
}

SpreadsheetWriter::Limits XlsFileWriter::limits() const
{
    return {65536, 256, 32767};
}

bool XlsFileWriter::writeFile(const QString &path, const SheetData &sheet, QString *reason) const
{
    QStringList strings;
    quint32 references = 0;
    const QByteArray sheetStream = worksheetStream(sheet, &strings, &references);

    QByteArray book;
    record(book, Bof, bof(0x0005));
    {
        QByteArray d;
        put16(d, 1200);  // strings are UTF-16
        record(book, Codepage, d);
    }
    {
        QByteArray d;
        put16(d, 0);
        put16(d, 0);
        put16(d, 0x3A5C);  // window size in twips
        put16(d, 0x2310);
        put16(d, 0x0038);  // horizontal and vertical scroll bars, sheet tabs
        put16(d, 0);       // active sheet
        put16(d, 0);
        put16(d, 1);       // one sheet selected
        put16(d, 0x0258);  // tab bar width
        record(book, Window1, d);
    }
    {
        QByteArray d;
        put16(d, 0);  // dates count from 1900
        record(book, DateMode, d);
    }
    // Four fonts, then index 4 is skipped by every reader, then the bold one is index 6.
    for (int i = 0; i < 5; ++i)
        record(book, Font, font(false));
    record(book, Font, font(true));
    // The 15 style formats Excel expects, the cell format and its bold twin.
    record(book, Xf, xf(0, true, 0));
    for (int i = 1; i < 15; ++i)
        record(book, Xf, xf(i <= 2 ? 1 : i <= 4 ? 2 : 0, true, 0xF4));
    record(book, Xf, xf(0, false, 0));
    record(book, Xf, xf(6, false, 0x08));
    {
        QByteArray d;
        put16(d, 0x8000);  // built-in style on format 0
        put8(d, 0);        // "Normal"
        put8(d, 0xFF);
        record(book, Style, d);
    }
    const qsizetype sheetOffsetAt = book.size() + 4;
    {
        QByteArray d;
        put32(d, 0);  // stream position of the sheet, set below
        put8(d, 0);   // visible
        put8(d, 0);   // worksheet
        putShortString(d, sheetName(sheet.name));
        record(book, BoundSheet, d);
    }
    appendStringTable(book, strings, references);
    record(book, Eof, QByteArray());
    qToLittleEndian(quint32(book.size()), book.data() + sheetOffsetAt);
    book += sheetStream;

    QFile file(path);
    const QByteArray bytes = CompoundFile(QStringLiteral("Workbook"), book);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered) || !WriteAll(file, bytes) || !file.flush()) {
        *reason = file.errorString();
        return false;
    }
    return true;
}
