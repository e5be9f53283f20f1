#pragma once

#include "core/gridsettings.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// One delivery note as the editor holds it: header values keyed by their cqsalebill column
// (lower case: "fcs", "fbillno", "fdate" …) and line rows of text cells keyed by field name.
// The line columns are the grid settings of "cqsalebill"; a field those settings leave out
// reads as empty and writes nowhere. Rows count from 0.
class BillDocument
{
public:
    explicit BillDocument(const QList<TCols> &columns = {});

    const QList<TCols> &columns() const { return m_columns; }
    bool hasField(const QString &field) const;
    const TCols *column(const QString &field) const;

    int rowCount() const { return m_rows.size(); }
    void setRowCount(int count);
    void insertRow(int at);
    void removeRow(int row);
    void clearRow(int row);
    void clearRows();

    QString cell(int row, const QString &field) const;
    void setCell(int row, const QString &field, const QString &text);

    // Header values; unknown keys read as empty.
    QString header(const QString &key) const { return m_header.value(key.toLower()); }
    void setHeader(const QString &key, const QString &value) { m_header.insert(key.toLower(), value); }

    // "0" for a bill not saved yet, else its FInterID.
    QString interId() const { return m_interId; }
    void setInterId(const QString &id) { m_interId = id; }
    bool isSaved() const { return m_interId != QLatin1String("0") && !m_interId.isEmpty(); }

    // The fields the save writes: every column whose FIsSave is 0, in column order.
    QStringList SavedColumns() const;

private:
    int index(const QString &field) const;

    QList<TCols> m_columns;
    QHash<QString, int> m_indexByField;  // upper-case field name → column
    QList<QStringList> m_rows;
    QHash<QString, QString> m_header;
    QString m_interId = QStringLiteral("0");
};
