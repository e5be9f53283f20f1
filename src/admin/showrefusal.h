#pragma once

#include "admin/useraccounts.h"
#include "ui/msg.h"

#include <QWidget>

// Shows a user command's refusal with its icon and puts the focus on the control of its field
// (fields maps the field names to the dialog's controls).
inline void ShowRefusal(QWidget *parent, const AccountRefusal &refusal, const QHash<QString, QWidget *> &fields = {})
{
    switch (refusal.kind) {
    case AccountRefusal::Refusal:
        Msg::info(parent, refusal.message);
        break;
    case AccountRefusal::Validation:
        Msg::warning(parent, refusal.message);
        break;
    case AccountRefusal::Failure:
        Msg::error(parent, refusal.message);
        break;
    }
    if (QWidget *field = fields.value(refusal.field))
        field->setFocus();
}
