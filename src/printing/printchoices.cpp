/*
 * Reads and writes the print dialog's choices in the settings file. The price option is stored as
 * its text, not its index, and reading matches that text against the same list.
 */
#include "printchoices.h"

#include "core/settings.h"

const QStringList &PrintChoices::priceOptionTexts()
{
    static const QStringList texts = {QStringLiteral("打印所有数据"), QStringLiteral("不打印单价"),
                                      QStringLiteral("不打印单价和金额"), QStringLiteral("打印空白单据")};
    return texts;
}

PrintChoices PrintChoices::read(const QString &appFolder)
{
    PrintChoices c;
    c.autoClose = ReadSetting(appFolder, Setting::PrintAutoClose) == QLatin1String("1");
    c.showDialog = ReadSetting(appFolder, Setting::PrintShowDialog) == QLatin1String("1");
    const QString option = ReadSetting(appFolder, Setting::PrintOptionPrice).trimmed();
    // A stored text that is not in the list gives -1 from indexOf, which effectiveOption treats as
    // 0; an absent text gives 0 directly.
    c.priceOption = option.isEmpty() ? 0 : static_cast<int>(priceOptionTexts().indexOf(option));
    c.templateName = ReadSetting(appFolder, Setting::PrintTemplateName).trimmed();
    return c;
}

void PrintChoices::write(const QString &appFolder, bool deliveryNotes) const
{
    if (deliveryNotes) {
        // effectiveOption keeps a -1 from becoming an out-of-range index; value() would return an
        // empty string for one.
        WriteSetting(appFolder, Setting::PrintOptionPrice, priceOptionTexts().value(effectiveOption()));
        WriteSetting(appFolder, Setting::PrintTemplateName, templateName.trimmed());
    }
    WriteSetting(appFolder, Setting::PrintAutoClose, autoClose ? QStringLiteral("1") : QStringLiteral("0"));
    WriteSetting(appFolder, Setting::PrintShowDialog, showDialog ? QStringLiteral("1") : QStringLiteral("0"));
}
