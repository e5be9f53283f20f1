/*
 * Tests ProductEditing check and save. check(record, id, rule, accepted) runs its checks in a
 * fixed order and stops at the first problem, giving Refused, Ask or Passed with the field and
 * message. Rule "1" refuses a repeated name+guige, "2" asks, and "0" passes it; accepted true
 * stands for a yes to that question. save checks again at write time and returns a SaveResult with
 * the id. SetUp stores product 1 as "ABC"/"10" with barcode 6901 and code P-1 for the repeat
 * cases.
 */
#include "masterdata/productediting.h"

#include "masterdatafixture.h"

#include <tuple>

namespace {

MasterRecord productRecord(const QString &name, const QString &guige, const MasterRecord &more = {})
{
    // Unit 个 is filled in because a missing unit is refused.
    MasterRecord record = {{"FXinghao", name}, {"FGuige", guige}, {"FUnit", "个"}};
    record.insert(more);
    return record;
}

} // namespace

class ProductEditingTest : public MasterDataTest
{
protected:
    void SetUp() override
    {
        MasterDataTest::SetUp();
        // A skipped backend has no database, so nothing is inserted.
        if (IsSkipped())
            return;
        addProduct(1, 1, "ABC", "10", {{"ftiaoma", "6901"}, {"FBianma", "P-1"}});
    }
    // Takes the record by value: check writes into the record it gets (an empty FJIANQTY becomes
    // "0"), and the caller's copy stays unchanged.
    SaveCheck check(MasterRecord record, qint64 id = 0, const QString &rule = "1", bool accepted = false)
    {
        return editing().check(record, id, rule, accepted);
    }
    ProductEditing editing() { return ProductEditing(db()); }
};
VORDEX_INSTANTIATE_BACKENDS(ProductEditingTest);

TEST_P(ProductEditingTest, ChecksInTheirOrder)
{
    struct Case {
        MasterRecord record;
        QString field;
        QString message;
    };
    // Each record fails at exactly one step, listed in check order: name or guige, unit, then
    // numbers, lengths, barcode and code. Case three has a bad weight and a bad factory price, and
    // weight is reported. Limits differ by field: prices must stay under 1e9 and weight under
    // 1e12. Comma decimals, inf, nan, hex and overflowing text are refused.
    const QList<Case> cases = {
        {{{"FUnit", "个"}}, "FXinghao", "【产品名称】和 【规格】必须录入一个！"},
        {{{"FXinghao", "新品"}, {"FWeight", "x"}}, "FUnit", "必须输入【单位】！"},
        {productRecord("新品", "", {{"FWeight", "1.5kg"}, {"FFactoryPrice", "x"}}), "FWeight", "【重量】输入错误！"},
        {productRecord("新品", "", {{"FJIANQTY", "十"}}), "FJIANQTY", "【件数】输入错误！"},
        {productRecord("新品", "", {{"FSalePrice3", "3元"}}), "FSalePrice3", "【销售价3】输入错误！"},
        {productRecord("新品", "", {{"FMinStock", "很多"}}), "FMinStock", "【最小库存】输入错误！"},
        {productRecord("新品", "", {{"FCBPrice", "1e9"}}), "FCBPrice", "【成本价】“1e9”超出范围：数值必须小于 1,000,000,000（正负均可）！"},
        {productRecord("新品", "", {{"FWeight", "-1e12"}}), "FWeight", "【重量】“-1e12”超出范围：数值必须小于 1,000,000,000,000（正负均可）！"},
        {productRecord("新品", "", {{"FMaxStock", "1,2a"}}), "FMaxStock", "【最大库存】输入错误！"},
        {productRecord("新品", "", {{"FFactoryPrice", "1,5"}}), "FFactoryPrice", "【厂价】输入错误！"},
        {productRecord("新品", "", {{"FFactoryPrice", "inf"}}), "FFactoryPrice", "【厂价】输入错误！"},
        {productRecord("新品", "", {{"FSalePrice1", "-Infinity"}}), "FSalePrice1", "【销售价1】输入错误！"},
        {productRecord("新品", "", {{"FCBPrice", "nan"}}), "FCBPrice", "【成本价】输入错误！"},
        {productRecord("新品", "", {{"FWeight", "0x10"}}), "FWeight", "【重量】输入错误！"},
        {productRecord("新品", "", {{"FSalePrice2", "1e999"}}), "FSalePrice2", "【销售价2】输入错误！"},
        {productRecord(QString(256, QLatin1Char('W')), ""), "FXinghao", "【产品名称】最多只能输入 255 个字符，现在有 256 个，请缩短！"},
        {productRecord("新品", "", {{"FMemo3", QString(2001, QLatin1Char('m'))}}), "FMemo3", "【备注3】最多只能输入 2000 个字符，现在有 2001 个，请缩短！"},
        {productRecord("新品", "", {{"ftiaoma", "6901"}}), "ftiaoma", "【条形码】已经使用，系统不允许有重复的条形码存在，请重新输入！"},
        {productRecord("新品", "", {{"FBianma", "P-1"}}), "FBianma", "【产品编码】已经使用，请重新输入！"},
    };
    for (const Case &c : cases) {
        const SaveCheck result = check(c.record);
        EXPECT_EQ(result.outcome, SaveCheck::Refused) << c.message.toStdString();
        EXPECT_EQ(result.field, c.field) << c.message.toStdString();
        EXPECT_EQ(result.message, c.message) << c.field.toStdString();
    }
    // Numbers with thousands separators pass; an empty package quantity becomes 0.
    MasterRecord fine = productRecord(QString(255, QLatin1Char('W')), "", {{"FFactoryPrice", "1,234.5"}, {"ftiaoma", "6901x"}, {"FBianma", "p-1"},
                                                                         {"FMemo3", QString(2000, QLatin1Char('m'))}});
    EXPECT_EQ(editing().check(fine, 0, "1", false).outcome, SaveCheck::Passed);
    // check wrote "0" for the missing package quantity into fine itself.
    EXPECT_EQ(fine.value("FJIANQTY"), "0");
}

