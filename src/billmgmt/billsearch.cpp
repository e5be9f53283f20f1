#include "billsearch.h"

#include "core/database.h"
#include "core/datetext.h"
#include "core/gridsettings.h"
#include "core/numberformat.h"
#include "core/permissions.h"
#include "core/queryhelpers.h"
#include "core/systemparameters.h"
#include "spreadsheet/sheetdata.h"

#include <QSet>
#include <QSqlRecord>

namespace {

QStringList expand(const char *spec)
{
    // "fmemo{2..9}" stands for fmemo2 … fmemo9.
    QStringList out;
    for (const QString &word : QString::fromLatin1(spec).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int brace = word.indexOf(QLatin1Char('{'));
        if (brace < 0) {
            out.append(word);
            continue;
        }
        const QString stem = word.left(brace);
        const QStringList bounds = word.mid(brace + 1, word.size() - brace - 2).split(QStringLiteral(".."));
        for (int i = bounds[0].toInt(); i <= bounds[1].toInt(); ++i)
            out.append(stem + QString::number(i));
    }
    return out;
}

const char *const kLineSelect =
    "FInterID FBillStatus fbillno fzbbillno finvoiceno FDate fcontractno fcs fname fxinghao fguige fcolor fpack fqty fweight "
    "fzhidantime FTDQty{1..4} FOrderQty FOrderOutQty fprice FGRCB funit famount fzhidan fjingshou fyewuyuan faddress fsiji "
    "fchepai forderno fmemo fmemo{2..9} fdayin fdayintime fshuilv fcsbianma fcsaddress fcsphone fcsfax fcslinker FJIANQTY "
    "FZhekou FZhekouAmount FAmountBefore fdescription fdescription{2..9} FLinkProperty{1..5} FBIANMA fguige{1..5} fstyle fpaystyle";

const char *const kLineKeywords =
    "FCS fcsbianma fcsaddress fcsphone fcsfax fcslinker fmemo fmemo{2..9} fdescription fdescription{2..9} "
    "FLinkProperty{1..5} faddress fchepai fsiji fdayin fstyle fpaystyle forderno fcontractno finvoiceno fzbbillno "
    "fyewuyuan fzhidan FBillNo FName FBianma FXinghao FBillStatus FGuige";

// Bill-level columns a bill's further lines leave empty when subtotals are shown.
const char *const kBillLevel =
    "fbillno FBillStatus FDate fcs faddress fsiji fchepai forderno fcontractno finvoiceno fzbbillno fzhidan fyewuyuan "
    "fmemo fmemo{2..9} fcsbianma fcsaddress fcsphone fcsfax fcslinker fzhidantime fdayin fdayintime";

const char *const kBillGroup =
    "FInterID FBillStatus fbillno fzbbillno finvoiceno FDate fcontractno fcs fzhidan fjingshou fyewuyuan faddress "
    "fcsbianma fcsaddress fcsphone fcsfax fcslinker fsiji fchepai forderno fzhidantime fmemo fmemo{2..9}";

enum class Shown { Text, TextNonZero, Qty, Price, Amount, Weight };

struct Format
{
    const char *field;
    Shown shown;
};

const Format kNumeric[] = {
    {"fqty", Shown::Qty},        {"FTDQty1", Shown::Qty},       {"FTDQty2", Shown::Qty},       {"FTDQty3", Shown::Qty},
    {"FTDQty4", Shown::Qty},     {"fprice", Shown::Price},      {"famount", Shown::Amount},    {"fweight", Shown::Weight},
    {"flirun", Shown::Amount},   {"FZhekouAmount", Shown::Amount}, {"FAmountBefore", Shown::Amount},
    {"FJIANQTY", Shown::TextNonZero}, {"FZhekou", Shown::TextNonZero}, {"fshuilv", Shown::TextNonZero},
};

} // namespace

BillSearch::BillSearch(Database &db, const SystemParameters &params)
    : m_db(db), m_params(params)
{
}

BillListView BillSearch::view() const
{
    const QString mode = m_params[QStringLiteral("查单界面数据展示方式")];
    if (mode == QLatin1String("0"))
        return BillListView::Lines;
    if (mode == QLatin1String("1"))
        return BillListView::Bills;
    return BillListView::None;
}

