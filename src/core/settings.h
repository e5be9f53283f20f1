#pragma once

#include <QString>

// A setting.ini key with the value it reads as when absent.
struct SettingKey
{
    const char *section;
    const char *key;
    const char *defaultValue;
};

// Every per-installation key of setting.ini.
namespace Setting {
inline constexpr SettingKey UserName{"DATA", "USERNAME", "系统管理员"};        // name shown by the login
inline constexpr SettingKey UserList{"SYSTEM", "USERLIST", "系统管理员"};      // names offered by the login
inline constexpr SettingKey UsedCount{"SYSTEM", "USEDCOUNT", "1"};            // copy of the start counter
inline constexpr SettingKey UpdateDate{"UPDATE", "DATE", "21/03/2014"};       // version date of the upgrade check
inline constexpr SettingKey ShowStatusBar{"FORMSHOW", "SHOWSTATUSBAR", "1"};
// The bill editor's header: "1" first block only, "2" the second block too; the third block
// shows with the second when SALEBILLPANEL2 is "2".
inline constexpr SettingKey SaleBillPanel{"FORMSHOW", "SALEBILLPANEL", "1"};
inline constexpr SettingKey SaleBillPanel2{"FORMSHOW", "SALEBILLPANEL2", "1"};
inline constexpr SettingKey ProductExpand{"FORMSHOW", "PRODUCTEXPAND", "1"};
// The chart beside the sales summaries: "1" shown, "0" hidden.
inline constexpr SettingKey SalesChart{"FORMSHOW", "SALESCHART", "1"};
// "0" once the first-start guide was closed with 不再显示.
inline constexpr SettingKey FirstStartGuide{"FORMSHOW", "FIRSTSTARTGUIDE", "1"};
inline constexpr SettingKey PrintAutoClose{"PRINT", "AUTOCLOSE", "1"};
inline constexpr SettingKey PrintShowDialog{"PRINT", "SHOWDIALOG", "1"};
inline constexpr SettingKey PrintOptionPrice{"PRINT", "OPTIONPRICE", ""};
inline constexpr SettingKey PrintTemplateName{"PRINT", "TEMPLATENAME", ""};
// Where the data lives (see DatabaseConfig): sqlite (default) or postgresql.
inline constexpr SettingKey DatabaseDriver{"DATABASE", "DRIVER", "sqlite"};
} // namespace Setting

// setting.ini of an AppFolder (with its trailing '/').
QString SettingsFilePath(const QString &appFolder);
QString ReadSetting(const QString &appFolder, const SettingKey &key);
bool WriteSetting(const QString &appFolder, const SettingKey &key, const QString &value);
