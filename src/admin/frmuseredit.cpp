/*
 * A form dialog for adding or editing one user. The constructor builds the fields and hands them
 * to LayOutRecordDialog, whose OK button runs btnOKClick through run. FormShow picks the title
 * and, for an existing user, locks the password fields under a notice and fills the rest from
 * UserAccounts::find. btnOKClick copies every field into a UserDraft for UserAccounts::save, then
 * either shows the refusal against the matching field or accepts.
 */
#include "frmuseredit.h"

#include "showrefusal.h"
#include "admin/useraccounts.h"
#include "ui/dialogbutton.h"
#include "ui/functionwindow.h"
#include "ui/session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

namespace {

QLineEdit *lineField(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMinimumWidth(220);
    return edit;
}

} // namespace

TfrmUserEdit::TfrmUserEdit(Session &session, const QString &userId, QWidget *owner)
    : RecordDialog(owner), m_session(session), m_userId(userId)
{
    setObjectName(QStringLiteral("frmUserEdit"));
    MarkFunctionWindow(this);
    edusercode = lineField(this, "edusercode");
    edusername = lineField(this, "edusername");
    cbtype = new QComboBox(this);
    cbtype->setObjectName(QStringLiteral("cbtype"));
    // The item order is what defines the type: index 0 is the non-administrator text and index 1
    // the administrator text. FormShow sets the index from user->admin, and btnOKClick stores
    // currentIndex as draft.type.
    cbtype->addItems({UserAccounts::userTypeText(false), UserAccounts::userTypeText(true)});
    cbvalid = new QCheckBox(QStringLiteral("是否生效"), this);
    cbvalid->setObjectName(QStringLiteral("cbvalid"));
    // A new user starts out valid.
    cbvalid->setChecked(true);
    eddescription = lineField(this, "eddescription");
    edpw1 = lineField(this, "edpw1");
    edpw2 = lineField(this, "edpw2");
    for (QLineEdit *pw : {edpw1, edpw2})
        pw->setEchoMode(QLineEdit::Password);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("用户代码:"), edusercode);
    fields->addRow(QStringLiteral("用户名称:"), edusername);
    fields->addRow(QStringLiteral("用户类型:"), cbtype);
    fields->addRow(QString(), cbvalid);
    fields->addRow(QStringLiteral("说明:"), eddescription);
    fields->addRow(QStringLiteral("用户密码:"), edpw1);
    fields->addRow(QStringLiteral("确认密码:"), edpw2);
    QPushButton *ok = LayOutRecordDialog(this, fields);
    connect(ok, &QPushButton::clicked, this, [this] { run([this] { btnOKClick(); }); });
}

void TfrmUserEdit::FormShow()
{
    // A new user is an administrator unless the type is changed.
    cbtype->setCurrentIndex(1);
    // For the id "0", only the type and validity defaults are set and every text field stays
    // blank.
    if (m_userId == QLatin1String("0")) {
        setWindowTitle(QStringLiteral("新增用户"));
        return;
    }
    setWindowTitle(QStringLiteral("编辑用户"));
    for (QLineEdit *pw : {edpw1, edpw2}) {
        pw->setEnabled(false);
        pw->setReadOnly(true);
        // Normal echo lets the notice text be read instead of being masked.
        pw->setEchoMode(QLineEdit::Normal);
        pw->setText(QStringLiteral("如需更改,请使用清空密码功能"));
    }
    // A non-numeric id converts to 0. If no user is found, the fields stay blank under the edit
    // title.
    const std::optional<UserAccount> user = UserAccounts(m_session.db).find(m_userId.toLongLong());
    if (!user)
        return;
    edusercode->setText(user->code);
    edusername->setText(user->name);
    cbtype->setCurrentIndex(user->admin ? 1 : 0);
    cbvalid->setChecked(user->valid);
    eddescription->setText(user->description);
}

void TfrmUserEdit::btnOKClick()
{
    UserDraft draft;
    draft.code = edusercode->text();
    draft.name = edusername->text();
    draft.type = cbtype->currentIndex();
    draft.valid = cbvalid->isChecked();
    draft.description = eddescription->text();
    draft.password1 = edpw1->text();
    draft.password2 = edpw2->text();
    // The same id text decides between creating and updating, so "0" saves a new user.
    const AccountCheck refusal = UserAccounts(m_session.db).save(m_userId.toLongLong(), draft);
    if (refusal) {
        // These keys tie parts of a refusal to the controls they concern; both passwords share the
        // key "password", which points at edpw1.
        ShowRefusal(this, *refusal, {{QStringLiteral("name"), edusername}, {QStringLiteral("type"), cbtype}, {QStringLiteral("password"), edpw1},
                                     {QStringLiteral("code"), edusercode}, {QStringLiteral("description"), eddescription}});
        return;
    }
    accept();
}
