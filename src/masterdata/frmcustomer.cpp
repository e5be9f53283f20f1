#include "frmcustomer.h"

#include "frmaddcustomerclass.h"
#include "frmchangecustomerclass.h"
#include "frmimportcustomer.h"
#include "frmmodcustomer.h"
#include "app/session.h"
#include "core/databaseerror.h"
#include "core/queryhelpers.h"
#include "masterdata/classstore.h"
#include "masterdata/masterlist.h"
#include "masterdata/pinyinrefresh.h"
#include "ui/classtreeview.h"
#include "ui/frmgridsetting.h"
#include "ui/msg.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

namespace {

MasterListLayout customerLayout(TfrmCustomer::Mode mode)
{
    MasterListLayout l;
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

TfrmCustomer::TfrmCustomer(Session &session, QWidget *owner)
    : TfrmCustomer(session, owner, Mode::Book)
{
}

TfrmCustomer::TfrmCustomer(Session &session, QWidget *owner, Mode mode)
    : MasterListWindow(session, &MasterListSource::customers(), customerLayout(mode), owner)
{
    setObjectName(QStringLiteral("frmcustomer"));
    if (mode == Mode::Picker) {
        hideClassCommands();
        hideRecordCommands();
        return;
    }
    pm = new QMenu(this);
    pm->setObjectName(QStringLiteral("pm"));
    QAction *n4 = pm->addAction(QStringLiteral("删除该分类下所有资料"));
    n4->setObjectName(QStringLiteral("mniN4"));
    connect(n4, &QAction::triggered, this, [this] { run([this] { mniN4Click(); }); });

    pmgrid = new QMenu(this);
    pmgrid->setObjectName(QStringLiteral("pmgrid"));
    QAction *settings = pmgrid->addAction(QStringLiteral("表格属性设置"));
    settings->setObjectName(QStringLiteral("mgridsetting"));
    connect(settings, &QAction::triggered, this, [this] { run([this] { mgridsettingClick(); }); });
    QAction *n2 = pmgrid->addAction(QStringLiteral("更改选中资料分类"));
    n2->setObjectName(QStringLiteral("mniN2"));
    connect(n2, &QAction::triggered, this, [this] { run([this] { mniN2Click(); }); });
    QAction *n5 = pmgrid->addAction(QStringLiteral("重新生成所有客户名称的拼音码"));
    n5->setObjectName(QStringLiteral("mniN5"));
    connect(n5, &QAction::triggered, this, [this] { run([this] { mniN5Click(); }); });
}

void TfrmCustomer::loadTree()
{
    m_tree->loadCustomerClasses(m_session.db);
}

void TfrmCustomer::reloadTree(int selectClassId)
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

void TfrmCustomer::addClassClick()
{
    if (!allowed(100311))
        return;
    TfrmAddCustomerClass dialog(m_session.db, 0, this);
    dialog.exec();
    if (!dialog.l_IFOK)
        return;
    const auto node = currentClass();
    reloadTree(node ? node->FClassID : 0);
    log(QStringLiteral("新增客户分类"));
}

void TfrmCustomer::editClassClick()
{
    if (!allowed(100311))
        return;
    const auto node = currentClass();
    if (!node)
        return;
    TfrmAddCustomerClass dialog(m_session.db, node->FClassID, this);
    dialog.setName(node->FName);
    dialog.exec();
    if (!dialog.l_IFOK)
        return;
    reloadTree(node->FClassID);
    log(QStringLiteral("编辑客户分类"), node->FName);
}

void TfrmCustomer::deleteClassClick()
{
    if (!allowed(100312))
        return;
    const auto node = currentClass();
    if (!node)
        return;
    if (!Msg::question(this, QStringLiteral("确实要删除客户分类【%1】吗？").arg(node->FName)))
        return;
    const QString refusal = ClassStore::customers(m_session.db).deleteCustomerClass(*node);
    if (!refusal.isEmpty()) {
        Msg::info(this, refusal);
        return;
    }
    reloadTree(0);
    log(QStringLiteral("删除客户分类"), node->FName);
}

void TfrmCustomer::addRecordClick()
{
    if (!allowed(100311))
        return;
    const auto node = currentClass();
    if (!node)
        return;
    TfrmModCustomer editor(m_session, this);
    editor.l_IFNEW = true;
    editor.l_ClassID = node->FClassID;
    editor.exec();
    // Saved or not, the list is read again and the command logged.
    refresh();
    log(QStringLiteral("新增客户"));
}

void TfrmCustomer::editRecord()
{
    if (!allowed(100311))
        return;
    const auto node = currentClass();
    const qint64 id = currentRecordId();
    if (!node || id == 0)
        return;
    TfrmModCustomer editor(m_session, this);
    editor.l_IFNEW = false;
    editor.l_ItemID = id;
    editor.l_ClassID = node->FClassID;
    editor.exec();
    refresh();
    log(QStringLiteral("编辑客户"), SelectValue(m_session.db, QStringLiteral("picuslink"), QStringLiteral("FName"), Where(QStringLiteral("FItemID=?"), {id})));
}

void TfrmCustomer::deleteRecordClick()
{
    if (!allowed(100312))
        return;
    const qint64 id = currentRecordId();
    if (!currentClass() || id == 0)
        return;
    const QString name = currentCell(QStringLiteral("fname"));
    if (!Msg::question(this, QStringLiteral("确实要删除客户【%1】吗？").arg(name)))
        return;
    MasterList(m_session.db, *m_source).deleteRecord(id);
    refresh();
    log(QStringLiteral("删除客户"), name);
}

void TfrmCustomer::importClick()
{
    if (!allowed(100311))
        return;
    const auto node = currentClass();
    if (!node)
        return;
    TfrmImportCustomer importer(m_session, node->FClassID, node->FName, this);
    importer.exec();
    log(QStringLiteral("批量导入客户资料"));
    refresh();
}

void TfrmCustomer::mniN4Click()
{
    if (!allowed(0))
        return;
    const auto node = currentClass();
    if (!node)
        return;
    if (!Msg::question(this, QStringLiteral("删除该分类【%1】下所有资料，确认继续吗？").arg(node->FName)))
        return;
    MasterList(m_session.db, *m_source).deleteClassRecords(node->FClassID);
    log(QStringLiteral("删除分类下资料"), QStringLiteral(" 分类名称:") + node->FName);
    listClass(*node);
}

void TfrmCustomer::mgridsettingClick()
{
    if (!allowed(0))
        return;
    Tfrmgridsetting dialog(m_session.db, QStringLiteral("picuslink"), QStringLiteral("BASE"), this);
    dialog.setWindowTitle(QStringLiteral("表格设置-客户资料"));
    dialog.exec();
}

void TfrmCustomer::mniN2Click()
{
    if (!allowed(100311))
        return;
    const qint64 id = currentRecordId();
    if (!currentClass() || id == 0)
        return;
    const QString name = currentCell(QStringLiteral("fname"));
    TfrmChangeCustomerClass dialog(m_session.db, id, name, this);
    dialog.exec();
    if (!dialog.l_IFOK)
        return;
    if (const auto node = currentClass())
        listClass(*node);
    log(QStringLiteral("更改资料分类"), name);
}

void TfrmCustomer::mniN5Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        RefreshCustomerPinyin(m_session.db);
    } catch (const DatabaseError &) {
        QApplication::restoreOverrideCursor();
        Msg::error(this, QStringLiteral("生成所有客户名称的拼音码过程发生错误！"));
        return;
    }
    QApplication::restoreOverrideCursor();
    Msg::info(this, QStringLiteral("成功生成所有客户名称的拼音码。"));
    refresh();
}
