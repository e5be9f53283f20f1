// A delivery note handed over as JSON (`bill save`), read against a seeded shop.
#include "fuzzkit.h"
#include "bills/billdocument.h"
#include "bills/billjson.h"
#include "core/gridsettings.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzInit(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzShop &shop = Shop();
    static const QList<TCols> columns = GridColumns(shop.db(), QStringLiteral("cqsalebill"));
    BillDocument bill(columns);
    BillJson(shop.db(), shop.params).read(FuzzBytes(data, size), bill);
    return 0;
}
