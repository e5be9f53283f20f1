#pragma once

#include "spreadsheet/spreadsheetwriter.h"

// Excel 2007+ workbooks through libxlsxwriter, in its constant-memory mode: rows go to disk
// as they are written, so 100,000 rows cost no more memory than ten.
class XlsxFileWriter : public SpreadsheetWriter
{
public:
    Limits limits() const override;

protected:
    bool writeFile(const QString &path, const SheetData &sheet, QString *reason) const override;
};
