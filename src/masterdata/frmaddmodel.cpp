/*
 * Dialog for a product sub-class: a name field from NameDialog beside a tree of product classes,
 * where the chosen node becomes the sub-class's major class. A classId of 0 adds a sub-class; any
 * other id renames that sub-class and may move it. save() checks the name and the selection, then
 * writes through ClassStore::products.
 */
#include "frmaddmodel.h"

#include "masterdata/classstore.h"
#include "ui/classtreeview.h"
#include "ui/msg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TfrmAddModel::TfrmAddModel(Database &db, qint64 classId, qint64 parentId, QWidget *parent)
    : NameDialog(QStringLiteral("产品分类"), QStringLiteral("产品分类:"), classId == 0, parent), m_db(db), m_classId(classId)
{
    setObjectName(QStringLiteral("frmaddmodel"));
    auto *row = new QHBoxLayout;
    auto *help = new QLabel(QStringLiteral("请在上面输入产品分类，\r并在右边选择该分类的所属产品大类。\r\r在编辑产品分类的时候，\r"
                                           "您可以重新选择产品大类，\r将该产品分类归属到别的产品大类中。")
                                .replace(QLatin1Char('\r'), QLatin1Char('\n')),
                            this);
    help->setStyleSheet(QStringLiteral("color: #404a58;"));
    help->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    row->addWidget(help);
    m_tree = new ClassTreeView(this);
    m_tree->setObjectName(QStringLiteral("tvclass"));
    m_tree->loadProductClasses(db, false);
    // Preselects parentId; the tree takes an int, so the id is narrowed.
    m_tree->selectNode(int(parentId));
    row->addWidget(m_tree, 1);
    body()->addLayout(row);
    resize(460, 300);
}

void TfrmAddModel::save()
{
    if (name().isEmpty())
        return refuse(QStringLiteral("必须输入【产品分类】！"));
    const auto major = m_tree->currentNode();
    if (!major) {
        Msg::warning(this, QStringLiteral("必须选择【产品大类】！"));
        m_tree->setFocus();
        return;
    }
    const ClassStore classes = ClassStore::products(m_db);
    // An add succeeds when ClassStore returns a non-zero id; either kind of failure is reported as
    // a name already in use.
    const bool saved = m_adding ? classes.add(name(), major->FClassID) != 0 : classes.renameAndMove(m_classId, name(), major->FClassID);
    if (!saved)
        return refuse(QStringLiteral("【产品分类】已经使用，请重新输入！"));
    l_IFOK = true;
    accept();
}
