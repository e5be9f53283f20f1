#pragma once

#include "core/classtree.h"

#include <QTreeWidget>
#include <functional>
#include <optional>

class Database;

// The class tree of the master-data windows and their dialogs: each node carries its TBases
// record; images as the loaders give them (classes closed/open, product sub-classes a page).
class ClassTreeView : public QTreeWidget
{
    Q_OBJECT
public:
    explicit ClassTreeView(QWidget *parent = nullptr);

    // Major product classes, and with subClasses their sub-classes under them (the parents
    // that got children expanded).
    void loadProductClasses(Database &db, bool subClasses);
    void loadCustomerClasses(Database &db);
    void loadEmployeeGroups(Database &db);
    // The function modules: groups with their modules under them, all expanded.
    void loadModules(Database &db);
    // Top-level nodes of the program's own.
    void setRoots(const QList<TBases> &roots);

    std::optional<TBases> currentNode() const;
    int nodeCount() const;
    // Makes the node with this key current; false when there is none.
    bool selectNode(int classId);
    void selectFirst();

private:
    QTreeWidgetItem *addNode(const TBases &node, QTreeWidgetItem *parent);
    void loadTwoLevels(const QList<TBases> &roots, const std::function<QList<TBases>(int rootId)> &children);
    QList<TBases> m_nodes;
};
