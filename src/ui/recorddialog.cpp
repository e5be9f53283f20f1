#include "recorddialog.h"

#include "msg.h"
#include "recordform.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QPlainTextEdit>

RecordDialog::RecordDialog(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    m_form = new RecordForm(this);
}

void RecordDialog::run(const std::function<void()> &command)
{
    RunShowingErrors(this, command);
}

void RecordDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    run([this] { FormShow(); });
}

namespace {

bool isEnter(const QKeyEvent *key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

void RecordDialog::keyPressEvent(QKeyEvent *event)
{
    if (isEnter(event)) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool RecordDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The fields' lists and notes are watched (RecordForm installs the filter).
    if (event->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent *>(event))
        && (qobject_cast<QComboBox *>(watched) || qobject_cast<QPlainTextEdit *>(watched))) {
        auto *note = qobject_cast<QPlainTextEdit *>(watched);
        if (note && static_cast<QKeyEvent *>(event)->modifiers() & Qt::ControlModifier)
            note->insertPlainText(QStringLiteral("\n"));
        else
            focusNextChild();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
