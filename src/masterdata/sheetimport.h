#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

class Database;
class QSqlQuery;

// What is wrong with a cell of an import grid; the window colours it.
struct ImportProblem
{
    enum Kind {
        Incomplete,  // the row lacks its required text (product name and guige), shown red
        Duplicate,   // the row's product or customer already exists, shown blue
        NotANumber,  // a number column holds text
        TooLong,     // a text longer than its column takes (TextLimits)
    };
    int row;     // data row, from 0
    int column;  // layout column, from 0; -1 = the row as a whole (its row-number cell)
    Kind kind;

    bool operator==(const ImportProblem &) const = default;
};

// One column of an import layout. Columns are read by position; captions are only shown.
struct ImportColumn
{
    enum Kind {
        Text,
        Number,    // empty is NULL
        Stock,     // empty or not a number is -1, "no limit"
        Quantity,  // empty or not a number is 0
    };
    QString caption;
    QString field;
    Kind kind = Text;
    bool required = false;
};

// The fixed-layout spreadsheet import of master data into one class: the template workbook,
// the data rows of a sheet, the checks and the import itself. ProductImport and
// CustomerImport supply the layout and the rows' keys and extra columns.
class SheetImport
{
public:
    struct Check
    {
        QList<ImportProblem> problems;
        QString message;  // for the user; empty when the rows may be imported
        bool passed() const { return message.isEmpty(); }
    };

    struct Result
    {
        Check check;      // when it did not pass, nothing was written
        int imported = 0;
        QString message;  // success or failure, for the user
    };

    // Told after each row written: rows done so far and all rows. It runs inside the import's
    // transaction; an exception it throws undoes the import like any other failure.
    using Progress = std::function<void(int done, int total)>;

    virtual ~SheetImport() = default;

    const QList<ImportColumn> &columns() const { return m_columns; }
    QStringList captions() const;
    // "必录项" under the required columns, empty elsewhere.
    QStringList requiredRow() const;
    QString templateSheetName() const { return m_templateSheetName; }

    // Writes the empty template (captions and the required row) as .xls, .xlsx or .csv.
    bool exportTemplate(const QString &path, QString *error) const;

    // The data rows of a sheet: its first row (captions) is dropped, so is a following
    // required row as the template has it, and so is every row whose cells are all blank;
    // cells are trimmed. *rowNumbers, when given, gets each data row's number in the sheet
    // (from 1), by which messages name the row.
    QList<QStringList> dataRows(const QList<QStringList> &sheetRows, QList<int> *rowNumbers = nullptr) const;
    // Reads one sheet of a file into data rows; false with a message for the user.
    bool readFile(const QString &path, int sheetIndex, QList<QStringList> *rows, QString *error,
                  QList<int> *rowNumbers = nullptr) const;

    // Checks the rows against the database (the grid itself is not checked for duplicates,
    // except for customers, whose names must be unique). The message names the rows that
    // fail by rowNumbers, or by their place from 1 when it is not given.
    Check check(Database &db, const QList<QStringList> &rows, const QList<int> &rowNumbers = {}) const;

    // Checks again and imports every row into the class in one transaction: all rows or none;
    // a class that no longer exists gets nothing. progress, when given, hears of every row.
    // Throws DatabaseError when the database fails; nothing is written then either.
    Result import(Database &db, qint64 classId, const QString &className, const QList<QStringList> &rows,
                  const Progress &progress = {}, const QList<int> &rowNumbers = {}) const;

    // The first lines of the message when a sheet cannot be taken as it stands.
    static QString unfitSheetMessage();

protected:
    SheetImport(const QString &table, const QString &templateSheetName, const QList<ImportColumn> &columns);

    // The key duplicates are found by, compared in upper case; empty when the row lacks
    // its required text.
    virtual QString rowKey(const QStringList &row) const = 0;
    // How a message names the row's record.
    virtual QString rowTitle(const QStringList &row) const = 0;
    // What a row without its required text lacks, and how the window shows such a row.
    virtual QString incompleteText() const = 0;
    virtual ImportProblem::Kind incompleteKind() const { return ImportProblem::Incomplete; }
    // Whether a row's record is in the database already; asked once per check, then row by row.
    virtual std::function<bool(const QStringList &row)> existingTest(Database &db) const = 0;
    // Whether the target class still exists (another user may have deleted it).
    virtual bool classExists(Database &db, qint64 classId) const = 0;
    // Whether two rows of the same sheet may share a key.
    virtual bool sheetMayRepeatKeys() const = 0;
    virtual QString duplicateMessage() const = 0;
    virtual QString successMessage(const QString &className, int count) const = 0;
    // The columns each row is written with besides the layout's (keys, class, pinyin, order)
    // and their values, asked for row by row in order.
    struct RowExtras
    {
        QStringList fields;
        std::function<QVariantList(const QStringList &row)> values;
    };
    // Called once per import, inside its transaction, before the first row is written.
    virtual RowExtras rowExtras(Database &db, qint64 classId) const = 0;

    static QString cell(const QStringList &row, int column) { return row.value(column); }

private:
    // Inserts the checked rows one by one, telling progress after each.
    void insertRows(Database &db, qint64 classId, const QList<QStringList> &rows, const Progress &progress) const;
    // A prepared insert of the layout's columns followed by extraFields.
    QSqlQuery prepareInsert(Database &db, const QStringList &extraFields) const;
    // Binds a checked row's values and the extra values, and runs the insert.
    void insertRow(Database &db, QSqlQuery &insert, const QStringList &row, const QVariantList &extraValues) const;

    QString m_table;
    QString m_templateSheetName;
    QList<ImportColumn> m_columns;
};
