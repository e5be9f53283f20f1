#pragma once

#include "core/gridtable.h"

#include <QString>
#include <QStringList>

class Database;

// Where the records of a master-data list live: the record table (also the name of its grid
// settings), the key, the column naming the record's class, which rows are records, the orders
// of the class list and of the search, and the columns a search looks in.
struct MasterListSource
{
    QString table;
    QString keyColumn;
    QString classColumn;
    QString recordCondition;  // fixed text of the program, no values
    QString classOrder;
    QString searchOrder;
    QStringList searchColumns;

    static const MasterListSource &products();
    static const MasterListSource &customers();
    static const MasterListSource &employees();
};

// The record list of a master-data window: the records of one class, or those matching every
// word of a search, as rows of the grid its column settings describe. Values are bound, so a
// name holding quotes, % or _ lists like any other.
class MasterList
{
public:
    MasterList(Database &db, const MasterListSource &source);

    const MasterListSource &source() const { return m_source; }
    // The grid's columns: the visible column settings of the record table.
    QList<TCols> columns() const;

    // The class's visible records in class order.
    GridTable classRecords(qint64 classId) const;
    // Visible records of every class where each word of text (split at blanks) occurs in at
    // least one search column, ignoring the case of Latin letters. A blank text finds nothing.
    GridTable search(const QString &text) const;

    // Record commands: one record, or every record of a class (the class itself stays).
    void deleteRecord(qint64 id) const;
    int deleteClassRecords(qint64 classId) const;
    void moveRecord(qint64 id, qint64 classId) const;

private:
    GridTable select(const QString &condition, const QVariantList &values, const QString &order) const;

    Database &m_db;
    const MasterListSource &m_source;
};
