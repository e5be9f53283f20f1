#pragma once

#include "core/database.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

// A fresh data folder with a real database for one test: SQLite in a temporary folder, or a
// schema of its own on the throwaway PostgreSQL server that scripts/test starts.
class TestDataFolder
{
public:
    // migrate = false leaves the database empty (for migration tests). Logs in the
    // administrator. Returns null (and the test skips) when PostgreSQL was asked for and no
    // server is configured.
    static std::unique_ptr<TestDataFolder> create(SqlDialect::Backend backend, bool migrate = true);
    ~TestDataFolder();

    Database &db() { return m_db; }
    QString appFolder() const { return m_appFolder; }  // with trailing '/'
    QString settingsFile() const { return m_appFolder + QStringLiteral("setting.ini"); }
    const DatabaseConfig &config() const { return m_config; }

    // Logs in as a user row (by FUserID), as the login would.
    void loginAs(const QString &userId);
    // Adds the ordinary user 张三 (empty password) with the given grants and logs in as him.
    void loginClerk(const QList<int> &grants);

private:
    TestDataFolder() = default;
    QTemporaryDir m_dir;
    QString m_appFolder;
    DatabaseConfig m_config;
    Database m_db;
};

// Whether the tests have a PostgreSQL server (VORDEX_TEST_PGHOST and friends).
bool HavePostgres();

// Base for tests that run once per backend: TEST_P(MyTest, …) with db() ready.
class BackendTest : public ::testing::TestWithParam<SqlDialect::Backend>
{
protected:
    void SetUp() override;
    void TearDown() override { m_folder.reset(); }
    virtual bool migrateOnSetUp() const { return true; }
    Database &db() { return m_folder->db(); }
    TestDataFolder &folder() { return *m_folder; }

private:
    std::unique_ptr<TestDataFolder> m_folder;
};

std::string BackendName(const ::testing::TestParamInfo<SqlDialect::Backend> &info);

#define VORDEX_INSTANTIATE_BACKENDS(Suite) \
    INSTANTIATE_TEST_SUITE_P(Backends, Suite, ::testing::Values(SqlDialect::SQLite, SqlDialect::PostgreSQL), BackendName)

class QWidget;
// Saves a picture of the window as NAME.png into the folder named by VORDEX_SHOTS, when set,
// for a developer to look at; does nothing otherwise.
void SaveShot(QWidget *window, const QString &name);
// Copies a file a test made (a PDF, say) there as NAME, likewise.
void SaveShotFile(const QString &file, const QString &name);
