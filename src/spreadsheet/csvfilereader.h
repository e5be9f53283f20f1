#pragma once

#include "spreadsheet/spreadsheetreader.h"

// Comma-separated text as one sheet named after the file. UTF-8 with or without a byte order
// mark, UTF-16 with one (Excel's "Unicode text"), otherwise GBK, as an old Excel on a Chinese
// Windows saves it. Quotes as RFC 4180 says; the separator is ',' unless the first line has
// none and has ';' or tabs instead.
class CsvFileReader : public SpreadsheetReader
{
public:
    static std::unique_ptr<CsvFileReader> open(const QString &path, QString *reason);

    QStringList sheetNames() const override { return {m_sheetName}; }

protected:
    bool readCells(int index, Cells *cells, QString *reason) const override;

private:
    explicit CsvFileReader(const QString &path) : SpreadsheetReader(path) {}

    QString m_sheetName;
    QString m_text;  // the whole file, read when it is opened
};
