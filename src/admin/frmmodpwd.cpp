/*
 * Dialog for changing the logged-in user's own password. The name row is read-only. On OK the old
 * password and the two new ones go to UserAccounts::changeOwnPassword, and the dialog either
 * accepts or shows the refusal next to the field it concerns.
 */
#include "frmmodpwd.h"

#include "showrefusal.h"
#include "admin/useraccounts.h"
#include "core/database.h"
#include "ui/dialogbutton.h"
#include "ui/functionwindow.h"
#include "ui/session.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>

TfrmModPWD::TfrmModPWD(Session &session, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_session(session)
{
    setObjectName(QStringLiteral("frmModPWD"));
    MarkFunctionWindow(this);
    setWindowTitle(QStringLiteral("更改密码"));
    auto *fields = new QFormLayout;
    // Builds one labelled, masked edit row and returns it. The user-name row is switched back to
    // normal echo afterwards.
    const auto field = [&](const char *name, const QString &label) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMinimumWidth(200);
        edit->setEchoMode(QLineEdit::Password);
        fields->addRow(label, edit);
        return edit;
    };
    edusername = field("edusername", QStringLiteral("用户名称:"));
    edusername->setEchoMode(QLineEdit::Normal);
    edusername->setEnabled(false);
    edusername->setText(session.db.currentUser().name);
    foldpw = field("foldpw", QStringLiteral("原密码:"));
    edpw1 = field("edpw1", QStringLiteral("新密码:"));
    edpw2 = field("edpw2", QStringLiteral("确认密码:"));
    // LayOutRecordDialog returns the OK button, and its click runs under RunShowingErrors.
    QPushButton *ok = LayOutRecordDialog(this, fields);
    connect(ok, &QPushButton::clicked, this, [this] { RunShowingErrors(this, [this] { btnOKClick(); }); });
}

void TfrmModPWD::keyPressEvent(QKeyEvent *event)
{
    // Return and Enter that reach the dialog move focus to the next field instead of pressing a
    // default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmModPWD::btnOKClick()
{
    const AccountCheck refusal = UserAccounts(m_session.db).changeOwnPassword(foldpw->text(), edpw1->text(), edpw2->text());
    if (refusal) {
        // The map ties the refusal keys "old" and "password" to the old-password edit and the
        // first new-password edit, so ShowRefusal can relate the message to a field.
        ShowRefusal(this, *refusal, {{QStringLiteral("old"), foldpw}, {QStringLiteral("password"), edpw1}});
        return;
    }
    accept();
}
