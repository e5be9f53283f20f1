/*
 * Reads and stores the per-grid column settings in picxGridsetting. GridColumns turns each visible
 * row into a TCols, GridSettingList joins one column of the same rows, and SaveGridOrderAndWidths
 * writes order and widths back by FItemID. The two readers use the same filter and order, so their
 * results line up row for row.
 */
#include "gridsettings.h"

#include "database.h"
#include "queryhelpers.h"
#include "schema.h"

#include <QStringList>

TCols FixedColumn(const QString &field, const QString &caption, int width, int align, bool editable, const QString &editorType)
{
    TCols c;
    c.ffieldname = field;
    c.fshowname = caption;
    c.fwidth = width;
    c.falign = align;
    // An editable column gets -1 because isEditable() only tests for non-zero.
    c.FReadOnly = editable ? -1 : 0;
    c.FIsSave = 1;
    c.FEDITORTYPE = editorType;
    return c;
}

QList<TCols> GridColumns(Database &db, const QString &gridName)
{
    // Hidden settings (fhide not 0) are skipped, and FItemID breaks ties between equal findex
    // values so the order is stable. The value(n) indices below follow the select list position by
    // position.
    QSqlQuery q = db.exec(QStringLiteral(
        "select FItemID, FCOLID, findex, ftablename, fshowname, ffieldname, fwidth, ftype, falign, FIsSave, FReadOnly, "
        "FCalc, FHint, FEDITORTYPE, FNULL, FSTR1, FSTR2, FSTR3, FSTR4, FSTR5 from picxGridsetting "
        "where ftablename=? and fhide=0 order by findex asc, FItemID asc"), {gridName});
    QList<TCols> columns;
    while (q.next()) {
        TCols c;
        c.FItemID = q.value(0).toInt();
        c.FCOLID = q.value(1).toInt();
        c.findex = q.value(2).toInt();
        c.ftablename = q.value(3).toString();
        c.fshowname = q.value(4).toString();
        c.ffieldname = q.value(5).toString();
        c.fwidth = q.value(6).toInt();
        c.ftype = q.value(7).toString();
        c.falign = q.value(8).toInt();
        c.FIsSave = q.value(9).toInt();
        c.FReadOnly = q.value(10).toInt();
        c.FCalc = q.value(11).toString();
        c.FHint = q.value(12).toString();
        c.FEDITORTYPE = q.value(13).toString();
        c.FNULL = q.value(14).toInt();
        c.FSTR1 = q.value(15).toString();
        c.FSTR2 = q.value(16).toString();
        c.FSTR3 = q.value(17).toString();
        c.FSTR4 = q.value(18).toString();
        c.FSTR5 = q.value(19).toString();
        columns.append(c);
    }
    return columns;
}

QString GridSettingList(Database &db, const QString &gridName, const QString &column)
{
    // The column name goes through Schema::checkedColumn before it is formatted into the
    // statement, since an identifier cannot be a bound parameter. No visible settings give an
    // empty string.
    return SelectTexts(db,
                       QStringLiteral("select %1 from picxGridsetting where ftablename=? and fhide=0 order by findex asc, FItemID asc")
                           .arg(Schema::checkedColumn(QStringLiteral("picxGridsetting"), column)),
                       {gridName})
        .join(QLatin1Char(','));
}

void SaveGridOrderAndWidths(Database &db, const QList<QPair<int, int>> &columnsInOrder)
{
    db.transaction([&] {
        // Positions are written 1-based in list order inside one db.transaction call. For example,
        // [(17, 80), (5, 120)] gives item 17 FIndex 1 and width 80, and item 5 FIndex 2 and width
        // 120.
        for (int n = 0; n < columnsInOrder.size(); ++n)
            db.exec(QStringLiteral("update picxGridsetting set FIndex=?, FWidth=? where FItemID=?"),
                    {n + 1, columnsInOrder[n].second, columnsInOrder[n].first});
    });
}
