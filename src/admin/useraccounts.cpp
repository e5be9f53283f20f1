/*
 * Manages the accounts in cq_user. Reads turn rows into UserAccount through kColumns and
 * accountOf. Each command first checks its plain input, then inside one transaction re-reads the
 * stored rows and applies the standing rules before it writes and logs. An AccountCheck is empty
 * when the command went through; otherwise it holds an AccountRefusal with its kind, its message
 * and the name of the field to focus. standingRefusal holds the rules shared by save, remove and
 * setValid: the logged-in user stays and stays valid, kBuiltInAdministratorId stays a valid
 * administrator, and another valid administrator must remain.
 */
#include "useraccounts.h"

#include "core/database.h"
#include "core/foldedname.h"
#include "core/textlimits.h"
#include "core/passwordhash.h"
#include "core/queryhelpers.h"

namespace {

const QString kLogModule = QStringLiteral("用户权限管理");
// accountOf reads these columns by index in this order; list and find both select them.
const QString kColumns = QStringLiteral("FUserID,FUsreCode,FUserName,FValid,FIfAdmin,FDescription");

UserAccount accountOf(const QSqlQuery &q)
{
    UserAccount a;
    a.id = q.value(0).toLongLong();
    a.code = q.value(1).toString().trimmed();
    a.name = q.value(2).toString().trimmed();
    // Only a stored 1 counts as true for valid and admin, and the texts are trimmed.
    a.valid = q.value(3).toInt() == 1;
    a.admin = q.value(4).toInt() == 1;
    a.description = q.value(5).toString().trimmed();
    return a;
}

AccountRefusal refuse(AccountRefusal::Kind kind, const QString &message, const QString &field = {})
{
    return AccountRefusal{kind, message, field};
}

AccountRefusal userGone() { return refuse(AccountRefusal::Refusal, QStringLiteral("该用户已被删除，请刷新后再试。")); }

QString passwordsDiffer() { return QStringLiteral("两次输入的密码不相同，请重新输入。"); }
QString builtInRefusal() { return QStringLiteral("系统管理员不允许进行此设置！"); }

} // namespace

QString UserAccounts::userTypeText(bool admin)
{
    return admin ? QStringLiteral("系统管理员") : QStringLiteral("普通用户");
}

QString UserAccount::typeText() const
{
    return UserAccounts::userTypeText(admin);
}

QList<UserAccount> UserAccounts::list() const
{
    QList<UserAccount> users;
    QSqlQuery q = m_db.exec(QStringLiteral("select ") + kColumns + QStringLiteral(" from cq_user order by FUserID"));
    while (q.next())
        users.append(accountOf(q));
    return users;
}

std::optional<UserAccount> UserAccounts::find(qint64 id) const
{
    QSqlQuery q = m_db.exec(QStringLiteral("select ") + kColumns + QStringLiteral(" from cq_user where FUserID=?"), {id});
    if (!q.next())
        return std::nullopt;
    return accountOf(q);
}

std::optional<UserAccount> UserAccounts::findByName(const QString &name) const
{
    std::optional<UserAccount> folded;
    // An exact match on the trimmed name wins at once. Otherwise the first SameName match in
    // FUserID order is returned, or nullopt.
    for (const UserAccount &a : list()) {
        if (a.name == name.trimmed())
            return a;
        if (!folded && SameName(a.name, name))
            folded = a;
    }
    return folded;
}

