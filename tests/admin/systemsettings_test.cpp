/*
 * Tests SystemSettings with the stored parameters loaded into params. check runs the dialog's
 * checks in order and returns the first refusal with its message, page and parameter to focus; on
 * success it fills blank fields with defaults in the input itself. save checks, then writes every
 * parameter and the company row together, and leaves params unchanged when any write fails. Logo
 * storing, schema upgrade and the example a precision pattern gives are also covered. shown()
 * rebuilds the input from params, so each case starts from stored values and changes only what it
 * lists.
 */
#include "admin/systemsettings.h"
#include "core/databaseerror.h"
#include "core/queryhelpers.h"
#include "core/systemparameters.h"
#include "testkit/testkit.h"

#include <QFile>
#include <QImage>

class SystemSettingsTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        LoadSystemParameters(db(), folder().appFolder(), params);
    }
    // The dialog's input as it shows the stored values.
    SystemSettings::Input shown() const
    {
        SystemSettings::Input in;
        for (const QString &name : SystemSettings::savedParameters())
            in.values.insert(name, params.value(name));
        // The backup tick is derived from the stored folder: it is on when the folder text is
        // non-empty.
        in.backupAtExit = !params.value("退出时自动备份数据库").isEmpty();
        return in;
    }
    // Reads the raw stored text for one parameter from the table, independent of the loaded
    // params.
    QString stored(const char *name) { return SelectValue(db(), "pisysparameter", "fparameter", Where("fname=?", {QString::fromUtf8(name)})); }

    SystemParameters params;
};
VORDEX_INSTANTIATE_BACKENDS(SystemSettingsTest);

TEST_P(SystemSettingsTest, ChecksOfSaveComeInTheirOrderWithTheirPage)
{
    using Page = SystemSettings::Page;
    // Worked edges: 5 serial digits with start number 100000 is refused because 100000 has six
    // digits, while 6 digits accepts it; a line count of 2 is refused and 3 is accepted.
    const struct
    {
        std::initializer_list<std::pair<const char *, const char *>> values;
        const char *message;  // empty: accepted
        Page page;
        const char *focus;
    } cases[] = {
        {{{"默认单据行数", "2"}}, "默认单据行数必须大于3，请更正!", Page::Basic, "默认单据行数"},
        {{{"默认单据行数", "3"}}, "", Page::Basic, ""},
        {{{"默认单据行数", "abc"}}, "默认单据行数输入错误，请更正!", Page::Basic, "默认单据行数"},
        // The first failing check wins, in the dialog's order.
        {{{"自动查单天数", "1"}, {"默认单据行数", "2"}}, "默认单据行数必须大于3，请更正!", Page::Basic, "默认单据行数"},
        {{{"自动查单天数", "1"}}, "自动查单天数必须大于2，请更正!", Page::Basic, "自动查单天数"},
        {{{"单据编号流水号位数", "1"}}, "流水编号位数必须大于2，请更正!", Page::Numbering, "单据编号流水号位数"},
        {{{"单据编号流水号位数", "5"}, {"起始单号", "100000"}}, "起始单号设置过大，请重新设置!", Page::Numbering, "起始单号"},
        {{{"单据编号流水号位数", "6"}, {"起始单号", "100000"}}, "", Page::Numbering, ""},
        {{{"起始单号", "12a"}}, "起始单号设置错误，必须输入数字!", Page::Numbering, "起始单号"},
        {{{"条形码最短长度", "2"}}, "条码最少位数必须大于3，请更正!", Page::Basic, "条形码最短长度"},
        {{{"条形码最短长度", "three"}}, "条码最少位数输入错误，请更正!", Page::Basic, "条形码最短长度"},
        {{{"默认税率", "13%"}}, "默认税率输入错误，请更正!", Page::Basic, "默认税率"},
        {{{"条码自动输入数量", "一"}}, "“条码开单自动输入数量”输入错误，请更正!", Page::Basic, "条码自动输入数量"},
        {{{"根据规格推导计算数量", "1"}, {"规格推导计算数量分隔符", " "}}, "根据规格推导计算数量时，必须输入数字间的分隔符号!", Page::Billing,
         "规格推导计算数量分隔符"},
        {{{"规格推导计算数量后分母参数", "x"}}, "分母参数设置错误，必须输入数字!", Page::Billing, "规格推导计算数量后分母参数"},
        {{{"规格推导计算数量后分母参数", "1e-300"}},
         "【规格推导计算数量后分母参数】“1e-300”超出范围：分母参数必须在 0.0001 到 1,000,000 之间！", Page::Billing, "规格推导计算数量后分母参数"},
        {{{"单价精度", "#0.0000000"}}, "参数【单价精度】只能是这些数字格式之一：#0、#0.0、#0.00、#0.000、#0.0000、#,##0、#,##0.0、#,##0.00、#,##0.000、#,##0.0000",
         Page::Other, "单价精度"},
        {{{"未打印的颜色", "bluish"}}, "参数【未打印的颜色】必须是颜色：颜色名称（如 clWhite、clMoneyGreen）或 $00BBGGRR 形式的数字（如 $00C8F0C8）", Page::Basic,
         "未打印的颜色"},
    };
    for (const auto &c : cases) {
        SystemSettings::Input in = shown();
        for (const auto &[name, value] : c.values)
            in.values[QString::fromUtf8(name)] = QString::fromUtf8(value);
        const std::optional<SystemSettings::Refusal> r = SystemSettings::check(in, params);
        // An empty message in a case means the input must pass.
        if (!*c.message) {
            // gtest builds the streamed text only when the assertion fails, that is when r holds a
            // refusal, so r-> is never reached on an empty optional.
            EXPECT_FALSE(r) << r->message.toStdString();
            continue;
        }
        ASSERT_TRUE(r) << c.message;
        EXPECT_EQ(r->message, QString::fromUtf8(c.message));
        EXPECT_EQ(r->page, c.page) << c.message;
        EXPECT_EQ(r->parameter, QString::fromUtf8(c.focus));
    }
}

