/*
 * Declares the dialog that moves one customer, given by id and name, to another class.
 */
#pragma once

#include "ui/changeclassdialog.h"

// 更改资料分类 for a customer.
class TfrmChangeCustomerClass : public ChangeClassDialog
{
    Q_OBJECT
public:
    TfrmChangeCustomerClass(Database &db, qint64 customerId, const QString &customerName, QWidget *parent = nullptr);
};
