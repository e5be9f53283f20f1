// setting.ini as another program or a hand left it: every key the program reads, the data
// connection it names, and a write that must read back.
#include "fuzzkit.h"
#include "core/inifile.h"
#include "core/settings.h"

#include <QFileInfo>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString file = FuzzFile(FuzzBytes(data, size), QStringLiteral("setting.ini"));
    const QString folder = QFileInfo(file).absolutePath() + QLatin1Char('/');
    for (const SettingKey &key : {Setting::UserName, Setting::UserList, Setting::UsedCount, Setting::UpdateDate,
                                  Setting::ShowStatusBar, Setting::SaleBillPanel, Setting::PrintTemplateName,
                                  Setting::DatabaseDriver})
        ReadSetting(folder, key);
    DatabaseConfig::fromSettings(folder);
    const QString value = QStringLiteral("送货单=1;x");
    if (!IniWrite(file, QStringLiteral("Fuzz"), QStringLiteral("Key"), value)
        || IniRead(file, QStringLiteral("FUZZ"), QStringLiteral("key"), QString()) != value)
        std::abort();
    return 0;
}
