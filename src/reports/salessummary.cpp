/*
 * Builds the SQL behind the sales summaries and their details, runs it on cqsalebill, and turns
 * the results into formatted grid tables with sums in the footer. A static list holds each
 * report's names, permissions, key field and messages, and is indexed by the enum's value.
 * summary() groups the counted lines of the period by trimmed key columns and sums the signed
 * quantity, amount and profit. detail() selects the lines of one exact key under the same
 * conditions. Both collect the amounts and profits as numbers beside the formatted cells, for the
 * chart.
 */
#include "reports/salessummary.h"

#include "billmgmt/billsearch.h"
#include "bills/lineprofit.h"
#include "core/database.h"
#include "core/storednumbers.h"
#include "core/databaseerror.h"
#include "core/numberformat.h"
#include "core/queryhelpers.h"
#include "core/systemparameters.h"

#include <QSqlError>

namespace {

const QList<SalesReportInfo> &infos()
{
    // Entries must stay in the enum's order, because SalesReportOf indexes this list by the enum's
    // integer value.
    static const QList<SalesReportInfo> all = {
        {SalesReport::Customer, "customer", QStringLiteral("客户销售汇总表"), QStringLiteral("客户销售明细表"), 115010, 115013,
         QStringLiteral("fcs"), QStringLiteral("客户名称"), QStringLiteral("必须输入【客户名称】！")},
        {SalesReport::Product, "product", QStringLiteral("产品销售汇总表"), QStringLiteral("产品销售明细表"), 115110, 115113,
         QStringLiteral("fxinghao"), QStringLiteral("产品名称"), QStringLiteral("必须输入【产品名称】或者【规格】！")},
        {SalesReport::Salesman, "salesman", QStringLiteral("业务员销售汇总表"), QStringLiteral("业务员销售明细表"), 116110, 116113,
         QStringLiteral("fyewuyuan"), QStringLiteral("业务员"), QStringLiteral("必须输入【业务员】！")},
        {SalesReport::Driver, "driver", QStringLiteral("司机送货汇总表"), QStringLiteral("司机送货明细表"), 116210, 116213,
         QStringLiteral("fsiji"), QStringLiteral("司机姓名"), QStringLiteral("必须输入【司机姓名】！")},
        {SalesReport::Vehicle, "vehicle", QStringLiteral("车号送货汇总表"), QStringLiteral("车号送货明细表"), 116310, 116313,
         QStringLiteral("fchepai"), QStringLiteral("车牌号码"), QStringLiteral("必须输入【车牌号码】！")},
        {SalesReport::Profit, "profit", QStringLiteral("销售利润统计表"), QString(), 116410, 115813, QString(), QString(), QString()},
    };
    return all;
}

// A return note's lines hold positive numbers like a delivery's; the sign comes from its type.
const QString kSign = QStringLiteral("(case when ftype=2 then -1 else 1 end)");

// A key as the summary groups it: trimmed, as the drill-down reads it, and missing text as
// empty, so that no line falls out of a group or a filter and a detail lists exactly the lines
// of its summary row.
QString text(const QString &field) { return QStringLiteral("coalesce(trim(") + field + QStringLiteral("),'')"); }

double number(const QVariant &v) { return StoredNumbers::value(v); }

// The order of kDetailColumns counts twice: it is the grid's column order, and detail() reads the
// query's values in the same order, skipping columns that are not stored and flirun.
struct DetailColumn
{
    const char *field;
    const char *caption;
    bool hidden;
    int align;
    bool stored = true;  // false: the line keeps no such value and the cell stays empty
};

// The detail grid after the row number.
const DetailColumn kDetailColumns[] = {
    {"FInterID", "ID", true, -1}, {"FDate", "日期", false, -1}, {"FBillNo", "单号", false, -1},
    {"FZBBillNo", "自编单号", false, -1}, {"fcs", "客户名称", false, -1}, {"fxinghao", "产品名称", false, -1},
    {"fguige", "规格", false, -1}, {"fcolor", "颜色", true, -1}, {"fpack", "包装", true, -1},
    {"fqty", "数量", false, 1}, {"ffenduan", "分段", true, -1}, {"funit", "单位", false, 0},
    {"fprice", "单价", false, 1}, {"famount", "金额", false, 1}, {"flirun", "利润", false, 1},
    {"fcompany", "进货厂家", false, -1}, {"fdescription", "说明", false, -1}, {"finvoice", "开票状态", false, -1, false},
    {"finvoiceno", "发票号", false, -1}, {"fcontractno", "合同号", false, -1}, {"faddress", "送货地址", false, -1},
    {"fmemo", "备注", false, -1}, {"fzhidan", "制单", false, -1}, {"fjingshou", "经手", false, -1},
    {"fyewuyuan", "业务员", false, -1},
};

}  // namespace

