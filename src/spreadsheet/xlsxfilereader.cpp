/*
 * Reads .xlsx workbooks in two stages. open() follows the package relationships from _rels/.rels
 * to the workbook part. From that part it takes the sheet names, their relationship ids and the
 * date1904 flag, then finds each sheet's part through the workbook's own .rels and reads the
 * shared strings and styles that .rels names. readCells later reopens the zip, unpacks one sheet
 * part and streams its rows and cells into Cells, turning shared-string indexes, booleans and
 * numbers into text. Every part is read through readPart, whose empty reason for an absent part
 * lets each caller choose its own message.
 */
#include "xlsxfilereader.h"

#include "spreadsheet/cellformat.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>
#include <algorithm>
#include <memory>
#include <minizip/unzip.h>

namespace {

using Zip = std::unique_ptr<void, int (*)(unzFile)>;

// The largest sheet the format allows; a reference past it is a broken file.
constexpr int MaxSheetRows = 1048576;
constexpr int MaxSheetColumns = 16384;

// The message names the part; for a sheet that has no part, readCells passes the sheet name
// instead.
QString brokenPart(const QString &part)
{
    return QStringLiteral("文件已损坏（%1 读不出来）。").arg(part);
}

// One part of the package. False with the reason, or with none when the part is not there.
// A part that would unpack past the limit is refused before any of it is unpacked; the size
// it declares also bounds what is unpacked, so a part that lies about it reads as broken.
bool readPart(unzFile zip, const QString &name, QByteArray *data, QString *reason)
{
    // Both outputs are cleared first, so an absent part returns false with an empty reason and no
    // stale data from an earlier call.
    data->clear();
    reason->clear();
    if (unzLocateFile(zip, name.toUtf8().constData(), 2) != UNZ_OK)  // names ignore case
        return false;
    *reason = brokenPart(name);
    // From here on every failure keeps the broken-part reason set just above; only success clears
    // it again.
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    // The limit is checked on the declared size before unzOpenCurrentFile; the size put in the
    // message is capped at 2^62 so the cast to qint64 cannot turn negative.
    if (info.uncompressed_size > quint64(SpreadsheetReader::MaxFileBytes)) {
        *reason = SpreadsheetReader::tooLargeFileReason(QStringLiteral("工作簿中的 %1 解压后").arg(name),
                                                       qint64(std::min<quint64>(info.uncompressed_size, quint64(1) << 62)));
        return false;
    }
    if (unzOpenCurrentFile(zip) != UNZ_OK)
        return false;
    // The buffer is exactly the declared size, so no more than that is ever unpacked; the loop
    // stops when the buffer is full, at end of data (0) or on a read error (negative n).
    data->resize(qsizetype(info.uncompressed_size));
    qsizetype done = 0;
    int n = 0;
    while (done < data->size() && (n = unzReadCurrentFile(zip, data->data() + done, unsigned(data->size() - done))) > 0)
        done += n;
    // A size that does not match, a read error or a wrong checksum: the part is damaged.
    char extra;
    // Complete means no read error, a full buffer, and one more read returning 0, that is, no byte
    // beyond the declared size.
    const bool complete = n >= 0 && done == data->size() && unzReadCurrentFile(zip, &extra, 1) == 0;
    if (unzCloseCurrentFile(zip) != UNZ_OK || !complete)
        return false;
    reason->clear();
    return true;
}

// A relationship target is relative to the folder of the part that names it.
QString resolve(const QString &fromPart, const QString &target)
{
    // An absolute target loses its leading slash, because zip entry names have none:
    // "/xl/workbook.xml" becomes "xl/workbook.xml".
    if (target.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(target.mid(1));
    // With no slash, lastIndexOf gives -1 and left(0) is empty, so targets named from the package
    // root stay as given; from "xl/workbook.xml", "worksheets/sheet1.xml" becomes
    // "xl/worksheets/sheet1.xml", and cleanPath folds any "..".
    const qsizetype slash = fromPart.lastIndexOf(QLatin1Char('/'));
    return QDir::cleanPath(fromPart.left(slash + 1) + target);
}

// For example, "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels".
QString relsPart(const QString &part)
{
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

struct Relationship
{
    QString type;    // the last part of the type URI: "worksheet", "sharedStrings", …
    QString target;  // resolved part name
};

// Keys the map by relationship Id; a repeated Id keeps the last one, since insert replaces.
// Returns false only for malformed XML, and the entries read before the error stay in the map.
bool readRelationships(const QByteArray &data, const QString &fromPart, QHash<QString, Relationship> *rels)
{
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"Relationship") {
            const QXmlStreamAttributes a = xml.attributes();
            const QString type = a.value(QLatin1String("Type")).toString();
            // A type with no slash is kept whole, because lastIndexOf gives -1 and mid(0) is the
            // full string.
            rels->insert(a.value(QLatin1String("Id")).toString(),
                         {type.mid(type.lastIndexOf(QLatin1Char('/')) + 1), resolve(fromPart, a.value(QLatin1String("Target")).toString())});
        }
    }
    return !xml.hasError();
}

// Cell text stores control characters as _xHHHH_.
QString unescaped(const QString &text)
{
    // Text without "_x" is returned unchanged, with no copy built.
    if (!text.contains(QLatin1String("_x")))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        bool ok = false;
        // Needs all seven characters _xHHHH_ inside the text: "_x000A_" becomes one line feed, and
        // i moves to the closing underscore. When the four characters do not parse as hex, the
        // underscore is kept as plain text and scanning goes on.
        if (text.at(i) == QLatin1Char('_') && i + 6 < text.size() && text.at(i + 1) == QLatin1Char('x')
            && text.at(i + 6) == QLatin1Char('_')) {
            const ushort code = text.mid(i + 2, 4).toUShort(&ok, 16);
            if (ok) {
                out += QChar(code);
                i += 6;
            }
        }
        if (!ok)
            out += text.at(i);
    }
    return out;
}

