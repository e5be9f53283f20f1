#include "core/picturestore.h"
#include "core/queryhelpers.h"
#include "core/systemparameters.h"
#include "testkit/testkit.h"

#include <QDir>
#include <QFile>

class SystemParametersTest : public BackendTest
{
protected:
    void setRow(const QString &name, const QString &value, int hide = 0)
    {
        db().exec("update pisysparameter set fparameter=?, fhide=? where fname=?", {value, hide, name});
    }
    SystemParameters load()
    {
        SystemParameters p;
        LoadSystemParameters(db(), folder().appFolder(), p);
        return p;
    }
};
VORDEX_INSTANTIATE_BACKENDS(SystemParametersTest);

TEST_P(SystemParametersTest, LoadsTrimmedValuesOfVisibleRows)
{
    setRow("默认客户", "  张三五金  ");
    setRow("单价精度", "#0.000", 1);  // hidden: not loaded
    setRow("起始单号", " ");          // empty: step 5 makes it "0"
    setRow("未打印的颜色", "");
    setRow("已打印的颜色", "clRed");
    const SystemParameters p = load();
    EXPECT_EQ(p["默认客户"], "张三五金");
    EXPECT_EQ(p["单价精度"], "");
    EXPECT_EQ(p["起始单号"], "0");
    EXPECT_EQ(p["未打印的颜色"], "$FFFFFFFF");
    EXPECT_EQ(p["已打印的颜色"], "clRed");
    EXPECT_EQ(p["SHOWFUNCTION"], "1");
    EXPECT_EQ(p.deliveryNoteCaption(), "销售(送货)单");
    EXPECT_EQ(p.versionText(), "V1.3");
    for (const char *sub : {"template", "gif", "tmp"})
        EXPECT_TRUE(QDir(folder().appFolder() + sub).exists()) << sub;
}

TEST_P(SystemParametersTest, NamesMatchExactlyAndTheLaterRowWins)
{
    db().exec("delete from pisysparameter where fname=?", {"默认单据行数"});
    InsertRow(db(), "pisysparameter", {{"fname", "默认单据行数 "}, {"fparameter", "30"}, {"fhide", 0}, {"findex", 100}});
    db().exec("delete from pisysparameter where fname=?", {"默认客户"});
    InsertRow(db(), "pisysparameter", {{"fname", "默认客户"}, {"fparameter", "先"}, {"fhide", 0}, {"findex", 101}});
    InsertRow(db(), "pisysparameter", {{"fname", "默认客户"}, {"fparameter", "后"}, {"fhide", 0}, {"findex", 102}});
    const SystemParameters p = load();
    EXPECT_EQ(p["默认单据行数"], "");  // the row with a trailing blank matches nothing
    EXPECT_EQ(p["默认客户"], "后");
}

TEST_P(SystemParametersTest, UpdateWritesRowAndMemory)
{
    SystemParameters p = load();
    p.update(db(), "金额精度", "#,##0.00");
    EXPECT_EQ(p["金额精度"], "#,##0.00");
    EXPECT_EQ(load()["金额精度"], "#,##0.00");

    // A missing row is not created; memory keeps the new text until the next start.
    db().exec("delete from pisysparameter where fname=?", {"默认税率"});
    p.update(db(), "默认税率", "13");
    EXPECT_EQ(p["默认税率"], "13");
    EXPECT_EQ(CountRows(db(), "pisysparameter", "fname", Where("fname=?", {"默认税率"})), 0);
}

TEST_P(SystemParametersTest, LoadLeavesTheCompanyLogoToThePrint)
{
    // The logo is written out where it is drawn, not at every start of a command: a large one
    // restored from a backup would otherwise be read and written each time.
    ASSERT_TRUE(PictureStore(db(), folder().appFolder()).store("COMLOGO.gif", "GIF89a-logo"));
    QFile::remove(folder().appFolder() + "gif/COMLOGO.gif");
    load();
    EXPECT_FALSE(QFile::exists(folder().appFolder() + "gif/COMLOGO.gif"));
}
