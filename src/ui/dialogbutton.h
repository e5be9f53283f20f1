#pragma once

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

// A button of a record dialog: named for the tests, never pressed by Enter (Enter moves on in
// these dialogs), wide enough for its caption.
inline QPushButton *DialogButton(QWidget *parent, const char *objectName, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setAutoDefault(false);
    button->setMinimumWidth(80);
    return button;
}

// The body of a record dialog: its fields, then 确定 ("btnOK") and 取消 ("btnCancel", which
// rejects) at the right. Returns 确定 for the caller to connect.
inline QPushButton *LayOutRecordDialog(QDialog *dialog, QLayout *fields)
{
    auto *ok = DialogButton(dialog, "btnOK", QStringLiteral("确定"));
    auto *cancel = DialogButton(dialog, "btnCancel", QStringLiteral("取消"));
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(20, 18, 20, 14);
    layout->addLayout(fields);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    return ok;
}
