#pragma once

#include <QList>
#include <QPair>
#include <QString>

class Database;

// One column setting of a grid (a picxGridsetting row), attached to the grid column it built.
struct TCols
{
    int FItemID = 0;
    int FCOLID = 0;
    int findex = 0;
    QString ftablename;
    QString fshowname;
    QString ffieldname;
    int fwidth = 0;
    QString ftype;
    int falign = -1;  // -1 left, 0 centre, 1 right
    int FIsSave = 0;  // 0: the bill save writes the column
    int FReadOnly = 0;  // 0: read-only; anything else: editable
    QString FCalc;
    QString FHint;
    QString FEDITORTYPE;
    int FNULL = 0;  // not 0: the column must be filled
    QString FSTR1, FSTR2, FSTR3, FSTR4, FSTR5;

    bool isEditable() const { return FReadOnly != 0; }
    bool isRequired() const { return FNULL != 0; }
};

// A column a window defines in code rather than in picxGridsetting (lists, drop-downs, the
// settings dialogs' own grids).
TCols FixedColumn(const QString &field, const QString &caption, int width, int align = -1, bool editable = false,
                  const QString &editorType = QString());

// The visible column settings of a grid (fhide = 0) in findex order.
QList<TCols> GridColumns(Database &db, const QString &gridName);
// One column of the visible settings joined with "," (e.g. the field list of a master-data query).
QString GridSettingList(Database &db, const QString &gridName, const QString &column);
// Stores the grid's current column order and widths: (FItemID, width) in display order.
void SaveGridOrderAndWidths(Database &db, const QList<QPair<int, int>> &columnsInOrder);
