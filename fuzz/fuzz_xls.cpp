// Excel 97-2003 workbooks: our compound-file reader on the bytes, then the import's whole way
// with the file (the size checks, the record reader, the cells).
#include "fuzzkit.h"
#include "spreadsheet/compoundfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = FuzzBytes(data, size);
    CompoundFileStream(bytes, QStringLiteral("Workbook"));
    ReadEverySheet(FuzzFile(bytes, QStringLiteral("fuzz.xls")));
    return 0;
}
