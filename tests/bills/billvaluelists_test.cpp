/*
 * Checks the value lists that BillValueLists offers while a bill is edited: distinct header
 * values, quick-entry items and combo items for line fields. The lists helper builds a new
 * BillValueLists for each call from the source parameter and the remarks parameter. line appends a
 * one-line bill under the given customer. By the cases, source 1 reads product records, 2 reads
 * every earlier bill line, 3 reads only lines whose customer matches, and 4 gives no items.
 */
#include "bills/billvaluelists.h"
#include "core/queryhelpers.h"
#include "core/systemparameters.h"
#include "testkit/testkit.h"

namespace {

// The apostrophe and non-ASCII text in this customer name test that queries quote it.
const QString kCustomer = QStringLiteral("O'Neil 五金");

// Joins the six fields of each item with bars so whole lists compare as strings; an empty field
// shows as nothing between two bars.
QStringList names(const QList<QuickEntryItem> &items)
{
    QStringList out;
    for (const QuickEntryItem &i : items)
        out.append(i.FMODELID + "|" + i.FBIANMA + "|" + i.FXINGHAOPYM + "|" + i.FNAME + "|" + i.FXINGHAO + "|" + i.FGUIGE);
    return out;
}

} // namespace

class BillValueListsTest : public BackendTest
{
protected:
    // Remarks default to 1, the setting under which remembered remarks are listed.
    BillValueLists lists(const QString &source, const QString &rememberRemarks = "1")
    {
        m_params.setValue("销售单列取数来自", source);
        m_params.setValue("记忆送货单中的备注", rememberRemarks);
        return BillValueLists(db(), m_params);
    }

    // Gives each line its own FInterID; FEntryID stays 1, so every call is a bill of one line.
    int m_line = 0;
    void line(const QString &customer, const QVariantMap &values)
    {
        QVariantMap row = values;
        ++m_line;
        row.insert("FInterID", m_line);
        row.insert("FEntryID", 1);
        row.insert("fcs", customer);
        InsertRow(db(), "cqsalebill", row);
    }

    // Products on record, and bills of two customers naming products of their own.
    void productsAndBills()
    {
        // Products 7 and 8 differ only in spec. Product 9's spec differs from the one on the bill
        // of 李记, which shows whether an item came from products or from bills.
        InsertRow(db(), "cqproduct", {{"FModelID", 7}, {"FBianma", "P7"}, {"FXINGHAOPYM", "LS"}, {"FName", "五金件"},
                                      {"FXinghao", "M6 螺丝"}, {"FGuige", "6*20"}});
        InsertRow(db(), "cqproduct", {{"FModelID", 8}, {"FBianma", "P8"}, {"FXINGHAOPYM", "LS"}, {"FName", "五金件"},
                                      {"FXinghao", "M6 螺丝"}, {"FGuige", "6*30"}});
        InsertRow(db(), "cqproduct", {{"FModelID", 9}, {"FBianma", "P9"}, {"FXINGHAOPYM", "BS"}, {"FName", "O'Neil 工具"},
                                      {"FXinghao", "O'Neil 扳手"}, {"FGuige", "10寸"}});
        for (int i = 0; i < 2; ++i)  // the same line twice lists once
            line(kCustomer, {{"FBIANMA", "P7"}, {"FXINGHAOPYM", "LS"}, {"fname", "五金件"}, {"fxinghao", "M6 螺丝"}, {"fguige", "6*20"}});
        // A line with an empty code and an empty spec checks that empty fields are carried into
        // items.
        line(kCustomer, {{"FBIANMA", ""}, {"FXINGHAOPYM", "DP"}, {"fname", "散件"}, {"fxinghao", "垫片"}, {"fguige", ""}});
        line("李记", {{"FBIANMA", "P9"}, {"FXINGHAOPYM", "BS"}, {"fname", "O'Neil 工具"}, {"fxinghao", "O'Neil 扳手"}, {"fguige", "12寸"}});
    }

    SystemParameters m_params;
};
VORDEX_INSTANTIATE_BACKENDS(BillValueListsTest);