QStringList BillSearch::keywordColumns(BillListView view)
{
    QStringList columns = expand(kLineKeywords);
    if (view == BillListView::Bills)
        for (const char *c : {"fdayin", "fstyle", "fpaystyle"})
            columns.removeAll(QString::fromLatin1(c));
    return columns;
}

QString BillSearch::keywordCondition(const QString &words, BillListView view, QVariantList &values) const
{
    const QStringList columns = keywordColumns(view);
    const QString like = QLatin1Char(' ') + m_db.dialect().caseInsensitiveLike() + QStringLiteral(" ? escape '\\'");
    QString condition;
    for (const QString &word : words.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        QStringList tests;
        for (const QString &c : columns) {
            tests.append(c + like);
            values.append(ContainsPattern(word));
        }
        condition += QStringLiteral(" and (") + tests.join(QStringLiteral(" or ")) + QLatin1Char(')');
    }
    return condition;
}

QString BillSearch::footerFormat(double value) const
{
    // Decimals of the footer sums: the longer of the quantity and price patterns, less two.
    const int longer = std::max(m_params[QStringLiteral("数量精度")].size(), m_params[QStringLiteral("单价精度")].size());
    int decimals = longer - 2;
    if (decimals < 3)
        decimals = 2;
    return QString::number(value, 'f', decimals);
}

BillListResult BillSearch::search(const BillSearchRequest &request)
{
    BillListResult result;
    result.view = view();
    if (result.view == BillListView::None)
        return result;
    const bool lines = result.view == BillListView::Lines;
    result.table = GridTable(GridColumns(m_db, lines ? QStringLiteral("销售查单-送货单") : QStringLiteral("销售查单-送货单2")));

    QVariantList values;
    QString filter = QStringLiteral(" where ftype=1");
    if (!HasPermission(m_db, 110218)) {
        filter += QStringLiteral(" and fzhidan=?");
        values.append(m_db.currentUser().name);
    }
    filter += QStringLiteral(" and FDate>=? and FDate<=?");
    values << request.from << request.to;
    filter += keywordCondition(request.words.trimmed(), result.view, values);

    // Only what the grid shows is read (a column of width 0 stays empty), plus what the rows
    // need themselves: the bill's ID and status, and price, cost and quantity for the profit.
    QSet<QString> shown = {QStringLiteral("FINTERID"), QStringLiteral("FBILLSTATUS"), QStringLiteral("FBILLNO"), QStringLiteral("FCS")};
    for (const TCols &c : result.table.columns())
        if (c.fwidth > 0)
            shown.insert(c.ffieldname.toUpper());
    if (shown.contains(QStringLiteral("FLIRUN")))
        shown += {QStringLiteral("FPRICE"), QStringLiteral("FGRCB"), QStringLiteral("FQTY")};
    auto wanted = [&](const QString &field) { return shown.contains(field.toUpper()); };

    QString sql;
    if (lines) {
        QStringList select;
        for (const QString &c : expand(kLineSelect))
            if (wanted(c))
                select.append(c);
        sql = QStringLiteral("select ") + select.join(QLatin1Char(',')) + QStringLiteral(" from cqsalebill") + filter
            + QStringLiteral(" order by FInterID desc, FEntryID asc");
    } else {
        QStringList select;
        for (const QString &c : expand("FInterID FBillStatus fbillno fzbbillno finvoiceno FDate fcontractno fcs"))
            if (wanted(c))
                select.append(c);
        for (const char *sum : {"fqty", "fweight", "FGRCB", "famount", "FOrderQty", "FOrderOutQty", "FTDQty1", "FTDQty2",
                                "FTDQty3", "FTDQty4", "FJIANQTY"})
            if (wanted(QString::fromLatin1(sum)))
                select.append(QStringLiteral("sum(%1) as %1").arg(QString::fromLatin1(sum)));
        for (const QString &c : expand("fzhidantime fcsbianma fcsaddress fcsphone fcsfax fcslinker fzhidan fjingshou fyewuyuan "
                                       "faddress fsiji fchepai forderno fmemo fmemo{2..9}"))
            if (wanted(c))
                select.append(c);
        sql = QStringLiteral("select ") + select.join(QLatin1Char(',')) + QStringLiteral(" from cqsalebill") + filter
            + QStringLiteral(" group by ") + expand(kBillGroup).join(QLatin1Char(',')) + QStringLiteral(" order by FInterID desc");
    }
    QSqlQuery q = m_db.exec(sql, values);
    if (lines)
        fillLines(result, q, request.subtotals);
    else
        fillBills(result, q);
    return result;
}

