/*
 * Tests drive the user window and its dialogs (user editor, own password change, permission grid
 * and permission copy) through their widgets and check the grid, the messages shown and the
 * database. Each test opens a window, queues answers for the questions it expects with
 * Msg::addAnswer or Msg::addCancel, and registers an AnswerModal handler before the click or
 * action that opens a dialog. The handler then fills and submits the dialog. shownTexts() is
 * compared after each step and seems to return only the messages shown since the previous check.
 * Results are read back from the grid columns, from CheckLogin and from cq_UserPermission.
 */
#include "admin/frmmodpwd.h"
#include "admin/frmmodule.h"
#include "admin/frmpermissioncopy.h"
#include "admin/frmuser.h"
#include "admin/frmuseredit.h"
#include "admin/userlogin.h"
#include "core/passwordhash.h"
#include "masterwindows/masterwindow.h"
#include "testkit/testkit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// Shared helpers for the user tests; VORDEX_INSTANTIATE_BACKENDS runs every test once per database
// backend.
class UserWindowsTest : public MasterWindowTest
{
protected:
    // Actions are reached by object name, so this fires the same slot a menu click would.
    void trigger(const char *action) { child<QAction>(action)->trigger(); }
    void selectUser(const QString &name)
    {
        // The grid row is found by the displayed user name, so a renamed user must be selected by
        // the new name.
        const int row = gridColumn("FUserName").indexOf(name);
        // A missing name ends only this helper, not the calling test, so the later checks still
        // run.
        ASSERT_GE(row, 0) << name.toStdString();
        selectRow(row);
    }
    // Each call is one submit attempt: the four fields are set and OK is pressed, so a refusal
    // leaves the editor open for the next call.
    void fillEditor(TfrmUserEdit *editor, const QString &name, int type, const QString &pw1, const QString &pw2)
    {
        child<QLineEdit>("edusername", editor)->setText(name);
        // The index counts from the top of the type combo, and the tests use 0 for the
        // administrator entry.
        child<QComboBox>("cbtype", editor)->setCurrentIndex(type);
        child<QLineEdit>("edpw1", editor)->setText(pw1);
        child<QLineEdit>("edpw2", editor)->setText(pw2);
        click("btnOK", editor);
    }
    qint64 addClerk(const QString &name)
    {
        // The clerk is valid, not an administrator, and has the hash of an empty password, so
        // CheckLogin succeeds with "" until a password is set.
        InsertRow(db(), "cq_user", {{"FUserName", name}, {"FPassword", HashPassword("")}, {"FValid", 1}, {"FIfAdmin", 0}});
        return SelectValue(db(), "cq_user", "FUserID", Where("FUserName=?", {name})).toLongLong();
    }
    QStringList grantsOf(qint64 user)
    {
        QStringList numbers;
        // The numbers are sorted so they can be compared with a fixed list whatever order the
        // grants were written in.
        QSqlQuery q = db().exec("select FPermissionID from cq_UserPermission where FUserID=? order by FPermissionID", {user});
        while (q.next())
            numbers.append(q.value(0).toString());
        return numbers;
    }
};
VORDEX_INSTANTIATE_BACKENDS(UserWindowsTest);

