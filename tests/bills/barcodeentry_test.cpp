/*
 * Tests when a typed barcode is looked up and which product it finds, with barcodes switched on
 * and a minimum length of 5. Two products share one code, so ambiguous matches are covered as
 * well.
 */
#include "bills/barcodeentry.h"
#include "core/queryhelpers.h"
#include "core/systemparameters.h"
#include "testkit/testkit.h"

class BarcodeEntryTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        for (const auto &[id, code] : {std::pair{5, "6901234"}, {6, "6901234"}, {7, "123"}, {8, "98765"}})
            InsertRow(db(), "cqproduct", {{"FModelID", id}, {"FXinghao", QString::number(id)}, {"ftiaoma", code}});
        params.setValue("启用条码功能", "1");
        params.setValue("条形码最短长度", "5");
    }
    SystemParameters params;
};
VORDEX_INSTANTIATE_BACKENDS(BarcodeEntryTest);

TEST_P(BarcodeEntryTest, CodesAreLookedUpByLengthAndMoment)
{
    using M = BarcodeEntry::Moment;
    const struct
    {
        const char *code;
        M moment;
        bool looksUp;
        qint64 product;
    } cases[] = {
        {"6901", M::Typing, false, 0},      // shorter than the minimum: not yet
        {" 98765 ", M::Typing, true, 8},
        {"6901234", M::Typing, true, 5},    // two products: the first
        {"00000", M::Typing, true, 0},      // no product
        {"6901234", M::Leaving, false, 0},  // longer codes were handled while typing
        {"123", M::Leaving, true, 7},
        {"98765", M::Leaving, true, 8},
        {"", M::Typing, false, 0},
        {"  ", M::Leaving, false, 0},
    };
    BarcodeEntry entry(db(), params);
    for (const auto &c : cases) {
        EXPECT_EQ(entry.looksUp(c.code, c.moment), c.looksUp) << c.code;
        EXPECT_EQ(entry.product(c.code, c.moment), c.product) << c.code;
    }

    // On leaving, a code that two products share adds nothing.
    params.setValue("条形码最短长度", "7");
    // With the minimum raised to 7, the shared code is now handled on leaving, where a code shared
    // by two products finds none, while typing still returns the first.
    EXPECT_EQ(entry.product("6901234", M::Leaving), 0);
    EXPECT_EQ(entry.product("6901234", M::Typing), 5);

    // The switch is read from the parameters on each call: once it is off, even a known code finds
    // no product.
    params.setValue("启用条码功能", "0");
    EXPECT_FALSE(entry.enabled());
    EXPECT_EQ(entry.product("98765", M::Typing), 0);
}
