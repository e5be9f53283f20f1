#include "sqldialect.h"

QString SqlDialect::columnDefinition(const QString &column, ColumnKind kind) const
{
    const bool pg = isPostgres();
    switch (kind) {
    case ColumnKind::Key:
        // SQLite: an INTEGER PRIMARY KEY takes max(key)+1 when left out, and explicit keys are
        // allowed. PostgreSQL: a sequence default, bumped past explicit keys by a trigger.
        return pg ? column + QStringLiteral(" INTEGER PRIMARY KEY")
                  : column + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
    case ColumnKind::WholeNumber:
        return column + QStringLiteral(" INTEGER DEFAULT 0");
    case ColumnKind::Number:
        return column + (pg ? QStringLiteral(" DOUBLE PRECISION DEFAULT 0") : QStringLiteral(" REAL DEFAULT 0"));
    case ColumnKind::Text:
        return column + QStringLiteral(" TEXT");
    case ColumnKind::Date:
        return column + (pg ? QStringLiteral(" DATE") : QStringLiteral(" TEXT"));
    case ColumnKind::Bytes:
        return column + (pg ? QStringLiteral(" BYTEA") : QStringLiteral(" BLOB"));
    case ColumnKind::NowText:
        return column + QStringLiteral(" TEXT DEFAULT ") + nowText();
    }
    return column;
}

QStringList SqlDialect::prologue() const
{
    if (!isPostgres())
        return {};
    // One trigger function for every keyed table: it gives a row without a key the next
    // sequence value and moves the sequence past a key written explicitly ("maximum plus one").
    return {QStringLiteral(
        "CREATE OR REPLACE FUNCTION vordex_key() RETURNS trigger LANGUAGE plpgsql AS $$\n"
        "DECLARE k bigint; last bigint;\n"
        "BEGIN\n"
        "  k := (to_jsonb(NEW) ->> TG_ARGV[1])::bigint;\n"
        "  IF k IS NULL THEN\n"
        "    NEW := jsonb_populate_record(NEW, jsonb_build_object(TG_ARGV[1], nextval(TG_ARGV[0]::regclass)));\n"
        "  ELSE\n"
        "    EXECUTE format('SELECT CASE WHEN is_called THEN last_value ELSE last_value - 1 END FROM %s', TG_ARGV[0]) INTO last;\n"
        "    IF k > last THEN PERFORM setval(TG_ARGV[0]::regclass, k); END IF;\n"
        "  END IF;\n"
        "  RETURN NEW;\n"
        "END $$")};
}

QStringList SqlDialect::afterCreateKeyedTable(const QString &table, const QString &keyColumn) const
{
    if (!isPostgres())
        return {};
    const QString seq = (table + QLatin1Char('_') + keyColumn + QStringLiteral("_seq")).toLower();
    return {
        QStringLiteral("CREATE SEQUENCE %1").arg(seq),
        QStringLiteral("CREATE TRIGGER %1_key BEFORE INSERT ON %1 FOR EACH ROW EXECUTE FUNCTION vordex_key('%2', '%3')")
            .arg(table.toLower(), seq, keyColumn.toLower()),
    };
}

QStringList SqlDialect::beginWrite() const
{
    if (isPostgres())
        return {QStringLiteral("BEGIN"), QStringLiteral("SELECT pg_advisory_xact_lock(7013)")};
    return {QStringLiteral("BEGIN IMMEDIATE")};
}

QStringList SqlDialect::beginSnapshotRead() const
{
    // SQLite in WAL mode keeps a reader's snapshot until its transaction ends; PostgreSQL needs
    // REPEATABLE READ for that, as each statement takes a new one otherwise.
    if (isPostgres())
        return {QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY")};
    return {QStringLiteral("BEGIN")};
}

QString SqlDialect::castType(ColumnKind kind) const
{
    switch (kind) {
    case ColumnKind::Key:
    case ColumnKind::WholeNumber:
        return QStringLiteral("INTEGER");
    case ColumnKind::Number:
        return isPostgres() ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("REAL");
    case ColumnKind::Date:
        return isPostgres() ? QStringLiteral("DATE") : QStringLiteral("TEXT");
    case ColumnKind::Bytes:
        return isPostgres() ? QStringLiteral("BYTEA") : QStringLiteral("BLOB");
    case ColumnKind::Text:
    case ColumnKind::NowText:
        break;
    }
    return QStringLiteral("TEXT");
}

QString SqlDialect::nowText() const
{
    return isPostgres() ? QStringLiteral("(to_char(localtimestamp, 'YYYY-MM-DD HH24:MI:SS'))")
                        : QStringLiteral("(strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'))");
}
