#pragma once

#include "core/systemparameters.h"

#include <QString>

class Database;

// What every window of a run shares: the data module with the logged-in user, the folder of
// the installation, and the parameters loaded after login.
struct Session
{
    Database &db;
    QString appFolder;  // with trailing '/'
    SystemParameters params;
    QString upgradeVersionDate;  // setting.ini UPDATE/DATE, read by the login
};