namespace {

// Turns result rows into grid rows: every field of the record that has a column, formatted.
struct RowWriter
{
    struct Target
    {
        int field;   // index in the record
        int column;  // column of the grid
        Shown shown;
        bool date;
    };
    const SystemParameters &params;
    QList<Target> targets;
    QString qty, price, amount, weight;  // the number patterns

    RowWriter(const GridTable &table, const SystemParameters &p, const QSqlRecord &record) : params(p)
    {
        QHash<QString, Shown> shown;
        for (const Format &f : kNumeric)
            shown.insert(QString::fromLatin1(f.field).toUpper(), f.shown);
        for (int i = 0; i < record.count(); ++i) {
            const QString field = record.fieldName(i).toUpper();
            const int column = table.columnOf(field);
            if (column >= 0)
                targets.append({i, column, shown.value(field, Shown::Text), field == QLatin1String("FDATE")});
        }
        qty = p[QStringLiteral("数量精度")];
        price = p[QStringLiteral("单价精度")];
        amount = p[QStringLiteral("金额精度")];
        weight = p[QStringLiteral("重量精度")];
    }

    QString format(Shown how, const QVariant &v) const
    {
        if (how == Shown::Text)
            return v.toString();
        const double d = v.toDouble();
        if (d == 0)
            return {};
        switch (how) {
        case Shown::TextNonZero: return v.toString();
        case Shown::Qty: return NumberFormat(qty, d);
        case Shown::Price: return NumberFormat(price, d);
        case Shown::Amount: return NumberFormat(amount, d);
        case Shown::Weight: return NumberFormat(weight, d);
        case Shown::Text: break;
        }
        return {};
    }

    void write(QStringList &cells, const QSqlQuery &q) const
    {
        for (const Target &t : targets) {
            const QVariant v = q.value(t.field);
            cells[t.column] = t.date ? DateText(DateFromValue(v)) : format(t.shown, v);
        }
    }
};

// Running sums of some columns of the rows as shown.
struct ColumnSums
{
    QList<QPair<QString, int>> columns;  // field, grid column (present ones only)
    QHash<QString, double> sums;

    ColumnSums(const GridTable &table, const QStringList &fields)
    {
        for (const QString &f : fields)
            if (table.columnOf(f) >= 0)
                columns.append({f, table.columnOf(f)});
    }
    void add(const QStringList &cells)
    {
        for (const auto &[field, column] : columns)
            if (!cells[column].isEmpty())
                sums[field] += ReadNumber(cells[column]);
    }
};

} // namespace