const SalesReportInfo &SalesReportOf(SalesReport report)
{
    // There is no range check; each of the six enum values has an entry.
    return infos()[static_cast<int>(report)];
}

const SalesReportInfo *SalesReportNamed(const QString &cliName)
{
    for (const SalesReportInfo &i : infos())
        if (cliName == QLatin1String(i.cliName))
            return &i;
    return nullptr;
}

QList<SalesReport> AllSalesReports()
{
    QList<SalesReport> all;
    for (const SalesReportInfo &i : infos())
        all.append(i.report);
    return all;
}

SalesSummary::SalesSummary(Database &db, const SystemParameters &params) : m_db(db), m_params(params) {}

QString CountedLineCondition()
{
    // A line without a status (older data) is not void; a status is compared as the editor
    // reads it, trimmed.
    return QStringLiteral("coalesce(trim(FBillStatus),'')<>'已作废'");
}

QString SalesSummary::periodCondition() const
{
    // The two placeholders take request.from and request.to. Both ends of the period are
    // inclusive.
    return QStringLiteral(" where ") + CountedLineCondition() + QStringLiteral(" and FDate>=? and FDate<=?");
}

SalesReportTable SalesSummary::summary(SalesReport report, const SalesSummaryRequest &request)
{
    const SalesReportInfo &info = SalesReportOf(report);
    const bool byProduct = report == SalesReport::Product || report == SalesReport::Profit;
    const bool profitTable = report == SalesReport::Profit;

    QStringList keys;
    QList<TCols> columns;
    if (byProduct) {
        // The product key has three columns: description, name and guige. The profit table adds
        // the unit, so one product sold in two units gives two rows.
        keys = {QStringLiteral("fname"), QStringLiteral("fxinghao"), QStringLiteral("fguige")};
        columns = {FixedColumn(keys[0], QStringLiteral("产品描述"), 120), FixedColumn(keys[1], QStringLiteral("产品名称"), 120),
                   FixedColumn(keys[2], QStringLiteral("规格"), 100)};
        if (profitTable) {
            keys.append(QStringLiteral("funit"));
            columns.append(FixedColumn(keys[3], QStringLiteral("单位"), 60));
        }
    } else {
        keys = {info.keyField};
        columns = {FixedColumn(info.keyField, info.filterLabel, 160)};
    }
    // For example, a product summary has its numbers in columns 3 to 5 and the button in column 6.
    // A customer summary has numbers in 1 to 3 and the button in 4. The profit table has numbers
    // in 4 to 6 and no button.
    const int firstNumber = columns.size();
    columns.append(FixedColumn(QStringLiteral("fqty"), profitTable ? QStringLiteral("销售数量") : QStringLiteral("数量"), 90, 1));
    columns.append(FixedColumn(QStringLiteral("famount"), profitTable ? QStringLiteral("销售金额") : QStringLiteral("金额"), 100, 1));
    columns.append(FixedColumn(QStringLiteral("flirun"), QStringLiteral("利润"), 100, 1));
    SalesReportTable result;
    if (!profitTable) {
        result.buttonColumn = columns.size();
        columns.append(FixedColumn(QStringLiteral("fbutton"), QStringLiteral("明细报表"), 80, 0));
    }
    result.table = GridTable(columns);
    result.numericColumns = {firstNumber, firstNumber + 1, firstNumber + 2};

    QStringList select;
    for (const QString &k : keys)
        select.append(text(k));
    const QString groups = select.join(QLatin1Char(','));
    QVariantList values;
    const SqlDialect &d = m_db.dialect();
    // Each sum is signed per line. For example, a delivery of 10 and a return of 3 under one key
    // sum to 7.
    QString sql = QStringLiteral("select ") + groups + QStringLiteral(",sum(") + kSign + QLatin1Char('*') + d.storedNumber(QStringLiteral("fqty"))
        + QStringLiteral("),sum(") + kSign + QLatin1Char('*') + d.storedNumber(QStringLiteral("famount")) + QStringLiteral("),sum(") + kSign
        + QLatin1Char('*') + LineProfitSql(d) + QStringLiteral(") from cqsalebill") + periodCondition();
    values << request.from << request.to;
    // The pattern is bound as a value, never spliced into the SQL, and is compared against the
    // trimmed key.
    const QString like = QLatin1Char(' ') + m_db.dialect().caseInsensitiveLike() + QStringLiteral(" ? escape '\\'");
    auto filterOn = [&](const QString &field, const QString &typed) {
        const QString t = typed.trimmed();
        // The profit table ignores both filters altogether.
        if (t.isEmpty() || profitTable)
            return;
        sql += QStringLiteral(" and ") + text(field) + like;
        values.append(ContainsPattern(t));
    };
    if (byProduct) {
        filterOn(QStringLiteral("fxinghao"), request.filter);
        filterOn(QStringLiteral("fguige"), request.guige);
    } else {
        filterOn(info.keyField, request.filter);
    }
    // The query groups and orders by the same trimmed expressions that it selects, so rows come
    // out one per key, sorted by key.
    sql += QStringLiteral(" group by ") + groups + QStringLiteral(" order by ") + groups;

    const NumberPattern quantity(m_params[QStringLiteral("数量精度")]);
    const NumberPattern amount(m_params[QStringLiteral("金额精度")]);
    double sums[3] = {0, 0, 0};
    QSqlQuery q = m_db.exec(sql, values);
    while (q.next()) {
        QStringList cells;
        for (int k = 0; k < keys.size(); ++k)
            cells.append(q.value(k).toString());
        // The sums follow the key columns, at offsets keys.size() to keys.size()+2.
        const double qty = number(q.value(keys.size()));
        const double amt = number(q.value(keys.size() + 1));
        const double profit = number(q.value(keys.size() + 2));
        sums[0] += qty;
        sums[1] += amt;
        sums[2] += profit;
        // The profit table leaves its zero cells empty, so that what sold nothing or earned
        // nothing stands out; the other summaries show a zero like any number.
        auto shown = [profitTable](const NumberPattern &pattern, double value) {
            return profitTable && value == 0 ? QString() : pattern.format(value);
        };
        cells << shown(quantity, qty) << shown(amount, amt) << shown(amount, profit);
        if (!profitTable)
            cells.append(QStringLiteral("点击查看"));
        result.table.appendRow(cells);
        result.amounts.append(amt);
        result.profits.append(profit);
    }
    // An error raised partway through the rows throws as well, and the rows read so far are
    // discarded.
    if (q.lastError().isValid())
        throw DatabaseError::fromDriver(q.lastError());

    // The footer puts "合计" in the first column and the three sums under their number columns.
    result.footer = QStringList(columns.size(), QString());
    result.footer[0] = QStringLiteral("合计");
    for (int k = 0; k < 3; ++k)
        result.footer[firstNumber + k] = BillFooterSum(m_params, sums[k]);
    return result;
}

