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
    QList<QStringList> readSheet(int index, QString *error) const;

protected:
    explicit SpreadsheetReader(const QString &path) : m_path(path) {}

    // The sheet's rows as stored; rows may differ in length. False with the reason.
    virtual bool readCells(int index, QList<QStringList> *rows, QString *reason) const = 0;

    QString m_path;
};
