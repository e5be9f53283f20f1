/*
 * Permission editor for one user. Choosing a node in the module tree loads that node's permission
 * items into a grid with a tick column, and 授权 writes the ticks back through PermissionGrants.
 * m_items holds the items as last loaded or granted, row for row with m_table, so the two must
 * keep the same order. A hidden generator panel, toggled by double-clicking the title label,
 * creates permission items for the current node from checkbox and text pairs, then reloads the
 * grid.
 */
#include "frmmodule.h"

#include "adminbar.h"

#include "core/gridsettings.h"
#include "core/permissions.h"
#include "ui/classtreeview.h"
#include "ui/functionwindow.h"
#include "ui/gridexport.h"
#include "ui/msg.h"
#include "ui/session.h"
#include "ui/textgridmodel.h"
#include "ui/textgridview.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Column key of the tick column; its cells hold "1" or "0".
const QString kTicked = QStringLiteral("FTICK");

} // namespace

TfrmModule::TfrmModule(Session &session, qint64 userId, const QString &userName, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      m_session(session), m_userId(userId), m_userName(userName),
      m_table({FixedColumn(QStringLiteral("FPerssionID"), QStringLiteral("权限ID"), 90),
               FixedColumn(kTicked, QStringLiteral("是/否"), 60, 0, true),
               FixedColumn(QStringLiteral("FName"), QStringLiteral("权限名称"), 260)})
{
    setObjectName(QStringLiteral("frmModule"));
    MarkFunctionWindow(this);
    setWindowTitle(QStringLiteral("权限设置 - 【") + userName + QStringLiteral("】"));
    resize(820, 540);

    tvproduct = new ClassTreeView(this);
    tvproduct->setObjectName(QStringLiteral("tvproduct"));
    tvproduct->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(tvproduct, &QTreeWidget::currentItemChanged, this, [this] { RunShowingErrors(this, [this] { tvproductChange(); }); });

    auto *bar = new AdminBar(this, "ltitle", QStringLiteral("  用户权限设置"));
    ltitle = bar->label;
    ltitle->installEventFilter(this);
    const auto tool = [bar](const char *name, const QString &text) { return bar->addTool(name, text); };
    connect(tool("sbexcel", QStringLiteral("导出")), &QToolButton::clicked, this, [this] { sbexcelClick(); });
    connect(tool("sbedit", QStringLiteral("授权")), &QToolButton::clicked, this, [this] { RunShowingErrors(this, [this] { sbeditClick(); }); });
    connect(tool("sbexit", QStringLiteral("关闭")), &QToolButton::clicked, this, &QDialog::reject);

    pqxgn = new QGroupBox(QStringLiteral("选择需生成权限项"), this);
    pqxgn->setObjectName(QStringLiteral("pqxgn"));
    auto *items = new QGridLayout(pqxgn);
    // Captions are paired with generatorDefaults() by index, so this list must be at least as long
    // as that one.
    const QStringList captions = {QStringLiteral("查看"),    QStringLiteral("编辑"),    QStringLiteral("删除"),
                                  QStringLiteral("打印"),    QStringLiteral("特殊项1"), QStringLiteral("特殊项2"),
                                  QStringLiteral("特殊项3"), QStringLiteral("特殊项4"), QStringLiteral("特殊项4")};
    const QList<GeneratedItem> defaults = PermissionGrants::generatorDefaults();
    // Items fill a grid five rows high, with two columns per item. For example, i=6 lands in row
    // 1, columns 2 and 3. Object names are built from each default's code.
    for (int i = 0; i < defaults.size(); ++i) {
        auto *box = new QCheckBox(captions[i], pqxgn);
        box->setObjectName(QStringLiteral("P%1").arg(defaults[i].code));
        auto *text = new QLineEdit(defaults[i].text, pqxgn);
        text->setObjectName(QStringLiteral("edP%1").arg(defaults[i].code));
        items->addWidget(box, i % 5, (i / 5) * 2);
        items->addWidget(text, i % 5, (i / 5) * 2 + 1);
        m_itemBoxes.append(box);
        m_itemTexts.append(text);
    }
    auto *create = new QPushButton(QStringLiteral("生成(&S)"), pqxgn);
    create->setObjectName(QStringLiteral("sbcreate"));
    create->setAutoDefault(false);
    items->addWidget(create, 4, 3, Qt::AlignRight);
    connect(create, &QPushButton::clicked, this, [this] { RunShowingErrors(this, [this] { sbcreateClick(); }); });
    // Stays hidden until the title label is double-clicked (see eventFilter).
    pqxgn->setVisible(false);

    m_model = new TextGridModel(&m_table, this);
    m_model->setEditable(true);
    // Ticks are edited in the grid, and sbeditClick reads them back from m_table as "1" or "0".
    m_model->setCheckColumn(m_table.columnOf(kTicked), true);
    advgrid = new TextGridView(this);
    advgrid->setObjectName(QStringLiteral("advgrid"));
    advgrid->setModel(m_model);
    advgrid->applyColumnSettings();
    advgrid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    advgrid->horizontalHeader()->setStretchLastSection(true);
    advgrid->setSelectionBehavior(QAbstractItemView::SelectRows);

    auto *right = new QWidget(this);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    rightLayout->addWidget(bar);
    rightLayout->addWidget(pqxgn);
    rightLayout->addWidget(advgrid, 1);
    auto *split = new QSplitter(this);
    split->addWidget(tvproduct);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    split->setSizes({220, 600});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(split);

    // The module tree is loaded once, when the dialog is built.
    RunShowingErrors(this, [this] { tvproduct->loadModules(m_session.db); });
}

bool TfrmModule::eventFilter(QObject *watched, QEvent *event)
{
    // Double-clicking the title label toggles the generator panel. The base filter still gets the
    // event, so the label receives it too.
    if (watched == ltitle && event->type() == QEvent::MouseButtonDblClick)
        pqxgn->setVisible(!pqxgn->isVisible());
    return QDialog::eventFilter(watched, event);
}

void TfrmModule::tvproductChange()
{
    // With no current node, the grid keeps what it showed before.
    const std::optional<TBases> node = tvproduct->currentNode();
    if (!node)
        return;
    const QList<int> modules = PermissionGrants(m_session.db).modulesOfNode(node->FClassID, node->FParentID);
    // A node with no modules also leaves the grid, and m_items, as they were.
    if (!modules.isEmpty())
        showPermissions(modules);
}

void TfrmModule::showPermissions(const QList<int> &moduleIds)
{
    // m_items is replaced first, and the table is rebuilt from it in the same order. sbeditClick
    // relies on that order when it pairs row r with m_items[r].
    m_items = PermissionGrants(m_session.db).items(m_userId, moduleIds);
    m_table.setRowCount(0);
    for (const PermissionItem &item : m_items)
        m_table.appendRow({QString::number(item.number), item.granted ? QStringLiteral("1") : QStringLiteral("0"), item.name});
    m_model->refreshAll();
}

void TfrmModule::sbeditClick()
{
    QList<PermissionItem> shown = m_items;
    // Only an exact "1" counts as granted; any other cell text counts as not granted.
    for (int row = 0; row < shown.size(); ++row)
        shown[row].granted = m_table.cell(row, kTicked) == QLatin1String("1");
    // Works on a copy so that a refused grant leaves m_items at the last stored state. An empty
    // string from grant means success; anything else is the message to show.
    if (const QString refusal = PermissionGrants(m_session.db).grant(m_userId, shown); !refusal.isEmpty()) {
        Msg::info(this, refusal);
        return;
    }
    m_items = shown;
    Msg::info(this, QStringLiteral("权限分配成功。"));
}

void TfrmModule::sbexcelClick()
{
    // The export is titled 用户权限- followed by the user name.
    TSAVEGRID record{QString(), QStringLiteral("用户权限-") + m_userName};
    ExportGridToSpreadsheet(advgrid, record, this);
}

void TfrmModule::sbcreateClick()
{
    // Generating is gated by HasPermission with number 0 on the session's database, independent of
    // the user being edited.
    if (!HasPermission(m_session.db, 0)) {
        Msg::info(this, PermissionRefusal());
        return;
    }
    const std::optional<TBases> node = tvproduct->currentNode();
    if (!node)
        return;
    QList<GeneratedItem> choices = PermissionGrants::generatorDefaults();
    // The choices start from the defaults so that their codes come from there. Only the tick and
    // the text come from the widgets, which were built by index from the same list.
    for (int i = 0; i < choices.size(); ++i) {
        choices[i].ticked = m_itemBoxes[i]->isChecked();
        choices[i].text = m_itemTexts[i]->text();
    }
    PermissionGrants(m_session.db).generate(node->FClassID, node->FName, choices);
    Msg::info(this, QStringLiteral("权限子项生成成功。"));
    // Reloads the grid for this node's own class id, without going through modulesOfNode.
    showPermissions({node->FClassID});
}
