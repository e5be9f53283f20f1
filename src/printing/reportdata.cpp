/*
 * Gives a report its rows, either held in memory or streamed from a ReportRowSource that can be
 * read again from the start. QueryRowSource runs its statement again on each reading and, outside
 * a transaction, reads on a second connection it opens itself. ReportData keeps the column names
 * and an index of them by upper-cased name, plus constant columns placed before the source's
 * fields. Its Stream state is moved forward by streamRow, which starts the source again when an
 * earlier row is asked for. sections() splits the rows into runs of equal section values; for a
 * stream it reads the source once to find where each run starts, then gives each section a
 * StretchSource over one shared cursor. Copies of a streamed ReportData share one Stream, so
 * reading through one moves the position of the others.
 */
#include "reportdata.h"

#include "core/database.h"
#include "core/databaseerror.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

QueryRowSource::QueryRowSource(Database &db, const QString &sql, const QVariantList &values, const QStringList &columns,
                               MakeRow make)
    : m_db(db), m_sql(sql), m_values(values), m_columns(columns), m_make(std::move(make))
{
}

QueryRowSource::~QueryRowSource() = default;

void QueryRowSource::restart()
{
    // Dropping the query makes the next call to next() run the statement again from its first row;
    // a connection of its own, once opened, is kept for later readings.
    m_query.reset();
}

bool QueryRowSource::next(QVariantList &row)
{
    if (!m_query) {
        // Inside a transaction only the caller's connection sees its rows.
        if (!m_own && !m_db.inTransaction()) {
            // If opening or a snapshot statement throws, m_own is dropped and this reading uses
            // the caller's connection; with m_own null again, the next reading tries to open it
            // once more.
            m_own = std::make_unique<Database>();
            try {
                m_own->open(m_db.config());
                // Every reading sees the same rows, whatever is saved between them.
                for (const QString &statement : m_own->dialect().beginSnapshotRead())
                    m_own->exec(statement);
            } catch (const DatabaseError &) {
                m_own.reset();
            }
        }
        // Errors thrown by exec are not caught here and reach the caller of next().
        m_query = std::make_unique<QSqlQuery>((m_own ? *m_own : m_db).exec(m_sql, m_values));
    }
    if (!m_query->next()) {
        m_query.reset();  // the statement ends here, so no read stays open meanwhile
        return false;
    }
    // The row is emptied before the caller's function fills it, so that function appends values
    // rather than setting them by index.
    row.clear();
    m_make(*m_query, row);
    return true;
}

ReportData::ReportData(const QStringList &columns)
    : m_columns(columns)
{
    // The index is built at once, so columnIndex works on a freshly built object.
    index();
}

// Reads every row left in an already executed query into memory, with one value per field of the
// query's record.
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

// Nothing is read yet: at and count start at -1, and the columns are the source's, with no
// constants.
ReportData ReportData::streamed(std::shared_ptr<ReportRowSource> source)
{
    ReportData data(source->columns());
    data.m_stream = std::make_shared<Stream>();
    data.m_stream->source = std::move(source);
    return data;
}

// Pads short rows with nulls and cuts long ones, so each held row has exactly one value per
// column; with 3 columns, {a} becomes {a, null, null} and {a, b, c, d} becomes {a, b, c}.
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
    // Since index() keeps the first column of each name, a constant put in front shadows a data
    // column of the same name.
    m_columns = names + m_columns;
    m_constants = values + m_constants;
    // Held rows get the values copied in; streamed rows stay as the source gives them, and value()
    // maps columns below m_constants.size() onto the constants instead.
    if (!m_stream)
        for (QVariantList &row : m_rows)
            row = values + row;
    index();
}

// Moves the shared stream forward to the row, reading from the source. For example, with row 5
// last read, row 0 comes from the saved first row, row 3 restarts the source and reads four rows,
// and row 7 reads two more.
const QVariantList *ReportData::streamRow(int row) const
{
    Stream &s = *m_stream;
    // Once the count is known, rows at or past it fail without touching the source.
    if (row < 0 || (s.count >= 0 && row >= s.count))
        return nullptr;
    // Row 0 comes from its saved copy, so reading a header field between detail rows does not
    // start the source again.
    if (row == 0 && s.at != 0 && !s.first.isEmpty())
        return &s.first;
    // An earlier row, or a row asked for after the source already ran dry, needs a fresh reading
    // from before row 0.
    if (row < s.at || (s.ended && row > s.at)) {
        s.source->restart();
        s.at = -1;
        s.ended = false;
    }
    while (s.at < row) {
        if (!s.source->next(s.current)) {
            // The source running dry fixes the count at the rows read so far; failing while
            // reading row 4, after row 3 was read, gives a count of 4.
            s.count = s.at + 1;
            s.ended = true;
            return nullptr;
        }
        ++s.at;
        if (s.at == 0)
            s.first = s.current;
    }
    return &s.current;
}

int ReportData::rowCount() const
{
    if (!m_stream)
        return static_cast<int>(m_rows.size());
    if (m_stream->count < 0) {
        // Reading on from the current position avoids restarting a stream that is already partway
        // through; the failing streamRow call sets the count.
        int row = std::max(m_stream->at, 0);
        while (streamRow(row))
            ++row;
    }
    return m_stream->count;
}

bool ReportData::hasRow(int row) const
{
    if (!m_stream)
        return row >= 0 && row < m_rows.size();
    return streamRow(row) != nullptr;
}

