/*
 * Classifies number fields by fixed upper-case names and checks a value against the bounds of its
 * kind. It returns an empty string when the value passes and a message otherwise. Divisor is in no
 * field table, so it is reached only when a caller passes that kind directly.
 */
#include "numberlimits.h"

#include "numberformat.h"

#include <QHash>
#include <cmath>

NumberLimits::Kind NumberLimits::kindOf(const QString &field)
{
    // The table is built once, on the first call. The field is upper-cased before lookup, so
    // "fqty" finds Quantity.
    static const QHash<QString, Kind> kinds = [] {
        QHash<QString, Kind> k;
        for (const char *f : {"FQTY", "FQTY2", "FTDQTY1", "FTDQTY2", "FTDQTY3", "FTDQTY4", "FJIANQTY", "FORDERQTY", "FORDEROUTQTY",
                              "FMINSTOCK", "FMAXSTOCK"})
            k.insert(QString::fromLatin1(f), Kind::Quantity);
        for (const char *f : {"FPRICE", "FPRICE2", "FGRCB", "FFACTORYPRICE", "FSALEPRICE1", "FSALEPRICE2", "FSALEPRICE3", "FSALEPRICE4",
                              "FSALEPRICE5", "FCBPRICE"})
            k.insert(QString::fromLatin1(f), Kind::Price);
        for (const char *f : {"FAMOUNT", "FAMOUNTBEFORE", "FZHEKOUAMOUNT", "FALEADYPAYAMOUNT"})
            k.insert(QString::fromLatin1(f), Kind::Amount);
        k.insert(QStringLiteral("FWEIGHT"), Kind::Weight);
        k.insert(QStringLiteral("FZHEKOU"), Kind::Discount);
        k.insert(QStringLiteral("FSHUILV"), Kind::TaxRate);
        return k;
    }();
    return kinds.value(field.toUpper(), Kind::None);
}

QString NumberLimits::refusal(Kind kind, const QString &caption, double value, const QString &text)
{
    // The typed text is shown when there is one; otherwise the value is shown to 15 significant
    // digits.
    const QString shown = text.trimmed().isEmpty() ? QString::number(value, 'g', 15) : text.trimmed();
    const QString head = QStringLiteral("【%1】“%2”超出范围：").arg(caption, shown);
    const auto below = [&](double bound) {
        // The magnitude must lie strictly below the bound, so a quantity of 999999999 passes and
        // 1e9 is refused. NaN and infinities always fail. The bound prints grouped, as in
        // 1,000,000,000.
        return std::isfinite(value) && std::fabs(value) < bound
                   ? QString()
                   : head + QStringLiteral("数值必须小于 %1（正负均可）！").arg(NumberFormat(QStringLiteral("#,##0"), bound));
    };
    const auto within = [&](double low, double high, const QString &range) {
        // Both ends are inclusive, so a discount of 0 or 10 passes and 10.01 fails.
        return std::isfinite(value) && value >= low && value <= high ? QString() : head + range;
    };
    switch (kind) {
    case Kind::None:
        return {};
    case Kind::Quantity:
        return below(kQuantityBound);
    case Kind::Price:
        return below(kPriceBound);
    case Kind::Amount:
        return below(kAmountBound);
    case Kind::Weight:
        return below(kWeightBound);
    case Kind::Discount:
        return within(0, kDiscountHigh, QStringLiteral("折扣必须在 0 到 10 之间（10 为不打折，8.5 为八五折）！"));
    case Kind::TaxRate:
        return within(0, kTaxRateHigh, QStringLiteral("税率必须在 0 到 100 之间！"));
    case Kind::Divisor:
        return within(kDivisorLow, kDivisorHigh, QStringLiteral("分母参数必须在 0.0001 到 1,000,000 之间！"));
    }
    return {};
}
