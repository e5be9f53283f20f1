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

} // namespace

std::unique_ptr<SpreadsheetReader> SpreadsheetReader::open(const QString &path, QString *error)
{
    const QFileInfo info(path);
    QString reason;
    QByteArray head;
    if (!info.exists()) {
        reason = QStringLiteral("文件不存在。");
    } else if (info.isDir()) {
        reason = QStringLiteral("这是一个文件夹。");
    } else {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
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
    if (!reader && error)
        *error = failure(path, reason);
    return reader;
}

QList<QStringList> SpreadsheetReader::readSheet(int index, QString *error) const
{
    QList<QStringList> rows;
    QString reason;
    if (index < 0 || index >= sheetNames().size())
        reason = QStringLiteral("文件里没有第 %1 个工作表。").arg(index + 1);
    else if (!readCells(index, &rows, &reason) && reason.isEmpty())
        reason = QStringLiteral("文件已损坏。");
    if (!reason.isEmpty()) {
        if (error)
            *error = failure(m_path, reason);
        return {};
    }
    if (error)
        error->clear();

    const auto blank = [](const QString &cell) { return cell.isEmpty(); };
    while (!rows.isEmpty() && std::all_of(rows.last().cbegin(), rows.last().cend(), blank))
        rows.removeLast();
    qsizetype width = 0;
    for (const QStringList &row : rows) {
        const auto last = std::find_if_not(row.crbegin(), row.crend(), blank);
        width = std::max(width, qsizetype(row.crend() - last));
    }
    for (QStringList &row : rows)
        row.resize(width);
    return rows;
}
