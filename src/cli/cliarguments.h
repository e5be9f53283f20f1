#pragma once

#include <QHash>
#include <QSet>
#include <QStringList>

// One vordex-cli command line, read the same way for every command: "--name VALUE" and
// "--name=VALUE" alike, switches without a value, "--" ends the options, every other word is
// positional. The global options (--home, --user, --help) go anywhere; after the command word an
// option of the command's own of the same name (log search --user) is the command's.
class CliArguments
{
public:
    explicit CliArguments(const QStringList &words = {});

    // Why the line cannot be read (an unknown option, a value given to a switch); empty when it can.
    QString error() const { return m_error; }
    // The command words and the other positional words, in order.
    const QStringList &positional() const { return m_positional; }
    // The command's options: given, and the last value (a valued option at the end of the line
    // has the empty value).
    bool has(const QString &name) const { return m_command.given.contains(name); }
    QString value(const QString &name, const QString &fallback = {}) const { return m_command.values.value(name, fallback); }
    // The global options, the same way.
    bool hasGlobal(const QString &name) const { return m_global.given.contains(name); }
    QString globalValue(const QString &name) const { return m_global.values.value(name); }

private:
    struct Given
    {
        QHash<QString, QString> values;
        QSet<QString> given;
    };
    QStringList m_positional;
    Given m_command;
    Given m_global;
    QString m_error;
};
