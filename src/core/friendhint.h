#pragma once

#include <QString>

class Database;

// The hints for clerks in cqfriendhint, one shown at random in the main window's status bar.
// A number is drawn from 0 to the number of hints inclusive, so now and then no hint shows.
QString RandomHint(Database &db);
// The trimmed hint with that number; empty when there is none.
QString HintText(Database &db, qint64 number);
