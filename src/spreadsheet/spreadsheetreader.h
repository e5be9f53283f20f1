#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

// Reads the sheets of a spreadsheet file as text cells: Excel 97-2003 (.xls) and 2007+
// (.xlsx) workbooks, recognised by their content whatever the extension says, and .csv or
// .txt text. Numbers read as a spreadsheet shows them in "General" ("3", "1234.5"), dates
// as "yyyy-MM-dd", date-times as "yyyy-MM-dd HH:mm:ss".
class SpreadsheetReader
{
public:
    virtual ~SpreadsheetReader() = default;

    // Null with a message for the user in *error ("无法读取文件：…" and the reason) when the
    // file is missing, empty, broken, encrypted or no spreadsheet.
    static std::unique_ptr<SpreadsheetReader> open(const QString &path, QString *error);

    virtual QStringList sheetNames() const = 0;

    // The sheet's cells, every row as wide as the widest, without trailing empty rows and
    // columns. On failure an empty list and a message in *error, which is cleared otherwise.
    // A sheet whose cells reach past the limits below is refused with a message that names
    // the cell and the limits, before it can take the memory of a grid that large.
    QList<QStringList> readSheet(int index, QString *error) const;

    // What a sheet may hold: Excel's own row count, the columns of an Excel 97-2003 sheet,
    // and rows × columns (of the part that holds text) as one grid of text cells can keep
    // without taking the machine's memory. A real import of products or customers is far
    // below all three.
    static constexpr int MaxRows = 1048576;
    static constexpr int MaxColumns = 256;
    static constexpr qint64 MaxCells = 5000000;
    // The most bytes a file may bring into memory: a .csv or .xls file is read whole, an .xlsx
    // file part by part as each unpacks. Past it the file is refused before it is read, so
    // a zip bomb or a runaway export costs nothing; real imports are far below it.
    static constexpr qint64 MaxFileBytes = 256 * 1024 * 1024;
    // The longest text of one cell: Excel's own limit.
    static constexpr int MaxCellLength = 32767;
    // The message for a file or part of MaxFileBytes and more.
    static QString tooLargeFileReason(const QString &what, qint64 bytes);
    // The message for a sheet that has text at the row and column (from 0) past the limits.
    static QString tooLargeReason(qint64 row, qint64 column);

protected:
    explicit SpreadsheetReader(const QString &path) : m_path(path) {}

    // Where a reader puts the cells it finds, in any order. Empty texts take no room, so a
    // sheet that claims a huge size but holds a few cells costs a few cells.
    class Cells
    {
    public:
        // False with the reason, and the cell not kept, when it lies past the limits.
        bool put(qint64 row, qint64 column, const QString &text, QString *reason);
        QList<QStringList> takeRows() { return std::move(m_rows); }

    private:
        QList<QStringList> m_rows;  // rows may differ in length
        qint64 m_columns = 0;       // the widest row
    };

    // Puts the sheet's cells. False with the reason.
    virtual bool readCells(int index, Cells *cells, QString *reason) const = 0;

    QString m_path;
};
