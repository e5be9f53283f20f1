/*
 * Builds and drives the master-data list window: a search bar over a splitter, with the class tree
 * and its buttons on the left and a titled record grid on the right. Most buttons, the tree
 * selection and the menu actions reach their commands through run(), so a database failure ends
 * the command with a message box. The first show calls FormShow, which loads the tree and then
 * either runs the initial search or selects the first node. Selecting a class and searching both
 * replace m_table through showTable. Subclasses supply loadTree and the commands, and can reshape
 * the frame by hiding commands or adding title buttons.
 */
#include "masterlistwindow.h"

#include "classtreeview.h"
#include "frmgridsetting.h"
#include "functionwindow.h"
#include "gridexport.h"
#include "msg.h"
#include "textgridmodel.h"
#include "textgridview.h"
#include "titlebar.h"
#include "ui/session.h"
#include "core/databaseerror.h"
#include "core/permissions.h"
#include "core/queryhelpers.h"
#include "masterdata/masterlist.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// An auto-raised tool button. SP_CustomBase stands for "no icon" and leaves a text-only button;
// with an icon, an empty text gives an icon-only button, otherwise the text sits beside the icon.
QToolButton *toolButton(QWidget *parent, const char *name, const QString &text, const QString &hint, QStyle::StandardPixmap icon)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    if (icon != QStyle::SP_CustomBase) {
        button->setIcon(parent->style()->standardIcon(icon));
        button->setToolButtonStyle(text.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    }
    return button;
}

} // namespace

