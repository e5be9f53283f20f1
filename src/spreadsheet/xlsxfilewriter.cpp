/*
 * Writes one sheet to .xlsx through libxlsxwriter. It opens a workbook at the path in
 * constant-memory mode and adds a worksheet named by sheetName. It then sets the column widths and
 * writes cells row by row, each as a number or, if it has text, as a string, bold in the header
 * rows. Writing stops at the first error, but the workbook is always closed, and the first error
 * decides the message.
 */
#include "xlsxfilewriter.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <xlsxwriter.h>

SpreadsheetWriter::Limits XlsxFileWriter::limits() const
{
    return {1048576, 16384, 32767};
}

bool XlsxFileWriter::writeFile(const QString &path, const SheetData &sheet, QString *reason) const
{
    lxw_workbook_options options = {};
    // In constant-memory mode rows must be written in increasing order, which the row loop keeps.
    options.constant_memory = LXW_TRUE;
    const QByteArray fileName = QFile::encodeName(path);
    lxw_workbook *book = workbook_new_opt(fileName.constData(), &options);
    if (!book) {
        *reason = QStringLiteral("内存不足。");
        return false;
    }
    const QString name = sheetName(sheet.name);
    lxw_worksheet *worksheet = workbook_add_worksheet(book, name.toUtf8().constData());
    if (!worksheet) {
        workbook_close(book);
        *reason = QStringLiteral("Excel 不接受这个工作表名称：%1").arg(name);
        return false;
    }
    lxw_format *bold = workbook_add_format(book);
    format_set_bold(bold);

    lxw_error error = LXW_NO_ERROR;
    // A width of 0 or less leaves the column at its default.
    for (int c = 0; c < sheet.columnWidths.size() && error == LXW_NO_ERROR; ++c)
        if (sheet.columnWidths.at(c) > 0)
            error = worksheet_set_column_pixels(worksheet, c, c, sheet.columnWidths.at(c), nullptr);
    QByteArray utf8;
    for (int r = 0; r < sheet.rows.size() && error == LXW_NO_ERROR; ++r) {
        const QStringList &row = sheet.rows.at(r);
        for (int c = 0; c < row.size() && error == LXW_NO_ERROR; ++c) {
            double value = 0;
            if (numberCell(sheet, r, c, &value)) {
                error = worksheet_write_number(worksheet, r, c, value, nullptr);
            } else if (!row.at(c).isEmpty()) {
                // utf8 lives outside the loop, so the bytes stay valid during the call.
                utf8 = row.at(c).toUtf8();
                error = worksheet_write_string(worksheet, r, c, utf8.constData(), r < sheet.headerRows ? bold : nullptr);
            }
        }
    }
    // Closing frees the workbook whatever happened before. The zip is written only then, and
    // the library's message does not say why it failed; the system's reason does.
    errno = 0;
    const lxw_error closeError = workbook_close(book);
    // errno is read straight after closing, before another call can change it.
    const int systemError = errno;
    // An error from the cell loop takes precedence over one from closing.
    if (error == LXW_NO_ERROR)
        error = closeError;
    if (error != LXW_NO_ERROR) {
        *reason = QStringLiteral("写 .xlsx 文件出错：%1").arg(QString::fromUtf8(lxw_strerror(error)));
        // The system reason is added only when closing failed and errno was set.
        if (closeError != LXW_NO_ERROR && systemError != 0)
            *reason += QStringLiteral("（%1）").arg(QString::fromLocal8Bit(std::strerror(systemError)));
        return false;
    }
    return true;
}
