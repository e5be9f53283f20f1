/*
 * Removes a test's PostgreSQL schema over a separate connection; does nothing for SQLite or when
 * no schema was made.
 */
#include "testschema.h"

void DropTestSchema(const DatabaseConfig &config)
{
    if (config.backend != SqlDialect::PostgreSQL || config.schema.isEmpty())
        return;
    DatabaseConfig plain = config;
    // Cleared so that the cleanup connection does not open inside the schema it drops.
    plain.schema.clear();
    try {
        Database cleanup;
        cleanup.open(plain);
        cleanup.exec(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(config.schema));
    } catch (...) {
        // Left for the server's end.
    }
}
