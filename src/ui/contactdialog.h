#pragma once

#include "recorddialog.h"

// The record dialog of a customer or an employee: add (l_IFNEW) or change record l_ItemID,
// which then belongs to class l_ClassID; l_IFOK tells the caller it was saved.
class ContactDialog : public RecordDialog
{
    Q_OBJECT
public:
    using RecordDialog::RecordDialog;

    bool l_IFNEW = true;
    qint64 l_ItemID = 0;
    qint64 l_ClassID = 0;
    bool l_IFOK = false;
};
