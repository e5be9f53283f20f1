#pragma once

#include "masterdata/sheetimport.h"

// The customer import into a customer class: 6 columns, the name required and unique
// ignoring case among every row of picuslink (classes included) and within the sheet. A row
// without a name shows blue as a repeated one does: the window's legend knows no other colour.
class CustomerImport : public SheetImport
{
public:
    CustomerImport();

protected:
    QString rowKey(const QStringList &row) const override;
    QString rowTitle(const QStringList &row) const override;
    QString incompleteText() const override;
    ImportProblem::Kind incompleteKind() const override { return ImportProblem::Duplicate; }
    std::function<bool(const QStringList &row)> existingTest(Database &db) const override;
    bool classExists(Database &db, qint64 classId) const override;
    bool sheetMayRepeatKeys() const override { return false; }
    QString duplicateMessage() const override;
    QString successMessage(const QString &className, int count) const override;
    RowExtras rowExtras(Database &db, qint64 classId) const override;
};
