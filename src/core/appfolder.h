#pragma once

#include <QString>

// The folder that holds setting.ini, data/, template/, gif/ and tmp/, with a trailing "/".
// In order: the --home argument, VORDEX_HOME, the program's own folder when it holds a
// setting.ini and is writable (a portable install), else the user's application data folder.
QString ResolveAppFolder(const QString &homeArgument = QString());
