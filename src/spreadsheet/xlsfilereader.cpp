#include "xlsfilereader.h"

#include "core/gbk.h"
#include "spreadsheet/compoundfile.h"

#include <QFile>
#include <QHash>
#include <QtEndian>
#include <cmath>
#include <cstring>

namespace {

// Record types this reader looks at.
enum : quint16 {
    Bof = 0x0809, Eof = 0x000A, Continue = 0x003C, FilePass = 0x002F, CodePage = 0x0042,
    DateMode = 0x0022, Format = 0x041E, Xf = 0x00E0, BoundSheet = 0x0085, Sst = 0x00FC,
    LabelSst = 0x00FD, Label = 0x0204, RString = 0x00D6, Number = 0x0203, Rk = 0x027E,
    MulRk = 0x00BD, BoolErr = 0x0205, Formula = 0x0006, String = 0x0207,
};

QString damaged()
{
    return QStringLiteral("文件已损坏，或不是 Excel 97-2003 工作簿。");
}

// One record with the CONTINUE records that carry on its data.
struct Record
{
    quint16 type = 0;
    QList<QByteArrayView> parts;
};

// The records of the workbook stream from a position on. The stream may end in padding or
// simply stop; a record that claims more bytes than are left makes the stream damaged.
class RecordStream
{
public:
    RecordStream(const QByteArray &book, qsizetype at) : m_book(book), m_at(at) {}

    bool next(Record *record)
    {
        if (!take(&record->type))
            return false;
        record->parts = {m_part};
        quint16 type = 0;
        for (qsizetype at = m_at; m_book.size() - at >= 4 && qFromLittleEndian<quint16>(m_book.constData() + at) == Continue;
             at = m_at) {
            if (!take(&type))
                return false;
            record->parts.append(m_part);
        }
        return true;
    }
    bool damaged() const { return m_damaged; }

private:
    bool take(quint16 *type)
    {
        if (m_at < 0 || m_book.size() - m_at < 4)
            return false;
        *type = qFromLittleEndian<quint16>(m_book.constData() + m_at);
        const quint16 length = qFromLittleEndian<quint16>(m_book.constData() + m_at + 2);
        if (m_book.size() - m_at - 4 < length) {
            m_damaged = true;
            return false;
        }
        m_part = QByteArrayView(m_book.constData() + m_at + 4, length);
        m_at += 4 + length;
        return true;
    }

    const QByteArray &m_book;
    qsizetype m_at;
    QByteArrayView m_part;
    bool m_damaged = false;
};

// Reads the data of a record and its CONTINUE records as one, except that the characters of
// a text going on in the next record start it with a new option byte (one or two bytes a
// character). Reading past the end gives zeros and clears ok().
class RecordReader
{
public:
    explicit RecordReader(const Record &record) : m_parts(record.parts) {}

