// vordex-cli user … and perm …: the user and permission windows' rules for scripts.
#include "clirefusal.h"
#include "commandline.h"

#include "admin/permissiongrants.h"
#include "admin/useraccounts.h"
#include "core/database.h"

namespace {

// Refuses with the trimmed name. The lookup itself gets the name untrimmed.
UserAccount existingUser(const UserAccounts &accounts, const QString &name)
{
    const std::optional<UserAccount> user = accounts.findByName(name);
    if (!user)
        throw Refusal{QStringLiteral("用户【%1】不存在。").arg(name.trimmed())};
    return *user;
}

void refuseOn(const AccountCheck &check)
{
    // A present check carries a refusal message; an empty one means the action was accepted.
    if (check)
        throw Refusal{check->message};
}

void refuseOn(const QString &refusal)
{
    if (!refusal.isEmpty())
        throw Refusal{refusal};
}

// The new password, exactly as set; an empty one set on purpose clears it. Without the
// variable nothing is changed: a forgotten export must not leave an empty password.
QString newPassword()
{
    // qEnvironmentVariableIsSet tells an unset variable from one set to empty, so an empty
    // password is possible only on purpose.
    if (!qEnvironmentVariableIsSet("VORDEX_NEW_PASSWORD"))
        throw Refusal{QStringLiteral("请在环境变量 VORDEX_NEW_PASSWORD 中给出新密码（设为空值表示空密码），未做任何更改。"), 2};
    return qEnvironmentVariable("VORDEX_NEW_PASSWORD");
}

int typeOf(const QString &word)
{
    if (word == QLatin1String("admin"))
        return 1;
    if (word == QLatin1String("clerk"))
        return 0;
    return -1;  // refused by the editor's check
}

QList<int> permissionNumbers(const QStringList &words)
{
    QList<int> numbers;
    for (const QString &word : words) {
        bool ok = false;
        const int n = word.toInt(&ok);
        // Rejects words that are not numbers, zero and negative numbers. Duplicates pass through.
        // Because perm calls this before opening the database, "perm grant alice 5 x" is refused
        // with nothing opened or changed.
        if (!ok || n <= 0)
            throw Refusal{QStringLiteral("'%1' is not a permission number").arg(word)};
        numbers.append(n);
    }
    return numbers;
}

} // namespace

