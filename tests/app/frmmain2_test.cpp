/*
 * Drives the TfrmMain2 shell over a SQLite test folder. start() builds the window and answers its
 * modal login through AnswerModal, then runs startUp, shows the window and closes the folder's own
 * connection. Tests press buttons and trigger actions found by object name, then check MDI child
 * windows, recorded messages, rows in piOperation read through log(), settings and table contents.
 * SetUp maps three command buttons to the test widget classes in the CommandRegistry before any
 * window exists, and adds a non-admin clerk whose password is "pw". Msg and FileDialog scripts
 * start in SetUp and stop in TearDown only after the window has been destroyed.
 */
#include "app/frmabout.h"
#include "app/frmcleardata.h"
#include "app/frmfirststart.h"
#include "app/frmlogin.h"
#include "app/frmmain2.h"
#include "ui/session.h"
#include "admin/databackup.h"
#include "admin/frmmodpwd.h"
#include "admin/frmsyssetting.h"
#include "core/passwordhash.h"
#include "bills/frmsalebill.h"
#include "core/inifile.h"
#include "core/permissions.h"
#include "core/queryhelpers.h"
#include "core/schemamigrator.h"
#include "core/settings.h"
#include "testkit/answermodal.h"
#include "testkit/testkit.h"
#include "testkit/testwebserver.h"
#include "ui/filedialog.h"
#include "ui/msg.h"

#include <QAction>
#include <QSignalSpy>
#include <QTimer>
#include <QCryptographicHash>
#include <QImage>
#include <QMenu>
#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

// Stand-ins for windows of later subsystems, used only to drive the shell.
class TestListWindow : public QWidget
{
    Q_OBJECT
public:
    // Its title is what the window menu lists for this child.
    TestListWindow(Session &, QWidget *parent) : QWidget(parent) { setWindowTitle("单据列表"); }
};

class TestProductWindow : public QWidget
{
    Q_OBJECT
public:
    TestProductWindow(Session &, QWidget *parent) : QWidget(parent) { setWindowTitle("产品资料"); }
};

namespace {

// Equality over all three fields lets whole QList<LogRow> values be compared in one expectation.
struct LogRow
{
    QString user, module, function;
    bool operator==(const LogRow &o) const { return user == o.user && module == o.module && function == o.function; }
};

// gtest finds this overload next to LogRow and uses it to print rows on a mismatch.
void PrintTo(const LogRow &r, std::ostream *os)
{
    *os << "(" << r.user.toStdString() << ", " << r.module.toStdString() << ", " << r.function.toStdString() << ")";
}

} // namespace

class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Msg::startScript();
        FileDialog::startScript({});
        // Both btnX4 and btnX5 make a TestListWindow. btnX5 is the command the grant test opens
        // only after inserting a permission row.
        commands.setWindow("btnX4", "TestListWindow", WindowOf<TestListWindow>());
        commands.setWindow("btnB1", "TestProductWindow", WindowOf<TestProductWindow>());
        commands.setWindow("btnX5", "TestListWindow", WindowOf<TestListWindow>());
        InsertRow(folder->db(), "cq_user", {{"FUserName", "张三"}, {"FPassword", HashPassword("pw")}, {"FValid", 1}, {"FIfAdmin", 0}});
    }
    void TearDown() override
    {
        // The window goes first, so anything shown while it is destroyed is still recorded instead
        // of raised as a real box.
        window.reset();
        FileDialog::stopScript();
        Msg::stopScript();
    }

    // Starts the program's way: the login is answered as a user would, then set-up runs.
    void start(const QString &user = "系统管理员", const QString &password = QString())
    {
        window = std::make_unique<TfrmMain2>(session, commands);
        // The handler must be registered before startUp, because startUp opens the login dialog
        // modally and waits for it.
        AnswerModal<TfrmLogin>([&](TfrmLogin *login) {
            login->findChild<QComboBox *>("edUser")->setEditText(user);
            login->findChild<QLineEdit *>("edPassword")->setText(password);
            login->findChild<QPushButton *>("btnLogin")->click();
        });
        ASSERT_TRUE(window->startUp());
        window->show();
        // From here on the window's connection is the only one, as in the program.
        folder->db().close();
    }
    QAbstractButton *button(const char *name) { return window->findChild<QAbstractButton *>(name); }
    QAction *action(const char *name) { return window->findChild<QAction *>(name); }
    QWidget *homePanel() { return window->findChild<QWidget *>("PMAIN"); }
    QList<LogRow> log()
    {
        // This reads through the fixture's Database, which is the window's connection after
        // start(). Ordering by FItemID gives the order in which the rows were written.
        QSqlQuery q = db.exec("select FUserName, FModule, FFunction from piOperation order by FItemID");
        QList<LogRow> rows;
        while (q.next())
            rows.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
        return rows;
    }
    QByteArray settingsFile() const
    {
        QFile f(folder->settingsFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }

    std::unique_ptr<TestDataFolder> folder = TestDataFolder::create(SqlDialect::SQLite);
    Database db;
    Session session{db, folder->appFolder(), {}, {}};
    CommandRegistry commands = CommandRegistry::standard();
    std::unique_ptr<TfrmMain2> window;
};