int ReportData::columnIndex(const QString &name) const
{
    // Names match after trimming and upper-casing, the same form index() stores.
    return m_index.value(name.trimmed().toUpper(), -1);
}

// An out-of-range row or column gives a null QVariant. On a stream, each column past the constants
// is shifted down by their number: with 2 constants, column 3 is field 1 of the source's row.
QVariant ReportData::value(int row, int column) const
{
    if (column < 0 || column >= m_columns.size())
        return {};
    if (!m_stream) {
        if (row < 0 || row >= m_rows.size() || column >= m_rows[row].size())
            return {};
        return m_rows[row][column];
    }
    const QVariantList *values = streamRow(row);
    if (!values)
        return {};
    if (column < m_constants.size())
        return m_constants[column];
    return values->value(column - m_constants.size());
}

namespace {

// One source read by several stretches of its rows in turn (the sections of a statement): the
// cursor says which row the source gives next, so stretches read one after the other cost one
// reading, and only going back starts the source again.
struct SharedCursor
{
    std::shared_ptr<ReportRowSource> source;
    // The index of the row the shared source gives on its next call.
    int next = 0;
};

// The rows first … end-1 of a shared source.
class StretchSource : public ReportRowSource
{
public:
    StretchSource(std::shared_ptr<SharedCursor> cursor, int first, int end, const QStringList &columns)
        : m_cursor(std::move(cursor)), m_first(first), m_end(end), m_at(first), m_columns(columns)
    {
    }

    QStringList columns() const override { return m_columns; }
    void restart() override { m_at = m_first; }
    bool next(QVariantList &row) override
    {
        if (m_at >= m_end)
            return false;
        SharedCursor &c = *m_cursor;
        // The source has already passed this stretch's row, so it starts again from row 0.
        if (c.next > m_at) {
            c.source->restart();
            c.next = 0;
        }
        // Rows before this stretch's position are read and thrown away to bring the shared source
        // up to it.
        QVariantList skipped;
        while (c.next < m_at) {
            if (!advance(skipped))
                return false;
        }
        if (!advance(row))
            return false;
        ++m_at;
        return true;
    }

private:
    // Every row taken from the source passes through here, so c.next stays equal to the number of
    // rows the source has given.
    bool advance(QVariantList &row)
    {
        SharedCursor &c = *m_cursor;
        if (!c.source->next(row)) {
            // Fewer rows than at the first reading: the source starts again at its next call.
            c.source->restart();
            c.next = 0;
            return false;
        }
        ++c.next;
        return true;
    }

    std::shared_ptr<SharedCursor> m_cursor;
    int m_first;
    int m_end;
    int m_at;
    QStringList m_columns;
};

} // namespace

QList<ReportData> ReportData::sections() const
{
    // With no section column, or a name that matches no column, the data stays whole.
    const int column = m_sectionColumn.isEmpty() ? -1 : columnIndex(m_sectionColumn);
    if (column < 0)
        return {*this};
    if (m_stream) {
        // Streamed rows are read through once for where each section starts; each section
        // then reads its stretch of the same source.
        const int field = column - static_cast<int>(m_constants.size());
        // The section column is a constant, with the same value in every row, so there is only one
        // section.
        if (field < 0)
            return {*this};
        ReportRowSource &source = *m_stream->source;
        source.restart();
        // The stream state is reset because the pass below moves the source, so the saved first
        // and current rows no longer match where it stands.
        Stream fresh;
        fresh.source = m_stream->source;
        *m_stream = fresh;
        QList<int> starts;
        QString last;
        int count = 0;
        QVariantList row;
        while (source.next(row)) {
            const QString value = row.value(field).toString();
            // A section starts at row 0 and wherever the value, compared as text, changes; values
            // A, A, B, C, C give starts {0, 2, 3} and a count of 5, so the sections are rows 0–1,
            // 2 and 3–4.
            if (count == 0 || value != last)
                starts.append(count);
            last = value;
            ++count;
        }
        source.restart();
        if (starts.size() < 2)
            return {*this};
        auto cursor = std::make_shared<SharedCursor>();
        cursor->source = m_stream->source;
        QList<ReportData> out;
        for (int i = 0; i < starts.size(); ++i) {
            // Each section copies the columns, constants and parameters; its section column is
            // cleared so that it does not split again, and it gets a Stream of its own over its
            // stretch.
            ReportData section = *this;
            section.m_sectionColumn.clear();
            section.m_stream = std::make_shared<Stream>();
            section.m_stream->source = std::make_shared<StretchSource>(cursor, starts[i], i + 1 < starts.size() ? starts[i + 1] : count,
                                                                      source.columns());
            out.append(std::move(section));
        }
        return out;
    }
    if (m_rows.isEmpty())
        return {*this};
    QList<ReportData> out;
    for (const QVariantList &row : m_rows) {
        // A row opens a new section when its value, as text, differs from the last row taken;
        // equal values that are not next to each other end up in separate sections.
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

// Names are stored upper-cased, so they match without regard to letter case; a missing parameter
// reads as 0.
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

// When names repeat, the first column keeps the key, which is what lets constants put in front
// win.
void ReportData::index()
{
    m_index.clear();
    for (int i = 0; i < m_columns.size(); ++i) {
        const QString key = m_columns[i].trimmed().toUpper();
        if (!m_index.contains(key))
            m_index.insert(key, i);
    }
}
