/*
 * Checks the schema catalogue, the migrator and the seed rows on every backend. EmptyDatabaseTest
 * overrides migrateOnSetUp to return false, so its tests start at version 0 and drive
 * SchemaMigrator themselves; SchemaTest keeps the fixture's default. The checks compare the
 * catalogue in Schema with the real tables and views, then test keys, constraints, print views and
 * the seeded rows.
 */
#include "core/passwordhash.h"
#include "core/databaseerror.h"
#include "core/queryhelpers.h"
#include "core/schema.h"
#include "core/schemamigrator.h"
#include "core/systemparameters.h"
#include "testkit/testkit.h"

#include <QSet>

class SchemaTest : public BackendTest {};
VORDEX_INSTANTIATE_BACKENDS(SchemaTest);

class EmptyDatabaseTest : public BackendTest
{
protected:
    bool migrateOnSetUp() const override { return false; }
};
VORDEX_INSTANTIATE_BACKENDS(EmptyDatabaseTest);

namespace {

// Every column the catalogue knows can be selected from the real table or view.
void expectCatalogueMatchesDatabase(Database &db)
{
    // The false condition reads no rows, so only an unknown table or column makes the query throw.
    // Each name first passes through checkedColumn.
    for (const SchemaTable &t : Schema::tables()) {
        QStringList names;
        for (const SchemaColumn &c : t.columns)
            names.append(Schema::checkedColumn(t.name, c.name));
        EXPECT_NO_THROW(db.exec(QStringLiteral("select %1 from %2 where 1=0").arg(names.join(','), t.name))) << t.name.toStdString();
    }
}

} // namespace

// migrate() returns true when it created and seeded the database, and false on a second run. The
// unchanged user count shows that seeding is not repeated.
TEST_P(EmptyDatabaseTest, NewDatabaseIsCreatedAndSeededOnce)
{
    EXPECT_EQ(SchemaMigrator::currentVersion(db()), 0);
    EXPECT_TRUE(SchemaMigrator::migrate(db()));
    EXPECT_EQ(SchemaMigrator::currentVersion(db()), SchemaMigrator::latestVersion());
    expectCatalogueMatchesDatabase(db());

    // A second start reuses it and adds nothing.
    const qint64 users = CountRows(db(), "cq_user", "FUserID");
    EXPECT_FALSE(SchemaMigrator::migrate(db()));
    EXPECT_EQ(CountRows(db(), "cq_user", "FUserID"), users);
}

// migrate(db, 1) stops at version 1. A sale line written at that point must survive the upgrade
// and read back through the pntSaleBill view. The upgrade returns false because the database
// already existed.
TEST_P(EmptyDatabaseTest, OlderDatabaseIsMigratedKeepingItsRows)
{
    SchemaMigrator::migrate(db(), 1);  // tables only, as an older program left them
    EXPECT_EQ(SchemaMigrator::currentVersion(db()), 1);
    InsertRow(db(), "cqsalebill", {{"FInterID", 5}, {"FEntryID", 1}, {"fbillno", "XS001"}, {"fqty", 2}, {"fprice", 3.5}});

    EXPECT_FALSE(SchemaMigrator::migrate(db()));
    EXPECT_EQ(SchemaMigrator::currentVersion(db()), SchemaMigrator::latestVersion());
    expectCatalogueMatchesDatabase(db());
    QSqlQuery q = db().exec(QStringLiteral("select \"单据编号\", \"数量\", \"单价\" from pntSaleBill where \"单据内码\"=? order by \"序号\""), {5});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "XS001");
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 2);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 3.5);
}

// A version row above latestVersion() marks a database written by a newer program, and migrate
// throws on it.
TEST_P(EmptyDatabaseTest, DatabaseFromANewerProgramIsRefused)
{
    SchemaMigrator::migrate(db());
    db().exec("insert into schema_version(version) values(?)", {SchemaMigrator::latestVersion() + 1});
    EXPECT_THROW(SchemaMigrator::migrate(db()), DatabaseError);
}