TEST_F(MainWindowTest, StartUpSetsCaptionStatusBarAndCounter)
{
    start();
    // The caption carries the logged-in user's name, and the status panel shows the SQLite path
    // with native separators.
    EXPECT_EQ(window->windowTitle(), "岚舟科技 - 送货单管理软件（启程版） - 系统管理员 - MERIDOX");
    EXPECT_EQ(window->findChild<QLabel *>("SBPanel3")->text(), QDir::toNativeSeparators(folder->config().sqlitePath));
    // The first start raises the stored use counter to 1.
    EXPECT_EQ(SelectValue(db, "pisysparameter", "fparameter", Where("fname=?", {"软件使用次数"})), "1");
    EXPECT_FALSE(window->findChild<QStatusBar *>("SB")->isHidden());
    EXPECT_FALSE(homePanel()->isHidden());
    // Every command has its window: buttons and menu items are enabled.
    EXPECT_TRUE(action("mmodifypwd")->isEnabled());
    EXPECT_TRUE(action("nuserpower")->isEnabled());
    EXPECT_TRUE(button("btnR01")->isEnabled());
    EXPECT_TRUE(button("btnX2")->isEnabled());
    EXPECT_TRUE(action("N5")->isEnabled());
    EXPECT_TRUE(button("btnR10")->isEnabled());
    EXPECT_TRUE(action("systemsetting")->isEnabled());
    EXPECT_TRUE(action("moperationlog")->isEnabled());
    EXPECT_TRUE(action("mcleardata")->isEnabled());
    EXPECT_TRUE(action("N7")->isEnabled());
}

TEST_F(MainWindowTest, AStartWhoseParametersCannotBeReadEndsWithTheError)
{
    // The table is dropped through the folder's connection, which is then closed so the window
    // opens the altered file. start() cannot be used here because it asserts that startUp
    // succeeds.
    folder->db().exec("drop table pisysparameter");
    folder->db().close();
    window = std::make_unique<TfrmMain2>(session, commands);
    AnswerModal<TfrmLogin>([&](TfrmLogin *login) {
        login->findChild<QComboBox *>("edUser")->setEditText("系统管理员");
        login->findChild<QPushButton *>("btnLogin")->click();
    });
    EXPECT_FALSE(window->startUp());
    const QList<Msg::Shown> shown = Msg::takeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, Msg::Error);
    EXPECT_TRUE(shown[0].text.startsWith("读取系统参数失败，程序将退出。\n")) << shown[0].text.toStdString();
}

