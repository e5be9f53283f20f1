/*
 * Tests PrintParameterStore on each backend: the column list that templates draw print parameters
 * from, and the checks and saves behind the parameter dialog. Rows go straight into cqprintpara
 * through the fixture's add helper. Each expectation therefore shows how the store reads raw table
 * contents, not only what it wrote itself.
 */
#include "printingfixture.h"
#include "core/queryhelpers.h"
#include "printing/printparameterstore.h"

class PrintParameterStoreTest : public BackendTest
{
protected:
    // FIndex is set equal to the id, so the order of insertion is also the listing order the
    // expectations assume. A hide of 0, the default, makes a visible parameter.
    void add(int id, const QString &name, const QString &value, int hide = 0)
    {
        InsertRow(db(), "cqprintpara", {{"FItemID", id}, {"FName", name}, {"FValue", value}, {"FHide", hide}, {"FIndex", id}});
    }
};
VORDEX_INSTANTIATE_BACKENDS(PrintParameterStoreTest);

TEST_P(PrintParameterStoreTest, ColumnsStartWithTheBlankOneAndKeepNamesUniqueAndNonEmpty)
{
    PrintParameterStore store(db());
    using Columns = QList<QPair<QString, QString>>;
    // An empty table still yields the built-in blank entry, with an empty value, in first place.
    EXPECT_EQ(store.PrintParameterColumns(), (Columns{{"空白内容", ""}}));

    add(1, "抬头", "岚舟五金\n专业五金批发");
    add(2, "  ", "no name");
    add(3, "抬头", "second of the name");
    add(4, "空白内容", "reserved");
    add(5, "银行'账号", "6222 '; --", 1);
    // Row 2's all-space name, row 3's second use of 抬头 and row 4's reserved name are all dropped,
    // and the first 抬头 is kept. Hidden row 5 still appears, with its quote characters unaltered.
    EXPECT_EQ(store.PrintParameterColumns(),
              (Columns{{"空白内容", ""}, {"抬头", "岚舟五金\n专业五金批发"}, {"银行'账号", "6222 '; --"}}));
}

TEST_P(PrintParameterStoreTest, DialogChecksAndSaves)
{
    PrintParameterStore store(db());
    const struct
    {
        const char *name;
        const char *value;
        const char *refusal;
        bool focusValue;
    } refusals[] = {
        {" ", "x", "必须输入参数名称！", false},
        {"抬头", "  ", "必须输入打印文本！", true},
        {"空白内容", "x", "参数名称【空白内容】为系统内置参数，不能使用，请更改！", false},
    };
    for (const auto &r : refusals) {
        // An id of 0 saves a new parameter. A refusal carries its message and whether the value
        // field, rather than the name field, should take the focus.
        const auto refusal = store.save(0, r.name, r.value);
        ASSERT_TRUE(refusal) << r.name;
        EXPECT_EQ(refusal->message, r.refusal);
        EXPECT_EQ(refusal->focusValue, r.focusValue);
    }
    // A falsy result means the save was accepted. The name and value are trimmed, as list()[0]
    // shows below.
    EXPECT_FALSE(store.save(0, " 抬头 ", " 岚舟五金 "));
    EXPECT_FALSE(store.save(0, "电话", "0755"));
    const auto taken = store.save(0, "抬头", "again");
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->message, "【参数名称】已经使用，请重新输入！");

    const auto names = [&store] {
        QStringList out;
        for (const PrintParameter &p : store.list())
            out.append(p.name);
        return out;
    };
    EXPECT_EQ(names(), (QStringList{"抬头", "电话"}));
    const QList<PrintParameter> list = store.list();
    EXPECT_EQ(list[0].name, "抬头");
    EXPECT_EQ(list[0].value, "岚舟五金");
    EXPECT_FALSE(store.save(list[0].id, "抬头", "新抬头"));  // its own name is no clash
    EXPECT_EQ(store.find(list[0].id)->value, "新抬头");

    add(9, "隐藏", "hidden", 1);
    EXPECT_EQ(names(), (QStringList{"抬头", "电话"}));  // hidden ones are not edited
    store.remove(list[1].id);
    EXPECT_EQ(names(), QStringList{"抬头"});
    using Columns = QList<QPair<QString, QString>>;
    // Unlike list(), PrintParameterColumns includes hidden rows, so 隐藏 appears here although
    // names() left it out.
    EXPECT_EQ(store.PrintParameterColumns(), (Columns{{"空白内容", ""}, {"抬头", "新抬头"}, {"隐藏", "hidden"}}));
}