int CommandLine::user(const QStringList &args)
{
    if (args.isEmpty())
        return usage(2);
    const QString verb = args[0];
    Database db;
    if (verb == QLatin1String("passwd")) {
        if (args.size() != 1)
            return usage(2);
        // The password is read before the database is opened, so a missing variable refuses before
        // any login.
        const QString password = newPassword();
        openDatabase(db, true);
        // The current password comes from VORDEX_PASSWORD. The new password is passed twice, as
        // the new value and as its confirmation.
        refuseOn(UserAccounts(db).changeOwnPassword(qEnvironmentVariable("VORDEX_PASSWORD"), password, password));
        return 0;
    }
    if (verb == QLatin1String("list")) {
        if (args.size() != 1)
            return usage(2);
        openDatabase(db, true);
        requirePermission(db, 0);
        // The output is one tab-separated line per user: id, code, name, 1 or 0 for valid, type
        // text and description.
        for (const UserAccount &u : UserAccounts(db).list())
            m_out << u.id << '\t' << u.code << '\t' << u.name << '\t' << (u.valid ? "1" : "0") << '\t' << u.typeText() << '\t'
                  << u.description << '\n';
        return 0;
    }
    if (args.size() < 2)
        return usage(2);
    const QString name = args[1];
    UserDraft draft;
    // The options are read from m_args, not from args. This is why they are parsed before the
    // count check, and a verb line with extra words still falls to usage.
    const bool newName = m_args.has(QStringLiteral("--new-name")), code = m_args.has(QStringLiteral("--code")),
               type = m_args.has(QStringLiteral("--type")), description = m_args.has(QStringLiteral("--description"));
    // --disabled only affects add. Edit keeps the stored validity.
    if (m_args.has(QStringLiteral("--disabled")))
        draft.valid = false;
    draft.name = m_args.value(QStringLiteral("--new-name"));
    draft.code = m_args.value(QStringLiteral("--code"));
    if (type)
        draft.type = typeOf(m_args.value(QStringLiteral("--type")));
    draft.description = m_args.value(QStringLiteral("--description"));
    if (args.size() != 2)
        return usage(2);

    openDatabase(db, true);
    requirePermission(db, 0);
    const UserAccounts accounts(db);
    if (verb == QLatin1String("add")) {
        draft.name = name;
        draft.password1 = draft.password2 = newPassword();
        qint64 id = 0;
        // Id 0 asks save to create a new user. The new id is printed on its own line for scripts.
        refuseOn(accounts.save(0, draft, &id));
        m_out << id << '\n';
        return 0;
    }
    const UserAccount user = existingUser(accounts, name);
    if (verb == QLatin1String("edit")) {
        refuseOn(accounts.editRefusal(user));
        // Only the options that were given replace stored values. For example, "edit bob --code 7"
        // keeps bob's name, type and description.
        UserDraft changed;
        changed.name = newName ? draft.name : user.name;
        changed.code = code ? draft.code : user.code;
        // An existing user's type is kept as 1 for an administrator and 0 otherwise.
        changed.type = type ? draft.type : (user.admin ? 1 : 0);
        changed.valid = user.valid;
        changed.description = description ? draft.description : user.description;
        refuseOn(accounts.save(user.id, changed));
    } else if (verb == QLatin1String("enable") || verb == QLatin1String("disable")) {
        refuseOn(accounts.setValid(user, verb == QLatin1String("enable")));
    } else if (verb == QLatin1String("clear-password")) {
        accounts.clearPassword(user);
    } else if (verb == QLatin1String("delete")) {
        refuseOn(accounts.remove(user));
    } else {
        return usage(2);
    }
    return 0;
}

int CommandLine::perm(const QStringList &args)
{
    if (args.size() < 2)
        return usage(2);
    const QString verb = args[0];
    const bool change = verb == QLatin1String("grant") || verb == QLatin1String("revoke");
    // Accepted shapes are: list USER; copy FROM TO; grant or revoke USER followed by at least one
    // number. Any other verb, or any other count, goes to usage.
    if ((verb == QLatin1String("list") && args.size() != 2) || (verb == QLatin1String("copy") && args.size() != 3)
        || (change && args.size() < 3) || (!change && verb != QLatin1String("list") && verb != QLatin1String("copy")))
        return usage(2);
    const QList<int> numbers = change ? permissionNumbers(args.mid(2)) : QList<int>();

    Database db;
    openDatabase(db, true);
    requirePermission(db, 0);
    const UserAccounts accounts(db);
    const PermissionGrants grants(db);
    const UserAccount user = existingUser(accounts, args[1]);
    if (verb == QLatin1String("list")) {
        for (const PermissionItem &item : grants.granted(user.id))
            m_out << item.number << '\t' << item.name << '\n';
        return 0;
    }
    if (verb == QLatin1String("copy")) {
        // The source must not be an administrator. The target must exist, must not be an
        // administrator and must differ from the source.
        if (user.admin)
            throw Refusal{PermissionGrants::administratorNotCopied()};
        const UserAccount target = existingUser(accounts, args[2]);
        if (target.admin || target.id == user.id)
            throw Refusal{PermissionGrants::copyTargetMissing()};
        refuseOn(grants.copy(user.id, target.id));
        return 0;
    }
    if (user.admin)
        throw Refusal{PermissionGrants::administratorNeedsNoGrants()};
    QList<PermissionItem> items;
    for (int n : numbers) {
        // Only grant checks that the number exists. A revoke of an unknown number is passed on as
        // it is.
        if (verb == QLatin1String("grant") && !grants.itemExists(n))
            throw Refusal{QStringLiteral("权限编号【%1】不存在。").arg(n)};
        // The last member is true for grant and false for revoke. All items go to grants.grant in
        // one call.
        items.append({n, 0, QString(), verb == QLatin1String("grant")});
    }
    refuseOn(grants.grant(user.id, items));
    return 0;
}
