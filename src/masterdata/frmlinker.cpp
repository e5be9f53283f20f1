#include "frmlinker.h"

#include "frmaddlinkerclass.h"
#include "frmmodlinker.h"
#include "app/session.h"
#include "core/queryhelpers.h"
#include "masterdata/classstore.h"
#include "masterdata/masterlist.h"
#include "ui/classtreeview.h"
#include "ui/msg.h"

namespace {

MasterListLayout linkerLayout()
{
    MasterListLayout l;
    l.caption = QStringLiteral("员工资料");
    l.treeName = "tvlinker";
    l.listTitle = QStringLiteral("   职员名单列表");
    l.searchHint = QStringLiteral("可输入: 名称或电话. 如果有多个条件, 请使用空格分隔.");
    l.addName = "sbAddLinker";
    l.addHint = QStringLiteral("新增联系人");
    l.deleteName = "sbdeleteLinker";
    l.deleteHint = QStringLiteral("删除联系人");
    l.addClassHint = QStringLiteral("新增联系人分类");
    l.editClassHint = QStringLiteral("编辑联系人分类");
    l.deleteClassHint = QStringLiteral("删除联系人分类");
    l.importText = QStringLiteral("批量导入 - 职员资料");
    l.importHint = QStringLiteral("批量导入联系人");
    l.changePermission = 100511;
    l.deletePermission = 100512;
    l.exportPermission = 100513;
    l.exportSheet = QStringLiteral("联系人清单");
    l.exportLog = QStringLiteral("导出职员资料");
    return l;
}

} // namespace

TfrmLinker::TfrmLinker(Session &session, QWidget *owner)
    : MasterListWindow(session, &MasterListSource::employees(), linkerLayout(), owner)
{
    setObjectName(QStringLiteral("frmlinker"));
}

void TfrmLinker::loadTree()
{
    m_tree->loadEmployeeGroups(m_session.db);
}

void TfrmLinker::reloadTree(int selectClassId)
{
    {
        const QSignalBlocker quiet(m_tree);
        loadTree();
        if (selectClassId)
            m_tree->selectNode(selectClassId);
    }
    if (currentClass() || !edsearch->text().trimmed().isEmpty())
        refresh();
    else
        showTable(GridTable(MasterList(m_session.db, *m_source).columns()));
}

void TfrmLinker::addClassClick()
{
    if (!allowed(100511))
        return;
    TfrmAddLinkerClass dialog(m_session.db, 0, this);
    dialog.exec();
    if (!dialog.l_IFOK)
        return;
    const auto node = currentClass();
    reloadTree(node ? node->FClassID : 0);
    log(QStringLiteral("新增职员分类"));
}

void TfrmLinker::editClassClick()
{
    if (!allowed(100511))
        return;
    const auto node = currentClass();
    if (!node)
        return;
    TfrmAddLinkerClass dialog(m_session.db, node->FClassID, this);
    dialog.setName(node->FName);
    dialog.exec();
    if (!dialog.l_IFOK)
        return;
    reloadTree(node->FClassID);
    log(QStringLiteral("编辑职员分类"), node->FName);
}

void TfrmLinker::deleteClassClick()
{
    if (!allowed(100512))
        return;
    const auto node = currentClass();
    if (!node)
        return;
    if (!Msg::question(this, QStringLiteral("确实要删除联系人分类【%1】吗？").arg(node->FName)))
        return;
    const QString refusal = ClassStore::employees(m_session.db).deleteEmployeeGroup(*node);
    if (!refusal.isEmpty()) {
        Msg::info(this, refusal);
        return;
    }
    reloadTree(0);
    log(QStringLiteral("删除职员分类"), node->FName);
}

void TfrmLinker::addRecordClick()
{
    if (!allowed(100511))
        return;
    const auto node = currentClass();
    if (!node)
        return;
    TfrmModLinker editor(m_session, this);
    editor.l_IFNEW = true;
    editor.l_ClassID = node->FClassID;
    editor.exec();
    refresh();
    log(QStringLiteral("新增职员资料"));
}

void TfrmLinker::editRecord()
{
    if (!allowed(100511))
        return;
    const auto node = currentClass();
    const qint64 id = currentRecordId();
    if (!node || id == 0)
        return;
    TfrmModLinker editor(m_session, this);
    editor.l_IFNEW = false;
    editor.l_ItemID = id;
    editor.l_ClassID = node->FClassID;
    editor.exec();
    refresh();
    log(QStringLiteral("编辑职员"), SelectValue(m_session.db, QStringLiteral("piperlink"), QStringLiteral("FName"), Where(QStringLiteral("FItemID=?"), {id})));
}

void TfrmLinker::deleteRecordClick()
{
    if (!allowed(100512))
        return;
    const qint64 id = currentRecordId();
    if (!currentClass() || id == 0)
        return;
    const QString name = currentCell(QStringLiteral("fname"));
    if (!Msg::question(this, QStringLiteral("确实要删除联系人【%1】吗？").arg(name)))
        return;
    MasterList(m_session.db, *m_source).deleteRecord(id);
    refresh();
    log(QStringLiteral("删除职员资料"), name);
}

void TfrmLinker::importClick()
{
    // Employees have no import; the command only tests the permission.
    allowed(100511);
}
