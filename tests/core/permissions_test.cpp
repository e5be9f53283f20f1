/*
 * Checks HasPermission for the current login on every backend. With no login made in the test,
 * every number passes. A clerk created in the test passes only the numbers granted in
 * cq_UserPermission.
 */
#include "core/permissions.h"
#include "core/queryhelpers.h"
#include "testkit/testkit.h"

class PermissionsTest : public BackendTest {};
VORDEX_INSTANTIATE_BACKENDS(PermissionsTest);

TEST_P(PermissionsTest, AdministratorPassesEverything)
{
    for (int n : {0, 110210, 999999})
        EXPECT_TRUE(HasPermission(db(), n)) << n;
}

// Number 0 is granted too, yet HasPermission(0) still fails for the clerk. Deleting a grant row
// changes the answer on the very next call, so results are not held from the login.
TEST_P(PermissionsTest, ClerkHasExactlyTheGrantedNumbersAtOnce)
{
    InsertRow(db(), "cq_user", {{"FUserName", "张三"}, {"FValid", 1}, {"FIfAdmin", 0}});
    const QString id = SelectValue(db(), "cq_user", "FUserID", Where("FUserName=?", {"张三"}));
    InsertRow(db(), "cq_UserPermission", {{"FUserID", id.toInt()}, {"FPermissionID", 110210}});
    InsertRow(db(), "cq_UserPermission", {{"FUserID", id.toInt()}, {"FPermissionID", 0}});  // 0 stays theirs alone
    folder().loginAs(id);

    EXPECT_TRUE(HasPermission(db(), 110210));
    EXPECT_FALSE(HasPermission(db(), 110211));
    EXPECT_FALSE(HasPermission(db(), 0));
    db().exec("delete from cq_UserPermission where FUserID=? and FPermissionID=?", {id.toInt(), 110210});
    EXPECT_FALSE(HasPermission(db(), 110210));  // no re-login needed
}
