// Comma-separated text in any of the encodings the import tells apart.
#include "fuzzkit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ReadEverySheet(FuzzFile(FuzzBytes(data, size), QStringLiteral("fuzz.csv")));
    return 0;
}
