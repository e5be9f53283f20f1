/*
 * Reads and writes master-data rows as maps from column name to text. Loading turns every value
 * into text, and MasterValue turns a text back into the value bound for its column. Schema decides
 * which table and column names go into the SQL text and which columns count as numbers or text.
 * CheckTextLengths is meant to run before UpdateMasterRecord writes the same map.
 */
#include "masterdata/masterrecord.h"

#include "core/database.h"
#include "core/gridsettings.h"
#include "core/numberformat.h"
#include "core/schema.h"
#include "core/textlimits.h"

MasterRecord LoadMasterRecord(Database &db, const QString &table, const QString &keyColumn, qint64 id, const QStringList &columns)
{
    QStringList checked;
    for (const QString &column : columns)
        checked.append(Schema::checkedColumn(table, column));
    QSqlQuery q = db.exec(QStringLiteral("select %1 from %2 where %3=?")
                              .arg(checked.join(QLatin1Char(',')), Schema::checkedTable(table), Schema::checkedColumn(table, keyColumn)),
                          {id});
    MasterRecord record;
    // Only the first row is read. A missing row still gives every requested column an entry, an
    // empty text, so callers find every key.
    const bool found = q.next();
    for (int i = 0; i < columns.size(); ++i)
        record.insert(columns[i], found ? q.value(i).toString() : QString());
    return record;
}

QVariant MasterValue(const QString &table, const QString &column, const QString &text)
{
    const SchemaTable *t = Schema::find(table);
    const SchemaColumn *c = t ? t->column(column) : nullptr;
    const QString trimmed = text.trimmed();
    if (c && (c->kind == ColumnKind::Number || c->kind == ColumnKind::WholeNumber)) {
        // An empty number text becomes a null double, which is stored as NULL. A column the schema
        // does not know is treated as text.
        if (trimmed.isEmpty())
            return QVariant(QMetaType::fromType<double>());
        return ReadNumber(trimmed);
    }
    return trimmed;
}

SaveCheck CheckTextLengths(Database &db, const QString &table, const MasterRecord &record)
{
    const SchemaTable *t = Schema::find(table);
    for (auto it = record.begin(); it != record.end(); ++it) {
        const SchemaColumn *c = t ? t->column(it.key()) : nullptr;
        const QString text = it.value().trimmed();
        // The columns skipped are those the schema does not know, those that are not text, and
        // those whose text TextLimits accepts (an empty refusal). "First" follows the hash's
        // iteration order, not the order of the columns.
        if (!c || c->kind != ColumnKind::Text || TextLimits::refusal(QString(), it.key(), text).isEmpty())
            continue;
        QString caption = it.key();
        // The grid settings are read only for a refused field. When several settings match, the
        // last one with a non-blank caption wins.
        for (const TCols &col : GridColumns(db, table))
            if (col.ffieldname.compare(it.key(), Qt::CaseInsensitive) == 0 && !col.fshowname.trimmed().isEmpty())
                caption = col.fshowname.trimmed();
        return SaveCheck::refuse(it.key(), TextLimits::refusal(caption, it.key(), text));
    }
    return {};
}

void UpdateMasterRecord(Database &db, const QString &table, const QString &keyColumn, qint64 id, const QStringList &columns,
                        const MasterRecord &record)
{
    QStringList sets;
    QVariantList values;
    for (const QString &column : columns) {
        sets.append(Schema::checkedColumn(table, column) + QStringLiteral("=?"));
        values.append(MasterValue(table, column, record.value(column)));
    }
    // The key is bound last, matching the placeholder of the where clause that follows the set
    // list.
    values.append(id);
    db.exec(QStringLiteral("update %1 set %2 where %3=?")
                .arg(Schema::checkedTable(table), sets.join(QLatin1Char(',')), Schema::checkedColumn(table, keyColumn)),
            values);
}
