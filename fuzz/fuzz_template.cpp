// Print templates (.grf files and the designer's saved JSON): a template that reads must
// write back into one that reads the same.
#include "fuzzkit.h"
#include "printing/reporttemplate.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QString error;
    const std::optional<ReportTemplate> report = ReportTemplate::fromJson(FuzzBytes(data, size), &error);
    if (!report) {
        if (error.isEmpty())
            std::abort();
        return 0;
    }
    const QByteArray written = report->toJson();
    const std::optional<ReportTemplate> again = ReportTemplate::fromJson(written, &error);
    if (!again || again->toJson() != written)
        std::abort();
    return 0;
}
