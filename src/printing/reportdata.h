#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class Database;
class QSqlQuery;

// Rows read one after the other from the start, as often as asked: a report of many rows
// (the statement of a year) is read twice, to lay it out and to print it, and never held whole.
class ReportRowSource
{
public:
    virtual ~ReportRowSource() = default;
    virtual QStringList columns() const = 0;
    // Goes back before the first row.
    virtual void restart() = 0;
    // The next row; false after the last.
    virtual bool next(QVariantList &row) = 0;
};

// A query run again at every restart, each row made by the caller's function from the query's.
// It reads on a connection of its own where it can, so that a read left open between pages
// never stands in the way of the caller's statements (PostgreSQL serves one at a time).
class QueryRowSource : public ReportRowSource
{
public:
    using MakeRow = std::function<void(const QSqlQuery &query, QVariantList &row)>;
    QueryRowSource(Database &db, const QString &sql, const QVariantList &values, const QStringList &columns, MakeRow make);
    ~QueryRowSource() override;

    QStringList columns() const override { return m_columns; }
    void restart() override;
    bool next(QVariantList &row) override;

private:
    Database &m_db;
    QString m_sql;
    QVariantList m_values;
    QStringList m_columns;
    MakeRow m_make;
    std::unique_ptr<Database> m_own;
    std::unique_ptr<QSqlQuery> m_query;
};

// What a report prints: the detail rows (header fields are read from the first row) and the
// values of the parameters the template declares. Field names match without regard to letter
// case, since PostgreSQL hands back unquoted aliases in lower case.
//
// The rows are held, or read from a source: then rows are asked for in order (a row before the
// last one read restarts the source), and only the first and the current row are kept.
class ReportData
{
public:
    ReportData() = default;
    explicit ReportData(const QStringList &columns);

    // Every row of an executed query.
    static ReportData fromQuery(QSqlQuery &query);
    static ReportData streamed(std::shared_ptr<ReportRowSource> source);

    void addRow(const QVariantList &values);
    // Adds columns holding the same text in every row, in front of the others, so that they
    // win over a column of the same name (print parameters, as the original query put them).
    void prependConstantColumns(const QList<QPair<QString, QString>> &columns);

    // Streamed: the first call reads the source through once.
    int rowCount() const;
    // Whether the row exists; streamed, it reads forward to it.
    bool hasRow(int row) const;
    QStringList columns() const { return m_columns; }
    int columnIndex(const QString &name) const;  // -1 when there is no such column
    bool hasColumn(const QString &name) const { return columnIndex(name) >= 0; }
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString &name) const { return value(row, columnIndex(name)); }
    // A header field: the value in the first row.
    QVariant header(const QString &name) const { return value(0, name); }

    // Rows fall into sections by the value of this column (the statement's customers), the rows
    // of a section next to each other: each section prints as a report of its own, on pages of
    // its own under its own heading, with its own totals.
    void setSectionColumn(const QString &name) { m_sectionColumn = name; }
    // The sections in order, each with the columns and parameters; all rows as one when no
    // section column is set or it holds no rows.
    QList<ReportData> sections() const;

    void setParameter(const QString &name, double value);
    bool hasParameter(const QString &name) const;
    double parameter(const QString &name) const;

private:
    struct Stream
    {
        std::shared_ptr<ReportRowSource> source;
        QVariantList first;    // row 0, for the header fields
        QVariantList current;  // row at
        int at = -1;           // the row last read; -1 before the first
        int count = -1;        // known once the source ran dry
        bool ended = false;
    };

    void index();
    // The row, read from the stream; null past the end.
    const QVariantList *streamRow(int row) const;

    QStringList m_columns;
    QHash<QString, int> m_index;  // upper-cased name → first column of that name
    QList<QVariantList> m_rows;
    QVariantList m_constants;  // a streamed source's rows come after these
    std::shared_ptr<Stream> m_stream;
    QHash<QString, double> m_parameters;  // upper-cased name
    QString m_sectionColumn;
};
