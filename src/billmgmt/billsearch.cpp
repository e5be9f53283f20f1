#include "billsearch.h"

#include "core/database.h"
#include "core/datetext.h"
#include "core/gridsettings.h"
#include "core/numberformat.h"
#include "core/permissions.h"
#include "core/queryhelpers.h"
#include "core/systemparameters.h"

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

    QString sql;
    if (lines) {
        sql = QStringLiteral("select ") + expand(kLineSelect).join(QLatin1Char(',')) + QStringLiteral(" from cqsalebill") + filter
            + QStringLiteral(" order by FInterID desc, FEntryID asc");
    } else {
        QStringList select = {QStringLiteral("FInterID"), QStringLiteral("FBillStatus"), QStringLiteral("fbillno"),
                              QStringLiteral("fzbbillno"), QStringLiteral("finvoiceno"), QStringLiteral("FDate"),
                              QStringLiteral("fcontractno"), QStringLiteral("fcs")};
        for (const char *sum : {"fqty", "fweight", "FGRCB", "famount", "FOrderQty", "FOrderOutQty", "FTDQty1", "FTDQty2",
                                "FTDQty3", "FTDQty4", "FJIANQTY"})
            select.append(QStringLiteral("sum(%1) as %1").arg(QString::fromLatin1(sum)));
        for (const QString &c : expand("fzhidantime fcsbianma fcsaddress fcsphone fcsfax fcslinker fzhidan fjingshou fyewuyuan "
                                       "faddress fsiji fchepai forderno fmemo fmemo{2..9}"))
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

// Writes a result row into grid row r: every field of the record that has a column.
struct RowWriter
{
    GridTable &table;
    const SystemParameters &params;
    QHash<QString, Shown> shown;
    QList<QPair<int, int>> recordToColumn;  // record index → table column
    QList<QPair<int, Shown>> columnShown;

    RowWriter(GridTable &t, const SystemParameters &p, const QSqlRecord &record) : table(t), params(p)
    {
        for (const Format &f : kNumeric)
            shown.insert(QString::fromLatin1(f.field).toUpper(), f.shown);
        for (int i = 0; i < record.count(); ++i) {
            const int column = table.columnOf(record.fieldName(i));
            if (column >= 0)
                recordToColumn.append({i, column});
        }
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
        case Shown::Qty: return NumberFormat(params[QStringLiteral("数量精度")], d);
        case Shown::Price: return NumberFormat(params[QStringLiteral("单价精度")], d);
        case Shown::Amount: return NumberFormat(params[QStringLiteral("金额精度")], d);
        case Shown::Weight: return NumberFormat(params[QStringLiteral("重量精度")], d);
        case Shown::Text: break;
        }
        return {};
    }

    void write(int row, const QSqlQuery &q, const QSqlRecord &record)
    {
        for (const auto &[i, column] : recordToColumn) {
            const QString field = record.fieldName(i).toUpper();
            const QVariant v = q.value(i);
            QString text;
            if (field == QLatin1String("FDATE"))
                text = DateText(DateFromValue(v));
            else
                text = format(shown.value(field, Shown::Text), v);
            table.setCellAt(row, column, text);
        }
    }
};

} // namespace

