/*
 * Reads a CSV or text file whole, decodes it once when it is opened, and parses the text into
 * cells each time readCells is called. decoded chooses the encoding by byte order mark, then tries
 * strict UTF-8 and falls back to GBK. separatorOf picks the separator from the first line outside
 * quotes. readCells walks the text as a small state machine of quoted and unquoted fields and
 * hands each field to Cells::put, which drops empty ones.
 */
#include "csvfilereader.h"

#include "core/boundedread.h"
#include "core/gbk.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <optional>

namespace {

// The text of the file; none when it is neither UTF-8 nor GBK (a byte that starts no character).
std::optional<QString> decoded(const QByteArray &bytes)
{
    // UTF-16 is taken only with a byte order mark, and the mark is dropped.
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE).decode(bytes.mid(2));
    // Strict UTF-8: hasError then tells whether any byte sequence was invalid.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
    if (!utf8.hasError())
        return text;
    // GBK is tried on the original bytes.
    const QString gbk = FromGbk(bytes);
    if (gbk.contains(QChar::ReplacementCharacter))
        return std::nullopt;
    return gbk;
}

QChar separatorOf(const QString &text)
{
    // Only the first line counts. Quotes toggle a flag, so separators and line breaks inside a
    // quoted field are ignored.
    int commas = 0;
    int semicolons = 0;
    int tabs = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && (c == QLatin1Char('\n') || c == QLatin1Char('\r')))
            break;
        else if (!quoted && c == QLatin1Char(','))
            ++commas;
        else if (!quoted && c == QLatin1Char(';'))
            ++semicolons;
        else if (!quoted && c == QLatin1Char('\t'))
            ++tabs;
    }
    // Any comma on the first line means ','. Otherwise the more frequent of ';' and tab wins, with
    // ';' on a tie: "a;b\tc" gives ';'.
    if (commas == 0 && (semicolons > 0 || tabs > 0))
        return semicolons >= tabs ? QLatin1Char(';') : QLatin1Char('\t');
    return QLatin1Char(',');
}

} // namespace

std::unique_ptr<CsvFileReader> CsvFileReader::open(const QString &path, QString *reason)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *reason = file.errorString();
        return nullptr;
    }
    const QByteArray bytes = ReadAtMost(file, MaxFileBytes);
    if (file.error() != QFileDevice::NoError) {
        *reason = file.errorString();
        return nullptr;
    }
    // A result longer than MaxFileBytes is refused.
    if (bytes.size() > MaxFileBytes) {
        *reason = tooLargeFileReason(QStringLiteral("文件"), bytes.size());
        return nullptr;
    }
    const std::optional<QString> text = decoded(bytes);
    if (!text) {
        *reason = QStringLiteral("文件既不是 UTF-8 也不是 GBK 编码的文本，请另存为 UTF-8 的 CSV 后再导入。");
        return nullptr;
    }
    // The constructor is private, so make_unique cannot be used.
    std::unique_ptr<CsvFileReader> reader(new CsvFileReader(path));
    // "sales.backup.csv" gives the sheet name "sales.backup".
    reader->m_sheetName = QFileInfo(path).completeBaseName();
    reader->m_text = *text;
    return reader;
}

// The index is unused because there is a single sheet.
bool CsvFileReader::readCells(int, Cells *cells, QString *reason) const
{
    const QString &text = m_text;
    const QChar separator = separatorOf(text);
    qint64 row = 0;
    qint64 column = 0;
    QString field;
    bool quoted = false;
    // A quote opens quoting only at the start of a field, so a"b stays as text with its quote.
    bool fieldStart = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // Inside quotes, separators and line breaks are text, and "" gives one quote. An
            // unclosed quote takes the rest of the file into one field.
            if (c != QLatin1Char('"'))
                field += c;
            else if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"'))
                field += text.at(++i);
            else
                quoted = false;
        } else if (c == QLatin1Char('"') && fieldStart) {
            quoted = true;
            fieldStart = false;
        } else if (c == separator || c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (!cells->put(row, column, field, reason))
                return false;
            field.clear();
            fieldStart = true;
            ++column;
            if (c != separator) {
                // CR LF counts as one line break; a lone CR or LF also ends the row.
                if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                    ++i;
                ++row;
                column = 0;
            }
        } else {
            field += c;
            fieldStart = false;
        }
    }
    // After a final line break this field is empty and put ignores it.
    return cells->put(row, column, field, reason);  // a last line without its line break
}