TEST_P(UserWindowsTest, UsersAreCreatedEditedDisabledAndDeleted)
{
    open<TfrmUser>();
    // A fresh database holds only the built-in administrator; the FIfAdmin column shows the type
    // text, not the flag.
    EXPECT_EQ(gridColumn("FUserName"), QStringList{"系统管理员"});
    EXPECT_EQ(gridColumn("FIfAdmin"), QStringList{"系统管理员"});
    SaveShot(window.get(), "frmuser");

    // A repeated name in another case is refused and the editor stays; then a clerk is added.
    AnswerModal<TfrmUserEdit>([this](TfrmUserEdit *editor) {
        EXPECT_EQ(editor->windowTitle(), "新增用户");
        EXPECT_EQ(child<QComboBox>("cbtype", editor)->currentText(), "系统管理员");
        fillEditor(editor, "系统管理员", 0, "", "");
        EXPECT_EQ(shownTexts(), QStringList{"【用户名称】已经使用，请重新输入！"});
        fillEditor(editor, "Zhang", 0, "pw", "pw2");
        EXPECT_EQ(shownTexts(), QStringList{"两次输入的密码不相同，请重新输入。"});
        EXPECT_TRUE(editor->isVisible());
        // "pw" and " pw" differ only in a leading space, yet they are refused as unequal, so
        // passwords are not trimmed.
        fillEditor(editor, "Zhang", 0, " pw", "pw");  // blanks count
        EXPECT_EQ(shownTexts(), QStringList{"两次输入的密码不相同，请重新输入。"});
        fillEditor(editor, "Zhang", 0, " pw", " pw");
    });
    click("snnew");
    EXPECT_EQ(gridColumn("FUserName"), (QStringList{"系统管理员", "Zhang"}));
    EXPECT_EQ(gridColumn("FIfAdmin"), (QStringList{"系统管理员", "普通用户"}));
    // The stored password keeps the leading space: " pw" logs in and "pw" does not.
    EXPECT_TRUE(CheckLogin(db(), "Zhang", " pw"));
    EXPECT_FALSE(CheckLogin(db(), "Zhang", "pw"));

    // Disable: the built-in administrator is refused, the clerk asked and disabled.
    selectUser("系统管理员");
    // No answer is queued here because the built-in administrator is refused before any question
    // is asked.
    trigger("N7");
    selectUser("Zhang");
    // This answers yes to the confirmation that the second N7 asks for the clerk.
    Msg::addAnswer(true);
    trigger("N7");
    EXPECT_EQ(shownTexts(), (QStringList{"系统管理员不允许进行此设置！", "确实要使用户【Zhang】失效吗？"}));
    // FValid drops to 0 only for the clerk, and a disabled user can no longer log in.
    EXPECT_EQ(gridColumn("FValid"), (QStringList{"1", "0"}));
    EXPECT_FALSE(CheckLogin(db(), "Zhang", " pw"));

    // Edit: the logged-in user is refused; the clerk's editor shows no password.
    selectUser("系统管理员");
    // The administrator is the user who is logged in, so editing it is refused without opening the
    // editor.
    trigger("nmodiusername");
    EXPECT_EQ(shownTexts(), QStringList{"不能修改当前登录用户的用户信息！"});
    selectUser("Zhang");
    // The handler is registered before the trigger at the next step, which opens the modal editor
    // and runs it.
    AnswerModal<TfrmUserEdit>([this](TfrmUserEdit *editor) {
        EXPECT_EQ(editor->windowTitle(), "编辑用户");
        EXPECT_EQ(child<QLineEdit>("edpw1", editor)->text(), "如需更改,请使用清空密码功能");
        EXPECT_FALSE(child<QLineEdit>("edpw1", editor)->isEnabled());
        EXPECT_EQ(child<QLineEdit>("edusername", editor)->text(), "Zhang");
        EXPECT_FALSE(child<QCheckBox>("cbvalid", editor)->isChecked());
        // The new name differs only in case, and saving over the user's own row is accepted.
        child<QLineEdit>("edusername", editor)->setText("ZHANG");
        child<QCheckBox>("cbvalid", editor)->setChecked(true);
        click("btnOK", editor);
    });
    trigger("nmodiusername");
    EXPECT_EQ(gridColumn("FUserName"), (QStringList{"系统管理员", "ZHANG"}));
    EXPECT_TRUE(CheckLogin(db(), "ZHANG", " pw")) << "the password stays";

    // Clear the password, then delete: the logged-in user is refused, the clerk asked and gone.
    selectUser("ZHANG");
    Msg::addAnswer(true);
    // After yes the password is cleared to empty, so CheckLogin succeeds with "".
    trigger("N4");
    EXPECT_TRUE(CheckLogin(db(), "ZHANG", ""));
    selectUser("系统管理员");
    click("sbdelete");
    selectUser("ZHANG");
    // A no leaves the clerk in place; the same question is then asked again and answered yes,
    // which is why the list holds it twice.
    Msg::addAnswer(false);
    click("sbdelete");
    Msg::addAnswer(true);
    click("sbdelete");
    EXPECT_EQ(shownTexts(), (QStringList{"确实要清除用户【ZHANG】的密码吗？", "当前登录用户不能删除！", "确实要删除用户【ZHANG】吗？",
                                         "确实要删除用户【ZHANG】吗？"}));
    EXPECT_EQ(gridColumn("FUserName"), QStringList{"系统管理员"});
}

