/*
 * Gives a test a vordex-cli home of its own: a temporary folder holding a SQLite file, or a new
 * PostgreSQL schema named in the folder's setting.ini. The constructor ends by running init, and
 * runKilledAfter starts the CLI with --home set to the folder and records how it ended.
 */
#include "soakhome.h"

#include "testkit/testschema.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QUuid>
#include <stdexcept>

SoakHome::SoakHome(SqlDialect::Backend backend)
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    m_config.backend = backend;
    if (backend == SqlDialect::SQLite) {
        m_config.sqlitePath = path() + QStringLiteral("data/vordex.db");
    } else {
        m_config.host = qEnvironmentVariable("VORDEX_TEST_PGHOST");
        m_config.port = qEnvironmentVariableIntValue("VORDEX_TEST_PGPORT");
        m_config.user = qEnvironmentVariable("VORDEX_TEST_PGUSER");
        m_config.name = qEnvironmentVariable("VORDEX_TEST_PGDATABASE");
        Database setup;
        // Opened before m_config.schema is set, so this connection works outside the schema it is
        // about to create.
        setup.open(m_config);
        // Id128 gives 32 hex digits with no braces or dashes, and keeping 16 of them gives each
        // home its own name.
        m_config.schema = QStringLiteral("soak_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
        setup.exec(QStringLiteral("CREATE SCHEMA %1").arg(m_config.schema));
        QFile ini(path() + QStringLiteral("setting.ini"));
        if (!ini.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write setting.ini");
        ini.write(QStringLiteral("[DATABASE]\nDRIVER=postgresql\nHOST=%1\nPORT=%2\nUSER=%3\nNAME=%4\nSCHEMA=%5\n")
                      .arg(m_config.host).arg(m_config.port).arg(m_config.user, m_config.name, m_config.schema)
                      .toUtf8());
    }
    const CliOutcome init = run({QStringLiteral("init")});
    if (init.code != 0)
        throw std::runtime_error("vordex-cli init failed: " + init.err.toStdString());
}

SoakHome::~SoakHome()
{
    // Runs for either backend; m_dir's destructor runs after this body and removes the folder.
    DropTestSchema(m_config);
}

bool SoakHome::havePostgres()
{
    // Only the host is checked; the constructor reads the other three variables unchecked.
    return !qEnvironmentVariable("VORDEX_TEST_PGHOST").isEmpty();
}

QStringList SoakHome::withHome(const QStringList &args) const
{
    return QStringList{QStringLiteral("--home"), m_dir.path()} + args;
}

CliOutcome SoakHome::run(const QStringList &args, int timeoutMs) const
{
    return runKilledAfter(args, timeoutMs);
}

CliOutcome SoakHome::runKilledAfter(const QStringList &args, int killAfterMs) const
{
    QProcess p;
    p.setProgram(QStringLiteral(VORDEX_CLI_PATH));
    p.setArguments(withHome(args));
    // VORDEX_HOME and VORDEX_PASSWORD are dropped so the child takes its home only from --home and
    // gets no password from the harness's environment. Stdin is the null device, so a prompt reads
    // end of file instead of waiting.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("VORDEX_HOME"));
    env.remove(QStringLiteral("VORDEX_PASSWORD"));
    p.setProcessEnvironment(env);
    p.setStandardInputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    p.start();
    CliOutcome outcome;
    if (!p.waitForStarted())
        throw std::runtime_error("cannot start vordex-cli");
    // waitForFinished also returns false for a process that has already ended, hence the state
    // check. The kill is followed by an unbounded wait so the exit status and the output are
    // final.
    if (!p.waitForFinished(killAfterMs) && p.state() != QProcess::NotRunning) {
        p.kill();  // SIGKILL
        p.waitForFinished(-1);
        // It may have ended on its own just before the signal came.
        outcome.killed = p.exitStatus() == QProcess::CrashExit;
    }
    outcome.msecs = timer.elapsed();
    // A process the harness killed counts as killed, never as crashed.
    outcome.crashed = !outcome.killed && p.exitStatus() == QProcess::CrashExit;
    outcome.code = p.exitCode();
    outcome.out = QString::fromUtf8(p.readAllStandardOutput());
    outcome.err = QString::fromUtf8(p.readAllStandardError());
    return outcome;
}
