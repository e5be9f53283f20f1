/*
 * Product master window on MasterListWindow with a two-level class tree: major classes have
 * FParentID 0, and sub-classes point at their major. Class commands choose TfrmAddClass or
 * TfrmAddModel by level and reload the tree after a confirmed change. Record commands open
 * TfrmAddGuige for the selected class or delete the current row. The tree menu sets the unit or
 * the product name of every product in the selected class through ProductCatalogue. Picker mode
 * hides import, builds no menus and words the delete question differently.
 */
#include "frmproduct.h"

#include "frmaddclass.h"
#include "frmaddguige.h"
#include "frmaddmodel.h"
#include "frmchangeproductclass.h"
#include "frmimportproduct.h"
#include "ui/session.h"
#include "core/databaseerror.h"
#include "masterdata/classstore.h"
#include "masterdata/masterlist.h"
#include "masterdata/pinyinrefresh.h"
#include "masterdata/productcatalogue.h"
#include "ui/classtreeview.h"
#include "ui/msg.h"
#include "ui/textgridview.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

namespace {

// The change and delete numbers here are the same ones the commands below test with allowed().
MasterListLayout productLayout()
{
    MasterListLayout l;
    l.caption = QStringLiteral("产品资料");
    l.treeName = "tvproduct";
    l.listTitle = QStringLiteral("   产品资料列表");
    l.searchHint = QStringLiteral("可输入: 产品编码、产品描述、产品名称或规格. 如果有多个条件, 请使用空格分隔.");
    l.addName = "sbAddGuige";
    l.deleteName = "sbdeleteGuige";
    l.addClassHint = QStringLiteral("新增大类");
    l.addModelHint = QStringLiteral("新增分类");
    l.editClassHint = QStringLiteral("编辑");
    l.deleteClassHint = QStringLiteral("删除");
    l.expandButton = true;
    l.importText = QStringLiteral("批量导入 -  产品资料");
    l.changePermission = 100011;
    l.deletePermission = 100012;
    l.exportPermission = 100013;
    l.exportSheet = QStringLiteral("产品列表");
    l.exportLog = QStringLiteral("导出产品资料");
    return l;
}

} // namespace

TfrmProduct::TfrmProduct(Session &session, QWidget *owner)
    : TfrmProduct(session, owner, Mode::Catalogue)
{
}

TfrmProduct::TfrmProduct(Session &session, QWidget *owner, Mode mode)
    : MasterListWindow(session, &MasterListSource::products(), productLayout(), owner), m_mode(mode)
{
    setObjectName(QStringLiteral("frmproduct"));
    // Picker mode stops here, so pm and pmgrid stay null and treeMenu() and gridMenu() return
    // nullptr.
    if (mode == Mode::Picker) {
        sbImport->hide();
        return;
    }
    pm = new QMenu(this);
    pm->setObjectName(QStringLiteral("pm"));
    const struct
    {
        const char *name;
        const char *unit;
    } units[] = {{"tokm", "KM"}, {"togl", "公里"}, {"toqm", "千米"}, {"tom", "M"}, {"tomi", "米"}};
    for (const auto &u : units) {
        const QString unit = QString::fromUtf8(u.unit);
        // The unit is captured by value, so each action keeps its own text; choosing togl sets 公里.
        addMenuAction(pm, u.name, QStringLiteral("批量更改计量单位: ") + unit, [this, unit] { setUnitOfClass(unit); });
    }
    pm->addSeparator();
    addMenuAction(pm, "N2", QStringLiteral("批量更改产品名称"), [this] { N2Click(); });
    pm->addSeparator();
    addMenuAction(pm, "mniN4", QStringLiteral("删除该分类下所有资料"), [this] { deleteClassRecordsClick(); });

    pmgrid = new QMenu(this);
    pmgrid->setObjectName(QStringLiteral("pmgrid"));
    addMenuAction(pmgrid, "mgridsetting", QStringLiteral("表格属性设置"), [this] { gridSettingsClick(QStringLiteral("表格设置-产品资料")); });
    addMenuAction(pmgrid, "mniN6", QStringLiteral("更改选中资料分类"), [this] { mniN6Click(); });
    addMenuAction(pmgrid, "mniN8", QStringLiteral("重新生成所有产品名称的拼音码"), [this] {
        refreshPinyinClick(RefreshProductPinyin, QStringLiteral("成功生成所有产品名称的拼音码。"), QStringLiteral("生成所有产品名称的拼音码过程发生错误！"));
    });
}

