/*
 * Recalculates a bill line when one of its cells is confirmed, and adds a new line for a picked
 * product. advgridCellValidate snapshots the row and checks a typed number against NumberLimits.
 * It writes the text, then dispatches on the upper-cased field to a rule that reads and writes
 * cells through Context as text, in the parameters' precision patterns. A rule ends early by
 * throwing Stop, which keeps the cells written so far; a DatabaseError restores the snapshot.
 * Afterwards, any changed number cell beyond its limits restores the whole row and marks the
 * outcome refused.
 */
#include "linecalculator.h"

#include "billdocument.h"
#include "lineproduct.h"
#include "pricelookup.h"
#include "core/database.h"
#include "core/databaseerror.h"
#include "core/numberformat.h"
#include "core/numberlimits.h"
#include "core/queryhelpers.h"
#include "core/systemparameters.h"

#include <cmath>

namespace {

// Ends a calculation silently, keeping the cells written so far.
struct Stop
{
    // Shown as the outcome's warning; empty for the silent stops thrown by number, formatted and
    // the fill rules.
    QString warning;
};

// Turns a UTF-8 parameter key into the QString that SystemParameters is indexed with; the keys
// used here are not Latin-1.
QString p(const char *name)
{
    return QString::fromUtf8(name);
}

// Numeric reading of a cell text; empty gives the default, anything unreadable stops.
double number(const QString &text, double defaultValue = 0.0)
{
    // Blank or whitespace-only text gives the default, so an empty FZHEKOU reads as 10 and empty
    // factor cells read as the formula's neutral value.
    if (text.trimmed().isEmpty())
        return defaultValue;
    bool ok = false;
    const double v = ReadNumber(text, &ok);
    // Throwing rather than returning 0 keeps a line whose quantity reads "abc" from being priced
    // as if it were zero.
    if (!ok)
        throw Stop{};
    return v;
}

// A result in its cell's pattern; one beyond any double (1e300 times 1e300) ends the
// calculation like an unreadable number.
QString formatted(const QString &pattern, double value)
{
    // NaN is refused as well, so 0 times infinity also stops.
    if (!std::isfinite(value))
        throw Stop{};
    return NumberFormat(pattern, value);
}

// The first number cell of the row that a calculation changed from before and left beyond its
// bounds, as the refusal naming its column; empty when every one fits. Cells it did not touch are
// the save's to check, so a note loaded with one such cell can still be corrected cell by cell.
QString outOfBounds(const BillDocument &bill, int row, const QStringList &before)
{
    // Walks every column by index, so before must be the rowCells(row) taken before any rule ran;
    // value() gives empty text past its end, so a non-empty cell there counts as changed.
    for (int i = 0; i < bill.columnCount(); ++i) {
        const TCols &column = bill.columns()[i];
        const NumberLimits::Kind kind = NumberLimits::kindOf(column.ffieldname);
        const QString text = bill.cellAt(row, i);
        if (text == before.value(i))
            continue;
        bool ok = false;
        const double value = ReadNumber(text, &ok);
        // Text columns (Kind None) and cells that are not numbers, an empty one included, are not
        // refused here.
        if (kind == NumberLimits::Kind::None || !ok)
            continue;
        if (const QString refusal = NumberLimits::refusal(kind, column.fshowname, value, text); !refusal.isEmpty())
            return refusal;
    }
    return {};
}

// Upper-case line fields for the five link properties, in the order of the FLinkProperty1 to 5
// columns that fillByNameAndSpec selects at query positions 3 to 7.
const char *const kLinkProperties[] = {"FLINKPROPERTY1", "FLINKPROPERTY2", "FLINKPROPERTY3", "FLINKPROPERTY4", "FLINKPROPERTY5"};

} // namespace

// State that one confirmation shares among the rules: the bill and row they edit, the confirmed
// field and its text, and the outcome they fill.
struct LineCalculator::Context
{
    BillDocument &bill;
    int row;
    QString field;  // upper case
    QString value;
    // value starts as the typed text; rules may rewrite it or set nextField, and a Stop's warning
    // lands here.
    CellOutcome outcome;

