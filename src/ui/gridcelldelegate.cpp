/*
 * Item delegate for TextGridModel grids. createEditor chooses an editor from the column's
 * FEDITORTYPE and the optional drop-down and item sources. setEditorData and setModelData move
 * cell text in and out as plain strings, while paint and editorEvent draw button columns and turn
 * their clicks into buttonClicked. The one open editor and its index are held in m_openEditor and
 * m_openIndex: createEditor sets them, and destroyEditor clears them. accept, commitOpenEditor and
 * eventFilter act only on that editor, and Enter commits and closes it, then emits editorAccepted.
 */
#include "gridcelldelegate.h"

#include "textgridmodel.h"
#include "core/textlimits.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QAction>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMetaMethod>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSpinBox>
#include <QStringListModel>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

namespace {

// Property on drop-down line edits. It holds -1 until a row is picked, then the picked source row.
// Its presence is what setModelData uses to recognise a drop-down editor.
const char kDropDownRow[] = "dropDownRow";

// The drop-down row a completion index stands for.
int sourceRow(QCompleter *completer, const QModelIndex &index)
{
    // The completion model is a proxy over the drop-down model. Without a proxy or a valid index
    // the result is -1, meaning no row.
    auto *proxy = qobject_cast<QAbstractProxyModel *>(completer->completionModel());
    return proxy && index.isValid() ? proxy->mapToSource(index).row() : -1;
}

QIcon colourSwatch(const QString &name)
{
    QPixmap swatch(14, 14);
    swatch.fill(QColor(name));
    return QIcon(swatch);
}

void showCheckedWords(QToolButton *button)
{
    QStringList words;
    for (const QAction *a : button->menu()->actions())
        if (a->isChecked())
            words.append(a->text());
    // Checked words are joined with commas in menu order. setEditorData splits at commas again, so
    // a word containing a comma does not come back checked.
    button->setText(words.join(QLatin1Char(',')));
}

} // namespace

GridCellDelegate::GridCellDelegate(TextGridModel *model, QObject *parent)
    : QStyledItemDelegate(parent), m_model(model)
{
}

