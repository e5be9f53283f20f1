#pragma once

#include "spreadsheet/spreadsheetreader.h"

// Excel 97-2003 workbooks through FreeXL, which reads the whole file when it is opened. FreeXL
// cannot read a text longer than about 8,200 bytes (it ends up with no sheets), which Excel
// and our own writer spread over several CONTINUE records.
class XlsFileReader : public SpreadsheetReader
{
public:
    // Null with the reason when FreeXL cannot read the file or it is password protected.
    static std::unique_ptr<XlsFileReader> open(const QString &path, QString *reason);
    ~XlsFileReader() override;

    QStringList sheetNames() const override { return m_sheetNames; }

protected:
    bool readCells(int index, Cells *cells, QString *reason) const override;

private:
    XlsFileReader(const QString &path, const void *handle) : SpreadsheetReader(path), m_handle(handle) {}

    const void *m_handle;
    QStringList m_sheetNames;
};
