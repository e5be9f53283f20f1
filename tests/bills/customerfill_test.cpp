/*
 * Checks CustomerFill::fill, which works out, for a typed customer name, the bill's customer
 * fields, the customer's earlier delivery addresses and whether the quick-entry list must reload.
 * The parameter 自动填充的客户资料来源 picks the customer record or the latest bill as the source. 销售单列取数来自
 * decides the reload. In the result, an empty optional leaves a field as it is, while an empty
 * string clears it.
 */
#include "bills/customerfill.h"
#include "core/queryhelpers.h"
#include "core/systemparameters.h"
#include "testkit/testkit.h"

namespace {

// The apostrophe in this customer name tests quoting in the lookups.
const QString kCustomer = QStringLiteral("O'Neil 五金");

// Brace initialisation fills the fields in this order: address, phone, fax, linker, linker phone,
// payment style, salesperson, code.
struct Contact
{
    QString address, phone, fax, linker, linkerPhone, payStyle, salesperson, code;
};

// Writes two lines per bill with the same header values, so a bill must not be counted twice. The
// bill number is XS followed by the id, and an omitted delivery address is stored as a null
// QString.
void insertBill(Database &db, int interId, const QString &customer, const Contact &c, const QString &deliveryAddress = QString())
{
    for (int entry = 1; entry <= 2; ++entry)
        InsertRow(db, "cqsalebill",
                  {{"FInterID", interId}, {"FEntryID", entry}, {"ftype", 1}, {"fbillno", QString("XS%1").arg(interId)}, {"fcs", customer},
                   {"fcsaddress", c.address}, {"fcsphone", c.phone}, {"fcsfax", c.fax}, {"fcslinker", c.linker},
                   {"fcslinkerphone", c.linkerPhone}, {"fpaystyle", c.payStyle}, {"fyewuyuan", c.salesperson},
                   {"fcsbianma", c.code}, {"faddress", deliveryAddress}});
}

} // namespace

class CustomerFillTest : public BackendTest
{
protected:
    // Builds new parameters and a new CustomerFill on each call, so cases share no settings.
    CustomerFillResult fill(const QString &source, const QString &text, const QString &listSource = "1")
    {
        SystemParameters params;
        params.setValue("自动填充的客户资料来源", source);
        params.setValue("销售单列取数来自", listSource);
        return CustomerFill(db(), params).fill(text);
    }

    // A customer class carrying the customer's name, a customer record and two bills of the
    // customer, the later one without a payment style, and a later bill of someone else.
    void recordAndBills()
    {
        // The row with FParentID 0 also bears the customer's name; the lookup must still take the
        // record with code C001, not this one.
        InsertRow(db(), "picuslink", {{"FParentID", 0}, {"FName", kCustomer}, {"fbianma", "CLASS"}, {"faddress", "分类地址"}});
        InsertRow(db(), "picuslink", {{"FParentID", 1}, {"FName", kCustomer}, {"fbianma", "C001"}, {"faddress", "档案地址"},
                                      {"fphone", "档案电话"}, {"ffax", "档案传真"}, {"flinker", "档案联系人"}, {"flinkerphone", "档案手机"}});
        // Bill 2 comes after bill 1 and has no payment style. Bill 3 is another customer's and
        // comes last.
        insertBill(db(), 1, kCustomer, {"旧单地址", "旧电话", "旧传真", "旧联系人", "旧手机", "月结", "张三", "B1"});
        insertBill(db(), 2, kCustomer, {"新单地址", "新电话", "新传真", "新联系人", "新手机", "", "李四", "B2"});
        insertBill(db(), 3, "别家", {"别家地址", "别家电话", "", "", "", "现金", "王五", "X"});
    }
};
VORDEX_INSTANTIATE_BACKENDS(CustomerFillTest);

