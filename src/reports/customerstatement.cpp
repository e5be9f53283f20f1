#include "customerstatement.h"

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

QStringList lineColumns()
{
    return QString::fromLatin1(kLineColumns).split(QLatin1Char(' '));
}

enum class Shown { Text, TextNonZero, Qty, Price, Amount, Weight };

Shown shownAs(const QString &field)
{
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

// The footer's sums; a return's lines count against them.
const char *const kSummed[] = {"fqty", "famount", "fweight", "FTDQty1", "FTDQty2", "FTDQty3", "FTDQty4",
                               "FJIANQTY", "FZhekouAmount", "FAmountBefore"};

StatementKind kindOf(const QVariant &ftype)
{
    const int type = ftype.toInt();
    return type == 1 ? StatementKind::Delivery : type == 2 ? StatementKind::Return : StatementKind::Other;
}

QString kindText(StatementKind kind)
{
    return kind == StatementKind::Delivery ? QStringLiteral("送货") : kind == StatementKind::Return ? QStringLiteral("退货") : QString();
}

QString text(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        return DateText(DateFromValue(v));
    return v.toString();
}

QString modelAndSpec(const QSqlQuery &q, int model, int spec)
{
    return q.value(model).toString() + QLatin1Char('/') + q.value(spec).toString();
}

} // namespace

CustomerStatement::CustomerStatement(Database &db, const SystemParameters &params)
    : m_db(db), m_params(params)
{
}

QStringList CustomerStatement::printColumns()
{
    QStringList columns = {QStringLiteral("FBegDate"), QStringLiteral("FEndDate"), QStringLiteral("FUserName")};
    columns += lineColumns();
    columns.insert(columns.indexOf(QStringLiteral("FQty")), QStringLiteral("FXinghaoguige"));
    columns << QStringLiteral("fsalesyle") << QStringLiteral("FNetQty") << QStringLiteral("FNetAmount");
    return columns;
}

QString CustomerStatement::statement(const StatementRequest &request, const QStringList &columns, QVariantList &values) const
{
    values << request.from << request.to;
    return QStringLiteral("select ") + columns.join(QLatin1Char(','))
        + QStringLiteral(" from cqsalebill where FBillStatus<>'已作废' and FDate>=? and FDate<=?")
        + BillKeywordCondition(m_db, request.words.trimmed(), BillSearch::keywordColumns(BillListView::Lines), values)
        + QStringLiteral(" order by fcs, ftype, FDate, FBillNo, FEntryID");
}

