#pragma once

#include "currentuser.h"
#include "sqldialect.h"

#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <functional>

// Where the data lives: the embedded SQLite file or a shared PostgreSQL database.
struct DatabaseConfig
{
    SqlDialect::Backend backend = SqlDialect::SQLite;
    QString sqlitePath;  // SQLite: the database file
    QString host;        // PostgreSQL: host name or socket folder; empty = libpq's default
    int port = 0;        // 0 = libpq's default
    QString name;        // PostgreSQL database name
    QString user;        // PostgreSQL role; its password comes from PGPASSWORD or .pgpass
    QString schema;      // PostgreSQL schema holding this company's data; empty = the default

    // Reads [DATABASE] of AppFolder/setting.ini; SQLite on AppFolder/data/vordex.db by default.
    static DatabaseConfig fromSettings(const QString &appFolder);
    // The location shown to the user (the file path, or user@host:port/name).
    QString location() const;
};

// The data module: owns the one connection. Logic classes take a Database& and get their
// queries from it; values always travel as bound parameters.
class Database
{
public:
    Database();
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens the connection (close, set, open). Throws DatabaseError with the driver's text.
    void open(const DatabaseConfig &config);
    // Closes and opens again with the same settings, as after copying the database file.
    void reopen();
    void close();
    bool isOpen() const;

    const DatabaseConfig &config() const { return m_config; }
    const SqlDialect &dialect() const { return m_dialect; }
    QString connectionName() const { return m_connectionName; }

    // A new query on the connection.
    QSqlQuery query() const;
    // Prepares sql, binds the values to its ? placeholders in order and runs it. Throws
    // DatabaseError with the driver's text and the statement on failure.
    QSqlQuery exec(const QString &sql, const QVariantList &values = {}) const;
    // For a statement run many times (bulk writes): prepare once, then bindValue and
    // execPrepared per row. Both throw DatabaseError with the driver's text and the statement.
    QSqlQuery prepare(const QString &sql) const;
    void execPrepared(QSqlQuery &query) const;

    // Runs work in one transaction that serialises writers: commits when it returns, rolls
    // back and rethrows when it throws. Nested calls join the outer transaction.
    void transaction(const std::function<void()> &work);
    bool inTransaction() const { return m_transactionDepth > 0; }
    // Runs work so that a failure undoes only its own changes and leaves an outer transaction
    // usable (a savepoint); returns false when it failed. For side steps whose failure the
    // caller may ignore.
    bool tryWork(const std::function<void()> &work);

    const CurrentUser &currentUser() const { return m_user; }
    void setCurrentUser(const CurrentUser &user) { m_user = user; }

private:
    DatabaseConfig m_config;
    SqlDialect m_dialect;
    QString m_connectionName;
    CurrentUser m_user;
    int m_transactionDepth = 0;
};
