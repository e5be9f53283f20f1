#include "xlsfilereader.h"

#include "spreadsheet/compoundfile.h"
#include "spreadsheet/numbertext.h"

#include <QFile>
#include <QtEndian>
#include <freexl.h>

namespace {

QString freexlReason(int code)
{
    switch (code) {
    case FREEXL_FILE_NOT_FOUND:
        return QStringLiteral("文件不存在或不能读取。");
    case FREEXL_INSUFFICIENT_MEMORY:
        return QStringLiteral("内存不足。");
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
        return QStringLiteral("文件里没有 Excel 工作簿。");
    case FREEXL_INVALID_CHARACTER:
    case FREEXL_UNSUPPORTED_CHARSET:
        return QStringLiteral("文件里的文字编码无法识别。");
    default:
        return QStringLiteral("文件已损坏，或不是 Excel 97-2003 工作簿（FreeXL 错误 %1）。").arg(code);
    }
}

// An Excel 2007+ file saved with a password is a compound file with an encrypted package.
bool encryptedPackage(const QString &path)
{
    QFile file(path);
    const QByteArray name = QByteArray("E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e\0", 32);
    return file.open(QIODevice::ReadOnly) && file.readAll().contains(name);
}

// FreeXL sets aside room for every cell the sheets claim (their DIMENSIONS records) as it
// opens a file, whatever the sheets hold. A claim past what an Excel 97-2003 sheet can have
// is refused before FreeXL sees it; so are sheets that claim more cells together than one
// full sheet. Empty when the claims are fine or the workbook cannot be read this way (FreeXL
// then says what is wrong).
QString claimRefusal(const QString &path)
{
    constexpr quint32 sheetRows = 65536;
    constexpr quint32 sheetColumns = 256;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    QByteArray book = CompoundFileStream(bytes, QStringLiteral("Workbook"));
    if (book.isNull())
        book = CompoundFileStream(bytes, QStringLiteral("Book"));
    quint64 claimed = 0;
    for (qsizetype at = 0; at + 4 <= book.size();) {
        const quint16 type = qFromLittleEndian<quint16>(book.constData() + at);
        const quint16 length = qFromLittleEndian<quint16>(book.constData() + at + 2);
        const char *data = book.constData() + at + 4;
        at += 4 + length;
        if (type != 0x0200 || at > book.size() || length < 8)
            continue;
        // Excel 97-2003 counts rows in 32 bits, older versions in 16.
        const bool wide = length >= 14;
        const quint32 rows = wide ? qFromLittleEndian<quint32>(data + 4) : qFromLittleEndian<quint16>(data + 2);
        const quint16 columns = qFromLittleEndian<quint16>(data + (wide ? 10 : 6));
        claimed += quint64(rows) * columns;
        if (rows > sheetRows || columns > sheetColumns || claimed > quint64(sheetRows) * sheetColumns)
            return QStringLiteral("工作表声称有 %1 行、%2 列，而 Excel 97-2003 的工作表最多 %3 行、%4 列"
                                  "（所有工作表合起来最多 %5 个单元格）。文件可能已损坏，请在 Excel 里另存为 .xlsx 后再导入。")
                .arg(rows)
                .arg(columns)
                .arg(sheetRows)
                .arg(sheetColumns)
                .arg(quint64(sheetRows) * sheetColumns);
    }
    return {};
}

} // namespace

std::unique_ptr<XlsFileReader> XlsFileReader::open(const QString &path, QString *reason)
{
    *reason = claimRefusal(path);
    if (!reason->isEmpty())
        return nullptr;
    const void *handle = nullptr;
    const int code = freexl_open(QFile::encodeName(path).constData(), &handle);
    if (code != FREEXL_OK) {
        if (handle)
            freexl_close(handle);
        *reason = code == FREEXL_BIFF_WORKBOOK_NOT_FOUND && encryptedPackage(path)
                      ? QStringLiteral("文件设置了打开密码，请在 Excel 里去掉密码后再导入。")
                      : freexlReason(code);
        return nullptr;
    }
    std::unique_ptr<XlsFileReader> reader(new XlsFileReader(path, handle));
    unsigned int info = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED) {
        *reason = QStringLiteral("文件设置了打开密码，请在 Excel 里去掉密码后再导入。");
        return nullptr;
    }
    unsigned int sheets = 0;
    freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets);
    for (unsigned short i = 0; i < sheets; ++i) {
        const char *name = nullptr;
        if (freexl_get_worksheet_name(handle, i, &name) != FREEXL_OK || !name) {
            *reason = freexlReason(FREEXL_BIFF_ILLEGAL_SHEET_INDEX);
            return nullptr;
        }
        reader->m_sheetNames.append(QString::fromUtf8(name));
    }
    // FreeXL gives up on a text that runs over more than one CONTINUE record (over about
    // 4,000 Chinese characters in one cell) and then reports no sheets at all.
    if (reader->m_sheetNames.isEmpty()) {
        *reason = QStringLiteral("文件已损坏，读不出工作表（一个单元格里超过约 4000 个汉字的文件也读不出来）。");
        return nullptr;
    }
    return reader;
}

XlsFileReader::~XlsFileReader()
{
    freexl_close(m_handle);
}

bool XlsFileReader::readCells(int index, Cells *cells, QString *reason) const
{
    unsigned int rowCount = 0;
    unsigned short columnCount = 0;
    int code = freexl_select_active_worksheet(m_handle, static_cast<unsigned short>(index));
    if (code == FREEXL_OK)
        code = freexl_worksheet_dimensions(m_handle, &rowCount, &columnCount);
    if (code != FREEXL_OK) {
        *reason = freexlReason(code);
        return false;
    }
    for (unsigned int r = 0; r < rowCount; ++r) {
        for (unsigned short c = 0; c < columnCount; ++c) {
            FreeXL_CellValue value;
            code = freexl_get_cell_value(m_handle, r, c, &value);
            if (code != FREEXL_OK) {
                *reason = freexlReason(code);
                return false;
            }
            QString text;
            switch (value.type) {
            case FREEXL_CELL_INT:
                text = QString::number(value.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                text = NumberText(value.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:      // FreeXL writes "YYYY-MM-DD"
            case FREEXL_CELL_DATETIME:  // and "YYYY-MM-DD HH:MM:SS"
            case FREEXL_CELL_TIME:
                text = QString::fromUtf8(value.value.text_value);
                break;
            default:
                break;
            }
            if (!cells->put(r, c, text, reason))
                return false;
        }
    }
    return true;
}