void TfrmProduct::setSelectionTitle()
{
    // Replaces the list title with one telling the user to double-click a product.
    setListTitle(QStringLiteral("   产品资料列表 (操作方法:双击某个产品进行选择)"));
}

QMenu *TfrmProduct::treeMenu()
{
    return pm;
}

QMenu *TfrmProduct::gridMenu()
{
    return pmgrid;
}

void TfrmProduct::FormShow()
{
    // The base runs first, then focus moves to the grid.
    MasterListWindow::FormShow();
    advgrid->setFocus();
}

void TfrmProduct::loadTree()
{
    m_tree->loadProductClasses(m_session.db, true);
}

void TfrmProduct::addClassClick()
{
    if (!allowed(100011))
        return;
    // Id 0 opens the dialog to add a major class.
    TfrmAddClass dialog(m_session.db, 0, this);
    dialog.exec();
    if (!dialog.l_IFOK)
        return;
    const auto node = currentClass();
    // Reloads with the previously selected class id, or 0 if nothing was selected.
    reloadTree(node ? node->FClassID : 0, false);
    log(QStringLiteral("新增产品大类"));
}

void TfrmProduct::addModelClick()
{
    if (!allowed(100011))
        return;
    const auto node = currentClass();
    // Picks the major class to preselect: a major node gives its own id, a sub-class its parent,
    // and no selection 0. For sub-class 12 under major 3, the dialog opens with 3 chosen.
    const qint64 major = node ? (node->FParentID == 0 ? node->FClassID : node->FParentID) : 0;
    TfrmAddModel dialog(m_session.db, 0, major, this);
    dialog.exec();
    if (!dialog.l_IFOK)
        return;
    reloadTree(node ? node->FClassID : 0, true);
    log(QStringLiteral("新增产品分类"));
}

void TfrmProduct::editClassClick()
{
    if (!allowed(100011))
        return;
    const auto node = currentClass();
    if (!node)
        return;
    bool ok;
    // FParentID 0 marks a major class. Each dialog gets the node's id, so it edits instead of
    // adding, and it starts with the current name.
    if (node->FParentID == 0) {
        TfrmAddClass dialog(m_session.db, node->FClassID, this);
        dialog.setName(node->FName);
        dialog.exec();
        ok = dialog.l_IFOK;
    } else {
        TfrmAddModel dialog(m_session.db, node->FClassID, node->FParentID, this);
        dialog.setName(node->FName);
        dialog.exec();
        ok = dialog.l_IFOK;
    }
    if (!ok)
        return;
    // The second argument is true for a sub-class, matching addModelClick passing true and
    // addClassClick false.
    reloadTree(node->FClassID, node->FParentID != 0);
    log(node->FParentID == 0 ? QStringLiteral("编辑产品大类") : QStringLiteral("编辑产品分类"), node->FName);
}

void TfrmProduct::deleteClassClick()
{
    if (!allowed(100012))
        return;
    const auto node = currentClass();
    if (!node)
        return;
    const bool major = node->FParentID == 0;
    // Only the question's wording depends on the mode; picker mode names 产品大类 or 产品分类.
    const QString question = m_mode == Mode::Picker
                                 ? (major ? QStringLiteral("确实要删除产品大类【%1】吗？") : QStringLiteral("确实要删除产品分类【%1】吗？"))
                                 : (major ? QStringLiteral("确实要删除大类【%1】吗？") : QStringLiteral("确实要删除分类【%1】吗？"));
    if (!Msg::question(this, question.arg(node->FName)))
        return;
    // An empty string means the class was deleted; any text is the reason it was not, shown as
    // information, and the tree is left as it is. The second argument is false only in picker
    // mode.
    const QString refusal = ClassStore::products(m_session.db).deleteProductClass(*node, m_mode != Mode::Picker);
    if (!refusal.isEmpty()) {
        Msg::info(this, refusal);
        return;
    }
    reloadTree(0, true);
    log(QStringLiteral("删除产品分类"), node->FName);
}

QString TfrmProduct::rowTitle() const
{
    // Joins name, model and specification with single spaces; empty parts still leave their
    // spaces, e.g. "A  " for a product with only a name.
    return currentCell(QStringLiteral("FName")) + QLatin1Char(' ') + currentCell(QStringLiteral("FXinghao")) + QLatin1Char(' ')
           + currentCell(QStringLiteral("FGuige"));
}