TEST_F(MainWindowTest, GuardedCommandIsRefusedForAClerkWithoutTheGrant)
{
    start("张三", "pw");
    // Both refusals come as Information messages with the same text. No window opens and no log
    // row is written.
    QTest::mouseClick(button("btnX5"), Qt::LeftButton);  // customer statement, 110510
    action("nbackup")->trigger();                        // administrators only
    const QList<Msg::Shown> shown = Msg::takeShown();
    ASSERT_EQ(shown.size(), 2);
    for (const Msg::Shown &s : shown) {
        EXPECT_EQ(s.kind, Msg::Information);
        EXPECT_EQ(s.text, "您没有权限进行此操作！请咨询系统管理员。");
    }
    EXPECT_TRUE(window->mdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(log().isEmpty());

    // A grant takes effect at the next command, without logging in again.
    const QString clerk = SelectValue(db, "cq_user", "FUserID", Where("FUserName=?", {"张三"}));
    // The grant goes in through the live connection, and the next click is allowed. Permissions
    // are therefore read again at each command and not cached at login.
    InsertRow(db, "cq_UserPermission", {{"FUserID", clerk.toInt()}, {"FPermissionID", 110510}});
    QTest::mouseClick(button("btnX5"), Qt::LeftButton);
    EXPECT_TRUE(Msg::shown().isEmpty());
    EXPECT_EQ(window->mdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(log(), QList<LogRow>({{"张三", "", "进入报表"}}));
}

// Every command for administrators only, from the menu: a clerk gets the refusal, no window
// opens (one that did would be closed and named here) and nothing is logged or changed.
TEST_F(MainWindowTest, AClerkIsRefusedEveryAdministratorCommand)
{
    start("张三", "pw");
    // The backup and restore actions are listed by hand. Every registry command whose permission
    // is 0 is then added as administrator-only.
    QStringList names{"nbackup", "nrestore"};
    for (const CommandRegistry::Command &c : commands.commands())
        if (c.permission == 0)
            names.append(c.name);
    // The test fails if any of these four is no longer marked with permission 0.
    for (const char *name : {"systemsetting", "nuserpower", "mcleardata", "moperationlog"})
        ASSERT_TRUE(names.contains(name)) << name;
    // The snapshot of users proves that no refused command changed the user table.
    const QString usersBefore = SelectTexts(db, "select FUserName || FValid || FIfAdmin from cq_user order by FUserID").join(',');
    QStringList opened;
    for (const QString &name : names) {
        // The timer is queued before the trigger. If the action opened a modal dialog, that
        // dialog's event loop runs it; otherwise processEvents below runs it with no modal
        // present.
        QTimer::singleShot(0, [&opened] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                opened.append(QString::fromLatin1(modal->metaObject()->className()));
                modal->close();
            }
        });
        ASSERT_TRUE(action(name.toLatin1())) << name.toStdString();
        action(name.toLatin1())->trigger();
        QCoreApplication::processEvents();
        const QList<Msg::Shown> shown = Msg::takeShown();
        ASSERT_EQ(shown.size(), 1) << name.toStdString();
        EXPECT_EQ(shown[0].text, "您没有权限进行此操作！请咨询系统管理员。") << name.toStdString();
    }
    EXPECT_EQ(opened, QStringList());
    EXPECT_TRUE(window->mdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(log().isEmpty());
    EXPECT_EQ(SelectTexts(db, "select FUserName || FValid || FIfAdmin from cq_user order by FUserID").join(','), usersBefore);
}

TEST_F(MainWindowTest, OpenOrActivateKeepsOneWindowAndLogsEveryTime)
{
    start();
    QTest::mouseClick(button("btnX4"), Qt::LeftButton);
    QMdiSubWindow *first = window->mdiArea()->subWindowList().value(0);
    ASSERT_TRUE(first);
    first->showMinimized();
    // The menu item runs the same command as btnX4. It finds the existing window and maximises it
    // rather than opening a second one.
    action("N7")->trigger();  // the menu runs the button's click
    EXPECT_TRUE(first->isMaximized());  // brought back from minimised
    EXPECT_EQ(window->mdiArea()->subWindowList().size(), 1);
    QTest::mouseClick(button("btnX4"), Qt::LeftButton);
    QTest::mouseClick(button("btnB1"), Qt::LeftButton);
    action("mniN13")->trigger();

    const QList<QMdiSubWindow *> subs = window->mdiArea()->subWindowList(QMdiArea::CreationOrder);
    ASSERT_EQ(subs.size(), 2);
    EXPECT_EQ(subs[0], first);
    EXPECT_STREQ(subs[1]->widget()->metaObject()->className(), "TestProductWindow");
    EXPECT_EQ(window->mdiArea()->currentSubWindow(), subs[1]);
    EXPECT_TRUE(homePanel()->isHidden());
    const LogRow picture{"系统管理员", "", "进入功能"};
    const LogRow products{"系统管理员", "产品资料", "进入功能"};
    // Each command writes a row even when it only activates a window already open: three for the
    // list window and two for the product window.
    EXPECT_EQ(log(), QList<LogRow>({picture, picture, picture, products, products}));

    // The window menu lists the open child windows and activates the one chosen.
    auto *nwindows = window->findChild<QMenu *>("nwindows");
    // Emitting aboutToShow rebuilds the menu's entries without opening the menu. The last two
    // entries are the child windows in creation order, with numbered accelerators.
    Q_EMIT nwindows->aboutToShow();
    QStringList entries;
    for (QAction *a : nwindows->actions())
        entries.append(a->text());
    EXPECT_EQ(entries.mid(entries.size() - 2), QStringList({"&1 单据列表", "&2 产品资料"}));
    nwindows->actions().at(entries.size() - 2)->trigger();
    EXPECT_EQ(window->mdiArea()->currentSubWindow(), first);
}

TEST_F(MainWindowTest, HomePanelReturnsAfterTheLastChildWindowCloses)
{
    start();
    QTest::mouseClick(button("btnX4"), Qt::LeftButton);
    QTest::mouseClick(button("btnB1"), Qt::LeftButton);
    ASSERT_TRUE(homePanel()->isHidden());
    // The command closes only the current child, which is the product window opened last.
    action("NCLOSEWINDOWS")->trigger();  // F12 closes the current one
    // Two rounds of the timer that brings the home panel back: one window is still open.
    auto *timer = window->findChild<QTimer *>("AutoShowTimer");
    ASSERT_TRUE(timer);
    // Counting two timeouts proves the timer has run while a child is still open, without waiting
    // for a fixed time.
    QSignalSpy rounds(timer, &QTimer::timeout);
    EXPECT_TRUE(QTest::qWaitFor([&] { return rounds.size() >= 2; }, 5000));
    EXPECT_TRUE(homePanel()->isHidden());
    ASSERT_EQ(window->mdiArea()->subWindowList().size(), 1);
    // Closing the inner widget, not the subwindow, must still remove the subwindow and let the
    // timer bring the panel back.
    window->mdiArea()->subWindowList().first()->widget()->close();  // the window closes itself
    EXPECT_TRUE(QTest::qWaitFor([&] { return !homePanel()->isHidden(); }, 5000));
    EXPECT_TRUE(window->mdiArea()->subWindowList().isEmpty());
}

TEST_F(MainWindowTest, StatusBarToggleIsStored)
{
    // The setting is written before start(), so the window comes up with its status bar hidden.
    WriteSetting(folder->appFolder(), Setting::ShowStatusBar, "0");
    start();
    auto *sb = window->findChild<QStatusBar *>("SB");
    EXPECT_TRUE(sb->isHidden());
    action("mshowstautsbar")->trigger();
    EXPECT_FALSE(sb->isHidden());
    // Each toggle writes the new state at once, not at exit.
    EXPECT_EQ(ReadSetting(folder->appFolder(), Setting::ShowStatusBar), "1");
    action("mshowstautsbar")->trigger();
    EXPECT_EQ(ReadSetting(folder->appFolder(), Setting::ShowStatusBar), "0");
}

TEST_F(MainWindowTest, CancellingTheExitQuestionChangesNothingAndOkShutsDown)
{
    QTemporaryDir backups;
    // Pointing this parameter at a temporary folder makes the window back up the database there
    // when it shuts down.
    folder->db().exec("update pisysparameter set fparameter=? where fname=?", {backups.path(), "退出时自动备份数据库"});
    start();
    QDir(folder->appFolder()).mkpath("tmp/keep");
    QFile(folder->appFolder() + "tmp/scratch.txt").open(QIODevice::WriteOnly);
    const QByteArray settingsBefore = settingsFile();

    // The scripted No makes close() return false. Settings, the temporary folder's files, the
    // backup folder and the connection all stay as they were.
    Msg::addAnswer(false);
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    const QList<Msg::Shown> shown = Msg::takeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, Msg::Question);
    EXPECT_EQ(shown[0].text, "您确定要退出【岚舟送货单管理软件】吗？");
    EXPECT_EQ(settingsFile(), settingsBefore);
    EXPECT_TRUE(QDir(backups.path()).isEmpty());
    EXPECT_TRUE(QFile::exists(folder->appFolder() + "tmp/scratch.txt"));
    EXPECT_TRUE(db.isOpen());

    // After the Yes, the window stores its counters and user list and writes one backup file. It
    // deletes the files under tmp but keeps its subfolders, and closes the connection.
    Msg::addAnswer(true);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(ReadSetting(folder->appFolder(), Setting::UsedCount), "1");
    EXPECT_EQ(ReadSetting(folder->appFolder(), Setting::UserList), "系统管理员,张三");
    const QStringList made = QDir(backups.path()).entryList(QDir::Files);
    ASSERT_EQ(made.size(), 1);
    EXPECT_TRUE(made[0].endsWith(".vordex"));
    // checkBackupFile reports the schema version inside the backup, which must be the latest one.
    EXPECT_EQ(DataBackup::checkBackupFile(backups.filePath(made[0])), SchemaMigrator::latestVersion());
    EXPECT_FALSE(QFile::exists(folder->appFolder() + "tmp/scratch.txt"));
    EXPECT_TRUE(QDir(folder->appFolder() + "tmp/keep").exists());
    EXPECT_FALSE(db.isOpen());
}

