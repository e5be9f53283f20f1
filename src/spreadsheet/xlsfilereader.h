#pragma once

#include "spreadsheet/cellformat.h"
#include "spreadsheet/spreadsheetreader.h"

#include <QByteArray>

// Excel 97-2003 workbooks (BIFF8), and the BIFF5 of Excel 5.0 and 95: the workbook stream is
// taken from the compound file and its records read by this class. Every length a record
// states is checked against the bytes it has, so a damaged file gives a message, never a read
// past its end; the sheet list, shared strings and number formats are read on opening, a
// sheet's cells when it is asked for.
class XlsFileReader : public SpreadsheetReader
{
public:
    // Null with the reason when the file is no workbook, is damaged or has an open password.
    static std::unique_ptr<XlsFileReader> open(const QString &path, QString *reason);

    QStringList sheetNames() const override { return m_sheetNames; }

protected:
    bool readCells(int index, Cells *cells, QString *reason) const override;

private:
    explicit XlsFileReader(const QString &path) : SpreadsheetReader(path) {}
    bool readGlobals(QString *reason);

    QByteArray m_book;           // the workbook stream
    bool m_biff8 = true;         // else BIFF5: texts in the code page, not UTF-16
    int m_codePage = 1252;
    bool m_date1904 = false;
    QStringList m_sheetNames;    // worksheets only; charts and macro sheets hold no cells
    QList<quint32> m_sheetStarts;  // where each one's records begin in the stream
    QStringList m_sharedStrings;
    QList<CellKind> m_formatKinds;  // by cell format (XF) index
};
