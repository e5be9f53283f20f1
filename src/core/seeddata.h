#pragma once

class Database;

// The rows a new database starts with: the administrator, one row per system parameter, the
// company row, bill types, the module tree with its permission items, grid column settings,
// hints for clerks and one default class each for products, customers and employees.
void SeedDatabase(Database &db);

// The print templates a database starts with: three delivery-note layouts (A4 and the two
// continuous forms) and the customer statement. A template whose name is taken is left alone.
void SeedPrintTemplates(Database &db);
