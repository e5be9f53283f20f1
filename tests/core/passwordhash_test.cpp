/*
 * Checks the password helpers: new hashes are salted Argon2id strings. Stored legacy digests still
 * verify, and PasswordNeedsRehash flags them while leaving new hashes unflagged.
 */
#include "core/passwordhash.h"

#include <gtest/gtest.h>

// Verification is exact: a trailing blank or an empty password fails against this hash. An empty
// password hashed on its own still verifies.
TEST(PasswordHash, HashIsSaltedAndVerifies)
{
    const QString a = HashPassword("中文密码");
    const QString b = HashPassword("中文密码");
    EXPECT_TRUE(a.startsWith("$argon2id$"));
    EXPECT_NE(a, b);  // salted
    EXPECT_TRUE(VerifyPassword(a, "中文密码"));
    EXPECT_FALSE(VerifyPassword(a, "中文密码 "));
    EXPECT_FALSE(VerifyPassword(a, ""));
    EXPECT_FALSE(PasswordNeedsRehash(a));
    EXPECT_TRUE(VerifyPassword(HashPassword(""), ""));
}

TEST(PasswordHash, LegacyDigestsOfGbkBytesStillVerify)
{
    // MD5 of the GBK bytes, as older databases hold them (values from an independent MD5).
    const struct
    {
        const char *password;
        const char *digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"中文密码", "cab54837b8cb3345b7d7bd03e904d1c8"},
        {"abc123", "E99A18C428CB38D5F260853678922E03"},  // upper-case hex too
    };
    // LegacyPasswordDigest always returns lower-case hex, while VerifyPassword accepts a stored
    // digest in either case. Appending one character must make verification fail.
    for (const auto &c : cases) {
        EXPECT_EQ(LegacyPasswordDigest(c.password), QString(c.digest).toLower()) << c.password;
        EXPECT_TRUE(VerifyPassword(c.digest, c.password)) << c.password;
        EXPECT_FALSE(VerifyPassword(c.digest, QString(c.password) + "x")) << c.password;
        EXPECT_TRUE(PasswordNeedsRehash(c.digest));
    }
    // A stored value that is neither a hash nor a digest, or is empty, matches nothing, not even
    // its own text.
    EXPECT_FALSE(VerifyPassword("not a hash", "not a hash"));
    EXPECT_FALSE(VerifyPassword("", ""));
}
