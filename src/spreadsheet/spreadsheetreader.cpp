/*
 * Opens a spreadsheet file and turns the cells a reader finds into a rectangular grid of text. The
 * file is checked first, then a reader is chosen from its first bytes or its extension. Cells::put
 * enforces the length, position and size limits as each cell arrives, so readSheet only has to pad
 * rows to the widest. The message helpers build the texts shown to the user for those limits and
 * for files that are too large.
 */
#include "spreadsheetreader.h"

#include "spreadsheet/csvfilereader.h"
#include "spreadsheet/xlsfilereader.h"
#include "spreadsheet/xlsxfilereader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

QString failure(const QString &path, const QString &reason)
{
    return QStringLiteral("无法读取文件：%1\n%2").arg(QDir::toNativeSeparators(path), reason);
}

// "A1", "XFD1048576": a cell as a spreadsheet names it; row and column from 0.
QString cellName(qint64 row, qint64 column)
{
    QString letters;
    // Bijective base 26: column 27 gives c = 28, which yields 'B', then c = 1, which yields 'A',
    // so "AB".
    for (qint64 c = column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + char16_t((c - 1) % 26)));
    return letters + QString::number(row + 1);
}

} // namespace

std::unique_ptr<SpreadsheetReader> SpreadsheetReader::open(const QString &path, QString *error)
{
    const QFileInfo info(path);
    QString reason;
    QByteArray head;
    // The first failing check sets the reason. The first 8 bytes are kept to recognise the format.
    if (!info.exists()) {
        reason = QStringLiteral("文件不存在。");
    } else if (info.isDir()) {
        reason = QStringLiteral("这是一个文件夹。");
    } else {
        QFile file(path);
        // The size is checked before any byte is read.
        if (info.size() > MaxFileBytes)
            reason = tooLargeFileReason(QStringLiteral("文件"), info.size());
        else if (!file.open(QIODevice::ReadOnly))
            reason = QStringLiteral("没有读取这个文件的权限（%1）。").arg(file.errorString());
        else if ((head = file.read(8)).isEmpty())
            reason = QStringLiteral("文件是空的。");
    }

    std::unique_ptr<SpreadsheetReader> reader;
    if (reason.isEmpty()) {
        const QString suffix = info.suffix().toLower();
        // Excel files are known by their first bytes: an .xlsx renamed to .xls still opens.
        if (head.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
            reader = XlsFileReader::open(path, &reason);
        else if (head.startsWith("PK"))
            reader = XlsxFileReader::open(path, &reason);
        else if (suffix == QLatin1String("csv") || suffix == QLatin1String("txt"))
            reader = CsvFileReader::open(path, &reason);
        else if (suffix == QLatin1String("xls") || suffix == QLatin1String("xlsx"))
            reason = QStringLiteral("文件内容不是 Excel 工作簿，可能是改了扩展名的别的文件。");
        else
            reason = QStringLiteral("不支持这种文件类型，请选择 .xls、.xlsx 或 .csv 文件。");
    }
    // The error pointer may be null.
    if (!reader && error)
        *error = failure(path, reason);
    return reader;
}

QList<QStringList> SpreadsheetReader::readSheet(int index, QString *error) const
{
    Cells cells;
    QString reason;
    if (index < 0 || index >= sheetNames().size())
        reason = QStringLiteral("文件里没有第 %1 个工作表。").arg(index + 1);
    else if (!readCells(index, &cells, &reason) && reason.isEmpty())
        reason = QStringLiteral("文件已损坏。");
    if (!reason.isEmpty()) {
        if (error)
            *error = failure(m_path, reason);
        return {};
    }
    if (error)
        error->clear();

    // Every row kept ends in a cell with text; the limits bound rows × the widest.
    QList<QStringList> rows = cells.takeRows();
    qsizetype width = 0;
    for (const QStringList &row : std::as_const(rows))
        width = std::max(width, row.size());
    for (QStringList &row : rows)
        row.resize(width);
    return rows;
}

QString SpreadsheetReader::tooLargeReason(qint64 row, qint64 column)
{
    return QStringLiteral("工作表太大：单元格 %1 还有内容。可以导入的工作表最多 %2 行、%3 列，"
                          "行数乘列数最多 %4 个单元格。请删掉表格外多余的内容，或把数据复制到新的工作表后再导入。")
        .arg(cellName(row, column))
        .arg(MaxRows)
        .arg(MaxColumns)
        .arg(MaxCells);
}

QString SpreadsheetReader::tooLargeFileReason(const QString &what, qint64 bytes)
{
    // Megabytes are rounded up, so one byte over 256 MB shows as 257.
    return QStringLiteral("%1太大（%2 MB），可以导入的文件最多 %3 MB。请只保留要导入的数据后再导入。")
        .arg(what)
        .arg((bytes + 1024 * 1024 - 1) / (1024 * 1024))
        .arg(MaxFileBytes / (1024 * 1024));
}

bool SpreadsheetReader::Cells::put(qint64 row, qint64 column, const QString &text, QString *reason)
{
    // An empty text is accepted at any position, even past the limits.
    if (text.isEmpty())
        return true;
    // The text's length is checked before its position.
    if (text.size() > MaxCellLength) {
        *reason = QStringLiteral("单元格 %1 的文字太长（%2 个字符），一个单元格最多 %3 个字符。")
                      .arg(cellName(row, column))
                      .arg(text.size())
                      .arg(MaxCellLength);
        return false;
    }
    // The grid size after this cell is rows × widest columns. For example, 1000 rows with a cell
    // at column 10 gives 1000 × 11 = 11000, which is checked against MaxCells.
    const qint64 rows = std::max<qint64>(m_rows.size(), row + 1);
    const qint64 columns = std::max(m_columns, column + 1);
    if (row < 0 || column < 0 || row >= MaxRows || column >= MaxColumns || rows * columns > MaxCells) {
        *reason = tooLargeReason(row, column);
        return false;
    }
    if (m_rows.size() < rows)
        m_rows.resize(rows);
    QStringList &cells = m_rows[row];
    if (cells.size() <= column)
        cells.resize(column + 1);
    cells[column] = text;
    // Updated only once the cell is kept.
    m_columns = columns;
    return true;
}
