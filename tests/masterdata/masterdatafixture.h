/*
 * MasterDataTest extends BackendTest with helpers that write rows straight into the shop tables,
 * bypassing the editing classes, and read single values back. Product classes and products take
 * their id as FIndex, so their order follows the id unless a test overrides it. The optional maps
 * are merged after the defaults, so a test can override any default column or add another.
 */
#pragma once

#include "core/queryhelpers.h"
#include "testkit/testkit.h"

// A seeded shop with helpers to add product classes, products and customers.
class MasterDataTest : public BackendTest
{
protected:
    int addProductClass(int id, int parent, const QString &name, int hide = 0)
    {
        // FIndex is set to the id, so classes sort by key.
        InsertRow(db(), "cqproductclass", {{"FClassID", id}, {"FParentID", parent}, {"FName", name}, {"FHide", hide}, {"FIndex", id}});
        return id;
    }
    void addProduct(int id, int classId, const QString &name, const QString &guige, const QVariantMap &more = {})
    {
        QVariantMap row = {{"FModelID", id}, {"FClassID", classId}, {"FXinghao", name}, {"FGuige", guige}, {"FHide", 0}, {"FIndex", id}};
        // Merged after the defaults, so a key in more replaces the default value.
        row.insert(more);
        InsertRow(db(), "cqproduct", row);
    }
    int customerClass()
    {
        // The seed's customer class is the lowest key among rows with FParentID 0.
        return SelectValue(db(), "picuslink", "min(FItemID)", Where("FParentID=0")).toInt();
    }
    void addCustomer(int classId, const QString &name, const QVariantMap &more = {})
    {
        // No FItemID is passed, so the key is not chosen here.
        QVariantMap row = {{"FParentID", classId}, {"FName", name}, {"FHide", 0}};
        row.insert(more);
        InsertRow(db(), "picuslink", row);
    }
    QString product(int id, const QString &column)
    {
        return SelectValue(db(), "cqproduct", column, Where("FModelID=?", {id}));
    }
};
