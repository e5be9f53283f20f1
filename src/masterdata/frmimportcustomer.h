#pragma once

#include "ui/importwindow.h"

// 导入客户资料: customers from a spreadsheet into one customer class.
class TfrmImportCustomer : public SheetImportWindow
{
    Q_OBJECT
public:
    TfrmImportCustomer(Session &session, qint64 classId, const QString &className, QWidget *owner = nullptr);
};