// The text of <si> or <is>: plain or the runs of rich text, without phonetic guides.
QString stringItem(QXmlStreamReader &xml)
{
    // The reader stands just after the <si> or <is> start tag. depth counts open elements from
    // there, so the loop ends on the matching end tag and leaves the reader on it.
    QString text;
    int phonetic = 0;
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // While phonetic is above zero, the <t> text inside <rPh> runs is dropped.
            if (xml.name() == u"rPh") {
                ++phonetic;
            } else if (xml.name() == u"t") {
                // readElementText consumes the <t> end tag itself, so continue skips the depth
                // change that other start tags make.
                const QString t = xml.readElementText();
                if (phonetic == 0)
                    text += t;
                continue;
            }
            ++depth;
        } else if (token == QXmlStreamReader::EndElement) {
            if (xml.name() == u"rPh")
                --phonetic;
            --depth;
        }
    }
    // Escapes are decoded once over the joined runs, so an escape split across two runs is still
    // decoded.
    return unescaped(text);
}

} // namespace


std::unique_ptr<XlsxFileReader> XlsxFileReader::open(const QString &path, QString *reason)
{
    // The zip handle closes by itself on every return below.
    Zip zip(unzOpen64(QFile::encodeName(path).constData()), unzClose);
    if (!zip) {
        *reason = QStringLiteral("文件已损坏，或不是 Excel 2007 及以上的工作簿（.xlsx）。");
        return nullptr;
    }
    const QString notWorkbook = QStringLiteral("这个压缩文件不是 Excel 工作簿。");

    // The package names its workbook part; most call it xl/workbook.xml.
    QString workbookPart = QStringLiteral("xl/workbook.xml");
    QByteArray data;
    QString why;
    QHash<QString, Relationship> rels;
    // A missing _rels/.rels is tolerated and the default workbook part is tried; only an
    // unreadable one stops here.
    if (readPart(zip.get(), QStringLiteral("_rels/.rels"), &data, &why)) {
        if (!readRelationships(data, QString(), &rels)) {
            *reason = brokenPart(QStringLiteral("_rels/.rels"));
            return nullptr;
        }
        for (const Relationship &r : std::as_const(rels))
            if (r.type == u"officeDocument")
                workbookPart = r.target;
    } else if (!why.isEmpty()) {
        *reason = why;
        return nullptr;
    }

    // The reader is created before the workbook is parsed so that the loop can fill its fields;
    // any early return frees it.
    std::unique_ptr<XlsxFileReader> reader(new XlsxFileReader(path));
    if (!readPart(zip.get(), workbookPart, &data, &why)) {
        *reason = why.isEmpty() ? notWorkbook : why;
        return nullptr;
    }
    QStringList sheetIds;
    {
        QXmlStreamReader xml(data);
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            const QXmlStreamAttributes a = xml.attributes();
            if (xml.name() == u"workbookPr") {
                const auto d = a.value(QLatin1String("date1904"));
                // Both XML boolean spellings, "1" and "true", switch on the 1904 date system.
                reader->m_date1904 = d == u"1" || d == u"true";
            } else if (xml.name() == u"sheet") {
                reader->m_sheetNames.append(a.value(QLatin1String("name")).toString());
                QString id;
                // The r:id attribute is matched by local name plus any non-empty namespace, so its
                // prefix does not matter. A sheet without one gets an empty id, which keeps
                // sheetIds aligned with m_sheetNames.
                for (const QXmlStreamAttribute &attribute : a)
                    if (attribute.name() == u"id" && !attribute.namespaceUri().isEmpty())
                        id = attribute.value().toString();
                sheetIds.append(id);
            }
        }
        if (xml.hasError()) {
            *reason = brokenPart(workbookPart);
            return nullptr;
        }
    }
    if (reader->m_sheetNames.isEmpty()) {
        *reason = notWorkbook;
        return nullptr;
    }

    // The package relationships are done with; the map is reused for those of the workbook.
    rels.clear();
    const QString workbookRels = relsPart(workbookPart);
    if (!readPart(zip.get(), workbookRels, &data, &why)) {
        *reason = why.isEmpty() ? notWorkbook : why;
        return nullptr;
    }
    if (!readRelationships(data, workbookPart, &rels)) {
        *reason = brokenPart(workbookRels);
        return nullptr;
    }
    // An id missing from the workbook relationships maps to an empty target; readCells reports
    // such a sheet as broken only when it is asked for.
    for (const QString &id : std::as_const(sheetIds))
        reader->m_sheetParts.append(rels.value(id).target);
    // Only shared strings and styles are read here; sheet parts stay packed until readCells.
    for (const Relationship &r : std::as_const(rels)) {
        if (r.type == u"sharedStrings") {
            if (!readPart(zip.get(), r.target, &data, &why)) {
                *reason = why.isEmpty() ? brokenPart(r.target) : why;
                return nullptr;
            }
            QXmlStreamReader xml(data);
            while (!xml.atEnd())
                if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si")
                    reader->m_sharedStrings.append(stringItem(xml));
            if (xml.hasError()) {
                *reason = brokenPart(r.target);
                return nullptr;
            }
        } else if (r.type == u"styles") {
            // After a successful readPart, why is empty, so a styles part that fails to parse gets
            // the broken-part message.
            if (!readPart(zip.get(), r.target, &data, &why) || !reader->readStyles(data)) {
                *reason = why.isEmpty() ? brokenPart(r.target) : why;
                return nullptr;
            }
        }
    }
    return reader;
}

