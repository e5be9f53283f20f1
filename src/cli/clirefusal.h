#pragma once

#include "core/permissions.h"

#include <QString>

// A refusal or failure of a vordex-cli command: the message goes to stderr and the command
// exits non-zero. Every refusal for want of a permission exits with kPermissionCode, whichever
// rule gave it, so that a script tells "not allowed" from "went wrong".
struct Refusal
{
    static constexpr int kPermissionCode = 4;

    Refusal(QString message, int code = 1)
        : message(std::move(message)), code(this->message == PermissionRefusal() ? kPermissionCode : code)
    {
    }

    QString message;
    int code = 1;
};