TEST_F(MainWindowTest, BackupAndRestoreFromTheMenu)
{
    start();
    QTemporaryDir out;
    const QString file = out.filePath("a.vordex");
    InsertRow(db, "cqproduct", {{"FClassID", 1}, {"FXinghao", "备份前"}});
    // Both save dialogs are answered with the same path, so the second backup finds the file
    // already there.
    FileDialog::startScript({file, file});
    action("nbackup")->trigger();
    EXPECT_TRUE(Msg::shown().isEmpty()) << Msg::shown().value(0).text.toStdString();
    action("nbackup")->trigger();  // the same name again
    const QList<Msg::Shown> shown = Msg::takeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, Msg::Error);
    EXPECT_EQ(shown[0].text, "文件已存在，备份失败。");
    // Only the successful backup is logged; the refused one adds no row.
    EXPECT_EQ(log(), QList<LogRow>({{"系统管理员", "数据备份", "进入功能"}}));

    db.exec("delete from cqproduct");
    FileDialog::startScript({file});
    action("nrestore")->trigger();
    EXPECT_TRUE(Msg::shown().isEmpty()) << Msg::shown().value(0).text.toStdString();
    // The restore brings back the product row that was deleted after the backup.
    EXPECT_EQ(SelectValue(db, "cqproduct", "FXinghao"), "备份前");
    // The restored log (taken before its own backup row) gets the restore's row.
    EXPECT_EQ(log(), QList<LogRow>({{"系统管理员", "数据恢复", "进入功能"}}));
}