void BillSearch::fillLines(BillListResult &result, QSqlQuery &q, bool subtotals)
{
    GridTable &t = result.table;
    const QSqlRecord record = q.record();
    const RowWriter writer(t, m_params, record);
    const int profitColumn = t.columnOf(QStringLiteral("flirun"));
    const int csColumn = t.columnOf(QStringLiteral("fcs"));
    QList<int> billLevel;
    for (const QString &f : expand(kBillLevel))
        if (t.columnOf(f) >= 0)
            billLevel.append(t.columnOf(f));
    // Field names match without regard to case, whatever case the driver reports.
    const int statusAt = record.indexOf(QStringLiteral("FBillStatus"));
    const int idAt = record.indexOf(QStringLiteral("FInterID"));
    const int priceAt = record.indexOf(QStringLiteral("fprice"));
    const int costAt = record.indexOf(QStringLiteral("FGRCB"));
    const int qtyAt = record.indexOf(QStringLiteral("fqty"));

    const QStringList summed = expand("fqty famount fweight flirun FTDQty{1..4} FJIANQTY");
    ColumnSums totals(t, expand("fqty famount fweight flirun FTDQty{1..4} FJIANQTY FZhekouAmount FAmountBefore"));
    ColumnSums bill(t, summed);
    const QStringList empty(t.columnCount(), QString());

    int number = 0;  // data rows are numbered; a subtotal row takes a number it does not show
    auto append = [&](const QStringList &cells, bool isSubtotal, const QString &status) {
        t.appendRow(cells);
        result.subtotal.append(isSubtotal);
        result.statuses.append(status);
        result.rowNumbers.append(isSubtotal ? 0 : number);
    };
    auto closeBill = [&] {
        ++number;
        QStringList cells = empty;
        if (csColumn >= 0)
            cells[csColumn] = QStringLiteral("本单小计");
        for (const auto &[field, column] : bill.columns) {
            const double v = bill.sums.value(field);
            if (v == 0)
                continue;
            const QString &pattern = field == QLatin1String("famount") || field == QLatin1String("flirun") ? writer.amount
                : field == QLatin1String("fweight") ? writer.weight : writer.qty;
            cells[column] = NumberFormat(pattern, v);
        }
        append(cells, true, QString());
        bill.sums.clear();
    };

    QString previousId;
    bool any = false;
    while (q.next()) {
        const QString id = q.value(idAt).toString();
        if (subtotals && any && id != previousId)
            closeBill();
        ++number;
        QStringList cells = empty;
        writer.write(cells, q);
        if (profitColumn >= 0 && priceAt >= 0 && costAt >= 0 && qtyAt >= 0)
            cells[profitColumn] = writer.format(Shown::Amount, (q.value(priceAt).toDouble() - q.value(costAt).toDouble()) * q.value(qtyAt).toDouble());
        totals.add(cells);
        if (subtotals) {
            bill.add(cells);
            if (any && id == previousId)
                for (int c : billLevel)
                    cells[c].clear();
        }
        append(cells, false, q.value(statusAt).toString().trimmed());
        previousId = id;
        any = true;
    }
    if (subtotals) {
        closeBill();  // the last bill's subtotal, or the lone subtotal row of an empty period
    } else if (!any) {
        number = 1;
        append(empty, false, QString());
    }

    result.footer = empty;
    for (const auto &[field, column] : totals.columns)
        result.footer[column] = footerFormat(totals.sums.value(field));
    if (csColumn >= 0)
        result.footer[csColumn] = QStringLiteral("合计");
}

void BillSearch::fillBills(BillListResult &result, QSqlQuery &q)
{
    GridTable &t = result.table;
    const QSqlRecord record = q.record();
    const RowWriter writer(t, m_params, record);
    const int statusAt = record.indexOf(QStringLiteral("FBillStatus"));
    ColumnSums totals(t, expand("fqty famount fweight FTDQty{1..4} FJIANQTY"));
    const QStringList empty(t.columnCount(), QString());
    int n = 0;
    while (q.next()) {
        QStringList cells = empty;
        writer.write(cells, q);
        totals.add(cells);
        t.appendRow(cells);
        result.subtotal.append(false);
        result.statuses.append(q.value(statusAt).toString().trimmed());
        result.rowNumbers.append(++n);
    }
    if (n == 0) {
        t.appendRow(empty);
        result.subtotal.append(false);
        result.statuses.append(QString());
        result.rowNumbers.append(1);
    }
    result.footer = empty;
    for (const auto &[field, column] : totals.columns)
        result.footer[column] = footerFormat(totals.sums.value(field));
    const int cs = t.columnOf(QStringLiteral("fcs"));
    if (cs >= 0)
        result.footer[cs] = QStringLiteral("所有合计");
}

SheetData BillListSheet(const BillListResult &result, const QString &sheetName)
{
    SheetData sheet;
    sheet.name = sheetName;
    const QList<TCols> &columns = result.table.columns();
    QList<int> shown;
    QStringList header;
    for (int c = 0; c < columns.size(); ++c) {
        if (columns[c].fwidth <= 0)
            continue;
        shown.append(c);
        header.append(columns[c].fshowname);
        sheet.columnWidths.append(columns[c].fwidth);
        bool numeric = false;
        for (const Format &f : kNumeric)
            numeric = numeric || columns[c].ffieldname.compare(QLatin1String(f.field), Qt::CaseInsensitive) == 0;
        sheet.numericColumns.append(numeric);
    }
    sheet.rows.append(header);
    auto pick = [&](const QStringList &cells) {
        QStringList out;
        for (int c : shown)
            out.append(cells.value(c));
        return out;
    };
    for (int row = 0; row < result.table.rowCount(); ++row)
        sheet.rows.append(pick(result.table.rowCells(row)));
    if (!result.footer.isEmpty())
        sheet.rows.append(pick(result.footer));
    return sheet;
}
