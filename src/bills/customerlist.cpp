/*
 * Reads the customers shown under the bill editor's customer field and searches that list in
 * memory. load keeps only picuslink rows with a non-zero FParentID. The editor copies them into
 * its own table and calls search on each keystroke without the database. codeOf reads one name's
 * code directly for bill numbering.
 */
#include "customerlist.h"

#include "core/database.h"
#include "core/queryhelpers.h"

CustomerList::CustomerList(Database &db) : m_db(db) {}

QList<CustomerListItem> CustomerList::load() const
{
    // Two customers with one name come out oldest first, as codeOf picks them.
    QSqlQuery q = m_db.exec(QStringLiteral("select FItemID, fbianma, fname, fphone, faddress, FQUANPIN from picuslink "
                                           "where FParentID<>0 order by fname, FItemID"));
    QList<CustomerListItem> items;
    while (q.next())
        items.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                      q.value(4).toString(), q.value(5).toString()});
    return items;
}

QString CustomerList::codeOf(const QString &name) const
{
    // The name is trimmed, so blanks left around the typed name still find the customer.
    return SelectValue(m_db, QStringLiteral("picuslink"), QStringLiteral("FBianma"),
                       Where(QStringLiteral("FParentID<>0 and FName=? order by FItemID"), {name.trimmed()}));
}

int CustomerList::search(const QList<CustomerListItem> &items, const QString &text)
{
    // The text is not trimmed here. For empty text the contains pass matches row 0.
    const QString wanted = text.toUpper();
    using Field = QString CustomerListItem::*;
    static const Field searched[] = {&CustomerListItem::fbianma, &CustomerListItem::fname, &CustomerListItem::fphone,
                                     &CustomerListItem::faddress, &CustomerListItem::FQUANPIN};
    // An exact match in any column wins over a partial one in an earlier column. Example: for
    // "ab", a code "AB1" and a name "Ab" on another row, the exact pass finds the name.
    for (const bool whole : {true, false}) {
        for (const Field field : searched) {
            for (int row = 0; row < items.size(); ++row) {
                const QString cell = (items[row].*field).trimmed().toUpper();
                if (whole ? cell == wanted : cell.contains(wanted))
                    return row;
            }
        }
    }
    return -1;
}
