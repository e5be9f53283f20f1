// Number patterns (the precision parameters) and the number reader of typed cells: a
// pattern with any text formats any value, and what it writes reads back as a number.
#include "fuzzkit.h"
#include "core/numberformat.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    double value = 0;
    if (size >= sizeof value) {
        std::memcpy(&value, data, sizeof value);
        data += sizeof value;
        size -= sizeof value;
    }
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString shown = NumberFormat(text, value);
    if (NumberPattern(text).format(value) != shown)
        std::abort();
    bool ok = false;
    // A pattern of '#' only shows nothing for zero, as spreadsheets do; digits must read back.
    const bool digits = std::any_of(shown.begin(), shown.end(), [](QChar c) { return c.isDigit(); });
    if (std::isfinite(value) && digits && (ReadNumber(shown, &ok), !ok))
        std::abort();
    ReadNumber(text, &ok);
    return 0;
}
