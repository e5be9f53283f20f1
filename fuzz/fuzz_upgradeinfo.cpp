// The upgrade information file fetched from the web, and the version date of setting.ini.
#include "fuzzkit.h"
#include "core/upgradeinfo.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = FuzzBytes(data, size);
    QString error;
    const std::optional<UpgradeInfo> info = UpgradeInfo::parse(bytes, &error);
    if (info) {
        info->isNewerThan(QStringLiteral("21/03/2014"));
        const QString name = info->fileName();
        if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.startsWith(QLatin1Char('.')))
            std::abort();  // the download must stay in its folder
    } else if (error.isEmpty()) {
        std::abort();
    }
    UpgradeInfo::parseVersionDate(QString::fromUtf8(bytes));
    return 0;
}
