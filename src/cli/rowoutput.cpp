/*
 * RowOutput streams a list as it is produced, either as one JSON object or as CSV lines. The
 * constructor writes the opening: the start of the rows array for JSON, or the byte order mark and
 * the caption line for CSV. Each row() call then adds one row, and finish() closes the output and
 * reports whether anything was lost. All writes go through one buffer that is flushed every 64
 * KiB. Any short write sets m_failed, which finish() returns.
 */
#include "rowoutput.h"

#include "spreadsheet/csvfilewriter.h"

#include <QJsonDocument>

RowOutput::RowOutput(const QList<TCols> &columns, bool csv, std::FILE *out)
    : m_columns(columns), m_csv(csv), m_file(out)
{
    if (!csv) {
        write("{\n    \"rows\": [");
        return;
    }
    // Only columns with a width above 0 are shown. For example, widths [10, 0, 5] give m_shown [0,
    // 2], so the CSV holds columns 0 and 2 only.
    QStringList captions;
    for (int c = 0; c < columns.size(); ++c)
        if (columns[c].fwidth > 0) {
            m_shown.append(c);
            captions.append(columns[c].fshowname);
        }
    write("\xEF\xBB\xBF");
    // The captions are spread back to their column positions, so the caption line goes through
    // csvLine's column selection just like a data row.
    QStringList all(columns.size());
    for (int i = 0; i < m_shown.size(); ++i)
        all[m_shown[i]] = captions[i];
    csvLine(all);
}

QJsonObject RowOutput::object(const QStringList &cells) const
{
    QJsonObject o;
    for (int c = 0; c < m_columns.size(); ++c)
        if (!cells.value(c).isEmpty())
            o.insert(m_columns[c].ffieldname.toLower(), cells.value(c));
    return o;
}

void RowOutput::csvLine(const QStringList &cells)
{
    QString line;
    for (int i = 0; i < m_shown.size(); ++i) {
        if (i > 0)
            line += QLatin1Char(',');
        line += CsvFileWriter::textField(cells.value(m_shown[i]));
    }
    write(line.toUtf8() + "\r\n");
}

void RowOutput::row(const QStringList &cells, const QJsonObject &more)
{
    if (m_csv) {
        csvLine(cells);
        return;
    }
    QJsonObject o = object(cells);
    for (auto it = more.begin(); it != more.end(); ++it)
        o.insert(it.key(), it.value());
    // The first row has no leading comma. Keys in more overwrite cell keys of the same name.
    write(QByteArray(m_first ? "\n        " : ",\n        ") + QJsonDocument(o).toJson(QJsonDocument::Compact));
    m_first = false;
}

void RowOutput::sparseRow(const QList<QPair<int, QString>> &cells, const QJsonObject &more)
{
    QStringList all(m_columns.size());
    for (const auto &[column, text] : cells)
        if (column >= 0 && column < all.size())
            all[column] = text;
    row(all, more);
}

bool RowOutput::finish(const QStringList &footer)
{
    if (m_csv)
        csvLine(footer);
    else
        write(QByteArray(m_first ? "]" : "\n    ]") + ",\n    \"footer\": " + QJsonDocument(object(footer)).toJson(QJsonDocument::Compact)
              + "\n}\n");
    flush();
    if (std::fflush(m_file) != 0)
        m_failed = true;
    return !m_failed;
}

void RowOutput::write(const QByteArray &bytes)
{
    m_buffer += bytes;
    if (m_buffer.size() >= (1 << 16))
        flush();
}

void RowOutput::flush()
{
    if (!m_buffer.isEmpty() && std::fwrite(m_buffer.constData(), 1, m_buffer.size(), m_file) != size_t(m_buffer.size()))
        m_failed = true;
    // The buffer is cleared even when the write fails. Failed bytes are not retried, but m_failed
    // is already set.
    m_buffer.clear();
}
