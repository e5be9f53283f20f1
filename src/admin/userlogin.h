#pragma once

#include "core/currentuser.h"

#include <optional>

class Database;

// Checks a user name and password against the valid users. On success the user is returned
// (and an old-style password digest is replaced by a current hash); otherwise nothing. The
// name is trimmed; the password is taken as typed.
// The refusal shown for a wrong name or password or a disabled user.
inline QString LoginRefusal() { return QStringLiteral(" 用户名或密码不正确！"); }

std::optional<CurrentUser> CheckLogin(Database &db, const QString &name, const QString &password);