// Custom formats are collected by numFmtId, then each <xf> inside <cellXfs> appends one kind, so a
// cell's s attribute indexes m_styleKinds. xf elements under cellStyleXfs are skipped because the
// flag is set only inside cellXfs. A numFmt that comes after cellXfs is not seen in time, and its
// ids fall back to BuiltInFormatKind.
bool XlsxFileReader::readStyles(const QByteArray &data)
{
    QHash<int, QString> codes;
    QXmlStreamReader xml(data);
    bool cellFormats = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QXmlStreamAttributes a = xml.attributes();
            if (xml.name() == u"numFmt") {
                codes.insert(a.value(QLatin1String("numFmtId")).toInt(), a.value(QLatin1String("formatCode")).toString());
            } else if (xml.name() == u"cellXfs") {
                cellFormats = true;
            } else if (cellFormats && xml.name() == u"xf") {
                const int id = a.value(QLatin1String("numFmtId")).toInt();
                const auto code = codes.constFind(id);
                m_styleKinds.append(code != codes.constEnd() ? FormatCodeKind(*code) : BuiltInFormatKind(id));
            }
        } else if (token == QXmlStreamReader::EndElement && xml.name() == u"cellXfs") {
            cellFormats = false;
        }
    }
    return !xml.hasError();
}

