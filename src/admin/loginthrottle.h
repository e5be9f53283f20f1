#pragma once

#include <QDateTime>
#include <QString>
#include <chrono>
#include <functional>

class Database;

// Failed logins slow a guesser down. Each one is written to the operation log (module
// "登录系统", function "登录失败", the name folded by FoldedName as the log's user), and a name that
// failed more than kFreeFailures times within kWindow waits before its next try: a second for
// each further failure, at most kLongestWait. The clock is handed in, so that tests move time
// rather than wait.
class LoginThrottle
{
public:
    using Clock = std::function<QDateTime()>;
    static constexpr int kFreeFailures = 3;
    static constexpr std::chrono::minutes kWindow{15};
    static constexpr std::chrono::seconds kLongestWait{5};

    explicit LoginThrottle(Database &db, Clock now = [] { return QDateTime::currentDateTime(); });

    // How long the next try of this name waits.
    std::chrono::milliseconds waitBefore(const QString &name) const;
    void recordFailure(const QString &name) const;

private:
    QString logUser(const QString &name) const;

    Database &m_db;
    Clock m_now;
};
