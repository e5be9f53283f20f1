/*
 * Tests the product window over a tree where 螺丝类 (id 2) sits below class 1, with two products in
 * each class. Tests cover the list of the selected class, searches across all classes, bulk unit
 * and name changes from actions, class and product deletion, adding through the editor dialog, and
 * logged exports. Each test reads results back from the cqproduct table, the grid model and the
 * recorded message texts.
 */
#include "masterdata/frmaddguige.h"
#include "masterdata/frmproduct.h"

#include "masterwindow.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

class ProductWindowTest : public MasterWindowTest
{
protected:
    void SetUp() override
    {
        MasterWindowTest::SetUp();
        if (IsSkipped())
            return;
        // Class 2's parent is class 1, which the tests select as 默认分类.
        InsertRow(db(), "cqproductclass", {{"FClassID", 2}, {"FParentID", 1}, {"FName", "螺丝类"}, {"FHide", 0}, {"FIndex", 1}});
        addProduct(1, 1, "不锈钢螺丝", "M6", "个");
        addProduct(2, 2, "镀锌螺丝", "M6", "个");
        addProduct(3, 2, "镀锌螺丝", "M8", "只");
        addProduct(4, 1, "角钢", "50*5", "米");
    }
    void addProduct(int id, int cls, const QString &name, const QString &guige, const QString &unit)
    {
        // FIndex follows the id, matching the row order the tests expect.
        InsertRow(db(), "cqproduct", {{"FModelID", id}, {"FClassID", cls}, {"FXinghao", name}, {"FGuige", guige}, {"FUnit", unit},
                                      {"FHide", 0}, {"FIndex", id}});
    }
    QString unitOf(int id) { return SelectValue(db(), "cqproduct", "FUnit", Where("FModelID=?", {id})); }
};
VORDEX_INSTANTIATE_BACKENDS(ProductWindowTest);

TEST_P(ProductWindowTest, ShowsTheFirstClassAndSearchesEveryClass)
{
    open<TfrmProduct>();
    EXPECT_EQ(window->windowTitle(), "产品资料");
    EXPECT_EQ(gridColumn("FModelID"), QStringList({"1", "4"}));
    selectClass("螺丝类");
    EXPECT_EQ(gridColumn("FModelID"), QStringList({"2", "3"}));
    // Each of the two words may match in either case: 螺丝 and m6 find products 1 and 2 from both
    // classes, while 3 (M8) and 4 (角钢) drop out.
    search("螺丝 m6");
    EXPECT_EQ(gridColumn("FModelID"), QStringList({"1", "2"}));
    EXPECT_TRUE(grid()->hasFocus());
    // Selecting a class empties the search box.
    selectClass("默认分类");
    EXPECT_EQ(child<QLineEdit>("edsearch")->text(), "");
}

TEST_P(ProductWindowTest, BulkUnitChangeTouchesOnlyTheClassItself)
{
    open<TfrmProduct>();
    selectClass("默认分类");
    Msg::addAnswer(true);
    // After one yes, products 1 and 4 of class 1 get 公里, while product 2 in the sub-class keeps
    // its unit.
    child<QAction>("togl")->trigger();
    EXPECT_EQ(shownTexts(), QStringList{"产品分类【默认分类】下所有产品的计量单位将被更改为【公里】，确认继续吗？"});
    EXPECT_EQ(unitOf(1), "公里");
    EXPECT_EQ(unitOf(4), "公里");
    EXPECT_EQ(unitOf(2), "个") << "the sub-class's products keep theirs";
    EXPECT_EQ(gridColumn("FUnit"), QStringList({"公里", "公里"}));

    // The rename with an empty text empties the descriptions after the second question.
    Msg::addTextAnswer("   ");
    Msg::addAnswer(true);
    db().exec("update cqproduct set FName='旧描述'");
    child<QAction>("N2")->trigger();
    EXPECT_EQ(shownTexts(), QStringList({"请输入产品名称     ", "你没有输入任何文字，产品分类【默认分类】下所有产品的产品名称将被清空，确认继续吗？"}));
    EXPECT_EQ(SelectValue(db(), "cqproduct", "FName", Where("FModelID=?", {1})), "");
    // Product 2 lies in 螺丝类, so it keeps its old description.
    EXPECT_EQ(SelectValue(db(), "cqproduct", "FName", Where("FModelID=?", {2})), "旧描述");
}

