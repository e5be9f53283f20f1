/*
 * Logs users in against the stored accounts. CheckLogin reads every user with FValid=1, puts those
 * whose trimmed stored name equals the trimmed typed name ahead of those SameName only pairs with
 * it, and returns the first whose stored hash verifies the password, replacing an outdated hash as
 * it goes. AttemptLogin asks a LoginThrottle how long to wait, lets the caller's wait function do
 * the waiting, then checks and records a failure.
 */
#include "userlogin.h"

#include "core/database.h"
#include "core/foldedname.h"
#include "core/passwordhash.h"

std::optional<CurrentUser> CheckLogin(Database &db, const QString &name, const QString &password)
{
    const QString typed = name.trimmed();
    struct Candidate
    {
        QString adminFlag, userId, name, hash;
    };
    QList<Candidate> exact, folded;
    // Ordered by FUserID, so within each group a lower ID is tried first; several users can match
    // one name, and each is tried with the password.
    QSqlQuery q = db.exec(QStringLiteral("select FIfAdmin, FUserID, FUserName, FPassword from cq_user where FValid=1 order by FUserID"));
    while (q.next()) {
        const QString stored = q.value(2).toString().trimmed();
        const Candidate c{q.value(0).toString(), q.value(1).toString(), stored, q.value(3).toString()};
        if (stored == typed)
            exact.append(c);
        else if (SameName(stored, typed))
            folded.append(c);
    }
    // Releases the select's result set before the update below may run on the same connection.
    q.finish();
    // exact + folded tries exact matches first: when two users both verify, the one whose name was
    // typed exactly wins.
    for (const Candidate &c : exact + folded) {
        if (!VerifyPassword(c.hash, password))
            continue;
        CurrentUser user;
        user.adminFlag = c.adminFlag;
        user.userId = c.userId;
        user.name = c.name;
        user.passwordHash = c.hash;
        // The new hash needs the plain password, which is only known here, after it has verified.
        if (PasswordNeedsRehash(c.hash)) {
            user.passwordHash = HashPassword(password);
            db.exec(QStringLiteral("update cq_user set FPassword=? where FUserID=?"), {user.passwordHash, user.userId});
        }
        return user;
    }
    return std::nullopt;
}

void AttemptLogin(Database &db, const QString &name, const QString &password, const LoginWait &wait,
                  const std::function<void(const std::optional<CurrentUser> &)> &done, const LoginThrottle::Clock &now)
{
    const LoginThrottle throttle(db, now);
    // Everything but db is captured by value because wait may run the continuation later from an
    // event loop, after this frame has returned; a fresh LoginThrottle is made there instead of
    // capturing the local one.
    wait(throttle.waitBefore(name), [&db, name, password, done, now] {
        const std::optional<CurrentUser> user = CheckLogin(db, name, password);
        if (!user)
            LoginThrottle(db, now).recordFailure(name);
        done(user);
    });
}
