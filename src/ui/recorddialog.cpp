/*
 * Gives the master-data record dialogs their first-show setup and their guarded cancel: FormShow
 * runs once, through RunShowingErrors, then DialogKeys takes 确定 as its default button and watches
 * the fields, and every reject first asks DialogKeys::mayCancel.
 */
#include "recorddialog.h"

#include "dialogkeys.h"
#include "msg.h"
#include "recordform.h"

#include <QPushButton>

RecordDialog::RecordDialog(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    m_form = new RecordForm(this);
    m_keys = new DialogKeys(this);
}

void RecordDialog::run(const std::function<void()> &command)
{
    RunShowingErrors(this, command);
}

void RecordDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // showEvent fires again on every re-show; m_shown keeps FormShow to the first one.
    if (m_shown)
        return;
    m_shown = true;
    run([this] { FormShow(); });
    // The fields as FormShow filled them are the unchanged state; 确定 is the default button.
    const QList<QPushButton *> buttons = findChildren<QPushButton *>();
    for (QPushButton *b : buttons)
        if (b->text() == QStringLiteral("确定"))
            m_keys->setDefaultButton(b);
    m_keys->watchFields();
}

void RecordDialog::reject()
{
    // When mayCancel refuses, reject does nothing and the dialog stays open.
    if (m_keys->mayCancel())
        QDialog::reject();
}
