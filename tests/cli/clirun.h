#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

struct CliRun
{
    int code;  // -1 when the program died of a signal
    QString out;
    QString err;
};

// Runs the real vordex-cli binary (VORDEX_CLI_PATH), under wrapper (a program and its arguments) when given.
inline CliRun cli(const QStringList &args, const QString &password = QString(), const QByteArray &input = QByteArray(),
                  const QStringList &wrapper = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("VORDEX_HOME");
    if (password.isNull())
        env.remove("VORDEX_PASSWORD");
    else
        env.insert("VORDEX_PASSWORD", password);
    p.setProcessEnvironment(env);
    if (wrapper.isEmpty())
        p.start(QStringLiteral(VORDEX_CLI_PATH), args);
    else
        p.start(wrapper.first(), wrapper.mid(1) + QStringList{QStringLiteral(VORDEX_CLI_PATH)} + args);
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::CrashExit ? -1 : p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

