/*
 * Tests how number columns that hold text are read, listed and converted. StoredNumbers::read
 * gives an optional reading and value turns unreadable text into 0. textCells lists each text cell
 * with its table, column, record description and reading, and normalise rewrites the readable ones
 * as numbers. The kTexts table drives every test, so a row added there is checked by all of them.
 */
#include "core/storednumbers.h"

#include "core/databaseerror.h"
#include "core/queryhelpers.h"
#include "core/schemamigrator.h"
#include "testkit/testkit.h"

#include <QSqlQuery>

namespace {

// Texts an older program or a hand edit may leave in a number column, and how they read (SQLite
// keeps them as text: none is a plain number literal).
const struct
{
    const char *text;
    // Whether read returns a value; an empty or blank text counts as readable and reads as 0.
    bool readable;
    double value;  // the reading; 0 for one that is no number, as the totals count it
} kTexts[] = {
    {"1,000.50", true, 1000.5},
    {" -12,345 ", true, -12345},
    {"", true, 0},
    {"  ", true, 0},
    {"abc", false, 0},
    {"1,5", false, 0},
    {"12abc", false, 0},
    {"inf", false, 0},
    {"0x10", false, 0},
};

// A delivery-note line whose amount is stored as the given value.
void insertLine(Database &db, int entry, const QVariant &amount)
{
    // Every line belongs to note 1, so the listed records differ only by the line number passed as
    // entry.
    InsertRow(db, "cqsalebill", {{"FInterID", 1}, {"FEntryID", entry}, {"ftype", 1}, {"fbillno", "XS001"}, {"fcs", "甲公司"},
                                 {"fqty", 1}, {"famount", amount}});
}

} // namespace

TEST(StoredNumbersTest, StoredValuesReadByTheTypedNumberRule)
{
    for (const auto &t : kTexts) {
        const std::optional<double> read = StoredNumbers::read(QString::fromUtf8(t.text));
        EXPECT_EQ(read.has_value(), t.readable) << t.text;
        EXPECT_EQ(StoredNumbers::value(QString::fromUtf8(t.text)), t.value) << t.text;
    }
    EXPECT_EQ(StoredNumbers::read(QVariant(2.5)), 2.5);
    EXPECT_EQ(StoredNumbers::read(QVariant(qint64(7))), 7.0);
    EXPECT_EQ(StoredNumbers::read(QVariant()), 0.0);
}

class StoredNumbersDbTest : public BackendTest
{
};
VORDEX_INSTANTIATE_BACKENDS(StoredNumbersDbTest);

TEST_P(StoredNumbersDbTest, TextCellsAreListedByNoteAndLineAndTheReadableOnesBecomeNumbers)
{
    // PostgreSQL rejects text in the numeric column at insert, so only that refusal and an empty
    // listing are checked.
    if (db().dialect().isPostgres()) {
        // Its number columns take numbers only: nothing to find.
        EXPECT_THROW(insertLine(db(), 1, QStringLiteral("abc")), DatabaseError);
        EXPECT_TRUE(StoredNumbers(db()).textCells().isEmpty());
        return;
    }
    int entry = 0;
    // Entries run from 1 in kTexts order, and the listing below is expected to keep that order.
    for (const auto &t : kTexts)
        insertLine(db(), ++entry, QString::fromUtf8(t.text));
    insertLine(db(), ++entry, 8.0);  // a number as it should be
    InsertRow(db(), "cqproduct", {{"FModelID", 1}, {"FClassID", 1}, {"FXinghao", "螺丝"}, {"FGuige", "M6"}, {"FCBPrice", "two"}});

    const QList<TextNumberCell> cells = StoredNumbers(db()).textCells();
    // One cell per kTexts row plus the product price; the line stored as the number 8.0 is not
    // listed.
    ASSERT_EQ(cells.size(), std::size(kTexts) + 1);
    for (int i = 0; i < int(std::size(kTexts)); ++i) {
        EXPECT_EQ(cells[i].table, "cqsalebill");
        EXPECT_EQ(cells[i].column.toLower(), "famount");
        EXPECT_EQ(cells[i].record, QStringLiteral("单号 XS001 第%1行").arg(i + 1));
        EXPECT_EQ(cells[i].text, QString::fromUtf8(kTexts[i].text));
        EXPECT_EQ(cells[i].value.has_value(), kTexts[i].readable) << kTexts[i].text;
    }
    EXPECT_EQ(cells.last().record, "产品 螺丝 M6");
    EXPECT_EQ(cells.last().column, "FCBPrice");

    // The database's sums read each cell as the program does, before and after the change.
    const auto sqlSum = [&] {
        // storedNumber wraps the column in the dialect's SQL reading, so the database sum can be
        // compared with the program's own sum.
        QSqlQuery q = db().exec("select sum(" + db().dialect().storedNumber("famount") + ") from cqsalebill");
        return q.next() ? q.value(0).toDouble() : -1;
    };
    double programSum = 0;
    QSqlQuery lines = db().exec("select famount from cqsalebill");
    while (lines.next())
        programSum += StoredNumbers::value(lines.value(0));
    // Only the first two texts and the real 8 add up, since blank and unreadable texts count 0:
    // 1000.5 - 12345 + 8 = -11336.5.
    EXPECT_DOUBLE_EQ(programSum, 1000.5 - 12345 + 8);
    EXPECT_DOUBLE_EQ(sqlSum(), programSum);

    int readable = 0;
    for (const auto &t : kTexts)
        readable += t.readable;
    // The returned count equals the readable rows of kTexts, four of them, including the two blank
    // ones.
    EXPECT_EQ(StoredNumbers(db()).normalise(), readable);
    const QList<TextNumberCell> left = StoredNumbers(db()).textCells();
    QStringList texts;
    for (const TextNumberCell &c : left)
        texts.append(c.text);
    // Exactly the unreadable rows stay as text, in order, followed by the product's price.
    EXPECT_EQ(texts, QStringList({"abc", "1,5", "12abc", "inf", "0x10", "two"}));
    EXPECT_EQ(SelectValue(db(), "cqsalebill", "famount", Where("FEntryID=?", {1})).toDouble(), 1000.5);
    EXPECT_DOUBLE_EQ(sqlSum(), programSum);
}

TEST(StoredNumbersUpgradeTest, TheUpgradeTurnsReadableTextIntoNumbersAndKeepsTheRest)
{
    const auto folder = TestDataFolder::create(SqlDialect::SQLite, false);
    Database &db = folder->db();
    // Stopping at version 8 lets text rows be inserted before the later migration steps run over
    // them.
    SchemaMigrator::migrate(db, 8);
    insertLine(db, 1, QStringLiteral("1,000.50"));
    insertLine(db, 2, QStringLiteral("abc"));
    SchemaMigrator::migrate(db, SchemaMigrator::latestVersion());
    QSqlQuery q = db.exec("select typeof(famount), famount from cqsalebill order by FEntryID");
    ASSERT_TRUE(q.next());
    // SQLite's typeof shows that the readable text became a real while the unreadable one stayed
    // text.
    EXPECT_EQ(q.value(0).toString(), "real");
    EXPECT_EQ(q.value(1).toDouble(), 1000.5);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "text");
    EXPECT_EQ(q.value(1).toString(), "abc");
}
