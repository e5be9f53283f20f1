#pragma once

#include "admin/userlogin.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct Session;

// The login: opens the connection and fills the current user. There is no other way in.
class TfrmLogin : public QDialog
{
    Q_OBJECT

public:
    TfrmLogin(Session &session, QWidget *parent = nullptr);

    // Set when the login succeeded; otherwise the program ends.
    bool loggedIn() const { return m_loggedIn; }
    // How a try waits after repeated failures of a name; by default the dialog stays
    // responsive and the buttons are off meanwhile.
    void setLoginWait(LoginWait wait) { m_wait = std::move(wait); }

private:
    void btnLoginClick();
    void loginChecked(const std::optional<CurrentUser> &user);
    void btncloseClick();
    bool eventFilter(QObject *watched, QEvent *event) override;

    Session &m_session;
    QComboBox *edUser;
    QLineEdit *edPassword;
    QLabel *lpasswordhint;
    QPushButton *btnLogin;
    QPushButton *btnclose;
    bool m_loggedIn = false;
    LoginWait m_wait;
};
