#pragma once

#include <QList>
#include <QString>

class Database;

// One column setting as the grid settings dialog edits it.
struct GridSettingRow
{
    int FItemID = 0;  // 0: a row the dialog does not write
    QString fshowname;
    int fwidth = 0;
    int FReadOnly = 0;  // 0 read-only, -1 editable
    int falign = -1;    // -1 left, 0 centre, 1 right
    int FNULL = 0;      // -1 required, 0 optional
    QString FEDITORTYPE;
    QString FSTR1;      // the original caption
    int FCOLID = 0;
};

// The rows of the grid settings dialog (Tfrmgridsetting) and how it shows and writes them:
// check boxes for the read-only and required flags, the alignment by name.
class GridSettingRows
{
public:
    GridSettingRows(Database &db, const QString &gridName);

    // The rows offered in the dialog (fsethide = 0), in findex order.
    QList<GridSettingRow> load() const;
    // "确定": width, caption (an empty one keeps the stored caption), read-only flag, alignment
    // and required flag of every row with an id; all rows or none.
    void save(const QList<GridSettingRow> &rows) const;

    // "只读": ticked ("1") for 0, unticked ("0") for -1, no box ("") for any other value; a
    // row without a box keeps its value.
    static QString readOnlyBox(int FReadOnly);
    static int readOnlyFromBox(const QString &box, int stored);
    // "必填": ticked for -1, unticked for 0, no box otherwise.
    static QString requiredBox(int FNULL);
    static int requiredFromBox(const QString &box, int stored);
    // "对齐": "靠左", "居中", "靠右"; another text keeps the stored alignment.
    static QStringList alignmentNames();
    static QString alignmentText(int falign);
    static int alignmentFromText(const QString &text, int stored);

private:
    Database &m_db;
    QString m_gridName;
};