QWidget *GridCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    Q_UNUSED(option);
    QWidget *editor = nullptr;
    // The view's column number indexes the table's column list directly, so the view must show the
    // table's columns in order.
    const TCols &setting = m_model->table()->columns()[index.column()];
    const QString kind = setting.FEDITORTYPE;
    // The item source is asked only when a branch needs it, and yields nullopt when none is set.
    const auto items = [&] { return m_items ? m_items(index.row(), index.column()) : std::nullopt; };
    // Checks run in order: editor kind first, then the drop-down source, then the item list, then
    // a plain line edit. A spin-box column with an item source therefore still gets a spin box.
    if (kind == QLatin1String("edDateEdit")) {
        auto *edit = new QDateEdit(parent);
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        edit->setCalendarPopup(true);
        editor = edit;
    } else if (kind == QLatin1String("edSpinEdit")) {
        auto *spin = new QSpinBox(parent);
        spin->setRange(0, 99999);
        spin->setFrame(false);
        editor = spin;
    } else if (kind == QLatin1String("edColorBox")) {
        auto *combo = new QComboBox(parent);
        // With no items the colour box opens empty.
        for (const QString &name : items().value_or(QStringList()))
            combo->addItem(colourSwatch(name), name);
        editor = combo;
    } else if (kind == QLatin1String("edCheckList")) {
        auto *button = new QToolButton(parent);
        button->setPopupMode(QToolButton::InstantPopup);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        auto *menu = new QMenu(button);
        for (const QString &word : items().value_or(QStringList())) {
            QAction *a = menu->addAction(word);
            a->setCheckable(true);
            // Each toggle rewrites the button text, which is what setModelData stores.
            connect(a, &QAction::toggled, button, [button] { showCheckedWords(button); });
        }
        button->setMenu(menu);
        editor = button;
    } else if (const std::optional<DropDown> dropDown = m_dropDowns ? m_dropDowns(index.row(), index.column()) : std::nullopt;
               dropDown && dropDown->model) {
        editor = createDropDownEditor(parent, *dropDown);
    } else if (const std::optional<QStringList> list = items()) {
        auto *combo = new QComboBox(parent);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->lineEdit()->setMaxLength(TextLimits::maxLength(setting.ffieldname));
        // A string list model fills long lists (every product name) at once.
        combo->setModel(new QStringListModel(*list, combo));
        combo->completer()->setCompletionMode(QCompleter::PopupCompletion);
        combo->completer()->setFilterMode(Qt::MatchContains);
        // The list drops as soon as the cell opens; typing then filters it. A key that opened
        // the cell has already filtered it by the time this runs.
        // Enter in the dropped list confirms the cell like Enter in the cell (eventFilter).
        combo->completer()->popup()->installEventFilter(const_cast<GridCellDelegate *>(this));
        QTimer::singleShot(0, combo, [combo] {
            QCompleter *completer = combo->completer();
            // Nothing happens for an empty list, when focus has already left the editor, or when
            // typing has already dropped the list.
            if (combo->count() == 0 || !combo->hasFocus() || completer->popup()->isVisible())
                return;
            // setEditorData leaves the whole text selected, so an untouched cell shows the full
            // list. For example, a cell with all of "苹果" selected gets an empty prefix, but after
            // typing "苹" over it the prefix is "苹".
            const QString typed = combo->lineEdit()->selectedText() == combo->currentText() ? QString() : combo->currentText();
            completer->setCompletionPrefix(typed);
            completer->complete();
        });
        editor = combo;
    } else {
        auto *edit = new QLineEdit(parent);
        edit->setFrame(false);
        edit->setMaxLength(TextLimits::maxLength(setting.ffieldname));
        if (kind == QLatin1String("edFloat")) {
            // Digits, one point, a sign and thousands separators; the line reads what it can.
            static const QRegularExpression number(QStringLiteral("^[-+]?[0-9,]*\\.?[0-9]*$"));
            edit->setValidator(new QRegularExpressionValidator(number, edit));
        } else if (kind == QLatin1String("edEditBtn") && isSignalConnected(QMetaMethod::fromSignal(&GridCellDelegate::ellipsisClicked))) {
            QAction *more = edit->addAction(QIcon(), QLineEdit::TrailingPosition);
            more->setText(QStringLiteral("…"));
            // Row and column are copied now, so the signal names the cell that opened the editor.
            const int row = index.row(), column = index.column();
            connect(more, &QAction::triggered, this, [this, row, column] { Q_EMIT const_cast<GridCellDelegate *>(this)->ellipsisClicked(row, column); });
        }
        editor = edit;
    }
    // Every editor created becomes the open one, replacing any earlier one.
    m_openEditor = editor;
    m_openIndex = index;
    return editor;
}

