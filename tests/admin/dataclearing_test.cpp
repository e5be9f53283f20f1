/*
 * Checks that each clearing group of DataClearing deletes the rows of its own tables and no
 * others, and that a group runs as one unit. fill puts at least one row into every table a group
 * can touch. The first test fills, clears one group, then compares every watched table against
 * that group's expected list. The second makes one delete of the product group fail and expects
 * the earlier delete to be undone.
 */
#include "admin/dataclearing.h"
#include "core/databaseerror.h"
#include "core/queryhelpers.h"
#include "testkit/testkit.h"

class DataClearingTest : public BackendTest
{
protected:
    // One row at least in every table a clearing group touches, and a template of another
    // bill type that no group may touch.
    void fill()
    {
        InsertRow(db(), "cqproductclass", {{"FParentID", 1}, {"FName", "五金"}});
        InsertRow(db(), "cqproduct", {{"FClassID", 1}, {"FXinghao", "螺丝"}});
        InsertRow(db(), "picuslink", {{"FParentID", 1}, {"FName", "客户甲"}});
        InsertRow(db(), "piperlink", {{"FParentID", 1}, {"FName", "张三"}});
        for (const char *table : {"cqsalebill", "cqsalequote", "cqorderbill"})
            InsertRow(db(), table, {{"FInterID", ++m_round}, {"FEntryID", 1}, {"fbillno", "XS0001"}});
        InsertRow(db(), "cq_doc_template", {{"FName", QString("送货单%1").arg(m_round)}, {"FGongneng", 103}});
        InsertRow(db(), "cq_doc_template", {{"FName", QString("报价单%1").arg(m_round)}, {"FGongneng", 104}});
        LogOperation(db(), "测试", "进入功能");
    }
    bool isEmpty(const QString &table, const Where &where = {}) { return CountRows(db(), table, "*", where) == 0; }

private:
    int m_round = 0;
};
VORDEX_INSTANTIATE_BACKENDS(DataClearingTest);

TEST_P(DataClearingTest, EachGroupEmptiesExactlyItsTables)
{
    // Only FGongneng 103 rows belong to the template group; the 104 row that fill adds must
    // survive every group, and is checked separately below.
    const Where deliveryNoteTemplates("FGongneng=?", {103});
    const struct
    {
        const char *group;
        QStringList emptied;
    } cases[] = {
        {"products", {"cqproduct", "cqproductclass"}},
        {"customers", {"picuslink"}},
        {"employees", {"piperlink"}},
        {"bills", {"cqsalebill", "cqsalequote", "cqorderbill"}},
        {"templates", {"cq_doc_template 103"}},
        {"log", {"piOperation"}},
    };
    const QStringList watched = {"cqproduct", "cqproductclass", "picuslink", "piperlink", "cqsalebill",
                                 "cqsalequote", "cqorderbill", "cq_doc_template 103", "piOperation"};
    for (const auto &c : cases) {
        const DataClearing::GroupInfo *group = DataClearing::find(c.group);
        ASSERT_TRUE(group) << c.group;
        fill();
        DataClearing::clear(db(), group->group);
        for (const QString &table : watched) {
            // "cq_doc_template 103" is not a table but a label in watched for the 103 rows alone,
            // so it is counted through the filter while every other entry counts all rows.
            const bool empty = table == "cq_doc_template 103" ? isEmpty("cq_doc_template", deliveryNoteTemplates) : isEmpty(table);
            EXPECT_EQ(empty, c.emptied.contains(table)) << c.group << ": " << table.toStdString();
        }
        EXPECT_FALSE(isEmpty("cq_doc_template", Where("FGongneng=?", {104}))) << c.group;
        // fill puts no rows into cq_user or pisysparameter, yet they are expected to hold rows,
        // and no group may empty them.
        EXPECT_FALSE(isEmpty("cq_user")) << c.group;
        EXPECT_FALSE(isEmpty("pisysparameter")) << c.group;
    }
}

TEST_P(DataClearingTest, AFailingStatementUndoesTheWholeGroup)
{
    fill();
    // The second statement of the product group fails: the first must not stay done.
    if (GetParam() == SqlDialect::SQLite) {
        // SQLite aborts the delete through RAISE(ABORT) in the trigger body; PostgreSQL needs a
        // plpgsql function that raises, attached as a row trigger.
        db().exec("CREATE TRIGGER keep_classes BEFORE DELETE ON cqproductclass BEGIN SELECT RAISE(ABORT, 'classes are kept'); END");
    } else {
        db().exec("CREATE FUNCTION keep_classes() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'classes are kept'; END $$");
        db().exec("CREATE TRIGGER keep_classes BEFORE DELETE ON cqproductclass FOR EACH ROW EXECUTE FUNCTION keep_classes()");
    }
    EXPECT_THROW(DataClearing::clear(db(), DataClearing::Products), DatabaseError);
    // cqproduct still holding its row shows that the delete done before the failing one was rolled
    // back, not only that the failing one stopped.
    EXPECT_FALSE(isEmpty("cqproduct"));
    EXPECT_FALSE(isEmpty("cqproductclass"));
}
