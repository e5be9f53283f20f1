#pragma once

#include <QList>
#include <QString>

class Database;
struct TBases;

// The classes of a master-data table: product classes (two levels in cqproductclass), customer
// classes and employee groups (rows with FParentID 0 among the records of picuslink and
// piperlink). Names are compared as typed; values are bound.
class ClassStore
{
public:
    static ClassStore products(Database &db);
    static ClassStore customers(Database &db);
    static ClassStore employees(Database &db);

    // The classes of this kind called name (visible or not), top-level ones first.
    QList<TBases> classesNamed(const QString &name) const;

    // Whether another class of the same kind holds the name: top-level classes among
    // top-level ones, product sub-classes among all sub-classes (whatever their major class).
    bool nameTaken(const QString &name, bool subClass, qint64 exceptId = 0) const;

    // Adds a class under parent (0: top level), key and order being the largest plus one;
    // returns its key, or 0 when the name was taken meanwhile.
    qint64 add(const QString &name, qint64 parentId) const;
    // Renames a class (and, for a sub-class, moves it under parentId); false when the name is taken.
    bool rename(qint64 id, const QString &name) const;
    bool renameAndMove(qint64 id, const QString &name, qint64 parentId) const;

    // Deleting a class: the refusal shown to the user, or an empty text once it is deleted.
    // A product class with sub-classes or products (hidden ones too) stays; so does the last
    // major class unless keepLastMajor is false (the product picker allows it).
    QString deleteProductClass(const TBases &node, bool keepLastMajor = true) const;
    // A customer class with customers (hidden ones too) stays, and so does the last one.
    QString deleteCustomerClass(const TBases &node) const;
    // An employee group with employees stays; the last empty one may go.
    QString deleteEmployeeGroup(const TBases &node) const;

private:
    ClassStore(Database &db, const QString &table, const QString &keyColumn, const QString &memberTable, const QString &memberClassColumn);
    qint64 members(qint64 id) const;
    qint64 subClasses(qint64 id) const;
    qint64 topLevelClasses() const;
    void remove(qint64 id) const;

    Database &m_db;
    QString m_table;
    QString m_key;
    QString m_memberTable;
    QString m_memberClassColumn;
};
