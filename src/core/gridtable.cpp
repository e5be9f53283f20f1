#include "gridtable.h"

GridTable::GridTable(const QList<TCols> &columns)
    : m_columns(columns)
{
    for (int i = 0; i < m_columns.size(); ++i) {
        const QString key = m_columns[i].ffieldname.toUpper();
        if (!m_indexByField.contains(key))
            m_indexByField.insert(key, i);
    }
}

const TCols *GridTable::column(const QString &field) const
{
    const int i = columnOf(field);
    return i < 0 ? nullptr : &m_columns[i];
}

void GridTable::setRowCount(int count)
{
    while (m_rows.size() > count)
        m_rows.removeLast();
    while (m_rows.size() < count)
        m_rows.append(QStringList(m_columns.size(), QString()));
}

void GridTable::insertRow(int at)
{
    m_rows.insert(qBound(0, at, static_cast<int>(m_rows.size())), QStringList(m_columns.size(), QString()));
}

void GridTable::removeRow(int row)
{
    if (row >= 0 && row < m_rows.size())
        m_rows.removeAt(row);
}

void GridTable::moveRow(int from, int to)
{
    if (from >= 0 && from < m_rows.size() && to >= 0 && to < m_rows.size())
        m_rows.move(from, to);
}

void GridTable::clearRow(int row)
{
    if (row >= 0 && row < m_rows.size())
        m_rows[row] = QStringList(m_columns.size(), QString());
}

void GridTable::clearRows()
{
    for (int r = 0; r < m_rows.size(); ++r)
        clearRow(r);
}

QString GridTable::cellAt(int row, int column) const
{
    if (column < 0 || row < 0 || row >= m_rows.size())
        return {};
    return m_rows[row][column];
}

void GridTable::setCellAt(int row, int column, const QString &text)
{
    if (column < 0 || row < 0 || row >= m_rows.size())
        return;
    m_rows[row][column] = text;
}
