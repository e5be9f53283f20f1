#pragma once

#include "bills/billdocument.h"
#include "core/gridsettings.h"
#include "core/queryhelpers.h"
#include "core/systemparameters.h"
#include "testkit/clerkbill.h"
#include "testkit/testkit.h"

// A seeded database with its parameters loaded and a blank bill built from the line grid settings.
class BillFixture : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        LoadSystemParameters(db(), folder().appFolder(), params);
        bill = BillDocument(GridColumns(db(), "cqsalebill"));
        bill.setRowCount(3);
        bill.setHeader("fdate", "2026-12-12");
    }

    // A product with the columns the tests care about.
    void addProduct(int id, const QString &name, const QString &guige, const QVariantMap &more = {})
    {
        QVariantMap row{{"FModelID", id}, {"FClassID", 1}, {"FXinghao", name}, {"FGuige", guige}};
        for (auto it = more.begin(); it != more.end(); ++it)
            row.insert(it.key(), it.value());
        InsertRow(db(), "cqproduct", row);
    }

    // An earlier bill, typed and saved as a clerk does; returns its FInterID.
    QString saveEarlierBill(const QString &customer, const QList<ClerkLine> &lines)
    {
        const QString id = SaveClerkBill(db(), params, {customer, lines});
        EXPECT_FALSE(id.isEmpty()) << customer.toStdString();
        return id;
    }

    SystemParameters params;
    BillDocument bill;
};
