#pragma once

#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

class Database;

// A condition with its values bound, never spliced: Where("FUserID=? and FValid=?", {id, 1}).
// The clause is written by the program; it may not hold a quoted literal, so a value typed by
// a user can only ever arrive as a bound value.
struct Where
{
    Where() = default;
    Where(const QString &clause, const QVariantList &values = {}) : clause(clause), values(values) {}
    QString clause;      // without the word "where"; empty = no condition
    QVariantList values;

    QString sql() const;  // " where <clause>" or empty; throws DatabaseError on a literal
};

// The one-value helpers of the data module. Table, field and expression arguments are checked
// against the schema; a failure throws DatabaseError with the driver's text.
// The maximum of field plus one as decimal text; "1" when there is no row or only NULL.
QString NextNumber(Database &db, const QString &table, const QString &field, const Where &where = {});
// The first row's value as text; empty when there is no row or the value is NULL.
QString SelectValue(Database &db, const QString &table, const QString &expression, const Where &where = {});
// The number of non-NULL values of field.
qint64 CountRows(Database &db, const QString &table, const QString &field, const Where &where = {});
// The number of distinct values of field, NULL counting as one value.
qint64 CountDistinct(Database &db, const QString &table, const QString &field);

// Inserts one row; every column name is checked against the schema, every value bound.
void InsertRow(Database &db, const QString &table, const QVariantMap &values);

// A LIKE pattern that finds text anywhere, with the text's own \, % and _ matching literally;
// use it with "like ? escape '\\'".
QString ContainsPattern(const QString &text);
// The first column of every row a statement returns, as text.
QStringList SelectTexts(Database &db, const QString &sql, const QVariantList &values = {});

// Field names of a result, in order, joined with ",".
QString FieldNameList(const QSqlRecord &record);
// Pieces between separators; a trailing separator adds no empty last piece; pieces untrimmed.
QStringList SplitText(const QString &text, QChar separator);
// Words between blanks; runs of blanks count as one; a leading blank gives one empty first word.
QStringList SplitWords(const QString &text);

// Writes SYSTEM/USERLIST of the settings file: the names of the valid users, joined with ",".
void SaveUserList(Database &db, const QString &settingsFile);
// One operation-log row for the current user; module, function and memo are trimmed.
void LogOperation(Database &db, const QString &module, const QString &function, const QString &memo = QString());
