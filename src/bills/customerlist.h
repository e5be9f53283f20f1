#pragma once

#include <QList>
#include <QString>

class Database;

// One row of the customer list under the bill editor's customer field.
struct CustomerListItem
{
    QString FItemID;
    QString fbianma;
    QString fname;
    QString fphone;
    QString faddress;
    QString FQUANPIN;  // full pinyin of the name
};

// The customer list of the bill editor (advcsgrid): every customer, searched as the clerk
// types by code, name, phone, address or full pinyin.
class CustomerList
{
public:
    explicit CustomerList(Database &db);

    // Customers only (not their classes), by name.
    QList<CustomerListItem> load() const;
    // The code of the customer of that name (the oldest of two alike); empty for an unknown
    // name. The bill number of numbering modes 9 and 10 starts with it.
    QString codeOf(const QString &name) const;

    // CustomerSearch: the row whose code, name, phone, address or full pinyin equals the text,
    // taken column by column in that order, else the first that contains it; letter case and
    // blanks around the cells do not count. -1 when no row matches.
    static int search(const QList<CustomerListItem> &items, const QString &text);

private:
    Database &m_db;
};
