#pragma once

#include "masterdata/masterrecord.h"

class Database;

// The rules of the customer editor: its columns, the checks (name required; name and code
// unique among customers ignoring case; the discount a number) and saving, which recomputes both pinyin columns and
// puts the customer into the class the caller gives.
class CustomerEditing
{
public:
    explicit CustomerEditing(Database &db) : m_db(db) {}

    static const QStringList &columns();
    // The price columns a customer's bills may be priced from, in the order offered.
    static QStringList priceStyles();
    // Every distinct group of the visible customers, for the group list.
    QStringList groups() const;

    MasterRecord load(qint64 id) const;
    SaveCheck check(const MasterRecord &record, qint64 id) const;
    // Adds (id 0) or changes the customer and gives its FItemID. The checks run again inside
    // the writing transaction: a name or code another user took since is refused and nothing
    // is written.
    SaveResult save(const MasterRecord &record, qint64 id, qint64 classId) const;

private:
    Database &m_db;
};