TEST_P(ProductWindowTest, ClassDeletionAsksThenRefusesOrDeletes)
{
    open<TfrmProduct>();
    selectClass("默认分类");
    Msg::addAnswer(true);
    click("sbdelete");
    // 默认分类 has the sub-class 螺丝类, so it is refused as a main class. 螺丝类 goes once its products are
    // deleted, with no second message.
    EXPECT_EQ(shownTexts(), QStringList({"确实要删除大类【默认分类】吗？", "产品大类【默认分类】下存在产品分类，不能删除此产品大类！"}));

    db().exec("delete from cqproduct where FClassID=2");
    selectClass("螺丝类");
    Msg::addAnswer(true);
    click("sbdelete");
    EXPECT_EQ(shownTexts(), QStringList({"确实要删除分类【螺丝类】吗？"}));
    EXPECT_EQ(child<QTreeWidget>("tvproduct")->findItems("螺丝类", Qt::MatchRecursive).size(), 0);
    EXPECT_EQ(logFunctions().last(), "删除产品分类");
}

TEST_P(ProductWindowTest, AddingAProductThroughTheEditor)
{
    // Mode 2 asks about a repeated name plus spec, so answers are scripted for each save.
    session->params.setValue("产品重复处理方式", "2");
    open<TfrmProduct>();
    selectClass("螺丝类");
    AnswerModal<TfrmAddGuige>([this](TfrmAddGuige *editor) {
        EXPECT_EQ(editor->windowTitle(), "新增产品  分类:螺丝类");
        child<QLineEdit>("edXinghao", editor)->setText("镀锌螺丝");
        child<QLineEdit>("edGuige", editor)->setText("m8");
        child<QComboBox>("edUnit", editor)->setEditText("个");
        // A minimum stock of 0 is stored as -1, as the check after the save expects.
        child<QLineEdit>("edMinstock", editor)->setText("0");
        // Letter case aside this repeats 镀锌螺丝+M8: No keeps the editor open, Yes saves.
        Msg::addAnswer(false);
        click("btnYES", editor);
        EXPECT_TRUE(editor->isVisible());
        Msg::addAnswer(true);
        click("btnYES", editor);
    });
    click("sbAddGuige");
    EXPECT_EQ(shownTexts(), QStringList({"【产品名称+规格】已经使用，是否继续保存？", "【产品名称+规格】已经使用，是否继续保存？"}));
    // The new product gets id 5 and is listed in 螺丝类 beside 2 and 3.
    EXPECT_EQ(gridColumn("FModelID"), QStringList({"2", "3", "5"}));
    EXPECT_EQ(SelectValue(db(), "cqproduct", "FMinStock", Where("FModelID=?", {5})).toDouble(), -1);
    EXPECT_EQ(logFunctions().last(), "新增产品");
}

TEST_P(ProductWindowTest, ProductDeleteQuestionNamesTheProduct)
{
    open<TfrmProduct>();
    selectClass("螺丝类");
    selectRow(1);
    Msg::addAnswer(true);
    click("sbdeleteGuige");
    // The question joins the name and spec behind a leading space.
    EXPECT_EQ(shownTexts(), QStringList{"确实要删除产品【 镀锌螺丝 M8】吗？"});
    EXPECT_EQ(gridColumn("FModelID"), QStringList({"2"}));
    EXPECT_EQ(logFunctions().last(), "删除产品");
}

TEST_P(ProductWindowTest, AnExportIsLoggedWhetherWrittenOrCancelled)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("产品.xlsx");
    open<TfrmProduct>();
    const struct
    {
        QStringList answers;  // the file dialog's answer; none: cancelled
        bool written;
    } cases[] = {{{file}, true}, {{}, false}};
    for (const auto &c : cases) {
        QFile::remove(file);
        FileDialog::startScript(c.answers);
        click("sbexcel");
        EXPECT_EQ(QFile::exists(file), c.written);
        EXPECT_EQ(logFunctions().last(), "导出产品资料");
        EXPECT_TRUE(child<QAbstractButton>("sbexcel")->isEnabled());
    }
    EXPECT_EQ(logFunctions().count("导出产品资料"), 2);
}