    QString cell(const char *f) const { return bill.cell(row, QString::fromLatin1(f)); }
    void set(const char *f, const QString &text) { bill.setCell(row, QString::fromLatin1(f), text); }
};

LineCalculator::LineCalculator(Database &db, const SystemParameters &params)
    : m_db(db), m_params(params)
{
}

CellOutcome LineCalculator::advgridCellValidate(BillDocument &bill, int row, const QString &field, const QString &value)
{
    Context c{bill, row, field.toUpper(), value, {}};
    c.outcome.value = value;
    // A typed number, or a result, beyond what a shop ever enters leaves the line as it was.
    const QStringList before = bill.rowCells(row);
    // Restores every cell of the snapshot, so a refused typed number and a refused result both
    // leave the row exactly as before; value is read back from the restored cell so the editor
    // shows the old text.
    const auto refuse = [&](const QString &refusal) {
        for (int i = 0; i < before.size(); ++i)
            bill.setCellAt(row, i, before[i]);
        CellOutcome refused;
        refused.value = bill.cell(row, field);
        refused.warning = refusal;
        refused.refused = true;
        return refused;
    };
    bool typedOk = false;
    // Only text that reads as a number is checked against its limits here; other text goes on to
    // the rules, where number() stops on it.
    const double typed = ReadNumber(value, &typedOk);
    const TCols *column = bill.column(field);
    if (const QString refusal = typedOk ? NumberLimits::refusal(NumberLimits::kindOf(field), column ? column->fshowname : field, typed, value)
                                        : QString();
        !refusal.isEmpty())
        return refuse(refusal);
    // The edited column reads the confirmed text while the line is calculated.
    bill.setCell(row, field, value);
    // Each branch may throw Stop, keeping what it wrote, or DatabaseError, restoring the row;
    // totalsChanged is set only when the branch runs to its end.
    try {
        const QString &f = c.field;
        // Quantity and price both recompute the amounts, and only quantity also changes the
        // weight; each is redisplayed in its own precision pattern.
        if (f == QLatin1String("FQTY") || f == QLatin1String("FPRICE")) {
            lineAmountRule(c);
            if (f == QLatin1String("FQTY"))
                weightRule(c);
            if (!value.isEmpty())
                c.outcome.value = formatted(m_params[p(f == QLatin1String("FQTY") ? "数量精度" : "单价精度")], number(value));
        } else if (f == QLatin1String("FQTY2")) {
            lineAmountRule(c);
            weightRule(c);
        } else if (f == QLatin1String("FPRICE2") || f == QLatin1String("FZHEKOU")) {
            lineAmountRule(c);
        } else if (f == QLatin1String("FZHEKOUAMOUNT")) {
            // The discount amount is typed directly: FAMOUNT becomes FAMOUNTBEFORE minus it, e.g.
            // 100 before and 15 typed gives 85, and FZHEKOU keeps its text.
            c.set("FAMOUNT", formatted(m_params[p("金额精度")], number(c.cell("FAMOUNTBEFORE")) - number(value)));
            if (!value.isEmpty())
                c.outcome.value = formatted(m_params[p("金额精度")], number(value));
        } else if (f == QLatin1String("FJIANQTY")) {
            packageCount(c);
        } else if (f.startsWith(QLatin1String("FTDQTY")) && f.size() == 7 && f[6] >= QLatin1Char('1') && f[6] <= QLatin1Char('4')) {
            factorQuantity(c);
        } else if (f == QLatin1String("FXINGHAO") || f == QLatin1String("FGUIGE")) {
            fillByNameAndSpec(c);
        } else if (f == QLatin1String("FBIANMA")) {
            fillByCode(c);
        }
        c.outcome.totalsChanged = true;
    } catch (const Stop &stop) {
        c.outcome.warning = stop.warning;
    } catch (const DatabaseError &e) {
        // A failed look-up leaves no half-filled line: the line is as it was, with the text typed.
        for (int column = 0; column < bill.columnCount(); ++column)
            bill.setCellAt(row, column, before.value(column));
        c.outcome.value = value;
        c.outcome.error = QStringLiteral("读取产品资料失败，本行没有改动。\n") + e.text();
    }
    // Written even after a Stop, so a reformatted value is in its cell before the bounds check
    // reads the row.
    bill.setCell(row, field, c.outcome.value);
    if (const QString refusal = outOfBounds(bill, row, before); !refusal.isEmpty())
        return refuse(refusal);
    return c.outcome;
}

