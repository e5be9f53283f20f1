/*
 * Provides a list window laid out top to bottom with no margins: a title label, a filter row, a
 * caption bar, a grid over m_table, and a command row. Callers fill the filter row, caption bar
 * and command row through the add methods. The caption bar and command row stay hidden until
 * something is put in them. Every search trigger goes through run, which shows a wait cursor and
 * reports failures through RunShowingErrors: the search button, Enter in the search words or in
 * the end date, and a quick-date choice. firstShow is called only on the first showEvent.
 */
#include "listwindow.h"

#include "datequickmenu.h"
#include "msg.h"
#include "textgridmodel.h"
#include "textgridview.h"
#include "titlebar.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QCursor>
#include <QLineEdit>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScopeGuard>
#include <QToolButton>
#include <QSplitter>
#include <QVBoxLayout>
#include <utility>

ListWindow::ListWindow(const QString &title, QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(title);
    setMinimumWidth(794);
    setAttribute(Qt::WA_StyledBackground);
    // The title label is its own bar. Every rule names this window's own parts (its direct
    // children), so the windows it opens keep their own look.
    setStyleSheet(TitleBarStyle(QStringLiteral("ptitle"), QStringLiteral("ptitle"), QStringLiteral("ListWindow > ")) + QStringLiteral(
        "ListWindow { background: #f2f4f7; }"
        "ListWindow > #ptitle { font-size: 15pt; padding: 0 8px; }"
        "ListWindow > #filterrow QToolButton, ListWindow > #commandrow QToolButton { padding: 3px 12px; border: 1px solid #9aa8b8;"
        " border-radius: 3px; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #e4e9f0); }"
        "ListWindow > #filterrow QToolButton:hover, ListWindow > #commandrow QToolButton:hover { border-color: #2f5d94; }"
        "ListWindow > #filterrow QToolButton:pressed, ListWindow > #commandrow QToolButton:pressed { background: #d3dbe6; }"
        "ListWindow > #filterrow QToolButton:checked { background: #d3dbe6; border-color: #2f5d94; }"
        "ListWindow > #gridcaptionbar { background: #dfe6ef; border-top: 1px solid #b8c4d2; }"
        "ListWindow > #gridcaptionbar > #gridcaption { color: #1e3a5f; font-weight: bold; }"
        "ListWindow > #gridcaptionbar QToolButton { padding: 2px 10px; border: 1px solid transparent; border-radius: 3px; color: #1e3a5f; }"
        "ListWindow > #gridcaptionbar QToolButton:hover { border-color: #7f93ab; background: #eef2f7; }"
        "ListWindow > #filterrow QDateEdit, ListWindow > #filterrow QComboBox { min-height: 24px; }"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ptitle = new QLabel(QStringLiteral("  ") + title, this);
    ptitle->setObjectName(QStringLiteral("ptitle"));
    ptitle->setFixedHeight(44);
    layout->addWidget(ptitle);

    m_filterRow = new QWidget(this);
    m_filterRow->setObjectName(QStringLiteral("filterrow"));
    m_filters = new QHBoxLayout(m_filterRow);
    m_filters->setContentsMargins(10, 8, 10, 8);
    m_filters->setSpacing(6);
    layout->addWidget(m_filterRow);

    auto *captionBar = new QWidget(this);
    captionBar->setObjectName(QStringLiteral("gridcaptionbar"));
    captionBar->setAttribute(Qt::WA_StyledBackground);
    auto *caption = new QHBoxLayout(captionBar);
    caption->setContentsMargins(6, 2, 6, 2);
    m_gridCaption = new QLabel(captionBar);
    m_gridCaption->setObjectName(QStringLiteral("gridcaption"));
    caption->addWidget(m_gridCaption);
    caption->addStretch(1);
    m_captionButtons = new QHBoxLayout;
    m_captionButtons->setSpacing(2);
    caption->addLayout(m_captionButtons);
    captionBar->hide();  // shown once it has a caption or a button
    layout->addWidget(captionBar);

    // The model keeps a pointer to m_table, so the table is set up before the model is created.
    m_table = GridTable();
    m_model = new TextGridModel(&m_table, this);
    advgrid = new TextGridView(this);
    advgrid->setObjectName(QStringLiteral("advgrid"));
    advgrid->setModel(m_model);
    advgrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    advgrid->setSelectionMode(QAbstractItemView::SingleSelection);
    advgrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    advgrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    layout->addWidget(advgrid, 1);

    auto *commandRow = new QWidget(this);
    commandRow->setObjectName(QStringLiteral("commandrow"));
    m_commands = new QHBoxLayout(commandRow);
    m_commands->setContentsMargins(10, 6, 10, 6);
    // The stretch comes first, so commands added later line up on the right.
    m_commands->addStretch(1);
    commandRow->hide();  // shown with its first command
    layout->addWidget(commandRow);
}

ListWindow::~ListWindow()
{
    // The grid goes before the table it shows.
    delete advgrid;
    // The model is deleted here as well, before m_table is destroyed with the other members.
    delete m_model;
}

void ListWindow::run(const std::function<void()> &command)
{
    // Qt's override cursors stack. Each call pushes exactly one, and the guard inside the lambda
    // pops it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RunShowingErrors(this, [&] {
        // The cursor is back before a failure's message shows.
        const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        command();
    });
}

