/*
 * Edits a two-level class tree kept in one table, for product classes, customer classes or
 * employee groups as the three factories choose. Products live in cqproduct and point at their
 * class through FClassID; customers and employees are rows of the class table itself, linked
 * through FParentID. Each change runs its name or refusal checks and its write in one
 * m_db.transaction. A name must be unique among top-level rows, or among all lower rows, rather
 * than among siblings.
 */
#include "masterdata/classstore.h"

#include "core/classtree.h"
#include "core/database.h"
#include "core/queryhelpers.h"

ClassStore::ClassStore(Database &db, const QString &table, const QString &keyColumn, const QString &memberTable,
                       const QString &memberClassColumn)
    : m_db(db), m_table(table), m_key(keyColumn), m_memberTable(memberTable), m_memberClassColumn(memberClassColumn)
{
}

ClassStore ClassStore::products(Database &db)
{
    return ClassStore(db, QStringLiteral("cqproductclass"), QStringLiteral("FClassID"), QStringLiteral("cqproduct"), QStringLiteral("FClassID"));
}

ClassStore ClassStore::customers(Database &db)
{
    return ClassStore(db, QStringLiteral("picuslink"), QStringLiteral("FItemID"), QStringLiteral("picuslink"), QStringLiteral("FParentID"));
}

ClassStore ClassStore::employees(Database &db)
{
    return ClassStore(db, QStringLiteral("piperlink"), QStringLiteral("FItemID"), QStringLiteral("piperlink"), QStringLiteral("FParentID"));
}

QList<TBases> ClassStore::classesNamed(const QString &name) const
{
    // Customer and employee rows below a class are records, not classes.
    const QString level = m_table == m_memberTable ? QStringLiteral(" and FParentID=0") : QString();
    // Rows come ordered by FParentID then key, so top-level matches come first; TableName is set
    // so the caller knows which tree each node came from.
    QSqlQuery q = m_db.exec(QStringLiteral("select %1, FParentID, FName from %2 where FName=?%3 order by FParentID, %1").arg(m_key, m_table, level),
                            {name});
    QList<TBases> out;
    while (q.next()) {
        TBases node;
        node.FClassID = q.value(0).toInt();
        node.FParentID = q.value(1).toInt();
        node.FName = q.value(2).toString();
        node.TableName = m_table;
        out.append(node);
    }
    return out;
}

bool ClassStore::nameTaken(const QString &name, bool subClass, qint64 exceptId) const
{
    // A sub-class name is checked against every row that has a parent, not just its siblings; in
    // the customer and employee tables those rows include the members too.
    const QString level = subClass ? QStringLiteral("FParentID<>0") : QStringLiteral("FParentID=0");
    return CountRows(m_db, m_table, m_key, Where(QString(level + QStringLiteral(" and FName=? and ") + m_key + QStringLiteral("<>?")), {name, exceptId})) > 0;
}

qint64 ClassStore::add(const QString &name, qint64 parentId) const
{
    qint64 id = 0;
    m_db.transaction([&] {
        if (nameTaken(name, parentId != 0))
            return;
        id = NextNumber(m_db, m_table, m_key).toLongLong();
        // FIndex is numbered among the rows that share this parent, while the key is numbered over
        // the whole table.
        const QString index = NextNumber(m_db, m_table, QStringLiteral("FIndex"), Where(QStringLiteral("FParentID=?"), {parentId}));
        InsertRow(m_db, m_table, {{m_key, id}, {QStringLiteral("FParentID"), parentId}, {QStringLiteral("FName"), name},
                                  {QStringLiteral("FHide"), 0}, {QStringLiteral("FIndex"), index.toLongLong()}});
    });
    return id;
}

bool ClassStore::rename(qint64 id, const QString &name) const
{
    bool done = false;
    m_db.transaction([&] {
        // The class's current level decides which names it must not clash with, and passing id
        // keeps it from clashing with itself.
        const bool subClass = SelectValue(m_db, m_table, QStringLiteral("FParentID"), Where(QString(m_key + QStringLiteral("=?")), {id})).toLongLong() != 0;
        if (nameTaken(name, subClass, id))
            return;
        m_db.exec(QStringLiteral("update %1 set FName=? where %2=?").arg(m_table, m_key), {name, id});
        done = true;
    });
    return done;
}

bool ClassStore::renameAndMove(qint64 id, const QString &name, qint64 parentId) const
{
    bool done = false;
    m_db.transaction([&] {
        // The clash check uses the target level, so moving a sub-class to the top checks its name
        // against the top-level names.
        if (nameTaken(name, parentId != 0, id))
            return;
        m_db.exec(QStringLiteral("update %1 set FName=?, FParentID=? where %2=?").arg(m_table, m_key), {name, parentId, id});
        done = true;
    });
    return done;
}

qint64 ClassStore::members(qint64 id) const
{
    // For customers and employees this counts the rows whose FParentID is id, the same rows that
    // subClasses counts.
    return CountRows(m_db, m_memberTable, m_memberClassColumn, Where(QString(m_memberClassColumn + QStringLiteral("=?")), {id}));
}

qint64 ClassStore::subClasses(qint64 id) const
{
    return CountRows(m_db, m_table, m_key, Where(QStringLiteral("FParentID=?"), {id}));
}

qint64 ClassStore::topLevelClasses() const
{
    return CountRows(m_db, m_table, m_key, Where(QStringLiteral("FParentID=0")));
}

void ClassStore::remove(qint64 id) const
{
    m_db.exec(QStringLiteral("delete from %1 where %2=?").arg(m_table, m_key), {id});
}

QString ClassStore::deleteProductClass(const TBases &node, bool keepLastMajor) const
{
    QString refusal;
    m_db.transaction([&] {
        // Sub-classes are checked first, so a major class with children gets that message even
        // when it holds no products. keepLastMajor refuses only a top-level node: with
        // topLevelClasses at 1 the delete is refused, at 2 it goes ahead.
        if (subClasses(node.FClassID) > 0)
            refusal = QStringLiteral("产品大类【%1】下存在产品分类，不能删除此产品大类！").arg(node.FName);
        else if (members(node.FClassID) > 0)
            refusal = QStringLiteral("产品分类【%1】下存在产品规格，不能删除此产品分类！").arg(node.FName);
        else if (keepLastMajor && node.FParentID == 0 && topLevelClasses() <= 1)
            refusal = QStringLiteral("产品大类必须至少有一个，不能删除最后一个产品大类！");
        else
            remove(node.FClassID);
    });
    // Empty when the class was deleted, otherwise the message to show.
    return refusal;
}

QString ClassStore::deleteCustomerClass(const TBases &node) const
{
    QString refusal;
    m_db.transaction([&] {
        if (members(node.FClassID) > 0)
            refusal = QStringLiteral("客户分类【%1】下存在客户名单，不能删除此客户分类！").arg(node.FName);
        else if (topLevelClasses() <= 1)
            refusal = QStringLiteral("客户分类必须至少有一个，不能删除最后一个客户分类！");
        else
            remove(node.FClassID);
    });
    return refusal;
}

QString ClassStore::deleteEmployeeGroup(const TBases &node) const
{
    QString refusal;
    m_db.transaction([&] {
        // Unlike customer classes, the last group may be deleted.
        if (members(node.FClassID) > 0)
            refusal = QStringLiteral("联系人分类【%1】下存在联系人名单，不能删除此联系人分类！").arg(node.FName);
        else
            remove(node.FClassID);
    });
    return refusal;
}
