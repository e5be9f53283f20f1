/*
 * Checks the query helpers on every backend. NextNumber, SelectValue and the counting functions
 * take table and column names that are checked against the schema catalogue, and values that are
 * bound. LogOperation, SaveUserList and the ini helpers are checked for what they write. The file
 * also covers nested transactions, the binding of null texts and the two text splitters.
 */
#include "core/databaseerror.h"
#include "core/queryhelpers.h"
#include "core/inifile.h"
#include "testkit/testkit.h"

#include <QSqlRecord>

class QueryHelpersTest : public BackendTest {};
VORDEX_INSTANTIATE_BACKENDS(QueryHelpersTest);

// NextNumber takes the maximum of the column under the optional condition and adds one: 41 and 7
// give 42, and the row with 7 alone gives 8. After one insert into cqcolor with a generated key,
// the answer is 2, so that key was 1.
TEST_P(QueryHelpersTest, NextNumberIsMaximumPlusOne)
{
    // Empty table, no match, and NULL-only all give "1".
    EXPECT_EQ(NextNumber(db(), "cqUnit", "FItemID"), "1");
    InsertRow(db(), "cqUnit", {{"FItemID", 41}, {"FName", "箱"}});
    InsertRow(db(), "cqUnit", {{"FItemID", 7}, {"FName", "个"}});
    EXPECT_EQ(NextNumber(db(), "cqUnit", "FItemID"), "42");
    EXPECT_EQ(NextNumber(db(), "cqUnit", "FItemID", Where("FName=?", {"没有"})), "1");
    EXPECT_EQ(NextNumber(db(), "cqUnit", "FItemID", Where("FName=?", {"个"})), "8");
    InsertRow(db(), "cqcolor", {{"FName", "红"}});  // a generated key
    EXPECT_EQ(NextNumber(db(), "cqcolor", "FItemID"), "2");
}

// The maximum over a text column holding abc is not a whole number, so NextNumber throws instead
// of returning a value.
TEST_P(QueryHelpersTest, NextNumberRefusesTextThatIsNoWholeNumber)
{
    InsertRow(db(), "cqUnit", {{"FItemID", 1}, {"FName", "abc"}});
    EXPECT_THROW(NextNumber(db(), "cqUnit", "FName"), DatabaseError);
}

// SelectValue returns the text of the first value, or an empty text both when there is no row and
// when the value is NULL, so the two cases look alike. Aggregates such as max(...) and count(*)
// are accepted as the expression.
TEST_P(QueryHelpersTest, SelectValueAndCounts)
{
    InsertRow(db(), "cqstock", {{"FItemID", 1}, {"FName", "一号仓"}, {"FType", "产品类型"}});
    InsertRow(db(), "cqstock", {{"FItemID", 2}, {"FName", "二号仓"}});  // FType NULL
    InsertRow(db(), "cqstock", {{"FItemID", 3}, {"FName", "三号仓"}, {"FType", "产品类型"}});

    EXPECT_EQ(SelectValue(db(), "cqstock", "FName", Where("FItemID=?", {2})), "二号仓");
    EXPECT_EQ(SelectValue(db(), "cqstock", "FName", Where("FItemID=?", {99})), "");  // no row
    EXPECT_EQ(SelectValue(db(), "cqstock", "FType", Where("FItemID=?", {2})), "");   // NULL
    EXPECT_EQ(SelectValue(db(), "cqstock", "max(FItemID)"), "3");
    EXPECT_EQ(SelectValue(db(), "cqstock", "count(*)"), "3");

    EXPECT_EQ(CountRows(db(), "cqstock", "FType"), 2);  // NULLs are not counted
    EXPECT_EQ(CountRows(db(), "cqstock", "FItemID", Where("FItemID>?", {1})), 2);
    EXPECT_EQ(CountDistinct(db(), "cqstock", "FType"), 2);  // "产品类型" and NULL
}

