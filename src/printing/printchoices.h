#pragma once

#include <QString>
#include <QStringList>

// The print dialog's remembered choices, section PRINT of setting.ini.
struct PrintChoices
{
    bool autoClose = true;   // AUTOCLOSE, "1" when absent
    bool showDialog = true;  // SHOWDIALOG, "1" when absent
    int priceOption = 0;     // OPTIONPRICE as an index; -1 when the saved text matches no option
    QString templateName;    // TEMPLATENAME

    // The price options in list order: 打印所有数据, 不打印单价, 不打印单价和金额, 打印空白单据.
    static const QStringList &priceOptionTexts();
    // The option a print uses: the chosen one, the first when none is chosen.
    int effectiveOption() const { return priceOption < 0 ? 0 : priceOption; }

    static PrintChoices read(const QString &appFolder);
    // After a print: the check boxes always, option and template for delivery notes only.
    void write(const QString &appFolder, bool deliveryNotes) const;
};
