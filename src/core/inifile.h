#pragma once

#include <QString>

// setting.ini: plain "[SECTION]" and "KEY=VALUE" lines in UTF-8. Section and key names match
// without regard to letter case, as on the platform the file format comes from. Values are
// kept as written (commas included); lines we do not touch survive a write unchanged.
QString IniRead(const QString &file, const QString &section, const QString &key, const QString &defaultValue);
// Writes the value, creating the file, section and key as needed. Returns false when the file
// cannot be written.
bool IniWrite(const QString &file, const QString &section, const QString &key, const QString &value);
