#pragma once

#include <QString>

// The folder that holds setting.ini, data/, template/, gif/ and tmp/, with a trailing "/".
// In order: the --home argument, VORDEX_HOME, the program's own folder when it holds a
// setting.ini and is writable (a portable install), else the user's application data folder.
QString ResolveAppFolder(const QString &homeArgument = QString());

// The refusal of a --home argument that names no folder (empty or blanks: it would otherwise
// fall back silently to another folder's data), or empty when it names one.
QString HomeArgumentRefusal(const QString &homeArgument);
