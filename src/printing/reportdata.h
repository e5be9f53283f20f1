#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

class QSqlQuery;

// What a report prints: the detail rows (header fields are read from the first row) and the
// values of the parameters the template declares. Field names match without regard to letter
// case, since PostgreSQL hands back unquoted aliases in lower case.
class ReportData
{
public:
    ReportData() = default;
    explicit ReportData(const QStringList &columns);

    // Every row of an executed query.
    static ReportData fromQuery(QSqlQuery &query);

    void addRow(const QVariantList &values);
    // Adds columns holding the same text in every row, in front of the others, so that they
    // win over a column of the same name (print parameters, as the original query put them).
    void prependConstantColumns(const QList<QPair<QString, QString>> &columns);

    int rowCount() const { return static_cast<int>(m_rows.size()); }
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
    void index();

    QStringList m_columns;
    QHash<QString, int> m_index;  // upper-cased name → first column of that name
    QList<QVariantList> m_rows;
    QHash<QString, double> m_parameters;  // upper-cased name
    QString m_sectionColumn;
};
