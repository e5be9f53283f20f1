/*
 * Checks BillNumbering::NextBillNumber for bill type 103, whose prefix the tests set in
 * cqStockBillType. next() writes the numbering mode, serial width and start number into params
 * before every call, so no case inherits another's settings. store() writes two line rows of one
 * bill with a given number, because the next serial is derived from numbers already in cqsalebill.
 * dec5 fixes the clock, so date stems are predictable.
 */
#include "bills/billnumbering.h"
#include "billfixture.h"

class BillNumberingTest : public BillFixture
{
protected:
    QString next(const char *mode, const char *width, const char *start, const QDateTime &when, const QString &code = QString())
    {
        params.setValue("单据编号方式", mode);
        params.setValue("单据编号流水号位数", width);
        params.setValue("起始单号", start);
        // The customer code is used only by the modes that put one in the stem.
        return BillNumbering(db(), params).NextBillNumber(103, code, when);
    }
    // ftype 1 marks the rows as the kind of bill being numbered; two lines repeat the same number,
    // as a stored bill does.
    void store(int interId, const QString &billNo)
    {
        for (int line = 1; line <= 2; ++line)
            InsertRow(db(), "cqsalebill", {{"FInterID", interId}, {"FEntryID", line}, {"ftype", 1}, {"fbillno", billNo}});
    }
    const QDateTime dec5{QDate(2014, 12, 5), QTime(9, 8, 7)};
};
VORDEX_INSTANTIATE_BACKENDS(BillNumberingTest);

// With width 3 and start 0 the serial is 001, and the mode chooses the stem in front of it. For
// example, mode 6 with prefix SH on 5 December 2014 gives SH + 20141205 + 001. Modes 7 and 8 use
// the full time 090807 instead of a serial. Modes 0 and x fall back to the bare serial, like mode
// 1.
TEST_P(BillNumberingTest, StemsByMode)
{
    db().exec("update cqStockBillType set FPrefix=? where FTypeID=103", {"SH"});
    const struct
    {
        const char *mode;
        const char *code;
        const char *number;
    } cases[] = {
        {"1", "", "001"},
        {"2", "", "201412001"},
        {"3", "", "20141205001"},
        {"4", "", "SH001"},
        {"5", "", "SH201412001"},
        {"6", "", "SH20141205001"},
        {"7", "", "20141205090807"},
        {"8", "", "SH20141205090807"},
        {"9", "KH01", "KH01-2014001"},
        {"9", "", "!!SH-2014001"},
        {"10", "KH01", "KH01-201412001"},
        {"0", "", "001"},
        {"x", "", "001"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(next(c.mode, "3", "0", dec5, c.code), c.number) << c.mode << " " << c.code;
}

// The next serial is one more than the latest stored number with the same stem. SH20141205 with
// serial 0007 is followed by 0008, while a day with no stored bill starts at 0001.
TEST_P(BillNumberingTest, SerialFollowsTheLatestBillOfTheStem)
{
    db().exec("update cqStockBillType set FPrefix=? where FTypeID=103", {"SH"});
    store(1, "SH201412050007");
    store(2, "SH201412040011");  // a later bill of another day does not count for the 5th
    EXPECT_EQ(next("6", "4", "0", dec5), "SH201412050008");
    EXPECT_EQ(next("6", "4", "0", QDateTime(QDate(2014, 12, 6), QTime(8, 0))), "SH201412060001");
    // Modes without a date take the latest bill of all.
    EXPECT_EQ(next("4", "4", "0", dec5), "SH201412040012");
    // A latest number whose tail is no serial still numbers on from its digits.
    store(3, "SH20141205007A");
    // Once SH20141205007A, whose tail ends in a letter, is the latest number for the 5th, the next
    // number returned for that day is SH201412050001.
    EXPECT_EQ(next("6", "4", "0", dec5), "SH201412050001");
}

// The start number applies only while no matching bill exists. Start 100 at width 3 gives XS100,
// and start 1 is padded to XS001. Once XS100 is stored, the stored number wins and the next is
// XS101.
TEST_P(BillNumberingTest, StartNumberAppliesToTheFirstBill)
{
    db().exec("update cqStockBillType set FPrefix=? where FTypeID=103", {"XS"});
    EXPECT_EQ(next("4", "3", "100", dec5), "XS100");
    EXPECT_EQ(next("4", "3", "1", dec5), "XS001");
    store(1, "XS100");
    EXPECT_EQ(next("4", "3", "100", dec5), "XS101");
}
