/*
 * Builds the customer statement from cqsalebill lines in three shapes: a filled grid through
 * search, a line-by-line stream through eachLine (which search uses), and a streamed ReportData
 * for templates through printRows. All three share one SQL text from statement(), ordered by
 * customer, type, date, bill and line. They also share one sign rule: on a return line (ftype 2)
 * every summed field is negated by withSign before it is formatted, summed or printed. eachLine
 * reads only the columns the grid shows with a positive width, maps each read field to a grid
 * column, and adds up the footer sums while it hands each row's non-empty cells to a callback.
 */
#include "customerstatement.h"
#include "salessummary.h"

#include "billmgmt/billsearch.h"
#include "core/database.h"
#include "core/storednumbers.h"
#include "core/databaseerror.h"
#include "core/datetext.h"
#include "core/numberformat.h"
#include "core/gridsettings.h"
#include "core/queryhelpers.h"
#include "core/systemparameters.h"

#include <QSqlQuery>
#include <algorithm>
#include <QSqlRecord>

namespace {

// The line columns read, in the order a template sees them; FXinghaoguige and fsalesyle are
// made from them.
const char *const kLineColumns =
    "FInterID FEntryID FBillNo FBillStatus fdate fcs fbianma FName fxinghao fguige "
    "FQty FUnit fprice famount forderno finvoiceno fcontractno fdescription ftype fyewuyuan fzbbillno fzhidantime "
    "fcsbianma fcsphone fcsfax fcslinker FOrderQty FOrderOutQty fdayin fdayintime "
    "fweight fpaystyle fstyle fzhidan fmemo fcsaddress faddress fsiji fchepai fmemo2 fmemo3 "
    "fmemo4 fmemo5 fmemo6 fmemo7 fmemo8 fmemo9 fdescription2 fdescription3 fdescription4 "
    "fdescription5 fdescription6 fdescription7 fdescription8 fdescription9 FQty2 FPrice2 FUnit2 "
    "FTDQty1 FTDQty2 FTDQty3 FTDQty4 fcompany FGRCB FZhekou FZhekouAmount FAmountBefore FShuilv "
    "fcolor FPack FLinkProperty1 FLinkProperty2 FLinkProperty3 FLinkProperty4 FLinkProperty5 FJIANQTY "
    "fguige1 fguige2 fguige3 fguige4 fguige5 FLastPayDate FAleadyPayAmount";

// Splits the list on single spaces. This order is the order in which printRows appends values, so
// it must stay in step with printColumns, which inserts FXinghaoguige just before FQty.
QStringList lineColumns()
{
    return QString::fromLatin1(kLineColumns).split(QLatin1Char(' '));
}

// How a field's value becomes cell text. Text keeps a zero as written, while TextNonZero and the
// numeric kinds give an empty cell for zero.
enum class Shown { Text, TextNonZero, Qty, Price, Amount, Weight };

Shown shownAs(const QString &field)
{
    // The lookup ignores case because the name is upper-cased first; any field not listed is Text.
    // For example "fprice" becomes "FPRICE" and is Price, while "fmemo" is Text.
    static const QHash<QString, Shown> shown = {
        {QStringLiteral("FQTY"), Shown::Qty},          {QStringLiteral("FORDERQTY"), Shown::Qty},
        {QStringLiteral("FORDEROUTQTY"), Shown::Qty},  {QStringLiteral("FTDQTY1"), Shown::Qty},
        {QStringLiteral("FTDQTY2"), Shown::Qty},       {QStringLiteral("FTDQTY3"), Shown::Qty},
        {QStringLiteral("FTDQTY4"), Shown::Qty},       {QStringLiteral("FPRICE"), Shown::Price},
        {QStringLiteral("FAMOUNT"), Shown::Amount},    {QStringLiteral("FZHEKOUAMOUNT"), Shown::Amount},
        {QStringLiteral("FAMOUNTBEFORE"), Shown::Amount}, {QStringLiteral("FWEIGHT"), Shown::Weight},
        {QStringLiteral("FZHEKOU"), Shown::TextNonZero}, {QStringLiteral("FSHUILV"), Shown::TextNonZero},
    };
    return shown.value(field.toUpper(), Shown::Text);
}

// The footer's sums. A return's lines hold them negative, on screen, on paper and in the
// exports alike, so the footer is what a reader adds up.
const char *const kSummed[] = {"fqty", "famount", "fweight", "FTDQty1", "FTDQty2", "FTDQty3", "FTDQty4",
                               "FJIANQTY", "FZhekouAmount", "FAmountBefore"};

// Case-insensitive, so "FQty" from the line columns matches "fqty" here.
bool isSummed(const QString &field)
{
    for (const char *f : kSummed)
        if (field.compare(QLatin1String(f), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A stored value as the statement shows it: a return's summed values turned negative.
QVariant withSign(const QVariant &value, bool negative)
{
    // Negates through StoredNumbers::value, so a negated value is a double. A null stays null, so
    // an empty cell stays empty; for example, an amount of 120 on a return becomes -120.
    return negative && !value.isNull() ? QVariant(-StoredNumbers::value(value)) : value;
}

StatementKind kindOf(const QVariant &ftype)
{
    const int type = ftype.toInt();
    // ftype 1 is a delivery and 2 a return; anything else, including null (toInt gives 0), is
    // Other.
    return type == 1 ? StatementKind::Delivery : type == 2 ? StatementKind::Return : StatementKind::Other;
}

QString kindText(StatementKind kind)
{
    return kind == StatementKind::Delivery ? QStringLiteral("送货") : kind == StatementKind::Return ? QStringLiteral("退货") : QString();
}

QString text(const QVariant &v)
{
    // Dates and date-times go through DateText, so they show in the program's date form; every
    // other value uses QVariant's own string conversion.
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        return DateText(DateFromValue(v));
    return v.toString();
}

QString modelAndSpec(const QSqlQuery &q, int model, int spec)
{
    // Joins with a slash even when a part is empty, so "A1" and "" give "A1/".
    return q.value(model).toString() + QLatin1Char('/') + q.value(spec).toString();
}

} // namespace

CustomerStatement::CustomerStatement(Database &db, const SystemParameters &params)
    : m_db(db), m_params(params)
{
}

QStringList CustomerStatement::printColumns()
{
    // The order is the three period fields, then the line columns with FXinghaoguige just before
    // FQty, then fsalesyle, FNetQty and FNetAmount. The make lambda in printRows appends its
    // values in exactly this order.
    QStringList columns = {QStringLiteral("FBegDate"), QStringLiteral("FEndDate"), QStringLiteral("FUserName")};
    columns += lineColumns();
    columns.insert(columns.indexOf(QStringLiteral("FQty")), QStringLiteral("FXinghaoguige"));
    columns << QStringLiteral("fsalesyle") << QStringLiteral("FNetQty") << QStringLiteral("FNetAmount");
    return columns;
}

QString CustomerStatement::statement(const StatementRequest &request, const QStringList &columns, QVariantList &values) const
{
    // The two dates are appended before BillKeywordCondition adds its own values, so the values
    // list matches the placeholders in text order. Ordering by fcs first keeps each customer's
    // lines together, as the sections in printRows need.
    values << request.from << request.to;
    return QStringLiteral("select ") + columns.join(QLatin1Char(','))
        + QStringLiteral(" from cqsalebill where ") + CountedLineCondition() + QStringLiteral(" and FDate>=? and FDate<=?")
        + BillKeywordCondition(m_db, request.words.trimmed(), BillSearch::keywordColumns(BillListView::Lines), values)
        + QStringLiteral(" order by fcs, ftype, FDate, FBillNo, FEntryID");
}

StatementResult CustomerStatement::search(const StatementRequest &request)
{
    StatementResult result;
    // The columns come from the saved layout of the grid "销售对账单". The refusal is checked before
    // any query runs.
    result.table = GridTable(GridColumns(m_db, QStringLiteral("销售对账单")));
    result.refusal = SearchWordsRefusal(request.words);
    if (!result.refusal.isEmpty())
        return result;
    // Each callback appends one sparse row and its kind at the same time, so kinds stays
    // index-aligned with the table's rows.
    result.footer = eachLine(request, result.table.columns(), result.numericColumns,
                             [&](const QList<QPair<int, QString>> &cells, StatementKind kind) {
                                 result.table.appendSparseRow(cells);
                                 result.kinds.append(kind);
                             });
    return result;
}

QStringList CustomerStatement::eachLine(const StatementRequest &request, const QList<TCols> &columns, QSet<int> &numericColumns,
                                        const std::function<void(const QList<QPair<int, QString>> &, StatementKind)> &line)
{
    GridTable layout(columns);

    // The display patterns come from the system's precision parameters for quantity, price, amount
    // and weight.
    const NumberPattern qty(m_params[QStringLiteral("数量精度")]);
    const NumberPattern price(m_params[QStringLiteral("单价精度")]);
    const NumberPattern amount(m_params[QStringLiteral("金额精度")]);
    const NumberPattern weight(m_params[QStringLiteral("重量精度")]);
    auto format = [&](Shown how, const QVariant &v) {
        if (how == Shown::Text)
            return text(v);
        const double d = StoredNumbers::value(v);
        // A zero in any non-Text kind gives an empty cell, not "0".
        if (d == 0)
            return QString();
        switch (how) {
        case Shown::Qty: return qty.format(d);
        case Shown::Price: return price.format(d);
        case Shown::Amount: return amount.format(d);
        case Shown::Weight: return weight.format(d);
        default: return v.toString();
        }
    };

    // Only what the grid shows is read (most of the time goes into reading and formatting), and
    // what the rows need themselves: the bill's ID, its kind, and the parts of FXinghaoguige.
    QStringList read;
    for (const QString &c : lineColumns()) {
        const TCols *column = layout.column(c);
        if ((column && column->fwidth > 0) || c.compare(QLatin1String("FInterID"), Qt::CaseInsensitive) == 0
            || c.compare(QLatin1String("ftype"), Qt::CaseInsensitive) == 0)
            read.append(c);
    }
    // When FXinghaoguige is shown, its two parts are read even if their own columns are hidden,
    // and they are not added twice if already read.
    const TCols *modelSpec = layout.column(QStringLiteral("FXinghaoguige"));
    if (modelSpec && modelSpec->fwidth > 0)
        for (const char *c : {"fxinghao", "fguige"})
            if (!read.contains(QString::fromLatin1(c)))
                read.append(QString::fromLatin1(c));
    QVariantList values;
    // The record's field indexes follow the select list, which is the order of read.
    QSqlQuery q = m_db.exec(statement(request, read, values), values);
    const QSqlRecord record = q.record();

    // Where each read field goes in the grid, in column order.
    struct Target
    {
        int field;
        int column;
        Shown shown;
        bool summed = false;
    };
    QList<Target> targets;
    // Only read fields that have a grid column become targets, so for example fxinghao read just
    // for FXinghaoguige gets no cell of its own. The columns of Qty, Price, Amount and Weight
    // fields go into numericColumns.
    for (int i = 0; i < record.count(); ++i) {
        const int column = layout.columnOf(record.fieldName(i));
        if (column >= 0) {
            targets.append({i, column, shownAs(record.fieldName(i)), isSummed(record.fieldName(i))});
            if (shownAs(record.fieldName(i)) != Shown::Text && shownAs(record.fieldName(i)) != Shown::TextNonZero)
                numericColumns.insert(column);
        }
    }
    const int typeField = record.indexOf(QStringLiteral("ftype"));
    const int modelField = record.indexOf(QStringLiteral("fxinghao"));
    const int specField = record.indexOf(QStringLiteral("fguige"));
    const int kindColumn = layout.columnOf(QStringLiteral("fsalesyle"));
    const int modelSpecColumn = layout.columnOf(QStringLiteral("FXinghaoguige"));
    // Two made-up targets: field -1 is the kind text for fsalesyle, and field -2 is the joined
    // model/spec. The joined target is added only when both parts were read. Both leave summed
    // false.
    if (kindColumn >= 0)
        targets.append({-1, kindColumn, Shown::Text});
    if (modelSpecColumn >= 0 && modelField >= 0 && specField >= 0)
        targets.append({-2, modelSpecColumn, Shown::Text});
    // After sorting by column, each row's cells come out in column order, as appendSparseRow
    // receives them.
    std::sort(targets.begin(), targets.end(), [](const Target &a, const Target &b) { return a.column < b.column; });

    QList<QPair<int, int>> summed;  // (field, column)
    // A field gets a footer sum only when it has a grid column and was also read. A column with
    // zero width is not read, so indexOf gives -1 and it is skipped. The sums list runs parallel
    // to summed.
    for (const char *f : kSummed) {
        const int column = layout.columnOf(QString::fromLatin1(f));
        if (column >= 0 && record.indexOf(QString::fromLatin1(f)) >= 0)
            summed.append({record.indexOf(QString::fromLatin1(f)), column});
    }
    QList<double> sums(summed.size(), 0.0);

    QList<QPair<int, QString>> cells;
    while (q.next()) {
        const StatementKind kind = kindOf(q.value(typeField));
        const bool isReturn = kind == StatementKind::Return;
        cells.clear();
        for (const Target &t : targets) {
            QString cell;
            if (t.field == -1)
                cell = kindText(kind);
            else if (t.field == -2)
                cell = modelAndSpec(q, modelField, specField);
            else
                cell = format(t.shown, withSign(q.value(t.field), isReturn && t.summed));
            // Empty cells are left out, so a zero or null value leaves the grid cell blank.
            if (!cell.isEmpty())
                cells.append({t.column, cell});
        }
        line(cells, kind);
        // Adds the stored value with the return sign, not the formatted cell text. For example, a
        // delivery of 10 and a return of 3 give 7.
        for (int i = 0; i < summed.size(); ++i)
            sums[i] += StoredNumbers::value(withSign(q.value(summed[i].first), isReturn));
    }

    // One entry per grid column, all empty except the customer column, labelled 合计, and the summed
    // columns, formatted by BillFooterSum.
    QStringList footer(layout.columnCount(), QString());
    const int customerColumn = layout.columnOf(QStringLiteral("fcs"));
    if (customerColumn >= 0)
        footer[customerColumn] = QStringLiteral("合计");
    for (int i = 0; i < summed.size(); ++i)
        footer[summed[i].second] = BillFooterSum(m_params, sums[i]);
    return footer;
}

ReportData CustomerStatement::printRows(const StatementRequest &request)
{
    // A refused search still returns the full field list, with no rows.
    if (!SearchWordsRefusal(request.words).isEmpty())
        return ReportData(printColumns());
    QVariantList values;
    // Every line column is read, whatever the grid shows, because a template can bind any of them.
    const QStringList read = lineColumns();
    const QString sql = statement(request, read, values);
    const int typeField = read.indexOf(QStringLiteral("ftype"));
    const int modelField = read.indexOf(QStringLiteral("fxinghao"));
    const int specField = read.indexOf(QStringLiteral("fguige"));
    // FQty's index is where FXinghaoguige is inserted in each row, which matches printColumns.
    const int qtyField = read.indexOf(QStringLiteral("FQty"));
    const int amountField = read.indexOf(QStringLiteral("famount"));
    QList<bool> summed;
    for (const QString &c : read)
        summed.append(isSummed(c));
    // Everything the make lambda uses is captured by copy. The lambda is kept inside the returned
    // row source and is used after this call returns.
    const QVariantList period = {DateText(request.from), DateText(request.to), m_db.currentUser().name};
    // The rows are read as the printout needs them, never held all at once: a year's
    // statement has hundreds of thousands of lines.
    auto make = [=](const QSqlQuery &q, QVariantList &row) {
        const StatementKind kind = kindOf(q.value(typeField));
        const bool isReturn = kind == StatementKind::Return;
        // The 4 extra slots are for FXinghaoguige plus the three trailing fields.
        row.reserve(period.size() + read.size() + 4);
        row += period;
        for (int i = 0; i < read.size(); ++i) {
            if (i == qtyField)
                row.append(modelAndSpec(q, modelField, specField));
            const QVariant v = withSign(q.value(i), isReturn && summed[i]);
            // Dates are turned into text here, so a template shows the same date form as the grid;
            // other values are passed on with their own type.
            row.append(v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime ? QVariant(text(v)) : v);
        }
        // FNetQty and FNetAmount hold the same as FQty and famount, for templates that bind them.
        row << kindText(kind) << StoredNumbers::value(withSign(q.value(qtyField), isReturn))
            << StoredNumbers::value(withSign(q.value(amountField), isReturn));
    };
    // The row source runs sql with the bound values and calls make once for each row it reads.
    ReportData rows = ReportData::streamed(std::make_shared<QueryRowSource>(m_db, sql, values, printColumns(), make));
    // Each customer's lines form a section of their own.
    rows.setSectionColumn(QStringLiteral("fcs"));
    return rows;
}

QStringList CustomerStatement::customerNames()
{
    // Distinct, non-null customers in sorted order, from all saved lines whatever their date.
    return SelectTexts(m_db, QStringLiteral("select distinct fcs from cqsalebill where fcs is not null order by fcs"));
}
