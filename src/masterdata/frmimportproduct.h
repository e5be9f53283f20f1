#pragma once

#include "ui/importwindow.h"

// 导入产品资料: products from a spreadsheet into one product class.
class TfrmImportProduct : public SheetImportWindow
{
    Q_OBJECT
public:
    TfrmImportProduct(Session &session, qint64 classId, const QString &className, QWidget *owner = nullptr);
};
