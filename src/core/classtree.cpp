/*
 * These functions load one level of a class tree from a database table as TBases nodes. Each
 * public loader passes a fixed table, key column, condition and image numbers to load. That
 * function runs one query and maps each row to a node. Root loaders take parent 0, and child
 * loaders bind the root's id.
 */
#include "classtree.h"

#include "database.h"

namespace {

// Images: classes 0/1, product subclasses 21/22, modules from their own FICON1/FICON2 columns.
QList<TBases> load(Database &db, const QString &table, const QString &keyColumn, const QString &condition,
                   const QVariantList &values, int image, int selectedImage, bool iconsFromRow)
{
    // The icon columns are selected only for module tables. They land at result positions 3 and 4.
    const QString icons = iconsFromRow ? QStringLiteral(", FICON1, FICON2") : QString();
    // The table, key column and condition are inserted into the SQL text; values are bound as
    // parameters. Ordering by FIndex, then by key, keeps rows with equal FIndex in a fixed order.
    QSqlQuery q = db.exec(QStringLiteral("select %1, FParentID, FName%2 from %3 where %4 order by FIndex, %1")
                              .arg(keyColumn, icons, table, condition),
                          values);
    QList<TBases> nodes;
    while (q.next()) {
        TBases node;
        node.FClassID = q.value(0).toInt();
        node.FParentID = q.value(1).toInt();
        node.FName = q.value(2).toString();
        node.TableName = table;
        // For modules, the image arguments are ignored and the row's own values are used.
        node.image = iconsFromRow ? q.value(3).toInt() : image;
        node.selectedImage = iconsFromRow ? q.value(4).toInt() : selectedImage;
        nodes.append(node);
    }
    return nodes;
}

} // namespace

QList<TBases> CustomerClassRoots(Database &db)
{
    return load(db, QStringLiteral("picuslink"), QStringLiteral("FItemID"), QStringLiteral("FHide=0 and FParentID=0"), {}, 0, 1, false);
}

QList<TBases> EmployeeGroupRoots(Database &db)
{
    return load(db, QStringLiteral("piperlink"), QStringLiteral("FItemID"), QStringLiteral("FHide=0 and FParentID=0"), {}, 0, 1, false);
}

QList<TBases> ProductClassRoots(Database &db)
{
    return load(db, QStringLiteral("cqproductclass"), QStringLiteral("FClassID"), QStringLiteral("FHide=0 and FParentID=0"), {}, 0, 1, false);
}

QList<TBases> ProductClassChildren(Database &db, int rootId)
{
    return load(db, QStringLiteral("cqproductclass"), QStringLiteral("FClassID"), QStringLiteral("FHide=0 and FParentID=?"), {rootId}, 21, 22, false);
}

QList<TBases> ModuleRoots(Database &db)
{
    // Module loaders filter only on FParentID, with no FHide condition.
    return load(db, QStringLiteral("cq_Module"), QStringLiteral("FModuleID"), QStringLiteral("FParentID=0"), {}, 0, 0, true);
}

QList<TBases> ModuleChildren(Database &db, int rootId)
{
    return load(db, QStringLiteral("cq_Module"), QStringLiteral("FModuleID"), QStringLiteral("FParentID=?"), {rootId}, 0, 0, true);
}
