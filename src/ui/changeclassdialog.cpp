/*
 * A dialog that shows a record's name above a ClassTreeView and, on OK, moves that record into the
 * chosen class through MasterList. The constructor leaves the tree empty; it is filled through
 * tree() before exec. l_IFOK becomes true only after a successful move.
 */
#include "changeclassdialog.h"

#include "classtreeview.h"
#include "dialogbutton.h"
#include "msg.h"
#include "core/databaseerror.h"
#include "masterdata/masterlist.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

ChangeClassDialog::ChangeClassDialog(Database &db, const MasterListSource &source, qint64 recordId, const QString &recordName,
                                     QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_db(db), m_source(source), m_recordId(recordId)
{
    setWindowTitle(QStringLiteral("更改资料分类"));
    auto *layout = new QVBoxLayout(this);
    auto *nameLabel = new QLabel(QStringLiteral("资料名称：") + recordName, this);
    nameLabel->setObjectName(QStringLiteral("lname"));
    layout->addWidget(nameLabel);
    layout->addWidget(new QLabel(QStringLiteral("请选择资料类别"), this));
    m_tree = new ClassTreeView(this);
    m_tree->setObjectName(QStringLiteral("tvclass"));
    layout->addWidget(m_tree, 1);
    // OK runs btnOKClick instead of accepting directly, so the dialog stays open when no class is
    // chosen or the move fails.
    connect(AddOkCancelRow(this, layout), &QPushButton::clicked, this, &ChangeClassDialog::btnOKClick);
    resize(340, 420);
}

void ChangeClassDialog::btnOKClick()
{
    const auto node = m_tree->currentNode();
    if (!node) {
        Msg::warning(this, QStringLiteral("必须选择【资料类别】！"));
        m_tree->setFocus();
        return;
    }
    try {
        // A DatabaseError shows its text and leaves the dialog open with l_IFOK still false.
        MasterList(m_db, m_source).moveRecord(m_recordId, node->FClassID);
    } catch (const DatabaseError &e) {
        Msg::error(this, e.text());
        return;
    }
    l_IFOK = true;
    accept();
}