MasterListWindow::MasterListWindow(Session &session, const MasterListSource *source, const MasterListLayout &layout, QWidget *parent)
    : QWidget(parent), m_session(session), m_source(source), m_layout(layout)
{
    setWindowTitle(layout.caption);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // Search bar over tree and grid.
    m_searchBar = new QWidget(this);
    m_searchBar->setObjectName(QStringLiteral("psearch"));
    m_searchBar->setAttribute(Qt::WA_StyledBackground);
    // The "#psearch" selector limits the background and border to the bar itself, so its label,
    // box and button keep their own look.
    m_searchBar->setStyleSheet(QStringLiteral("#psearch { background: #eef2f7; border-bottom: 1px solid #c9d1dc; }"));
    auto *searchRow = new QHBoxLayout(m_searchBar);
    searchRow->setContentsMargins(8, 5, 8, 5);
    searchRow->addWidget(new QLabel(QStringLiteral("搜索:"), m_searchBar));
    edsearch = new QLineEdit(m_searchBar);
    edsearch->setObjectName(QStringLiteral("edsearch"));
    edsearch->setToolTip(layout.searchHint);
    edsearch->setMinimumWidth(360);
    searchRow->addWidget(edsearch);
    sbsearch = toolButton(m_searchBar, "sbsearch", QStringLiteral("查找"), QString(), QStyle::SP_FileDialogContentsView);
    searchRow->addWidget(sbsearch);
    auto *hint = new QLabel(layout.searchHint, m_searchBar);
    hint->setStyleSheet(QStringLiteral("color: #5a6675;"));
    searchRow->addWidget(hint);
    searchRow->addStretch(1);
    outer->addWidget(m_searchBar);
    // With no hint the whole bar is hidden, but edsearch still exists and stays empty, so
    // refresh() and reloadTree() fall back to listing the selected class.
    m_searchBar->setVisible(!layout.searchHint.isEmpty());

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    // Neither pane can be dragged down to nothing; together with the left pane's 180-pixel minimum
    // the tree always stays visible.
    splitter->setChildrenCollapsible(false);
    outer->addWidget(splitter, 1);

    // Left: class buttons, tree, import.
    auto *left = new QWidget(splitter);
    auto *leftBox = new QVBoxLayout(left);
    leftBox->setContentsMargins(4, 4, 2, 4);
    leftBox->setSpacing(2);
    m_classBar = new QWidget(left);
    auto *classRow = new QHBoxLayout(m_classBar);
    classRow->setContentsMargins(0, 0, 0, 0);
    classRow->setSpacing(1);
    sbaddclass = toolButton(m_classBar, "sbaddclass", QString(), layout.addClassHint, QStyle::SP_FileDialogNewFolder);
    sbaddmodel = toolButton(m_classBar, "sbaddmodel", QString(), layout.addModelHint, QStyle::SP_FileIcon);
    sbedit = toolButton(m_classBar, "sbedit", QString(), layout.editClassHint, QStyle::SP_FileDialogDetailedView);
    sbdelete = toolButton(m_classBar, "sbdelete", QString(), layout.deleteClassHint, QStyle::SP_TrashIcon);
    // The text starts as "收起" because the click handler reads it as the current state: "收起" means
    // the next click collapses, and "展开" means it expands.
    sbtvce = toolButton(m_classBar, "sbtvce", QStringLiteral("收起"), QString(), QStyle::SP_CustomBase);
    for (QToolButton *b : {sbaddclass, sbaddmodel, sbedit, sbdelete})
        classRow->addWidget(b);
    classRow->addStretch(1);
    classRow->addWidget(sbtvce);
    sbaddmodel->setVisible(!layout.addModelHint.isEmpty());
    sbtvce->setVisible(layout.expandButton);
    // The bar is shown when either the class buttons or the expand button are wanted. Without a
    // class hint only the four class buttons are hidden, and sbtvce may still show alone.
    m_classBar->setVisible(!layout.addClassHint.isEmpty() || layout.expandButton);
    if (layout.addClassHint.isEmpty())
        for (QToolButton *b : {sbaddclass, sbaddmodel, sbedit, sbdelete})
            b->hide();
    leftBox->addWidget(m_classBar);
    m_tree = new ClassTreeView(left);
    m_tree->setObjectName(QString::fromLatin1(layout.treeName));
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    leftBox->addWidget(m_tree, 1);
    sbImport = new QPushButton(layout.importText, left);
    sbImport->setObjectName(QStringLiteral("sbImport"));
    sbImport->setToolTip(layout.importHint);
    sbImport->setAutoDefault(false);
    sbImport->setVisible(!layout.importText.isEmpty());
    leftBox->addWidget(sbImport);
    left->setMinimumWidth(180);

    // Right: title bar and grid.
    auto *right = new QWidget(splitter);
    auto *rightBox = new QVBoxLayout(right);
    rightBox->setContentsMargins(2, 4, 4, 4);
    rightBox->setSpacing(0);
    auto *titleBar = new QWidget(right);
    titleBar->setObjectName(QStringLiteral("ptitlebar"));
    titleBar->setAttribute(Qt::WA_StyledBackground);
    titleBar->setFixedHeight(34);
    titleBar->setStyleSheet(TitleBarStyle(QStringLiteral("ptitlebar"), QStringLiteral("ptitle")));
    auto *titleRow = new QHBoxLayout(titleBar);
    titleRow->setContentsMargins(0, 0, 6, 0);
    ptitle = new QLabel(layout.listTitle, titleBar);
    ptitle->setObjectName(QStringLiteral("ptitle"));
    titleRow->addWidget(ptitle);
    titleRow->addStretch(1);
    m_titleButtons = new QWidget(titleBar);
    auto *buttonRow = new QHBoxLayout(m_titleButtons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(2);
    sbAdd = toolButton(m_titleButtons, layout.addName, QStringLiteral("新增"), layout.addHint, QStyle::SP_CustomBase);
    sbDeleteRecord = toolButton(m_titleButtons, layout.deleteName, QStringLiteral("删除"), layout.deleteHint, QStyle::SP_CustomBase);
    sbexcel = toolButton(m_titleButtons, "sbexcel", QStringLiteral("导出"), QString(), QStyle::SP_CustomBase);
    buttonRow->addWidget(sbAdd);
    buttonRow->addWidget(sbDeleteRecord);
    buttonRow->addWidget(sbexcel);
    titleRow->addWidget(m_titleButtons);
    rightBox->addWidget(titleBar);

    advgrid = new TextGridView(right);
    advgrid->setObjectName(QStringLiteral("advgrid"));
    // The model holds a pointer to m_table, so showTable can replace the table's contents in place
    // and then tell the model about it.
    m_model = new TextGridModel(&m_table, this);
    advgrid->setModel(m_model);
    advgrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    advgrid->setSelectionMode(QAbstractItemView::SingleSelection);
    advgrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    advgrid->setContextMenuPolicy(Qt::CustomContextMenu);
    advgrid->verticalHeader()->setDefaultSectionSize(22);
    advgrid->setStyleSheet(QStringLiteral("QTableView { gridline-color: #d4d8de; selection-background-color: #3874c8;"
                                          " selection-color: white; }"
                                          "QHeaderView::section { background: #e8ecf2; border: 0; border-right: 1px solid #c9ced6;"
                                          " border-bottom: 1px solid #c9ced6; padding: 3px; }"));
    // The filter lets a picker turn Enter on the grid into a row choice; see eventFilter.
    advgrid->installEventFilter(this);
    rightBox->addWidget(advgrid, 1);
    // On resize the left pane keeps its width and the grid takes all the growth; the starting
    // widths are 210 and 800.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({210, 800});

    // Every change of the current tree item lists that class. reloadTree blocks these signals
    // while it rebuilds, so it lists only once.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { classSelected(); });
    connect(edsearch, &QLineEdit::returnPressed, this, [this] { sbsearchClick(); });
    connect(sbsearch, &QToolButton::clicked, this, [this] { sbsearchClick(); });
    connect(sbaddclass, &QToolButton::clicked, this, [this] { run([this] { addClassClick(); }); });
    connect(sbaddmodel, &QToolButton::clicked, this, [this] { run([this] { addModelClick(); }); });
    connect(sbedit, &QToolButton::clicked, this, [this] { run([this] { editClassClick(); }); });
    connect(sbdelete, &QToolButton::clicked, this, [this] { run([this] { deleteClassClick(); }); });
    connect(sbtvce, &QToolButton::clicked, this, [this] { setTreeExpanded(sbtvce->text() == QLatin1String("展开")); });
    connect(sbAdd, &QToolButton::clicked, this, [this] { run([this] { addRecordClick(); }); });
    connect(sbDeleteRecord, &QToolButton::clicked, this, [this] { run([this] { deleteRecordClick(); }); });
    connect(sbexcel, &QToolButton::clicked, this, [this] { run([this] { exportClick(); }); });
    connect(sbImport, &QPushButton::clicked, this, [this] { run([this] { importClick(); }); });
    // A double click goes to rowChosen, which gives the row to the picker's callback when one is
    // set, and otherwise opens the record editor.
    connect(advgrid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) { rowChosen(index.row()); });
    // The menu position arrives in viewport coordinates and is mapped to global ones for popup; a
    // null menu means nothing is shown.
    connect(m_tree, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        if (QMenu *menu = treeMenu())
            menu->popup(m_tree->viewport()->mapToGlobal(pos));
    });
    connect(advgrid, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        if (QMenu *menu = gridMenu())
            menu->popup(advgrid->viewport()->mapToGlobal(pos));
    });
}

