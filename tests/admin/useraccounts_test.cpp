#include "admin/useraccounts.h"
#include "admin/userlogin.h"
#include "core/passwordhash.h"
#include "core/queryhelpers.h"
#include "testkit/testkit.h"

namespace {

class UserAccountsTest : public BackendTest
{
protected:
    UserAccounts accounts() { return UserAccounts(db()); }

    qint64 add(const QString &name, int type, const QString &password = QString())
    {
        UserDraft draft;
        draft.name = name;
        draft.type = type;
        draft.password1 = draft.password2 = password;
        qint64 id = 0;
        const AccountCheck refusal = accounts().save(0, draft, &id);
        EXPECT_FALSE(refusal) << refusal->message.toStdString();
        return id;
    }
    UserAccount user(qint64 id) { return *accounts().find(id); }
    QString message(const AccountCheck &check) { return check ? check->message : QStringLiteral("<none>"); }
    QString stored(qint64 id, const char *field)
    {
        return SelectValue(db(), "cq_user", field, Where("FUserID=?", {id}));
    }
};
VORDEX_INSTANTIATE_BACKENDS(UserAccountsTest);

TEST_P(UserAccountsTest, TheLoggedInUserCannotBeDeletedWhateverItsType)
{
    EXPECT_EQ(message(accounts().remove(user(1))), "当前登录用户不能删除！");
    const qint64 clerk = add("张三", 0);
    folder().loginAs(QString::number(clerk));
    EXPECT_EQ(message(accounts().remove(user(clerk))), "当前登录用户不能删除！");
    EXPECT_TRUE(accounts().find(clerk));
    EXPECT_TRUE(accounts().find(1));
}

TEST_P(UserAccountsTest, TheLastAdministratorStaysAndASecondOneCanGo)
{
    const qint64 clerk = add("张三", 0);
    folder().loginAs(QString::number(clerk));
    EXPECT_EQ(message(accounts().remove(user(1))), "系统管理员不能删除！");

    const qint64 second = add("李四", 1);
    InsertRow(db(), "cq_UserPermission", {{"FUserID", 1}, {"FPermissionID", 110210}});
    EXPECT_FALSE(accounts().remove(user(1)));
    EXPECT_FALSE(accounts().find(1));
    EXPECT_EQ(CountRows(db(), "cq_UserPermission", "FUserID", Where("FUserID=?", {1})), 0);
    EXPECT_EQ(message(accounts().remove(user(second))), "系统管理员不能删除！");
}

TEST_P(UserAccountsTest, TheBuiltInAdministratorCannotBeDisabledAnotherCan)
{
    EXPECT_EQ(message(accounts().setValid(user(1), false)), "系统管理员不允许进行此设置！");
    EXPECT_EQ(stored(1, "FValid"), "1");
    const qint64 other = add("Admin2", 1, "pw");
    EXPECT_FALSE(accounts().setValid(user(other), false));
    EXPECT_EQ(stored(other, "FValid"), "0");
    // A disabled user is refused at the login even with the right password.
    EXPECT_FALSE(CheckLogin(db(), "Admin2", "pw"));
    EXPECT_FALSE(accounts().setValid(user(other), true));
    EXPECT_TRUE(CheckLogin(db(), "Admin2", "pw"));
}

TEST_P(UserAccountsTest, EditorChecksComeInOrder)
{
    struct Case
    {
        const char *name;
        int type;
        const char *pw1, *pw2;
        const char *message, *field;
    } cases[] = {
        {"  ", -1, "a", "b", "必须输入用户名称！", "name"},
        {"王五", -1, "a", "b", "必须输入用户类型！", "type"},
        {"王五", 0, "a ", " b", "两次输入的密码不相同，请重新输入。", "password"},
        {"系统管理员", 0, "a", "a", "【用户名称】已经使用，请重新输入！", "name"},
    };
    for (const Case &c : cases) {
        UserDraft draft;
        draft.name = c.name;
        draft.type = c.type;
        draft.password1 = c.pw1;
        draft.password2 = c.pw2;
        const AccountCheck check = accounts().save(0, draft);
        ASSERT_TRUE(check) << c.message;
        EXPECT_EQ(check->message, c.message);
        EXPECT_EQ(check->field, c.field);
    }
    EXPECT_EQ(CountRows(db(), "cq_user", "FUserID"), 1);
}

TEST_P(UserAccountsTest, ANameInAnotherLetterCaseIsTakenOwnNameIsNot)
{
    const qint64 id = add("Émile", 0);
    for (const char *repeat : {"émile", "ÉMILE", " EMILE "}) {
        UserDraft draft;
        draft.name = repeat;
        draft.type = 0;
        const AccountCheck check = accounts().save(0, draft);
        if (QString(repeat).trimmed() == "EMILE")
            EXPECT_FALSE(check) << "a different name";  // E without accent is another letter
        else
            EXPECT_EQ(message(check), "【用户名称】已经使用，请重新输入！") << repeat;
    }
    UserDraft edit;
    edit.name = "émile";
    edit.type = 1;
    edit.code = "E1";
    edit.valid = false;
    edit.description = "说明";
    EXPECT_FALSE(accounts().save(id, edit));
    const UserAccount changed = user(id);
    EXPECT_EQ(changed.name, "émile");
    EXPECT_EQ(changed.code, "E1");
    EXPECT_TRUE(changed.admin);
    EXPECT_FALSE(changed.valid);
    EXPECT_EQ(changed.description, "说明");
}

TEST_P(UserAccountsTest, PasswordsAreStoredHashedAndAClearedOneLogsInEmpty)
{
    const qint64 id = add("赵六", 0, " secret ");
    EXPECT_TRUE(stored(id, "FPassword").startsWith("$argon2id$"));
    EXPECT_TRUE(CheckLogin(db(), "赵六", "secret"));
    accounts().clearPassword(user(id));
    EXPECT_FALSE(CheckLogin(db(), "赵六", "secret"));
    EXPECT_TRUE(CheckLogin(db(), "赵六", ""));
}

TEST_P(UserAccountsTest, AWrongOldPasswordChangesNothing)
{
    const qint64 id = add("钱七", 0);
    db().exec("update cq_user set FPassword=? where FUserID=?", {LegacyPasswordDigest("旧"), id});
    folder().loginAs(QString::number(id));
    const QString before = stored(id, "FPassword");

    EXPECT_EQ(message(accounts().changeOwnPassword("错", "新", "新")), "原密码有误，请正确输入原来的密码。");
    EXPECT_EQ(message(accounts().changeOwnPassword("旧", "新", "新的")), "两次输入的密码不相同，请重新输入。");
    EXPECT_EQ(stored(id, "FPassword"), before);

    EXPECT_FALSE(accounts().changeOwnPassword(" 旧 ", "新", "新"));
    EXPECT_TRUE(stored(id, "FPassword").startsWith("$argon2id$"));
    EXPECT_EQ(db().currentUser().passwordHash, stored(id, "FPassword"));
    EXPECT_TRUE(CheckLogin(db(), "钱七", "新"));
    EXPECT_FALSE(CheckLogin(db(), "钱七", "旧"));
}

TEST_P(UserAccountsTest, TheLoggedInUserIsNotEditedInTheEditor)
{
    EXPECT_EQ(message(accounts().editRefusal(user(1))), "不能修改当前登录用户的用户信息！");
    EXPECT_FALSE(accounts().editRefusal(user(add("孙八", 0))));
}

} // namespace
