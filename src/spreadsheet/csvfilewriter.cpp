/*
 * Writes a SheetData as UTF-8 CSV text. writeFile builds each line from the sheet's cells, writing
 * number cells through NumberText and text cells through textField, and sends the bytes out in
 * chunks through WriteAll.
 */
#include "csvfilewriter.h"

#include "core/filesave.h"
#include "core/numberformat.h"
#include "spreadsheet/numbertext.h"

#include <QFile>
#include <limits>

namespace {

// A text a spreadsheet would take for a formula ("=HYPERLINK(…)", "@SUM(…)", "+1+1") gets a
// leading apostrophe, so it shows as text; numbers such as "-3" stay as they are.
QString textCell(const QString &cell)
{
    if (cell.isEmpty() || !QStringView(u"=+-@").contains(cell.front()))
        return cell;
    // ReadNumber only reports whether the text reads as a number. "-3" stays as it is, while "=A1"
    // becomes "'=A1".
    bool number = false;
    ReadNumber(cell, &number);
    return number ? cell : QLatin1Char('\'') + cell;
}

} // namespace

QString CsvFileWriter::textField(const QString &text)
{
    const QString cell = textCell(text);
    // Quoting only where needed, with inner quotes doubled: a"b becomes "a""b". Semicolons and
    // tabs are not quoted.
    if (cell.contains(QLatin1Char(',')) || cell.contains(QLatin1Char('"')) || cell.contains(QLatin1Char('\n'))
        || cell.contains(QLatin1Char('\r')))
        return QLatin1Char('"') + QString(cell).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
    return cell;
}

SpreadsheetWriter::Limits CsvFileWriter::limits() const
{
    // A CSV file has no row, column or cell limit.
    constexpr int any = std::numeric_limits<int>::max();
    return {any, any, any};
}

bool CsvFileWriter::writeFile(const QString &path, const SheetData &sheet, QString *reason) const
{
    QFile file(path);
    // The buffer starts with the UTF-8 byte order mark.
    QByteArray out("\xEF\xBB\xBF");
    const auto flush = [&] {
        const bool ok = WriteAll(file, out);
        out.clear();
        return ok;
    };
    // Unbuffered, because out already collects the bytes.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        *reason = file.errorString();
        return false;
    }
    bool ok = true;
    QString line;
    for (int r = 0; r < sheet.rows.size(); ++r) {
        const QStringList &row = sheet.rows.at(r);
        line.clear();
        for (int c = 0; c < row.size(); ++c) {
            if (c > 0)
                line += QLatin1Char(',');
            double value = 0;
            if (numberCell(sheet, r, c, &value)) {
                // Numbers are never guarded or quoted.
                line += NumberText(value);
                continue;
            }
            line += textField(row.at(c));
        }
        line += QLatin1String("\r\n");
        out += line.toUtf8();
        // Writing out each time the buffer passes 1 MiB keeps memory bounded for large sheets.
        if (out.size() > (1 << 20) && !(ok = flush()))
            break;
    }
    // The last flush writes whatever is left; an empty sheet still gets the byte order mark.
    if (!ok || !flush() || !file.flush()) {
        *reason = file.errorString();
        return false;
    }
    return true;
}
