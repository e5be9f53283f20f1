/*
 * A dialog listing the users, with commands that act on the selected row. loadUsers refills
 * m_users and m_table together, so a grid row number is also an index into m_users. selectedUser
 * reads the current row through that index, and onSelected runs a command on that user inside
 * RunShowingErrors; with no selection, nothing runs. Deleting and changing validity first ask
 * UserAccounts for a refusal and show it instead of acting. Each command that can change users
 * reloads the list afterwards.
 */
#include "frmuser.h"

#include "adminbar.h"
#include "frmmodule.h"
#include "frmpermissioncopy.h"
#include "frmuseredit.h"
#include "showrefusal.h"
#include "admin/permissiongrants.h"
#include "core/gridsettings.h"
#include "ui/functionwindow.h"
#include "ui/gridexport.h"
#include "ui/msg.h"
#include "ui/session.h"
#include "ui/textgridmodel.h"
#include "ui/textgridview.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QToolButton>
#include <QVBoxLayout>

// The column order must match the six values that loadUsers appends per row: id, code, name,
// validity flag, type text and description.
TfrmUser::TfrmUser(Session &session, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      m_session(session),
      m_table({FixedColumn(QStringLiteral("FUserID"), QStringLiteral("FUserID"), 0),
               FixedColumn(QStringLiteral("FUsreCode"), QStringLiteral("用户编码"), 100),
               FixedColumn(QStringLiteral("FUserName"), QStringLiteral("用户名称"), 150),
               FixedColumn(QStringLiteral("FValid"), QStringLiteral("是否生效"), 70, 0),
               FixedColumn(QStringLiteral("FIfAdmin"), QStringLiteral("用户类型"), 100),
               FixedColumn(QStringLiteral("FDescription"), QStringLiteral("说明"), 240)})
{
    setObjectName(QStringLiteral("frmUser"));
    MarkFunctionWindow(this);
    setWindowTitle(QStringLiteral("用户权限管理"));
    resize(760, 460);

    auto *menus = new QMenuBar(this);
    QMenu *operations = menus->addMenu(QStringLiteral("操作"));
    QMenu *permissions = menus->addMenu(QStringLiteral("权限管理"));
    // Every menu item made here acts on the selected user through onSelected, so it does nothing
    // without a selection and any error it raises is shown. The name becomes the action's object
    // name.
    const auto addItem = [this](QMenu *menu, const char *name, const QString &text, std::function<void(const UserAccount &)> command) {
        QAction *a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [this, command] { onSelected(command); });
    };
    addItem(operations, "N4", QStringLiteral("清除当前用户密码（设置为空密码）"), [this](const UserAccount &u) { N4Click(u); });
    addItem(operations, "N6", QStringLiteral("设置当前用户为生效"), [this](const UserAccount &u) { setValidClick(u, true); });
    addItem(operations, "N7", QStringLiteral("设置当前用户为失效"), [this](const UserAccount &u) { setValidClick(u, false); });
    operations->addSeparator();
    QAction *close = operations->addAction(QStringLiteral("关闭"));
    close->setObjectName(QStringLiteral("nclose"));
    connect(close, &QAction::triggered, this, &QDialog::reject);
    addItem(permissions, "nfenpeiper", QStringLiteral("分配权限"), [this](const UserAccount &u) { nfenpeiperClick(u); });
    addItem(permissions, "ncopyper", QStringLiteral("权限复制"), [this](const UserAccount &u) { ncopyperClick(u); });
    addItem(permissions, "nmodiusername", QStringLiteral("更改用户名称"), [this](const UserAccount &u) { nmodiusernameClick(u); });

    auto *bar = new AdminBar(this, "lcaption", QStringLiteral("  用户及权限管理"));
    auto *note = new QLabel(QStringLiteral("(双击用户分配权限)"), bar);
    note->setObjectName(QStringLiteral("lnote"));
    note->setStyleSheet(QStringLiteral("color: #dfe8f3;"));
    bar->addAfterCaption(note);
    const auto tool = [bar](const char *name, const QString &text) { return bar->addTool(name, text); };
    // Adding a user needs no selection, so it is wrapped in RunShowingErrors directly instead of
    // going through onSelected.
    connect(tool("snnew", QStringLiteral("新增用户")), &QToolButton::clicked, this, [this] { RunShowingErrors(this, [this] { snnewClick(); }); });
    connect(tool("sbdelete", QStringLiteral("删除用户")), &QToolButton::clicked, this,
            [this] { onSelected([this](const UserAccount &u) { sbdeleteClick(u); }); });
    connect(tool("sbexcel", QStringLiteral("导出")), &QToolButton::clicked, this, [this] { sbexcelClick(); });
    connect(tool("sbexit", QStringLiteral("关闭")), &QToolButton::clicked, this, &QDialog::reject);

    m_model = new TextGridModel(&m_table, this);
    // FValid is the column that loadUsers fills with "1" or "0", and it is handed to the model as
    // a check column.
    m_model->setCheckColumn(m_table.columnOf(QStringLiteral("FValid")), true);
    advgrid = new TextGridView(this);
    advgrid->setObjectName(QStringLiteral("advgrid"));
    advgrid->setModel(m_model);
    advgrid->applyColumnSettings();
    advgrid->setToolTip(QStringLiteral("双击:为某个用户分配权限"));
    advgrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    advgrid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The grid is read-only. A double click opens permission assignment rather than editing a
    // cell.
    advgrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    advgrid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    advgrid->horizontalHeader()->setStretchLastSection(true);
    connect(advgrid, &QAbstractItemView::doubleClicked, this,
            [this] { onSelected([this](const UserAccount &u) { nfenpeiperClick(u); }); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menus);
    layout->addWidget(bar);
    layout->addWidget(advgrid, 1);
    // The first load runs under RunShowingErrors, so a failing read shows an error and the dialog
    // still opens with the grid as it was.
    RunShowingErrors(this, [this] { loadUsers(); });
}

void TfrmUser::loadUsers()
{
    // m_users is replaced before the table is cleared and refilled in the same order. selectedUser
    // relies on this, because it indexes m_users by grid row.
    m_users = UserAccounts(m_session.db).list();
    m_table.setRowCount(0);
    for (const UserAccount &u : m_users)
        m_table.appendRow({QString::number(u.id), u.code, u.name, u.valid ? QStringLiteral("1") : QStringLiteral("0"), u.typeText(), u.description});
    m_model->refreshAll();
}

std::optional<UserAccount> TfrmUser::selectedUser() const
{
    // With no current index the row is -1, which gives nullopt, and so does a row past the end of
    // m_users.
    const int row = advgrid->currentIndex().row();
    if (row < 0 || row >= m_users.size())
        return std::nullopt;
    return m_users[row];
}

void TfrmUser::onSelected(const std::function<void(const UserAccount &)> &command)
{
    if (const std::optional<UserAccount> user = selectedUser())
        RunShowingErrors(this, [&] { command(*user); });
}

void TfrmUser::snnewClick()
{
    // The id "0" makes the editor treat this as a new user. The list is reloaded whether the
    // editor was accepted or cancelled.
    TfrmUserEdit editor(m_session, QStringLiteral("0"), this);
    editor.exec();
    loadUsers();
}

void TfrmUser::sbdeleteClick(const UserAccount &user)
{
    const UserAccounts accounts(m_session.db);
    // An empty AccountCheck means the step is allowed. A refusal here skips the question entirely,
    // and remove can still return a refusal of its own, which is shown the same way.
    AccountCheck refusal = accounts.deleteRefusal(user);
    if (!refusal) {
        if (!Msg::question(this, QStringLiteral("确实要删除用户【") + user.name + QStringLiteral("】吗？")))
            return;
        refusal = accounts.remove(user);
    }
    if (refusal)
        ShowRefusal(this, *refusal);
    // The reload runs after a refusal too, but not when the user answers no.
    loadUsers();
}

void TfrmUser::sbexcelClick()
{
    TSAVEGRID record{QString(), QStringLiteral("用户及权限管理")};
    ExportGridToSpreadsheet(advgrid, record, this);
}

void TfrmUser::N4Click(const UserAccount &user)
{
    // Clearing a password has no refusal check, unlike deleting or changing validity; only the
    // confirmation guards it.
    if (!Msg::question(this, QStringLiteral("确实要清除用户【") + user.name + QStringLiteral("】的密码吗？")))
        return;
    UserAccounts(m_session.db).clearPassword(user);
    loadUsers();
}

void TfrmUser::setValidClick(const UserAccount &user, bool valid)
{
    const UserAccounts accounts(m_session.db);
    AccountCheck refusal = accounts.validityRefusal(user, valid);
    if (!refusal) {
        const QString question = valid ? QStringLiteral("确实要使用户【%1】生效吗？") : QStringLiteral("确实要使用户【%1】失效吗？");
        if (!Msg::question(this, question.arg(user.name)))
            return;
        refusal = accounts.setValid(user, valid);
        // The list is reloaded only when setValid was actually attempted. A refusal from setValid
        // is still shown after that reload.
        loadUsers();
    }
    if (refusal)
        ShowRefusal(this, *refusal);
}

void TfrmUser::nfenpeiperClick(const UserAccount &user)
{
    // For an administrator the permission window never opens, and a message from PermissionGrants
    // is shown instead.
    if (user.admin) {
        Msg::info(this, PermissionGrants::administratorNeedsNoGrants());
        return;
    }
    TfrmModule window(m_session, user.id, user.name, this);
    window.exec();
}

void TfrmUser::ncopyperClick(const UserAccount &user)
{
    if (user.admin) {
        Msg::info(this, PermissionGrants::administratorNotCopied());
        return;
    }
    TfrmPermissionCopy window(m_session, user.id, user.name, this);
    window.exec();
}

void TfrmUser::nmodiusernameClick(const UserAccount &user)
{
    // The edit refusal is checked before the editor opens. The editor gets the user's id as text,
    // so it loads the existing record rather than starting a new one.
    if (const AccountCheck refusal = UserAccounts(m_session.db).editRefusal(user)) {
        ShowRefusal(this, *refusal);
        return;
    }
    TfrmUserEdit editor(m_session, QString::number(user.id), this);
    editor.exec();
    loadUsers();
}
