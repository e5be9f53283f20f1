#pragma once

#include "ui/session.h"
#include "core/systemparameters.h"
#include "testkit.h"

#include <initializer_list>
#include <memory>
#include <utility>

// A session on the test folder's database with the parameters loaded, as after a login, and
// the given parameters stored.
inline std::unique_ptr<Session> OpenSession(TestDataFolder &folder,
                                            std::initializer_list<std::pair<const char *, const char *>> parameters = {})
{
    auto session = std::make_unique<Session>(Session{folder.db(), folder.appFolder(), {}, {}});
    LoadSystemParameters(folder.db(), folder.appFolder(), session->params);
    for (const auto &[name, value] : parameters)
        session->params.update(folder.db(), QString::fromUtf8(name), QString::fromUtf8(value));
    return session;
}