TEST_P(SystemSettingsTest, EmptyFieldsTakeTheirDefaultsAndTheBackupFolderGoesWithYes)
{
    // Blank " " values count as empty and are replaced during check; for example the line count
    // becomes 11 and the serial digits 3.
    SystemSettings::Input in = shown();
    for (const char *name : {"默认单据行数", "自动查单天数", "单据编号流水号位数", "起始单号", "条形码最短长度", "规格推导计算数量分隔符",
                             "规格推导计算数量后分母参数", "单据编号方式", "数量精度"})
        in.values[QString::fromUtf8(name)] = " ";
    // With derivation off, a blank separator is not refused as it is when derivation is on, and it
    // takes "*" instead.
    in.values["根据规格推导计算数量"] = "0";
    in.values["退出时自动备份数据库"] = folder().appFolder();
    // An unticked backup clears the folder text to empty, even though a real folder was entered.
    in.backupAtExit = false;
    ASSERT_FALSE(SystemSettings::check(in, params));
    const std::pair<const char *, const char *> expected[] = {{"默认单据行数", "11"}, {"自动查单天数", "7"}, {"单据编号流水号位数", "3"},
                                                              {"起始单号", "0"},      {"条形码最短长度", "3"}, {"规格推导计算数量分隔符", "*"},
                                                              {"规格推导计算数量后分母参数", "1"}, {"单据编号方式", "1"}, {"数量精度", "#0.00"},
                                                              {"退出时自动备份数据库", ""}};
    for (const auto &[name, value] : expected)
        EXPECT_EQ(in.values.value(QString::fromUtf8(name)), QString::fromUtf8(value)) << name;

    SystemSettings::Input yes = shown();
    yes.backupAtExit = true;
    // With the tick on, both an empty folder and one that does not exist are refused with the same
    // message.
    for (const char *folderText : {"", "/no/such/folder"}) {
        yes.values["退出时自动备份数据库"] = QString::fromUtf8(folderText);
        const auto r = SystemSettings::check(yes, params);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->message, "数据备份存放目录不正确，请选择正确的存放目录!");
    }
}

