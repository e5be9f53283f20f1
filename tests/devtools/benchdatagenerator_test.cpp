/*
 * Tests the bench data generator on each backend. It checks that the generator writes the
 * requested numbers of products, customers and bills only once, reporting progress from 0 to 100.
 * It checks that every bill is complete and consistent with its products, customers and users, and
 * that the same seed reproduces the same content. The middle test reads bill lines sorted by note
 * and line and keeps each note's first-line header, so every later line of that note is compared
 * with it column by column.
 */
#include "devtools/benchdatagenerator.h"
#include "core/databaseerror.h"
#include "core/datetext.h"
#include "core/queryhelpers.h"
#include "testkit/testkit.h"

#include <QCryptographicHash>
#include <QHash>
#include <QSet>
#include <QRegularExpression>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>

namespace {

BenchDataSize smallShop()
{
    // The other BenchDataSize fields, including the seed and the last date, keep their defaults.
    BenchDataSize size;
    size.products = 50;
    size.customers = 10;
    size.bills = 200;
    return size;
}

// Every row the generator writes, in a fixed order (password hashes are salted, so left out).
QByteArray contentDigest(Database &db)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const char *sql : {"select * from cqsalebill order by FInterID, FEntryID", "select * from cqproduct order by FModelID",
                            "select * from cqproductclass order by FClassID", "select * from picuslink order by FItemID",
                            "select * from piperlink order by FItemID",
                            "select FUserID, FUsreCode, FUserName, FValid, FIfAdmin from cq_user order by FUserID"}) {
        QSqlQuery q = db.exec(QString::fromLatin1(sql));
        const int columns = q.record().count();
        while (q.next())
            for (int i = 0; i < columns; ++i)
                hash.addData((q.value(i).toString() + QChar(0x1f)).toUtf8());
    }
    return hash.result();
}

} // namespace

class BenchDataGeneratorTest : public BackendTest {};
VORDEX_INSTANTIATE_BACKENDS(BenchDataGeneratorTest);

TEST_P(BenchDataGeneratorTest, WritesTheShopAskedForOnceOnly)
{
    QList<int> percents;
    // generate returns the number of bill lines written and reports progress through the callback.
    const qint64 lines = BenchDataGenerator(db()).generate(smallShop(), [&](int p) { percents.append(p); });

    EXPECT_EQ(CountRows(db(), "cqsalebill", "FInterID"), lines);
    // Exactly one first line per note means 200 notes, which matches the distinct count and the
    // IDs 1 to 200.
    EXPECT_EQ(CountRows(db(), "cqsalebill", "FInterID", Where("FEntryID=?", {1})), 200);
    EXPECT_EQ(CountDistinct(db(), "cqsalebill", "FInterID"), 200);
    EXPECT_EQ(SelectValue(db(), "cqsalebill", "min(FInterID)"), "1");
    EXPECT_EQ(SelectValue(db(), "cqsalebill", "max(FInterID)"), "200");
    // With 200 notes, these bounds mean one to ten lines per note on average.
    EXPECT_GE(lines, 200);
    EXPECT_LE(lines, 2000);
    ASSERT_FALSE(percents.isEmpty());
    EXPECT_EQ(percents.first(), 0);
    EXPECT_EQ(percents.last(), 100);
    // Progress never goes backwards.
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));

    // Products: unique codes and 13-digit barcodes, initials of the name, below a minor class.
    EXPECT_EQ(CountRows(db(), "cqproduct", "FModelID"), 50);
    EXPECT_EQ(CountDistinct(db(), "cqproduct", "FBianma"), 50);
    EXPECT_EQ(CountDistinct(db(), "cqproduct", "ftiaoma"), 50);
    // The inner joins drop any product not two levels below a major class, so the count of 50
    // below confirms that every product is placed there.
    QSqlQuery products = db().exec("select p.FXinghao, p.FXINGHAOPYM, p.ftiaoma, p.FGuige, p.FUnit, p.FSalePrice1, p.FCBPrice, "
                                   "major.FParentID from cqproduct p join cqproductclass minor on minor.FClassID = p.FClassID "
                                   "join cqproductclass major on major.FClassID = minor.FParentID");
    int joined = 0;
    while (products.next()) {
        ++joined;
        EXPECT_TRUE(QRegularExpression("^[0-9]{13}$").match(products.value(2).toString()).hasMatch());
        EXPECT_FALSE(products.value(3).toString().isEmpty());
        EXPECT_FALSE(products.value(4).toString().isEmpty());
        // Column 5 is the first sale price and column 6 the cost, so each sale price must exceed a
        // positive cost.
        EXPECT_GT(products.value(5).toDouble(), products.value(6).toDouble());
        EXPECT_GT(products.value(6).toDouble(), 0);
        EXPECT_EQ(products.value(7).toInt(), 0);  // the minor class hangs below a major class
    }
    EXPECT_EQ(joined, 50);
    // The seed's first products, with the initials of their names.
    QSqlQuery first = db().exec("select FXinghao, FXINGHAOPYM from cqproduct where FModelID<=4 order by FModelID");
    QStringList named;
    while (first.next())
        named.append(first.value(0).toString() + "|" + first.value(1).toString());
    EXPECT_EQ(named, QStringList({"自攻螺丝|ZGLS", "碳钢防松螺母|TGFSLM", "发黑平垫片|FHPDP", "镀锌膨胀螺栓|DXPZLS"}));

    // Customers below their classes, with the initials of their names.
    EXPECT_EQ(CountRows(db(), "picuslink", "FItemID", Where("FParentID<>0")), 10);
    // Joins only customers whose parent class is top-level; the count below requires all 10 of
    // them.
    QSqlQuery customers = db().exec("select c.FName, c.FCSPYM from picuslink c join picuslink k on k.FItemID = c.FParentID "
                                    "where k.FParentID = 0");
    joined = 0;
    while (customers.next()) {
        ++joined;
        EXPECT_FALSE(customers.value(1).toString().isEmpty());
    }
    EXPECT_EQ(joined, 10);
    EXPECT_EQ(SelectValue(db(), "picuslink", "FCSPYM", Where("FName=?", {"福州市宇航水暖贸易有限公司"})), "FZSYHSNMYYXGS");

    // A second run would mix with the bills already there: refused, nothing written.
    EXPECT_THROW(BenchDataGenerator(db()).generate(smallShop()), DatabaseError);
    EXPECT_EQ(CountRows(db(), "cqsalebill", "FInterID"), lines);
    EXPECT_EQ(CountRows(db(), "cqproduct", "FModelID"), 50);
}

