#include "userlogin.h"

#include "core/passwordhash.h"
#include "core/database.h"

std::optional<CurrentUser> CheckLogin(Database &db, const QString &name, const QString &password)
{
    const QString typed = name.trimmed();
    QSqlQuery q = db.exec(QStringLiteral("select FIfAdmin, FUserID, FUserName, FPassword from cq_user "
                                         "where FValid=1 and FUserName=? order by FUserID"),
                          {typed});
    while (q.next()) {
        const QString stored = q.value(3).toString();
        if (!VerifyPassword(stored, password))
            continue;
        CurrentUser user;
        user.adminFlag = q.value(0).toString();
        user.userId = q.value(1).toString();
        user.name = typed;  // the name as typed (trimmed), not as stored
        user.passwordHash = stored;
        q.finish();
        if (PasswordNeedsRehash(stored)) {
            user.passwordHash = HashPassword(password);
            db.exec(QStringLiteral("update cq_user set FPassword=? where FUserID=?"), {user.passwordHash, user.userId});
        }
        return user;
    }
    return std::nullopt;
}
