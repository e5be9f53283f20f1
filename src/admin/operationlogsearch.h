#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class Database;

// One row of the operation log.
struct OperationLogRow
{
    qint64 id = 0;
    QString time;  // yyyy-MM-dd HH:mm:ss
    QString user;
    QString module;
    QString function;
    QString memo;
};

struct OperationLogQuery
{
    QDate from;
    QDate to;      // inclusive
    QString user;  // empty: every user; otherwise the name, letter case ignored
    QString words; // blank-separated; each must occur in module, function or memo
};

// Reads the operation log (piOperation) for the administrators: by period, user and words,
// newest first. The period runs on the index of FTime.
class OperationLogSearch
{
public:
    explicit OperationLogSearch(Database &db);

    // Empty when the query can run; otherwise the message for the user.
    static QString refusal(const OperationLogQuery &query);
    // The rows of the query (call refusal first); statement, when given, receives the SQL run
    // (its plan is what keeps a year's log quick).
    QList<OperationLogRow> search(const OperationLogQuery &query, QString *statement = nullptr) const;
    // The user names, for the user filter.
    QStringList users() const;

private:
    Database &m_db;
};
