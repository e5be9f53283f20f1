#pragma once

#include <QList>
#include <QString>

class Database;

// One permission item of a module and whether the user holds it.
struct PermissionItem
{
    int number = 0;
    int moduleId = 0;
    QString name;
    bool granted = false;
};

// One of the nine items the generator can create for a module: code 10 … 18, the item's text,
// whether its box is ticked.
struct GeneratedItem
{
    int code = 0;
    QString text;
    bool ticked = false;
};

// The permissions granted to ordinary users (cq_UserPermission) and the permission items of
// the modules (cq_ModulePermission). Each change runs in one transaction.
class PermissionGrants
{
public:
    explicit PermissionGrants(Database &db) : m_db(db) {}

    // Administrators hold every permission: they are neither granted any nor copied from.
    static QString administratorNeedsNoGrants() { return QStringLiteral("系统管理员无须分配权限。"); }
    static QString administratorNotCopied() { return QStringLiteral("系统管理员权限不允许复制！"); }
    static QString copyTargetMissing() { return QStringLiteral("选择用户出错，请重新选择！"); }
    // A grant or copy that finds its user deleted meanwhile: nothing is stored.
    static QString userGone() { return QStringLiteral("该用户已被删除，权限没有保存。"); }

    // The modules whose items a tree node shows: a child module itself, a root its children.
    QList<int> modulesOfNode(int moduleId, int parentId) const;
    // The items of the modules in module and FIndex order, ticked where the user holds them.
    QList<PermissionItem> items(qint64 userId, const QList<int> &moduleIds) const;
    // The items the user holds (with their names where the item still exists), by number.
    QList<PermissionItem> granted(qint64 userId) const;
    // Whether a permission item with this number exists.
    bool itemExists(int number) const;

    // For every shown item: withdrawn, and granted again when it is ticked. Items not shown
    // are left alone. The user is looked up in the same transaction, under the write lock that
    // a deletion takes too, so no grant outlives its user. Empty, or the refusal (userGone).
    QString grant(qint64 userId, const QList<PermissionItem> &shown) const;
    // The target's grants become the source's; the same check of both users.
    QString copy(qint64 sourceId, qint64 targetId) const;
    // Replaces the items of a module by the ticked generator items (the special items 14 … 18
    // only with a text). Grants are not touched.
    void generate(int moduleId, const QString &moduleName, const QList<GeneratedItem> &choices) const;
    // The generator's nine items with their default texts, none ticked.
    static QList<GeneratedItem> generatorDefaults();

private:
    Database &m_db;
};
