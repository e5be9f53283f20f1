/*
 * Reads and edits an ini file by re-reading all of it on every call. readLines strips a BOM, turns
 * CRLF into LF and drops the final empty line. findKey locates a key and the end of its section.
 * IniWrite edits that line list and writes the whole file back, joined with LF.
 */
#include "inifile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace {

QStringList readLines(const QString &file)
{
    QFile f(file);
    // A missing or unreadable file reads as no lines, so reads return defaults and a write starts
    // a new file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(f.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // The empty piece after a final newline is dropped, so each write does not add another blank
    // line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool isSection(const QString &line, QString *name)
{
    const QString t = line.trimmed();
    if (t.size() < 2 || !t.startsWith(QLatin1Char('[')) || !t.endsWith(QLatin1Char(']')))
        return false;
    *name = t.mid(1, t.size() - 2).trimmed();
    return true;
}

// Index of the line holding key in section, or -1. *sectionEnd receives the line after the
// section's last key line (or -1 when the section is absent).
int findKey(const QStringList &lines, const QString &section, const QString &key, int *sectionEnd)
{
    bool inSection = false;
    *sectionEnd = -1;
    for (int i = 0; i < lines.size(); ++i) {
        QString name;
        // sectionEnd moves only past key lines, not past blanks or comments, so a new key lands
        // after the last key. A repeated header of the same section restarts it after that header.
        if (isSection(lines[i], &name)) {
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            if (inSection)
                *sectionEnd = i + 1;
            continue;
        }
        if (!inSection)
            continue;
        const QString t = lines[i].trimmed();
        if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#')))
            continue;
        *sectionEnd = i + 1;
        const int eq = lines[i].indexOf(QLatin1Char('='));
        // eq > 0 rules out a line that starts with '='. The first matching key in the section
        // wins.
        if (eq > 0 && lines[i].left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

QString IniRead(const QString &file, const QString &section, const QString &key, const QString &defaultValue)
{
    const QStringList lines = readLines(file);
    int sectionEnd = -1;
    const int i = findKey(lines, section, key, &sectionEnd);
    if (i < 0)
        return defaultValue;
    // The value is everything after the first '=', untrimmed, so "KEY = 5" reads as " 5".
    return lines[i].mid(lines[i].indexOf(QLatin1Char('=')) + 1);
}

QStringList IniKeys(const QString &file, const QString &section)
{
    QStringList keys;
    bool inSection = false;
    for (const QString &line : readLines(file)) {
        QString name;
        if (isSection(line, &name)) {
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        const QString t = line.trimmed();
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Unlike findKey, this keeps every occurrence, so a key written twice is listed twice.
        if (inSection && eq > 0 && !t.startsWith(QLatin1Char(';')) && !t.startsWith(QLatin1Char('#')))
            keys.append(line.left(eq).trimmed());
    }
    return keys;
}

bool IniWrite(const QString &file, const QString &section, const QString &key, const QString &value)
{
    QStringList lines = readLines(file);
    // A value cannot span lines in this format.
    QString v = value;
    v.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString entry = key + QLatin1Char('=') + v;

    int sectionEnd = -1;
    const int i = findKey(lines, section, key, &sectionEnd);
    if (i >= 0) {
        // The whole line is replaced, so the key takes the spelling passed in.
        lines[i] = entry;
    } else if (sectionEnd >= 0) {
        lines.insert(sectionEnd, entry);
    } else {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines.append(QString());
        lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
        lines.append(entry);
    }

    // QSaveFile writes to a temporary file and only replaces the target on commit, whose result is
    // returned.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n');
    return out.commit();
}
