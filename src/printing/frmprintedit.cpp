/*
 * Edits one print parameter's name and print text. On first show a stored parameter is loaded by
 * ITEMID unless l_IFNEW is set; 确定 saves through PrintParameterStore and closes only when the
 * store accepts. An event filter and keyPressEvent route Enter from the name to the text to 确定,
 * and only the button closes the dialog.
 */
#include "frmprintedit.h"

#include "printparameterstore.h"
#include "core/databaseerror.h"
#include "ui/dialogbutton.h"
#include "ui/functionwindow.h"
#include "ui/msg.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmPrintEdit::TfrmPrintEdit(Database &db, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_db(db)
{
    setObjectName(QStringLiteral("frmPrintEdit"));
    MarkFunctionWindow(this);
    setWindowTitle(QStringLiteral("打印参数"));
    edname = new QLineEdit(this);
    edname->setObjectName(QStringLiteral("edname"));
    // Names are capped at 50 characters in the editor.
    edname->setMaxLength(50);
    edname->setMinimumWidth(320);
    edvalue = new QPlainTextEdit(this);
    edvalue->setObjectName(QStringLiteral("edvalue"));
    edvalue->setMinimumHeight(110);
    edvalue->setTabChangesFocus(true);
    edvalue->setToolTip(QStringLiteral("回车到“确定”；Shift+回车换行"));
    edname->installEventFilter(this);
    edvalue->installEventFilter(this);

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignTop);
    form->addRow(QStringLiteral("参数名称:"), edname);
    form->addRow(QStringLiteral("打印文本:"), edvalue);
    btnOK = LayOutRecordDialog(this, form);
    connect(btnOK, &QPushButton::clicked, this, &TfrmPrintEdit::btnOKClick);
}

void TfrmPrintEdit::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Loading happens on the first show only, so l_IFNEW and ITEMID must be set before showing. A
    // parameter that is not found leaves both fields empty; a DatabaseError is reported and the
    // dialog stays open.
    if (m_shown)
        return;
    m_shown = true;
    if (!l_IFNEW) {
        try {
            if (const std::optional<PrintParameter> p = PrintParameterStore(m_db).find(ITEMID)) {
                edname->setText(p->name);
                edvalue->setPlainText(p->value);
            }
        } catch (const DatabaseError &e) {
            Msg::error(this, e.text());
        }
    }
    edname->setFocus();
}

bool TfrmPrintEdit::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the name goes to the text, Enter in the text to 确定 (Shift+Enter breaks the line).
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && watched == edname) {
            edvalue->setFocus();
            return true;
        }
        // Shift+Enter falls through to the text edit's own handling, which inserts a line break.
        if (enter && watched == edvalue && !(key->modifiers() & Qt::ShiftModifier)) {
            btnOK->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmPrintEdit::keyPressEvent(QKeyEvent *event)
{
    // Enter on 确定 presses it; elsewhere it never closes the dialog.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // Enter is swallowed here, so QDialog's own handling, which would press the default
        // button, never runs.
        if (focusWidget() == btnOK)
            btnOK->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmPrintEdit::btnOKClick()
{
    std::optional<PrintParameterStore::Refusal> refusal;
    try {
        // A new parameter is saved with id 0. save returns a refusal that says which field to
        // focus, or nothing once the parameter is saved.
        refusal = PrintParameterStore(m_db).save(l_IFNEW ? 0 : ITEMID, edname->text(), edvalue->toPlainText());
    } catch (const DatabaseError &e) {
        Msg::error(this, e.text());
        return;
    }
    // On refusal the dialog stays open, with focus on the field the refusal names.
    if (refusal) {
        Msg::warning(this, refusal->message);
        if (refusal->focusValue)
            edvalue->setFocus();
        else
            edname->setFocus();
        return;
    }
    accept();
}