TEST_P(ProductEditingTest, NameAndGuigeAreComparedEachOnItsOwn)
{
    struct Case {
        const char *rule;
        MasterRecord record;
        SaveCheck::Outcome outcome;
    };
    // Name and guige are compared each on its own, ignoring case: "AB"+"C10" is no repeat of
    // "ABC"+"10".
    const QList<Case> cases = {
        {"1", productRecord("abc", "10"), SaveCheck::Refused},
        {"1", productRecord("AB", "C10"), SaveCheck::Passed},
        {"1", productRecord("", "ABC10"), SaveCheck::Passed},
        {"1", productRecord("ABC", "1"), SaveCheck::Passed},
        {"2", productRecord("ABC", "10"), SaveCheck::Ask},
        {"0", productRecord("ABC", "10"), SaveCheck::Passed},
    };
    for (const Case &c : cases)
        EXPECT_EQ(check(c.record, 0, c.rule).outcome, c.outcome) << c.rule << " " << c.record.value("FXinghao").toStdString();
    EXPECT_EQ(check(productRecord("Abc", "10"), 0, "1").message,
              "【产品名称+规格】已经使用，系统不允许有重复的产品名称+规格存在，请重新输入！");
    EXPECT_EQ(check(productRecord("Abc", "10"), 0, "2").message, "【产品名称+规格】已经使用，是否继续保存？");
    // Yes to the question: the next checks still run.
    EXPECT_EQ(check(productRecord("Abc", "10"), 0, "2", true).outcome, SaveCheck::Passed);
    // After a yes, the code check still runs and refuses P-1.
    EXPECT_EQ(check(productRecord("Abc", "10", {{"FBianma", "P-1"}}), 0, "2", true).field, "FBianma");
}