    bool ok() const { return m_ok; }
    bool atEnd()
    {
        while (m_part < m_parts.size() && m_at >= m_parts.at(m_part).size()) {
            ++m_part;
            m_at = 0;
        }
        return m_part >= m_parts.size();
    }
    quint8 u8()
    {
        if (atEnd()) {
            m_ok = false;
            return 0;
        }
        return quint8(m_parts.at(m_part).at(m_at++));
    }
    quint16 u16()
    {
        const quint8 low = u8();
        return quint16(low | u8() << 8);
    }
    quint32 u32()
    {
        const quint16 low = u16();
        return quint32(low) | quint32(u16()) << 16;
    }
    void skip(quint32 bytes)
    {
        for (quint32 i = 0; i < bytes && m_ok; ++i)
            u8();
    }
    QByteArray bytes(quint32 count)
    {
        QByteArray out;
        for (quint32 i = 0; i < count && m_ok; ++i)
            out.append(char(u8()));
        return m_ok ? out : QByteArray();
    }
    QString characters(quint32 count, bool wide)
    {
        QString out;
        for (quint32 i = 0; i < count && m_ok; ++i) {
            if (m_part < m_parts.size() && m_at >= m_parts.at(m_part).size()) {
                if (++m_part >= m_parts.size() || m_parts.at(m_part).isEmpty()) {
                    m_ok = false;
                    break;
                }
                wide = m_parts.at(m_part).at(0) & 0x01;
                m_at = 1;
            }
            out.append(QChar(wide ? u16() : u8()));
        }
        return m_ok ? out : QString();
    }

private:
    const QList<QByteArrayView> &m_parts;
    qsizetype m_part = 0;
    qsizetype m_at = 0;
    bool m_ok = true;
};

// Bytes of the workbook's code page (BIFF5 keeps its texts so): GBK on a Chinese Windows,
// UTF-8 where a writer says so, else the Western code page, whose letters are Latin-1's.
QString eightBitText(const QByteArray &bytes, int codePage)
{
    if (codePage == 936)
        return FromGbk(bytes);
    if (codePage == 65001)
        return QString::fromUtf8(bytes);
    return QString::fromLatin1(bytes);
}

// A text with a one- or two-byte length. BIFF8 adds an option byte (compressed or UTF-16,
// formatting runs, phonetic data after the characters); BIFF5 has code page bytes.
QString text(RecordReader &data, bool byteLength, bool biff8, int codePage)
{
    const quint16 count = byteLength ? data.u8() : data.u16();
    if (!biff8)
        return eightBitText(data.bytes(count), codePage);
    const quint8 options = data.u8();
    const quint16 runs = options & 0x08 ? data.u16() : 0;
    const quint32 phonetic = options & 0x04 ? data.u32() : 0;
    const QString chars = data.characters(count, options & 0x01);
    data.skip(4u * runs);
    data.skip(phonetic);
    return chars;
}

// A number kept in 30 bits: an integer or the top of a double, either of them times 100.
double rkNumber(quint32 rk)
{
    double value;
    if (rk & 0x02) {
        value = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return rk & 0x01 ? value / 100 : value;
}

double doubleAt(const char *bytes)
{
    const quint64 bits = qFromLittleEndian<quint64>(bytes);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

QString errorText(quint8 code)
{
    switch (code) {
    case 0x00: return QStringLiteral("#NULL!");
    case 0x07: return QStringLiteral("#DIV/0!");
    case 0x0F: return QStringLiteral("#VALUE!");
    case 0x17: return QStringLiteral("#REF!");
    case 0x1D: return QStringLiteral("#NAME?");
    case 0x24: return QStringLiteral("#NUM!");
    default: return QStringLiteral("#N/A");
    }
}

QString booleanText(quint8 value)
{
    return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

} // namespace

std::unique_ptr<XlsFileReader> XlsFileReader::open(const QString &path, QString *reason)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *reason = QStringLiteral("文件不存在或不能读取。");
        return nullptr;
    }
    const QByteArray bytes = file.readAll();
    std::unique_ptr<XlsFileReader> reader(new XlsFileReader(path));
    reader->m_book = CompoundFileStream(bytes, QStringLiteral("Workbook"));
    if (reader->m_book.isNull()) {
        reader->m_book = CompoundFileStream(bytes, QStringLiteral("Book"));
    }
    if (reader->m_book.isNull()) {
        // An Excel 2007+ file saved with a password is a compound file with an encrypted package.
        *reason = CompoundFileStream(bytes, QStringLiteral("EncryptedPackage")).isNull()
                      ? damaged()
                      : QStringLiteral("文件设置了打开密码，请在 Excel 里去掉密码后再导入。");
        return nullptr;
    }
    if (!reader->readGlobals(reason))
        return nullptr;
    return reader;
}

// The workbook globals: version, code page, date system, number formats and cell formats,
// the sheets and the shared strings, up to the first EOF record.
bool XlsFileReader::readGlobals(QString *reason)
{
    RecordStream records(m_book, 0);
    Record record;
    if (!records.next(&record) || record.type != Bof) {
        *reason = damaged();
        return false;
    }
    {
        RecordReader data(record);
        const quint16 version = data.u16();
        const quint16 kind = data.u16();
        if (version != 0x0600 && version != 0x0500) {
            *reason = QStringLiteral("这个 Excel 工作簿的版本太旧，请在 Excel 里另存为 .xlsx 后再导入。");
            return false;
        }
        m_biff8 = version == 0x0600;
        if (kind != 0x0005) {
            *reason = damaged();
            return false;
        }
    }
    QHash<int, CellKind> formats;
    QList<quint16> cellFormats;
    bool ended = false;
    while (!ended && records.next(&record)) {
        RecordReader data(record);
        switch (record.type) {
        case Eof:
            ended = true;
            break;
        case FilePass:
            *reason = QStringLiteral("文件设置了打开密码，请在 Excel 里去掉密码后再导入。");
            return false;
        case CodePage:
            m_codePage = data.u16();
            break;
        case DateMode:
            m_date1904 = data.u16() == 1;
            break;
        case Format: {
            const quint16 id = data.u16();
            formats.insert(id, FormatCodeKind(text(data, !m_biff8, m_biff8, m_codePage)));
            break;
        }
        case Xf:
            data.u16();
            cellFormats.append(data.u16());
            break;
        case BoundSheet: {
            const quint32 start = data.u32();
            data.u8();  // visible or hidden
            const quint8 type = data.u8();
            const QString name = text(data, true, m_biff8, m_codePage);
            if (data.ok() && type == 0) {
                m_sheetNames.append(name);
                m_sheetStarts.append(start);
            }
            break;
        }
        case Sst: {
            data.u32();  // references
            const quint32 unique = data.u32();
            for (quint32 i = 0; i < unique && data.ok() && !data.atEnd(); ++i) {
                const QString s = text(data, false, true, m_codePage);
                if (data.ok())
                    m_sharedStrings.append(s);
            }
            break;
        }
        default:
            break;
        }
        if (!data.ok()) {
            *reason = damaged();
            return false;
        }
    }
    if (records.damaged() || !ended) {
        *reason = damaged();
        return false;
    }
    for (const quint16 id : std::as_const(cellFormats))
        m_formatKinds.append(formats.value(id, BuiltInFormatKind(id)));
    if (m_sheetNames.isEmpty()) {
        *reason = QStringLiteral("工作簿里没有工作表。");
        return false;
    }
    return true;
}

bool XlsFileReader::readCells(int index, Cells *cells, QString *reason) const
{
    RecordStream records(m_book, qsizetype(m_sheetStarts.value(index, quint32(m_book.size()))));
    Record record;
    if (!records.next(&record) || record.type != Bof) {
        *reason = damaged();
        return false;
    }
    const auto number = [&](double value, quint16 format) {
        return CellNumberText(value, m_formatKinds.value(format, CellKind::Number), m_date1904);
    };
    int depth = 1;  // a chart inside the sheet comes as a BOF … EOF of its own
    qint64 formulaRow = -1;
    qint64 formulaColumn = -1;
    while (depth > 0 && records.next(&record)) {
        if (record.type == Bof || record.type == Eof) {
            depth += record.type == Bof ? 1 : -1;
            continue;
        }
        if (depth > 1)
            continue;
        RecordReader data(record);
        bool ok = true;
        switch (record.type) {
        case LabelSst:
        case Label:
        case RString:
        case Number:
        case Rk:
        case BoolErr:
        case Formula: {
            const quint16 row = data.u16();
            const quint16 column = data.u16();
            const quint16 format = data.u16();
            QString value;
            if (record.type == LabelSst) {
                const quint32 i = data.u32();
                ok = i < quint32(m_sharedStrings.size());
                if (ok)
                    value = m_sharedStrings.at(i);
            } else if (record.type == Label || record.type == RString) {
                value = text(data, false, m_biff8, m_codePage);
            } else if (record.type == Number) {
                const QByteArray bytes = data.bytes(8);
                const double v = bytes.size() == 8 ? doubleAt(bytes.constData()) : 0;
                ok = std::isfinite(v);
                value = number(v, format);
            } else if (record.type == Rk) {
                value = number(rkNumber(data.u32()), format);
            } else if (record.type == BoolErr) {
                const quint8 v = data.u8();
                value = data.u8() ? errorText(v) : booleanText(v);
            } else {
                // The result the formula had when the file was saved: a number, or a marker
                // 0xFFFF in the top bytes and the kind of result in the first; a text result
                // follows in a STRING record.
                const QByteArray result = data.bytes(8);
                if (result.size() == 8 && quint8(result.at(6)) == 0xFF && quint8(result.at(7)) == 0xFF) {
                    const quint8 kind = quint8(result.at(0));
                    if (kind == 0) {
                        formulaRow = row;
                        formulaColumn = column;
                    } else if (kind == 1 || kind == 2) {
                        value = kind == 1 ? booleanText(quint8(result.at(2))) : errorText(quint8(result.at(2)));
                    }
                } else if (result.size() == 8) {
                    const double v = doubleAt(result.constData());
                    ok = std::isfinite(v);
                    value = number(v, format);
                }
            }
            if (ok && data.ok() && !cells->put(row, column, value, reason))
                return false;
            break;
        }
        case MulRk: {
            // Row, first column, then a cell format and a number per column, then the last column.
            const qsizetype size = record.parts.first().size();
            const quint16 row = data.u16();
            const quint16 column = data.u16();
            for (qsizetype i = 0; i < (size - 6) / 6 && data.ok(); ++i) {
                const quint16 format = data.u16();
                const double v = rkNumber(data.u32());
                if (data.ok() && !cells->put(row, column + i, number(v, format), reason))
                    return false;
            }
            break;
        }
        case String:
            if (formulaRow >= 0) {
                const QString value = text(data, false, m_biff8, m_codePage);
                if (data.ok() && !cells->put(formulaRow, formulaColumn, value, reason))
                    return false;
                formulaRow = -1;
            }
            break;
        default:
            break;
        }
        if (!ok || !data.ok()) {
            *reason = damaged();
            return false;
        }
    }
    if (records.damaged()) {
        *reason = damaged();
        return false;
    }
    return true;
}