QString XlsxFileReader::numberText(const QString &value, int style) const
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    // Text that does not parse as a double is returned unchanged.
    if (!ok)
        return value;
    // A style index outside the list formats as a plain number.
    const CellKind kind = style >= 0 && style < m_styleKinds.size() ? m_styleKinds.at(style) : CellKind::Number;
    return CellNumberText(number, kind, m_date1904);
}

bool XlsxFileReader::readCells(int index, Cells *cells, QString *reason) const
{
    const QString part = m_sheetParts.at(index);
    // Each call reopens the zip from m_path and closes it once the part is unpacked, so no handle
    // is held between calls.
    Zip zip(unzOpen64(QFile::encodeName(m_path).constData()), unzClose);
    QByteArray data;
    QString why;
    if (!zip || part.isEmpty() || !readPart(zip.get(), part, &data, &why)) {
        *reason = why.isEmpty() ? brokenPart(part.isEmpty() ? m_sheetNames.at(index) : part) : why;
        return false;
    }
    zip.reset();

    QXmlStreamReader xml(data);
    data.clear();  // the reader keeps its own copy
    // Rows and columns are zero-based; -1 before the first one makes implicit numbering start at
    // 0.
    int row = -1;
    int column = -1;
    bool broken = false;
    while (!xml.atEnd() && !broken) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"row") {
            const auto r = xml.attributes().value(QLatin1String("r"));
            // A row without r follows the previous row, and r="5" gives row 4. Non-digits convert
            // to 0, which gives -1, and that is broken.
            row = r.isEmpty() ? row + 1 : r.toInt() - 1;
            column = -1;
            broken = row < 0 || row >= MaxSheetRows;
        } else if (xml.name() == u"c") {
            const QXmlStreamAttributes a = xml.attributes();
            const auto ref = a.value(QLatin1String("r"));
            // A cell without r follows the previous cell in its row.
            if (ref.isEmpty()) {
                ++column;
            } else {
                // "B3": letters for the column, digits for the row.
                column = -1;
                qsizetype i = 0;
                int letters = 0;
                for (; i < ref.size() && ref.at(i).toUpper() >= u'A' && ref.at(i).toUpper() <= u'Z'; ++i, ++letters)
                    column = (column + 1) * 26 + (ref.at(i).toUpper().unicode() - u'A');
                bool ok = false;
                row = ref.mid(i).toInt(&ok) - 1;
                // No letters, more than three letters, or no number after them is broken; the
                // cell's own row replaces the row element's.
                broken = !ok || letters == 0 || letters > 3;
            }
            // A broken reference does not stop the parse at once: the cell's contents are still
            // read and nothing is put, then the outer loop ends.
            broken = broken || row < 0 || row >= MaxSheetRows || column < 0 || column >= MaxSheetColumns;
            const auto type = a.value(QLatin1String("t"));
            // A missing s attribute reads as 0, the first cell format.
            const int style = a.value(QLatin1String("s")).toInt();
            QString value;
            QString text;
            // Reads up to this cell's end tag, keeping the <v> value and the text of an inline
            // <is>.
            while (!xml.atEnd() && !(xml.readNext() == QXmlStreamReader::EndElement && xml.name() == u"c")) {
                if (!xml.isStartElement())
                    continue;
                if (xml.name() == u"v")
                    value = xml.readElementText();
                else if (xml.name() == u"is")
                    text = stringItem(xml);
            }
            // With t="s", the value indexes the shared strings; a non-number or an out-of-range
            // index is broken.
            if (type == u"s") {
                bool ok = false;
                const int i = value.toInt(&ok);
                broken = broken || !ok || i < 0 || i >= m_sharedStrings.size();
                if (!broken)
                    text = m_sharedStrings.at(i);
            } else if (type == u"b") {
                text = value == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            } else if (type == u"str" || type == u"e" || type == u"d") {
                text = unescaped(value);
            } else if (type != u"inlineStr" && !value.isEmpty()) {
                text = numberText(value, style);
            }
            // When put refuses, reason is left as put set it.
            if (!broken && !cells->put(row, column, text, reason))
                return false;
        }
    }
    if (broken || xml.hasError()) {
        *reason = brokenPart(part);
        return false;
    }
    return true;
}
