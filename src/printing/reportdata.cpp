#include "reportdata.h"

#include <QSqlQuery>
#include <QSqlRecord>

ReportData::ReportData(const QStringList &columns)
    : m_columns(columns)
{
    index();
}

ReportData ReportData::fromQuery(QSqlQuery &query)
{
    const QSqlRecord record = query.record();
    QStringList names;
    for (int i = 0; i < record.count(); ++i)
        names.append(record.fieldName(i));
    ReportData data(names);
    while (query.next()) {
        QVariantList row;
        row.reserve(names.size());
        for (int i = 0; i < names.size(); ++i)
            row.append(query.value(i));
        data.m_rows.append(row);
    }
    return data;
}

void ReportData::addRow(const QVariantList &values)
{
    QVariantList row = values;
    while (row.size() < m_columns.size())
        row.append(QVariant());
    m_rows.append(row.mid(0, m_columns.size()));
}

void ReportData::prependConstantColumns(const QList<QPair<QString, QString>> &columns)
{
    QStringList names;
    QVariantList values;
    for (const auto &c : columns) {
        names.append(c.first);
        values.append(c.second);
    }
    m_columns = names + m_columns;
    for (QVariantList &row : m_rows)
        row = values + row;
    index();
}

int ReportData::columnIndex(const QString &name) const
{
    return m_index.value(name.trimmed().toUpper(), -1);
}

QVariant ReportData::value(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_rows[row].size())
        return {};
    return m_rows[row][column];
}

QList<ReportData> ReportData::sections() const
{
    const int column = m_sectionColumn.isEmpty() ? -1 : columnIndex(m_sectionColumn);
    if (column < 0 || m_rows.isEmpty())
        return {*this};
    QList<ReportData> out;
    for (const QVariantList &row : m_rows) {
        if (out.isEmpty() || row.value(column).toString() != out.last().m_rows.last().value(column).toString()) {
            ReportData section = *this;
            section.m_rows.clear();
            section.m_sectionColumn.clear();
            out.append(std::move(section));
        }
        out.last().m_rows.append(row);
    }
    return out;
}

void ReportData::setParameter(const QString &name, double value)
{
    m_parameters.insert(name.trimmed().toUpper(), value);
}

bool ReportData::hasParameter(const QString &name) const
{
    return m_parameters.contains(name.trimmed().toUpper());
}

double ReportData::parameter(const QString &name) const
{
    return m_parameters.value(name.trimmed().toUpper());
}

void ReportData::index()
{
    m_index.clear();
    for (int i = 0; i < m_columns.size(); ++i) {
        const QString key = m_columns[i].trimmed().toUpper();
        if (!m_index.contains(key))
            m_index.insert(key, i);
    }
}
