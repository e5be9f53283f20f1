#pragma once

#include "spreadsheet/cellformat.h"
#include "spreadsheet/spreadsheetreader.h"

// Excel 2007+ workbooks: the zip package through minizip, its XML parts through
// QXmlStreamReader. The sheet list, shared strings and number formats are read on opening,
// a sheet's cells when it is asked for.
class XlsxFileReader : public SpreadsheetReader
{
public:
    static std::unique_ptr<XlsxFileReader> open(const QString &path, QString *reason);

    QStringList sheetNames() const override { return m_sheetNames; }

protected:
    bool readCells(int index, Cells *cells, QString *reason) const override;

private:
    explicit XlsxFileReader(const QString &path) : SpreadsheetReader(path) {}
    bool readStyles(const QByteArray &data);
    QString numberText(const QString &value, int style) const;

    QStringList m_sheetNames;
    QStringList m_sheetParts;  // the zip entry of each sheet
    QStringList m_sharedStrings;
    QList<CellKind> m_styleKinds;  // by cell format index
    bool m_date1904 = false;
};