SalesReportTable SalesSummary::detail(SalesReport report, const SalesDetailRequest &request, QString *refusal)
{
    const SalesReportInfo &info = SalesReportOf(report);
    QList<TCols> columns;
    for (const DetailColumn &c : kDetailColumns)
        columns.append(FixedColumn(QString::fromLatin1(c.field), QString::fromUtf8(c.caption), c.hidden ? 0 : 90, c.align));
    SalesReportTable result;
    result.table = GridTable(columns);
    const int qtyColumn = result.table.columnOf(QStringLiteral("fqty"));
    const int priceColumn = result.table.columnOf(QStringLiteral("fprice"));
    const int amountColumn = result.table.columnOf(QStringLiteral("famount"));
    const int profitColumn = result.table.columnOf(QStringLiteral("flirun"));
    result.numericColumns = {qtyColumn, priceColumn, amountColumn, profitColumn};
    result.footer = QStringList(columns.size(), QString());
    result.footer[result.table.columnOf(QStringLiteral("fcs"))] = QStringLiteral("合计");
    double sums[3] = {0, 0, 0};
    auto setFooter = [&] {
        result.footer[qtyColumn] = BillFooterSum(m_params, sums[0]);
        result.footer[amountColumn] = BillFooterSum(m_params, sums[1]);
        result.footer[profitColumn] = BillFooterSum(m_params, sums[2]);
    };

    const bool byProduct = report == SalesReport::Product;
    const QString key = request.key.trimmed();
    const QString guige = request.guige.trimmed();
    // The profit table is always refused. An empty key is refused unless the report is products
    // and a guige is given. For example, an empty name with guige 20 runs and matches lines whose
    // name is empty.
    if (report == SalesReport::Profit || (key.isEmpty() && (!byProduct || guige.isEmpty()))) {
        if (refusal)
            *refusal = info.emptyKeyMessage;
        setFooter();
        return result;
    }

    QStringList select;
    // flirun is not read as a stored field. Its value comes from LineProfitSql, appended after the
    // list and followed by ftype.
    for (const DetailColumn &c : kDetailColumns)
        if (c.stored && qstrcmp(c.field, "flirun") != 0)
            select.append(QString::fromLatin1(c.field));
    QVariantList values;
    QString sql = QStringLiteral("select ") + select.join(QLatin1Char(',')) + QLatin1Char(',') + LineProfitSql(m_db.dialect()) + QStringLiteral(",ftype from cqsalebill")
        + periodCondition();
    values << request.from << request.to;
    if (byProduct) {
        sql += QStringLiteral(" and ") + text(QStringLiteral("fxinghao")) + QStringLiteral("=? and ") + text(QStringLiteral("fguige")) + QStringLiteral("=?");
        values << key << guige;
    } else {
        sql += QStringLiteral(" and ") + text(info.keyField) + QStringLiteral("=?");
        values << key;
    }
    sql += QStringLiteral(" order by FDate,FInterID,FEntryID");

    const NumberPattern quantity(m_params[QStringLiteral("数量精度")]);
    const NumberPattern price(m_params[QStringLiteral("单价精度")]);
    const NumberPattern amount(m_params[QStringLiteral("金额精度")]);
    // The profit sits at index select.size() in the query, and ftype right after it.
    const int profitValue = select.size();
    QSqlQuery q = m_db.exec(sql, values);
    while (q.next()) {
        // A return note (ftype 2) turns its quantity, amount and profit negative.
        const double sign = q.value(profitValue + 1).toInt() == 2 ? -1.0 : 1.0;
        QStringList cells;
        int v = 0;
        // v advances only on stored, non-profit columns, which keeps the query index aligned with
        // the grid column. This relies on the grid's columns being kDetailColumns in order.
        for (int column = 0; column < result.table.columnCount(); ++column) {
            if (column == profitColumn) {
                const double profit = sign * number(q.value(profitValue));
                sums[2] += profit;
                result.profits.append(profit);
                cells.append(amount.format(profit));
                continue;
            }
            if (!kDetailColumns[column].stored) {
                cells.append(QString());
                continue;
            }
            const QVariant value = q.value(v++);
            if (column == qtyColumn) {
                sums[0] += sign * number(value);
                cells.append(quantity.format(sign * number(value)));
            } else if (column == amountColumn) {
                sums[1] += sign * number(value);
                result.amounts.append(sign * number(value));
                cells.append(amount.format(sign * number(value)));
            } else if (column == priceColumn) {
                // The price keeps its sign, so a return shows a positive price beside a negative
                // quantity and amount.
                cells.append(price.format(number(value)));
            } else if (value.typeId() == QMetaType::QDate) {
                cells.append(value.toDate().toString(QStringLiteral("yyyy-MM-dd")));
            } else {
                cells.append(value.toString());
            }
        }
        result.table.appendRow(cells);
    }
    if (q.lastError().isValid())
        throw DatabaseError::fromDriver(q.lastError());
    setFooter();
    return result;
}