void BillSearch::fillLines(BillListResult &result, QSqlQuery &q, bool subtotals)
{
    GridTable &t = result.table;
    const QSqlRecord record = q.record();
    RowWriter writer(t, m_params, record);
    const int profitColumn = t.columnOf(QStringLiteral("flirun"));
    const QStringList summed = expand("fqty famount fweight flirun FTDQty{1..4} FJIANQTY");
    const QStringList footerSummed = expand("fqty famount fweight flirun FTDQty{1..4} FJIANQTY FZhekouAmount FAmountBefore");
    const QStringList billLevel = expand(kBillLevel);
    // Field names match without regard to case, whatever case the driver reports.
    const int statusAt = record.indexOf(QStringLiteral("FBillStatus"));
    const int idAt = record.indexOf(QStringLiteral("FInterID"));

    QHash<QString, double> billSums, totals;
    auto addSums = [&](int row, const QStringList &fields, QHash<QString, double> &sums) {
        for (const QString &f : fields) {
            const QString text = t.cell(row, f);
            if (!text.isEmpty())
                sums[f] += ReadNumber(text);
        }
    };
    auto appendRow = [&](bool isSubtotal, const QString &status, int number) {
        t.setRowCount(t.rowCount() + 1);
        result.subtotal.append(isSubtotal);
        result.statuses.append(status);
        result.rowNumbers.append(number);
        return t.rowCount() - 1;
    };
    int number = 0;  // data rows are numbered; a subtotal row takes a number it does not show
    auto closeBill = [&] {
        ++number;
        const int row = appendRow(true, QString(), 0);
        t.setCell(row, QStringLiteral("fcs"), QStringLiteral("本单小计"));
        for (const QString &f : summed) {
            const double v = billSums.value(f);
            if (v == 0)
                continue;
            const QString pattern = f == QLatin1String("famount") || f == QLatin1String("flirun") ? m_params[QStringLiteral("金额精度")]
                : f == QLatin1String("fweight") ? m_params[QStringLiteral("重量精度")] : m_params[QStringLiteral("数量精度")];
            t.setCell(row, f, NumberFormat(pattern, v));
        }
        billSums.clear();
    };

    QString previousId;
    bool any = false;
    while (q.next()) {
        const QString id = q.value(idAt).toString();
        if (subtotals && any && id != previousId)
            closeBill();
        const int row = appendRow(false, q.value(statusAt).toString().trimmed(), ++number);
        writer.write(row, q, record);
        if (profitColumn >= 0) {
            const double profit = (q.value(record.indexOf(QStringLiteral("fprice"))).toDouble()
                                   - q.value(record.indexOf(QStringLiteral("FGRCB"))).toDouble())
                * q.value(record.indexOf(QStringLiteral("fqty"))).toDouble();
            t.setCellAt(row, profitColumn, writer.format(Shown::Amount, profit));
        }
        addSums(row, footerSummed, totals);
        if (subtotals) {
            addSums(row, summed, billSums);
            if (any && id == previousId)
                for (const QString &f : billLevel)
                    t.setCell(row, f, QString());
        }
        previousId = id;
        any = true;
    }
    if (subtotals)
        closeBill();  // the last bill's subtotal, or the lone subtotal row of an empty period
    else if (!any)
        appendRow(false, QString(), 1);

    result.footer = QStringList(t.columnCount(), QString());
    for (const QString &f : footerSummed) {
        const int c = t.columnOf(f);
        if (c >= 0)
            result.footer[c] = footerFormat(totals.value(f));
    }
    const int cs = t.columnOf(QStringLiteral("fcs"));
    if (cs >= 0)
        result.footer[cs] = QStringLiteral("合计");
}

void BillSearch::fillBills(BillListResult &result, QSqlQuery &q)
{
    GridTable &t = result.table;
    const QSqlRecord record = q.record();
    RowWriter writer(t, m_params, record);
    const int statusAt = record.indexOf(QStringLiteral("FBillStatus"));
    const QStringList footerSummed = expand("fqty famount fweight FTDQty{1..4} FJIANQTY");
    QHash<QString, double> totals;
    int n = 0;
    while (q.next()) {
        t.setRowCount(++n);
        result.subtotal.append(false);
        result.statuses.append(q.value(statusAt).toString().trimmed());
        result.rowNumbers.append(n);
        writer.write(n - 1, q, record);
        for (const QString &f : footerSummed) {
            const QString text = t.cell(n - 1, f);
            if (!text.isEmpty())
                totals[f] += ReadNumber(text);
        }
    }
    if (n == 0) {
        t.setRowCount(1);
        result.subtotal.append(false);
        result.statuses.append(QString());
        result.rowNumbers.append(1);
    }
    result.footer = QStringList(t.columnCount(), QString());
    for (const QString &f : footerSummed) {
        const int c = t.columnOf(f);
        if (c >= 0)
            result.footer[c] = footerFormat(totals.value(f));
    }
    const int cs = t.columnOf(QStringLiteral("fcs"));
    if (cs >= 0)
        result.footer[cs] = QStringLiteral("所有合计");
}
