/*
 * Reads the delivery notes for the two batch windows and signs bills back. Both lists go through
 * list, which sums each bill's line rows into one row per FInterID and skips voided bills and
 * other FType values. The caller's filter text and its values follow the two date placeholders.
 * The number texts are formatted with the precision parameters.
 */
#include "billbatch.h"

#include "billsearch.h"
#include "core/database.h"
#include "core/datetext.h"
#include "core/numberformat.h"
#include "core/queryhelpers.h"
#include "core/systemparameters.h"

#include <QSqlQuery>

BillBatch::BillBatch(Database &db, const SystemParameters &params)
    : m_db(db), m_params(params)
{
}

QList<BatchBill> BillBatch::list(const QString &filter, QVariantList values, const QString &order)
{
    // storedNumber wraps the stored columns as the database dialect needs before they are summed;
    // order is appended after FInterID, so asc or desc sorts by that id.
    QSqlQuery q = m_db.exec(
        QStringLiteral("select FInterID,FDate,FBillNo,FBillStatus,FCS,sum(%1) as FQty,sum(%2) as FAmount,FMemo from cqsalebill"
                       " where FBillStatus<>'已作废' and FType=1 and FDate>=? and FDate<=?")
                .arg(m_db.dialect().storedNumber(QStringLiteral("FQty")), m_db.dialect().storedNumber(QStringLiteral("FAmount")))
            + filter + QStringLiteral(" group by FInterID,FDate,FBillNo,FBillStatus,FCS,FMemo order by FInterID ") + order,
        values);
    QList<BatchBill> bills;
    while (q.next())
        bills.append({q.value(0).toString(), DateText(DateFromValue(q.value(1))), q.value(2).toString(), q.value(3).toString().trimmed(),
                      q.value(4).toString(), q.value(5).toDouble(), q.value(6).toDouble(), q.value(7).toString()});
    return bills;
}

QList<BatchBill> BillBatch::printList(const QDate &from, const QDate &to, const QString &customer)
{
    QVariantList values{from, to};
    QString filter;
    // A blank or whitespace-only customer means no filter; otherwise the trimmed name must match
    // FCS exactly.
    if (!customer.trimmed().isEmpty()) {
        filter = QStringLiteral(" and FCS=?");
        values.append(customer.trimmed());
    }
    return list(filter, values, QStringLiteral("asc"));
}

QStringList BillBatch::signBackKeywordColumns()
{
    // The sign-back keyword search uses the line-view columns except fstyle and fpaystyle.
    QStringList columns = BillSearch::keywordColumns(BillListView::Lines);
    columns.removeAll(QStringLiteral("fstyle"));
    columns.removeAll(QStringLiteral("fpaystyle"));
    return columns;
}

QList<BatchBill> BillBatch::signBackList(const QDate &from, const QDate &to, const QString &words)
{
    QVariantList values{from, to};
    const QString filter = BillKeywordCondition(m_db, words.trimmed(), signBackKeywordColumns(), values);
    return list(filter, values, QStringLiteral("desc"));
}

QStringList BillBatch::customers()
{
    return SelectTexts(m_db, QStringLiteral("select distinct FCS from cqsalebill where FCS is not null and FCS<>'' order by FCS"));
}

void BillBatch::signBack(const QStringList &interIds)
{
    // One transaction covers all the updates; an id that does not parse as a number becomes 0, and
    // a repeated id is simply updated again.
    m_db.transaction([&] {
        for (const QString &id : interIds)
            m_db.exec(QStringLiteral("update cqsalebill set FBillStatus='已签回' where FInterID=?"), {id.trimmed().toLongLong()});
    });
}

QString BillBatch::qtyText(double value) const
{
    return NumberFormat(m_params[QStringLiteral("数量精度")], value);
}

QString BillBatch::amountText(double value) const
{
    return NumberFormat(m_params[QStringLiteral("金额精度")], value);
}

QString BillBatch::footerText(double value) const
{
    return BillFooterSum(m_params, value);
}
