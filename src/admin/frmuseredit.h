#pragma once

#include "ui/recorddialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
struct Session;

// 新增用户 / 编辑用户: a user's code, name, type, validity and description, and for a new user
// the password twice. An existing user's password is only ever cleared from the user list.
class TfrmUserEdit : public RecordDialog
{
    Q_OBJECT
public:
    // userId "0": a new user.
    TfrmUserEdit(Session &session, const QString &userId, QWidget *owner = nullptr);

protected:
    void FormShow() override;

private:
    void btnOKClick();

    Session &m_session;
    QString m_userId;
    QLineEdit *edusercode, *edusername, *edpw1, *edpw2;
    QComboBox *cbtype;
    QCheckBox *cbvalid;
    QLineEdit *eddescription;
};
