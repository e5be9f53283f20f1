#pragma once

#include <QString>

class Database;

// May the current user use permission number N? Administrators may use everything (number 0
// is theirs alone); others exactly the numbers granted in cq_UserPermission. Asked anew every
// time, so a grant or a withdrawal takes effect at the next command.
bool HasPermission(Database &db, int number);

// The refusal a guarded command shows when HasPermission says no.
inline QString PermissionRefusal() { return QStringLiteral("您没有权限进行此操作！请咨询系统管理员。"); }
