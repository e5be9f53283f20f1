#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One worksheet as a grid hands it to a writer: every cell is text, as the grid shows it.
// Cells of a numeric column below the header rows that read as a number (ReadNumber:
// "1,234.50" is 1234.5) are written as numbers; an empty cell stays empty and any other
// text stays text.
struct SheetData
{
    QString name;
    QList<QStringList> rows;     // rows may be shorter than the widest one
    QList<bool> numericColumns;  // by column; a missing entry means text
    QList<int> columnWidths;     // pixels on screen, by column; missing or <= 0 keeps the default
    int headerRows = 1;          // written as text in bold
};