// The discounted amount is qty × price × FZHEKOU / 10 + qty2 × price2, the amount before it leaves
// out the factor, and the discount amount is their difference. For example qty 4, price 25,
// FZHEKOU 8 and no second quantity give 80, 100 and 20. The difference is read back from the
// formatted cells, so it matches what they show after rounding.
void LineCalculator::lineAmountRule(Context &c)
{
    const double q = number(c.cell("FQTY")), pr = number(c.cell("FPRICE"));
    const double q2 = number(c.cell("FQTY2")), p2 = number(c.cell("FPRICE2"));
    const double z = number(c.cell("FZHEKOU"), 10.0);
    const QString amountFormat = m_params[p("金额精度")];
    c.set("FAMOUNT", formatted(amountFormat, q * pr * z / 10 + q2 * p2));
    c.set("FAMOUNTBEFORE", formatted(amountFormat, q * pr + q2 * p2));
    c.set("FZHEKOUAMOUNT", formatted(amountFormat, number(c.cell("FAMOUNTBEFORE")) - number(c.cell("FAMOUNT"))));
}

// Weight is the product's FWeight times FQTY, looked up by trimmed name and guige; no product or
// an empty weight clears FWEIGHT, while a stored weight that is not a number leaves the cell
// unchanged.
void LineCalculator::weightRule(Context &c)
{
    const QString w = SelectValue(m_db, QStringLiteral("cqproduct"), QStringLiteral("FWeight"),
                                  Where(QStringLiteral("fxinghao=? and fguige=?"), {c.cell("FXINGHAO").trimmed(), c.cell("FGUIGE").trimmed()}));
    if (w.isEmpty()) {
        c.set("FWEIGHT", QString());
        return;
    }
    bool ok = false;
    const double weight = ReadNumber(w, &ok);
    if (ok)
        c.set("FWEIGHT", formatted(m_params[p("重量精度")], number(c.cell("FQTY")) * weight));
}

// The typed package count times the product's FJIANQTY becomes FQTY, e.g. 3 packages of 12 give
// 36; an empty FJIANQTY counts as 0. Amounts and weight follow. Any exception, a Stop or a failed
// look-up alike, is caught here and clears quantities and amounts, so the caller still sets
// totalsChanged.
void LineCalculator::packageCount(Context &c)
{
    try {
        QString k = SelectValue(m_db, QStringLiteral("cqproduct"), QStringLiteral("FJIANQTY"),
                                Where(QStringLiteral("fxinghao=? and fguige=?"), {c.cell("FXINGHAO").trimmed(), c.cell("FGUIGE").trimmed()}));
        if (k.isEmpty())
            k = QStringLiteral("0");
        c.set("FQTY", formatted(m_params[p("数量精度")], number(c.value) * number(k)));
        lineAmountRule(c);
        weightRule(c);
    } catch (...) {
        for (const char *f : {"FQTY", "FQTY2", "FAMOUNT", "FAMOUNTBEFORE", "FZHEKOUAMOUNT"})
            c.set(f, QString());
    }
}

