#pragma once

#include "core/database.h"

#include <QStringList>
#include <QTemporaryDir>

// How one run of vordex-cli ended.
struct CliOutcome
{
    bool killed = false;   // by the harness
    bool crashed = false;  // ended by a signal the harness did not send
    int code = 0;
    QString out;
    QString err;
    qint64 msecs = 0;
};

// A data folder the harness drives through vordex-cli: SQLite in the folder, or a schema of its
// own on the PostgreSQL server named by VORDEX_TEST_PGHOST, _PGPORT, _PGUSER and _PGDATABASE
// (what scripts/test and scripts/soak export). Its database is created with "init".
class SoakHome
{
public:
    // Throws std::runtime_error when the folder or the schema cannot be made.
    explicit SoakHome(SqlDialect::Backend backend);
    ~SoakHome();
    SoakHome(const SoakHome &) = delete;
    SoakHome &operator=(const SoakHome &) = delete;

    static bool havePostgres();

    QString path() const { return m_dir.path() + QLatin1Char('/'); }
    const DatabaseConfig &config() const { return m_config; }
    // vordex-cli with --home of this folder; waits at most timeoutMs, then kills.
    CliOutcome run(const QStringList &args, int timeoutMs = 300000) const;
    // As run, but kills the process after killAfterMs unless it ended before.
    CliOutcome runKilledAfter(const QStringList &args, int killAfterMs) const;
    QStringList withHome(const QStringList &args) const;

private:
    QTemporaryDir m_dir;
    DatabaseConfig m_config;
};