TEST_F(MainWindowTest, TheBackupMenuRefusesTheDatabasesOwnFiles)
{
    start();
    // The path chosen is the journal file next to the SQLite database.
    const QString journal = QFileInfo(folder->config().sqlitePath).absolutePath() + "/vordex.db-journal";
    FileDialog::startScript({journal});
    action("nbackup")->trigger();
    const QList<Msg::Shown> shown = Msg::takeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, Msg::Error);
    EXPECT_TRUE(shown[0].text.startsWith("不能把备份写成数据库或数据恢复自己使用的文件")) << shown[0].text.toStdString();
    // The refusal happens before anything is written, so the journal file is never created.
    EXPECT_FALSE(QFile::exists(journal));
    EXPECT_TRUE(log().isEmpty());
}

TEST_F(MainWindowTest, DataClearingDialogAsksEachTimeAndIsLoggedWhenClosed)
{
    InsertRow(folder->db(), "picuslink", {{"FParentID", 1}, {"FName", "客户甲"}});
    start();
    // The two scripted answers, No then Yes, go to the two confirmations given by the two clicks
    // of b2.
    Msg::startScript({false, true});
    AnswerModal<TfrmClearData>([&](TfrmClearData *dialog) {
        EXPECT_EQ(dialog->windowTitle(), "清空账套数据(账套初始化)");
        dialog->findChild<QPushButton *>("b2")->click();  // answered No
        EXPECT_NE(CountRows(db, "picuslink", "FItemID"), 0);
        dialog->findChild<QPushButton *>("b2")->click();  // answered Yes
        EXPECT_EQ(CountRows(db, "picuslink", "FItemID"), 0);
        EXPECT_TRUE(log().isEmpty());  // logged after the dialog closes
        dialog->findChild<QPushButton *>("btnNO")->click();
    });
    action("mcleardata")->trigger();
    const QList<Msg::Shown> shown = Msg::shown();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1].text, "确实要清空客户列表吗？\n注意：所有客户资料被删除后将不可恢复，谨慎操作，建议先备份！");
    // Only the customer list was cleared; product and product-class rows remain.
    EXPECT_NE(CountRows(db, "cqproduct", "*") + CountRows(db, "cqproductclass", "*"), 0);
    // The command's log row is written after the clearing dialog closes.
    EXPECT_EQ(log(), QList<LogRow>({{"系统管理员", "清空内置数据(初始化)", "进入功能"}}));
}

