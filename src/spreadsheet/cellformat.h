#pragma once

#include <QString>

// What a cell's number format makes of a stored number: the number itself, or the date, time
// or date-time it counts in days since the workbook's epoch. Both Excel formats keep dates so.
enum class CellKind : quint8 { Number, Date, Time, DateTime };

// The kind a number format code shows ("yyyy-mm-dd", "h:mm", "0.00"). Quoted text, escaped
// characters and [colour] or [$-804] sections do not count; [h] and [mm] of elapsed times do.
CellKind FormatCodeKind(const QString &code);

// The kind of one of Excel's built-in formats, by number, the Chinese ones of 27 to 58 included.
CellKind BuiltInFormatKind(int id);

// The number as the reader hands it on: "General" digits for a number (and for a negative
// date, which Excel shows as ####), "yyyy-MM-dd", "HH:mm:ss" or "yyyy-MM-dd HH:mm:ss" otherwise.
// Serial days count from 1899-12-30 (right from March 1900 on) or, with date1904, 1904-01-01.
QString CellNumberText(double value, CellKind kind, bool date1904);
