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

// Every change that would leave the shop without a valid administrator is refused and changes
// nothing, whoever makes it: the built-in administrator (known by its ID, renamed or not) stays
// a valid administrator, nobody disables or deletes himself, and the last valid administrator
// stays one. Two administrators disabling each other from two sessions end with one valid.
TEST_P(UserAccountsTest, NoChangeLeavesTheShopWithoutAValidAdministrator)
{
    ASSERT_EQ(UserAccounts::kBuiltInAdministratorId, 1);
    EXPECT_EQ(user(1).name, "系统管理员");  // the account the database was created with
    const qint64 boss = add("Boss", 1);
    const qint64 second = add("Second", 1);
    const qint64 clerk = add("Clerk", 0);
    folder().loginAs(QString::number(boss));
    // The built-in administrator renamed: its protection stays.
    UserDraft renamed{"001", "老板", 1, true, "内置管理员"};
    ASSERT_FALSE(accounts().save(1, renamed));
    // Second disabled from another session.
    db().exec("update cq_user set FValid=0 where FUserID=?", {second});

    const auto edit = [this](qint64 id, int type, bool valid) {
        return [this, id, type, valid] {
            const UserAccount u = user(id);
            return accounts().save(id, UserDraft{u.code, u.name, type, valid, u.description});
        };
    };
    const auto disable = [this](qint64 id) { return [this, id] { return accounts().setValid(user(id), false); }; };
    const auto remove = [this](qint64 id) { return [this, id] { return accounts().remove(user(id)); }; };
    const QString builtIn = "系统管理员不允许进行此设置！";
    const struct
    {
        const char *what;
        qint64 actor;
        std::function<AccountCheck()> change;
        QString message;
    } cases[] = {
        {"demote the built-in one", boss, edit(1, 0, true), builtIn},
        {"disable it in the editor", boss, edit(1, 1, false), builtIn},
        {"disable it", boss, disable(1), builtIn},
        {"enable it", boss, [this] { return accounts().setValid(user(1), true); }, builtIn},
        {"disable oneself", boss, disable(boss), "当前登录用户不能设置为失效！"},
        {"delete oneself", boss, remove(boss), "当前登录用户不能删除！"},
        {"edit oneself", boss, edit(boss, 0, true), "不能修改当前登录用户的用户信息！"},
        // Boss, disabled by the built-in one's session, tries the same back.
        {"disable the last valid one", 1, disable(boss), "至少要保留一个有效的系统管理员！"},
        {"demote the last valid one", 1, edit(boss, 0, true), "至少要保留一个有效的系统管理员！"},
        {"delete the last valid one", 1, remove(boss), "系统管理员不能删除！"},
    };
    for (const auto &c : cases) {
        folder().loginAs(QString::number(c.actor));
        // The built-in one, logged in, was made a disabled clerk by older data or by hand.
        if (c.actor == 1)
            db().exec("update cq_user set FValid=0, FIfAdmin=0 where FUserID=?", {1});
        const QList<UserAccount> before = accounts().list();
        EXPECT_EQ(message(c.change()), c.message) << c.what;
        const QList<UserAccount> after = accounts().list();
        ASSERT_EQ(after.size(), before.size()) << c.what;
        for (int i = 0; i < after.size(); ++i)
            EXPECT_TRUE(after[i].valid == before[i].valid && after[i].admin == before[i].admin) << c.what << " " << after[i].name.toStdString();
    }
    // What keeps a valid administrator is allowed: the built-in one's row restored, a disabled
    // administrator deleted, another one demoted, a clerk disabled.
    db().exec("update cq_user set FValid=1, FIfAdmin=1 where FUserID=?", {1});
    folder().loginAs(QString::number(boss));
    EXPECT_FALSE(accounts().remove(user(second)));
    EXPECT_FALSE(accounts().setValid(user(clerk), false));
    const qint64 third = add("Third", 1);
    EXPECT_FALSE(edit(third, 0, true)());
    EXPECT_FALSE(user(third).admin);
    EXPECT_FALSE(remove(1)());  // another valid administrator (Boss) stays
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

// One rule for names at the editor and at the login: no hidden characters, and names equal
// after compatibility and case folding are one name.
TEST_P(UserAccountsTest, LookAlikeAndHiddenCharacterNamesAreRefused)
{
    add("Boss", 0, "pw");
    add("Ali", 0);
    const QString taken = "【用户名称】已经使用，请重新输入！";
    const auto hidden = [](const char *caption, const char *code) {
        return QStringLiteral("【%1】不能含有制表符、换行或看不见的字符（U+%2），请重新输入！").arg(caption, code);
    };
    const struct
    {
        QString name, code, description;
        QString message;
    } cases[] = {
        {"ＢＯＳＳ", "", "", taken},
        {" boss ", "", "", taken},
        {"Boſs", "", "", taken},  // long s
        {"Alı", "", "", taken},   // dotless ı
        {"ALİ", "", "", taken},   // dotted İ
        {"Bo" + QString(QChar(0x200B)) + "ss", "", "", hidden("用户名称", "200B")},
        {"Bo\tss", "", "", hidden("用户名称", "0009")},
        {"Boss" + QString(QChar(0x200E)) + "2", "", "", hidden("用户名称", "200E")},
        {QString(QChar(0x202E)) + "ssoB", "", "", hidden("用户名称", "202E")},
        {"王五", "C\t1", "", hidden("用户代码", "0009")},
        {"王五", "", "第一行\n第二行", hidden("说明", "000A")},
        {"B oss", "", "", "<none>"},
        {"Bоss", "", "", "<none>"},  // Cyrillic о is another letter
    };
    for (const auto &c : cases) {
        UserDraft draft{c.code, c.name, 0, true, c.description};
        const QString got = message(accounts().save(0, draft));
        EXPECT_EQ(got, c.message) << c.name.toStdString();
    }
    EXPECT_EQ(CountRows(db(), "cq_user", "FUserID"), 5);

    // The login folds the name the same way and names the user as stored.
    for (const QString &typed : {QString("ＢＯＳＳ"), QString(" boss"), QString("Boſs")}) {
        const auto user = CheckLogin(db(), typed, "pw");
        ASSERT_TRUE(user) << typed.toStdString();
        EXPECT_EQ(user->name, "Boss");
    }
    EXPECT_FALSE(CheckLogin(db(), "Bo" + QString(QChar(0x200B)) + "ss", "pw"));
    EXPECT_FALSE(CheckLogin(db(), "Bоss", "pw"));
}

TEST_P(UserAccountsTest, PasswordsAreStoredHashedAndAClearedOneLogsInEmpty)
{
    const qint64 id = add("赵六", 0, "secret");
    EXPECT_TRUE(stored(id, "FPassword").startsWith("$argon2id$"));
    EXPECT_TRUE(CheckLogin(db(), "赵六", "secret"));
    accounts().clearPassword(user(id));
    EXPECT_FALSE(CheckLogin(db(), "赵六", "secret"));
    EXPECT_TRUE(CheckLogin(db(), "赵六", ""));
}

// A password is kept as typed, blanks and all, whether the editor sets it or the user changes
// it; the login takes it as typed too, so exactly the typed text logs in.
TEST_P(UserAccountsTest, PasswordsCountByteForByte)
{
    const QString tries[] = {" secret ", "secret", "secret ", "\tsecret", "密码", "密码　", ""};
    const QString passwords[] = {" secret ", "secret ", "密码　", "\tsecret", ""};
    int n = 0;
    for (const QString &password : passwords) {
        const QString name = QStringLiteral("用户%1").arg(++n);
        const qint64 id = add(name, 0, password);
        for (const QString &typed : tries)
            EXPECT_EQ(bool(CheckLogin(db(), name, typed)), typed == password) << n << " [" << typed.toStdString() << "]";

        // The own password changed to the same text by the user: again exactly that.
        folder().loginAs(QString::number(id));
        EXPECT_EQ(message(accounts().changeOwnPassword(password.trimmed() == password ? password + " " : password.trimmed(), "x", "x")),
                  "原密码有误，请正确输入原来的密码。")
            << n;
        ASSERT_FALSE(accounts().changeOwnPassword(password, password + "\n", password + "\n")) << n;
        EXPECT_TRUE(CheckLogin(db(), name, password + "\n")) << n;
        EXPECT_FALSE(CheckLogin(db(), name, password)) << n;
        EXPECT_EQ(message(accounts().changeOwnPassword(password + "\n", "y ", "y")), "两次输入的密码不相同，请重新输入。") << n;
        folder().loginAs("1");
    }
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

    EXPECT_EQ(message(accounts().changeOwnPassword(" 旧 ", "新", "新")), "原密码有误，请正确输入原来的密码。");
    EXPECT_FALSE(accounts().changeOwnPassword("旧", "新", "新"));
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
