#pragma once

#include "ui/changeclassdialog.h"

// 更改资料分类 for a product: either level of the product class tree may be chosen.
class TfrmChangeProductClass : public ChangeClassDialog
{
    Q_OBJECT
public:
    TfrmChangeProductClass(Database &db, qint64 modelId, QWidget *parent = nullptr);
};
