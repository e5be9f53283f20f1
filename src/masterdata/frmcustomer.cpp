/*
 * Customer master window: ContactListWindow supplies the tree, grid, search and record flow, and
 * this file fills in the customer pieces. These are the layout, eight captions and delete
 * questions, the class tree, the class dialog, the class deletion and the record editor. Book mode
 * adds a tree menu and a grid menu; Picker mode hides the class and record commands and builds no
 * menus. Import and class change act on the selected class and the current row.
 */
#include "frmcustomer.h"

#include "frmaddcustomerclass.h"
#include "frmchangecustomerclass.h"
#include "frmimportcustomer.h"
#include "frmmodcustomer.h"
#include "ui/session.h"
#include "core/databaseerror.h"
#include "masterdata/classstore.h"
#include "masterdata/masterlist.h"
#include "masterdata/pinyinrefresh.h"
#include "ui/classtreeview.h"
#include "ui/msg.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

namespace {

MasterListLayout customerLayout(TfrmCustomer::Mode mode)
{
    MasterListLayout l;
    // Picker mode only changes the caption and the list title, which tells the user to
    // double-click to choose.
    l.caption = mode == TfrmCustomer::Mode::Picker ? QStringLiteral("客户资料 - 选择") : QStringLiteral("客户资料");
    l.treeName = "tvcustomer";
    l.listTitle = mode == TfrmCustomer::Mode::Picker ? QStringLiteral("   客户名单列表（双击选择客户）") : QStringLiteral("   客户名单列表");
    l.searchHint = QStringLiteral("可输入: 名称或电话. 如果有多个条件, 请使用空格分隔.");
    l.addName = "sbAddGuige";
    l.addHint = QStringLiteral("新增客户");
    l.deleteName = "sbdeleteGuige";
    l.deleteHint = QStringLiteral("删除客户");
    l.addClassHint = QStringLiteral("新增客户分类");
    l.editClassHint = QStringLiteral("编辑客户分类");
    l.deleteClassHint = QStringLiteral("删除客户分类");
    l.importText = QStringLiteral("批量导入 - 客户资料");
    l.importHint = QStringLiteral("批量导入客户");
    l.changePermission = 100311;
    l.deletePermission = 100312;
    l.exportPermission = 100313;
    l.exportSheet = QStringLiteral("客户清单");
    l.exportLog = QStringLiteral("导出客户资料");
    return l;
}

} // namespace

// The one-argument form opens the full Book mode.
TfrmCustomer::TfrmCustomer(Session &session, QWidget *owner)
    : TfrmCustomer(session, owner, Mode::Book)
{
}

TfrmCustomer::TfrmCustomer(Session &session, QWidget *owner, Mode mode)
    : ContactListWindow(session, &MasterListSource::customers(), customerLayout(mode),
                        {QStringLiteral("新增客户分类"), QStringLiteral("编辑客户分类"), QStringLiteral("删除客户分类"),
                         QStringLiteral("新增客户"), QStringLiteral("编辑客户"), QStringLiteral("删除客户"),
                         QStringLiteral("确实要删除客户分类【%1】吗？"), QStringLiteral("确实要删除客户【%1】吗？")},
                        owner)
{
    setObjectName(QStringLiteral("frmcustomer"));
    // Returning early leaves pm and pmgrid null, so treeMenu() and gridMenu() hand back nullptr in
    // picker mode.
    if (mode == Mode::Picker) {
        hideClassCommands();
        hideRecordCommands();
        return;
    }
    pm = new QMenu(this);
    pm->setObjectName(QStringLiteral("pm"));
    addMenuAction(pm, "mniN4", QStringLiteral("删除该分类下所有资料"), [this] { deleteClassRecordsClick(); });
    pmgrid = new QMenu(this);
    pmgrid->setObjectName(QStringLiteral("pmgrid"));
    addMenuAction(pmgrid, "mgridsetting", QStringLiteral("表格属性设置"), [this] { gridSettingsClick(QStringLiteral("表格设置-客户资料")); });
    addMenuAction(pmgrid, "mniN2", QStringLiteral("更改选中资料分类"), [this] { mniN2Click(); });
    // Passes the refresh routine plus the success and failure messages to the shared handler.
    addMenuAction(pmgrid, "mniN5", QStringLiteral("重新生成所有客户名称的拼音码"), [this] {
        refreshPinyinClick(RefreshCustomerPinyin, QStringLiteral("成功生成所有客户名称的拼音码。"), QStringLiteral("生成所有客户名称的拼音码过程发生错误！"));
    });
}

void TfrmCustomer::loadTree()
{
    m_tree->loadCustomerClasses(m_session.db);
}

std::unique_ptr<NameDialog> TfrmCustomer::classDialog(qint64 classId)
{
    return std::make_unique<TfrmAddCustomerClass>(m_session.db, classId, this);
}

QString TfrmCustomer::deleteClass(const TBases &node)
{
    // The deletion itself is done by ClassStore, and its text result goes back to the base window.
    return ClassStore::customers(m_session.db).deleteCustomerClass(node);
}

std::unique_ptr<ContactDialog> TfrmCustomer::recordEditor()
{
    return std::make_unique<TfrmModCustomer>(m_session, this);
}

void TfrmCustomer::importClick()
{
    // Same number as changePermission: import and class change count as changes.
    if (!allowed(100311))
        return;
    const auto node = currentClass();
    if (!node)
        return;
    // Imports go into the selected class, passed by id and name.
    TfrmImportCustomer importer(m_session, node->FClassID, node->FName, this);
    importer.exec();
    log(QStringLiteral("批量导入客户资料"));
    // Logs and refreshes once the importer closes.
    refresh();
}

void TfrmCustomer::mniN2Click()
{
    if (!allowed(100311))
        return;
    const qint64 id = currentRecordId();
    if (!currentClass() || id == 0)
        return;
    // The name is read before the dialog opens so that the log names the customer that was moved.
    const QString name = currentCell(QStringLiteral("fname"));
    TfrmChangeCustomerClass dialog(m_session.db, id, name, this);
    dialog.exec();
    if (!dialog.l_IFOK)
        return;
    // The class is fetched again after the dialog, and the grid is relisted only if one is still
    // selected.
    if (const auto node = currentClass())
        listClass(*node);
    log(QStringLiteral("更改资料分类"), name);
}
