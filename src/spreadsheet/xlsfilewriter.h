#pragma once

#include "spreadsheet/spreadsheetwriter.h"

// Excel 97-2003 workbooks (BIFF8) written by our own code: one worksheet, texts in the shared
// string table as UTF-16, numbers as numbers, column widths, the header rows in bold.
class XlsFileWriter : public SpreadsheetWriter
{
public:
    Limits limits() const override;

protected:
    bool writeFile(const QString &path, const SheetData &sheet, QString *reason) const override;

private:
    // The worksheet substream; adds the texts it meets to the shared string table.
    static QByteArray worksheetStream(const SheetData &sheet, QStringList *strings, quint32 *references);
};