AccountCheck UserAccounts::save(qint64 id, const UserDraft &draft, qint64 *savedId) const
{
    // The input checks run in a fixed order before any database access, each naming the field to
    // focus: the name is present, then hidden characters before length for each text, then the
    // type, then a new user's passwords.
    const QString name = draft.name.trimmed();
    if (name.isEmpty())
        return refuse(AccountRefusal::Validation, QStringLiteral("必须输入用户名称！"), QStringLiteral("name"));
    const struct
    {
        const char *caption;
        const char *column;
        QString text;
        const char *focus;
    } texts[] = {{"用户代码", "FUsreCode", draft.code.trimmed(), "code"},
                 {"用户名称", "FUserName", name, "name"},
                 {"说明", "FDescription", draft.description.trimmed(), "description"}};
    for (const auto &t : texts) {
        const QString caption = QString::fromUtf8(t.caption);
        QString refusal = HiddenNameCharacterRefusal(caption, t.text);
        if (refusal.isEmpty())
            refusal = TextLimits::refusal(caption, QString::fromLatin1(t.column), t.text);
        if (!refusal.isEmpty())
            return refuse(AccountRefusal::Validation, refusal, QString::fromLatin1(t.focus));
    }
    // Type 1 stores an administrator and 0 an ordinary user; any other value is refused.
    if (draft.type != 0 && draft.type != 1)
        return refuse(AccountRefusal::Validation, QStringLiteral("必须输入用户类型！"), QStringLiteral("type"));
    // Only a new user sets a password; an edit leaves FPassword as stored.
    if (id == 0 && draft.password1 != draft.password2)
        return refuse(AccountRefusal::Failure, passwordsDiffer(), QStringLiteral("password"));

    AccountCheck refusal;
    m_db.transaction([&] {
        // Uniqueness is decided by SameName against every other row inside the transaction, so
        // names that only fold alike are refused as well.
        for (const UserAccount &other : list()) {
            if (other.id != id && SameName(other.name, name)) {
                refusal = refuse(AccountRefusal::Validation, QStringLiteral("【用户名称】已经使用，请重新输入！"), QStringLiteral("name"));
                return;
            }
        }
        // An edit re-reads the stored row. A deleted row gives userGone, and the logged-in user
        // cannot be edited. The new validity and type must pass the standing rules.
        if (id != 0) {
            const std::optional<UserAccount> before = find(id);
            if (!before) {
                refusal = userGone();
                return;
            }
            refusal = editRefusal(*before);
            if (!refusal)
                refusal = standingRefusal(*before, Standing{draft.valid, draft.type == 1});
            if (refusal)
                return;
        }
        // The bound values follow the column order of both statements: the insert appends the
        // password hash, and the update appends the id for its where.
        const QVariantList values = {draft.code.trimmed(), name, draft.valid ? 1 : 0, draft.type, draft.description.trimmed()};
        if (id == 0) {
            QSqlQuery q = m_db.exec(QStringLiteral("insert into cq_user(FUsreCode,FUserName,FValid,FIfAdmin,FDescription,FPassword) "
                                                   "values(?,?,?,?,?,?)"),
                                    values + QVariantList{HashPassword(draft.password1)});
            // The new id is read before finish releases the query. savedId receives it only when
            // nothing was refused.
            id = q.lastInsertId().toLongLong();
            q.finish();
            LogOperation(m_db, kLogModule, QStringLiteral("新增用户"), name);
        } else {
            m_db.exec(QStringLiteral("update cq_user set FUsreCode=?,FUserName=?,FValid=?,FIfAdmin=?,FDescription=? where FUserID=?"),
                      values + QVariantList{id});
            LogOperation(m_db, kLogModule, QStringLiteral("编辑用户"), name);
        }
    });
    if (!refusal && savedId)
        *savedId = id;
    return refusal;
}

bool UserAccounts::isCurrentUser(const UserAccount &user) const
{
    const CurrentUser &current = m_db.currentUser();
    // Either the id as text or a folded name match marks the logged-in user.
    return QString::number(user.id) == current.userId || SameName(user.name, current.name);
}

AccountCheck UserAccounts::standingRefusal(const UserAccount &user, const std::optional<Standing> &after) const
{
    // An empty after stands for deletion.
    const bool deleted = !after;
    if (isCurrentUser(user) && (deleted || !after->valid))
        return refuse(AccountRefusal::Refusal, deleted ? QStringLiteral("当前登录用户不能删除！") : QStringLiteral("当前登录用户不能设置为失效！"));
    // The built-in administrator may only be kept as a valid administrator. Its deletion passes
    // this line and is decided by the count below.
    if (user.id == kBuiltInAdministratorId && !deleted && !(after->valid && after->admin))
        return refuse(AccountRefusal::Refusal, builtInRefusal());
    // A user who ends as a valid administrator needs no count. Otherwise, for example when a valid
    // administrator is set invalid, the change passes only if another row has FValid 1 and
    // FIfAdmin 1.
    if (!deleted && after->valid && after->admin)
        return std::nullopt;
    // The stored row, not the one the window listed: another session may have changed it.
    const Where others(QStringLiteral("FValid=? and FIfAdmin=? and FUserID<>?"), {1, 1, user.id});
    if (CountRows(m_db, QStringLiteral("cq_user"), QStringLiteral("FUserID"), others) > 0)
        return std::nullopt;
    return refuse(AccountRefusal::Refusal, deleted ? QStringLiteral("系统管理员不能删除！") : QStringLiteral("至少要保留一个有效的系统管理员！"));
}

