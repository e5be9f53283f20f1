/*
 * Keeps one small name list table: it lists its (FItemID, FName) rows, adds and renames items
 * while refusing a name another item already holds, and deletes by id. add and rename each run the
 * name check and the write inside one m_db.transaction, so the check and the insert or update see
 * the same rows.
 */
#include "masterdata/auxiliarylist.h"

#include "core/database.h"
#include "core/databaseerror.h"
#include "core/queryhelpers.h"

AuxiliaryList::AuxiliaryList(Database &db, const QString &table)
    : m_db(db), m_table(table)
{
    // Every method pastes the table name into its query text, so only these four names are
    // accepted, matched in any letter case.
    static const QStringList lists = {QStringLiteral("cqUnit"), QStringLiteral("cqcolor"), QStringLiteral("cqpack"), QStringLiteral("cqdepartment")};
    if (!lists.contains(table, Qt::CaseInsensitive))
        throw DatabaseError::internal(QStringLiteral("not a name list: %1").arg(table));
}

QList<QPair<qint64, QString>> AuxiliaryList::items() const
{
    QSqlQuery q = m_db.exec(QStringLiteral("select FItemID, FName from %1 order by FItemID").arg(m_table));
    QList<QPair<qint64, QString>> out;
    while (q.next())
        out.append({q.value(0).toLongLong(), q.value(1).toString()});
    return out;
}

bool AuxiliaryList::nameTaken(const QString &name, qint64 exceptId) const
{
    // exceptId leaves the item itself out, so renaming an item to its own name is not a clash; the
    // default 0 leaves nothing out because items are numbered from 1.
    return CountRows(m_db, m_table, QStringLiteral("FItemID"), Where(QStringLiteral("FName=? and FItemID<>?"), {name, exceptId})) > 0;
}

qint64 AuxiliaryList::add(const QString &name) const
{
    qint64 id = 0;
    m_db.transaction([&] {
        if (nameTaken(name))
            return;
        id = NextNumber(m_db, m_table, QStringLiteral("FItemID")).toLongLong();
        InsertRow(m_db, m_table, {{QStringLiteral("FItemID"), id}, {QStringLiteral("FName"), name}});
    });
    return id;
}

bool AuxiliaryList::rename(qint64 id, const QString &name) const
{
    bool done = false;
    m_db.transaction([&] {
        if (nameTaken(name, id))
            return;
        m_db.exec(QStringLiteral("update %1 set FName=? where FItemID=?").arg(m_table), {name, id});
        done = true;
    });
    return done;
}

void AuxiliaryList::remove(qint64 id) const
{
    m_db.exec(QStringLiteral("delete from %1 where FItemID=?").arg(m_table), {id});
}
