/*
 * Supplies the choice lists of the delivery note editor. Most lists follow the source parameter
 * that source() reads: "1" takes values from cqproduct, "2" from every stored line in cqsalebill,
 * and "3" from the cqsalebill lines whose customer contains the given customer text. Any other
 * value yields empty lists. lineComboItems is the dispatcher for line cells: it picks a list by
 * editor type and field name, while headerLists, deliveryAddresses and quickEntryItems serve the
 * header and quick entry. Queries combine fixed text with bound values, except for the remark
 * column name, which is checked before it is spliced in.
 */
#include "billvaluelists.h"

#include "core/database.h"
#include "core/databaseerror.h"
#include "core/queryhelpers.h"
#include "core/systemparameters.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// A case-insensitive substring test on the customer, with backslash as the LIKE escape character;
// the bound value comes from ContainsPattern.
const QString kCustomerContains = QStringLiteral("upper(FCS) like upper(?) escape '\\'");

// FDESCRIPTION, FDESCRIPTION2 … FDESCRIPTION9, in upper case.
bool isRemarkField(const QString &upperField)
{
    // The pattern is anchored, so FDESCRIPTION1, FDESCRIPTION10 and lower-case names do not match.
    // Callers upper-case the name first.
    static const QRegularExpression remark(QStringLiteral("^FDESCRIPTION[2-9]?$"));
    return remark.match(upperField).hasMatch();
}

QString whereClause(const QStringList &conditions)
{
    // With no conditions the string is empty, so the query reads the whole table.
    return conditions.isEmpty() ? QString() : QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
}

} // namespace

BillValueLists::BillValueLists(Database &db, const SystemParameters &params) : m_db(db), m_params(params) {}

QString BillValueLists::source() const
{
    return m_params.value(QStringLiteral("销售单列取数来自"));
}

QStringList BillValueLists::values(const QString &sql, const QVariantList &bound) const
{
    return SelectTexts(m_db, sql, bound);
}

HeaderLists BillValueLists::headerLists() const
{
    // Only rows whose FEntryID is 1 are read. The four columns are collected separately: blanks
    // are dropped, the sets merge duplicates, and each list is then sorted with QStringList::sort,
    // in column order fyewuyuan, fpaystyle, fsiji, fchepai.
    QSqlQuery q = m_db.exec(QStringLiteral("select distinct fyewuyuan, fpaystyle, fsiji, fchepai from cqsalebill where FEntryID=1"));
    QSet<QString> seen[4];
    while (q.next())
        for (int i = 0; i < 4; ++i)
            if (const QString v = q.value(i).toString(); !v.isEmpty())
                seen[i].insert(v);
    const auto sorted = [](const QSet<QString> &values) {
        QStringList list(values.begin(), values.end());
        list.sort();
        return list;
    };
    return {sorted(seen[0]), sorted(seen[1]), sorted(seen[2]), sorted(seen[3])};
}

QStringList BillValueLists::deliveryAddresses(const QString &customer) const
{
    // The customer is compared with = after trimming, and blank addresses are left out.
    return values(QStringLiteral("select distinct faddress from cqsalebill where fcs=? and faddress<>'' order by faddress"),
                  {customer.trimmed()});
}

QList<QuickEntryItem> BillValueLists::quickEntryItems(const QString &customer) const
{
    const QString from = source();
    QList<QuickEntryItem> items;
    // Source 1 lists every product, with its model id, ordered by FXINGHAOPYM.
    if (from == QLatin1String("1")) {
        QSqlQuery q = m_db.exec(QStringLiteral("select FModelID, FBianma, FXINGHAOPYM, FName, FXinghao, FGuige from cqproduct "
                                               "order by FXINGHAOPYM, FModelID"));
        while (q.next())
            items.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                          q.value(4).toString(), q.value(5).toString()});
        return items;
    }
    if (from != QLatin1String("2") && from != QLatin1String("3"))
        return items;
    // Bill lines carry no product id. NULL and empty group together: they look the same.
    QStringList conditions;
    QVariantList bound;
    if (from == QLatin1String("3")) {
        conditions.append(kCustomerContains);
        bound.append(ContainsPattern(customer.trimmed()));
    }
    // Distinct is taken over the five texts, so lines that repeat the same product collapse into
    // one item. The model id field of each item stays empty.
    QSqlQuery q = m_db.exec(QStringLiteral("select distinct coalesce(FBIANMA,'') as b, coalesce(FXINGHAOPYM,'') as p, "
                                           "coalesce(FNAME,'') as n, coalesce(FXINGHAO,'') as x, coalesce(FGUIGE,'') as g "
                                           "from cqsalebill")
                                + whereClause(conditions) + QStringLiteral(" order by p, x, g, b, n"),
                            bound);
    while (q.next())
        items.append({QString(), q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                      q.value(4).toString()});
    return items;
}