AccountCheck UserAccounts::deleteRefusal(const UserAccount &user) const
{
    return standingRefusal(user, std::nullopt);
}

AccountCheck UserAccounts::remove(const UserAccount &user) const
{
    AccountCheck refusal;
    m_db.transaction([&] {
        // Under the write lock: another administrator may have changed one meanwhile.
        refusal = deleteRefusal(user);
        if (refusal)
            return;
        // The grants go before the row, in the same transaction, so none remains for a deleted id.
        m_db.exec(QStringLiteral("delete from cq_UserPermission where FUserID=?"), {user.id});
        m_db.exec(QStringLiteral("delete from cq_user where FUserID=?"), {user.id});
        LogOperation(m_db, kLogModule, QStringLiteral("删除用户"), user.name);
    });
    return refusal;
}

AccountCheck UserAccounts::validityRefusal(const UserAccount &user, bool valid) const
{
    // The built-in administrator is left alone either way, as the menu always did.
    if (user.id == kBuiltInAdministratorId)
        return refuse(AccountRefusal::Refusal, builtInRefusal());
    // The stored row is re-read inside the caller's transaction. Its admin flag is kept, so only
    // validity changes in the standing check.
    const std::optional<UserAccount> stored = find(user.id);
    if (!stored)
        return userGone();
    return standingRefusal(*stored, Standing{valid, stored->admin});
}

AccountCheck UserAccounts::setValid(const UserAccount &user, bool valid) const
{
    AccountCheck refusal;
    m_db.transaction([&] {
        refusal = validityRefusal(user, valid);
        if (refusal)
            return;
        m_db.exec(QStringLiteral("update cq_user set FValid=? where FUserID=?"), {valid ? 1 : 0, user.id});
        LogOperation(m_db, kLogModule, valid ? QStringLiteral("设置用户生效") : QStringLiteral("设置用户失效"), user.name);
    });
    return refusal;
}

void UserAccounts::clearPassword(const UserAccount &user) const
{
    m_db.transaction([&] {
        // There is no standing or existence check. The password becomes the hash of an empty text,
        // and the action is logged with the name given.
        m_db.exec(QStringLiteral("update cq_user set FPassword=? where FUserID=?"), {HashPassword(QString()), user.id});
        LogOperation(m_db, kLogModule, QStringLiteral("清除用户密码"), user.name);
    });
}

AccountCheck UserAccounts::changeOwnPassword(const QString &oldPassword, const QString &newPassword, const QString &confirmation) const
{
    CurrentUser current = m_db.currentUser();
    // Checked against the stored hash, not the one read at login: an administrator may have
    // cleared the password since.
    const QString stored = SelectValue(m_db, QStringLiteral("cq_user"), QStringLiteral("FPassword"), Where(QStringLiteral("FUserID=?"), {current.userId}));
    // A session without a login and a wrong old password get the same message.
    if (!current.isLoggedIn() || !VerifyPassword(stored, oldPassword))
        return refuse(AccountRefusal::Failure, QStringLiteral("原密码有误，请正确输入原来的密码。"), QStringLiteral("old"));
    if (newPassword != confirmation)
        return refuse(AccountRefusal::Failure, passwordsDiffer(), QStringLiteral("password"));
    // The hash is computed once, so the value written and the value kept in memory are the same.
    const QString hash = HashPassword(newPassword);
    m_db.transaction([&] {
        m_db.exec(QStringLiteral("update cq_user set FPassword=? where FUserID=?"), {hash, current.userId});
        LogOperation(m_db, QStringLiteral("更改密码"), QStringLiteral("修改密码"));
    });
    // The session's copy takes the new hash only after the write, so later checks of the current
    // user see it.
    current.passwordHash = hash;
    m_db.setCurrentUser(current);
    return std::nullopt;
}

AccountCheck UserAccounts::editRefusal(const UserAccount &user) const
{
    // Only the logged-in user is refused; any other account may be edited.
    if (isCurrentUser(user))
        return refuse(AccountRefusal::Refusal, QStringLiteral("不能修改当前登录用户的用户信息！"));
    return std::nullopt;
}
