/*
 * Tests CustomerEditing check and save: which field a bad record is refused on and with what
 * message, and what save writes for pinyin, order index and class. It also shows that a name or
 * code stored by another user between check and save is caught by save itself. check reports the
 * refused field, empty when the record passes. save returns a SaveResult with the id and the check
 * it ran.
 */
#include "masterdata/customerediting.h"

#include "masterdatafixture.h"

class CustomerEditingTest : public MasterDataTest
{
protected:
    // Builds a fresh CustomerEditing per call, so no state is carried between checks and saves.
    CustomerEditing editing() { return CustomerEditing(db()); }
    QString customer(qint64 id, const QString &column) { return SelectValue(db(), "picuslink", column, Where("FItemID=?", {id})); }
};
VORDEX_INSTANTIATE_BACKENDS(CustomerEditingTest);

TEST_P(CustomerEditingTest, NamesAndCodesAreUniqueAmongCustomersIgnoringCase)
{
    const int cls = customerClass();
    addCustomer(cls, "Acme Trading", {{"fbianma", "c-01"}});
    // other lets the cases test editing an existing customer against its own name and against a
    // different one.
    const qint64 other = editing().save({{"fname", "宏达"}}, 0, cls).id;

    struct Case {
        MasterRecord record;
        qint64 id;
        QString field;
    };
    // Each case gives the record, the id being edited (0 for a new customer) and the expected
    // refused field. Names compare ignoring case, the discount must be a finite number with a dot
    // as decimal mark, names are limited to 255 characters and addresses to 2000.
    const QList<Case> cases = {
        {{{"fname", "  "}}, 0, "fname"},
        {{{"fname", "ACME TRADING"}}, 0, "fname"},
        {{{"fname", "acme trading"}}, other, "fname"},
        {{{"fname", "新客户"}, {"fbianma", "C-01"}}, 0, "fbianma"},
        {{{"fname", "新客户"}, {"fbianma", "C-02"}}, 0, ""},
        {{{"fname", "新客户"}, {"FZHEKOU", "九折"}}, 0, "FZHEKOU"},
        {{{"fname", "新客户"}, {"FZHEKOU", "9.5"}}, 0, ""},
        {{{"fname", "新客户"}, {"FZHEKOU", "9,5"}}, 0, "FZHEKOU"},
        {{{"fname", "新客户"}, {"FZHEKOU", "inf"}}, 0, "FZHEKOU"},
        {{{"fname", "新客户"}, {"faddress", QString(2001, QLatin1Char('a'))}}, 0, "faddress"},
        {{{"fname", QString(256, QLatin1Char('n'))}}, 0, "fname"},
        {{{"fname", "宏达"}}, other, ""},
        // A customer may be named like a class.
        {{{"fname", SelectValue(db(), "picuslink", "FName", Where("FItemID=?", {cls}))}}, 0, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(editing().check(c.record, c.id).field, c.field) << c.record.value("fname").toStdString();
    EXPECT_EQ(editing().check({{"fname", "Acme trading"}}, 0).message,
              "客户名称【Acme trading】已经使用，系统不允许有重复的客户名称存在，请重新输入！");
    EXPECT_EQ(editing().check({{"fname", ""}}, 0).message, "请输入【客户名称】。");
    EXPECT_EQ(editing().check({{"fname", "新客户"}, {"FZHEKOU", "9,5"}}, 0).message, "【客户折扣率】输入错误！");
    EXPECT_EQ(editing().check({{"fname", "新客户"}, {"faddress", QString(2001, QLatin1Char('a'))}}, 0).message,
              "【地址】最多只能输入 2000 个字符，现在有 2001 个，请缩短！");
}

TEST_P(CustomerEditingTest, SavingComputesPinyinAndPutsTheCustomerIntoTheCallersClass)
{
    const int cls = customerClass();
    // A second class row with parent 0 is inserted by hand so the later save can move the customer
    // into it.
    const qint64 second = cls + 100;
    InsertRow(db(), "picuslink", {{"FItemID", second}, {"FParentID", 0}, {"FName", "零售"}, {"FHide", 0}, {"FIndex", 2}});
    // The class's existing customer has FIndex 4, so the new one gets 5.
    addCustomer(cls, "老客户", {{"FIndex", 4}});
    const qint64 id = editing().save({{"fname", "宏达-3号"}, {"FPRICESTYLE", "销售价2"}, {"fmemo", "a'b\nc"}}, 0, cls).id;
    ASSERT_NE(id, 0);
    EXPECT_EQ(customer(id, "FName"), "宏达-3号");
    // FCSPYM takes initials and keeps the hyphen and digit: 宏达-3号 gives HD-3H.
    EXPECT_EQ(customer(id, "FCSPYM"), "HD-3H");
    EXPECT_EQ(customer(id, "FQUANPIN"), "HONGDA3HAO") << "letters and digits kept, the hyphen dropped";
    // No discount was given, and 0 is stored.
    EXPECT_EQ(customer(id, "FZHEKOU").toDouble(), 0);
    EXPECT_EQ(customer(id, "FIndex"), "5");
    EXPECT_EQ(customer(id, "FPRICESTYLE"), "销售价2");
    EXPECT_EQ(customer(id, "fmemo"), "a'b\nc");
    EXPECT_FALSE(customer(id, "fadddate").isEmpty());

    MasterRecord changed = editing().load(id);
    changed.insert("fname", "广州明珠");
    changed.insert("FZHEKOU", "9.5");
    // The existing id comes back; saving with class second moves the customer there and keeps
    // FIndex 5.
    EXPECT_EQ(editing().save(changed, id, second).id, id);
    EXPECT_EQ(customer(id, "FParentID").toLongLong(), second) << "edited from another class, it moves there";
    EXPECT_EQ(customer(id, "FQUANPIN"), "GUANGZHOUMINGZHU");
    EXPECT_EQ(customer(id, "FZHEKOU").toDouble(), 9.5);
    EXPECT_EQ(customer(id, "FIndex"), "5");
}

TEST_P(CustomerEditingTest, ANameOrCodeTakenBetweenCheckAndSaveIsRefusedAtSave)
{
    const int cls = customerClass();
    const qint64 edited = editing().save({{"fname", "老名字"}, {"fbianma", "C-09"}}, 0, cls).id;
    struct Case {
        MasterRecord stored;  // what another user stored meanwhile
        QString field;
        QString message;
    };
    const QList<Case> cases = {
        {{{"fname", "HUADA trading"}}, "fname", "客户名称【Huada Trading】已经使用，系统不允许有重复的客户名称存在，请重新输入！"},
        {{{"fname", "别家"}, {"fbianma", "c-10"}}, "fbianma", "客户编号【C-10】已经使用，系统不允许有重复的客户编号存在，请重新输入！"},
    };
    // Every conflict is tried for a new customer (id 0) and for an edit of edited.
    for (qint64 id : {qint64(0), edited}) {
        for (const Case &c : cases) {
            const MasterRecord typed = {{"fname", "Huada Trading"}, {"fbianma", "C-10"}};
            // The check passes before the conflicting row exists, so only save can notice it.
            ASSERT_EQ(editing().check(typed, id).outcome, SaveCheck::Passed);
            // The stored name differs from the typed one only in case, and the code is lower case.
            addCustomer(cls, c.stored.value("fname"), {{"fbianma", c.stored.value("fbianma")}});

            const SaveResult result = editing().save(typed, id, cls);
            EXPECT_FALSE(result.saved()) << c.message.toStdString();
            EXPECT_EQ(result.check.field, c.field) << id;
            // The message quotes the typed value, not the stored spelling.
            EXPECT_EQ(result.check.message, c.message) << id;
            EXPECT_EQ(result.id, 0);
            EXPECT_EQ(CountRows(db(), "picuslink", "FItemID", Where("FName=?", {"Huada Trading"})), 0) << "nothing written";
            EXPECT_EQ(customer(edited, "FName"), "老名字") << "the edited customer is unchanged";
            // Removes the inserted row so the next case starts from the same data.
            db().exec("delete from picuslink where FName=?", {c.stored.value("fname")});
        }
    }
}
