#include "billfixture.h"

#include <QProcess>

class ConcurrentSaveTest : public BackendTest {};
VORDEX_INSTANTIATE_BACKENDS(ConcurrentSaveTest);

// Two programs save 200 bills each into one database at the same moment: every bill must come
// out whole, with its own ID and its own number.
TEST_P(ConcurrentSaveTest, TwoWritersNeverShareAnIdOrANumber)
{
    const int perWorker = 200;
    const DatabaseConfig &c = folder().config();
    QStringList target = c.backend == SqlDialect::SQLite
        ? QStringList{"sqlite", c.sqlitePath}
        : QStringList{"postgresql", c.host, QString::number(c.port), c.user, c.name, c.schema};
    QProcess workers[2];
    const char *tags[] = {"A", "B"};
    for (int w = 0; w < 2; ++w) {
        workers[w].setProcessChannelMode(QProcess::ForwardedErrorChannel);
        workers[w].start(QStringLiteral(BILL_SAVE_WORKER), QStringList{tags[w], QString::number(perWorker)} + target);
    }
    for (QProcess &w : workers) {
        ASSERT_TRUE(w.waitForFinished(240000));
        EXPECT_EQ(w.exitCode(), 0);
    }

    EXPECT_EQ(CountDistinct(db(), "cqsalebill", "FInterID"), 2 * perWorker);
    EXPECT_EQ(CountDistinct(db(), "cqsalebill", "fbillno"), 2 * perWorker);
    // Each bill holds exactly its own lines under one customer and one number.
    QSqlQuery q = db().exec("select FInterID, count(*), min(fcs), max(fcs), min(fbillno), max(fbillno), max(FEntryID) "
                            "from cqsalebill group by FInterID");
    int bills = 0;
    while (q.next()) {
        ++bills;
        const QString customer = q.value(2).toString();
        EXPECT_EQ(customer, q.value(3).toString());
        EXPECT_EQ(q.value(4).toString(), q.value(5).toString());
        const int i = customer.section('-', 1).toInt();
        EXPECT_EQ(q.value(1).toInt(), i % 3 + 1) << customer.toStdString();
        EXPECT_EQ(q.value(6).toInt(), i % 3 + 1) << customer.toStdString();
    }
    EXPECT_EQ(bills, 2 * perWorker);
}
