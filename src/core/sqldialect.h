#pragma once

#include <QString>
#include <QStringList>

// The few places where SQLite and PostgreSQL need different SQL: column types in DDL, keys the
// database numbers itself, and the lock that serialises writers. Everything else is written in
// the SQL both accept.
// NowText: a date-time text the database fills with the current local time when left out.
enum class ColumnKind { WholeNumber, Number, Text, Date, Bytes, Key, NowText };

class SqlDialect
{
public:
    enum Backend { SQLite, PostgreSQL };

    explicit SqlDialect(Backend backend = SQLite) : m_backend(backend) {}
    Backend backend() const { return m_backend; }
    bool isPostgres() const { return m_backend == PostgreSQL; }

    // Column definition for CREATE TABLE (name, type, default).
    QString columnDefinition(const QString &column, ColumnKind kind) const;
    // Statements to run after a table with a key column is created (PostgreSQL keeps its
    // sequence ahead of explicitly inserted keys so both ways of numbering can be mixed).
    QStringList afterCreateKeyedTable(const QString &table, const QString &keyColumn) const;
    // Statements shared by all tables, run once before the first table.
    QStringList prologue() const;
    // Starts a transaction that no other writer can enter until it ends.
    QStringList beginWrite() const;
    // Starts a transaction whose reads all see the data as it was at its first read.
    QStringList beginSnapshotRead() const;
    // Type name for CAST(NULL AS ...) of a kind.
    QString castType(ColumnKind kind) const;
    // Collation that orders text by code point, so that a prefix is one range of an index.
    QString binaryCollation() const { return isPostgres() ? QStringLiteral(" COLLATE \"C\"") : QString(); }
    // LIKE that ignores the case of ASCII letters, as the searches expect.
    QString caseInsensitiveLike() const { return isPostgres() ? QStringLiteral("ilike") : QStringLiteral("like"); }
    // "column holds the bound text" compared exactly, position by position: no pattern, no case
    // folding, and much cheaper than LIKE over many columns.
    QString holdsText(const QString &column) const
    {
        return (isPostgres() ? QStringLiteral("strpos(") : QStringLiteral("instr(")) + column + QStringLiteral(",?)>0");
    }
    // A number column's value in SQL as the program reads it everywhere else: SQLite may hold
    // text an older program left ("1,000.50"), read by the rule of a typed number (a function
    // the connection adds); PostgreSQL's number columns hold numbers only.
    QString storedNumber(const QString &column) const
    {
        return isPostgres() ? column : QStringLiteral("stored_number(") + column + QLatin1Char(')');
    }
    // Default expression for a "yyyy-MM-dd HH:mm:ss" text filled with the current local time.
    QString nowText() const;

private:
    Backend m_backend;
};
