/*
 * Checks IniRead, IniWrite and IniKeys on one setting.ini, and ReadSetting and WriteSetting, which
 * use that file inside a folder.
 */
#include "core/inifile.h"
#include "core/settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Each test gets its own temporary folder, so it starts with no setting.ini.
class IniFileTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString file() const { return dir.path() + "/setting.ini"; }
    void writeRaw(const QByteArray &bytes)
    {
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readRaw()
    {
        QFile f(file());
        // A file that cannot be opened reads as an empty array.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(IniFileTest, MissingFileOrKeyGivesTheDefault)
{
    // With no file yet, a read gives the caller's default. After a write, other keys and other
    // sections still give theirs.
    EXPECT_EQ(IniRead(file(), "DATA", "USERNAME", "系统管理员"), "系统管理员");
    ASSERT_TRUE(IniWrite(file(), "DATA", "USERNAME", "张三"));
    EXPECT_EQ(IniRead(file(), "DATA", "OTHER", "d"), "d");
    EXPECT_EQ(IniRead(file(), "OTHER", "USERNAME", "d"), "d");
}

TEST_F(IniFileTest, ChineseAndCommasSurviveAWriteAndARead)
{
    ASSERT_TRUE(IniWrite(file(), "SYSTEM", "USERLIST", "系统管理员,张三,李四"));
    ASSERT_TRUE(IniWrite(file(), "DATA", "USERNAME", "张三"));
    EXPECT_EQ(IniRead(file(), "SYSTEM", "USERLIST", ""), "系统管理员,张三,李四");
    EXPECT_EQ(IniRead(file(), "DATA", "USERNAME", ""), "张三");
    // The raw bytes hold the value as written, so Chinese and commas are stored as plain UTF-8 and
    // not escaped.
    EXPECT_TRUE(readRaw().contains("USERLIST=系统管理员,张三,李四"));  // plain UTF-8, no escapes
}

TEST_F(IniFileTest, NamesIgnoreCaseAndOtherLinesStay)
{
    // A byte order mark, CRLF line ends, a comment and a lower-case section and key must all be
    // read and kept through later writes.
    writeRaw("\xEF\xBB\xBF; kept comment\r\n[Data]\r\nusername=旧\r\nOTHER=1\r\n\r\n[PRINT]\r\nAUTOCLOSE=0\r\n");
    EXPECT_EQ(IniRead(file(), "DATA", "USERNAME", ""), "旧");
    // Writing under "data" updates the existing [Data] key instead of adding a second section.
    ASSERT_TRUE(IniWrite(file(), "data", "USERNAME", "新"));
    ASSERT_TRUE(IniWrite(file(), "DATA", "ADDED", "x"));
    EXPECT_EQ(IniRead(file(), "DATA", "USERNAME", ""), "新");
    EXPECT_EQ(IniRead(file(), "DATA", "OTHER", ""), "1");
    EXPECT_EQ(IniRead(file(), "DATA", "ADDED", ""), "x");
    EXPECT_EQ(IniRead(file(), "PRINT", "AUTOCLOSE", ""), "0");
    EXPECT_TRUE(readRaw().contains("; kept comment"));
    // A section's keys in file order, comments left out, whatever the letter case of its name.
    writeRaw("[PRINT]\nA=1\n[printeroffset]\nLQ-630K = 1,2\n; note=x\n#x=y\n针式=3,4\n[OTHER]\nB=2\n");
    // Spaces around "LQ-630K" are trimmed, and lines starting with ';' or '#' are not keys.
    EXPECT_EQ(IniKeys(file(), "PRINTEROFFSET"), (QStringList{"LQ-630K", "针式"}));
    EXPECT_TRUE(IniKeys(file(), "NONE").isEmpty());
}

TEST_F(IniFileTest, ValueCannotInjectALine)
{
    ASSERT_TRUE(IniWrite(file(), "DATA", "USERNAME", "a\n[DATABASE]\nDRIVER=postgresql"));
    // The newline must not start a [DATABASE] section, so DRIVER is still missing and the default
    // comes back.
    EXPECT_EQ(IniRead(file(), "DATABASE", "DRIVER", "sqlite"), "sqlite");
}

TEST_F(IniFileTest, SettingsReadTheirDefaultsUntilWritten)
{
    // The folder is given with a trailing slash. The setting lands in setting.ini under [DATA] as
    // USERNAME, as the last check reads.
    const QString folder = dir.path() + "/";
    EXPECT_EQ(ReadSetting(folder, Setting::UserName), "系统管理员");
    EXPECT_EQ(ReadSetting(folder, Setting::UpdateDate), "21/03/2014");
    EXPECT_EQ(ReadSetting(folder, Setting::PrintTemplateName), "");
    ASSERT_TRUE(WriteSetting(folder, Setting::UserName, "张三"));
    EXPECT_EQ(ReadSetting(folder, Setting::UserName), "张三");
    EXPECT_EQ(IniRead(file(), "DATA", "USERNAME", ""), "张三");
}
