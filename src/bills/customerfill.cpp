/*
 * Works out what leaving the customer field writes into the bill header. fill trims the text,
 * reads the customer's code and contact data from picuslink and takes the rest from earlier
 * cqsalebill rows, the source chosen by "自动填充的客户资料来源". With any other source value only the code,
 * the delivery addresses and the quick-entry flag are filled. headerValues then turns the result
 * into column and value pairs, which the editor writes field by field.
 */
#include "customerfill.h"

#include "billvaluelists.h"
#include "core/database.h"
#include "core/systemparameters.h"

QList<std::pair<QString, QString>> CustomerFillResult::headerValues() const
{
    QList<std::pair<QString, QString>> values = {{QStringLiteral("fcsbianma"), edcsbianma}};
    // Pairs each column key with a pointer to its member, so one loop serves all seven optional
    // fields in a fixed order.
    const std::pair<const char *, const std::optional<QString> *> fields[] = {
        {"fcsaddress", &edcsaddress}, {"fcsphone", &edcsphone},         {"fcsfax", &edcsfax},
        {"fcslinker", &edcslinker},   {"fcslinkerphone", &edcslinkerphone}, {"fpaystyle", &edpaystyle},
        {"fyewuyuan", &edyewuyuan}};
    // *value tests whether the fill chose the field; **value is its text, possibly empty.
    for (const auto &[key, value] : fields)
        if (*value)
            values.append({QString::fromLatin1(key), **value});
    return values;
}

CustomerFill::CustomerFill(Database &db, const SystemParameters &params) : m_db(db), m_params(params) {}

CustomerFillResult CustomerFill::fill(const QString &customerText) const
{
    CustomerFillResult r;
    const QString customer = customerText.trimmed();
    // An empty field gives the default result: every optional is nullopt, so headerValues only
    // clears fcsbianma and the bill number is not recomputed.
    if (customer.isEmpty())
        return r;

    // Set whatever the contact source is, because the quick-entry list under source "3" follows
    // the customer.
    r.reloadQuickEntryList = m_params.value(QStringLiteral("销售单列取数来自")) == QLatin1String("3");
    r.edaddressItems = BillValueLists(m_db, m_params).deliveryAddresses(customer);

    // Customers only, not their classes; of two customers with one name the older one.
    QSqlQuery record = m_db.exec(QStringLiteral("select fbianma, faddress, fphone, ffax, flinker, flinkerphone from picuslink "
                                                "where FName=? and FParentID<>0 order by FItemID limit 1"),
                                 {customer});
    // An unknown name still yields an empty code rather than nullopt, so the editor renumbers a
    // new bill with no code.
    const bool known = record.next();
    r.customerCode = known ? record.value(0).toString() : QString();

    const QString source = m_params.value(QStringLiteral("自动填充的客户资料来源"));
    if (source == QStringLiteral("客户资料")) {
        // An unknown customer gets empty strings here, not nullopt, so the old customer's contact
        // fields are cleared.
        r.edcsaddress = known ? record.value(1).toString() : QString();
        r.edcsphone = known ? record.value(2).toString() : QString();
        r.edcsfax = known ? record.value(3).toString() : QString();
        r.edcslinker = known ? record.value(4).toString() : QString();
        r.edcslinkerphone = known ? record.value(5).toString() : QString();
        if (known)
            r.edcsbianma = record.value(0).toString();
        // Payment and salesperson: the latest bill that names one.
        const auto latest = [&](const char *column) {
            // %1 is both the selected column and the non-empty condition. The column is one of the
            // two literals below. The newest bill comes first, and among its lines the last one
            // with a value.
            QSqlQuery q = m_db.exec(QStringLiteral("select %1 from cqsalebill where fcs=? and %1<>'' order by FInterID desc, FEntryID desc limit 1")
                                        .arg(QLatin1String(column)),
                                    {customer});
            return q.next() ? q.value(0).toString() : QString();
        };
        r.edpaystyle = latest("fpaystyle");
        r.edyewuyuan = latest("fyewuyuan");
    } else if (source == QStringLiteral("最近单据")) {
        // The newest bill by FInterID, then its first line by FEntryID; the header columns repeat
        // on every line.
        QSqlQuery bill = m_db.exec(QStringLiteral("select fcsaddress, fcsphone, fcsfax, fcslinker, fcslinkerphone, fpaystyle, fyewuyuan, fcsbianma "
                                                  "from cqsalebill where fcs=? order by FInterID desc, FEntryID limit 1"),
                                   {customer});
        const bool found = bill.next();
        // Without an earlier bill every field below is set to an empty string, so the header is
        // cleared, the customer code included.
        const auto value = [&](int i) { return found ? bill.value(i).toString() : QString(); };
        r.edcsaddress = value(0);
        r.edcsphone = value(1);
        r.edcsfax = value(2);
        r.edcslinker = value(3);
        r.edcslinkerphone = value(4);
        r.edpaystyle = value(5);
        r.edyewuyuan = value(6);
        r.edcsbianma = value(7);
    }
    return r;
}
