/*
 * Tests the employee window and the assistant-data window, each through its own fixture. Each
 * fixture points selectClass at its tree and adds entries by answering the editor inside its modal
 * loop. Employees may share a name, and cancelled adds are still logged. A group with members
 * cannot be deleted, and once the last group is gone the add and delete buttons do nothing.
 * Assistant lists number their items per list and refuse a repeated name.
 */
#include "masterdata/frmaddassistant.h"
#include "masterdata/frmassistant.h"
#include "masterdata/frmlinker.h"
#include "masterdata/frmmodlinker.h"

#include "masterwindow.h"

class EmployeeWindowTest : public MasterWindowTest
{
protected:
    void SetUp() override
    {
        treeName = "tvlinker";
        MasterWindowTest::SetUp();
    }
    void addEmployee(const QString &name)
    {
        AnswerModal<TfrmModLinker>([this, name](TfrmModLinker *editor) {
            child<QLineEdit>("edname", editor)->setText(name);
            click("btnOK", editor);
        });
        click("sbAddLinker");
    }
};
VORDEX_INSTANTIATE_BACKENDS(EmployeeWindowTest);

TEST_P(EmployeeWindowTest, SameNamesCancelledAddsAndTheLastGroup)
{
    open<TfrmLinker>();
    selectClass("默认分组");
    addEmployee("王五");
    addEmployee("王五");
    EXPECT_EQ(gridColumn("fname"), QStringList({"王五", "王五"}));
    AnswerModal<TfrmModLinker>([this](TfrmModLinker *editor) { click("btnCancel", editor); });
    click("sbAddLinker");
    EXPECT_EQ(logFunctions().count("新增职员资料"), 3) << "the cancelled add is logged too";

    // A group with employees stays; once empty the last one may go, and the commands then do nothing.
    Msg::addAnswer(true);
    click("sbdelete");
    EXPECT_EQ(shownTexts().last(), "联系人分类【默认分组】下存在联系人名单，不能删除此联系人分类！");
    // Deleting every row with a non-zero parent empties all groups, so the next delete may remove
    // the last one.
    db().exec("delete from piperlink where FParentID<>0");
    Msg::addAnswer(true);
    click("sbdelete");
    EXPECT_EQ(child<QTreeWidget>("tvlinker")->topLevelItemCount(), 0);
    click("sbAddLinker");
    click("sbdeleteLinker");
    // Only the question from the second group delete is recorded; the add and employee-delete
    // clicks after it show no message.
    EXPECT_EQ(shownTexts(), QStringList{"确实要删除联系人分类【默认分组】吗？"});
}

class AssistantWindowTest : public MasterWindowTest
{
protected:
    void SetUp() override
    {
        treeName = "tvAssist";
        MasterWindowTest::SetUp();
    }
    void addItem(const QString &name)
    {
        AnswerModal<TfrmAddAssistant>([this, name](TfrmAddAssistant *dialog) {
            child<QLineEdit>("edName", dialog)->setText(name);
            click("btnOK", dialog);
            // A refused repeated name leaves the dialog open, so it is cancelled to end the modal
            // loop.
            if (dialog->isVisible())
                click("btnCancel", dialog);
        });
        click("sbAddLinker");
    }
};
VORDEX_INSTANTIATE_BACKENDS(AssistantWindowTest);

TEST_P(AssistantWindowTest, ListsNumberOnTheirOwnAndRefuseARepeatedName)
{
    open<TfrmAssistant>();
    EXPECT_EQ(child<QTreeWidget>("tvAssist")->currentItem()->text(0), "计量单位");
    addItem("个");
    addItem("米");
    addItem("个");
    EXPECT_EQ(shownTexts(), QStringList{"【名称】已经使用，请重新输入！"});
    // The second 个 is refused, so the list holds ids 1 and 2. The 颜色设置 list starts again at 1 and
    // accepts 个, because names are checked within each list.
    EXPECT_EQ(gridColumn("FItemID"), QStringList({"1", "2"}));
    selectClass("颜色设置");
    addItem("个");
    EXPECT_EQ(gridColumn("FItemID"), QStringList({"1"}));
    EXPECT_EQ(gridColumn("FName"), QStringList({"个"}));

    selectClass("计量单位");
    selectRow(1);
    Msg::addAnswer(true);
    click("sbdeleteLinker");
    EXPECT_EQ(shownTexts(), QStringList{"确实要删除计量单位【米】吗？"});
    EXPECT_EQ(gridColumn("FName"), QStringList({"个"}));
    // Four adds are each logged, the refused and cancelled one among them.
    EXPECT_EQ(logFunctions().count("新增辅助资料"), 4) << "each add is logged when its dialog closes";
}
