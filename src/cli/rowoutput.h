#pragma once

#include "core/gridsettings.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <cstdio>

// The rows of a list written to standard output as they come, never the whole list at once:
// JSON {"rows": [{…}, …], "footer": {…}} (a row's non-empty cells keyed by lower-case field
// name) or CSV (the captions of the shown columns, the rows, the footer; UTF-8 with BOM).
// Every write is checked: finish() says whether all of it reached the output (a full disk, a
// closed pipe).
class RowOutput
{
public:
    RowOutput(const QList<TCols> &columns, bool csv, std::FILE *out = stdout);

    // cells: every column's text, in column order (missing ones empty); more: JSON members added.
    void row(const QStringList &cells, const QJsonObject &more = {});
    // The same from (column, text) pairs.
    void sparseRow(const QList<QPair<int, QString>> &cells, const QJsonObject &more = {});
    // Writes the footer and ends the output; false when any write failed.
    bool finish(const QStringList &footer);

private:
    QJsonObject object(const QStringList &cells) const;
    void csvLine(const QStringList &cells);
    void write(const QByteArray &bytes);
    void flush();

    QList<TCols> m_columns;
    QList<int> m_shown;  // CSV: the columns of width above 0
    bool m_csv;
    std::FILE *m_file;
    QByteArray m_buffer;
    bool m_first = true;
    bool m_failed = false;
};
