#pragma once

#include "admin/loginthrottle.h"
#include "core/currentuser.h"

#include <optional>

class Database;

// The refusal shown for a wrong name or password or a disabled user.
inline QString LoginRefusal() { return QStringLiteral(" 用户名或密码不正确！"); }

// Checks a user name and password against the valid users. The name is trimmed and compared
// by FoldedName, as the user editor keeps names apart (a stored name equal as typed is tried
// first); the password is taken exactly as typed. On success the user is returned, named as
// stored (and an old-style password digest is replaced by a current hash); otherwise nothing.
std::optional<CurrentUser> CheckLogin(Database &db, const QString &name, const QString &password);

// How a login waits before it is checked: the CLI sleeps, the window keeps its event loop
// running; then it calls the continuation.
using LoginWait = std::function<void(std::chrono::milliseconds, const std::function<void()> &)>;

// One login try: waits as long as the name's earlier failures ask, checks it, and records a
// failure. done receives the user, or nothing.
void AttemptLogin(Database &db, const QString &name, const QString &password, const LoginWait &wait,
                  const std::function<void(const std::optional<CurrentUser> &)> &done,
                  const LoginThrottle::Clock &now = [] { return QDateTime::currentDateTime(); });
