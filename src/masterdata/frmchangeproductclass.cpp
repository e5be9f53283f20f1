/*
 * Builds the change-class dialog for one product. Its title comes from
 * ProductCatalogue::productTitle, and the tree loads product classes with the flag true, as the
 * product window does.
 */
#include "frmchangeproductclass.h"

#include "masterdata/masterlist.h"
#include "masterdata/productcatalogue.h"
#include "ui/classtreeview.h"

TfrmChangeProductClass::TfrmChangeProductClass(Database &db, qint64 modelId, QWidget *parent)
    : ChangeClassDialog(db, MasterListSource::products(), modelId, ProductCatalogue(db).productTitle(modelId), parent)
{
    setObjectName(QStringLiteral("frmchangeproductclass"));
    tree()->loadProductClasses(db, true);
}
