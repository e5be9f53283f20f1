// A delivery note handed over as JSON (`bill save`), read against a seeded shop.
#include "fuzzkit.h"
#include "bills/billdocument.h"
#include "bills/billjson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzShop &shop = Shop();
    BillDocument bill(shop.billColumns);
    BillJson(shop.db(), shop.params).read(FuzzBytes(data, size), bill);
    return 0;
}
