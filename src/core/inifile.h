#pragma once

#include <QString>
#include <QStringList>

// setting.ini: plain "[SECTION]" and "KEY=VALUE" lines in UTF-8. Section and key names match
// without regard to letter case, as on the platform the file format comes from. Values are
// kept as written (commas included); lines we do not touch survive a write unchanged.
QString IniRead(const QString &file, const QString &section, const QString &key, const QString &defaultValue);
// The keys of a section in file order (none when the file or section is missing).
QStringList IniKeys(const QString &file, const QString &section);
// Writes the value, creating the file, section and key as needed. Returns false when the file
// cannot be written.
bool IniWrite(const QString &file, const QString &section, const QString &key, const QString &value);
