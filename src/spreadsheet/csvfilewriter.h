#pragma once

#include "spreadsheet/spreadsheetwriter.h"

// Comma-separated text in UTF-8 with a byte order mark (so Excel reads the Chinese right),
// quoted as RFC 4180 says, lines ending in CR LF. Numbers are written plainly ("1234.5"); a
// text starting with "=", "+", "-" or "@" that is no number gets a leading "'" so that no
// spreadsheet runs it as a formula.
class CsvFileWriter : public SpreadsheetWriter
{
public:
    Limits limits() const override;
    // A text cell as it is written: guarded against formulas and quoted where it needs it.
    static QString textField(const QString &cell);

protected:
    bool writeFile(const QString &path, const SheetData &sheet, QString *reason) const override;
};