TEST_P(BenchDataGeneratorTest, EveryBillIsWholeAndLooksReal)
{
    const BenchDataSize size = smallShop();
    BenchDataGenerator(db()).generate(size);

    QHash<int, QVariantList> products;  // code, name, initials, size, unit, cost
    QSqlQuery p = db().exec("select FModelID, FBianma, FXinghao, FXINGHAOPYM, FGuige, FUnit, FCBPrice from cqproduct");
    while (p.next())
        products.insert(p.value(0).toInt(), {p.value(1), p.value(2), p.value(3), p.value(4), p.value(5), p.value(6).toDouble()});
    QHash<QString, QStringList> customers;  // name → initials, code
    QSqlQuery c = db().exec("select FName, FCSPYM, fbianma from picuslink where FParentID<>0");
    while (c.next())
        customers.insert(c.value(0).toString(), {c.value(1).toString(), c.value(2).toString()});
    QSet<QString> makers;
    QSqlQuery u = db().exec("select FUserName from cq_user where FValid=1");
    while (u.next())
        makers.insert(u.value(0).toString());

    const char *const headerColumns =
        "FInterID, ftype, fbillno, FDate, FBillStatus, fcs, FCSPYM, fcsbianma, fcsaddress, fcsphone, fcslinker, "
        "fcslinkerphone, faddress, fzhidan, fzhidantime, fyewuyuan, fsiji, fchepai, fpaystyle, fdayin, fdayintime, fmemo";
    // Positions in the query below. Header columns come first in headerColumns order, then the
    // line columns from HeaderCount on, so Entry equals HeaderCount. Code to Cost line up with the
    // products hash entries, offset by Code.
    enum {
        InterID, Type, BillNo, Date, Status, Cs, CsInitials, CsCode, CsAddress, CsPhone, CsLinker, CsLinkerPhone, Address,
        Maker, MadeAt, Salesperson, DriverName, Plate, PayStyle, PrintedBy, PrintedAt, Memo, HeaderCount,
        Entry = HeaderCount, ModelID, Code, Name, NameInitials, Guige, Unit, Cost, Qty, Price, Amount, AmountBefore, Discount
    };
    QSqlQuery q = db().exec(QStringLiteral("select %1, FEntryID, FModelID, FBIANMA, fxinghao, FXINGHAOPYM, fguige, funit, FGRCB, "
                                           "fqty, fprice, famount, FAmountBefore, FZhekou from cqsalebill "
                                           "order by FInterID, FEntryID").arg(QLatin1String(headerColumns)));
    // Bills must fall in a three-year window that ends on lastDate, with both ends included.
    const QDate first = size.lastDate.addYears(-3).addDays(1);
    QStringList header;
    int expectedEntry = 0;
    QDate previousDate;
    QSet<QString> billNumbers;
    QSet<QString> statuses;
    QSet<QString> madeBy;
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < HeaderCount; ++i)
            row.append(i == Date ? DateText(DateFromValue(q.value(i))) : q.value(i).toString());
        const int entry = q.value(Entry).toInt();
        // Rows are ordered by note and line, so a change of FInterID marks the first line of a new
        // note.
        if (header.isEmpty() || row.at(InterID) != header.at(InterID)) {
            // A new bill: its header, once.
            ASSERT_EQ(entry, 1) << "bill " << row.at(InterID).toStdString();
            expectedEntry = 1;
            header = row;
            const QDate date = QDate::fromString(row.at(Date), "yyyy-MM-dd");
            const QString billNo = row.at(BillNo);
            const QString status = row.at(Status);
            ASSERT_TRUE(date >= first && date <= size.lastDate) << date.toString().toStdString();
            // Because notes are numbered in date order, dates never decrease as FInterID grows.
            ASSERT_TRUE(!previousDate.isValid() || previousDate <= date);  // IDs in date order
            previousDate = date;
            EXPECT_EQ(row.at(Type), "1");
            EXPECT_TRUE(billNo.startsWith("XS" + date.toString("yyyyMMdd"))) << billNo.toStdString();
            EXPECT_FALSE(billNumbers.contains(billNo)) << billNo.toStdString();
            billNumbers.insert(billNo);
            statuses.insert(status);
            // The customer's initials and code on the note must match the customer record of that
            // name.
            EXPECT_EQ(customers.value(row.at(Cs)), (QStringList{row.at(CsInitials), row.at(CsCode)})) << row.at(Cs).toStdString();
            // The columns from the customer code through the payment style must all be filled.
            for (int i = CsCode; i < PrintedBy; ++i)
                EXPECT_FALSE(row.at(i).isEmpty()) << "column " << i;
            const QString maker = row.at(Maker);
            EXPECT_TRUE(makers.contains(maker)) << maker.toStdString();
            madeBy.insert(maker);
            // Printed bills say by whom and when, after they were made; the others say nothing.
            const bool printed = status == "已打印" || status == "已签回";
            EXPECT_EQ(!row.at(PrintedBy).isEmpty(), printed) << status.toStdString();
            // Times are compared as text here, and an empty print time sorts before any creation
            // time, so unprinted notes give false.
            EXPECT_EQ(row.at(PrintedAt) > row.at(MadeAt), printed);
        } else {
            ASSERT_EQ(entry, ++expectedEntry) << "bill " << row.at(InterID).toStdString();
            // Every later line repeats the header columns of its note's first line unchanged.
            ASSERT_EQ(row.join('|').toStdString(), header.join('|').toStdString());
        }

        // The line is the product's, and its amount is quantity times price to the fen.
        const QVariantList product = products.value(q.value(ModelID).toInt());
        ASSERT_FALSE(product.isEmpty());
        // Code, name, initials, size and unit are copied from the product, found at offset i -
        // Code in the product list.
        for (int i = Code; i <= Unit; ++i)
            EXPECT_EQ(q.value(i).toString(), product.at(i - Code).toString());
        EXPECT_DOUBLE_EQ(q.value(Cost).toDouble(), product.at(Cost - Code).toDouble());
        const double qty = q.value(Qty).toDouble();
        const double price = q.value(Price).toDouble();
        const double amount = q.value(Amount).toDouble();
        EXPECT_GT(qty, 0);
        EXPECT_GT(price, 0);
        // The amount is rounded to the fen, so it may differ from qty × price by up to half a fen;
        // the extra 1e-9 absorbs floating-point error at exactly 0.005.
        EXPECT_NEAR(amount, qty * price, 0.005 + 1e-9);
        // Checks that the amount has at most two decimals.
        EXPECT_NEAR(amount * 100, std::round(amount * 100), 1e-6);
        EXPECT_DOUBLE_EQ(q.value(AmountBefore).toDouble(), amount);
        // The amount before discount equals the amount, and the discount column holds 10 on every
        // line.
        EXPECT_DOUBLE_EQ(q.value(Discount).toDouble(), 10);
    }
    EXPECT_EQ(billNumbers.size(), 200);
    // All four statuses appear, so both the printed and the unprinted branches above were
    // exercised.
    EXPECT_EQ(statuses, (QSet<QString>{"未打印", "已打印", "已签回", "已作废"}));
    // At least two different users made notes.
    EXPECT_GE(madeBy.size(), 2);
}

TEST_P(BenchDataGeneratorTest, TheSameSeedGivesTheSameShop)
{
    BenchDataGenerator(db()).generate(smallShop());
    const auto same = TestDataFolder::create(GetParam());
    BenchDataGenerator(same->db()).generate(smallShop());
    // Two fresh folders filled with the same seed must give identical digests; comparing hex
    // strings makes a mismatch readable in the output.
    EXPECT_EQ(contentDigest(same->db()).toHex().toStdString(), contentDigest(db()).toHex().toStdString());

    BenchDataSize otherSeed = smallShop();
    // A seed one higher must change the content.
    otherSeed.seed += 1;
    const auto other = TestDataFolder::create(GetParam());
    BenchDataGenerator(other->db()).generate(otherSeed);
    EXPECT_NE(contentDigest(other->db()), contentDigest(db()));
}
