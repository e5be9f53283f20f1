#pragma once

#include <QString>

class Database;

// Records the customer of a saved bill (the save calls it when "自动记录客户信息到客户资料库中"
// is "1", with the header's trimmed texts): a new name is added under the first customer
// class, a known one gets the bill's address, phones, fax and contact, empty values included.
// A new customer's contact phone is not stored. False when nothing was recorded: no customer
// class, or a statement failed. Runs under a savepoint, so inside the save's transaction a
// failure undoes only this step and the save can go on (on PostgreSQL a failed statement
// would otherwise abort the whole transaction). Throws DatabaseError only when the database
// cannot even undo the step (the connection is gone): then the save must fail as well.
bool RecordNewCustomer(Database &db, const QString &name, const QString &code, const QString &address, const QString &phone,
                       const QString &fax, const QString &contact, const QString &contactPhone);