std::optional<QStringList> BillValueLists::lineComboItems(const QString &editorType, const QString &field, const QString &description,
                                                          const QString &productName, const QString &customer) const
{
    // The field is trimmed and upper-cased, so "fname " selects the same list as FNAME.
    const QString f = field.trimmed().toUpper();
    // A combo editor always gets a list, which is empty for an unknown field. Float, date and
    // button editors get nullopt, meaning no list. Any other editor gets remembered remarks, but
    // only for FDESCRIPTION columns and only when 记忆送货单中的备注 is "1".
    if (editorType == QLatin1String("edComboEdit")) {
        if (f == QLatin1String("FNAME"))
            return productDescriptions(customer);
        // FXINGHAO choices are narrowed by the description (FName) given, and FGUIGE choices by
        // the product name (FXINGHAO) given.
        if (f == QLatin1String("FXINGHAO"))
            return productNames(description, customer);
        if (f == QLatin1String("FGUIGE"))
            return guiges(productName, customer);
        if (f == QLatin1String("FUNIT") || f == QLatin1String("FUNIT2"))
            return units();
        if (f == QLatin1String("FCOLOR"))
            return colours();
        if (f == QLatin1String("FPACK"))
            return packings();
        if (f == QLatin1String("FCOMPANY"))
            return companies();
        return QStringList();
    }
    if (editorType == QLatin1String("edFloat") || editorType == QLatin1String("edDateEdit") || editorType == QLatin1String("edEditBtn"))
        return std::nullopt;
    if (isRemarkField(f) && m_params.value(QStringLiteral("记忆送货单中的备注")) == QLatin1String("1"))
        return rememberedRemarks(f);
    return std::nullopt;
}

QStringList BillValueLists::productDescriptions(const QString &customer) const
{
    const QString from = source();
    if (from == QLatin1String("1"))
        return values(QStringLiteral("select distinct coalesce(fname,'') as v from cqproduct order by v"));
    if (from == QLatin1String("2"))
        return values(QStringLiteral("select distinct coalesce(fname,'') as v from cqsalebill order by v"));
    // Only source 3 applies the customer filter; sources 1 and 2 ignore the customer.
    if (from == QLatin1String("3"))
        return values(QStringLiteral("select distinct coalesce(fname,'') as v from cqsalebill where ") + kCustomerContains
                          + QStringLiteral(" order by v"),
                      {ContainsPattern(customer.trimmed())});
    return {};
}

QStringList BillValueLists::productNames(const QString &description, const QString &customer) const
{
    const QString from = source();
    if (from != QLatin1String("1") && from != QLatin1String("2") && from != QLatin1String("3"))
        return {};
    QStringList conditions;
    QVariantList bound;
    const QString d = description.trimmed();
    // A blank description adds no filter; otherwise FName must contain it, ignoring case. For
    // example, description "bolt" with source 2 yields the FXINGHAO values of bill lines whose
    // FName contains "bolt".
    if (!d.isEmpty()) {
        conditions.append(QStringLiteral("upper(FName) like upper(?) escape '\\'"));
        bound.append(ContainsPattern(d));
    }
    if (from == QLatin1String("3")) {
        conditions.append(kCustomerContains);
        bound.append(ContainsPattern(customer.trimmed()));
    }
    // Source 1 reads cqproduct; sources 2 and 3 read cqsalebill.
    const QString table = from == QLatin1String("1") ? QStringLiteral("cqproduct") : QStringLiteral("cqsalebill");
    return values(QStringLiteral("select distinct coalesce(fxinghao,'') as v from ") + table + whereClause(conditions)
                      + QStringLiteral(" order by v"),
                  bound);
}

QStringList BillValueLists::guiges(const QString &productName, const QString &customer) const
{
    const QString from = source();
    if (from != QLatin1String("1") && from != QLatin1String("2") && from != QLatin1String("3"))
        return {};
    QStringList conditions;
    QVariantList bound;
    const QString name = productName.trimmed();
    if (!name.isEmpty()) {
        // Unlike the description filter, the product name must match the whole FXINGHAO, ignoring
        // case.
        conditions.append(QStringLiteral("upper(fxinghao)=upper(?)"));
        bound.append(name);
    }
    if (from == QLatin1String("3")) {
        conditions.append(kCustomerContains);
        bound.append(ContainsPattern(customer.trimmed()));
    }
    const QString table = from == QLatin1String("1") ? QStringLiteral("cqproduct") : QStringLiteral("cqsalebill");
    return values(QStringLiteral("select distinct coalesce(fguige,'') as v from ") + table + whereClause(conditions)
                      + QStringLiteral(" order by v"),
                  bound);
}

QStringList BillValueLists::units() const
{
    // There is no distinct here: the list keeps the table's FItemID order and any repeated names.
    return values(QStringLiteral("select coalesce(FName,'') from cqUnit order by FItemID"));
}

QStringList BillValueLists::colours() const
{
    return values(QStringLiteral("select coalesce(FName,'') from cqcolor order by FItemID"));
}

QStringList BillValueLists::packings() const
{
    return values(QStringLiteral("select coalesce(FName,'') from cqpack order by FItemID"));
}

QStringList BillValueLists::companies() const
{
    // Companies come from bill lines, whatever the source parameter says.
    return values(QStringLiteral("select distinct coalesce(fcompany,'') as v from cqsalebill order by v"));
}

QStringList BillValueLists::rememberedRemarks(const QString &field) const
{
    const QString column = field.trimmed().toUpper();
    // The column name is spliced into the SQL text with arg, because a bound value cannot name a
    // column. This check limits it to the remark columns and throws DatabaseError for anything
    // else.
    if (!isRemarkField(column))
        throw DatabaseError(QStringLiteral("%1 is not a line remark column").arg(field));
    // Values come from all stored bill lines, whatever the source parameter says, with NULL read
    // as an empty text.
    return values(QStringLiteral("select distinct coalesce(%1,'') as v from cqsalebill order by v").arg(column));
}
