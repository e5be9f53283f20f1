/*
 * Tests the customer list window, its editor dialog and the customer picker against a seeded tree
 * of customer classes. SetUp takes the lowest top-level class as cls and adds a second top-level
 * class 零售客户 with id 50. It adds three customers, two under cls and one under 50, so searches,
 * class selection and deletion work on known rows. Each modal editor is answered by a callback
 * given to AnswerModal before the button that opens it is clicked.
 */
#include "bills/frmcustomerselect.h"
#include "masterdata/frmcustomer.h"
#include "masterdata/frmmodcustomer.h"

#include "masterwindow.h"

#include <QDialog>

class CustomerWindowTest : public MasterWindowTest
{
protected:
    void SetUp() override
    {
        // Points selectClass at the customer tree instead of the fixture's default product tree.
        treeName = "tvcustomer";
        MasterWindowTest::SetUp();
        if (IsSkipped())
            return;
        // Top-level classes have FParentID 0; the smallest of their ids serves as the seeded
        // class.
        cls = SelectValue(db(), "picuslink", "min(FItemID)", Where("FParentID=0")).toInt();
        InsertRow(db(), "picuslink", {{"FItemID", 50}, {"FParentID", 0}, {"FName", "零售客户"}, {"FHide", 0}, {"FIndex", 2}});
        addCustomer(cls, "张记五金", "0755-8888");
        addCustomer(cls, "张三建材", "020-1234");
        addCustomer(50, "李四五金", "0755-7777");
    }
    void addCustomer(int parent, const QString &name, const QString &phone)
    {
        InsertRow(db(), "picuslink", {{"FParentID", parent}, {"FName", name}, {"fphone", phone}, {"FHide", 0}});
    }
    int cls = 0;
};
VORDEX_INSTANTIATE_BACKENDS(CustomerWindowTest);

TEST_P(CustomerWindowTest, CancellingTheAddDialogStillRefreshesAndLogs)
{
    open<TfrmCustomer>();
    // At first only the two customers of cls are listed; 李四五金 belongs to class 50.
    EXPECT_EQ(gridColumn("fname"), QStringList({"张记五金", "张三建材"}));
    // Another user adds a customer meanwhile; the list shows it after the dialog closes.
    addCustomer(cls, "王五商行", "021-1");
    // The callback runs inside the editor's modal loop once sbAddGuige opens it, and cancels it.
    AnswerModal<TfrmModCustomer>([this](TfrmModCustomer *editor) {
        EXPECT_EQ(editor->windowTitle(), "客户资料");
        click("btnCancel", editor);
    });
    click("sbAddGuige");
    EXPECT_EQ(gridColumn("fname"), QStringList({"张记五金", "张三建材", "王五商行"}));
    EXPECT_EQ(logFunctions().last(), "新增客户");
}

TEST_P(CustomerWindowTest, TheEditorRefusesANameTakenInAnotherCase)
{
    InsertRow(db(), "picuslink", {{"FParentID", cls}, {"FName", "Acme"}, {"FHide", 0}});
    open<TfrmCustomer>();
    AnswerModal<TfrmModCustomer>([this](TfrmModCustomer *editor) {
        // The name check ignores letter case: ACME is refused against Acme, the editor stays open
        // with focus on the name, and the second name is saved.
        child<QLineEdit>("edname", editor)->setText("ACME");
        click("btnOK", editor);
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(editor->focusWidget(), child<QLineEdit>("edname", editor));
        child<QLineEdit>("edname", editor)->setText("Acme 2");
        click("btnOK", editor);
    });
    click("sbAddGuige");
    EXPECT_EQ(shownTexts(), QStringList{"客户名称【ACME】已经使用，系统不允许有重复的客户名称存在，请重新输入！"});
    EXPECT_EQ(CountRows(db(), "picuslink", "FItemID", Where("FName=?", {"Acme 2"})), 1);
}

TEST_P(CustomerWindowTest, TheLastClassAndAClassWithCustomersStay)
{
    open<TfrmCustomer>();
    selectClass("零售客户");
    Msg::addAnswer(true);
    click("sbdelete");
    EXPECT_EQ(shownTexts(), QStringList({"确实要删除客户分类【零售客户】吗？", "客户分类【零售客户】下存在客户名单，不能删除此客户分类！"}));
}

TEST_P(CustomerWindowTest, ThePickerSearchesTwoWordsAndReturnsTheDoubleClickedName)
{
    auto *picker = new TfrmCustomerSelect(*session, nullptr);
    window.reset(picker);
    // The spaces split the search into 张 and 0755. Only 张记五金 matches both: 张三建材's phone lacks
    // 0755, and 李四五金 lacks 张.
    picker->l_SearchContent = " 张 0755 ";
    picker->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(picker));
    EXPECT_EQ(gridColumn("fname"), QStringList({"张记五金"}));
    doubleClickRow(0);
    EXPECT_EQ(picker->l_SelectName, "张记五金");
    EXPECT_EQ(picker->result(), QDialog::Accepted);
}

TEST_P(CustomerWindowTest, ClosingThePickerChoosesNothing)
{
    auto *picker = new TfrmCustomerSelect(*session, nullptr);
    window.reset(picker);
    picker->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(picker));
    // With no search text the picker lists the two customers of cls.
    EXPECT_EQ(gridColumn("fname"), QStringList({"张记五金", "张三建材"}));
    click("sbexit");
    EXPECT_EQ(picker->l_SelectName, "");
    EXPECT_FALSE(picker->isVisible());
}

TEST_P(CustomerWindowTest, ACustomerFoundBySearchKeepsItsClassWhenEdited)
{
    open<TfrmCustomer>();
    selectClass("零售客户");
    // Moving the tree to cls makes the selected class differ from the class of the customer found
    // by the search.
    selectClass(SelectValue(db(), "picuslink", "FName", Where("FItemID=?", {cls})));  // another class selected in the tree
    search("李四");
    ASSERT_EQ(gridColumn("fname"), QStringList{"李四五金"});
    AnswerModal<TfrmModCustomer>([this](TfrmModCustomer *editor) {
        child<QLineEdit>("edphone", editor)->setText("0755-6666");
        click("btnOK", editor);
    });
    doubleClickRow(0);
    const Where customer("FName=?", {"李四五金"});
    EXPECT_EQ(SelectValue(db(), "picuslink", "fphone", customer), "0755-6666");
    // FParentID stays 50, so saving the edit did not move the customer into the class selected in
    // the tree.
    EXPECT_EQ(SelectValue(db(), "picuslink", "FParentID", customer), "50");
}
