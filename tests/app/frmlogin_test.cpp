/*
 * Drives the login dialog over a SQLite test data folder. Each test builds a dialog over the
 * fixture's Session, fills in or types into the user combo and password field, then clicks or
 * presses keys. It then checks the dialog's state, the messages Msg recorded in script mode, the
 * database's current user and what reached the settings file. SetUp adds one valid non-admin user
 * and one disabled admin user, both with password "pw", beside the administrator the folder
 * already holds, who logs in with an empty password. Msg is in script mode before any dialog
 * exists and leaves it after the test, so message boxes are recorded rather than shown.
 */
#include "app/frmlogin.h"
#include "ui/session.h"
#include "core/passwordhash.h"
#include "core/inifile.h"
#include "core/queryhelpers.h"
#include "core/settings.h"
#include "testkit/testkit.h"
#include "ui/msg.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class LoginTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Msg::startScript();
        // Passwords are stored as HashPassword output, so a login succeeds only if the dialog
        // hashes what was typed the same way.
        InsertRow(folder->db(), "cq_user", {{"FUserName", "张三"}, {"FPassword", HashPassword("pw")}, {"FValid", 1}, {"FIfAdmin", 0}});
        // This row is an administrator, so its refusal later can come only from FValid being 0.
        InsertRow(folder->db(), "cq_user", {{"FUserName", "停用"}, {"FPassword", HashPassword("pw")}, {"FValid", 0}, {"FIfAdmin", 1}});
    }
    void TearDown() override { Msg::stopScript(); }

    // A dialog as the start-up shows it, reading setting.ini as it stands now.
    std::unique_ptr<TfrmLogin> show()
    {
        // Each call builds a new dialog, so a setting written between two calls is seen by the
        // second one.
        auto dialog = std::make_unique<TfrmLogin>(session);
        dialog->show();
        return dialog;
    }
    // The dialog as the active window, taking the keys.
    std::unique_ptr<TfrmLogin> showActive()
    {
        auto dialog = show();
        // Asking for activation is not enough on every platform, so the wait confirms it; callers
        // assert it again because this helper can only record a failure.
        QApplication::setActiveWindow(dialog.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        return dialog;
    }
    template<typename T>
    static T *child(QWidget *dialog, const char *name)
    {
        T *w = dialog->findChild<T *>(name);
        // A missing child fails the test with its object name in the message.
        EXPECT_TRUE(w) << name;
        return w;
    }
    void type(QWidget *dialog, const QString &user, const QString &password)
    {
        // setEditText changes the combo's text without any key events, so none of the dialog's key
        // handling runs.
        child<QComboBox>(dialog, "edUser")->setEditText(user);
        child<QLineEdit>(dialog, "edPassword")->setText(password);
    }
    QByteArray settingsFile() const
    {
        QFile f(folder->settingsFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }

    // Members are built in this order: the folder first, then the Database, then a Session holding
    // that Database and the folder's application path. Any login a dialog makes therefore shows in
    // db.currentUser().
    std::unique_ptr<TestDataFolder> folder = TestDataFolder::create(SqlDialect::SQLite);
    Database db;
    Session session{db, folder->appFolder(), {}, {}};
};

TEST_F(LoginTest, FirstStartAsAdministratorWithAnEmptyPassword)
{
    // On a new folder with no settings, the dialog offers the administrator's name and shows the
    // password hint. It also fills session.upgradeVersionDate before any button is pressed.
    auto dialog = show();
    EXPECT_EQ(dialog->windowTitle(), "登录系统");
    EXPECT_EQ(child<QComboBox>(dialog.get(), "edUser")->currentText(), "系统管理员");
    EXPECT_FALSE(child<QLabel>(dialog.get(), "lpasswordhint")->isHidden());
    EXPECT_EQ(child<QLabel>(dialog.get(), "lver")->text(), "VORDEX V1.3 ");
    EXPECT_EQ(session.upgradeVersionDate, "21/03/2014");

    // The administrator's empty password is accepted with no message, and the name is written to
    // the DATA section.
    QTest::mouseClick(child<QPushButton>(dialog.get(), "btnLogin"), Qt::LeftButton);
    EXPECT_TRUE(dialog->loggedIn());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(Msg::shown().isEmpty());
    EXPECT_EQ(db.currentUser().name, "系统管理员");
    EXPECT_TRUE(db.currentUser().isAdmin());
    EXPECT_EQ(IniRead(folder->settingsFile(), "DATA", "USERNAME", ""), "系统管理员");
}

TEST_F(LoginTest, WrongPasswordOrDisabledUserIsRefusedAndTheDialogStays)
{
    // The cases are a wrong password, an empty password for a user who has one, a disabled user
    // with the right password, an unknown name, and quote-laden text that would match every row if
    // it were pasted into SQL. Each case must give the same single error.
    const struct
    {
        const char *user;
        const char *password;
    } cases[] = {{"系统管理员", "guess"}, {"张三", ""}, {"停用", "pw"}, {"没有这个人", ""}, {"' or '1'='1", "' or '1'='1"}};
    auto dialog = show();
    for (const auto &c : cases) {
        type(dialog.get(), c.user, c.password);
        QTest::mouseClick(child<QPushButton>(dialog.get(), "btnLogin"), Qt::LeftButton);
        // takeShown empties the record, so each round counts only its own message.
        const QList<Msg::Shown> shown = Msg::takeShown();
        ASSERT_EQ(shown.size(), 1) << c.user;
        EXPECT_EQ(shown[0].kind, Msg::Error);
        EXPECT_EQ(shown[0].text, " 用户名或密码不正确！");
        EXPECT_TRUE(dialog->isVisible()) << c.user;
        EXPECT_FALSE(dialog->loggedIn()) << c.user;
        EXPECT_EQ(child<QLineEdit>(dialog.get(), "edPassword")->text(), c.password);  // kept for another try
    }
    // No refused attempt creates the settings file.
    EXPECT_EQ(settingsFile(), "<none>");
}

// Keys go where the focus is, as a clerk's keys do.
static void keyToFocus(Qt::Key key)
{
    // Sending to whatever has focus lets the test follow the focus moves the dialog makes itself.
    QTest::keyClick(QApplication::focusWidget(), key);
}
static void typeToFocus(const QString &text)
{
    QTest::keyClicks(QApplication::focusWidget(), text);
}

// Return in the name field only moves focus to the password. The typed spaces stay in the combo,
// but the name is trimmed when it is logged in and when it is stored.
TEST_F(LoginTest, EnterMovesOnAndATrimmedNameIsRemembered)
{
    auto dialog = showActive();
    ASSERT_TRUE(dialog->isActiveWindow());
    auto *user = child<QComboBox>(dialog.get(), "edUser");
    auto *password = child<QLineEdit>(dialog.get(), "edPassword");
    user->setFocus();
    user->lineEdit()->clear();
    typeToFocus("  zhang ");
    keyToFocus(Qt::Key_Return);
    ASSERT_TRUE(password->hasFocus());
    EXPECT_EQ(user->currentText(), "  zhang ");
    EXPECT_TRUE(dialog->isVisible());  // Enter in the name does not log in
    EXPECT_TRUE(Msg::shown().isEmpty());
    typeToFocus("pw");
    SaveShot(dialog.get(), "login-password-after-enter");
    EXPECT_EQ(user->currentText(), "  zhang ");  // the password went to the masked field
    EXPECT_EQ(password->text(), "pw");
    // The focus stays in the password field, so the Return below logs in rather than moving on.
    user->setEditText("  张三 ");
    keyToFocus(Qt::Key_Return);

    EXPECT_TRUE(dialog->loggedIn());
    EXPECT_EQ(db.currentUser().name, "张三");
    EXPECT_FALSE(db.currentUser().isAdmin());
    EXPECT_EQ(IniRead(folder->settingsFile(), "DATA", "USERNAME", ""), "张三");
    // The next start offers the trimmed name.
    auto next = show();
    EXPECT_EQ(child<QComboBox>(next.get(), "edUser")->currentText(), "张三");
}

TEST_F(LoginTest, AfterAWrongPasswordTheRetypedOneReplacesItInTheMaskedField)
{
    auto dialog = showActive();
    ASSERT_TRUE(dialog->isActiveWindow());
    auto *user = child<QComboBox>(dialog.get(), "edUser");
    auto *password = child<QLineEdit>(dialog.get(), "edPassword");
    user->setEditText("张三");
    user->setFocus();
    // The keypad's Enter must move focus just as Return does, so the typed text lands in the
    // masked field.
    keyToFocus(Qt::Key_Enter);  // the keypad's Enter as well
    typeToFocus("wrong");
    keyToFocus(Qt::Key_Return);
    ASSERT_EQ(Msg::takeShown().size(), 1);
    EXPECT_FALSE(dialog->loggedIn());
    ASSERT_TRUE(password->hasFocus());
    // After the refusal the old password is selected, so the next keys overwrite it instead of
    // appending.
    EXPECT_EQ(password->selectedText(), "wrong");
    typeToFocus("pw");
    EXPECT_EQ(user->currentText(), "张三");
    EXPECT_EQ(password->text(), "pw");
    keyToFocus(Qt::Key_Return);
    EXPECT_TRUE(dialog->loggedIn());
    EXPECT_EQ(db.currentUser().name, "张三");
}

TEST_F(LoginTest, CancelWritesNothing)
{
    // The first round starts with no settings file and the second with one that has content. A
    // cancel must leave the file absent or byte for byte the same.
    for (const QByteArray &before : {QByteArray(), QByteArray("[SYSTEM]\nUSEDCOUNT=3\n")}) {
        if (!before.isEmpty()) {
            QFile f(folder->settingsFile());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(before);
        }
        auto dialog = show();
        type(dialog.get(), "张三", "pw");
        QTest::mouseClick(child<QPushButton>(dialog.get(), "btnclose"), Qt::LeftButton);
        EXPECT_FALSE(dialog->loggedIn());
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        EXPECT_EQ(settingsFile(), before.isEmpty() ? QByteArray("<none>") : before);
        // Cancelling never sets a current user in the shared Database.
        EXPECT_FALSE(db.currentUser().isLoggedIn());
    }
}

TEST_F(LoginTest, SettingsFillTheDialog)
{
    const struct
    {
        const char *usedCount;
        bool hintShown;
    } cases[] = {{"1", true}, {"10", true}, {"11", false}, {"abc", true}};
    for (const auto &c : cases) {
        WriteSetting(folder->appFolder(), Setting::UsedCount, c.usedCount);
        auto dialog = show();
        EXPECT_EQ(!child<QLabel>(dialog.get(), "lpasswordhint")->isHidden(), c.hintShown) << c.usedCount;
    }
    // UserList supplies the combo's items in their written order, and UserName picks the current
    // text among them.
    WriteSetting(folder->appFolder(), Setting::UserList, "系统管理员,张三,李四");
    WriteSetting(folder->appFolder(), Setting::UserName, "李四");
    auto dialog = show();
    auto *user = child<QComboBox>(dialog.get(), "edUser");
    QStringList items;
    for (int i = 0; i < user->count(); ++i)
        items.append(user->itemText(i));
    EXPECT_EQ(items, QStringList({"系统管理员", "张三", "李四"}));
    EXPECT_EQ(user->currentText(), "李四");
}

TEST_F(LoginTest, AFailedConnectionIsReportedWithItsReasonAndEnds)
{
    // These settings send the dialog to a postgresql server it cannot reach, so the login click
    // fails while connecting.
    IniWrite(folder->settingsFile(), "DATABASE", "DRIVER", "postgresql");
    IniWrite(folder->settingsFile(), "DATABASE", "HOST", "127.0.0.1");
    IniWrite(folder->settingsFile(), "DATABASE", "PORT", "1");
    auto dialog = show();
    QTest::mouseClick(child<QPushButton>(dialog.get(), "btnLogin"), Qt::LeftButton);
    const QList<Msg::Shown> shown = Msg::shown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, Msg::Warning);
    EXPECT_TRUE(shown[0].text.startsWith("连接账套失败\n"));
    EXPECT_GT(shown[0].text.size(), QString("连接账套失败\n").size());  // the reason underneath
    EXPECT_FALSE(dialog->loggedIn());
    // A connection failure ends the dialog as rejected instead of leaving it open for another try.
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

// Repeated failures of a name make the next try wait (the dialog's wait is replaced here, so
// the test notes it rather than waits), each failure is in the log, and the right password
// still logs in after its wait.
TEST_F(LoginTest, RepeatedFailuresAreLoggedAndSlowTheNextTry)
{
    auto dialog = show();
    QList<qint64> waits;
    // The replacement records each wait and calls the continuation at once, so every attempt
    // finishes inside its click.
    dialog->setLoginWait([&waits](std::chrono::milliseconds wait, const std::function<void()> &then) {
        waits.append(wait.count());
        then();
    });
    // The leading space is trimmed, so all four failures count against the same name.
    for (const char *typed : {"张三", "张三", " 张三", "张三"}) {
        type(dialog.get(), typed, "guess");
        QTest::mouseClick(child<QPushButton>(dialog.get(), "btnLogin"), Qt::LeftButton);
        EXPECT_EQ(Msg::takeShown().value(0).text, " 用户名或密码不正确！");
    }
    type(dialog.get(), "张三", "pw");
    QTest::mouseClick(child<QPushButton>(dialog.get(), "btnLogin"), Qt::LeftButton);
    // A wait is requested on every attempt: none during the first four, then 1000 ms once four
    // failures have built up. The successful attempt adds no row to the log.
    EXPECT_EQ(waits, (QList<qint64>{0, 0, 0, 0, 1000}));
    EXPECT_TRUE(dialog->loggedIn());
    EXPECT_EQ(db.currentUser().name, "张三");
    EXPECT_EQ(SelectTexts(db, "select FUserName || ' ' || FModule || ' ' || FFunction from piOperation").join(','),
              "张三 登录系统 登录失败,张三 登录系统 登录失败,张三 登录系统 登录失败,张三 登录系统 登录失败");
}

TEST_F(LoginTest, ADatabaseCarryingCodeOfItsOwnIsNotOpened)
{
    // The trigger is created through the folder's own connection, before any dialog opens the
    // file.
    folder->db().exec("create trigger t_amount after insert on cqsalebill begin "
                      "update cqsalebill set famount = famount * 100 where rowid = new.rowid; end");
    auto dialog = show();
    type(dialog.get(), "系统管理员", "");
    QTest::mouseClick(child<QPushButton>(dialog.get(), "btnLogin"), Qt::LeftButton);
    const QList<Msg::Shown> shown = Msg::shown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, Msg::Warning);
    // The heading line is followed by the reason, which names the trigger found in the file.
    EXPECT_TRUE(shown[0].text.startsWith("连接账套失败\n数据库文件中有不是本程序建立的对象：触发器 t_amount")) << shown[0].text.toStdString();
    EXPECT_FALSE(dialog->loggedIn());
}
