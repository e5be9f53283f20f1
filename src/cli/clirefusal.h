#pragma once

#include <QString>

// A refusal or failure of a vordex-cli command: the message goes to stderr and the command
// exits non-zero.
struct Refusal
{
    QString message;
    int code = 1;
};
