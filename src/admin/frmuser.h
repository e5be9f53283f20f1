#pragma once

#include "admin/useraccounts.h"
#include "core/gridtable.h"

#include <QDialog>
#include <optional>

class TextGridModel;
class TextGridView;
struct Session;

// 用户权限管理: the users, their editor, deleting, enabling, disabling, clearing passwords, and
// the way into granting and copying their permissions.
class TfrmUser : public QDialog
{
    Q_OBJECT
public:
    TfrmUser(Session &session, QWidget *owner = nullptr);

private:
    void loadUsers();
    std::optional<UserAccount> selectedUser() const;
    // Runs command on the selected user; nothing without one.
    void onSelected(const std::function<void(const UserAccount &)> &command);
    void snnewClick();
    void sbdeleteClick(const UserAccount &user);
    void sbexcelClick();
    void N4Click(const UserAccount &user);
    void setValidClick(const UserAccount &user, bool valid);
    void nfenpeiperClick(const UserAccount &user);
    void ncopyperClick(const UserAccount &user);
    void nmodiusernameClick(const UserAccount &user);

    Session &m_session;
    QList<UserAccount> m_users;
    GridTable m_table;
    TextGridModel *m_model = nullptr;
    TextGridView *advgrid = nullptr;
};
