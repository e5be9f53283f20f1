#pragma once

#include "spreadsheet/sheetdata.h"

#include <QString>
#include <memory>

// Writes one sheet to a spreadsheet file; the kind of file follows the file's extension.
// A file is written to a temporary file in the same folder and only renamed over the target
// when complete, so a failed export leaves no half file and keeps an existing one intact.
class SpreadsheetWriter
{
public:
    struct Limits
    {
        int rows;
        int columns;
        int cellLength;  // characters of text in one cell
    };

    virtual ~SpreadsheetWriter() = default;

    // .xls (Excel 97-2003), .xlsx or .csv, in any letter case; null with *error otherwise.
    static std::unique_ptr<SpreadsheetWriter> create(const QString &path, QString *error);

    // What the format can hold; write() refuses a larger sheet with a message saying why.
    virtual Limits limits() const = 0;

    // False with a message for the user in *error ("无法保存文件：…" and the reason).
    bool write(const QString &path, const SheetData &sheet, QString *error) const;

    // A sheet name Excel accepts: []:*?/\ become '_', no leading or trailing apostrophe,
    // at most 31 characters, not Excel's own "History", "Sheet1" when nothing is left.
    static QString sheetName(const QString &name);

protected:
    // Writes the whole file to path, a fresh file of our own; false with the reason.
    virtual bool writeFile(const QString &path, const SheetData &sheet, QString *reason) const = 0;

    // A numeric-column cell below the header rows that reads as a number (ReadNumber).
    static bool numberCell(const SheetData &sheet, int row, int column, double *value);
    static int columnCount(const SheetData &sheet);
};
