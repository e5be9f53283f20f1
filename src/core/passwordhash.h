#pragma once

#include <QString>

// Passwords are kept as Argon2id hashes (salted, slow). Older databases hold the unsalted MD5
// digest of the password's GBK bytes as 32 hex digits; those still verify, and the login
// replaces them by an Argon2id hash (PasswordNeedsRehash).
QString HashPassword(const QString &password);
bool VerifyPassword(const QString &stored, const QString &password);
bool PasswordNeedsRehash(const QString &stored);
// The legacy digest: MD5 of the GBK bytes, lower-case hex.
QString LegacyPasswordDigest(const QString &password);
