/*
 * Checks CustomerList against picuslink rows written directly on each backend. load() returns the
 * customers sorted by name and leaves out class rows. search() gives the index, in that loaded
 * list, of the first row a typed text matches. codeOf() maps a customer name to its code.
 */
#include "bills/customerlist.h"
#include "core/queryhelpers.h"
#include "testkit/testkit.h"

class CustomerListTest : public BackendTest
{
protected:
    // Writes one picuslink row. parent defaults to 1; the tests pass 0 for a row that load() and
    // codeOf() must treat as a class and never return.
    void addCustomer(int id, const QString &code, const QString &name, const QString &phone, const QString &address,
                     const QString &quanpin, int parent = 1)
    {
        InsertRow(db(), "picuslink", {{"FItemID", id}, {"FParentID", parent}, {"fbianma", code}, {"FName", name}, {"fphone", phone},
                                      {"faddress", address}, {"FQUANPIN", quanpin}});
    }
};
VORDEX_INSTANTIATE_BACKENDS(CustomerListTest);

TEST_P(CustomerListTest, ListsCustomersByNameAndFindsThemByAnyColumn)
{
    addCustomer(101, "C02", "乙公司", "0755-1234", "深圳 宝安", "yigongsi");
    addCustomer(102, "C01", "甲公司", "1234", "深圳 南山", "jiagongsi");
    addCustomer(103, "1234", "丙商行", "020-88", "广州", "bingshanghang");
    addCustomer(104, "", "类别", "", "", "", 0);  // a class, not a customer
    addCustomer(105, "", " 丁 ", "", "", "");
    const QList<CustomerListItem> items = CustomerList(db()).load();
    QStringList names;
    for (const CustomerListItem &i : items)
        names.append(i.fname);
    QStringList byName = names;
    std::sort(byName.begin(), byName.end());
    // Comparing with a sorted copy checks that load() already orders by name, without fixing the
    // exact index each customer lands at.
    EXPECT_EQ(names, byName);
    ASSERT_FALSE(names.contains("类别"));

    // Expected rows are looked up by name in the order load() gave, so the cases hold whatever
    // order the backend sorts into; -1 means no row matches.
    const auto rowOf = [&](const QString &name) { return int(names.indexOf(name)); };
    const struct
    {
        const char *typed;
        int row;
    } cases[] = {
        {"1234", rowOf("丙商行")},      // a whole code comes before a whole phone
        {"0755", rowOf("乙公司")},      // part of a phone
        {"丁", rowOf(" 丁 ")},          // blanks around a cell do not count
        {"甲公司", rowOf("甲公司")},
        {"JIAGONG", rowOf("甲公司")},   // full pinyin, any case
        {"南山", rowOf("甲公司")},      // part of an address
        {"c0", rowOf("乙公司") < rowOf("甲公司") ? rowOf("乙公司") : rowOf("甲公司")},  // first row containing it
        {"上海", -1},
    };
    // For "c0", both C01 and C02 contain the text, and the expected row is the smaller of their
    // two indexes, so search() must return the first match in list order.
    for (const auto &c : cases)
        EXPECT_EQ(CustomerList::search(items, QString::fromUtf8(c.typed)), c.row) << c.typed;
}

TEST_P(CustomerListTest, CodeOfACustomerByName)
{
    addCustomer(101, "C01", "甲公司", "", "", "");
    addCustomer(102, "C09", "甲公司", "", "", "");
    addCustomer(103, "K1", "乙公司", "", "", "", 0);  // a class of that name is no customer
    // Two customers share this name and the one coded C01 is expected; blanks around the asked
    // name are ignored, and an empty name gives an empty code.
    EXPECT_EQ(CustomerList(db()).codeOf(" 甲公司 "), "C01");
    EXPECT_EQ(CustomerList(db()).codeOf("乙公司"), "");
    EXPECT_EQ(CustomerList(db()).codeOf(""), "");
}