StatementResult CustomerStatement::search(const StatementRequest &request)
{
    StatementResult result;
    result.table = GridTable(GridColumns(m_db, QStringLiteral("销售对账单")));
    result.refusal = SearchWordsRefusal(request.words);
    if (!result.refusal.isEmpty())
        return result;

    const NumberPattern qty(m_params[QStringLiteral("数量精度")]);
    const NumberPattern price(m_params[QStringLiteral("单价精度")]);
    const NumberPattern amount(m_params[QStringLiteral("金额精度")]);
    const NumberPattern weight(m_params[QStringLiteral("重量精度")]);
    auto format = [&](Shown how, const QVariant &v) {
        if (how == Shown::Text)
            return text(v);
        const double d = StoredNumbers::value(v);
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
        const TCols *column = result.table.column(c);
        if ((column && column->fwidth > 0) || c.compare(QLatin1String("FInterID"), Qt::CaseInsensitive) == 0
            || c.compare(QLatin1String("ftype"), Qt::CaseInsensitive) == 0)
            read.append(c);
    }
    const TCols *modelSpec = result.table.column(QStringLiteral("FXinghaoguige"));
    if (modelSpec && modelSpec->fwidth > 0)
        for (const char *c : {"fxinghao", "fguige"})
            if (!read.contains(QString::fromLatin1(c)))
                read.append(QString::fromLatin1(c));
    QVariantList values;
    QSqlQuery q = m_db.exec(statement(request, read, values), values);
    const QSqlRecord record = q.record();

    // Where each read field goes in the grid, in column order.
    struct Target
    {
        int field;
        int column;
        Shown shown;
    };
    QList<Target> targets;
    for (int i = 0; i < record.count(); ++i) {
        const int column = result.table.columnOf(record.fieldName(i));
        if (column >= 0) {
            targets.append({i, column, shownAs(record.fieldName(i))});
            if (shownAs(record.fieldName(i)) != Shown::Text && shownAs(record.fieldName(i)) != Shown::TextNonZero)
                result.numericColumns.insert(column);
        }
    }
    const int typeField = record.indexOf(QStringLiteral("ftype"));
    const int modelField = record.indexOf(QStringLiteral("fxinghao"));
    const int specField = record.indexOf(QStringLiteral("fguige"));
    const int kindColumn = result.table.columnOf(QStringLiteral("fsalesyle"));
    const int modelSpecColumn = result.table.columnOf(QStringLiteral("FXinghaoguige"));
    if (kindColumn >= 0)
        targets.append({-1, kindColumn, Shown::Text});
    if (modelSpecColumn >= 0 && modelField >= 0 && specField >= 0)
        targets.append({-2, modelSpecColumn, Shown::Text});
    std::sort(targets.begin(), targets.end(), [](const Target &a, const Target &b) { return a.column < b.column; });

    QList<QPair<int, int>> summed;  // (field, column)
    for (const char *f : kSummed) {
        const int column = result.table.columnOf(QString::fromLatin1(f));
        if (column >= 0 && record.indexOf(QString::fromLatin1(f)) >= 0)
            summed.append({record.indexOf(QString::fromLatin1(f)), column});
    }
    QList<double> sums(summed.size(), 0.0);

    QList<QPair<int, QString>> cells;
    while (q.next()) {
        const StatementKind kind = kindOf(q.value(typeField));
        cells.clear();
        for (const Target &t : targets) {
            QString cell;
            if (t.field == -1)
                cell = kindText(kind);
            else if (t.field == -2)
                cell = modelAndSpec(q, modelField, specField);
            else
                cell = format(t.shown, q.value(t.field));
            if (!cell.isEmpty())
                cells.append({t.column, cell});
        }
        result.table.appendSparseRow(cells);
        result.kinds.append(kind);
        const double sign = kind == StatementKind::Return ? -1 : 1;
        for (int i = 0; i < summed.size(); ++i)
            sums[i] += sign * StoredNumbers::value(q.value(summed[i].first));
    }

    result.footer = QStringList(result.table.columnCount(), QString());
    const int customerColumn = result.table.columnOf(QStringLiteral("fcs"));
    if (customerColumn >= 0)
        result.footer[customerColumn] = QStringLiteral("合计");
    for (int i = 0; i < summed.size(); ++i)
        result.footer[summed[i].second] = BillFooterSum(m_params, sums[i]);
    return result;
}

ReportData CustomerStatement::printRows(const StatementRequest &request)
{
    ReportData rows(printColumns());
    if (!SearchWordsRefusal(request.words).isEmpty())
        return rows;
    QVariantList values;
    const QStringList read = lineColumns();
    QSqlQuery q = m_db.exec(statement(request, read, values), values);
    const int typeField = read.indexOf(QStringLiteral("ftype"));
    const int modelField = read.indexOf(QStringLiteral("fxinghao"));
    const int specField = read.indexOf(QStringLiteral("fguige"));
    const int qtyField = read.indexOf(QStringLiteral("FQty"));
    const int amountField = read.indexOf(QStringLiteral("famount"));
    const QVariantList period = {DateText(request.from), DateText(request.to), m_db.currentUser().name};
    while (q.next()) {
        QVariantList row = period;
        for (int i = 0; i < read.size(); ++i) {
            if (i == qtyField)
                row.append(modelAndSpec(q, modelField, specField));
            const QVariant v = q.value(i);
            row.append(v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime ? QVariant(text(v)) : v);
        }
        const StatementKind kind = kindOf(q.value(typeField));
        const double sign = kind == StatementKind::Return ? -1 : 1;
        row << kindText(kind) << sign * StoredNumbers::value(q.value(qtyField)) << sign * StoredNumbers::value(q.value(amountField));
        rows.addRow(row);
    }
    return rows;
}

QStringList CustomerStatement::customerNames()
{
    return SelectTexts(m_db, QStringLiteral("select distinct fcs from cqsalebill where fcs is not null order by fcs"));
}
