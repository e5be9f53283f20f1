/*
 * Employee master window on ContactListWindow. It supplies the employee source, the layout, the
 * captions and the delete questions. Its hooks load employee groups, open TfrmAddLinkerClass for a
 * group, delete a group through ClassStore::employees and edit employees with TfrmModLinker. No
 * menus are built, and import does nothing beyond the permission test.
 */
#include "frmlinker.h"

#include "frmaddlinkerclass.h"
#include "frmmodlinker.h"
#include "ui/session.h"
#include "masterdata/classstore.h"
#include "masterdata/masterlist.h"
#include "ui/classtreeview.h"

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
    // importClick below tests this same change number, 100511.
    l.changePermission = 100511;
    l.deletePermission = 100512;
    l.exportPermission = 100513;
    l.exportSheet = QStringLiteral("联系人清单");
    l.exportLog = QStringLiteral("导出职员资料");
    return l;
}

} // namespace

// The class captions say 职员, while the layout hints and the delete questions say 联系人.
TfrmLinker::TfrmLinker(Session &session, QWidget *owner)
    : ContactListWindow(session, &MasterListSource::employees(), linkerLayout(),
                        {QStringLiteral("新增职员分类"), QStringLiteral("编辑职员分类"), QStringLiteral("删除职员分类"),
                         QStringLiteral("新增职员资料"), QStringLiteral("编辑职员"), QStringLiteral("删除职员资料"),
                         QStringLiteral("确实要删除联系人分类【%1】吗？"), QStringLiteral("确实要删除联系人【%1】吗？")},
                        owner)
{
    setObjectName(QStringLiteral("frmlinker"));
}

void TfrmLinker::loadTree()
{
    m_tree->loadEmployeeGroups(m_session.db);
}

// The group dialog is the customer class dialog with its own title.
std::unique_ptr<NameDialog> TfrmLinker::classDialog(qint64 classId)
{
    return std::make_unique<TfrmAddLinkerClass>(m_session.db, classId, this);
}

QString TfrmLinker::deleteClass(const TBases &node)
{
    return ClassStore::employees(m_session.db).deleteEmployeeGroup(node);
}

// Each call makes a new editor and hands ownership to the caller.
std::unique_ptr<ContactDialog> TfrmLinker::recordEditor()
{
    return std::make_unique<TfrmModLinker>(m_session, this);
}

void TfrmLinker::importClick()
{
    // Employees have no import; the command only tests the permission.
    allowed(100511);
}
