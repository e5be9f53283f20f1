/*
 * Dialog that copies one user's permissions onto another. The list offers the accounts that are
 * neither administrators nor the source user. On OK the chosen account is looked up again, the
 * overwrite is confirmed, and PermissionGrants::copy is called.
 */
#include "frmpermissioncopy.h"

#include "admin/permissiongrants.h"
#include "admin/useraccounts.h"
#include "ui/dialogbutton.h"
#include "ui/functionwindow.h"
#include "ui/msg.h"
#include "ui/session.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

TfrmPermissionCopy::TfrmPermissionCopy(Session &session, qint64 userId, const QString &userName, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_session(session), m_userId(userId), m_userName(userName)
{
    setObjectName(QStringLiteral("frmPermissionCopy"));
    MarkFunctionWindow(this);
    setWindowTitle(QStringLiteral("权限复制"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 12);
    auto *label = new QLabel(QStringLiteral("将用户【") + userName + QStringLiteral("】的权限复制到:"), this);
    label->setObjectName(QStringLiteral("lcaption"));
    layout->addWidget(label);
    LB = new QListWidget(this);
    LB->setObjectName(QStringLiteral("LB"));
    LB->setToolTip(QStringLiteral("选择一个用户"));
    layout->addWidget(LB, 1);
    // Runs at once, inside the constructor. Each list item keeps its account id under Qt::UserRole
    // for btnOKClick.
    RunShowingErrors(this, [&] {
        for (const UserAccount &u : UserAccounts(session.db).list()) {
            if (u.admin || u.id == userId)
                continue;
            auto *item = new QListWidgetItem(u.name, LB);
            item->setData(Qt::UserRole, u.id);
        }
    });
    QPushButton *ok = AddOkCancelRow(this, layout);
    connect(ok, &QPushButton::clicked, this, [this] { RunShowingErrors(this, [this] { btnOKClick(); }); });
    resize(320, 360);
}

void TfrmPermissionCopy::btnOKClick()
{
    // With no row chosen, the user is told and the dialog stays open.
    const QListWidgetItem *item = LB->currentItem();
    if (!item) {
        Msg::info(this, QStringLiteral("请选择一个用户！"));
        return;
    }
    // The account is read again by id, so one deleted or made an administrator since the list was
    // filled is refused with copyTargetMissing.
    const std::optional<UserAccount> target = UserAccounts(m_session.db).find(item->data(Qt::UserRole).toLongLong());
    if (!target || target->admin) {
        Msg::info(this, PermissionGrants::copyTargetMissing());
        return;
    }
    const QString question = QStringLiteral("将用户【") + m_userName + QStringLiteral("】的权限复制到用户【") + target->name + QStringLiteral("】。\n")
        + QStringLiteral("注意：复制过程将清空用户【") + target->name + QStringLiteral("】原有的权限！\n确实要复制吗？");
    // Declining the question changes nothing and keeps the dialog open.
    if (!Msg::question(this, question))
        return;
    // A non-empty refusal is shown and the dialog stays open; on success the user is told and the
    // dialog closes.
    if (const QString refusal = PermissionGrants(m_session.db).copy(m_userId, target->id); !refusal.isEmpty()) {
        Msg::info(this, refusal);
        return;
    }
    Msg::info(this, QStringLiteral("权限复制成功。"));
    accept();
}
