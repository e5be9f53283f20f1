#pragma once

#include "sqldialect.h"

#include <QList>
#include <QString>
#include <QStringList>

class Database;

struct SchemaColumn
{
    QString name;
    ColumnKind kind;
};

struct SchemaIndex
{
    QString name;
    QString table;
    QString columns;  // column list or expressions, as written in CREATE INDEX; %C = binary collation
    bool unique = false;
    QString where;    // a partial index's condition
    int version = 1;  // the schema version that creates it
};

struct SchemaTable
{
    QString name;
    QList<SchemaColumn> columns;
    bool isView = false;

    const SchemaColumn *column(const QString &name) const;
    QString keyColumn() const;  // the generated key, or empty
};

// The catalogue of every table, print view and index, and the one place that decides whether
// an identifier may go into SQL text. Names match without regard to letter case.
class Schema
{
public:
    static const QList<SchemaTable> &tables();   // tables and views
    static const QList<SchemaIndex> &indexes();
    static const SchemaTable *find(const QString &table);

    // Each returns its argument when the schema knows it and throws DatabaseError otherwise.
    static QString checkedTable(const QString &table);
    static QString checkedColumn(const QString &table, const QString &column);
    // A column of the table, or one of the aggregate forms max(col), min(col), sum(col),
    // count(col), avg(col), count(*).
    static QString checkedExpression(const QString &table, const QString &expression);

    // DDL for one dialect.
    static QStringList createTableStatements(const SqlDialect &dialect);
    static QStringList createIndexStatements(const SqlDialect &dialect, int version);
    static QStringList createViewStatements(const SqlDialect &dialect);
};
