/*
 * List window for four fixed name lists (units, colours, packings, departments). The tree is built
 * in code from kLists rather than read from the database, and each root node carries its table
 * name. listClass fills the grid from AuxiliaryList for that table. The add, edit and delete
 * commands open TfrmAddAssistant or remove a row, then relist the selected table and write a log
 * entry.
 */
#include "frmassistant.h"

#include "frmaddassistant.h"
#include "ui/session.h"
#include "core/gridsettings.h"
#include "masterdata/auxiliarylist.h"
#include "ui/classtreeview.h"
#include "ui/msg.h"
#include "ui/textgridview.h"

#include <QHeaderView>

namespace {

struct ListNode
{
    const char *text;
    const char *table;
};
// Order matters: loadTree numbers the nodes from this array, so it defines the node ids 1 to 4.
const ListNode kLists[] = {{"计量单位", "cqUnit"}, {"颜色设置", "cqcolor"}, {"包装设置", "cqpack"}, {"部门设置", "cqdepartment"}};

MasterListLayout assistantLayout()
{
    MasterListLayout l;
    l.caption = QStringLiteral("辅助资料");
    l.treeName = "tvAssist";
    l.listTitle = QStringLiteral("   辅助资料列表");
    l.addName = "sbAddLinker";
    l.deleteName = "sbdeleteLinker";
    l.changePermission = 100911;
    l.deletePermission = 100912;
    l.exportPermission = 100913;
    l.exportSheet = QStringLiteral("辅助资料");
    l.exportLog = QStringLiteral("导出辅助资料");
    return l;
}

} // namespace

// No MasterListSource is given, so the grid is filled only by listClass.
TfrmAssistant::TfrmAssistant(Session &session, QWidget *owner)
    : MasterListWindow(session, nullptr, assistantLayout(), owner)
{
    setObjectName(QStringLiteral("frmassistant"));
    advgrid->horizontalHeader()->setSectionsClickable(false);
}

void TfrmAssistant::loadTree()
{
    QList<TBases> nodes;
    int n = 0;
    for (const ListNode &list : kLists) {
        TBases node;
        // Ids count up from 1 in array order; for example, 颜色设置 gets 2 with table cqcolor. They
        // are node ids, not database ids.
        node.FClassID = ++n;
        node.FName = QString::fromUtf8(list.text);
        node.TableName = QString::fromLatin1(list.table);
        nodes.append(node);
    }
    m_tree->setRoots(nodes);
}

QString TfrmAssistant::table() const
{
    const auto node = currentClass();
    return node ? node->TableName : QString();
}

void TfrmAssistant::listClass(const TBases &node)
{
    // The FItemID column has width 0, so currentCell can still read the id while the grid shows
    // only the name.
    GridTable list({FixedColumn(QStringLiteral("FItemID"), QStringLiteral("ID"), 0), FixedColumn(QStringLiteral("FName"), QStringLiteral("名称"), 200)});
    for (const auto &item : AuxiliaryList(m_session.db, node.TableName).items())
        list.appendRow({QString::number(item.first), item.second});
    showTable(std::move(list));
}

void TfrmAssistant::addRecordClick()
{
    // Uses the same number as the layout's changePermission; delete checks the deletePermission
    // number.
    if (!allowed(100911))
        return;
    const auto node = currentClass();
    if (!node)
        return;
    TfrmAddAssistant dialog(m_session.db, node->TableName, node->FName, 0, this);
    dialog.exec();
    listClass(*node);
    log(QStringLiteral("新增辅助资料"), node->FName);
}

void TfrmAssistant::editRecord()
{
    if (!allowed(100911))
        return;
    const auto node = currentClass();
    const qint64 id = currentCell(QStringLiteral("FItemID")).toLongLong();
    // An empty cell gives id 0 from toLongLong, as does no row, and then nothing opens.
    if (!node || id == 0)
        return;
    TfrmAddAssistant dialog(m_session.db, node->TableName, node->FName, id, this);
    dialog.setName(currentCell(QStringLiteral("FName")));
    dialog.exec();
    listClass(*node);
    log(QStringLiteral("编辑辅助资料"), node->FName);
}

void TfrmAssistant::deleteRecordClick()
{
    if (!allowed(100912))
        return;
    const auto node = currentClass();
    const qint64 id = currentCell(QStringLiteral("FItemID")).toLongLong();
    if (!node || id == 0)
        return;
    const QString name = currentCell(QStringLiteral("FName"));
    if (!Msg::question(this, QStringLiteral("确实要删除%1【%2】吗？").arg(node->FName, name)))
        return;
    AuxiliaryList(m_session.db, node->TableName).remove(id);
    listClass(*node);
    log(QStringLiteral("删除辅助资料"), node->FName + QLatin1Char('-') + name);
}

QString TfrmAssistant::exportMemo() const
{
    const auto node = currentClass();
    return node ? node->FName : QString();
}
