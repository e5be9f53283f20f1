/*
 * Filters key presses for every child of a dialog, so Enter steps through the fields and finally
 * presses the default button. It also snapshots field contents to tell whether anything changed.
 * watchFields must run after the dialog's widgets are built and filled, because it both installs
 * the filter and takes the unchanged snapshot. Widgets added later are neither filtered nor
 * compared. mayCancel compares that snapshot with the current contents and may press the button
 * given to setDefaultButton.
 */
#include "dialogkeys.h"

#include "msg.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QToolButton>

// The dialog is the QObject parent, so this object is deleted together with the dialog.
DialogKeys::DialogKeys(QDialog *dialog)
    : QObject(dialog), m_dialog(dialog)
{
}

void DialogKeys::setDefaultButton(QPushButton *button)
{
    m_default = button;
    if (button)
        button->setDefault(true);
}

bool DialogKeys::isField(const QWidget *w) const
{
    // A field is inside the dialog, reachable by Tab, not forwarding focus to a proxy, visible and
    // enabled. Push buttons, tool buttons and tab bars are excluded, so Enter steps over them to
    // the next real field.
    return m_dialog->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isVisible() && w->isEnabled()
        && !qobject_cast<const QPushButton *>(w) && !qobject_cast<const QToolButton *>(w) && !qobject_cast<const QTabBar *>(w);
}

// The focus chain runs from the dialog through its widgets and back: reaching the dialog
// again means there is no field after this one.
QWidget *DialogKeys::nextField(QWidget *from) const
{
    // The walk also stops when the chain ends or wraps back to the starting widget.
    for (QWidget *w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain()) {
        if (w == m_dialog)
            return nullptr;
        if (isField(w))
            return w;
    }
    return nullptr;
}

void DialogKeys::watchFields()
{
    // Calling again replaces the watched list and the snapshot, so the current contents become the
    // new unchanged state.
    m_fields.clear();
    const QList<QWidget *> widgets = m_dialog->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        w->installEventFilter(this);
        // Only these kinds take part in the change check. Check boxes and radio buttons are read
        // through QAbstractButton in fieldState.
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QPlainTextEdit *>(w)
            || qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w) || qobject_cast<QAbstractSpinBox *>(w))
            m_fields.append(w);
    }
    m_unchanged = fieldState();
}

QString DialogKeys::fieldState() const
{
    QStringList state;
    // A field deleted since watchFields adds an empty entry, which keeps every later field at the
    // same position in the joined string.
    for (const QPointer<QWidget> &w : m_fields) {
        if (!w)
            state.append(QString());
        else if (auto *edit = qobject_cast<QLineEdit *>(w))
            state.append(edit->text());
        else if (auto *combo = qobject_cast<QComboBox *>(w))
            state.append(combo->currentText());
        else if (auto *note = qobject_cast<QPlainTextEdit *>(w))
            state.append(note->toPlainText());
        else if (auto *option = qobject_cast<QAbstractButton *>(w))
            state.append(option->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        else if (auto *spin = qobject_cast<QAbstractSpinBox *>(w))
            state.append(spin->text());
    }
    // Entries are joined with the control character U+001E. For example, a line edit holding "A"
    // followed by a checked box gives "A", U+001E, "1".
    return state.join(QChar(0x1e));
}

bool DialogKeys::changed() const
{
    return fieldState() != m_unchanged;
}

bool DialogKeys::mayCancel()
{
    if (!changed())
        return true;
    // 是 clicks the default button but still returns false: the cancel stops, and a successful save
    // closes the dialog on its own. With no enabled default button nothing is saved and the cancel
    // still stops. 否 lets it go on, and 取消 stops it.
    switch (Msg::ask(m_dialog, QStringLiteral("数据已修改，是否保存？"))) {
    case Msg::Yes:
        if (m_default && m_default->isEnabled())
            m_default->click();
        return false;
    case Msg::No:
        return true;
    case Msg::Cancel:
        break;
    }
    return false;
}

bool DialogKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    // Keys a field leaves unhandled travel up its parents: act once, for the focused one.
    auto *focus = qobject_cast<QWidget *>(watched);
    // The filter sits on every child, so a key a child leaves unhandled reaches its parents too.
    // Acting only for the focus widget handles each press once.
    if (!focus || focus != QApplication::focusWidget())
        return false;
    if (auto *button = qobject_cast<QPushButton *>(focus)) {
        button->click();
        return true;
    }
    if (auto *note = qobject_cast<QPlainTextEdit *>(focus); note && key->modifiers() & Qt::ControlModifier) {
        note->insertPlainText(QStringLiteral("\n"));
        return true;
    }
    // Plain Enter in a multi-line note also moves on. The key is consumed in every case, so the
    // dialog never sees it.
    if (QWidget *next = nextField(focus))
        next->setFocus(Qt::TabFocusReason);
    else if (m_default && m_default->isEnabled())
        m_default->click();
    return true;
}