// Only known tables and bare column names, or the aggregate forms used elsewhere in this file,
// pass. Extra SQL text, arithmetic or other functions throw DatabaseError. InsertRow checks its
// column names the same way.
TEST_P(QueryHelpersTest, IdentifiersAreCheckedAgainstTheSchema)
{
    const struct
    {
        const char *table;
        const char *expression;
    } refused[] = {
        {"nosuchtable", "FName"},
        {"cqUnit", "FNoSuchColumn"},
        {"cqUnit", "FName from cqUnit; drop table cqUnit --"},
        {"cqUnit", "max(FName) + 1"},
        {"cqUnit", "lower(FName)"},
        {"cqUnit where 1=1", "FName"},
    };
    for (const auto &c : refused)
        EXPECT_THROW(SelectValue(db(), c.table, c.expression), DatabaseError) << c.table << " / " << c.expression;
    EXPECT_THROW(InsertRow(db(), "cqUnit", {{"FName) values('x'); --", "y"}}), DatabaseError);
    // A condition must bind its values.
    EXPECT_THROW(SelectValue(db(), "cqUnit", "FName", Where("FName='x'")), DatabaseError);
    // Column names match without regard to case.
    EXPECT_NO_THROW(SelectValue(db(), "CQUNIT", "fname"));
}

// Quotes, a backslash and LIKE wildcards survive as bound values. The LIKE pattern here uses % as
// its own wildcard. LogOperation trims its texts, which leaves this one unchanged, and IniWrite
// keeps it exactly.
TEST_P(QueryHelpersTest, AwkwardTextRoundTripsUntouched)
{
    const QString awkward = QStringLiteral("O'Brien \\ 100% _x_ \"引号\" ；--");
    InsertRow(db(), "cqUnit", {{"FItemID", 1}, {"FName", awkward}});
    EXPECT_EQ(SelectValue(db(), "cqUnit", "FName", Where("FName=?", {awkward})), awkward);
    EXPECT_EQ(CountRows(db(), "cqUnit", "FName", Where("FName like ?", {QStringLiteral("%'Brien%")})), 1);
    EXPECT_EQ(NextNumber(db(), "cqUnit", "FItemID", Where("FName=?", {awkward})), "2");

    LogOperation(db(), awkward, awkward, awkward);
    EXPECT_EQ(SelectValue(db(), "piOperation", "FMemo", Where("FModule=?", {awkward})), awkward.trimmed());

    const QString ini = folder().settingsFile();
    ASSERT_TRUE(IniWrite(ini, "DATA", "USERNAME", awkward));
    EXPECT_EQ(IniRead(ini, "DATA", "USERNAME", ""), awkward);
}

// A null QString is bound as an empty text both through exec() and through prepare() with
// execPrepared(), so two rows match an empty FName. Only the invalid QVariant gives NULL, which
// neither count includes.
TEST_P(QueryHelpersTest, AnUnwrittenTextIsBoundAsAnEmptyText)
{
    db().exec("insert into cqUnit(FItemID, FName) values(?, ?)", {1, QString()});
    QSqlQuery insert = db().prepare("insert into cqUnit(FItemID, FName) values(?, ?)");
    insert.bindValue(0, 2);
    insert.bindValue(1, QString());
    db().execPrepared(insert);
    db().exec("insert into cqUnit(FItemID, FName) values(?, ?)", {3, QVariant()});  // a real NULL stays NULL
    EXPECT_EQ(CountRows(db(), "cqUnit", "FItemID", Where("FName=?", {QString()})), 2);
    EXPECT_EQ(CountRows(db(), "cqUnit", "FName"), 2);
}