// A row inserted without FItemID gets a key above the existing ones, here above the explicit 50.
// Equal distinct and total counts show that no key repeats.
TEST_P(SchemaTest, ExplicitAndGeneratedKeysMix)
{
    // A class takes "maximum plus one" itself; a customer leaves its key to the database.
    const QString classId = NextNumber(db(), "picuslink", "FItemID");
    InsertRow(db(), "picuslink", {{"FItemID", classId.toInt()}, {"FParentID", 0}, {"FName", "零售"}});
    InsertRow(db(), "picuslink", {{"FParentID", classId.toInt()}, {"FName", "客户甲"}});
    InsertRow(db(), "picuslink", {{"FItemID", 50}, {"FParentID", 0}, {"FName", "批发"}});
    InsertRow(db(), "picuslink", {{"FParentID", 50}, {"FName", "客户乙"}});

    QSqlQuery q = db().exec("select FItemID, FHide from picuslink where FName=?", {"客户乙"});
    ASSERT_TRUE(q.next());
    EXPECT_GT(q.value(0).toInt(), 50);
    EXPECT_EQ(q.value(1).toInt(), 0);  // FHide defaults to 0 when an insert leaves it out
    EXPECT_EQ(CountDistinct(db(), "picuslink", "FItemID"), CountRows(db(), "picuslink", "FItemID"));
}

// FInterID and FEntryID together must be unique, so a second line with the same pair throws.
TEST_P(SchemaTest, BillLinesAreUniquePerBillAndLine)
{
    InsertRow(db(), "cqsalebill", {{"FInterID", 1}, {"FEntryID", 1}});
    EXPECT_THROW(InsertRow(db(), "cqsalebill", {{"FInterID", 1}, {"FEntryID", 1}}), DatabaseError);
}

// A number written as text reads back as a number in SQL arithmetic: 12.50 plus 1 gives 13.5.
TEST_P(SchemaTest, NumberWrittenAsTextReadsBackAsNumber)
{
    InsertRow(db(), "cqproduct", {{"FModelID", 1}, {"FXinghao", "螺丝"}, {"FSalePrice1", "12.50"}});
    QSqlQuery q = db().exec("select FSalePrice1 + 1 from cqproduct");
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 13.5);
}

TEST_P(SchemaTest, PrintViewsBlankPricesAndAmounts)
{
    InsertRow(db(), "cqsalebill", {{"FInterID", 9}, {"FEntryID", 2}, {"fxinghao", "乙"}, {"fprice", 2.0}, {"famount", 4.0}});
    InsertRow(db(), "cqsalebill", {{"FInterID", 9}, {"FEntryID", 1}, {"fxinghao", "甲"}, {"fprice", 1.0}, {"famount", 1.0}});
    db().exec("update cqcompanyinfo set FCName=? where FItemID=1", {"岚舟贸易"});

    const struct
    {
        const char *view;
        bool price;
        bool amount;
    } views[] = {{"pntSaleBill", true, true}, {"pntSaleBillNoPrice", false, true}, {"pntSaleBillNoPriceNoAmount", false, false}};
    for (const auto &v : views) {
        QSqlQuery q = db().exec(QStringLiteral("select \"产品名称\", \"单价\", \"金额\", \"公司名称\" from %1 where \"单据内码\"=? order by \"序号\"").arg(v.view), {9});
        ASSERT_TRUE(q.next()) << v.view;
        EXPECT_EQ(q.value(0).toString(), "甲") << v.view;
        EXPECT_EQ(q.isNull(1), !v.price) << v.view;
        EXPECT_EQ(q.isNull(2), !v.amount) << v.view;
        EXPECT_EQ(q.value(3).toString(), "岚舟贸易") << v.view;
    }
    QSqlQuery blank = db().exec("select \"公司名称\", \"单据编号\" from piNullPntTable");
    ASSERT_TRUE(blank.next());
    EXPECT_EQ(blank.value(0).toString(), "岚舟贸易");
    EXPECT_TRUE(blank.isNull(1));
}

