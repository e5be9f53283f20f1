/*
 * Reads and changes which permission items each user holds (cq_UserPermission) and which items
 * each module offers (cq_ModulePermission). modulesOfNode turns a tree node into module ids, items
 * lists those modules' items ticked for one user, and grant writes back only the items that were
 * shown. Every write runs inside one m_db.transaction together with its LogOperation entry. grant
 * and copy first check there that their users still exist, and return userGone's message instead
 * of writing.
 */
#include "permissiongrants.h"

#include "core/database.h"
#include "core/queryhelpers.h"

namespace {

const QString kLogModule = QStringLiteral("用户权限管理");

// Called inside the transactions of grant and copy, before any write.
bool userExists(Database &db, qint64 userId)
{
    return CountRows(db, QStringLiteral("cq_user"), QStringLiteral("FUserID"), Where(QStringLiteral("FUserID=?"), {userId})) > 0;
}

// Builds one "?" per value, joined by commas, for an in list bound value by value: 3 gives "?,?,?"
// and 0 an empty text.
QString placeholders(int count)
{
    QStringList marks;
    for (int i = 0; i < count; ++i)
        marks.append(QStringLiteral("?"));
    return marks.join(QLatin1Char(','));
}

} // namespace

QList<int> PermissionGrants::modulesOfNode(int moduleId, int parentId) const
{
    // A non-zero parent marks a child module, which shows its own items. A root (parent 0) shows
    // the items of its children in FIndex order, and a root without children yields an empty list.
    if (parentId != 0)
        return {moduleId};
    QList<int> children;
    QSqlQuery q = m_db.exec(QStringLiteral("select FModuleID from cq_Module where FParentID=? order by FIndex"), {moduleId});
    while (q.next())
        children.append(q.value(0).toInt());
    return children;
}

QList<PermissionItem> PermissionGrants::items(qint64 userId, const QList<int> &moduleIds) const
{
    QList<PermissionItem> result;
    // No modules means no rows, and returning here avoids building an empty "in ()" list.
    if (moduleIds.isEmpty())
        return result;
    // The bound values follow the order of the marks in the statement: the user id for the count
    // subquery first, then one module id per placeholder.
    QVariantList values = {userId};
    for (int id : moduleIds)
        values.append(id);
    QSqlQuery q = m_db.exec(QStringLiteral("select p.FPerssionID, p.FModuleID, p.FName, "
                                           "(select count(*) from cq_UserPermission u where u.FUserID=? and u.FPermissionID=p.FPerssionID) "
                                           "from cq_ModulePermission p where p.FModuleID in (")
                                + placeholders(moduleIds.size()) + QStringLiteral(") order by p.FModuleID, p.FIndex"),
                            values);
    while (q.next())
        result.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString().trimmed(), q.value(3).toInt() > 0});
    return result;
}

QList<PermissionItem> PermissionGrants::granted(qint64 userId) const
{
    QList<PermissionItem> result;
    // Each grant row looks up its item by number. max() gives one value, or null when the item no
    // longer exists, which reads as module 0 and an empty name.
    QSqlQuery q = m_db.exec(QStringLiteral("select u.FPermissionID, "
                                           "(select max(p.FModuleID) from cq_ModulePermission p where p.FPerssionID=u.FPermissionID), "
                                           "(select max(p.FName) from cq_ModulePermission p where p.FPerssionID=u.FPermissionID) "
                                           "from cq_UserPermission u where u.FUserID=? order by u.FPermissionID"),
                            {userId});
    while (q.next())
        result.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString().trimmed(), true});
    return result;
}

bool PermissionGrants::itemExists(int number) const
{
    return CountRows(m_db, QStringLiteral("cq_ModulePermission"), QStringLiteral("FPerssionID"), Where(QStringLiteral("FPerssionID=?"), {number})) > 0;
}

QString PermissionGrants::grant(qint64 userId, const QList<PermissionItem> &shown) const
{
    QString refusal;
    m_db.transaction([&] {
        if (!userExists(m_db, userId)) {
            refusal = userGone();
            return;
        }
        for (const PermissionItem &item : shown) {
            // 0 is PermissionItem's default number, so such an entry names no item and is skipped.
            if (item.number == 0)
                continue;
            // Deleting first and inserting only ticked items leaves at most one row per user and
            // item, whatever was stored before; an unticked shown item ends up withdrawn.
            m_db.exec(QStringLiteral("delete from cq_UserPermission where FUserID=? and FPermissionID=?"), {userId, item.number});
            if (item.granted)
                m_db.exec(QStringLiteral("insert into cq_UserPermission(FUserID,FPermissionID) values(?,?)"), {userId, item.number});
        }
        LogOperation(m_db, kLogModule, QStringLiteral("授权"),
                     SelectValue(m_db, QStringLiteral("cq_user"), QStringLiteral("FUserName"), Where(QStringLiteral("FUserID=?"), {userId})));
    });
    return refusal;
}

QString PermissionGrants::copy(qint64 sourceId, qint64 targetId) const
{
    QString refusal;
    m_db.transaction([&] {
        if (!userExists(m_db, sourceId) || !userExists(m_db, targetId)) {
            refusal = userGone();
            return;
        }
        // The target loses all its grants before the source's come in through one insert-select,
        // so the target ends with the source's set.
        m_db.exec(QStringLiteral("delete from cq_UserPermission where FUserID=?"), {targetId});
        m_db.exec(QStringLiteral("insert into cq_UserPermission(FUserID,FPermissionID) "
                                 "select ?, FPermissionID from cq_UserPermission where FUserID=?"),
                  {targetId, sourceId});
        const auto name = [&](qint64 id) {
            return SelectValue(m_db, QStringLiteral("cq_user"), QStringLiteral("FUserName"), Where(QStringLiteral("FUserID=?"), {id}));
        };
        LogOperation(m_db, kLogModule, QStringLiteral("权限复制"), name(sourceId) + QStringLiteral(" -> ") + name(targetId));
    });
    return refusal;
}

QList<GeneratedItem> PermissionGrants::generatorDefaults()
{
    return {{10, QStringLiteral("查看"), false},      {11, QStringLiteral("编辑"), false}, {12, QStringLiteral("删除"), false},
            {13, QStringLiteral("打印(导出)"), false}, {14, QString(), false},          {15, QString(), false},
            {16, QString(), false},                   {17, QString(), false},          {18, QString(), false}};
}

void PermissionGrants::generate(int moduleId, const QString &moduleName, const QList<GeneratedItem> &choices) const
{
    m_db.transaction([&] {
        // Every item of the module goes first, so an unticked box leaves no item behind.
        m_db.exec(QStringLiteral("delete from cq_ModulePermission where FModuleID=?"), {moduleId});
        for (const GeneratedItem &item : choices) {
            const QString text = item.text.trimmed();
            // Skips unticked boxes, and special codes 14 to 18 whose trimmed text is empty.
            if (!item.ticked || (item.code >= 14 && text.isEmpty()))
                continue;
            // The number is moduleId * 100 + code and the index is code - 9. For example, module 7
            // with code 12 gives number 712 and index 3.
            m_db.exec(QStringLiteral("insert into cq_ModulePermission(FPerssionID,FModuleID,FName,FIndex) values(?,?,?,?)"),
                      {moduleId * 100 + item.code, moduleId, QString(moduleName + QStringLiteral("-") + text), item.code - 9});
        }
        LogOperation(m_db, kLogModule, QStringLiteral("生成权限项"), moduleName);
    });
}
