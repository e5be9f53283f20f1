#pragma once

#include "soakledger.h"

#include <QStringList>

class Database;

// The harness's judgement of one database (the live one, or a restored backup): the file
// sound, every bill whole (lines 1…n under one header, its amount the sum the harness gave
// it), no bill number or ID twice, every product set all there or not at all. With durable,
// also everything whose command finished must be there.
class IntegrityCheck
{
public:
    IntegrityCheck(Database &db, const SoakLedger &ledger);

    // One line per violation found; empty when the data is sound.
    QStringList violations(bool durable);
    // The bills in the database: internal ID by tag.
    QHash<QString, qint64> billsByTag();

private:
    void checkFile(QStringList &out);
    void checkBills(QStringList &out, bool durable);
    void checkProducts(QStringList &out, bool durable);

    Database &m_db;
    const SoakLedger &m_ledger;
};
