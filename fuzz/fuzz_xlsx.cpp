// Excel 2007+ workbooks: a zip package as it is, or one packed from parts (see ZipOfParts) so
// that the XML inside gets changed too.
#include "fuzzkit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = FuzzBytes(data, size);
    ReadEverySheet(FuzzFile(bytes.startsWith("PK") ? bytes : ZipOfParts(bytes), QStringLiteral("fuzz.xlsx")));
    return 0;
}
