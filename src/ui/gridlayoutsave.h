#pragma once

#include <QString>

class Database;
class QWidget;
class TextGridView;

// 保存表格宽度和列顺序: stores the grid's column order and widths, logs it under the module
// and tells the user whether it worked.
void SaveGridLayout(Database &db, TextGridView *grid, const QString &module, QWidget *owner);
