/*
 * Works out the totals strip. ColumnTotal sums one line column into a precision pattern, and
 * UpdateTotals does this for quantity, amount and weight using the precision parameters.
 * AmountInCapitals then spells the formatted amount total in capital numerals, so the capitals
 * match the amount as shown rather than the unrounded sum.
 */
#include "billtotals.h"

#include "billdocument.h"
#include "core/numberformat.h"
#include "core/systemparameters.h"

#include <cmath>

QString AmountInCapitals(double amount)
{
    if (!std::isfinite(amount) || std::fabs(amount) > 9999999999999.99)
        return {};
    // Whole fen, rounded as the amount pattern rounds ("0.00" on the value as written).
    const qint64 fen = NumberFormat(QStringLiteral("0.00"), std::fabs(amount)).remove(QLatin1Char('.')).toLongLong();
    // The fen count is the digits of the two-decimal text with its point removed. Zero fen
    // short-cuts to 零元.
    if (fen == 0)
        return QStringLiteral("零元");

    static const QString digits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
    static const QString units = QStringLiteral("分角元拾佰仟万拾佰仟亿拾佰仟万");
    const QString s = QString::number(fen);
    const int n = s.size();
    QString r;
    // Each digit takes the unit at its distance from the end of the fen count. For 10000 fen
    // (100.00): the 1 takes 佰, the zero at 拾 leaves "壹佰零", and the zero at 元 turns that into
    // "壹佰元零". The zero at 分 then drops the 零 and adds 整, giving "壹佰元整". The 15 units cover the 15
    // digits of the largest allowed amount.
    for (int i = 0; i < n; ++i) {
        const int d = s[i].digitValue();
        const QChar a = digits[d];
        const QChar u = units[n - 1 - i];
        if (d != 0) {
            r += a;
            r += u;
        } else if (u == QChar(u'亿') || u == QChar(u'万') || u == QChar(u'元')) {
            if (r.endsWith(QChar(u'零')))
                r.chop(1);
            if (!r.endsWith(QChar(u'亿'))) {
                r += u;
                r += QChar(u'零');
            } else if (u == QChar(u'元')) {
                r += QStringLiteral("元零");
            } else if (u == QChar(u'万')) {
                r += QChar(u'零');
            }
        } else {
            bool keep = !r.endsWith(QChar(u'零'));
            // A zero in the last place, 分, ends the text with 整 instead of a digit, dropping any
            // pending 零.
            if (u == QChar(u'分')) {
                if (r.endsWith(QChar(u'零')))
                    r.chop(1);
                r += QChar(u'整');
                keep = false;
            }
            if (keep)
                r += a;
        }
    }
    if (r.endsWith(QStringLiteral("零整")))
        r = r.left(r.size() - 2) + QChar(u'整');
    return amount < 0 ? QStringLiteral("负") + r : r;
}

QString ColumnTotal(const BillDocument &bill, const QString &field, const QString &pattern)
{
    double sum = 0;
    for (int r = 0; r < bill.rowCount(); ++r) {
        const QString text = bill.cell(r, field);
        // Cells holding only whitespace count as empty. The first unreadable cell stops the sum
        // and gives "0.00", whatever the pattern.
        if (text.trimmed().isEmpty())
            continue;
        bool ok = false;
        sum += ReadNumber(text, &ok);
        if (!ok)
            return QStringLiteral("0.00");
    }
    return NumberFormat(pattern, sum);
}

BillTotals UpdateTotals(const BillDocument &bill, const SystemParameters &params)
{
    BillTotals t;
    t.qty = ColumnTotal(bill, QStringLiteral("FQTY"), params[QStringLiteral("数量精度")]);
    t.amount = ColumnTotal(bill, QStringLiteral("FAMOUNT"), params[QStringLiteral("金额精度")]);
    t.weight = ColumnTotal(bill, QStringLiteral("FWEIGHT"), params[QStringLiteral("重量精度")]);
    // The capitals come from the formatted amount total, so they follow the 金额精度 rounding. When
    // the total is "0.00" they read 零元.
    t.capitals = AmountInCapitals(ReadNumber(t.amount));
    return t;
}