QWidget *GridCellDelegate::createDropDownEditor(QWidget *parent, const DropDown &dropDown) const
{
    auto *edit = new QLineEdit(parent);
    edit->setFrame(false);
    edit->setProperty(kDropDownRow, -1);
    auto *completer = new QCompleter(dropDown.model, edit);
    completer->setWidget(edit);
    completer->setCompletionColumn(dropDown.matchColumn);
    completer->setCompletionRole(Qt::EditRole);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    // This tells the completer the model is already sorted case-insensitively on matchColumn. A
    // drop-down model not sorted that way can miss matches.
    completer->setModelSorting(QCompleter::CaseInsensitivelySortedModel);
    completer->setMaxVisibleItems(12);

    // Created without a parent, because the completer takes ownership of the popup.
    auto *list = new QTableView;
    list->horizontalHeader()->hide();
    list->verticalHeader()->hide();
    list->verticalHeader()->setDefaultSectionSize(20);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setShowGrid(false);
    list->setWordWrap(false);
    completer->setPopup(list);
    // The popup is as wide as its frames, the scroll bar and the visible columns. For example,
    // frame 1, scroll bar 16 and columns of 100 and 60 give 2 + 16 + 160 = 178.
    int width = 2 * list->frameWidth() + list->verticalScrollBar()->sizeHint().width();
    const QList<TCols> &columns = dropDown.model->table()->columns();
    for (int c = 0; c < columns.size(); ++c) {
        // Columns with a width of zero or less are hidden and add nothing to the width.
        list->setColumnHidden(c, columns[c].fwidth <= 0);
        if (columns[c].fwidth > 0) {
            list->setColumnWidth(c, columns[c].fwidth);
            width += columns[c].fwidth;
        }
    }

    // The list drops down while typing, its first row ready for Enter.
    connect(edit, &QLineEdit::textEdited, completer, [completer, edit, width](const QString &text) {
        completer->setCompletionPrefix(text.trimmed());
        // Blank text or no match hides the list rather than showing an empty one.
        if (text.trimmed().isEmpty() || completer->completionCount() == 0) {
            completer->popup()->hide();
            return;
        }
        // The list is drawn at the computed width instead of the edit's width, so all its visible
        // columns fit.
        completer->complete(QRect(0, 0, width, edit->height()));
        completer->popup()->setCurrentIndex(completer->completionModel()->index(0, 0));
    });
    connect(completer, QOverload<const QModelIndex &>::of(&QCompleter::activated), edit, [this, completer, edit](const QModelIndex &index) {
        // Records which source row was picked, for setModelData to report.
        edit->setProperty(kDropDownRow, sourceRow(completer, index));
        // Leave the completer's own key handling before the editor goes.
        QTimer::singleShot(0, edit, [this, edit] { const_cast<GridCellDelegate *>(this)->accept(edit); });
    });
    return edit;
}

void GridCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // Every editor starts from the cell's edit text.
    const QString text = index.data(Qt::EditRole).toString();
    if (auto *date = qobject_cast<QDateEdit *>(editor)) {
        const QDate d = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        // Empty or malformed text opens the date editor on today.
        date->setDate(d.isValid() ? d : QDate::currentDate());
    } else if (auto *spin = qobject_cast<QSpinBox *>(editor)) {
        // Text that is not a number starts the spin box at 0.
        spin->setValue(text.trimmed().toInt());
    } else if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        if (combo->isEditable()) {
            combo->setEditText(text);
            combo->lineEdit()->selectAll();  // a key typed into the cell replaces its text, as in a plain cell
        }
        else
            combo->setCurrentIndex(combo->findText(text.trimmed(), Qt::MatchFixedString));
    } else if (auto *button = qobject_cast<QToolButton *>(editor)) {
        // Empty pieces are skipped, and a word is checked only on an exact match.
        const QStringList words = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (QAction *a : button->menu()->actions())
            a->setChecked(words.contains(a->text()));
        showCheckedWords(button);
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        // Drop-down editors are line edits too and get the plain text here.
        line->setText(text);
    }
}

void GridCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    QString text;
    if (auto *date = qobject_cast<QDateEdit *>(editor))
        text = date->date().toString(QStringLiteral("yyyy-MM-dd"));
    else if (auto *spin = qobject_cast<QSpinBox *>(editor))
        text = QString::number(spin->value());
    else if (auto *combo = qobject_cast<QComboBox *>(editor))
        text = combo->currentText();
    else if (auto *button = qobject_cast<QToolButton *>(editor))
        text = button->text();
    else if (auto *line = qobject_cast<QLineEdit *>(editor))
        text = line->text();

    int chosen = -1;
    // Only drop-down editors carry the row property. Editable combo boxes also hold a completer
    // among their children but lack the property, so they are skipped.
    if (auto *completer = editor->findChild<QCompleter *>(); completer && editor->property(kDropDownRow).isValid()) {
        chosen = editor->property(kDropDownRow).toInt();
        // Without a pick, non-blank text takes the first completion. Blank text chooses no row.
        if (chosen < 0 && !text.trimmed().isEmpty()) {
            // Enter without a pick takes the first row that matches.
            completer->setCompletionPrefix(text.trimmed());
            // setCurrentRow fails when nothing matches, which leaves chosen at -1.
            if (completer->setCurrentRow(0))
                chosen = sourceRow(completer, completer->currentIndex());
        }
    }
    // The text is stored before dropDownChosen, so its handlers read the new cell value.
    model->setData(index, text, Qt::EditRole);
    if (chosen >= 0)
        Q_EMIT const_cast<GridCellDelegate *>(this)->dropDownChosen(index.row(), index.column(), chosen);
}

void GridCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Ordinary columns and footer rows keep the default drawing.
    if (!m_model->isButtonColumn(index.column()) || m_model->isFooterRow(index.row())) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionButton button;
    button.rect = option.rect.adjusted(2, 2, -2, -2);
    button.text = index.data(Qt::DisplayRole).toString();
    button.state = option.state | QStyle::State_Raised;
    const QWidget *view = option.widget;
    (view ? view->style() : QApplication::style())->drawControl(QStyle::CE_PushButton, &button, painter, view);
}

bool GridCellDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (m_model->isButtonColumn(index.column()) && !m_model->isFooterRow(index.row())) {
        // A release counts only inside the cell, so dragging off the cell before letting go clicks
        // nothing.
        const bool released = event->type() == QEvent::MouseButtonRelease
            && option.rect.contains(static_cast<QMouseEvent *>(event)->position().toPoint());
        const bool pressed = event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space;
        if (released || pressed) {
            Q_EMIT buttonClicked(index.row(), index.column());
            return true;
        }
        // Presses and double clicks are consumed, so a button cell never starts an editor. Other
        // events are left unhandled.
        return event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

void GridCellDelegate::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    // Only the remembered editor clears the state, so an older editor destroyed late leaves the
    // current one alone.
    if (editor == m_openEditor) {
        m_openEditor.clear();
        m_openIndex = QPersistentModelIndex();
    }
    QStyledItemDelegate::destroyEditor(editor, index);
}

void GridCellDelegate::accept(QWidget *editor)
{
    if (editor != m_openEditor)
        return;
    // The index is copied first, because closeEditor leads to destroyEditor, which clears
    // m_openIndex.
    const QPersistentModelIndex index = m_openIndex;
    Q_EMIT commitData(editor);
    Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
    // editorAccepted is skipped when the cell's row has been removed in the meantime.
    if (index.isValid())
        Q_EMIT editorAccepted(index.row(), index.column());
}

void GridCellDelegate::commitOpenEditor()
{
    // Unlike accept, this emits no editorAccepted.
    if (QWidget *editor = m_openEditor) {
        Q_EMIT commitData(editor);
        Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

bool GridCellDelegate::eventFilter(QObject *object, QEvent *event)
{
    // Enter in a list cell's dropped list takes the row the user moved to, else the typed
    // text, and confirms the cell: the list never costs the clerk a second Enter.
    if (auto *combo = qobject_cast<QComboBox *>(m_openEditor.data());
        combo && combo->completer() && object == combo->completer()->popup() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            QAbstractItemView *list = combo->completer()->popup();
            // With no current row the typed text stays as the value.
            if (list->currentIndex().isValid())
                combo->setEditText(list->currentIndex().data(Qt::DisplayRole).toString());
            accept(combo);
            return true;
        }
    }
    // The list is no editor: none of the editor handling below applies to it.
    if (qobject_cast<QAbstractItemView *>(object))
        return false;

    // Item views install the delegate as an event filter on its editors, which is how editor keys
    // arrive here.
    if (event->type() == QEvent::KeyPress && object == m_openEditor) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        auto *combo = qobject_cast<QComboBox *>(object);
        // While a combo box's own list is open, Enter is left to that list.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !(combo && combo->view()->isVisible())) {
            accept(m_openEditor);
            return true;
        }
    }
    // The base class handles Tab, Escape and focus loss.
    return QStyledItemDelegate::eventFilter(object, event);
}
