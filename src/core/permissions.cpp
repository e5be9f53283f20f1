/*
 * Checks permissions against the logged-in user, with one cq_UserPermission lookup per call;
 * administrators return before any query runs.
 */
#include "permissions.h"

#include "database.h"

bool HasPermission(Database &db, int number)
{
    const CurrentUser &user = db.currentUser();
    if (user.isAdmin())
        return true;
    if (!user.isLoggedIn() || number == 0)
        return false;
    QSqlQuery q = db.exec(QStringLiteral("select FPermissionID from cq_UserPermission where FUserID=? and FPermissionID=?"),
                          {user.userId.toLongLong(), number});
    return q.next();
}
