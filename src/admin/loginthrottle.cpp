/*
 * Slows repeated failed logins by counting them in the piOperation log. recordFailure writes one
 * row per failure under a fixed module and function, with the time taken from the injected clock.
 * waitBefore counts those rows for the same name within kWindow and turns the excess over
 * kFreeFailures into a delay. Both go through logUser, so the stored names and the queried names
 * match.
 */
#include "loginthrottle.h"

#include "core/database.h"
#include "core/foldedname.h"
#include "core/queryhelpers.h"
#include "core/textlimits.h"

namespace {

const QString kModule = QStringLiteral("登录系统");
const QString kFunction = QStringLiteral("登录失败");

// The log's own time text, from our clock rather than the database's.
QString timeText(const QDateTime &t) { return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

} // namespace

LoginThrottle::LoginThrottle(Database &db, Clock now)
    : m_db(db), m_now(std::move(now))
{
}

QString LoginThrottle::logUser(const QString &name) const
{
    return FoldedName(name).left(TextLimits::kLine);
}

std::chrono::milliseconds LoginThrottle::waitBefore(const QString &name) const
{
    // FTime is compared as text. The yyyy-MM-dd HH:mm:ss format sorts the same way as time does,
    // so >= selects rows in the window.
    const QDateTime since = m_now().addSecs(-std::chrono::seconds(kWindow).count());
    const int failures = CountRows(m_db, QStringLiteral("piOperation"), QStringLiteral("FItemID"),
                                   Where(QStringLiteral("FModule=? and FFunction=? and FUserName=? and FTime>=?"),
                                         {kModule, kFunction, logUser(name), timeText(since)}));
    if (failures <= kFreeFailures)
        return std::chrono::milliseconds(0);
    // The delay grows by one second per failure past kFreeFailures, capped at kLongestWait. For
    // example, if kFreeFailures were 3, five failures would give a two-second wait.
    return std::min<std::chrono::milliseconds>(std::chrono::seconds(failures - kFreeFailures), kLongestWait);
}

void LoginThrottle::recordFailure(const QString &name) const
{
    m_db.exec(QStringLiteral("insert into piOperation(FUserName,FModule,FFunction,FMemo,FTime) values(?,?,?,?,?)"),
              {logUser(name), kModule, kFunction, QString(), timeText(m_now())});
}