void TfrmProduct::addRecordClick()
{
    if (!allowed(100011))
        return;
    const auto node = currentClass();
    if (!node)
        return;
    TfrmAddGuige editor(m_session, this);
    // The editor's fields are set before exec: the new flag and the target class.
    editor.l_IFNEW = true;
    editor.l_ClassID = node->FClassID;
    editor.l_ClassName = node->FName;
    editor.exec();
    if (!editor.l_IFOK)
        return;
    log(QStringLiteral("新增产品"));
    refresh();
}

void TfrmProduct::editRecord()
{
    if (!allowed(100011))
        return;
    const auto node = currentClass();
    const qint64 id = currentRecordId();
    if (!node || id == 0)
        return;
    TfrmAddGuige editor(m_session, this);
    editor.l_IFNEW = false;
    // The editor takes the product id as text.
    editor.l_ModelID = QString::number(id);
    editor.l_ClassID = node->FClassID;
    editor.l_ClassName = node->FName;
    editor.exec();
    if (!editor.l_IFOK)
        return;
    // The log title is read fresh after the save.
    log(QStringLiteral("编辑产品"), ProductCatalogue(m_session.db).productTitle(id));
    refresh();
}

void TfrmProduct::deleteRecordClick()
{
    if (!allowed(100012))
        return;
    const qint64 id = currentRecordId();
    if (!currentClass() || id == 0)
        return;
    // The title is taken before deletion, while the row is still current.
    const QString title = rowTitle();
    if (!Msg::question(this, QStringLiteral("确实要删除产品【%1】吗？").arg(title)))
        return;
    MasterList(m_session.db, *m_source).deleteRecord(id);
    refresh();
    log(QStringLiteral("删除产品"), title);
}

void TfrmProduct::importClick()
{
    if (!allowed(100011))
        return;
    const auto node = currentClass();
    if (!node)
        return;
    TfrmImportProduct importer(m_session, node->FClassID, node->FName, this);
    importer.exec();
    log(QStringLiteral("批量导入产品资料"));
    refresh();
}

void TfrmProduct::setUnitOfClass(const QString &unit)
{
    const auto node = currentClass();
    if (!node)
        return;
    // Asks with the class name and the unit; declining changes nothing.
    if (!Msg::question(this, QStringLiteral("产品分类【%1】下所有产品的计量单位将被更改为【%2】，确认继续吗？").arg(node->FName, unit)))
        return;
    ProductCatalogue(m_session.db).setUnitOfClass(node->FClassID, unit);
    log(QStringLiteral("批量更改计量单位"), node->FName + QLatin1Char(' ') + unit);
    // Relists the selected class so the new unit shows.
    listClass(*node);
}

void TfrmProduct::N2Click()
{
    const auto node = currentClass();
    if (!node)
        return;
    QString text;
    if (!Msg::input(this, QStringLiteral("提示"), QStringLiteral("请输入产品名称     "), &text))
        return;
    // Input is trimmed. If it ends up empty, the question warns that every product name in the
    // class will be cleared, and the empty text is still written if the user confirms.
    text = text.trimmed();
    const QString question = text.isEmpty()
                                 ? QStringLiteral("你没有输入任何文字，产品分类【%1】下所有产品的产品名称将被清空，确认继续吗？").arg(node->FName)
                                 : QStringLiteral("产品分类【%1】下所有产品的产品名称将被更改为【%2】，确认继续吗？").arg(node->FName, text);
    if (!Msg::question(this, question))
        return;
    ProductCatalogue(m_session.db).setDescriptionOfClass(node->FClassID, text);
    log(QStringLiteral("批量更改产品名称"), node->FName + QLatin1Char(' ') + text);
    listClass(*node);
}

void TfrmProduct::mniN6Click()
{
    if (!allowed(100011))
        return;
    const qint64 id = currentRecordId();
    if (!currentClass() || id == 0)
        return;
    // Read before the dialog, while the row is still the current one.
    const QString title = rowTitle();
    TfrmChangeProductClass dialog(m_session.db, id, this);
    dialog.exec();
    if (!dialog.l_IFOK)
        return;
    // After a move the product may leave this class, so the current class is relisted.
    if (const auto node = currentClass())
        listClass(*node);
    log(QStringLiteral("更改资料分类"), title);
}
