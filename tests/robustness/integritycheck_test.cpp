/*
 * Tests the checker on real tables of each backend. The fixture builds two whole bills and a
 * finished three-row import with a matching ledger, and each hand-made fault must produce exactly
 * one violation containing the expected text. A separate SQLite test damages the file itself, so
 * the engine's own check must speak up.
 */
#include "integritycheck.h"

#include "core/database.h"
#include "core/queryhelpers.h"
#include "testkit/testkit.h"

namespace {

// Two whole bills and a finished import, as the harness leaves them, and its ledger.
class IntegrityCheckTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        // Bill 1 sums to 10.00 + 2.50 + 0.25 = 12.75, hence 1275 fen in its ledger version; bill 2
        // sums to 1000 fen.
        addBill(1, "XS001", "a1", {10.00, 2.50, 0.25});
        addBill(2, "XS002", "b1", {7.00, 3.00});
        ledger.versions.insert("a1", {3, 1275});
        ledger.versions.insert("b1", {2, 1000});
        ledger.mustHave.insert(1, {"a1"});
        ledger.mustHave.insert(2, {"b1"});
        for (int i = 1; i <= 3; ++i)
            InsertRow(db(), "cqproduct", {{"FClassID", 1}, {"FXinghao", QStringLiteral("soakP7-%1").arg(i)}});
        // The prefix ends with the hyphen, because checkProducts cuts names through their first
        // hyphen.
        ledger.importBatches.insert("soakP7-", 3);
        ledger.importsFinished.insert("soakP7-");
    }

    void addBill(qint64 id, const QString &number, const QString &tag, const QList<double> &amounts)
    {
        // Entries are numbered from 1, and every line repeats the same header fields and tag.
        for (int i = 0; i < amounts.size(); ++i)
            InsertRow(db(), "cqsalebill", {{"FInterID", id}, {"FEntryID", i + 1}, {"fbillno", number}, {"FDate", QDate(2024, 6, 15)},
                                           {"fcs", "客户甲"}, {"fmemo", tag}, {"FBillStatus", "未打印"}, {"famount", amounts[i]}});
    }

    SoakLedger ledger;
};
VORDEX_INSTANTIATE_BACKENDS(IntegrityCheckTest);

} // namespace

// Each fault the harness watches for, made by hand: the checker names it, and sound data
// passes.
TEST_P(IntegrityCheckTest, EveryFaultIsReported)
{
    // The fixture itself must be sound, so each case below is judged on its own fault alone.
    EXPECT_EQ(IntegrityCheck(db(), ledger).violations(true), QStringList());

    struct Case
    {
        const char *name;
        QStringList statements;
        bool durable;
        QString reported;  // a violation containing this
    };
    // durable is set only where the fault is a loss of finished work, which the non-durable pass
    // allows. In the changed-amount case, 10.00 + 2.51 + 0.25 = 12.76, so 1276 fen.
    const QList<Case> cases = {
        {"missing line", {"delete from cqsalebill where FInterID = 1 and FEntryID = 3"}, false, "bill 1 (a1): 2 lines, 1250 fen; written with 3 lines, 1275 fen"},
        {"gap in the lines", {"update cqsalebill set FEntryID = 4 where FInterID = 1 and FEntryID = 3"}, false, "bill 1: line number 4 where 3 belongs"},
        {"two headers", {"update cqsalebill set fcs = '客户乙' where FInterID = 1 and FEntryID = 2"}, false, "bill 1: line 2 has another header"},
        {"changed amount", {"update cqsalebill set famount = 2.51 where FInterID = 1 and FEntryID = 2"}, false, "1276 fen"},
        {"repeated number", {"update cqsalebill set fbillno = 'XS001' where FInterID = 2"}, false, "bills 1 and 2 share the number XS001"},
        {"unknown tag", {"update cqsalebill set fmemo = 'zz' where FInterID = 2"}, false, "bill 2 carries the unknown tag 'zz'"},
        {"half-imported batch", {"delete from cqproduct where FXinghao = 'soakP7-2'"}, false, "products soakP7-*: 2 of 3 rows"},
        {"lost import", {"delete from cqproduct where FXinghao like 'soakP7-%'"}, true, "products soakP7-* were imported and are gone"},
        {"lost bill", {"delete from cqsalebill where FInterID = 2"}, true, "bill 2 was saved and is gone"},
        {"older version", {"update cqsalebill set fmemo = 'b0' where FInterID = 2"}, true, "bill 2 holds b0, not what was saved last"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db().transaction([&] {
            for (const QString &sql : c.statements)
                db().exec(sql);
        });
        // Tag b0 is made known with bill 2's exact shape, so the older-version case trips only the
        // mustHave check and neither an unknown-tag nor an amount violation.
        SoakLedger known = ledger;
        known.versions.insert("b0", {2, 1000});
        const QStringList found = IntegrityCheck(db(), known).violations(c.durable);
        // Exactly one matching line is required: a fault reported twice, or not at all, fails the
        // case.
        EXPECT_EQ(found.filter(c.reported).size(), 1) << found.join('\n').toStdString();
        // Undo: the next case starts from sound data again.
        db().exec("delete from cqsalebill");
        db().exec("delete from cqproduct where FXinghao like 'soakP7-%'");
        addBill(1, "XS001", "a1", {10.00, 2.50, 0.25});
        addBill(2, "XS002", "b1", {7.00, 3.00});
        for (int i = 1; i <= 3; ++i)
            InsertRow(db(), "cqproduct", {{"FClassID", 1}, {"FXinghao", QStringLiteral("soakP7-%1").arg(i)}});
        // ASSERT stops the loop if the rebuild left violations, so later cases never start from
        // broken data.
        ASSERT_EQ(IntegrityCheck(db(), ledger).violations(true), QStringList());
    }
}

// A file the database engine itself finds damaged is reported, not read as sound.
TEST(IntegrityCheckFile, ADamagedFileIsReported)
{
    // Only SQLite has a file for integrity_check to inspect.
    auto folder = TestDataFolder::create(SqlDialect::SQLite);
    Database &db = folder->db();
    InsertRow(db, "cqsalebill", {{"FInterID", 1}, {"FEntryID", 1}, {"fbillno", "XS001"}, {"fmemo", "a1"}, {"famount", 1.0},
                                {"fcs", "客户甲"}, {"fname", "螺丝"}});
    // An index that no longer matches its table: what a torn write can leave.
    db.exec("PRAGMA writable_schema=ON");
    // With writable_schema on, the stored index definition is rewritten to name fname, while the
    // index entries already built still hold fcs values, so index and table disagree.
    db.exec("update sqlite_master set sql = replace(sql, 'fcs', 'fname') where name = 'ix_salebill_cs'");
    db.exec("PRAGMA writable_schema=OFF");
    // Reopening makes the connection read the altered schema.
    db.close();
    db.reopen();
    SoakLedger ledger;
    // The row is whole and known to the ledger, so the only violation left is the file's.
    ledger.versions.insert("a1", {1, 100});
    const QStringList found = IntegrityCheck(db, ledger).violations(false);
    EXPECT_EQ(found.filter("integrity_check").size(), 1) << found.join('\n').toStdString();
}
