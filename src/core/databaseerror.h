#pragma once

#include <QString>
#include <stdexcept>

class QSqlError;

// An error from the database or from a check made before SQL is sent (an unknown table or
// column, a condition holding a literal). text() is what a user reads: Chinese, never a
// statement or the driver's English. detail() is what the log gets: the driver's text and the
// statement.
class DatabaseError : public std::runtime_error
{
public:
    explicit DatabaseError(const QString &text, const QString &detail = {})
        : std::runtime_error(text.toStdString()), m_text(text), m_detail(detail) {}
    QString text() const { return m_text; }
    QString detail() const { return m_detail; }

    // A failure the driver reported: the text says in plain words what kind of failure it is
    // (disk full, read-only, in use, damaged, connection lost, …); the driver's text and the
    // statement are the detail and are written to the log (category vordex.database).
    static DatabaseError fromDriver(const QSqlError &error, const QString &statement = {});
    // A fault of the program itself (an unknown table, say): a general text, the rest in the log.
    static DatabaseError internal(const QString &detail);

private:
    QString m_text;
    QString m_detail;
};