void LineCalculator::fillByNameAndSpec(Context &c)
{
    const QString value = c.value.trimmed();
    // Read from the row after the edited cell was written, so whichever of name or guige was typed
    // is combined with the other as it already stands in the line.
    QString name = c.cell("FXINGHAO").trimmed();
    QString guige = c.cell("FGUIGE").trimmed();
    const bool autoPrice = m_params[p("自动填充单据单价")] == QLatin1String("1");

    // Only a non-empty value fills the tax rate, units, code and link properties; units and code
    // keep their old text when the product has none, while all five link properties are
    // overwritten, empty when nothing matched.
    if (!value.isEmpty()) {
        c.set("FSHUILV", m_params[p("默认税率")]);
        QSqlQuery q = m_db.exec(QStringLiteral("select funit, funit2, fbianma, FLinkProperty1, FLinkProperty2, FLinkProperty3, "
                                               "FLinkProperty4, FLinkProperty5 from cqproduct where fxinghao=? and fguige=? "
                                               "order by FModelID limit 1"),
                                {name, guige});
        const bool found = q.next();
        const char *fill[] = {"FUNIT", "FUNIT2", "FBIANMA"};
        for (int i = 0; i < 3; ++i) {
            const QString v = found ? q.value(i).toString() : QString();
            if (!v.isEmpty())
                c.set(fill[i], v);
        }
        for (int i = 0; i < 5; ++i)
            c.set(kLinkProperties[i], found ? q.value(3 + i).toString() : QString());
    }

    // With automatic prices an emptied name or guige skips the look-up, and the prices are written
    // from a default PriceFill before the amounts are recomputed.
    if (autoPrice) {
        PriceFill prices;
        if (!value.isEmpty()) {
            prices = PriceLookup(m_db, m_params).fill(name, guige, c.bill.header(QStringLiteral("fcs")).trimmed(), true);
            // ended comes back when the price needs a customer and the header names none; the
            // cells filled so far stay.
            if (prices.ended)
                throw Stop{};
            if (prices.costFilled)
                c.set("FGRCB", prices.cost);
        }
        c.set("FPRICE", prices.price);
        c.set("FPRICE2", prices.secondPrice);
        lineAmountRule(c);
    }

    // The guige derivation runs only when guige itself was edited and its parameter is 1.
    if (c.field == QLatin1String("FGUIGE") && m_params[p("根据规格推导计算数量")] == QLatin1String("1"))
        specQuantity(c);
}

void LineCalculator::fillByCode(Context &c)
{
    // An empty code stops silently, leaving the line as it is.
    const QString code = c.value.trimmed();
    if (code.isEmpty())
        throw Stop{};
    // A code that names no product or several leaves the line alone.
    const std::optional<LineProduct> product = LineProduct::byCode(m_db, code);
    if (!product)
        return;
    // The product's cells overwrite the line's; they already carry FGRCB when automatic prices are
    // on, so the look-up below asks for no cost.
    const QMap<QString, QString> cells = product->cells(m_params);
    for (auto it = cells.begin(); it != cells.end(); ++it)
        c.bill.setCell(c.row, it.key(), it.value());

    if (m_params[p("自动填充单据单价")] == QLatin1String("1")) {
        const QString name = c.cell("FXINGHAO").trimmed();
        const QString guige = c.cell("FGUIGE").trimmed();
        PriceFill prices;
        // A product with neither name nor guige gets empty prices without a look-up.
        if (!name.isEmpty() || !guige.isEmpty()) {
            prices = PriceLookup(m_db, m_params).fill(name, guige, c.bill.header(QStringLiteral("fcs")).trimmed(), false);
            if (prices.ended)
                throw Stop{};
        }
        c.set("FPRICE", prices.price);
        c.set("FPRICE2", prices.secondPrice);
        lineAmountRule(c);
    }
    // Set only when a single product matched and no Stop was thrown.
    c.outcome.nextField = QStringLiteral("FQTY");
}

