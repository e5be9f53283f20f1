#pragma once

#include <QString>

class QWidget;
class TextGridView;

// What a list hands to the export: the file (empty: ask for it) and the worksheet's name.
struct TSAVEGRID
{
    QString FILENAME;
    QString SHEETNAME;
};

// Writes what the grid shows (captions, rows, footer; hidden columns left out; number columns
// as numbers) to a spreadsheet file. Returns true when a file name was given or chosen, false
// when the user cancelled the dialog. An existing file is replaced only when the user agrees;
// a failure is shown as an error and leaves any existing file as it was.
bool ExportGridToSpreadsheet(TextGridView *grid, TSAVEGRID &record, QWidget *owner);
