#include "operationlogsearch.h"

#include "billmgmt/billsearch.h"
#include "core/database.h"
#include "core/datetext.h"
#include "core/queryhelpers.h"

OperationLogSearch::OperationLogSearch(Database &db)
    : m_db(db)
{
}

QString OperationLogSearch::refusal(const OperationLogQuery &query)
{
    if (!query.from.isValid() || !query.to.isValid())
        return QStringLiteral("请输入正确的查询日期（yyyy-MM-dd）。");
    if (query.from > query.to)
        return QStringLiteral("开始日期不能晚于结束日期，请更正!");
    return SearchWordsRefusal(query.words);
}

QList<OperationLogRow> OperationLogSearch::search(const OperationLogQuery &query, QString *statement) const
{
    // FTime is text "yyyy-MM-dd HH:mm:ss": the period is a range of it, so the index serves.
    QVariantList values{DateText(query.from)};
    QString sql = QStringLiteral("select FItemID, FTime, FUserName, FModule, FFunction, FMemo from piOperation where FTime >= ?");
    // After 9999-12-31 comes a five-digit year, which sorts as text before the others: the last
    // day has no end to compare with.
    if (const QDate after = query.to.addDays(1); after.year() <= 9999) {
        sql += QStringLiteral(" and FTime < ?");
        values.append(DateText(after));
    }
    if (!query.user.trimmed().isEmpty()) {
        sql += QStringLiteral(" and upper(FUserName) = upper(?)");
        values.append(query.user.trimmed());
    }
    sql += BillKeywordCondition(m_db, query.words, {QStringLiteral("FModule"), QStringLiteral("FFunction"), QStringLiteral("FMemo")}, values);
    sql += QStringLiteral(" order by FTime desc, FItemID desc");
    if (statement)
        *statement = sql;
    QSqlQuery q = m_db.exec(sql, values);
    QList<OperationLogRow> rows;
    while (q.next())
        rows.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(), q.value(4).toString(),
                     q.value(5).toString()});
    return rows;
}

QStringList OperationLogSearch::users() const
{
    // The user table, not the log: a distinct over a million log rows is a full scan.
    return SelectTexts(m_db, QStringLiteral("select FUserName from cq_user order by FUserName"));
}
