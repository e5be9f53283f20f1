#pragma once

#include <QList>
#include <QPair>
#include <QString>

class Database;

// One of the four small name lists (units, colours, packings, departments): each numbers its
// items from 1 on its own and holds a name at most once. Renaming or deleting an item leaves
// the products and bills that use the name as they are.
class AuxiliaryList
{
public:
    // table: cqUnit, cqcolor, cqpack or cqdepartment; any other name is refused (DatabaseError).
    AuxiliaryList(Database &db, const QString &table);

    // (FItemID, FName) in FItemID order.
    QList<QPair<qint64, QString>> items() const;
    bool nameTaken(const QString &name, qint64 exceptId = 0) const;
    // The new item's FItemID, or 0 when the name is taken.
    qint64 add(const QString &name) const;
    // False when another item holds the name.
    bool rename(qint64 id, const QString &name) const;
    void remove(qint64 id) const;

private:
    Database &m_db;
    QString m_table;
};
