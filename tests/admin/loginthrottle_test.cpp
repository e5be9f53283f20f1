#include "admin/loginthrottle.h"
#include "admin/userlogin.h"
#include "core/passwordhash.h"
#include "core/queryhelpers.h"
#include "testkit/testkit.h"

using namespace std::chrono_literals;

namespace {

// Time moves when the test says so; a wait is noted and passes at once.
class LoginThrottleTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        InsertRow(db(), "cq_user", {{"FUserName", "Boss"}, {"FPassword", HashPassword("right")}, {"FValid", 1}, {"FIfAdmin", 0}});
    }
    LoginThrottle throttle() { return LoginThrottle(db(), [this] { return now; }); }
    // One try through the login's own path; the wait it asked for and whether it got in.
    std::pair<std::chrono::milliseconds, bool> attempt(const QString &name, const QString &password)
    {
        std::chrono::milliseconds waited{-1};
        bool in = false;
        AttemptLogin(
            db(), name, password,
            [&](std::chrono::milliseconds wait, const std::function<void()> &then) {
                waited = wait;
                then();
            },
            [&](const std::optional<CurrentUser> &user) { in = bool(user); }, [this] { return now; });
        return {waited, in};
    }
    qint64 failureRows(const QString &user)
    {
        return CountRows(db(), "piOperation", "FItemID", Where("FModule=? and FFunction=? and FUserName=?", {"登录系统", "登录失败", user}));
    }

    QDateTime now = QDateTime(QDate(2026, 12, 1), QTime(9, 0));
};
VORDEX_INSTANTIATE_BACKENDS(LoginThrottleTest);

TEST_P(LoginThrottleTest, RepeatedFailuresOfANameWaitLongerUpToAFewSeconds)
{
    // The wait before each try, given the failures before it; look-alike spellings of the name
    // count as one name.
    const struct
    {
        const char *typed;
        std::chrono::milliseconds wait;
    } tries[] = {
        {"Boss", 0ms}, {"boss", 0ms}, {"ＢＯＳＳ", 0ms}, {" BOSS", 0ms}, {"Boss", 1s}, {"boss", 2s}, {"Boss", 3s},
        {"Boss", 4s},  {"Boss", 5s},  {"Boss", 5s},
    };
    for (const auto &t : tries) {
        const auto [waited, in] = attempt(t.typed, "wrong");
        EXPECT_EQ(waited, t.wait) << t.typed;
        EXPECT_FALSE(in);
        now = now.addSecs(10);
    }
    EXPECT_EQ(failureRows("boss"), 10);
    // Another name is not slowed down by them.
    EXPECT_EQ(throttle().waitBefore("张三"), 0ms);
    // The right password still gets in after its wait: the wait slows a guesser, it locks nobody out.
    const auto [waited, in] = attempt("Boss", "right");
    EXPECT_EQ(waited, 5s);
    EXPECT_TRUE(in);
    EXPECT_EQ(failureRows("boss"), 10);
    // Failures older than the window no longer count.
    now = now.addSecs(15 * 60 - 60);
    EXPECT_GT(throttle().waitBefore("Boss"), 0ms);
    now = now.addSecs(10 * 10 + 60);
    EXPECT_EQ(throttle().waitBefore("Boss"), 0ms);
}

TEST_P(LoginThrottleTest, AFailureIsLoggedUnderTheFoldedName)
{
    attempt("没有这个人", "");
    attempt("ＢＯＳＳ", "");
    QSqlQuery q = db().exec("select FUserName, FModule, FFunction, FTime from piOperation order by FItemID");
    QStringList rows;
    while (q.next())
        rows.append(QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()}.join('|'));
    EXPECT_EQ(rows, (QStringList{"没有这个人|登录系统|登录失败|2026-12-01 09:00:00", "boss|登录系统|登录失败|2026-12-01 09:00:00"}));
}

} // namespace
