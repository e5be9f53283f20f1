/*
 * Judges one database against the harness's ledger and returns each problem as a line of text
 * rather than stopping at the first. violations runs the engine's file check, the bill pass and
 * the product pass in that order, all into one list. A read failure ends the passes and becomes
 * one more line. The durable flag adds the checks that finished work is still present.
 */
#include "integritycheck.h"

#include "core/database.h"
#include "core/databaseerror.h"

#include <QMap>
#include <QSqlQuery>
#include <cmath>

IntegrityCheck::IntegrityCheck(Database &db, const SoakLedger &ledger)
    : m_db(db), m_ledger(ledger)
{
}

QStringList IntegrityCheck::violations(bool durable)
{
    QStringList out;
    try {
        checkFile(out);
        checkBills(out, durable);
        checkProducts(out, durable);
    } catch (const DatabaseError &e) {
        // Lines already added by earlier passes stay in the list, and unreadable data counts as
        // one more violation.
        out.append(QStringLiteral("the data cannot be read: ") + e.text() + QLatin1Char(' ') + e.detail());
    }
    return out;
}

void IntegrityCheck::checkFile(QStringList &out)
{
    if (m_db.dialect().isPostgres())
        return;
    QSqlQuery q = m_db.exec(QStringLiteral("PRAGMA integrity_check"));
    QStringList problems;
    while (q.next())
        problems.append(q.value(0).toString());
    // A sound file yields exactly one row, "ok"; any other result is reported in full.
    if (problems != QStringList{QStringLiteral("ok")})
        out.append(QStringLiteral("integrity_check: ") + problems.join(QStringLiteral("; ")));
}

QHash<QString, qint64> IntegrityCheck::billsByTag()
{
    QHash<QString, qint64> out;
    // distinct collapses a bill's lines to one pair; if two bills share a tag, the one read last
    // wins.
    QSqlQuery q = m_db.exec(QStringLiteral("select distinct FInterID, fmemo from cqsalebill"));
    while (q.next())
        out.insert(q.value(1).toString(), q.value(0).toLongLong());
    return out;
}

void IntegrityCheck::checkBills(QStringList &out, bool durable)
{
    struct Bill
    {
        QStringList header;  // as the first line has it
        int lines = 0;
        qint64 cents = 0;
        QString tag;
    };
    QMap<qint64, Bill> bills;
    QHash<QString, qint64> numbers;
    QSqlQuery q = m_db.exec(QStringLiteral("select FInterID, FEntryID, FAMOUNT, FBillNo, FDate, fcs, fmemo, FBillStatus, fzhidantime, "
                                           "fzhidan, fdayin from cqsalebill order by FInterID, FEntryID"));
    while (q.next()) {
        const qint64 id = q.value(0).toLongLong();
        const int entry = q.value(1).toInt();
        QStringList header;
        for (int i = 3; i <= 10; ++i)
            header.append(q.value(i).toString());
        Bill &bill = bills[id];
        // Rows come sorted by ID, so a zero count marks a bill's first row.
        if (bill.lines == 0) {
            bill.header = header;
            bill.tag = q.value(6).toString();
        } else if (header != bill.header) {
            out.append(QStringLiteral("bill %1: line %2 has another header (%3 / %4)")
                           .arg(id).arg(entry).arg(header.join(QLatin1Char('|')), bill.header.join(QLatin1Char('|'))));
        }
        ++bill.lines;
        // Entries must run 1, 2, 3 …: a bill numbered 1, 2, 4 is reported at 4, where 3 belongs.
        if (entry != bill.lines)
            out.append(QStringLiteral("bill %1: line number %2 where %3 belongs").arg(id).arg(entry).arg(bill.lines));
        // Rounding each amount to whole fen keeps float noise out of the sum: 10.00 + 2.50 + 0.25
        // gives 1275.
        bill.cents += std::llround(q.value(2).toDouble() * 100);
    }
    for (auto it = bills.cbegin(); it != bills.cend(); ++it) {
        const Bill &bill = it.value();
        const QString number = bill.header.value(0);
        if (numbers.contains(number))
            out.append(QStringLiteral("bills %1 and %2 share the number %3").arg(numbers.value(number)).arg(it.key()).arg(number));
        numbers.insert(number, it.key());
        if (!m_ledger.versions.contains(bill.tag)) {
            out.append(QStringLiteral("bill %1 carries the unknown tag '%2'").arg(it.key()).arg(bill.tag));
            continue;
        }
        const SoakLedger::Version v = m_ledger.versions.value(bill.tag);
        if (bill.lines != v.lines || bill.cents != v.cents)
            out.append(QStringLiteral("bill %1 (%2): %3 lines, %4 fen; written with %5 lines, %6 fen")
                           .arg(it.key()).arg(bill.tag).arg(bill.lines).arg(bill.cents).arg(v.lines).arg(v.cents));
    }
    // Without durable, missing or older bills pass, as when judging a backup.
    if (!durable)
        return;
    for (auto it = m_ledger.mustHave.cbegin(); it != m_ledger.mustHave.cend(); ++it) {
        if (!bills.contains(it.key()))
            out.append(QStringLiteral("bill %1 was saved and is gone").arg(it.key()));
        else if (!it.value().contains(bills.value(it.key()).tag))
            out.append(QStringLiteral("bill %1 holds %2, not what was saved last").arg(it.key()).arg(bills.value(it.key()).tag));
    }
}

void IntegrityCheck::checkProducts(QStringList &out, bool durable)
{
    QHash<QString, int> found;
    QSqlQuery q = m_db.exec(QStringLiteral("select FXinghao from cqproduct where FXinghao like 'soakP%'"));
    while (q.next()) {
        const QString name = q.value(0).toString();
        // The text through the first hyphen is the batch prefix: soakP7-2 counts toward soakP7-. A
        // name without a hyphen counts under the empty prefix.
        found[name.left(name.indexOf(QLatin1Char('-')) + 1)] += 1;
    }
    for (auto it = found.cbegin(); it != found.cend(); ++it) {
        // A batch unknown to the ledger reads as -1 rows, so any rows found for it are always
        // reported.
        const int rows = m_ledger.importBatches.value(it.key(), -1);
        if (it.value() != rows)
            out.append(QStringLiteral("products %1*: %2 of %3 rows").arg(it.key()).arg(it.value()).arg(rows));
    }
    if (!durable)
        return;
    for (const QString &prefix : m_ledger.importsFinished)
        if (!found.contains(prefix))
            out.append(QStringLiteral("products %1* were imported and are gone").arg(prefix));
}
