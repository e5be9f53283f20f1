#pragma once

class Database;

// Recomputes the search codes of every customer (FCSPYM initials and FQUANPIN full pinyin of
// the name) in one transaction; customers with a blank name are left alone. Returns the number
// of customers updated; throws DatabaseError and changes nothing on failure.
int RefreshCustomerPinyin(Database &db);

// Recomputes FXINGHAOPYM (initials of the trimmed product name) of every product in one
// transaction; products with a blank name (only a guige) are left alone. Returns the number of
// products updated; throws DatabaseError and changes nothing on failure.
int RefreshProductPinyin(Database &db);
