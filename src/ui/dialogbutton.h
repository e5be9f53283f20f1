#pragma once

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
