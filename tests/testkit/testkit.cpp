/*
 * Gives each test a database of its own. create makes a temporary folder and then either an SQLite
 * file inside it or a fresh, uniquely named schema on the PostgreSQL server named by the
 * VORDEX_TEST_PG* variables. Unless told not to, it migrates the database and logs in user 1. The
 * destructor closes the connection and then drops the schema. BackendTest puts this under gtest's
 * parameterised fixtures and skips PostgreSQL runs when no server is set.
 */
#include "testkit.h"
#include "testschema.h"

#include "core/queryhelpers.h"
#include "core/schemamigrator.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QUuid>

namespace {

QString env(const char *name)
{
    return qEnvironmentVariable(name);
}

// Every test gets its own schema on the shared server, dropped again afterwards.
QString newSchemaName()
{
    // Id128 gives hex digits without braces or dashes; the t_ prefix makes the name start with a
    // letter even when the first digit is a number.
    return QStringLiteral("t_") + QUuid::createUuid().toString(QUuid::Id128).left(20);
}

} // namespace

bool HavePostgres()
{
    return !env("VORDEX_TEST_PGHOST").isEmpty();
}

std::unique_ptr<TestDataFolder> TestDataFolder::create(SqlDialect::Backend backend, bool migrate)
{
    // Null rather than an exception, so BackendTest::SetUp can skip the test.
    if (backend == SqlDialect::PostgreSQL && !HavePostgres())
        return nullptr;
    std::unique_ptr<TestDataFolder> f(new TestDataFolder);
    if (!f->m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    // The trailing slash lets callers append file names directly.
    f->m_appFolder = f->m_dir.path() + QLatin1Char('/');
    f->m_config.backend = backend;
    if (backend == SqlDialect::SQLite) {
        f->m_config.sqlitePath = f->m_appFolder + QStringLiteral("data/vordex.db");
    } else {
        f->m_config.host = env("VORDEX_TEST_PGHOST");
        f->m_config.port = env("VORDEX_TEST_PGPORT").toInt();
        f->m_config.user = env("VORDEX_TEST_PGUSER");
        f->m_config.name = env("VORDEX_TEST_PGDATABASE");
        // Create the test's schema on a connection without one, then use it.
        Database setup;
        // This connection opens with no schema, because m_config.schema is still empty at this
        // point. The name is set only afterwards, so that m_db opens with it.
        setup.open(f->m_config);
        f->m_config.schema = newSchemaName();
        setup.exec(QStringLiteral("CREATE SCHEMA %1").arg(f->m_config.schema));
    }
    f->m_db.open(f->m_config);
    if (migrate) {
        SchemaMigrator::migrate(f->m_db);
        // Login is attempted only after migration, since loginAs reads cq_user and throws when the
        // row is missing.
        f->loginAs(QStringLiteral("1"));
    }
    return f;
}

TestDataFolder::~TestDataFolder()
{
    // The test's own connection is closed before the schema is dropped over a separate one.
    m_db.close();
    DropTestSchema(m_config);
}

void TestDataFolder::loginAs(const QString &userId)
{
    // A non-numeric id becomes 0 through toInt and then fails the lookup like any unknown id.
    QSqlQuery q = m_db.exec(QStringLiteral("select FUserName, FIfAdmin, FPassword from cq_user where FUserID=?"), {userId.toInt()});
    if (!q.next())
        throw std::runtime_error("no such user");
    CurrentUser user;
    user.userId = userId;
    user.name = q.value(0).toString();
    user.adminFlag = q.value(1).toString();
    user.passwordHash = q.value(2).toString();
    m_db.setCurrentUser(user);
}

void BackendTest::SetUp()
{
    // A null folder comes back only for PostgreSQL when no server is configured.
    m_folder = TestDataFolder::create(GetParam(), migrateOnSetUp());
    if (!m_folder)
        GTEST_SKIP() << "no PostgreSQL server configured (scripts/test starts one)";
}

std::string BackendName(const ::testing::TestParamInfo<SqlDialect::Backend> &info)
{
    return info.param == SqlDialect::PostgreSQL ? "PostgreSQL" : "SQLite";
}

void TestDataFolder::loginClerk(const QList<int> &grants)
{
    InsertRow(m_db, QStringLiteral("cq_user"), {{QStringLiteral("FUserName"), QStringLiteral("张三")}, {QStringLiteral("FValid"), 1}, {QStringLiteral("FIfAdmin"), 0}});
    // The new user's id is read back by the name just inserted.
    const QString id = SelectValue(m_db, QStringLiteral("cq_user"), QStringLiteral("FUserID"), Where(QStringLiteral("FUserName=?"), {QStringLiteral("张三")}));
    // Each grant becomes one cq_UserPermission row for that id.
    for (int g : grants)
        InsertRow(m_db, QStringLiteral("cq_UserPermission"), {{QStringLiteral("FUserID"), id.toInt()}, {QStringLiteral("FPermissionID"), g}});
    loginAs(id);
}
