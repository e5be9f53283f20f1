#pragma once

#include <QString>

// The logged-in user, filled by the login and read by the permission test and the operation log.
struct CurrentUser
{
    QString name;
    QString userId;      // FUserID as text
    QString adminFlag;   // "1" = administrator
    QString passwordHash;

    bool isAdmin() const { return adminFlag == QLatin1String("1"); }
    bool isLoggedIn() const { return !userId.isEmpty(); }
};