// The windows ask the same rule as vordex-cli: the built-in administrator stays a valid
// administrator, whatever its name, and the logged-in one neither disables nor deletes himself.
TEST_P(UserWindowsTest, TheWindowsCannotLockTheShopOut)
{
    InsertRow(db(), "cq_user", {{"FUserName", "Boss"}, {"FPassword", HashPassword("")}, {"FValid", 1}, {"FIfAdmin", 1}});
    // The built-in row (FUserID 1) is renamed, so the refusals below show it is recognised by its
    // ID rather than by its name.
    db().exec("update cq_user set FUserName=? where FUserID=?", {"老板", 1});
    // Logging in as the second administrator makes Boss, not the built-in user, the current user
    // for the checks below.
    folder().loginAs(SelectValue(db(), "cq_user", "FUserID", Where("FUserName=?", {"Boss"})));
    open<TfrmUser>();
    const QString builtIn = "系统管理员不允许进行此设置！";
    selectUser("老板");
    trigger("N7");
    EXPECT_EQ(shownTexts(), QStringList{builtIn});
    AnswerModal<TfrmUserEdit>([&](TfrmUserEdit *editor) {
        // Both attempts are refused with the same message: the built-in user may neither keep the
        // type at index 0 with other changes nor be made a plain user and disabled.
        child<QComboBox>("cbtype", editor)->setCurrentIndex(0);
        click("btnOK", editor);
        EXPECT_EQ(shownTexts(), QStringList{builtIn});
        child<QComboBox>("cbtype", editor)->setCurrentIndex(1);
        child<QCheckBox>("cbvalid", editor)->setChecked(false);
        click("btnOK", editor);
        EXPECT_EQ(shownTexts(), QStringList{builtIn});
        EXPECT_TRUE(editor->isVisible());
        Msg::addAnswer(false);  // 否: the changes are dropped
        click("btnCancel", editor);
        EXPECT_EQ(shownTexts(), QStringList{"数据已修改，是否保存？"});
    });
    trigger("nmodiusername");
    selectUser("Boss");
    // Boss is the logged-in user, so disabling and deleting him are both refused with their own
    // messages.
    trigger("N7");
    click("sbdelete");
    EXPECT_EQ(shownTexts(), (QStringList{"当前登录用户不能设置为失效！", "当前登录用户不能删除！"}));
    // Nothing changed: both users are still valid administrators.
    EXPECT_EQ(gridColumn("FValid"), (QStringList{"1", "1"}));
    EXPECT_EQ(gridColumn("FIfAdmin"), (QStringList{"系统管理员", "系统管理员"}));
}

TEST_P(UserWindowsTest, TheOwnPasswordChangesOnlyWithTheOldOne)
{
    // The clerk starts with an empty password, so "" is the correct old password below.
    const qint64 clerk = addClerk("李四");
    folder().loginAs(QString::number(clerk));
    open<TfrmModPWD>();
    EXPECT_EQ(child<QLineEdit>("edusername")->text(), "李四");
    // The old password is wrong, so the change is refused and the stored password stays empty.
    child<QLineEdit>("foldpw")->setText("wrong");
    child<QLineEdit>("edpw1")->setText("new");
    child<QLineEdit>("edpw2")->setText("new");
    click("btnOK");
    EXPECT_EQ(shownTexts(), QStringList{"原密码有误，请正确输入原来的密码。"});
    EXPECT_TRUE(CheckLogin(db(), "李四", ""));
    // With the correct empty old password the change succeeds silently and the window closes.
    child<QLineEdit>("foldpw")->setText("");
    click("btnOK");
    EXPECT_TRUE(shownTexts().isEmpty());
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(CheckLogin(db(), "李四", "new"));
}