// "AB"+"C10" imported next to "ABC"+"10": either can still be edited and saved.
TEST_P(ProductEditingTest, AProductBesideOneWithTheSameJoinedTextSaves)
{
    // Product 2 joins to the same text as product 1, "ABC10".
    addProduct(2, 1, "AB", "C10");
    for (const auto &[id, name, guige] : {std::tuple<qint64, const char *, const char *>{1, "ABC", "10"}, {2, "AB", "C10"}}) {
        // Arguments are record, edited id, class, repeat rule and the answer to the repeat
        // question.
        const SaveResult saved = editing().save(productRecord(name, guige, {{"FName", "改过"}}), id, 1, "1", false);
        EXPECT_TRUE(saved.saved()) << name << ": " << saved.check.message.toStdString();
        EXPECT_EQ(SelectValue(db(), "cqproduct", "FName", Where("FModelID=?", {id})), "改过") << name;
    }
}

TEST_P(ProductEditingTest, EditingAProductDoesNotCollideWithItself)
{
    const MasterRecord own = productRecord("ABC", "10", {{"ftiaoma", "6901"}, {"FBianma", "P-1"}});
    // The product's own id is left out of every repeat lookup.
    EXPECT_EQ(check(own, 1, "1").outcome, SaveCheck::Passed);
    addProduct(2, 1, "角钢", "", {{"ftiaoma", "7000"}});
    // Product 1's barcode is refused when editing product 2.
    EXPECT_EQ(check(productRecord("角钢", "", {{"ftiaoma", "6901"}}), 2).field, "ftiaoma");
}

TEST_P(ProductEditingTest, SavingANewProductAndChangingIt)
{
    addProduct(9, 3, "别类", "", {{"FIndex", 40}});
    addProduct(5, 1, "同类", "", {{"FIndex", 6}});
    MasterRecord record = productRecord("不锈钢螺丝", "M6", {{"FMinStock", "0"}, {"FMaxStock", ""}, {"FFactoryPrice", "0.5"},
                                                           {"FMemo20", "O'Brien"}, {"FLinkProperty2", "红"}});
    // The key is one past the largest FModelID: 9 gives 10.
    const qint64 id = editing().save(record, 0, 1, "1", false).id;
    EXPECT_EQ(id, 10);
    // Only siblings in class 1 count: product 5's FIndex 6 gives 7, and product 9 in class 3 is
    // ignored.
    EXPECT_EQ(product(id, "FIndex"), "7");
    EXPECT_EQ(product(id, "FClassID"), "1");
    EXPECT_EQ(product(id, "FHide"), "0");
    // An empty maximum stock is also stored as -1.
    EXPECT_EQ(product(id, "FMinStock").toDouble(), -1) << "a minimum stock of 0 is stored as no limit";
    EXPECT_EQ(product(id, "FMaxStock").toDouble(), -1);
    EXPECT_EQ(product(id, "FJIANQTY").toDouble(), 0);
    EXPECT_EQ(product(id, "FFactoryPrice").toDouble(), 0.5);
    EXPECT_EQ(product(id, "FSalePrice1"), "") << "an empty price is no price";
    EXPECT_EQ(product(id, "FXINGHAOPYM"), "BXGLS");
    EXPECT_EQ(editing().load(id).value("FMemo20"), "O'Brien");

    // A change keeps class, order and picture.
    db().exec("update cqproduct set FPhoto=? where FModelID=?", {QByteArray("jpeg"), id});
    record.insert("FXinghao", "镀锌螺丝");
    record.insert("FMinStock", "5");
    // Editing passes class 3, yet the product stays in class 1, unlike a customer.
    EXPECT_EQ(editing().save(record, id, 3, "1", false).id, id);
    EXPECT_EQ(product(id, "FClassID"), "1");
    EXPECT_EQ(product(id, "FIndex"), "7");
    EXPECT_EQ(product(id, "FMinStock").toDouble(), 5);
    EXPECT_EQ(product(id, "FXINGHAOPYM"), "DXLS");
    EXPECT_EQ(db().exec("select FPhoto from cqproduct where FModelID=?", {id}).next(), true);
    // Saving the record did not overwrite the stored picture.
    EXPECT_EQ(SelectValue(db(), "cqproduct", "FPhoto", Where("FModelID=?", {id})), "jpeg");
}

