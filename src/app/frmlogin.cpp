/*
 * Runs the login in a fixed-size dialog whose children are placed by absolute geometry: a
 * user-name combo box, a masked password field, a hint and two buttons. The constructor fills the
 * fields from setting.ini. Pressing 确定 opens and migrates the database, then passes the name and
 * password to AttemptLogin with the wait callback, and the result comes back through loginChecked.
 * Success stores the user on the database and in the settings and accepts; a connection failure or
 * cancel rejects with loggedIn() false. An event filter turns Enter into moving focus or logging
 * in.
 */
#include "frmlogin.h"

#include "artwork.h"
#include "ui/session.h"
#include "admin/userlogin.h"
#include "core/database.h"
#include "core/databaseerror.h"
#include "core/queryhelpers.h"
#include "core/schemamigrator.h"
#include "core/settings.h"
#include "ui/functionwindow.h"
#include "ui/msg.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

TfrmLogin::TfrmLogin(Session &session, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_session(session)
{
    setObjectName(QStringLiteral("frmLogin"));
    MarkFunctionWindow(this);
    setWindowTitle(QStringLiteral("登录系统"));
    // 420 by 220 fits the setGeometry positions below; nothing lays the children out.
    setFixedSize(420, 220);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto *AdvPanel2 = new QWidget(this);
    AdvPanel2->setObjectName(QStringLiteral("AdvPanel2"));
    AdvPanel2->setGeometry(0, 0, 420, 64);
    auto *Image1 = new QLabel(AdvPanel2);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 420, 64);
    Image1->setPixmap(Artwork::smallBanner(420, 64, QStringLiteral("登录系统 · 启程版")));

    auto *Label7 = new QLabel(QStringLiteral("用户名称 :"), this);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setGeometry(70, 82, 80, 24);
    edUser = new QComboBox(this);
    edUser->setObjectName(QStringLiteral("edUser"));
    edUser->setEditable(true);
    edUser->setInsertPolicy(QComboBox::NoInsert);
    edUser->setGeometry(150, 82, 190, 24);

    auto *Label5 = new QLabel(QStringLiteral("登录密码 :"), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setGeometry(70, 116, 80, 24);
    edPassword = new QLineEdit(this);
    edPassword->setObjectName(QStringLiteral("edPassword"));
    edPassword->setEchoMode(QLineEdit::Password);
    edPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));  // "*"
    edPassword->setGeometry(150, 116, 190, 24);

    lpasswordhint = new QLabel(QStringLiteral("初次使用无需密码"), this);
    lpasswordhint->setObjectName(QStringLiteral("lpasswordhint"));
    lpasswordhint->setGeometry(150, 142, 190, 18);
    lpasswordhint->setStyleSheet(QStringLiteral("color: #808080;"));

    btnLogin = new QPushButton(QStringLiteral("确定(&Y)"), this);
    btnLogin->setObjectName(QStringLiteral("btnLogin"));
    btnLogin->setGeometry(220, 176, 85, 28);
    btnclose = new QPushButton(QStringLiteral("取消(&C)"), this);
    btnclose->setObjectName(QStringLiteral("btnclose"));
    btnclose->setGeometry(315, 176, 85, 28);
    // Enter moves through the fields; it must not press a button on its own.
    for (QPushButton *b : {btnLogin, btnclose}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    auto *lver = new QLabel(this);
    lver->setObjectName(QStringLiteral("lver"));
    lver->setGeometry(12, 182, 150, 18);
    lver->setStyleSheet(QStringLiteral("color: #808080;"));

    connect(btnLogin, &QPushButton::clicked, this, &TfrmLogin::btnLoginClick);
    connect(btnclose, &QPushButton::clicked, this, &TfrmLogin::btncloseClick);
    // The combo box keeps the focus while its line edit shows the typing: its keys reach the
    // combo box first.
    edUser->installEventFilter(this);
    edPassword->installEventFilter(this);

    // What the dialog shows comes from setting.ini.
    const QString folder = m_session.appFolder;
    // The upgrade date is copied into the session before any login happens.
    m_session.upgradeVersionDate = ReadSetting(folder, Setting::UpdateDate);
    bool isNumber = false;
    const int usedCount = ReadSetting(folder, Setting::UsedCount).trimmed().toInt(&isNumber);
    // The hint is hidden only when UsedCount parses as a number above 10. With "11" it is hidden;
    // with "10", an empty value or text that is not a number, it shows.
    lpasswordhint->setVisible(!(isNumber && usedCount > 10));
    // The combo offers the comma-separated names from UserList, and its text starts at the last
    // user saved on success.
    edUser->addItems(SplitText(ReadSetting(folder, Setting::UserList), QLatin1Char(',')));
    edUser->setEditText(ReadSetting(folder, Setting::UserName));
    lver->setText(QStringLiteral("VORDEX V1.3 "));
    // Focus starts in the password field, with the saved name already in the combo.
    edPassword->setFocus();

    // The default wait runs the continuation at once for zero or negative delays. Otherwise it
    // disables both buttons and runs it from a single-shot timer, re-enabling them first. It
    // catches DatabaseError there because btnLoginClick's try block has long returned by then.
    m_wait = [this](std::chrono::milliseconds wait, const std::function<void()> &then) {
        if (wait.count() <= 0) {
            then();
            return;
        }
        for (QPushButton *b : {btnLogin, btnclose})
            b->setEnabled(false);
        QTimer::singleShot(wait, this, [this, then] {
            for (QPushButton *b : {btnLogin, btnclose})
                b->setEnabled(true);
            try {
                then();
            } catch (const DatabaseError &e) {
                Msg::error(this, e.text());
            }
        });
    };
}

// Return or Enter in the user combo moves focus to the password; in the password field it clicks
// login. The key is consumed in both cases and never reaches the dialog.
bool TfrmLogin::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == edPassword)
                btnLogin->click();
            else
                edPassword->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmLogin::btnLoginClick()
{
    Database &db = m_session.db;
    try {
        // Each try opens the connection from the settings again, then migrates the schema and
        // checks its objects before any user is looked up.
        db.open(DatabaseConfig::fromSettings(m_session.appFolder));
        SchemaMigrator::migrate(db);
        SchemaMigrator::requireOwnObjects(db);
    } catch (const DatabaseError &e) {
        Msg::warning(this, QStringLiteral("连接账套失败\n") + e.text());
        // A failed connection ends the dialog rejected and not logged in; startUp then returns
        // false.
        m_loggedIn = false;
        reject();
        return;
    }
    const QString name = edUser->currentText().trimmed();
    try {
        // The name is trimmed but the password is passed exactly as typed. The result reaches
        // loginChecked, possibly later through m_wait's timer.
        AttemptLogin(db, name, edPassword->text(), m_wait, [this](const std::optional<CurrentUser> &user) { loginChecked(user); });
    } catch (const DatabaseError &e) {
        Msg::error(this, e.text());
    }
}

void TfrmLogin::loginChecked(const std::optional<CurrentUser> &user)
{
    // An empty result is a refusal; the dialog stays open for another try.
    if (!user) {
        Msg::error(this, LoginRefusal());
        // The retyped password goes into the masked field, replacing the wrong one.
        edPassword->setFocus();
        edPassword->selectAll();
        return;
    }
    m_loggedIn = true;
    // Only a successful name is saved, so the next start pre-fills a name that worked.
    WriteSetting(m_session.appFolder, Setting::UserName, user->name);
    m_session.db.setCurrentUser(*user);
    accept();
}

void TfrmLogin::btncloseClick()
{
    m_loggedIn = false;
    reject();
}
