/*
 * Keeps a grid's rows as one packed string per row, with cells joined by U+001F, next to the
 * column settings that fix each row's cell count. The write paths aim for exactly columnCount() -
 * 1 separators per row: pack and setCellAt turn separators inside cell text into spaces, and
 * appendSparseRow counts them out itself or falls back to pack. Reads go through span, which walks
 * the separators to a cell.
 */
#include "gridtable.h"

#include <algorithm>

namespace {

constexpr QChar kSeparator(0x1F);

// Start and length of a cell within a packed row.
QPair<qsizetype, qsizetype> span(const QString &row, int column)
{
    // A row with too few separators yields an empty cell at its end. With <US> for U+001F, row
    // "a<US>bc<US>" at column 1 gives start 2 and length 2 ("bc"), and at column 2 gives start 5
    // and length 0.
    qsizetype start = 0;
    for (int c = 0; c < column; ++c) {
        const qsizetype next = row.indexOf(kSeparator, start);
        if (next < 0)
            return {row.size(), 0};
        start = next + 1;
    }
    const qsizetype end = row.indexOf(kSeparator, start);
    return {start, (end < 0 ? row.size() : end) - start};
}

} // namespace

GridTable::GridTable(const QList<TCols> &columns)
    : m_columns(columns)
{
    for (int i = 0; i < m_columns.size(); ++i) {
        const QString key = m_columns[i].ffieldname.toUpper();
        // When two settings name the same field in any letter case, the first column keeps the
        // name.
        if (!m_indexByField.contains(key))
            m_indexByField.insert(key, i);
    }
}

const TCols *GridTable::column(const QString &field) const
{
    const int i = columnOf(field);
    return i < 0 ? nullptr : &m_columns[i];
}

QString GridTable::pack(const QStringList &cells) const
{
    // Cells past the last column are dropped and missing cells stay empty.
    qsizetype length = m_columns.size();
    for (const QString &cell : cells)
        length += cell.size();
    QString row;
    row.reserve(length);
    for (int c = 0; c < m_columns.size(); ++c) {
        if (c > 0)
            row += kSeparator;
        if (c < cells.size())
            row += cells[c];
    }
    // A separator typed into a cell must not split it.
    if (row.count(kSeparator) != m_columns.size() - 1 && !m_columns.isEmpty()) {
        // This retries with separators turned into spaces. Without the isEmpty test, zero columns
        // would make the expected count -1 and the repack would recurse without end.
        QStringList clean = cells;
        for (QString &cell : clean)
            cell.replace(kSeparator, QLatin1Char(' '));
        return pack(clean);
    }
    return row;
}

void GridTable::setRowCount(int count)
{
    while (m_rows.size() > count)
        m_rows.removeLast();
    const QString empty = pack({});
    while (m_rows.size() < count)
        m_rows.append(empty);
}

void GridTable::insertRow(int at)
{
    // The position is clamped into 0..rowCount(), so -5 inserts at the top and a position past the
    // end appends.
    m_rows.insert(qBound(0, at, static_cast<int>(m_rows.size())), pack({}));
}

void GridTable::appendRow(const QStringList &cells)
{
    m_rows.append(pack(cells));
}

void GridTable::appendRows(const GridTable &other, int first, int count)
{
    // An out-of-range slice is ignored as a whole. The packed strings are copied as they are, so
    // the other table's column count must match.
    if (first < 0 || count <= 0 || first + count > other.m_rows.size())
        return;
    m_rows.append(other.m_rows.mid(first, count));
}

void GridTable::appendSparseRow(const QList<QPair<int, QString>> &cells)
{
    const int columns = static_cast<int>(m_columns.size());
    qsizetype length = std::max(columns - 1, 0);
    int last = -1;
    bool plain = true;
    for (const auto &[at, text] : cells) {
        // The fast path needs columns strictly ascending (last starts at -1, so negative columns
        // fail too), each below the column count and free of separators.
        plain = plain && at > last && at < columns && !text.contains(kSeparator);
        length += text.size();
        last = at;
    }
    if (!plain) {
        // Out of order or holding a separator: let the general path sort it out.
        QStringList dense(columns);
        for (const auto &[at, text] : cells)
            if (at >= 0 && at < columns)
                dense[at] = text;
        m_rows.append(pack(dense));
        return;
    }
    // Written straight into the row's buffer: a list fills a few hundred thousand of these.
    QString row(length, Qt::Uninitialized);
    QChar *out = row.data();
    // Separators are written up to each cell's column, then its text. For example, with 4 columns
    // and the cells (1, "x") and (3, "yz"), length is 3 + 3 = 6 and the row is <US>x<US><US>yz.
    int column = 0;
    for (const auto &[at, text] : cells) {
        for (; column < at; ++column)
            *out++ = kSeparator;
        std::copy(text.cbegin(), text.cend(), out);
        out += text.size();
    }
    for (; column < columns - 1; ++column)
        *out++ = kSeparator;
    m_rows.append(row);
}

void GridTable::reorder(const QList<int> &order)
{
    if (order.size() != m_rows.size())
        return;
    QList<QString> rows;
    rows.reserve(m_rows.size());
    // Duplicate indices copy a row twice. An index outside the rows gives an empty string, whose
    // cells all read as empty through span.
    for (int from : order)
        rows.append(m_rows.value(from));
    m_rows = std::move(rows);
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
        m_rows[row] = pack({});
}

void GridTable::clearRows()
{
    for (int r = 0; r < m_rows.size(); ++r)
        clearRow(r);
}

QString GridTable::cellAt(int row, int column) const
{
    // An unknown field arrives here as column -1 from columnOf and reads as empty.
    if (column < 0 || column >= m_columns.size() || row < 0 || row >= m_rows.size())
        return {};
    const auto [start, length] = span(m_rows[row], column);
    return m_rows[row].mid(start, length);
}

void GridTable::setCellAt(int row, int column, const QString &text)
{
    if (column < 0 || column >= m_columns.size() || row < 0 || row >= m_rows.size())
        return;
    // Separators become spaces so the row keeps its cell count.
    QString clean = text;
    clean.replace(kSeparator, QLatin1Char(' '));
    const auto [start, length] = span(m_rows[row], column);
    m_rows[row].replace(start, length, clean);
}

QStringList GridTable::rowCells(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    return m_rows[row].split(kSeparator);
}
