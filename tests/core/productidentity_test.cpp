/*
 * Checks that ProductExists, the product editor's save check, the product import and
 * RecordNewProduct agree on which name and guige pair repeats a stored product.
 */
#include "core/productidentity.h"
#include "bills/productrecords.h"
#include "core/queryhelpers.h"
#include "masterdata/productediting.h"
#include "masterdata/productimport.h"
#include "testkit/testkit.h"

class ProductIdentityTest : public BackendTest
{
};
VORDEX_INSTANTIATE_BACKENDS(ProductIdentityTest);

// The editor, the import and the products a bill records find the same products repeated:
// name and guige each on its own, letter case ignored, a missing text as an empty one.
TEST_P(ProductIdentityTest, EveryWriterOfProductsKnowsARepeatAlike)
{
    // The stored values are QVariants, so a case can store a null text as well as an empty one.
    struct Case {
        QVariant storedName;
        QVariant storedGuige;
        const char *name;
        const char *guige;
        bool repeated;
    };
    const QVariant null(QMetaType::fromType<QString>());
    // ABC+10 against AB+C10 shows that the two texts are compared each on its own, never joined.
    const Case cases[] = {
        {"ABC", "10", "abc", "10", true},
        {"ABC", "10", "AB", "C10", false},
        {"ABC", "10", "", "ABC10", false},
        {"螺丝", null, "螺丝", "", true},
        {null, "M6", "", "m6", true},
        {"", "M6", "", "m6", true},
        {"螺丝", "", "螺丝", "M6", false},
    };
    // Each case starts from an empty product table holding one row with FModelID 1. Passing 1 as
    // the last argument of ProductExists leaves that row out, so a product never matches itself.
    for (const Case &c : cases) {
        const std::string what = QStringLiteral("%1+%2").arg(c.name, c.guige).toStdString();
        db().exec("delete from cqproduct");
        InsertRow(db(), "cqproduct", {{"FModelID", 1}, {"FClassID", 1}, {"FXinghao", c.storedName}, {"FGuige", c.storedGuige},
                                      {"FUnit", "个"}, {"FHide", 0}, {"FIndex", 1}});
        EXPECT_EQ(ProductExists(db(), c.name, c.guige), c.repeated) << what;
        EXPECT_FALSE(ProductExists(db(), c.name, c.guige, 1)) << what << ": a product does not repeat itself";

        MasterRecord record = {{"FXinghao", c.name}, {"FGuige", c.guige}, {"FUnit", "个"}};
        EXPECT_EQ(ProductEditing(db()).check(record, 0, "1", false).outcome, c.repeated ? SaveCheck::Refused : SaveCheck::Passed)
            << what << ": editor";

        // The import takes rows of 37 texts, with the name at index 3 and the guige at index 4;
        // the other cells stay empty.
        QStringList row(37);
        row[3] = c.name;
        row[4] = c.guige;
        EXPECT_EQ(ProductImport().check(db(), {row}).passed(), !c.repeated) << what << ": import";

        EXPECT_EQ(RecordNewProduct(db(), "", "", c.name, c.guige, "个"), !c.repeated) << what << ": bill";
    }
}