TEST_F(MainWindowTest, NewBillCommandOpensTheBillEditorForANewBill)
{
    start();
    AnswerModal<TfrmSaleBill>([&](TfrmSaleBill *editor) {
        EXPECT_EQ(editor->findChild<QLabel *>("aptitle")->text(), " 销售(送货)单 - 新增");
        // Here the row already exists while the editor is open, unlike the clearing dialog above.
        ASSERT_EQ(log().size(), 1);  // logged before it shows
        EXPECT_EQ(log()[0].function, "进入功能");
        editor->findChild<QAbstractButton *>("spclose")->click();
    });
    action("N5")->trigger();  // the menu twin of btnX2
    // Closing the editor through its own button leaves no modal window behind.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(MainWindowTest, LogoChangeIsForAdministratorsAndShowsAtTheNextStart)
{
    QTemporaryDir pictures;
    // The upper-case extension is kept: the stored name below is the fixed base name plus this
    // extension.
    const QString png = pictures.filePath("logo.PNG");
    QImage logo(220, 80, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    ASSERT_TRUE(logo.save(png, "PNG"));
    auto doubleClick = [&] { QTest::mouseDClick(window->findChild<QLabel *>("ilogo"), Qt::LeftButton); };

    start("张三", "pw");
    FileDialog::startScript({png});
    doubleClick();
    EXPECT_EQ(Msg::takeShown().value(0).text, "您没有权限进行此操作！请咨询系统管理员。");
    EXPECT_EQ(CountRows(db, "cq_doc_photo", "FName"), 0);
    window.reset();

    // The connection is closed before each new start, just as after the first one, so start()
    // opens the file anew.
    db.close();
    start();
    EXPECT_TRUE(window->findChild<QLabel *>("ilogo")->pixmap().isNull());  // nothing stored yet: empty
    FileDialog::startScript({png});
    doubleClick();
    EXPECT_TRUE(Msg::shown().isEmpty());
    EXPECT_FALSE(window->findChild<QLabel *>("ilogo")->pixmap().isNull());
    // The logo is stored in the database, and the third start reads it back from there.
    EXPECT_EQ(SelectValue(db, "cq_doc_photo", "FName"), "mainlogo.PNG");
    window.reset();

    db.close();
    start();
    EXPECT_FALSE(window->findChild<QLabel *>("ilogo")->pixmap().isNull());
}

TEST_F(MainWindowTest, OnlineUpgradeDownloadsVerifiesAndOnlyThenStoresTheDate)
{
    TestWebServer web;
    const QByteArray program = "new version";
    // The good descriptor carries the payload's real SHA-256 in hex. The bad one carries 64 zeros,
    // so its download fails the check.
    const QByteArray hash = QCryptographicHash::hash(program, QCryptographicHash::Sha256).toHex();
    web.serve("/vordex-1.4.tar.gz", program);
    web.serve("/good.inf", "DATE=15/06/2024\nURL=" + web.url("/vordex-1.4.tar.gz").toUtf8() + "\nSHA256=" + hash + "\n");
    web.serve("/bad.inf", "DATE=16/06/2024\nURL=" + web.url("/vordex-1.4.tar.gz").toUtf8() + "\nSHA256=" + QByteArray(64, '0') + "\n");
    start();
    const QString downloaded = folder->appFolder() + "tmp/vordex-1.4.tar.gz";

    // A download that fails its check leaves nothing and keeps the date.
    db.exec("update pisysparameter set fparameter=? where fname=?", {web.url("/bad.inf"), "inf文件的互联网路径"});
    // The parameter is set both in the table and in session.params. Later rounds change only
    // session.params, which is what the command reads.
    session.params.setValue("inf文件的互联网路径", web.url("/bad.inf"));
    // The scripted Yes accepts the upgrade question, so the download and its check run.
    Msg::startScript({true});
    action("NUPDATE")->trigger();
    QList<Msg::Shown> shown = Msg::takeShown();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].kind, Msg::Question);
    EXPECT_EQ(shown[1].kind, Msg::Error);
    EXPECT_FALSE(QFile::exists(downloaded));
    // A failed check deletes the downloaded file and leaves the stored update date as it was.
    EXPECT_EQ(ReadSetting(folder->appFolder(), Setting::UpdateDate), "21/03/2014");

    session.params.setValue("inf文件的互联网路径", web.url("/good.inf"));
    Msg::startScript({true});
    action("NUPDATE")->trigger();
    shown = Msg::takeShown();
    ASSERT_EQ(shown.size(), 2);
    // The question shows the descriptor's DATE in year-month-day form.
    EXPECT_TRUE(shown[0].text.contains("2024-06-15"));
    EXPECT_EQ(shown[1].kind, Msg::Information);
    EXPECT_TRUE(shown[1].text.contains("vordex-1.4.tar.gz"));
    QFile file(downloaded);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), program);
    // Only a verified download stores the descriptor's DATE as the new update date.
    EXPECT_EQ(ReadSetting(folder->appFolder(), Setting::UpdateDate), "15/06/2024");

    // Now up to date: nothing more is offered.
    action("NUPDATE")->trigger();
    shown = Msg::takeShown();
    // The stored date now equals the descriptor's, so no question is asked and no download is
    // made.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, Msg::Information);
    EXPECT_EQ(shown[0].text, "您使用的已是最新版本，无需升级。");
}

