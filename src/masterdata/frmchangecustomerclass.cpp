/*
 * Builds the change-class dialog for one customer over the customer source and fills its tree with
 * customer classes to choose from.
 */
#include "frmchangecustomerclass.h"

#include "masterdata/masterlist.h"
#include "ui/classtreeview.h"

TfrmChangeCustomerClass::TfrmChangeCustomerClass(Database &db, qint64 customerId, const QString &customerName, QWidget *parent)
    : ChangeClassDialog(db, MasterListSource::customers(), customerId, customerName, parent)
{
    setObjectName(QStringLiteral("frmchangecustomerclass"));
    tree()->loadCustomerClasses(db);
}