TEST_P(CustomerFillTest, FillsBySource)
{
    recordAndBills();
    using O = std::optional<QString>;
    const struct
    {
        const char *source;
        O address, phone, fax, linker, linkerPhone, payStyle, salesperson;
        QString code;
    } cases[] = {
        // The record's contact data; payment and salesperson from the latest bill naming one.
        {"客户资料", O("档案地址"), O("档案电话"), O("档案传真"), O("档案联系人"), O("档案手机"), O("月结"), O("李四"), "C001"},
        // Everything from the latest bill, its empty payment style included.
        {"最近单据", O("新单地址"), O("新电话"), O("新传真"), O("新联系人"), O("新手机"), O(""), O("李四"), "B2"},
        {"其它", O(), O(), O(), O(), O(), O(), O(), ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.source);
        // The padded name checks that fill trims the text before matching.
        const CustomerFillResult r = fill(c.source, "  " + kCustomer + " ");
        EXPECT_EQ(r.edcsaddress, c.address);
        EXPECT_EQ(r.edcsphone, c.phone);
        EXPECT_EQ(r.edcsfax, c.fax);
        EXPECT_EQ(r.edcslinker, c.linker);
        EXPECT_EQ(r.edcslinkerphone, c.linkerPhone);
        EXPECT_EQ(r.edpaystyle, c.payStyle);
        EXPECT_EQ(r.edyewuyuan, c.salesperson);
        EXPECT_EQ(r.edcsbianma, c.code);
        EXPECT_EQ(r.customerCode, O("C001"));  // for the bill number, whatever the source
    }
}

TEST_P(CustomerFillTest, UnknownCustomerFillsOnlyWhatTheBillsGive)
{
    // This customer has no record, only one bill.
    insertBill(db(), 1, kCustomer, {"单上地址", "单上电话", "", "单上联系人", "", "月结", "张三", "B1"});

    // The record source, with no record, clears the contact fields, but payment style and
    // salesperson still come from the bill. The code and customerCode are both empty.
    const CustomerFillResult record = fill("客户资料", kCustomer);
    EXPECT_EQ(record.edcsaddress, std::optional<QString>(""));
    EXPECT_EQ(record.edcsphone, std::optional<QString>(""));
    EXPECT_EQ(record.edcslinker, std::optional<QString>(""));
    EXPECT_EQ(record.edpaystyle, std::optional<QString>("月结"));
    EXPECT_EQ(record.edyewuyuan, std::optional<QString>("张三"));
    EXPECT_EQ(record.edcsbianma, "");
    EXPECT_EQ(record.customerCode, std::optional<QString>(""));

    // No bill either: the latest-bill fill empties every field.
    const CustomerFillResult latest = fill("最近单据", "新客户");
    for (const std::optional<QString> &field : {latest.edcsaddress, latest.edcsphone, latest.edcsfax, latest.edcslinker,
                                                latest.edcslinkerphone, latest.edpaystyle, latest.edyewuyuan})
        EXPECT_EQ(field, std::optional<QString>(""));
}

TEST_P(CustomerFillTest, EmptyCustomerOnlyClearsTheCode)
{
    recordAndBills();
    // Blank text clears the code only; every other field stays as it is, no address list is given,
    // and no reload is asked for, even with source 3.
    const CustomerFillResult r = fill("最近单据", "   ", "3");
    EXPECT_EQ(r.edcsbianma, "");
    EXPECT_FALSE(r.edcsaddress || r.edcsphone || r.edcsfax || r.edcslinker || r.edcslinkerphone || r.edpaystyle || r.edyewuyuan);
    EXPECT_FALSE(r.edaddressItems);
    EXPECT_FALSE(r.customerCode);
    EXPECT_FALSE(r.reloadQuickEntryList);
}

TEST_P(CustomerFillTest, QuickEntryListReloadsOnlyForTheCustomersOwnProducts)
{
    for (const char *listSource : {"1", "2", "3"}) {
        SCOPED_TRACE(listSource);
        // Only list source 3 asks for a reload.
        EXPECT_EQ(fill("最近单据", kCustomer, listSource).reloadQuickEntryList, QString(listSource) == "3");
    }
}

TEST_P(CustomerFillTest, ListsTheCustomersEarlierDeliveryAddresses)
{
    // Bill 2's empty address and the other customer's bill must not be listed, and the repeated
    // 一号仓 must appear once.
    insertBill(db(), 1, kCustomer, {}, "一号仓");
    insertBill(db(), 2, kCustomer, {}, "");
    insertBill(db(), 3, kCustomer, {}, "二号仓");
    insertBill(db(), 4, kCustomer, {}, "一号仓");
    insertBill(db(), 5, "别家", {}, "别家仓");
    // This line has no delivery address at all.
    InsertRow(db(), "cqsalebill", {{"FInterID", 6}, {"FEntryID", 1}, {"fcs", kCustomer}});  // no address at all

    EXPECT_EQ(fill("最近单据", kCustomer).edaddressItems, std::optional<QStringList>(QStringList({"一号仓", "二号仓"})));
    // A customer never seen gets an empty address list, not an empty optional.
    EXPECT_EQ(fill("客户资料", "没来过的客户").edaddressItems, std::optional<QStringList>(QStringList()));
}
