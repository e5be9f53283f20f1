/*
 * Checks CheckLogin on each backend that VORDEX_INSTANTIATE_BACKENDS runs. It covers the seeded
 * administrator logging in with an empty password under a padded name, and a row holding a
 * LegacyPasswordDigest that logs in and is rewritten as an argon2id hash. It also covers disabled,
 * unknown and quote-laden names being refused.
 */
#include "core/passwordhash.h"
#include "admin/userlogin.h"
#include "core/queryhelpers.h"
#include "testkit/testkit.h"

class UserLoginTest : public BackendTest {};
VORDEX_INSTANTIATE_BACKENDS(UserLoginTest);

TEST_P(UserLoginTest, FirstStartAdministratorHasTheEmptyPassword)
{
    const auto user = CheckLogin(db(), "  系统管理员 ", "");
    ASSERT_TRUE(user);
    EXPECT_EQ(user->name, "系统管理员");  // the trimmed name as typed
    EXPECT_TRUE(user->isAdmin());
    EXPECT_FALSE(CheckLogin(db(), "系统管理员", "x"));
}

TEST_P(UserLoginTest, LegacyDigestLogsInAndIsReplaced)
{
    InsertRow(db(), "cq_user", {{"FUserName", "O'Neil"}, {"FPassword", LegacyPasswordDigest("老密码")}, {"FValid", 1}, {"FIfAdmin", 0}});
    EXPECT_FALSE(CheckLogin(db(), "O'Neil", "新密码"));
    const auto user = CheckLogin(db(), "O'Neil", "老密码");
    ASSERT_TRUE(user);
    EXPECT_FALSE(user->isAdmin());
    const QString stored = SelectValue(db(), "cq_user", "FPassword", Where("FUserName=?", {"O'Neil"}));
    EXPECT_TRUE(stored.startsWith("$argon2id$"));
    EXPECT_EQ(stored, user->passwordHash);
    EXPECT_TRUE(CheckLogin(db(), "O'Neil", "老密码"));  // and still logs in afterwards
}

TEST_P(UserLoginTest, DisabledOrUnknownUsersAreRefused)
{
    InsertRow(db(), "cq_user", {{"FUserName", "停用"}, {"FPassword", HashPassword("pw")}, {"FValid", 0}, {"FIfAdmin", 1}});
    EXPECT_FALSE(CheckLogin(db(), "停用", "pw"));
    EXPECT_FALSE(CheckLogin(db(), "没有这个人", ""));
    // Quotes and an always-true condition in both name and password still find no user, so they
    // must be matched as literal text.
    EXPECT_FALSE(CheckLogin(db(), "' or '1'='1", "' or '1'='1"));
}
