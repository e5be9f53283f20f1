#pragma once

#include <QDialog>

class QLineEdit;
struct Session;

// 更改密码: the logged-in user's own password, known old one first.
class TfrmModPWD : public QDialog
{
    Q_OBJECT
public:
    TfrmModPWD(Session &session, QWidget *owner = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void btnOKClick();

    Session &m_session;
    QLineEdit *edusername, *foldpw, *edpw1, *edpw2;
};
