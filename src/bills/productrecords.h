#pragma once

#include <QString>

class Database;

// Adds a product that a saved bill line names but the catalogue lacks: under the first product
// class, with its pinyin initials. Returns true when a product was added; false when it exists
// already (ProductExists) or its code is taken, when there is no product class, or when the
// insert failed (the caller goes on).
bool RecordNewProduct(Database &db, const QString &code, const QString &description, const QString &name,
                      const QString &guige, const QString &unit);
