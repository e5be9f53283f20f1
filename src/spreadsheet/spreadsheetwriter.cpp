/*
 * Chooses a writer from the file's extension and saves a sheet through it: write() checks the
 * sheet against that format's limits and checks the target path, has the subclass's writeFile()
 * fill a temporary file, then renames it into place. The static helpers give Excel-acceptable
 * sheet names, decide which cells are written as numbers and measure the widest row.
 */
#include "spreadsheetwriter.h"

#include "core/numberformat.h"
#include "spreadsheet/csvfilewriter.h"
#include "spreadsheet/xlsfilewriter.h"
#include "spreadsheet/xlsxfilewriter.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <filesystem>
#include <system_error>

std::unique_ptr<SpreadsheetWriter> SpreadsheetWriter::create(const QString &path, QString *error)
{
    // The suffix is lowercased, so "Report.XLSX" still gets an XlsxFileWriter; a name with no
    // extension has an empty suffix and reaches the error below.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("xls"))
        return std::make_unique<XlsFileWriter>();
    if (suffix == QLatin1String("xlsx"))
        return std::make_unique<XlsxFileWriter>();
    if (suffix == QLatin1String("csv"))
        return std::make_unique<CsvFileWriter>();
    if (error)
        *error = QStringLiteral("无法保存文件：%1\n不支持这种文件类型，请选择 .xls、.xlsx 或 .csv 文件。")
                     .arg(QDir::toNativeSeparators(path));
    return nullptr;
}

bool SpreadsheetWriter::write(const QString &path, const SheetData &sheet, QString *error) const
{
    const auto fail = [&](const QString &reason) {
        if (error)
            *error = QStringLiteral("无法保存文件：%1\n%2").arg(QDir::toNativeSeparators(path), reason);
        return false;
    };

    const Limits limit = limits();
    const int columns = columnCount(sheet);
    // The column count is the widest row, so one long row decides it; 70000 rows saved as .xls
    // (limit 65536) fail here before anything is written to disk.
    if (sheet.rows.size() > limit.rows || columns > limit.columns)
        return fail(QStringLiteral("这种文件最多只能存 %1 行、%2 列，这份表格有 %3 行、%4 列。请改存为 Excel 2007 及以上的 .xlsx 文件。")
                        .arg(limit.rows).arg(limit.columns).arg(sheet.rows.size()).arg(columns));
    // Cell lengths are checked up front as well, and the message gives 1-based row and column
    // numbers.
    for (qsizetype r = 0; r < sheet.rows.size(); ++r)
        for (qsizetype c = 0; c < sheet.rows.at(r).size(); ++c)
            if (sheet.rows.at(r).at(c).size() > limit.cellLength)
                return fail(QStringLiteral("第 %1 行第 %2 列的文字超过 %3 个字符，表格文件存不下。")
                                .arg(r + 1).arg(c + 1).arg(limit.cellLength));

    const QFileInfo target(path);
    if (target.isDir())
        return fail(QStringLiteral("这是一个文件夹，请换一个文件名。"));
    if (target.exists() && !target.isWritable())
        return fail(QStringLiteral("文件是只读的，不能覆盖。"));
    if (!QFileInfo(target.absolutePath()).isDir())
        return fail(QStringLiteral("文件夹不存在：%1").arg(QDir::toNativeSeparators(target.absolutePath())));

    // Same folder, so the final rename never crosses file systems.
    QTemporaryFile temp(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!temp.open())
        return fail(QStringLiteral("没有在这个文件夹里写文件的权限（%1）。").arg(temp.errorString()));
    // Closed so writeFile() can open the path itself; the QTemporaryFile still owns the name and
    // deletes the file when it goes out of scope, which covers every failure return below.
    temp.close();

    QString reason;
    if (!writeFile(temp.fileName(), sheet, &reason))
        return fail(reason);

    // A replaced file keeps its permissions; a new one gets the usual ones, not the
    // owner-only ones of a temporary file.
    QFile::setPermissions(temp.fileName(), target.exists() ? target.permissions()
                                                           : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    std::error_code ec;
    // std::filesystem::rename replaces an existing target in one step.
    std::filesystem::rename(std::filesystem::path(temp.fileName().toStdU16String()),
                            std::filesystem::path(target.absoluteFilePath().toStdU16String()), ec);
    if (ec)
        return fail(QStringLiteral("不能替换原来的文件（%1）。").arg(QString::fromLocal8Bit(ec.message())));
    // Auto-removal is turned off only after the rename succeeds, so the file now living under the
    // target name is kept.
    temp.setAutoRemove(false);
    return true;
}

QString SpreadsheetWriter::sheetName(const QString &name)
{
    QString out = name;
    for (QChar &c : out)
        if (QStringView(u"[]:*?/\\").contains(c))
            c = QLatin1Char('_');
    while (out.startsWith(QLatin1Char('\'')))
        out.remove(0, 1);
    while (out.endsWith(QLatin1Char('\'')))
        out.chop(1);
    if (out.size() > 31)
        out.truncate(out.at(30).isHighSurrogate() ? 30 : 31);
    // Truncating can leave an apostrophe at the end again, so it is stripped a second time.
    while (out.endsWith(QLatin1Char('\'')))
        out.chop(1);
    if (out.compare(QLatin1String("History"), Qt::CaseInsensitive) == 0)
        out += QLatin1Char('_');  // Excel keeps that name for itself
    return out.isEmpty() ? QStringLiteral("Sheet1") : out;
}

bool SpreadsheetWriter::numberCell(const SheetData &sheet, int row, int column, double *value)
{
    // Header rows stay text even in numeric columns, and columns beyond numericColumns are always
    // text.
    if (row < sheet.headerRows || column >= sheet.numericColumns.size() || !sheet.numericColumns.at(column))
        return false;
    bool ok = false;
    *value = ReadNumber(sheet.rows.at(row).at(column), &ok);
    return ok;
}

int SpreadsheetWriter::columnCount(const SheetData &sheet)
{
    qsizetype columns = 0;
    for (const QStringList &row : sheet.rows)
        columns = std::max(columns, row.size());
    return int(columns);
}