// Each text is trimmed of blanks and tabs. The user name comes from the current login, here the
// administrator, as the test makes no other login.
TEST_P(QueryHelpersTest, LogOperationTrimsAndStampsTheRow)
{
    LogOperation(db(), "  送货单 ", " 保存\t", "  XS0001  ");
    QSqlQuery q = db().exec("select FUserName, FModule, FFunction, FMemo, FTime from piOperation");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "系统管理员");
    EXPECT_EQ(q.value(1).toString(), "送货单");
    EXPECT_EQ(q.value(2).toString(), "保存");
    EXPECT_EQ(q.value(3).toString(), "XS0001");
    EXPECT_EQ(q.value(4).toString().size(), 19) << q.value(4).toString().toStdString();  // yyyy-MM-dd HH:mm:ss
    EXPECT_FALSE(q.next());
}

// Only rows with FValid 1 are listed, joined by commas in the order they were added, after the
// seeded administrator.
TEST_P(QueryHelpersTest, SaveUserListWritesValidUsersInOrder)
{
    InsertRow(db(), "cq_user", {{"FUserName", "张三"}, {"FValid", 1}, {"FIfAdmin", 0}});
    InsertRow(db(), "cq_user", {{"FUserName", "停用"}, {"FValid", 0}, {"FIfAdmin", 0}});
    InsertRow(db(), "cq_user", {{"FUserName", "李四"}, {"FValid", 1}, {"FIfAdmin", 0}});
    SaveUserList(db(), folder().settingsFile());
    EXPECT_EQ(IniRead(folder().settingsFile(), "SYSTEM", "USERLIST", ""), "系统管理员,张三,李四");
}

// The inner transaction() call joins the outer one instead of committing on its own. When the bad
// column throws, both inserted rows roll back and no transaction stays open. A later transaction
// on the same connection then commits normally.
TEST_P(QueryHelpersTest, TransactionRollsBackEverythingOnError)
{
    EXPECT_THROW(db().transaction([&] {
        InsertRow(db(), "cqUnit", {{"FItemID", 1}, {"FName", "箱"}});
        db().transaction([&] { InsertRow(db(), "cqUnit", {{"FItemID", 2}, {"FName", "个"}}); });
        InsertRow(db(), "cqUnit", {{"FNoSuchColumn", 3}});
    }), DatabaseError);
    EXPECT_EQ(CountRows(db(), "cqUnit", "FItemID"), 0);
    EXPECT_FALSE(db().inTransaction());

    db().transaction([&] { InsertRow(db(), "cqUnit", {{"FItemID", 1}, {"FName", "箱"}}); });
    EXPECT_EQ(CountRows(db(), "cqUnit", "FItemID"), 1);
}

// The table is empty; the names come from the query's record and are lowered before comparing, so
// the letter case the backend reports does not matter.
TEST_P(QueryHelpersTest, FieldNameListJoinsNamesInOrder)
{
    QSqlQuery q = db().exec("select FItemID, FName from cqUnit");
    EXPECT_EQ(FieldNameList(q.record()).toLower(), "fitemid,fname");
}

// SplitText keeps empty pieces at the start and in the middle, and keeps blanks inside pieces. It
// drops the empty piece after a final separator, so an empty text gives no pieces at all.
TEST(SplitText, Cases)
{
    const struct
    {
        QString text;
        QChar separator;
        QStringList pieces;
    } cases[] = {
        {"a,b,", ',', {"a", "b"}},
        {"", ',', {}},
        {"a,,b", ',', {"a", "", "b"}},
        {",a", ',', {"", "a"}},
        {" a , b", ',', {" a ", " b"}},
        {"系统管理员,张三", ',', {"系统管理员", "张三"}},
        {"abc", ',', {"abc"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SplitText(c.text, c.separator), c.pieces) << c.text.toStdString();
}

// SplitWords treats a run of blanks as one separator. Leading blanks give one empty first word, a
// trailing blank adds nothing, and an empty text still gives one empty word.
TEST(SplitWords, Cases)
{
    const struct
    {
        QString text;
        QStringList words;
    } cases[] = {
        {"  a   b", {"", "a", "b"}},
        {"a", {"a"}},
        {"", {""}},
        {"螺丝 M6", {"螺丝", "M6"}},
        {"a b ", {"a", "b"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SplitWords(c.text), c.words) << c.text.toStdString();
}