TEST_P(BillValueListsTest, HeaderListsHoldDistinctNonEmptyValues)
{
    // Each header column is paired with its HeaderLists member through a pointer to member, so one
    // loop checks every list.
    const struct
    {
        const char *column;
        QStringList HeaderLists::*list;
    } cases[] = {
        {"fyewuyuan", &HeaderLists::salespeople},
        {"fpaystyle", &HeaderLists::paymentStyles},
        {"fsiji", &HeaderLists::drivers},
        {"fchepai", &HeaderLists::plates},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.column);
        // The table is emptied per case, so only the column under test holds values.
        db().exec("delete from cqsalebill");
        // Duplicates, the empty string and the NULL line must all drop out, leaving two distinct
        // values with the ASCII one first.
        for (const char *value : {"张三", "", "O'Neil", "张三"})
            line("客户", {{c.column, QString::fromUtf8(value)}});
        line("客户", {});  // NULL
        const HeaderLists all = lists("1").headerLists();
        EXPECT_EQ(all.*c.list, QStringList({"O'Neil", "张三"}));
        for (const auto &other : cases)  // the other lists see none of these values
            if (other.list != c.list)
                EXPECT_EQ(all.*other.list, QStringList()) << other.column;
    }
}

TEST_P(BillValueListsTest, QuickEntryItemsBySource)
{
    productsAndBills();
    const struct
    {
        const char *source;
        QString customer;
        QStringList items;
    } cases[] = {
        {"1", "", {"9|P9|BS|O'Neil 工具|O'Neil 扳手|10寸", "7|P7|LS|五金件|M6 螺丝|6*20", "8|P8|LS|五金件|M6 螺丝|6*30"}},
        {"2", "", {"|P9|BS|O'Neil 工具|O'Neil 扳手|12寸", "||DP|散件|垫片|", "|P7|LS|五金件|M6 螺丝|6*20"}},
        {"3", kCustomer, {"||DP|散件|垫片|", "|P7|LS|五金件|M6 螺丝|6*20"}},
        {"3", "o'neil", {"||DP|散件|垫片|", "|P7|LS|五金件|M6 螺丝|6*20"}},  // ASCII letters in any case
        {"3", "李", {"|P9|BS|O'Neil 工具|O'Neil 扳手|12寸"}},
        // An empty customer field matches every customer's bills.
        {"3", "", {"|P9|BS|O'Neil 工具|O'Neil 扳手|12寸", "||DP|散件|垫片|", "|P7|LS|五金件|M6 螺丝|6*20"}},
        {"4", "", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.source) + " " + c.customer.toStdString());
        EXPECT_EQ(names(lists(c.source).quickEntryItems(c.customer)), c.items);
    }
}

TEST_P(BillValueListsTest, CustomerTextIsMatchedLiterally)
{
    // The customer names hold % and _ and a backslash. The customer text must match these as plain
    // characters, so 100% must not find 100五金 and A_B must not find AXB.
    line("100%五金", {{"fname", "甲"}});
    line("100五金", {{"fname", "乙"}});
    line("A_B 商行", {{"fname", "丙"}});
    line("AXB 商行", {{"fname", "丁"}});
    line("C:\\D 商行", {{"fname", "戊"}});
    const BillValueLists byCustomer = lists("3");
    EXPECT_EQ(byCustomer.productDescriptions("100%"), QStringList({"甲"}));
    EXPECT_EQ(byCustomer.productDescriptions("A_B"), QStringList({"丙"}));
    EXPECT_EQ(byCustomer.productDescriptions("C:\\D"), QStringList({"戊"}));
    // An empty customer matches every line, and each description is listed once.
    EXPECT_EQ(byCustomer.productDescriptions(""), QStringList({"丁", "丙", "乙", "戊", "甲"}));
}

