/*
 * A one-column tree of TBases records. Each item stores its index into m_nodes in Qt::UserRole,
 * and m_nodes holds the records in insertion order, so currentNode and selectNode map items back
 * to records. Each loader clears both the widget and m_nodes before adding, which keeps the
 * indexes and the list in step. loadTwoLevels adds all roots first, then asks for each root's
 * children by its FClassID.
 */
#include "classtreeview.h"

#include <QHeaderView>
#include <QStyle>

ClassTreeView::ClassTreeView(QWidget *parent)
    : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setIndentation(16);
    setUniformRowHeights(true);
    setExpandsOnDoubleClick(true);
}

QTreeWidgetItem *ClassTreeView::addNode(const TBases &node, QTreeWidgetItem *parent)
{
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    item->setText(0, node.FName);
    // The index is taken before append, so it equals the node's position in m_nodes.
    item->setData(0, Qt::UserRole, int(m_nodes.size()));
    // Product sub-classes and function modules are leaves: a page, not a folder.
    const bool page = node.image == 21 || (node.FParentID != 0 && node.TableName.compare(QLatin1String("cq_Module"), Qt::CaseInsensitive) == 0);
    item->setIcon(0, style()->standardIcon(page ? QStyle::SP_FileIcon : QStyle::SP_DirIcon));
    m_nodes.append(node);
    return item;
}

void ClassTreeView::loadProductClasses(Database &db, bool subClasses)
{
    if (subClasses)
        loadTwoLevels(ProductClassRoots(db), [&db](int rootId) { return ProductClassChildren(db, rootId); });
    else
        setRoots(ProductClassRoots(db));
}

void ClassTreeView::loadModules(Database &db)
{
    loadTwoLevels(ModuleRoots(db), [&db](int rootId) { return ModuleChildren(db, rootId); });
}

void ClassTreeView::loadTwoLevels(const QList<TBases> &roots, const std::function<QList<TBases>(int rootId)> &children)
{
    clear();
    m_nodes.clear();
    QList<QTreeWidgetItem *> items;
    for (const TBases &root : roots)
        items.append(addNode(root, nullptr));
    for (int i = 0; i < roots.size(); ++i) {
        // children is called once per root, in root order; a root without children stays
        // collapsed.
        const QList<TBases> below = children(roots[i].FClassID);
        for (const TBases &child : below)
            addNode(child, items[i]);
        if (!below.isEmpty())
            items[i]->setExpanded(true);
    }
}

void ClassTreeView::loadCustomerClasses(Database &db)
{
    setRoots(CustomerClassRoots(db));
}

void ClassTreeView::loadEmployeeGroups(Database &db)
{
    setRoots(EmployeeGroupRoots(db));
}

void ClassTreeView::setRoots(const QList<TBases> &roots)
{
    clear();
    m_nodes.clear();
    for (const TBases &root : roots)
        addNode(root, nullptr);
}

std::optional<TBases> ClassTreeView::currentNode() const
{
    const QTreeWidgetItem *item = currentItem();
    if (!item)
        return std::nullopt;
    // QList::value returns a default-constructed TBases for an index out of range.
    return m_nodes.value(item->data(0, Qt::UserRole).toInt());
}

int ClassTreeView::nodeCount() const
{
    return int(m_nodes.size());
}

bool ClassTreeView::selectNode(int classId)
{
    // Walks every item, children included, in tree order; the first record with the key is made
    // current.
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        if (m_nodes.value((*it)->data(0, Qt::UserRole).toInt()).FClassID == classId) {
            setCurrentItem(*it);
            return true;
        }
    }
    return false;
}

void ClassTreeView::selectFirst()
{
    // On an empty tree nothing is selected.
    if (topLevelItemCount() > 0)
        setCurrentItem(topLevelItem(0));
}