TEST_P(SystemSettingsTest, SaveWritesEveryParameterAndTheCompanyOrNothing)
{
    SystemSettings settings(db());
    QHash<QString, QString> company = settings.company();
    // The spaces around the name are expected to be trimmed on save, and the apostrophe in the tax
    // number to be stored as typed.
    company["FCName"] = " 岚舟五金 ";
    company["FShuihao"] = "O'Brien";
    SystemSettings::Input in = shown();
    in.values["金额精度"] = "#,##0.000";
    in.values["默认单据行数"] = "20";
    ASSERT_FALSE(settings.save(in, company, params));
    EXPECT_EQ(stored("金额精度"), "#,##0.000");
    EXPECT_EQ(stored("默认单据行数"), "20");
    EXPECT_EQ(params.value("金额精度"), "#,##0.000");
    EXPECT_EQ(settings.company().value("FCName"), "岚舟五金");
    EXPECT_EQ(settings.company().value("FShuihao"), "O'Brien");

    // A refused input writes nothing.
    in.values["默认单据行数"] = "2";
    in.values["金额精度"] = "#0";
    // A line count of 2 is refused, so the precision change in the same input must not reach the
    // table.
    ASSERT_TRUE(settings.save(in, company, params));
    EXPECT_EQ(stored("金额精度"), "#,##0.000");

    // A failing write of the company row undoes the parameters written before it.
    in.values["默认单据行数"] = "30";
    // Renaming the company table makes its write fail after the parameters have been written
    // within the same save.
    db().exec("alter table cqcompanyinfo rename to cqcompanyinfo_gone");
    EXPECT_THROW(settings.save(in, company, params), DatabaseError);
    db().exec("alter table cqcompanyinfo_gone rename to cqcompanyinfo");
    EXPECT_EQ(stored("金额精度"), "#,##0.000");
    EXPECT_EQ(stored("默认单据行数"), "20");
    // The loaded params keep the old value as well, so a failed save leaves memory and table in
    // agreement.
    EXPECT_EQ(params.value("默认单据行数"), "20");
}

TEST_P(SystemSettingsTest, LogoTakesAnyPictureAndRefusesOtherFiles)
{
    SystemSettings settings(db());
    // A text file with a picture's extension, so the check has to go by content, not by name.
    const QString text = folder().appFolder() + "notes.gif";
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    QString message;
    EXPECT_FALSE(settings.storeLogo(folder().appFolder(), text, &message));
    EXPECT_EQ(message, "文件【" + text + "】不是可以识别的图片。");
    // The logo name is compared upper-cased, so a refused file leaves no row under that name in
    // any letter case.
    EXPECT_EQ(SelectValue(db(), "cq_doc_photo", "count(*)", Where("upper(FName)=?", {"COMLOGO.GIF"})), "0");

    QImage image(20, 18, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString png = folder().appFolder() + "logo.png";
    ASSERT_TRUE(image.save(png));
    // A PNG is accepted and stored under the COMLOGO.GIF name; decoding the stored bytes gives
    // back the 20 × 18 size.
    EXPECT_TRUE(settings.storeLogo(folder().appFolder(), png, &message));
    QSqlQuery q = db().exec("select FContent from cq_doc_photo where upper(FName)=?", {"COMLOGO.GIF"});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(QImage::fromData(q.value(0).toByteArray()).size(), QSize(20, 18));
}

TEST_P(SystemSettingsTest, UpgradeReportsItsOutcome)
{
    QString message;
    EXPECT_TRUE(SystemSettings(db()).upgradeDatabase(&message));
    EXPECT_EQ(message, "数据库升级成功！");
    // A database newer than the program is refused with the reason.
    db().exec("insert into schema_version(version) values(?)", {99});
    EXPECT_FALSE(SystemSettings(db()).upgradeDatabase(&message));
    EXPECT_TRUE(message.startsWith("数据库升级失败，请联系系统管理员！\n数据库由更新版本的程序写入（数据结构版本 99")) << message.toStdString();
}

// Needs no database: precisionExample formats a sample amount, so "#,##0.000" gives "1,234.560",
// "#0" rounds it to "1235", and an empty pattern gives the same as "#0.00".
TEST(SystemSettings, PrecisionExamples)
{
    const struct
    {
        const char *pattern, *example;
        bool ok;
    } cases[] = {{"#0.00", "1234.56", true}, {"#,##0.000", "1,234.560", true}, {"#0", "1235", true}, {"", "1234.56", true}, {"abc", "", false}, {"0.00000", "", false}};
    for (const auto &c : cases) {
        // ok starts true so that the false cases prove the call clears it; a refused pattern also
        // yields an empty example.
        bool ok = true;
        const QString example = SystemSettings::precisionExample(QString::fromUtf8(c.pattern), &ok);
        EXPECT_EQ(ok, c.ok) << c.pattern << " " << example.toStdString();
        EXPECT_EQ(example, QString::fromUtf8(c.example));
    }
}