TEST_F(MainWindowTest, AboutBoxShowsTitleAndVersion)
{
    start();
    QString title, version;
    // The about box is modal, so its labels are read inside the handler before it closes.
    AnswerModal<TfrmAbout>([&](TfrmAbout *about) {
        title = about->findChild<QLabel *>("ltitle")->text();
        version = about->findChild<QLabel *>("lversion")->text();
        about->close();
    });
    action("nabout")->trigger();
    EXPECT_EQ(title, "岚舟送货单管理软件-启程版");
    EXPECT_EQ(version, "版本 V1.3");
}

#include "frmmain2_test.moc"

TEST_F(MainWindowTest, ReportButtonsOpenTheirSummaries)
{
    start();
    QTest::mouseClick(button("btnR01"), Qt::LeftButton);
    QTest::mouseClick(button("btnR10"), Qt::LeftButton);
    // Each report button opens its own summary window, in the order clicked.
    const QList<QMdiSubWindow *> subs = window->mdiArea()->subWindowList(QMdiArea::CreationOrder);
    ASSERT_EQ(subs.size(), 2);
    EXPECT_STREQ(subs[0]->widget()->metaObject()->className(), "TfrmRptSale01");
    EXPECT_STREQ(subs[1]->widget()->metaObject()->className(), "TfrmRptSale10");
    EXPECT_EQ(subs[1]->widget()->windowTitle(), "销售利润统计表");
    QStringList functions;
    for (const LogRow &row : log())
        functions.append(row.function);
    std::sort(functions.begin(), functions.end());
    // Sorting makes the check independent of whether a window's entry row or search row is written
    // first.
    EXPECT_EQ(functions, QStringList({"查询", "查询", "进入报表", "进入报表"}));  // each window searches on opening
}

namespace {

// The first-start guide the main window shows, if any, once earlier ones are gone.
TfrmFirstStart *FirstStartGuide(TfrmMain2 *window)
{
    // Closed guides are destroyed with deferred deletes. Running those first keeps findChild from
    // returning a guide that was already closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto *guide = window->findChild<TfrmFirstStart *>("TfrmFirstStart");
    // A guide that still exists but is hidden counts as not offered.
    return guide && guide->isVisible() ? guide : nullptr;
}

QString GuideText(TfrmFirstStart *guide, const char *label)
{
    return guide->findChild<QLabel *>(label)->text();
}

} // namespace