// Clears discount, amounts and both quantities, then combines the four factors by the formula
// parameter and divides by the divisor. The edited factor uses its typed text, empty as 0; the
// others use their cells, empty as 1 for formula 0 and 0 for the rest. For example formula 4,
// factors 2, 3, 4, 5 and divisor 1 give FQTY 2×3+4×5 = 26 and FAMOUNT 26 × FPRICE. A formula
// outside 0 to 5 stops.
void LineCalculator::factorQuantity(Context &c)
{
    for (const char *f : {"FZHEKOU", "FZHEKOUAMOUNT", "FAMOUNT", "FAMOUNTBEFORE", "FQTY", "FQTY2"})
        c.set(f, QString());
    const double price = number(c.cell("FPRICE"));
    const QString formula = m_params[p("推导性数量的算法")];
    // An empty or unreadable divisor counts as 1, as the guige derivation reads it.
    bool ok = false;
    double d = ReadNumber(m_params[p("规格推导计算数量后分母参数")].trimmed(), &ok);
    if (!ok)
        d = 1;
    const double emptyFactor = formula == QLatin1String("0") ? 1.0 : 0.0;
    double t[4];
    for (int k = 0; k < 4; ++k) {
        const QString f = QStringLiteral("FTDQTY%1").arg(k + 1);
        t[k] = f == c.field ? number(c.value, 0.0) : number(c.bill.cell(c.row, f), emptyFactor);
    }
    double quantity;
    if (formula == QLatin1String("0"))
        quantity = t[0] * t[1] * t[2] * t[3];
    else if (formula == QLatin1String("1"))
        quantity = t[0] + t[1] + t[2] + t[3];
    else if (formula == QLatin1String("2"))
        quantity = t[0] - t[1] - t[2] - t[3];
    else if (formula == QLatin1String("3"))
        quantity = t[0] + t[1] - t[2] - t[3];
    else if (formula == QLatin1String("4"))
        quantity = t[0] * t[1] + t[2] * t[3];
    else if (formula == QLatin1String("5"))
        quantity = t[0] * t[1] + t[2] + t[3];
    else
        throw Stop{};
    // A zero divisor stops with the quantities already cleared.
    if (d == 0)
        throw Stop{};
    c.set("FQTY", formatted(m_params[p("数量精度")], quantity / d));
    c.set("FAMOUNT", formatted(m_params[p("金额精度")], number(c.cell("FQTY")) * price));
    if (!c.value.isEmpty())
        c.outcome.value = formatted(m_params[p("数量精度")], number(c.value));
}

// Splits the trimmed guige at the first character of the separator parameter, multiplies the
// pieces and divides by the divisor, e.g. "2*3*4" with "*" and divisor 1 gives FQTY 24. A piece
// that is not a number stops with the warning naming the separator. FAMOUNT is recomputed only
// when FPRICE is set, and up to five pieces go into FGUIGE1 to FGUIGE5.
void LineCalculator::specQuantity(Context &c)
{
    for (const char *f : {"FZHEKOU", "FZHEKOUAMOUNT", "FAMOUNT", "FAMOUNTBEFORE", "FQTY"})
        c.set(f, QString());
    const QString separator = m_params[p("规格推导计算数量分隔符")];
    const QString warning = QStringLiteral("规格必须由数字和分隔符号[") + separator + QStringLiteral("]组成！");
    const QStringList pieces = separator.isEmpty() ? QStringList{c.value.trimmed()} : SplitText(c.value.trimmed(), separator.at(0));
    double product = 1;
    for (const QString &piece : pieces) {
        bool ok = false;
        const double v = ReadNumber(piece, &ok);
        if (!ok)
            throw Stop{warning};
        product *= v;
    }
    bool ok = false;
    const QString dText = m_params[p("规格推导计算数量后分母参数")].trimmed();
    double d = dText.isEmpty() ? 1.0 : ReadNumber(dText, &ok);
    if (!dText.isEmpty() && !ok)
        d = 1;
    // A zero divisor or a non-finite quotient stops with the separator warning rather than the
    // silent stop that formatted would give.
    if (d == 0 || !std::isfinite(product / d))
        throw Stop{warning};
    c.set("FQTY", formatted(m_params[p("数量精度")], product / d));
    const QString price = c.cell("FPRICE").trimmed();
    if (!price.isEmpty())
        c.set("FAMOUNT", formatted(m_params[p("金额精度")], product / d * number(price)));
    for (int i = 0; i < pieces.size() && i < 5; ++i)
        c.bill.setCell(c.row, QStringLiteral("FGUIGE%1").arg(i + 1), pieces[i]);
}

