/*
 * Builds record-dialog fields on a grid from Field descriptions and keeps each control and its
 * caption in two hashes keyed by the upper-cased column name, so every lookup through field() and
 * label() ignores case. addFields has to run before text, setText, setItems or focus; for a column
 * never added, or whose control is of another kind, they do nothing or return an empty string.
 * Line and Combo controls take their maximum length from TextLimits for their column; a Note has
 * none.
 */
#include "recordform.h"

#include "core/textlimits.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>

RecordForm::RecordForm(QWidget *owner)
    : QObject(owner), m_owner(owner)
{
}

void RecordForm::addFields(QGridLayout *grid, const QList<Field> &fields, int perRow, int firstRow)
{
    // A layout not yet set on a widget has no parent widget; the form's owner then parents the
    // controls.
    QWidget *parent = grid->parentWidget() ? grid->parentWidget() : m_owner;
    for (int i = 0; i < fields.size(); ++i) {
        const Field &f = fields[i];
        auto *caption = new QLabel(QString::fromUtf8(f.label), parent);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QWidget *edit = nullptr;
        switch (f.kind) {
        case Line:
            edit = new QLineEdit(parent);
            static_cast<QLineEdit *>(edit)->setMaxLength(TextLimits::maxLength(QString::fromLatin1(f.column)));
            break;
        case Combo: {
            auto *combo = new QComboBox(parent);
            combo->setEditable(true);
            combo->lineEdit()->setMaxLength(TextLimits::maxLength(QString::fromLatin1(f.column)));
            edit = combo;
            break;
        }
        case Note:
            edit = new QPlainTextEdit(parent);
            break;
        }
        edit->setObjectName(QString::fromLatin1(f.name));
        // Each pair takes two grid columns: with perRow 2 and firstRow 0, field 3 lands on row 1,
        // its caption in column 2 and its control in column 3.
        const int row = firstRow + i / perRow;
        const int col = (i % perRow) * 2;
        // A note takes two rows, its caption's row and the one below, each spanning all perRow * 2
        // columns, with the caption aligned left.
        if (f.kind == Note) {
            caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            grid->addWidget(caption, row, 0, 1, perRow * 2);
            grid->addWidget(edit, row + 1, 0, 1, perRow * 2);
        } else {
            grid->addWidget(caption, row, col);
            grid->addWidget(edit, row, col + 1);
        }
        const QString key = QString::fromLatin1(f.column).toUpper();
        // A later field with the same column replaces the earlier one in both hashes.
        m_fields.insert(key, edit);
        m_labels.insert(key, caption);
    }
}

QString RecordForm::text(const QString &column) const
{
    QWidget *w = field(column);
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return edit->text();
    if (auto *combo = qobject_cast<QComboBox *>(w))
        return combo->currentText();
    if (auto *note = qobject_cast<QPlainTextEdit *>(w))
        return note->toPlainText();
    // An unknown column gives an empty string.
    return {};
}

void RecordForm::setText(const QString &column, const QString &text)
{
    QWidget *w = field(column);
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        edit->setText(text);
    else if (auto *combo = qobject_cast<QComboBox *>(w))
        combo->setEditText(text);
    else if (auto *note = qobject_cast<QPlainTextEdit *>(w))
        note->setPlainText(text);
}

void RecordForm::setItems(const QString &column, const QStringList &items)
{
    if (auto *combo = qobject_cast<QComboBox *>(field(column))) {
        // The text shown is kept across the new list; index -1 leaves no item current, so the edit
        // shows that text and not the first item.
        const QString text = combo->currentText();
        combo->clear();
        combo->addItems(items);
        combo->setCurrentIndex(-1);
        combo->setEditText(text);
    }
}

void RecordForm::focus(const QString &column) const
{
    QWidget *w = field(column);
    if (!w)
        return;
    // Up the parents: the page of a tab widget is shown first.
    for (QWidget *p = w; p; p = p->parentWidget()) {
        // A tab page's parent is the tab widget's QStackedWidget, whose parent is the QTabWidget;
        // each level of nested tabs is switched on the way up.
        if (auto *stack = qobject_cast<QStackedWidget *>(p->parentWidget()))
            if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()))
                tabs->setCurrentWidget(p);
    }
    w->setFocus();
}
