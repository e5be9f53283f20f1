#include "billdocument.h"

BillDocument::BillDocument(const QList<TCols> &columns)
    : m_columns(columns)
{
    for (int i = 0; i < m_columns.size(); ++i) {
        const QString key = m_columns[i].ffieldname.toUpper();
        if (!m_indexByField.contains(key))
            m_indexByField.insert(key, i);
    }
}

int BillDocument::index(const QString &field) const
{
    return m_indexByField.value(field.toUpper(), -1);
}

bool BillDocument::hasField(const QString &field) const
{
    return index(field) >= 0;
}

const TCols *BillDocument::column(const QString &field) const
{
    const int i = index(field);
    return i < 0 ? nullptr : &m_columns[i];
}

void BillDocument::setRowCount(int count)
{
    while (m_rows.size() > count)
        m_rows.removeLast();
    while (m_rows.size() < count)
        m_rows.append(QStringList(m_columns.size(), QString()));
}

void BillDocument::insertRow(int at)
{
    m_rows.insert(qBound(0, at, static_cast<int>(m_rows.size())), QStringList(m_columns.size(), QString()));
}

void BillDocument::removeRow(int row)
{
    if (row >= 0 && row < m_rows.size())
        m_rows.removeAt(row);
}

void BillDocument::clearRow(int row)
{
    if (row >= 0 && row < m_rows.size())
        m_rows[row] = QStringList(m_columns.size(), QString());
}

void BillDocument::clearRows()
{
    for (int r = 0; r < m_rows.size(); ++r)
        clearRow(r);
}

QString BillDocument::cell(int row, const QString &field) const
{
    const int c = index(field);
    if (c < 0 || row < 0 || row >= m_rows.size())
        return {};
    return m_rows[row][c];
}

void BillDocument::setCell(int row, const QString &field, const QString &text)
{
    const int c = index(field);
    if (c < 0 || row < 0 || row >= m_rows.size())
        return;
    m_rows[row][c] = text;
}

QStringList BillDocument::SavedColumns() const
{
    QStringList fields;
    for (const TCols &c : m_columns)
        if (c.FIsSave == 0)
            fields.append(c.ffieldname);
    return fields;
}