TEST_P(UserWindowsTest, PermissionsAreGrantedCopiedAndGenerated)
{
    const qint64 a = addClerk("甲"), b = addClerk("乙");
    // Each clerk starts with one grant of his own, so the copy below can show that the target's
    // grants are replaced, not merged.
    InsertRow(db(), "cq_UserPermission", {{"FUserID", a}, {"FPermissionID", 110210}});
    InsertRow(db(), "cq_UserPermission", {{"FUserID", b}, {"FPermissionID", 100310}});
    open<TfrmUser>();

    selectUser("系统管理员");
    // Both actions refuse the administrator before any dialog opens.
    trigger("nfenpeiper");
    trigger("ncopyper");
    EXPECT_EQ(shownTexts(), (QStringList{"系统管理员无须分配权限。", "系统管理员权限不允许复制！"}));

    // The permission dialog opens later, when the row of 甲 is double-clicked.
    AnswerModal<TfrmModule>([this](TfrmModule *module) {
        EXPECT_EQ(module->windowTitle(), "权限设置 - 【甲】");
        module->resize(900, 560);
        auto *tree = child<QTreeWidget>("tvproduct", module);
        tree->setCurrentItem(tree->findItems("产品资料", Qt::MatchExactly | Qt::MatchRecursive).first());
        auto *grid = child<TextGridView>("advgrid", module);
        TextGridModel *model = grid->gridModel();
        // The 产品资料 category has four sub-items; rows 0 and 3 are checked and saved, which adds two
        // grants to the one 甲 already had.
        ASSERT_EQ(model->rowCount(), 4);
        EXPECT_EQ(model->index(0, 2).data().toString(), "产品资料-查看");
        EXPECT_TRUE(model->setData(model->index(0, 1), Qt::Checked, Qt::CheckStateRole));
        EXPECT_TRUE(model->setData(model->index(3, 1), Qt::Checked, Qt::CheckStateRole));
        SaveShot(module, "frmmodule");
        click("sbedit", module);
        EXPECT_EQ(shownTexts(), QStringList{"权限分配成功。"});

        // The hidden generator: a double-click on the title shows it.
        EXPECT_FALSE(child<QGroupBox>("pqxgn", module)->isVisible());
        QTest::mouseDClick(child<QLabel>("ltitle", module), Qt::LeftButton);
        EXPECT_TRUE(child<QGroupBox>("pqxgn", module)->isVisible());
        SaveShot(module, "frmmodule-generator");
        // P10 and P14 with the label 审核 regenerate the category's sub-items. Afterwards the grid
        // holds two rows and row 0 is still checked, because its grant was saved before.
        child<QCheckBox>("P10", module)->setChecked(true);
        child<QCheckBox>("P14", module)->setChecked(true);
        child<QLineEdit>("edP14", module)->setText("审核");
        click("sbcreate", module);
        EXPECT_EQ(shownTexts(), QStringList{"权限子项生成成功。"});
        EXPECT_EQ(model->rowCount(), 2);
        EXPECT_EQ(model->index(1, 2).data().toString(), "产品资料-审核");
        EXPECT_EQ(model->index(0, 1).data(Qt::CheckStateRole).toInt(), Qt::Checked);
        click("sbexit", module);
    });
    doubleClickRow(gridColumn("FUserName").indexOf("甲"));
    // The generator added no grants: 甲 keeps the two granted in the grid plus the 110210 he
    // started with.
    EXPECT_EQ(grantsOf(a), (QStringList{"100010", "100013", "110210"}));

    selectUser("甲");
    AnswerModal<TfrmPermissionCopy>([this](TfrmPermissionCopy *copy) {
        auto *list = child<QListWidget>("LB", copy);
        ASSERT_EQ(list->count(), 1);  // neither administrators nor the source
        // The first OK has no row selected and is refused; the second copies after a yes.
        click("btnOK", copy);
        list->setCurrentRow(0);
        Msg::addAnswer(true);
        click("btnOK", copy);
    });
    trigger("ncopyper");
    EXPECT_EQ(shownTexts(), (QStringList{"请选择一个用户！",
                                         "将用户【甲】的权限复制到用户【乙】。\n注意：复制过程将清空用户【乙】原有的权限！\n确实要复制吗？",
                                         "权限复制成功。"}));
    // 乙's own 100310 is gone and he now holds exactly 甲's grants.
    EXPECT_EQ(grantsOf(b), (QStringList{"100010", "100013", "110210"}));
}

} // namespace

namespace {

// Sends the key to whichever widget has the focus, as a real keypress would, so focus moves can be
// followed step by step.
void keyToFocus(int key)
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
}

} // namespace