// The seeds checked here are an administrator with the empty password, one visible row per defined
// system parameter, company row 1, bill types 103 and 1001, and a module for every permission
// number.
TEST_P(SchemaTest, SeedRowsAreThere)
{
    // The administrator logs in with the empty password.
    QSqlQuery admin = db().exec("select FPassword, FIfAdmin, FValid from cq_user where FUserName=?", {"系统管理员"});
    ASSERT_TRUE(admin.next());
    EXPECT_TRUE(VerifyPassword(admin.value(0).toString(), ""));
    EXPECT_EQ(admin.value(1).toInt(), 1);
    EXPECT_EQ(admin.value(2).toInt(), 1);

    for (const SystemParameterDefinition &p : SystemParameters::definitions())
        EXPECT_EQ(CountRows(db(), "pisysparameter", "fname", Where("fname=? and fhide=0", {p.name})), 1) << p.name.toStdString();
    EXPECT_EQ(SelectValue(db(), "pisysparameter", "fparameter", Where("fname=?", {"SHOWFUNCTION"})), "1");
    EXPECT_EQ(SelectValue(db(), "cqcompanyinfo", "FItemID"), "1");
    EXPECT_EQ(SelectValue(db(), "cqStockBillType", "FCaptionName", Where("FTypeID=?", {103})), "销售(送货)单");
    EXPECT_FALSE(SelectValue(db(), "cqStockBillType", "FName", Where("FTypeID=?", {1001})).isEmpty());

    // Every permission number the windows ask for can be granted, each under a module.
    const int permissions[] = {100010, 100011, 100012, 100013, 100310, 100311, 100312, 100313, 100510, 100511,
                               100512, 100513, 100910, 100911, 100912, 100913, 110210, 110211, 110212, 110213,
                               110214, 110215, 110216, 110218, 110219, 110510, 110513, 115010, 115013, 115110,
                               115113, 116110, 116113, 116210, 116213, 116310, 116313, 116410, 115813};
    // A permission number belongs to module n / 100; for example, 110210 belongs to module 1102.
    // That module must exist with a nonzero FParentID.
    for (int n : permissions) {
        const QString module = SelectValue(db(), "cq_ModulePermission", "FModuleID", Where("FPerssionID=?", {n}));
        EXPECT_EQ(module, QString::number(n / 100)) << n;
        EXPECT_EQ(CountRows(db(), "cq_Module", "FModuleID", Where("FModuleID=? and FParentID<>0", {module.toInt()})), 1) << n;
    }

    // The bill editor finds every field its calculations use.
    const char *lineFields[] = {"FBIANMA", "FNAME", "FXINGHAO", "FGUIGE", "FUNIT", "FUNIT2", "FCOLOR", "FPACK", "FFENDUAN",
                                "FCOMPANY", "FBATCHNO", "FDESCRIPTION", "FDESCRIPTION9", "FGUIGE1", "FGUIGE5",
                                "FLINKPROPERTY1", "FLINKPROPERTY5", "FXINGHAOPYM", "FQTY", "FPRICE", "FAMOUNT",
                                "FAMOUNTBEFORE", "FZHEKOU", "FZHEKOUAMOUNT", "FQTY2", "FPRICE2", "FJIANQTY", "FWEIGHT",
                                "FGRCB", "FSHUILV", "FTDQTY1", "FTDQTY4", "FQUOTEINTERID", "FQUOTEENTRYID", "FINTERID",
                                "FENTRYID"};
    // Each field must appear exactly once among the visible grid settings of cqsalebill. The names
    // are compared upper-cased, so the stored spelling does not matter.
    for (const char *field : lineFields)
        EXPECT_EQ(CountRows(db(), "picxGridsetting", "FItemID",
                            Where("ftablename=? and upper(ffieldname)=? and fhide=0", {"cqsalebill", field})), 1) << field;
    // Stored line columns are saved; each names a real column of the bill table.
    QSqlQuery saved = db().exec("select ffieldname from picxGridsetting where ftablename=? and FIsSave=0", {"cqsalebill"});
    // Every row with FIsSave 0 must name a column that the catalogue knows for cqsalebill;
    // column() gives nullptr for an unknown name.
    while (saved.next())
        EXPECT_NE(Schema::find("cqsalebill")->column(saved.value(0).toString()), nullptr) << saved.value(0).toString().toStdString();

    // The master-data lists select their grid's fields straight from their tables.
    for (const char *table : {"cqproduct", "picuslink", "piperlink"}) {
        // Every grid field of these master tables must be a column of that table in the catalogue.
        QSqlQuery fields = db().exec("select ffieldname from picxGridsetting where ftablename=?", {table});
        while (fields.next())
            EXPECT_NE(Schema::find(table)->column(fields.value(0).toString()), nullptr) << table << "." << fields.value(0).toString().toStdString();
    }
    // These are fixed counts of seeded rows: 24 header-text rows, more than 3 columns in each
    // listed grid, at least 10 hints, and exactly one visible root in each of the three tables.
    EXPECT_EQ(CountRows(db(), "picxGridsetting", "FItemID", Where("ftablename=?", {"送货单表头文字"})), 24);
    for (const char *grid : {"cqproduct", "picuslink", "piperlink", "销售查单-送货单", "销售查单-送货单2", "销售对账单"})
        EXPECT_GT(CountRows(db(), "picxGridsetting", "FItemID", Where("ftablename=?", {grid})), 3) << grid;
    EXPECT_GE(CountRows(db(), "cqfriendhint", "finterid"), 10);
    for (const char *table : {"cqproductclass", "picuslink", "piperlink"})
        EXPECT_EQ(CountRows(db(), table, "FName", Where("FParentID=0 and FHide=0")), 1) << table;
}
