/*
 * Reads and writes the picxGridsetting rows of one grid for the grid settings dialog and converts
 * between stored flag and alignment values and what the dialog shows. load returns the visible
 * rows in findex order; save writes edited values back inside one transaction. The static helpers
 * map each stored value to a box or name and back, and keep the stored value when the dialog text
 * matches none.
 */
#include "gridsettingrows.h"

#include "database.h"

#include <QStringList>

GridSettingRows::GridSettingRows(Database &db, const QString &gridName) : m_db(db), m_gridName(gridName) {}

QList<GridSettingRow> GridSettingRows::load() const
{
    QSqlQuery q = m_db.exec(QStringLiteral("select FItemID, fshowname, fwidth, FReadOnly, falign, FNULL, FEDITORTYPE, FSTR1, FCOLID "
                                           "from picxGridsetting where ftablename=? and fsethide=0 order by findex, FItemID"),
                            {m_gridName});
    QList<GridSettingRow> rows;
    while (q.next())
        rows.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt(), q.value(3).toInt(), q.value(4).toInt(),
                     q.value(5).toInt(), q.value(6).toString(), q.value(7).toString(), q.value(8).toInt()});
    return rows;
}

void GridSettingRows::save(const QList<GridSettingRow> &rows) const
{
    m_db.transaction([&] {
        for (const GridSettingRow &row : rows) {
            // Rows with FItemID 0 are left unwritten.
            if (row.FItemID == 0)
                continue;
            m_db.exec(QStringLiteral("update picxGridsetting set fwidth=?, FReadOnly=?, falign=?, FNULL=? where FItemID=?"),
                      {row.fwidth, row.FReadOnly, row.falign, row.FNULL, row.FItemID});
            // The caption is a separate update, so an empty caption leaves fshowname as stored.
            if (!row.fshowname.isEmpty())
                m_db.exec(QStringLiteral("update picxGridsetting set fshowname=? where FItemID=?"), {row.fshowname, row.FItemID});
        }
    });
}

QString GridSettingRows::readOnlyBox(int FReadOnly)
{
    // 0 gives "1", -1 gives "0", and 5 gives "", which readOnlyFromBox turns back into the stored
    // 5.
    return FReadOnly == 0 ? QStringLiteral("1") : FReadOnly == -1 ? QStringLiteral("0") : QString();
}

int GridSettingRows::readOnlyFromBox(const QString &box, int stored)
{
    return box == QLatin1String("1") ? 0 : box == QLatin1String("0") ? -1 : stored;
}

QString GridSettingRows::requiredBox(int FNULL)
{
    return FNULL == -1 ? QStringLiteral("1") : FNULL == 0 ? QStringLiteral("0") : QString();
}

int GridSettingRows::requiredFromBox(const QString &box, int stored)
{
    return box == QLatin1String("1") ? -1 : box == QLatin1String("0") ? 0 : stored;
}

QStringList GridSettingRows::alignmentNames()
{
    return {QStringLiteral("靠左"), QStringLiteral("居中"), QStringLiteral("靠右")};
}

QString GridSettingRows::alignmentText(int falign)
{
    // falign -1, 0 and 1 index the names 0, 1 and 2, so 1 gives 靠右 and 2 gives an empty text.
    return falign >= -1 && falign <= 1 ? alignmentNames().at(falign + 1) : QString();
}

int GridSettingRows::alignmentFromText(const QString &text, int stored)
{
    const int i = alignmentNames().indexOf(text.trimmed());
    // The index is shifted back by one: 居中 at index 1 gives 0, and a text not in the list keeps
    // stored.
    return i < 0 ? stored : i - 1;
}