// A new user typed with keys only: Return twice then Space leaves the dialog open, Esc with a
// typed field asks first, Enter on the last field presses 确定.
TEST_P(UserWindowsTest, TheUserEditorWorksFromTheKeyboard)
{
    open<TfrmUser>();
    AnswerModal<TfrmUserEdit>([this](TfrmUserEdit *editor) {
        // Qt reports hasFocus only for widgets in the active window, so the dialog is activated
        // before the focus checks.
        QApplication::setActiveWindow(editor);
        EXPECT_TRUE(QTest::qWaitForWindowActive(editor));
        auto *ok = child<QPushButton>("btnOK", editor);
        EXPECT_TRUE(ok->isDefault());
        // The focus starts on edusercode; two Returns pass edusername and land on cbtype, so
        // Return moves forward instead of pressing the default button.
        EXPECT_TRUE(child<QLineEdit>("edusercode", editor)->hasFocus());
        keyToFocus(Qt::Key_Return);
        keyToFocus(Qt::Key_Return);
        EXPECT_TRUE(child<QComboBox>("cbtype", editor)->hasFocus());
        // Space on the combo may open its popup; Escape closes it there so that it does not reach
        // the dialog.
        keyToFocus(Qt::Key_Space);
        if (QWidget *popup = QApplication::activePopupWidget())
            QTest::keyClick(popup, Qt::Key_Escape);
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(shownTexts(), QStringList());

        child<QLineEdit>("edusername", editor)->setFocus();
        QTest::keyClicks(QApplication::focusWidget(), "li");
        // A cancel answer to the save question keeps the dialog open and the typed text in place.
        Msg::addCancel();
        keyToFocus(Qt::Key_Escape);
        EXPECT_EQ(shownTexts(), QStringList{"数据已修改，是否保存？"});
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(child<QLineEdit>("edusername", editor)->text(), "li");

        // From edusername, each Return moves one field further in this order, ending on the first
        // password field.
        const char *walk[] = {"cbtype", "cbvalid", "eddescription", "edpw1"};
        for (const char *next : walk) {
            keyToFocus(Qt::Key_Return);
            EXPECT_TRUE(child<QWidget>(next, editor)->hasFocus()) << next;
        }
        QTest::keyClicks(QApplication::focusWidget(), "pw");
        keyToFocus(Qt::Key_Return);
        EXPECT_TRUE(child<QLineEdit>("edpw2", editor)->hasFocus());
        QTest::keyClicks(QApplication::focusWidget(), "pw");
        keyToFocus(Qt::Key_Return);  // the last field: 确定
        EXPECT_FALSE(editor->isVisible());
        EXPECT_EQ(editor->result(), QDialog::Accepted);
    });
    click("snnew");
    EXPECT_EQ(shownTexts(), QStringList());
    EXPECT_EQ(gridColumn("FUserName"), (QStringList{"系统管理员", "li"}));
    EXPECT_TRUE(CheckLogin(db(), "li", "pw"));

    // 否 drops the typing; 是 saves as 确定 does, and a refusal keeps the dialog open.
    for (const bool save : {false, true}) {
        AnswerModal<TfrmUserEdit>([this, save](TfrmUserEdit *editor) {
            QApplication::setActiveWindow(editor);
            EXPECT_TRUE(QTest::qWaitForWindowActive(editor));
            child<QLineEdit>("edusername", editor)->setText(save ? "li" : "wang");
            Msg::addAnswer(save);
            keyToFocus(Qt::Key_Escape);
            EXPECT_EQ(shownTexts().value(0), "数据已修改，是否保存？");
            EXPECT_EQ(editor->isVisible(), save);  // li is taken
            if (save) {
                child<QLineEdit>("edusername", editor)->setText("wang");
                child<QLineEdit>("edpw2", editor)->setFocus();
                // Two Tabs from the last password field reach 取消, skipping 确定.
                keyToFocus(Qt::Key_Tab);
                keyToFocus(Qt::Key_Tab);
                EXPECT_TRUE(child<QPushButton>("btnCancel", editor)->hasFocus());
                SaveShot(editor, "useredit-focus-on-cancel");
                Msg::addAnswer(true);
                keyToFocus(Qt::Key_Return);  // Enter presses the focused 取消: 是 saves
                EXPECT_EQ(shownTexts().value(0), "数据已修改，是否保存？");
                EXPECT_FALSE(editor->isVisible());
            }
        });
        click("snnew");
        EXPECT_EQ(gridColumn("FUserName").contains("wang"), save);
    }
}
