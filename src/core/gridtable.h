#pragma once

#include "gridsettings.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// A table of text cells whose columns are grid column settings: the data every grid shows.
// Columns are found by field name without regard to case; a field the settings leave out
// reads as empty and writes nowhere. Rows count from 0.
class GridTable
{
public:
    explicit GridTable(const QList<TCols> &columns = {});

    const QList<TCols> &columns() const { return m_columns; }
    int columnCount() const { return m_columns.size(); }
    // Index of the column showing field, or -1.
    int columnOf(const QString &field) const { return m_indexByField.value(field.toUpper(), -1); }
    bool hasField(const QString &field) const { return columnOf(field) >= 0; }
    const TCols *column(const QString &field) const;

    int rowCount() const { return m_rows.size(); }
    void setRowCount(int count);
    void insertRow(int at);
    void removeRow(int row);
    void moveRow(int from, int to);
    void clearRow(int row);
    // Puts the rows into a new order: row i becomes the row that was at order[i].
    void reorder(const QList<int> &order);
    void clearRows();

    QString cell(int row, const QString &field) const { return cellAt(row, columnOf(field)); }
    void setCell(int row, const QString &field, const QString &text) { setCellAt(row, columnOf(field), text); }
    QString cellAt(int row, int column) const;
    void setCellAt(int row, int column, const QString &text);
    QStringList rowCells(int row) const;
    // Appends a whole row at once (cells in column order; missing cells are empty).
    void appendRow(const QStringList &cells);
    // Appends rows of a table with the same columns.
    void appendRows(const GridTable &other, int first, int count);
    // Appends a row given as (column, text) pairs in ascending column order; other cells empty.
    void appendSparseRow(const QList<QPair<int, QString>> &cells);

private:
    QString pack(const QStringList &cells) const;

    QList<TCols> m_columns;
    QHash<QString, int> m_indexByField;  // upper-case field name → column
    // A row is kept as one string, its cells separated by U+001F: a list of a few hundred
    // thousand rows then costs little more than its text.
    QList<QString> m_rows;
};
