#pragma once

#include <QDateTime>
#include <QString>

class Database;
class SystemParameters;

// Bill numbers: a stem by the numbering mode (prefix, date, time or customer code) followed by a
// zero-padded serial one above the latest bill of that stem.
class BillNumbering
{
public:
    BillNumbering(Database &db, const SystemParameters &params);

    // The number the next bill of the type gets at the given time; customerCode may be empty.
    QString NextBillNumber(int billType, const QString &customerCode, const QDateTime &now = QDateTime::currentDateTime());

    // The stem alone (exposed for the tests and the bill list).
    QString stem(int mode, const QString &prefix, const QString &customerCode, const QDateTime &now) const;

private:
    Database &m_db;
    const SystemParameters &m_params;
};
