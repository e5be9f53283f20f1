// The line calculation with the parameters a shop sets: the guige derivation (a separator and
// a divisor), the factor formulas and the precision patterns, then cells confirmed one after
// another. Lines of the input: formula, divisor, separator, quantity pattern, amount pattern,
// then "FIELD=value" per confirmed cell.
#include "fuzzkit.h"
#include "bills/billdocument.h"
#include "bills/linecalculator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzShop &shop = Shop();
    const QStringList lines = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)).split(QLatin1Char('\n'));
    const char *const parameters[] = {"推导性数量的算法", "规格推导计算数量后分母参数", "规格推导计算数量分隔符", "数量精度", "金额精度"};
    for (int i = 0; i < 5; ++i)
        shop.params.setValue(QString::fromUtf8(parameters[i]), lines.value(i));
    shop.params.setValue(QStringLiteral("单价精度"), lines.value(3));
    shop.params.setValue(QStringLiteral("根据规格推导计算数量"), QStringLiteral("1"));

    BillDocument bill(shop.billColumns);
    bill.setRowCount(2);
    LineCalculator calculator(shop.db(), shop.params);
    for (qsizetype i = 5; i < lines.size() && i < 20; ++i) {
        const qsizetype eq = lines.at(i).indexOf(QLatin1Char('='));
        if (eq > 0)
            calculator.advgridCellValidate(bill, 0, lines.at(i).left(eq), lines.at(i).mid(eq + 1));
    }
    return 0;
}
