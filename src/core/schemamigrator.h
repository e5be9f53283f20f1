#pragma once

class Database;

// Brings a database to the schema this program expects: a new one is created and seeded, an
// older one migrated step by step; each step runs in its own transaction and is recorded in
// schema_version. A database written by a newer program is refused.
class SchemaMigrator
{
public:
    static int latestVersion();
    static int currentVersion(Database &db);  // 0 for an empty database
    // Returns true when the database was new (created and seeded now).
    static bool migrate(Database &db, int targetVersion = latestVersion());
    // SQLite: refuses a database file holding anything this program did not make there (a
    // trigger, a view, an index or a table of its own, or one of ours defined otherwise), as
    // a file put in place by hand might: its code would run on every later save or print.
    static void requireOwnObjects(Database &db);
};
