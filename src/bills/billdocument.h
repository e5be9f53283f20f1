#pragma once

#include "core/gridtable.h"

#include <QHash>
#include <QString>
#include <QStringList>

// One delivery note as the editor holds it: the line rows (a grid table built from the
// "cqsalebill" column settings) and the header values keyed by their cqsalebill column
// (lower case: "fcs", "fbillno", "fdate" …).
class BillDocument : public GridTable
{
public:
    explicit BillDocument(const QList<TCols> &columns = {}) : GridTable(columns) {}

    // Header values; unknown keys read as empty.
    QString header(const QString &key) const { return m_header.value(key.toLower()); }
    void setHeader(const QString &key, const QString &value) { m_header.insert(key.toLower(), value); }

    // "0" for a bill not saved yet, else its FInterID.
    QString interId() const { return m_interId; }
    void setInterId(const QString &id) { m_interId = id; }
    bool isSaved() const { return m_interId != QLatin1String("0") && !m_interId.isEmpty(); }
    // The stored bill's version when it was loaded or saved: a save over a changed one is refused.
    QString version() const { return m_version; }
    void setVersion(const QString &version) { m_version = version; }

    // The fields the save writes: every column whose FIsSave is 0, in column order.
    QStringList SavedColumns() const;

    // Far more lines than any real note: the editor, the JSON reader and the save stop there,
    // so that one note can never take minutes and gigabytes to save or print.
    static constexpr int MaxLines = 10000;
    static QString tooManyLinesText();

private:
    QHash<QString, QString> m_header;
    QString m_interId = QStringLiteral("0");
    QString m_version;
};
