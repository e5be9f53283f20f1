/*
 * Describes the product, customer and employee record tables and builds every record-list query
 * from them. Each description is a function-local static that lives for the whole program, which
 * is what lets MasterList keep only a reference to it. classRecords and search differ only in the
 * condition, bound values and order they hand to select. select reads the grid column settings,
 * keeps the fields the schema knows and fills one grid row per record. The delete and move
 * commands write the same table through its key and class columns.
 */
#include "masterdata/masterlist.h"

#include "core/database.h"
#include "core/gridsettings.h"
#include "core/queryhelpers.h"
#include "core/schema.h"

#include <QSqlRecord>

// Products are keyed by FModelID, grouped by FClassID and listed only while fhide is 0. A class
// shows its products by findex then key, and search results are sorted by fxinghao then fguige.
const MasterListSource &MasterListSource::products()
{
    static const MasterListSource source{
        QStringLiteral("cqproduct"), QStringLiteral("FModelID"), QStringLiteral("FClassID"), QStringLiteral("fhide=0"),
        QStringLiteral("findex, FModelID"), QStringLiteral("fxinghao, fguige"),
        {QStringLiteral("FName"), QStringLiteral("FBianma"), QStringLiteral("ftiaoma"), QStringLiteral("FXinghao"), QStringLiteral("FGuige")}};
    return source;
}

// Customers and employees share one layout: rows whose FParentID is 0 are never listed, and the
// class order falls back to the key after findex.
const MasterListSource &MasterListSource::customers()
{
    static const MasterListSource source{
        QStringLiteral("picuslink"), QStringLiteral("FItemID"), QStringLiteral("FParentID"), QStringLiteral("FParentID<>0 and fhide=0"),
        QStringLiteral("findex, FItemID"), QStringLiteral("FItemID"),
        {QStringLiteral("fname"), QStringLiteral("fphone"), QStringLiteral("FBianma"), QStringLiteral("faddress"), QStringLiteral("fcity"),
         QStringLiteral("fprovince"), QStringLiteral("fcountry"), QStringLiteral("flinker"), QStringLiteral("ffax"),
         QStringLiteral("flinkerphone")}};
    return source;
}

const MasterListSource &MasterListSource::employees()
{
    static const MasterListSource source{
        QStringLiteral("piperlink"), QStringLiteral("FItemID"), QStringLiteral("FParentID"), QStringLiteral("FParentID<>0 and fhide=0"),
        QStringLiteral("findex, FItemID"), QStringLiteral("FItemID"),
        {QStringLiteral("fname"), QStringLiteral("ffamilyphone"), QStringLiteral("fxiaolingtong"), QStringLiteral("fmobile")}};
    return source;
}

MasterList::MasterList(Database &db, const MasterListSource &source)
    : m_db(db), m_source(source)
{
}

QList<TCols> MasterList::columns() const
{
    return GridColumns(m_db, m_source.table);
}

GridTable MasterList::classRecords(qint64 classId) const
{
    return select(m_source.classColumn + QStringLiteral("=?"), {classId}, m_source.classOrder);
}

GridTable MasterList::search(const QString &text) const
{
    const QString trimmed = text.trimmed();
    // A blank text runs no query and gives the grid's columns with no rows.
    if (trimmed.isEmpty())
        return GridTable(columns());
    // Each test is a column name, the dialect's case-insensitive LIKE word and a placeholder, with
    // the backslash declared as the escape character.
    const QString like = QLatin1Char(' ') + m_db.dialect().caseInsensitiveLike() + QStringLiteral(" ? escape '\\'");
    QStringList conditions;
    QVariantList values;
    // Worked example: "red pen" against the five product search columns gives two bracketed groups
    // of five tests joined by "or", and the two groups are joined by "and". That makes ten bound
    // values, appended in the same order as their placeholders.
    for (const QString &word : SplitWords(trimmed)) {
        // An empty word adds neither a group nor any values.
        if (word.isEmpty())
            continue;
        QStringList tests;
        for (const QString &column : m_source.searchColumns) {
            tests.append(column + like);
            values.append(ContainsPattern(word));
        }
        conditions.append(QLatin1Char('(') + tests.join(QStringLiteral(" or ")) + QLatin1Char(')'));
    }
    return select(conditions.join(QStringLiteral(" and ")), values, m_source.searchOrder);
}

GridTable MasterList::select(const QString &condition, const QVariantList &values, const QString &order) const
{
    GridTable table(columns());
    // Only the configured fields the table has are read; a setting naming no column stays empty.
    const SchemaTable *schema = Schema::find(m_source.table);
    QStringList fields;
    QList<int> gridColumn;
    for (int c = 0; c < table.columnCount(); ++c) {
        const QString field = table.columns()[c].ffieldname.trimmed();
        // A setting whose field the schema does not list for this table gets no select field, and
        // its grid column stays empty in every row.
        if (schema && schema->column(field)) {
            fields.append(Schema::checkedColumn(m_source.table, field));
            gridColumn.append(c);
        }
    }
    // With no known field there is nothing to select, so the grid comes back with its columns and
    // no rows.
    if (fields.isEmpty())
        return table;
    // The record condition and the order are program text put straight into the SQL; only the
    // values of the caller's condition are bound.
    QSqlQuery q = m_db.exec(QStringLiteral("select %1 from %2 where %3 and %4 order by %5")
                                .arg(fields.join(QLatin1Char(',')), m_source.table, m_source.recordCondition, condition, order),
                            values);
    // One cell list is reused for every row. The query's value i goes to grid column
    // gridColumn[i], and the positions of unread columns are never written, so they stay empty.
    QStringList cells(table.columnCount());
    while (q.next()) {
        for (int i = 0; i < gridColumn.size(); ++i)
            cells[gridColumn[i]] = q.value(i).toString();
        table.appendRow(cells);
    }
    return table;
}

void MasterList::deleteRecord(qint64 id) const
{
    // Nothing checks that the key existed; an unknown id deletes nothing.
    m_db.exec(QStringLiteral("delete from %1 where %2=?").arg(m_source.table, m_source.keyColumn), {id});
}

int MasterList::deleteClassRecords(qint64 classId) const
{
    int count = 0;
    m_db.transaction([&] {
        // The rows are counted in the same transaction just before the delete, using the same
        // class condition, and that count is what the function returns.
        count = int(CountRows(m_db, m_source.table, m_source.keyColumn, Where(QString(m_source.classColumn + QStringLiteral("=?")), {classId})));
        m_db.exec(QStringLiteral("delete from %1 where %2=?").arg(m_source.table, m_source.classColumn), {classId});
    });
    return count;
}

void MasterList::moveRecord(qint64 id, qint64 classId) const
{
    // Only the class column changes; the record keeps its findex and all its other values.
    m_db.exec(QStringLiteral("update %1 set %2=? where %3=?").arg(m_source.table, m_source.classColumn, m_source.keyColumn), {classId, id});
}