void ListWindow::addDateRange(const QString &label, bool quickMenu, bool forReports)
{
    // Both pickers start at today and show dates as yyyy-MM-dd.
    auto picker = [this](const QString &name) {
        auto *edit = new QDateEdit(QDate::currentDate(), m_filterRow);
        edit->setObjectName(name);
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        edit->setMinimumWidth(112);
        return edit;
    };
    dtpfrom = picker(QStringLiteral("dtpfrom"));
    dtpto = picker(QStringLiteral("dtpto"));
    // Only the end date is watched: Enter there runs a search (see eventFilter).
    dtpto->installEventFilter(this);
    addFilter(label, dtpfrom);
    addFilter(QStringLiteral("到"), dtpto);
    if (quickMenu) {
        auto *menu = new DateQuickMenu(dtpfrom, dtpto, forReports, this);
        // A choice from the quick menu runs a search straight away.
        connect(menu, &DateQuickMenu::rangeChosen, this, [this] { run([this] { search(); }); });
        QToolButton *button = addFilterButton(QStringLiteral("spkuaijie"), QStringLiteral("快捷日期"));
        // The menu pops up at the mouse pointer rather than under the button.
        connect(button, &QToolButton::clicked, this, [menu] { menu->popup(QCursor::pos()); });
    }
}

QComboBox *ListWindow::addSearchWords(const QString &hint)
{
    // Created without a parent; addFilter reparents it into the filter row.
    auto *box = new QComboBox;
    box->setObjectName(QStringLiteral("edsearchcontent"));
    box->setEditable(true);
    // Typed words are never added to the list. The completer matches text anywhere in an item, not
    // only at its start.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumWidth(220);
    box->setToolTip(hint);
    box->completer()->setCompletionMode(QCompleter::PopupCompletion);
    box->completer()->setFilterMode(Qt::MatchContains);
    // Enter in the text field runs a search.
    connect(box->lineEdit(), &QLineEdit::returnPressed, this, [this] { run([this] { search(); }); });
    addFilter(QStringLiteral("检索内容:"), box);
    return box;
}

void ListWindow::addFilter(const QString &label, QWidget *widget)
{
    // An empty label adds no label widget, only the given widget.
    if (!label.isEmpty())
        m_filters->addWidget(new QLabel(label, m_filterRow));
    // Reparenting makes the widget a direct child of the filter row, which the style rules reach
    // through #filterrow.
    widget->setParent(m_filterRow);
    m_filters->addWidget(widget);
}

QToolButton *ListWindow::addFilterButton(const QString &name, const QString &caption, const QString &hint)
{
    auto *button = new QToolButton(m_filterRow);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    m_filters->addWidget(button);
    return button;
}

QToolButton *ListWindow::addSearchButton()
{
    QToolButton *button = addFilterButton(QStringLiteral("sbsearch"), QStringLiteral("查找(刷新)"), QStringLiteral("搜索"));
    connect(button, &QToolButton::clicked, this, [this] { run([this] { search(); }); });
    return button;
}

void ListWindow::addFilterStretch()
{
    m_filters->addStretch(1);
}

QToolButton *ListWindow::addCaptionButton(const QString &name, const QString &caption)
{
    // The caption bar is reached through the caption label's parent. Adding the first button makes
    // the bar visible.
    auto *bar = m_gridCaption->parentWidget();
    auto *button = new QToolButton(bar);
    button->setObjectName(name);
    button->setText(caption);
    button->setCursor(Qt::PointingHandCursor);
    m_captionButtons->addWidget(button);
    bar->show();
    return button;
}

QToolButton *ListWindow::addCommand(const QString &name, const QString &caption)
{
    // The command row is found by its object name because no member holds it. Renaming it in the
    // constructor would leave row null here.
    auto *row = findChild<QWidget *>(QStringLiteral("commandrow"));
    auto *button = new QToolButton(row);
    button->setObjectName(name);
    button->setText(caption);
    button->setMinimumWidth(80);
    m_commands->addWidget(button);
    row->show();
    return button;
}

void ListWindow::setGridCaption(const QString &caption)
{
    m_gridCaption->setText(caption);
    // Setting any caption shows the bar, even an empty caption.
    m_gridCaption->parentWidget()->show();
}

void ListWindow::placeBesideGrid(QWidget *side)
{
    // Swaps the grid for a horizontal splitter at the same layout position, with stretch 1. The
    // grid gets 3 parts of the width and the side widget 2, and neither pane can be collapsed.
    auto *frame = static_cast<QVBoxLayout *>(layout());
    const int at = frame->indexOf(advgrid);
    frame->removeWidget(advgrid);
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("gridsplitter"));
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(advgrid);
    splitter->addWidget(side);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    frame->insertWidget(at, splitter, 1);
}

QString ListWindow::gridCaption() const
{
    return m_gridCaption->text();
}

QDate ListWindow::firstDefaultDay(const QString &days)
{
    // Returns today minus the given number of days. Text that is not a number counts as 0, giving
    // today; " 7 " gives seven days ago.
    return QDate::currentDate().addDays(-days.trimmed().toInt());
}

bool ListWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dtpto && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter in the end date searches. Returning true consumes the key, so the date edit does
        // not handle it as well.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            run([this] { search(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ListWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // std::exchange sets m_shown and returns its old value, so firstShow runs only on the first
    // show, after the base handler has run.
    if (std::exchange(m_shown, true))
        return;
    firstShow();
}
