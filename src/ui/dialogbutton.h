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

// The 确定/取消 row at the foot of a record dialog, right-aligned: 取消 closes the dialog;
// returns 确定 for the caller to connect.
inline QPushButton *AddOkCancelRow(QDialog *dialog, QBoxLayout *layout, const char *okName = "btnOK", const char *cancelName = "btnCancel")
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    auto *ok = DialogButton(dialog, okName, QStringLiteral("确定"));
    auto *cancel = DialogButton(dialog, cancelName, QStringLiteral("取消"));
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return ok;
}

// The body of a record dialog: its fields, then the 确定/取消 row. Returns 确定 for the caller
// to connect.
inline QPushButton *LayOutRecordDialog(QDialog *dialog, QLayout *fields)
{
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(20, 18, 20, 14);
    layout->addLayout(fields);
    layout->addSpacing(8);
    return AddOkCancelRow(dialog, layout);
}
