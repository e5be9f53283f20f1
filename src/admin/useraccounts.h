#pragma once

#include <QList>
#include <QString>
#include <optional>

class Database;

// A user as the user list shows it (never its password hash).
struct UserAccount
{
    qint64 id = 0;
    QString code;
    QString name;
    bool valid = true;
    bool admin = false;
    QString description;

    QString typeText() const;
};

// What the user editor hands in. type: 1 administrator, 0 ordinary user, -1 none chosen.
struct UserDraft
{
    QString code;
    QString name;
    int type = 1;
    bool valid = true;
    QString description;
    QString password1;  // only for a new user
    QString password2;
};

// Why a user command did nothing. kind picks the message box: a refusal (information icon),
// a validation failure (warning) or a failure (error); field names the control for the focus.
struct AccountRefusal
{
    enum Kind { Refusal, Validation, Failure };
    Kind kind = Refusal;
    QString message;
    QString field;
};
using AccountCheck = std::optional<AccountRefusal>;

// The user accounts: the list, the user editor's checks and saving, deleting, enabling and
// disabling, clearing a password and changing the own one. Each change runs in one
// transaction; the checks that other sessions could undo (a repeated name, the last valid
// administrator) are made again inside it. Names compare by FoldedName; passwords are taken
// exactly as typed, blanks included.
class UserAccounts
{
public:
    explicit UserAccounts(Database &db) : m_db(db) {}

    // The built-in administrator is the account the database is created with. It is known by
    // its ID, so that a new name does not take its protection away: it stays a valid
    // administrator.
    static constexpr qint64 kBuiltInAdministratorId = 1;
    static QString userTypeText(bool admin);

    QList<UserAccount> list() const;
    std::optional<UserAccount> find(qint64 id) const;
    // The user of that name: an exact match first, else one equal without regard to case.
    std::optional<UserAccount> findByName(const QString &name) const;

    // Checks the draft and adds (id 0) or changes the user; the password of an existing user is
    // left alone. Returns the refusal, or nothing and sets *savedId.
    AccountCheck save(qint64 id, const UserDraft &draft, qint64 *savedId = nullptr) const;

    // The refusals of deleting before the question is asked; remove checks them again.
    AccountCheck deleteRefusal(const UserAccount &user) const;
    AccountCheck remove(const UserAccount &user) const;

    // The refusals of enabling or disabling before the question is asked; setValid checks them again.
    AccountCheck validityRefusal(const UserAccount &user, bool valid) const;
    AccountCheck setValid(const UserAccount &user, bool valid) const;
    // Stores the hash of the empty password.
    void clearPassword(const UserAccount &user) const;
    // The logged-in user's own password: the old one must verify as at the login.
    AccountCheck changeOwnPassword(const QString &oldPassword, const QString &newPassword, const QString &confirmation) const;
    // The user editor may not change the logged-in user.
    AccountCheck editRefusal(const UserAccount &user) const;

private:
    // What a change leaves of a user: valid and administrator, or nothing when deleted.
    struct Standing
    {
        bool valid = true;
        bool admin = false;
    };
    bool isCurrentUser(const UserAccount &user) const;
    // The rule that keeps the shop able to administer its data, asked by every change of a user
    // (inside its transaction, under the write lock): nobody disables or deletes himself, the
    // built-in administrator stays a valid administrator, and at least one valid administrator
    // is left.
    AccountCheck standingRefusal(const UserAccount &user, const std::optional<Standing> &after) const;

    Database &m_db;
};
