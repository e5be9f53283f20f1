/*
 * Builds small SQL statements from table and column names checked by Schema, binding every value
 * rather than splicing it in. Also provides text helpers for splitting and for LIKE patterns. A
 * Where carries an optional condition and its values. Where::sql turns the condition into a where
 * clause and refuses any condition that carries quotes, semicolons or comment marks, so a value
 * can only enter as a bound ?.
 */
#include "queryhelpers.h"

#include "database.h"
#include "databaseerror.h"
#include "inifile.h"
#include "schema.h"

#include <QSqlField>

QString Where::sql() const
{
    if (clause.trimmed().isEmpty())
        return {};
    // For example, "FName='x'" throws, while "FName=?" with "x" in values passes.
    if (clause.contains(QLatin1Char('\'')) || clause.contains(QLatin1Char(';')) || clause.contains(QLatin1String("--")))
        throw DatabaseError::internal(QStringLiteral("a condition may not hold literals; bind the value: %1").arg(clause));
    return QStringLiteral(" where ") + clause;
}

QString NextNumber(Database &db, const QString &table, const QString &field, const Where &where)
{
    const QString column = Schema::checkedColumn(table, field);
    QSqlQuery q = db.exec(QStringLiteral("select max(%1) as FFF from %2%3").arg(column, Schema::checkedTable(table), where.sql()),
                          where.values);
    const QVariant v = q.next() ? q.value(0) : QVariant();
    const QString text = v.toString().trimmed();
    // max() over no rows is NULL, so numbering starts at "1"; otherwise the result is max+1, so
    // "41" gives "42".
    if (v.isNull() || text.isEmpty())
        return QStringLiteral("1");
    bool ok = false;
    qint64 n = text.toLongLong(&ok);
    if (!ok) {
        // A whole number stored in a floating column reads back as "41.0" on some drivers.
        const double d = text.toDouble(&ok);
        // Accepts "41.0" but not "41.5": the double must survive a round trip through qint64
        // unchanged.
        ok = ok && d == static_cast<double>(static_cast<qint64>(d));
        n = static_cast<qint64>(d);
    }
    if (!ok)
        throw DatabaseError(QStringLiteral("'%1' is not a whole number (%2.%3)").arg(text, table, field));
    return QString::number(n + 1);
}

QString SelectValue(Database &db, const QString &table, const QString &expression, const Where &where)
{
    const QString expr = Schema::checkedExpression(table, expression);
    QSqlQuery q = db.exec(QStringLiteral("select %1 as FFF from %2%3").arg(expr, Schema::checkedTable(table), where.sql()),
                          where.values);
    if (!q.next() || q.isNull(0))
        return {};
    return q.value(0).toString();
}

qint64 CountRows(Database &db, const QString &table, const QString &field, const Where &where)
{
    // "*" counts every row; a named column counts only its non-NULL values, as SQL's count does.
    const QString expr = field.trimmed() == QLatin1String("*") ? QStringLiteral("*") : Schema::checkedColumn(table, field);
    QSqlQuery q = db.exec(QStringLiteral("select count(%1) from %2%3").arg(expr, Schema::checkedTable(table), where.sql()),
                          where.values);
    return q.next() ? q.value(0).toLongLong() : 0;
}

qint64 CountDistinct(Database &db, const QString &table, const QString &field)
{
    const QString column = Schema::checkedColumn(table, field);
    // Taking distinct in a subquery counts NULL as one value, which count(distinct column) would
    // leave out.
    QSqlQuery q = db.exec(QStringLiteral("select count(*) from (select distinct %1 from %2) d").arg(column, Schema::checkedTable(table)));
    return q.next() ? q.value(0).toLongLong() : 0;
}

void InsertRow(Database &db, const QString &table, const QVariantMap &values)
{
    QStringList names;
    QStringList marks;
    QVariantList bound;
    // names, marks and bound grow in step in the map's key order, so each ? lines up with its
    // value.
    for (auto it = values.begin(); it != values.end(); ++it) {
        names.append(Schema::checkedColumn(table, it.key()));
        marks.append(QStringLiteral("?"));
        bound.append(it.value());
    }
    db.exec(QStringLiteral("insert into %1(%2) values(%3)").arg(Schema::checkedTable(table), names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
            bound);
}

QString ContainsPattern(const QString &text)
{
    QString escaped = text;
    // Backslash is escaped first so the escapes added for % and _ are not doubled; 50%_a becomes
    // %50\%\_a%.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    escaped.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

QString FieldNameList(const QSqlRecord &record)
{
    QStringList names;
    for (int i = 0; i < record.count(); ++i)
        names.append(record.fieldName(i));
    return names.join(QLatin1Char(','));
}

QStringList SplitText(const QString &text, QChar separator)
{
    QStringList pieces;
    QString rest = text;
    // An empty text gives no pieces, and a trailing separator adds no empty last piece ("a,b,"
    // gives a and b), while inner empty pieces are kept ("a,,b" gives a, "" and b).
    while (!rest.isEmpty()) {
        const int at = rest.indexOf(separator);
        if (at < 0) {
            pieces.append(rest);
            break;
        }
        pieces.append(rest.left(at));
        rest = rest.mid(at + 1);
    }
    return pieces;
}

QStringList SplitWords(const QString &text)
{
    QStringList words;
    QString rest = text;
    // Unlike SplitText, an empty text gives one empty word. Runs of blanks collapse because the
    // rest is trimmed after each cut ("a  b" gives a and b), but a leading blank gives an empty
    // first word.
    for (;;) {
        const int at = rest.indexOf(QLatin1Char(' '));
        if (at < 0) {
            words.append(rest);
            return words;
        }
        words.append(rest.left(at).trimmed());
        rest = rest.mid(at + 1).trimmed();
    }
}

QStringList SelectTexts(Database &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q = db.exec(sql, values);
    QStringList texts;
    while (q.next())
        texts.append(q.value(0).toString());
    return texts;
}

void SaveUserList(Database &db, const QString &settingsFile)
{
    // Only valid users, in user-id order, go into the comma-joined list.
    const QStringList names = SelectTexts(db, QStringLiteral("select FUserName from cq_user where FValid=1 order by FUserID"));
    IniWrite(settingsFile, QStringLiteral("SYSTEM"), QStringLiteral("USERLIST"), names.join(QLatin1Char(',')));
}

void LogOperation(Database &db, const QString &module, const QString &function, const QString &memo)
{
    // The user name comes from the session rather than from the caller, and the three texts are
    // trimmed before they are stored.
    db.exec(QStringLiteral("insert into piOperation(FUserName,FModule,FFunction,FMemo) values(?,?,?,?)"),
            {db.currentUser().name, module.trimmed(), function.trimmed(), memo.trimmed()});
}