// Members such as m_table are destroyed before ~QWidget deletes the child widgets. Deleting the
// grid here keeps it from living on after that table is gone.
MasterListWindow::~MasterListWindow()
{
    // The grid goes before the table it shows.
    delete advgrid;
}

void MasterListWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // m_shown makes the tree load and the first listing happen only once; showing the window again
    // after a hide keeps its contents.
    if (m_shown)
        return;
    m_shown = true;
    run([this] { FormShow(); });
}

void MasterListWindow::FormShow()
{
    loadTree();
    // An initial search takes precedence over selecting a class. sbsearchClick runs its own run()
    // inside this one, so a search failure is reported there and FormShow still returns normally.
    if (!m_initialSearch.isEmpty()) {
        edsearch->setText(m_initialSearch);
        // The box gets the focus first; a successful search then moves it to the grid, and a
        // failed one leaves it in the box.
        edsearch->setFocus();
        sbsearchClick();
    } else if (m_tree->nodeCount() > 1) {
        m_tree->selectFirst();
    }
}

void MasterListWindow::keyPressEvent(QKeyEvent *event)
{
    // window() is the top-level widget. When this list is embedded in a picker dialog, Esc rejects
    // that dialog; otherwise the list widget closes itself.
    if (event->key() == Qt::Key_Escape) {
        // A list closes on Esc; inside a picker the picker closes.
        if (auto *dialog = qobject_cast<QDialog *>(window()))
            dialog->reject();
        else
            close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool MasterListWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Enter is taken only when a row callback is set. Returning true consumes the key, so the grid
    // does not act on it as well; without a callback the grid handles Enter as usual.
    if (watched == advgrid && event->type() == QEvent::KeyPress && m_rowChosen) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // currentRow() is -1 when no cell is current, and rowChosen ignores that.
            rowChosen(currentRow());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

std::optional<TBases> MasterListWindow::currentClass() const
{
    return m_tree->currentNode();
}

int MasterListWindow::currentRow() const
{
    const QModelIndex index = advgrid->currentIndex();
    return index.isValid() ? index.row() : -1;
}

QString MasterListWindow::currentCell(const QString &field) const
{
    return m_table.cell(currentRow(), field).trimmed();
}

qint64 MasterListWindow::currentRecordId() const
{
    const int row = currentRow();
    if (row < 0)
        return 0;
    // The key column is used when there is a source and the table has that field, otherwise column
    // 0. A key cell with non-numeric text gives 0 from toLongLong, the same value as "no row".
    const int column = m_source && m_table.hasField(m_source->keyColumn) ? m_table.columnOf(m_source->keyColumn) : 0;
    return m_table.cellAt(row, column).trimmed().toLongLong();
}

void MasterListWindow::classSelected()
{
    // Clearing the box first matters: refresh() repeats a search whenever the box holds text, so a
    // stale search would otherwise replace this class's list.
    edsearch->clear();
    const auto node = m_tree->currentNode();
    if (node)
        run([this, node] { listClass(*node); });
}

void MasterListWindow::listClass(const TBases &node)
{
    // m_source must be non-null for this default; only the search and reloadTree paths test it.
    showTable(MasterList(m_session.db, *m_source).classRecords(node.FClassID));
}

void MasterListWindow::showTable(GridTable table)
{
    // The contents are moved into the existing member, so the model's pointer stays valid. The
    // model is reset, the view reapplies its column settings for the new columns, and row 0
    // becomes current so Enter and currentRecordId work without a click.
    m_table = std::move(table);
    m_model->setTable(&m_table);
    advgrid->applyColumnSettings();
    if (m_table.rowCount() > 0)
        advgrid->setCurrentIndex(m_model->index(0, 0));
}

void MasterListWindow::sbsearchClick()
{
    const QString text = edsearch->text().trimmed();
    // A blank box or a missing source does nothing, and the grid keeps its previous rows.
    if (text.isEmpty() || !m_source)
        return;
    run([this, text] {
        showTable(MasterList(m_session.db, *m_source).search(text));
        advgrid->setFocus();
    });
}

void MasterListWindow::refresh()
{
    // Search text takes priority over the tree. For example, after a record found by searching
    // "abc" is deleted, the search runs again; with an empty box the selected class is listed
    // again, and with neither nothing changes.
    if (!edsearch->text().trimmed().isEmpty()) {
        sbsearchClick();
        return;
    }
    const auto node = m_tree->currentNode();
    if (node)
        run([this, node] { listClass(*node); });
}

void MasterListWindow::rowChosen(int row)
{
    // This also rejects the -1 that currentRow() gives when there is no current cell.
    if (row < 0 || row >= m_table.rowCount())
        return;
    if (m_rowChosen)
        m_rowChosen(row);
    else
        run([this] { editRecord(); });
}

void MasterListWindow::exportClick()
{
    // exportPermission defaults to -1, which allowed() passes without a database check.
    if (!allowed(m_layout.exportPermission))
        return;
    // The button and grid stay disabled while the export dialog runs, so the export cannot be
    // started again or the selection changed in the middle of it.
    sbexcel->setEnabled(false);
    advgrid->setEnabled(false);
    TSAVEGRID record{QString(), m_layout.exportSheet};
    ExportGridToSpreadsheet(advgrid, record, this);
    sbexcel->setEnabled(true);
    advgrid->setEnabled(true);
    // Logged like every export command, also when the file dialog was cancelled.
    log(m_layout.exportLog, exportMemo());
}

void MasterListWindow::reloadTree(int selectClassId, bool expanded)
{
    {
        // The blocker stops currentItemChanged from listing classes while the tree is rebuilt,
        // expanded or collapsed, and reselected. It is released at the end of this block, before
        // the single listing below.
        const QSignalBlocker quiet(m_tree);
        loadTree();
        setTreeExpanded(expanded);
        // A selectClassId of 0 skips reselection, and so does a class that no longer exists.
        if (selectClassId && m_tree->selectNode(selectClassId)) {
            // A collapsed tree still shows the selected sub-class.
            if (QTreeWidgetItem *parent = m_tree->currentItem()->parent())
                parent->setExpanded(true);
        }
    }
    // With no class and no search text, the grid is emptied but keeps the source's column headers;
    // without a source it has no columns at all.
    if (currentClass() || !edsearch->text().trimmed().isEmpty())
        refresh();
    else
        showTable(GridTable(m_source ? MasterList(m_session.db, *m_source).columns() : QList<TCols>()));
}

void MasterListWindow::deleteClassRecordsClick()
{
    if (!allowed(0))
        return;
    // A DatabaseError from the delete is not caught here; it reaches the caller, which is run()
    // when the command comes from addMenuAction.
    const auto node = currentClass();
    if (!node)
        return;
    if (!Msg::question(this, QStringLiteral("删除该分类【%1】下所有资料，确认继续吗？").arg(node->FName)))
        return;
    MasterList(m_session.db, *m_source).deleteClassRecords(node->FClassID);
    log(QStringLiteral("删除分类下资料"), QStringLiteral(" 分类名称:") + node->FName);
    // The class is listed again so the grid shows that its records are gone.
    listClass(*node);
}

void MasterListWindow::gridSettingsClick(const QString &caption)
{
    if (!allowed(0))
        return;
    // This dereferences m_source, so it is meant for windows built with a source. The dialog runs
    // modally.
    Tfrmgridsetting dialog(m_session.db, m_source->table, QStringLiteral("BASE"), this);
    dialog.setWindowTitle(caption);
    dialog.exec();
}

// This does not use run(): it catches DatabaseError itself so it can show the caller's failure
// text instead of the error's own text, and it ignores the int result. The wait cursor is restored
// before either message box appears.
void MasterListWindow::refreshPinyinClick(const std::function<int(Database &)> &refresh, const QString &done, const QString &failed)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool ok = true;
    try {
        refresh(m_session.db);
    } catch (const DatabaseError &) {
        ok = false;
    }
    QApplication::restoreOverrideCursor();
    if (!ok) {
        Msg::error(this, failed);
        return;
    }
    Msg::info(this, done);
    // The call is qualified because the parameter named refresh hides the member function of the
    // same name.
    MasterListWindow::refresh();
}

QAction *MasterListWindow::addMenuAction(QMenu *menu, const char *name, const QString &text, const std::function<void()> &command)
{
    QAction *action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    // The command is copied into the lambda, so the std::function lives as long as the connection
    // does.
    connect(action, &QAction::triggered, this, [this, command] { run(command); });
    return action;
}

void MasterListWindow::run(const std::function<void()> &command)
{
    RunShowingErrors(this, command);
}

bool MasterListWindow::allowed(int permission)
{
    // A negative number needs no permission at all; zero and above are checked against the
    // database.
    if (permission < 0 || HasPermission(m_session.db, permission))
        return true;
    Msg::info(this, PermissionRefusal());
    return false;
}

void MasterListWindow::log(const QString &function, const QString &memo)
{
    // Log rows are filed under the window caption as their module.
    LogOperation(m_session.db, m_layout.caption, function, memo);
}

void MasterListWindow::setTreeExpanded(bool expanded)
{
    if (expanded)
        m_tree->expandAll();
    else
        m_tree->collapseAll();
    sbtvce->setText(expanded ? QStringLiteral("收起") : QStringLiteral("展开"));
}

QToolButton *MasterListWindow::addTitleButton(const char *name, const QString &text, const QString &hint)
{
    auto *button = toolButton(m_titleButtons, name, text, hint, QStyle::SP_CustomBase);
    // The cast relies on m_titleButtons having the QHBoxLayout that the constructor gave it.
    auto *row = static_cast<QHBoxLayout *>(m_titleButtons->layout());
    // Each new button is inserted right after 导出. If A is added and then B, the row reads 导出, B,
    // A.
    row->insertWidget(row->indexOf(sbexcel) + 1, button);
    return button;
}

void MasterListWindow::setListTitle(const QString &text)
{
    ptitle->setText(text);
}

void MasterListWindow::hideClassCommands()
{
    for (QToolButton *b : {sbaddclass, sbaddmodel, sbedit, sbdelete})
        b->hide();
    sbImport->hide();
    // The class bar stays visible when the layout wants the expand button, so sbtvce remains
    // reachable.
    if (!m_layout.expandButton)
        m_classBar->hide();
}

void MasterListWindow::hideRecordCommands()
{
    sbAdd->hide();
    sbDeleteRecord->hide();
}