int LineCalculator::AddProductLine(BillDocument &bill, qint64 modelId)
{
    // Read first: a failure leaves the bill as it was. An id with no product fills empty texts.
    const std::optional<LineProduct> product = LineProduct::byId(m_db, modelId);
    int last = -1;
    // The new line goes right after the last row naming a name or guige; blank rows before that
    // one stay blank.
    for (int r = 0; r < bill.rowCount(); ++r)
        if (!bill.cell(r, QStringLiteral("FXINGHAO")).trimmed().isEmpty() || !bill.cell(r, QStringLiteral("FGUIGE")).trimmed().isEmpty())
            last = r;
    const int row = last + 1;
    // A bill whose last named row is MaxLines − 1 gets -1 and no change.
    if (row >= BillDocument::MaxLines)
        return -1;
    // Kept so that a DatabaseError can undo the addition: an appended row is dropped by shrinking
    // the count, a reused row is restored cell by cell.
    const int rowsBefore = bill.rowCount();
    const QStringList before = row < rowsBefore ? bill.rowCells(row) : QStringList();
    if (row >= bill.rowCount())
        bill.setRowCount(row + 1);

    Context c{bill, row, QString(), QString(), {}};
    // With no product the full set of cells is still written, empty apart from the tax rate.
    QMap<QString, QString> cells = product ? product->cells(m_params) : LineProduct().cells(m_params);
    for (auto it = cells.begin(); it != cells.end(); ++it)
        bill.setCell(row, it.key(), it.value());
    // Discount and second quantity and price are cleared, so amounts start from the product's
    // price alone.
    for (const char *f : {"FZHEKOU", "FZHEKOUAMOUNT", "FQTY2", "FPRICE2"})
        c.set(f, QString());

    // Without automatic prices the line keeps quantity, price and amounts as they were.
    if (m_params[p("自动填充单据单价")] != QLatin1String("1"))
        return row;
    try {
        const QString name = c.cell("FXINGHAO").trimmed();
        const QString guige = c.cell("FGUIGE").trimmed();
        PriceFill prices;
        if (!name.isEmpty() || !guige.isEmpty()) {
            prices = PriceLookup(m_db, m_params).fill(name, guige, bill.header(QStringLiteral("fcs")).trimmed(), false);
            // Returns before any price is written; the product cells stay.
            if (prices.ended)
                return row;
        }
        c.set("FPRICE", prices.price);
        c.set("FPRICE2", prices.secondPrice);
        // The quantity a new line starts with; empty clears quantity and amounts. With a price,
        // amount and amount before discount are both n × price, e.g. 2 × 12.5 = 25, since no
        // discount applies.
        const QString quantity = m_params[p("条码自动输入数量")];
        if (quantity.isEmpty()) {
            for (const char *f : {"FQTY", "FAMOUNT", "FAMOUNTBEFORE"})
                c.set(f, QString());
        } else {
            const double n = number(quantity);
            c.set("FQTY", formatted(m_params[p("数量精度")], n));
            const QString amount = prices.price.isEmpty() ? QString() : formatted(m_params[p("金额精度")], number(prices.price) * n);
            c.set("FAMOUNT", amount);
            c.set("FAMOUNTBEFORE", amount);
        }
    } catch (const Stop &) {
        // An unreadable default quantity: the line keeps its product and prices.
    } catch (const DatabaseError &) {
        // The row is undone before the error is rethrown.
        if (rowsBefore <= row) {
            bill.setRowCount(rowsBefore);
        } else {
            for (int column = 0; column < bill.columnCount(); ++column)
                bill.setCellAt(row, column, before.value(column));
        }
        throw;
    }
    return row;
}