QStringList SalesSummary::filterValues(const QString &field)
{
    // The field is one of the report keys, never typed by the user.
    const QString key = text(field);
    // Values are compared as trimmed text, so entries that differ only in outer spaces appear
    // once. Missing and empty values are left out.
    return SelectTexts(m_db, QStringLiteral("select distinct ") + key + QStringLiteral(" from cqsalebill where ") + key
                                 + QStringLiteral("<>'' order by ") + key);
}

QStringList SalesSummary::guigesOf(const QString &name)
{
    // The name is matched anywhere in fxinghao, case-insensitively, with the same pattern and
    // escape as the summary's filter.
    return SelectTexts(m_db,
                       QStringLiteral("select distinct fguige from cqsalebill where fguige<>'' and fxinghao ")
                           + m_db.dialect().caseInsensitiveLike() + QStringLiteral(" ? escape '\\' order by fguige"),
                       {ContainsPattern(name.trimmed())});
}

QStringList SalesSummary::rowKey(SalesReport report, const SalesReportTable &table, int row)
{
    // For products, column 0 is the description, so the key is the name and guige, which detail()
    // then matches exactly.
    if (report == SalesReport::Product)
        return {table.table.cellAt(row, 1).trimmed(), table.table.cellAt(row, 2).trimmed()};
    return {table.table.cellAt(row, 0).trimmed()};
}