TEST_P(BillValueListsTest, LineComboListsByFieldAndSource)
{
    productsAndBills();
    // Units are inserted out of id order.
    const std::pair<int, const char *> units[] = {{3, "箱"}, {1, "个"}, {2, "O'Neil 包"}};
    for (const auto &[id, name] : units)
        InsertRow(db(), "cqUnit", {{"FItemID", id}, {"FName", QString::fromUtf8(name)}});
    InsertRow(db(), "cqcolor", {{"FItemID", 2}, {"FName", "红"}});
    InsertRow(db(), "cqcolor", {{"FItemID", 1}, {"FName", "蓝"}});
    InsertRow(db(), "cqpack", {{"FItemID", 1}, {"FName", "纸箱"}});
    line("别家", {{"fcompany", "甲厂"}, {"fdescription2", "加急"}});
    line("别家", {{"fcompany", "甲厂"}, {"fdescription2", "O'Neil 自提"}});

    using L = std::optional<QStringList>;
    // By the cases, the field name matches in any case, and with source 2 an empty name is kept as
    // an item. description filters models by a trimmed part of the text in any ASCII case.
    // productName narrows specs the same way. Units, colours and packs come from their own tables
    // whatever the source.
    const struct
    {
        const char *source;
        const char *editor;
        const char *field;
        QString description, productName, customer;
        L items;
    } cases[] = {
        {"1", "edComboEdit", "FNAME", "", "", "", L(QStringList{"O'Neil 工具", "五金件"})},
        {"2", "edComboEdit", "fname", "", "", "", L(QStringList{"", "O'Neil 工具", "五金件", "散件"})},
        {"3", "edComboEdit", "FNAME", "", "", kCustomer, L(QStringList{"五金件", "散件"})},
        {"1", "edComboEdit", "FXINGHAO", " o'neil ", "", "", L(QStringList{"O'Neil 扳手"})},
        {"1", "edComboEdit", "FXINGHAO", "", "", "", L(QStringList{"M6 螺丝", "O'Neil 扳手"})},
        {"2", "edComboEdit", "FXINGHAO", "五金", "", "", L(QStringList{"M6 螺丝"})},
        {"3", "edComboEdit", "FXINGHAO", "", "", "李记", L(QStringList{"O'Neil 扳手"})},
        {"3", "edComboEdit", "FXINGHAO", "工具", "", kCustomer, L(QStringList())},
        {"1", "edComboEdit", "FGUIGE", "", "m6 螺丝", "", L(QStringList{"6*20", "6*30"})},
        {"2", "edComboEdit", "FGUIGE", "", "O'Neil 扳手", "", L(QStringList{"12寸"})},
        {"3", "edComboEdit", "FGUIGE", "", "", kCustomer, L(QStringList{"", "6*20"})},
        {"3", "edComboEdit", "FGUIGE", "", "O'Neil 扳手", kCustomer, L(QStringList())},
        {"1", "edComboEdit", "FUNIT", "", "", "", L(QStringList{"个", "O'Neil 包", "箱"})},
        {"3", "edComboEdit", "FUNIT2", "", "", "", L(QStringList{"个", "O'Neil 包", "箱"})},
        {"1", "edComboEdit", "FCOLOR", "", "", "", L(QStringList{"蓝", "红"})},
        {"1", "edComboEdit", "FPACK", "", "", "", L(QStringList{"纸箱"})},
        {"1", "edComboEdit", "FCOMPANY", "", "", "", L(QStringList{"", "甲厂"})},
        {"1", "edComboEdit", "FBIANMA", "", "", "", L(QStringList())},
        {"1", "", "FDESCRIPTION2", "", "", "", L(QStringList{"", "O'Neil 自提", "加急"})},
        {"1", "edFloat", "FQTY", "", "", "", std::nullopt},
        {"1", "edEditBtn", "FBIANMA", "", "", "", std::nullopt},
        {"1", "", "FXINGHAOPYM", "", "", "", std::nullopt},
    };
    // Fields under edFloat or edEditBtn, and FXINGHAOPYM with no editor, get no list. FBIANMA
    // under edComboEdit gets an empty one. With no editor, remarks in FDESCRIPTION2 are still
    // listed.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.source) + " " + c.editor + " " + c.field + " " + c.description.toStdString() + " "
                     + c.productName.toStdString() + " " + c.customer.toStdString());
        EXPECT_EQ(lists(c.source).lineComboItems(c.editor, c.field, c.description, c.productName, c.customer), c.items);
    }
    // Remarks are remembered only when the parameter says so.
    EXPECT_EQ(lists("1", "0").lineComboItems("", "FDESCRIPTION2", "", "", ""), std::nullopt);
}
