#pragma once

#include "masterdata/sheetimport.h"

// The product import into a product class: 37 columns, name or guige required, a product
// that exists already (ProductExists) is refused. Two equal rows of one sheet are both
// imported.
class ProductImport : public SheetImport
{
public:
    ProductImport();

protected:
    QString rowKey(const QStringList &row) const override;
    QString rowTitle(const QStringList &row) const override;
    QString incompleteText() const override;
    std::function<bool(const QStringList &row)> existingTest(Database &db) const override;
    bool classExists(Database &db, qint64 classId) const override;
    bool sheetMayRepeatKeys() const override { return true; }
    QString duplicateMessage() const override;
    QString successMessage(const QString &className, int count) const override;
    RowExtras rowExtras(Database &db, qint64 classId) const override;
};
