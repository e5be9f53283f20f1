#pragma once

#include <QtGlobal>

class Database;
class QString;

// A product is known by its product name and its guige, each compared without regard to case
// and a missing one as empty: "AB"+"C10" and "ABC"+"10" are two products. The product editor,
// the spreadsheet import and the products a saved bill records all ask this one question.
// Whether a product other than exceptModelId has this name and guige (trimmed by the caller).
bool ProductExists(Database &db, const QString &name, const QString &guige, qint64 exceptModelId = 0);