TEST_F(MainWindowTest, FirstStartGuideShowsOnANewDatabaseUntilNotWantedAgain)
{
    start();
    window->offerFirstStartGuide();
    TfrmFirstStart *guide = FirstStartGuide(window.get());
    ASSERT_TRUE(guide);
    SaveShot(guide, "firststart");
    // A new database has an empty administrator password and no company name, and the guide shows
    // both as not done.
    EXPECT_TRUE(GuideText(guide, "lbpassword").contains("未设置"));
    EXPECT_TRUE(GuideText(guide, "lbcompany").contains("未填写"));
    for (const char *link : {"lnkpassword", "lnkcompany", "lnknumbering"})
        EXPECT_TRUE(guide->findChild<QPushButton *>(link)->isEnabled()) << link;
    // Closed as it is, it changes nothing and shows at the next start again.
    guide->findChild<QPushButton *>("btnclose")->click();
    EXPECT_FALSE(settingsFile().contains("FIRSTSTARTGUIDE"));
    EXPECT_EQ(log(), QList<LogRow>());
    window->offerFirstStartGuide();
    guide = FirstStartGuide(window.get());
    ASSERT_TRUE(guide);
    // Only a close with the checkbox ticked writes the setting that stops the guide from being
    // offered.
    guide->findChild<QCheckBox *>("cbnoshow")->setChecked(true);
    guide->findChild<QPushButton *>("btnclose")->click();
    EXPECT_TRUE(settingsFile().contains("FIRSTSTARTGUIDE=0")) << settingsFile().toStdString();
    window->offerFirstStartGuide();
    EXPECT_FALSE(FirstStartGuide(window.get()));
}

TEST_F(MainWindowTest, FirstStartGuideLinksOpenTheWindowsThatDoEachStep)
{
    start();
    window->offerFirstStartGuide();
    TfrmFirstStart *guide = FirstStartGuide(window.get());
    ASSERT_TRUE(guide);
    QString page;
    // Each handler answers the settings dialog the link opens and records which tab it opened on.
    AnswerModal<TFRMSYSSETTING>([&](TFRMSYSSETTING *settings) {
        auto *pages = settings->findChild<QTabWidget *>("pages");
        page = pages->tabText(pages->currentIndex());
        settings->findChild<QLineEdit *>("edFCName")->setText("宏达五金");
        settings->findChild<QPushButton *>("btnsave")->click();
    });
    guide->findChild<QPushButton *>("lnkcompany")->click();
    EXPECT_EQ(page, "公司信息");
    // The guide updates its label while it stays open, right after the settings dialog saves.
    EXPECT_TRUE(GuideText(guide, "lbcompany").contains("已填写"));

    AnswerModal<TFRMSYSSETTING>([&](TFRMSYSSETTING *settings) {
        auto *pages = settings->findChild<QTabWidget *>("pages");
        page = pages->tabText(pages->currentIndex());
        settings->findChild<QPushButton *>("btnclose")->click();
    });
    guide->findChild<QPushButton *>("lnknumbering")->click();
    EXPECT_EQ(page, "单据编号");

    AnswerModal<TfrmModPWD>([&](TfrmModPWD *dialog) {
        dialog->findChild<QLineEdit *>("edpw1")->setText("secret");
        dialog->findChild<QLineEdit *>("edpw2")->setText("secret");
        dialog->findChild<QPushButton *>("btnOK")->click();
    });
    // Setting an administrator password through this dialog marks the password step as done.
    guide->findChild<QPushButton *>("lnkpassword")->click();
    EXPECT_TRUE(GuideText(guide, "lbpassword").contains("已设置"));
    SaveShot(guide, "firststart-done");
    // Each link is a main-window command with its log row; the windows log their own saves.
    EXPECT_EQ(log(), QList<LogRow>({{"系统管理员", "系统设置", "保存"}, {"系统管理员", "系统设置", "进入功能"},
                                    {"系统管理员", "系统设置", "进入功能"}, {"系统管理员", "更改密码", "修改密码"},
                                    {"系统管理员", "修改密码", "进入功能"}}));
    // Both done: the next start goes straight to work.
    guide->close();
    // With both the password and the company name set, the guide is not offered at all.
    window->offerFirstStartGuide();
    EXPECT_FALSE(FirstStartGuide(window.get()));
}

TEST_F(MainWindowTest, FirstStartGuideIsForAdministratorsOnly)
{
    start("张三", "pw");
    // For a non-admin user the guide is never offered, even on a new database.
    window->offerFirstStartGuide();
    EXPECT_FALSE(FirstStartGuide(window.get()));
}
