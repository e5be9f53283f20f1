#pragma once

#include <QString>

// How the names of users and print templates are told apart. Two names are one name when they
// agree after Unicode compatibility folding (NFKC), case folding and collapsing white space:
// "ＢＯＳＳ", "Boss" and " boss " are the same user at the login as at the uniqueness check.
// The dotless ı and the dotted İ fold to i, as a reader takes them.
QString FoldedName(const QString &name);
inline bool SameName(const QString &a, const QString &b) { return FoldedName(a) == FoldedName(b); }

// A name holds no character that a reader cannot see or that breaks a line of a list: control
// characters (tab, line breaks), format characters (zero-width spaces and joiners, direction
// marks), line and paragraph separators, halves of a character. The first such character's
// code, or -1 when there is none.
int HiddenNameCharacter(const QString &name);
// "【caption】不能含有制表符、换行或看不见的字符（U+200B），请重新输入！" for it; empty when there is none.
QString HiddenNameCharacterRefusal(const QString &caption, const QString &name);