TEST_P(ProductEditingTest, ARepeatStoredBetweenCheckAndSaveIsRefusedAtSave)
{
    // The editor checked the product; before it saved, another user stored a product with
    // the same name+guige, barcode or code.
    struct Case {
        const char *rule;
        bool accepted;          // the user said yes to the repeat question
        MasterRecord stored;    // what the other user stored meanwhile
        SaveCheck::Outcome outcome;
        QString field;
        QString message;
    };
    const QString typedName = "新品";
    const QList<Case> cases = {
        {"1", false, {{"FXinghao", "新品"}}, SaveCheck::Refused, "FXinghao",
         "【产品名称+规格】已经使用，系统不允许有重复的产品名称+规格存在，请重新输入！"},
        {"2", false, {{"FXinghao", "新品"}}, SaveCheck::Ask, "FXinghao", "【产品名称+规格】已经使用，是否继续保存？"},
        {"0", false, {{"ftiaoma", "6902"}}, SaveCheck::Refused, "ftiaoma",
         "【条形码】已经使用，系统不允许有重复的条形码存在，请重新输入！"},
        {"2", true, {{"FBianma", "P-2"}}, SaveCheck::Refused, "FBianma", "【产品编码】已经使用，请重新输入！"},
    };
    // Each conflict is tried for a new product (id 0) and for an edit of product 1.
    for (qint64 editedId : {qint64(0), qint64(1)}) {
        for (const Case &c : cases) {
            const MasterRecord typed = productRecord(typedName, "", {{"ftiaoma", "6902"}, {"FBianma", "P-2"}});
            // The check passes because the conflicting row is not there yet.
            ASSERT_EQ(check(typed, editedId, c.rule, c.accepted).outcome, SaveCheck::Passed) << c.message.toStdString();
            MasterRecord stored = {{"FXinghao", ""}, {"FGuige", ""}};
            stored.insert(c.stored);
            // Product 50 carries only the conflicting values; unset name and guige are empty.
            addProduct(50, 2, stored.value("FXinghao"), stored.value("FGuige"),
                       {{"ftiaoma", stored.value("ftiaoma")}, {"FBianma", stored.value("FBianma")}});

            const SaveResult result = editing().save(typed, editedId, 1, c.rule, c.accepted);
            EXPECT_FALSE(result.saved()) << c.message.toStdString();
            EXPECT_EQ(result.check.outcome, c.outcome) << c.message.toStdString();
            EXPECT_EQ(result.check.field, c.field) << c.message.toStdString();
            EXPECT_EQ(result.check.message, c.message) << editedId;
            EXPECT_EQ(result.id, 0);
            // No row other than 50 carries the typed name.
            EXPECT_EQ(CountRows(db(), "cqproduct", "FModelID", Where("FXinghao=? and FModelID<>?", {typedName, 50})), 0) << "nothing written";
            EXPECT_EQ(product(1, "FXinghao"), "ABC") << "the edited product is unchanged";
            // Removes product 50 so the next case starts from SetUp's data.
            db().exec("delete from cqproduct where FModelID=?", {50});
        }
    }
    // Rule "2" answered yes: a repeated name+guige stored meanwhile is saved.
    addProduct(50, 2, "新品", "");
    // With rule "2" and a yes, a name+guige stored meanwhile no longer stops the save.
    const SaveResult accepted = editing().save(productRecord(typedName, ""), 0, 1, "2", true);
    EXPECT_TRUE(accepted.saved());
    EXPECT_EQ(product(accepted.id, "FXinghao"), typedName);
}

TEST_P(ProductEditingTest, LinkAndMemoLabelsComeFromTheGridSettings)
{
    db().exec("update picxGridsetting set fshowname=? where ftablename='cqproduct' and ffieldname=?", {"颜色", "FLinkProperty1"});
    // A show name of only blanks does not relabel the field.
    db().exec("update picxGridsetting set fshowname=? where ftablename='cqproduct' and ffieldname=?", {"  ", "FMemo2"});
    const QHash<QString, QString> labels = editing().configuredLabels();
    EXPECT_EQ(labels.value("FLinkProperty1"), "颜色");
    EXPECT_EQ(labels.value("FMemo1"), "备注1");
    EXPECT_FALSE(labels.contains("FMemo2")) << "an empty show name keeps the label";
    EXPECT_FALSE(labels.contains("FXinghao")) << "only link and memo fields are relabelled";
}
