#pragma once

#include "frmaddcustomerclass.h"

// 联系人分类: the employee groups, as the customer classes.
class TfrmAddLinkerClass : public TfrmAddCustomerClass
{
    Q_OBJECT
public:
    TfrmAddLinkerClass(Database &db, qint64 classId, QWidget *parent = nullptr)
        : TfrmAddCustomerClass(db, classId, QStringLiteral("联系人分类"), true, parent)
    {
    }
};
