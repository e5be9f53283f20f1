/*
 * Runs the sales bill list search and turns its rows into grid rows with formatted cells, optional
 * per-bill subtotal rows and footer sums. search() checks the words and then calls read(), which
 * builds one SQL statement with bound values: per line from cqsalebill, or grouped per bill with
 * summed quantities. read() may split the period into two date halves and read the older half on a
 * second connection in a worker thread. fillLines() or fillBills() fill each half's BillListPart.
 * mergeParts() then interleaves the halves bill by bill by descending FInterID, numbers the rows
 * and writes the footer. GridSheet() turns the rows into a worksheet for export.
 */
#include "billsearch.h"

#include "bills/billstore.h"
#include "bills/lineprofit.h"
#include "core/textlimits.h"
#include "core/colourtext.h"
#include "core/database.h"
#include "core/storednumbers.h"
#include "core/databaseerror.h"
#include "core/datetext.h"
#include "core/gridsettings.h"
#include "core/numberformat.h"
#include "core/permissions.h"
#include "core/queryhelpers.h"
#include "core/systemparameters.h"
#include "spreadsheet/sheetdata.h"

#include <QSet>
#include <algorithm>
#include <atomic>
#include <future>
#include <exception>
#include <thread>
#include <QSqlError>
#include <QSqlQuery>
#include <QScopeGuard>
#include <QSqlRecord>

namespace {

// Splits a blank-separated list of field names and widens each "stem{a..b}" word into stem+a
// through stem+b. Words without a brace pass through unchanged.
QStringList expand(const char *pattern)
{
    // "fmemo{2..9}" stands for fmemo2 … fmemo9.
    QStringList out;
    for (const QString &word : QString::fromLatin1(pattern).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int brace = word.indexOf(QLatin1Char('{'));
        if (brace < 0) {
            out.append(word);
            continue;
        }
        const QString stem = word.left(brace);
        // The text between the braces, for example "2..9" out of "fmemo{2..9}" (brace at 5, length
        // 11, so 4 characters), is split into its two bounds.
        const QStringList bounds = word.mid(brace + 1, word.size() - brace - 2).split(QStringLiteral(".."));
        for (int i = bounds[0].toInt(); i <= bounds[1].toInt(); ++i)
            out.append(stem + QString::number(i));
    }
    return out;
}

// Columns the line view may select, in the order they are selected. read() keeps only those the
// grid shows or the rows need. flirun is not here: the profit is worked out per line in
// fillLines().
const char *const kLineSelect =
    "FInterID FBillStatus fbillno fzbbillno finvoiceno FDate fcontractno fcs fname fxinghao fguige fcolor fpack fqty fweight "
    "fzhidantime FTDQty{1..4} FOrderQty FOrderOutQty fprice FGRCB funit famount fzhidan fjingshou fyewuyuan faddress fsiji "
    "fchepai forderno fmemo fmemo{2..9} fdayin fdayintime fshuilv fcsbianma fcsaddress fcsphone fcsfax fcslinker FJIANQTY "
    "FZhekou FZhekouAmount FAmountBefore fdescription fdescription{2..9} FLinkProperty{1..5} FBIANMA fguige{1..5} fstyle fpaystyle";

// Columns each search word is tested against. keywordColumns() drops fdayin, fstyle and fpaystyle
// from them for the bill view.
const char *const kLineKeywords =
    "FCS fcsbianma fcsaddress fcsphone fcsfax fcslinker fmemo fmemo{2..9} fdescription fdescription{2..9} "
    "FLinkProperty{1..5} faddress fchepai fsiji fdayin fstyle fpaystyle forderno fcontractno finvoiceno fzbbillno "
    "fyewuyuan fzhidan FBillNo FName FBianma FXinghao FBillStatus FGuige";

// Bill-level columns a bill's further lines leave empty when subtotals are shown.
const char *const kBillLevel =
    "fbillno FBillStatus FDate fcs faddress fsiji fchepai forderno fcontractno finvoiceno fzbbillno fzhidan fyewuyuan "
    "fmemo fmemo{2..9} fcsbianma fcsaddress fcsphone fcsfax fcslinker fzhidantime fdayin fdayintime";

// The GROUP BY list of the bill view. It is always used whole, whichever of these columns are
// selected.
const char *const kBillGroup =
    "FInterID FBillStatus fbillno fzbbillno finvoiceno FDate fcontractno fcs fzhidan fjingshou fyewuyuan faddress "
    "fcsbianma fcsaddress fcsphone fcsfax fcslinker fsiji fchepai forderno fzhidantime fmemo fmemo{2..9}";

// How a cell is formatted: Text as stored; TextNonZero as stored but empty when zero; the others
// through the number pattern of quantity, price, amount or weight, and empty when zero.
enum class Shown { Text, TextNonZero, Qty, Price, Amount, Weight };

struct Format
{
    const char *field;
    Shown shown;
};

// Columns shown as numbers, with their format. Every other column is Text. read() marks the grid
// columns of these fields as numeric for the export.
const Format kNumeric[] = {
    {"fqty", Shown::Qty},        {"FTDQty1", Shown::Qty},       {"FTDQty2", Shown::Qty},       {"FTDQty3", Shown::Qty},
    {"FTDQty4", Shown::Qty},     {"fprice", Shown::Price},      {"famount", Shown::Amount},    {"fweight", Shown::Weight},
    {"flirun", Shown::Amount},   {"FZhekouAmount", Shown::Amount}, {"FAmountBefore", Shown::Amount},
    {"FJIANQTY", Shown::TextNonZero}, {"FZhekou", Shown::TextNonZero}, {"fshuilv", Shown::TextNonZero},
};

} // namespace

// One half of a period's rows, before numbering, the empty row and the footer.
struct BillListPart
{
    // Holds the half's rows, with the same columns as the result's grid.
    GridTable table;
    // One entry per row of table; true for a "本单小计" row.
    QList<bool> subtotal;
    QStringList statuses;
    QList<double> sums;  // the footer's sums, in the order of lineTotals() or billTotals()
};

namespace {

// Fields footer sums are taken of in the line view. mergeParts() rebuilds the same list over the
// result's grid, so the order of sums matches part by part.
QStringList lineTotals()
{
    return expand("fqty famount fweight flirun FTDQty{1..4} FJIANQTY FZhekouAmount FAmountBefore");
}

// Footer fields of the bill view. Unlike the line view, it has no profit and no discount amounts.
QStringList billTotals()
{
    return expand("fqty famount fweight FTDQty{1..4} FJIANQTY");
}

void fillLines(BillListPart &part, QSqlQuery &q, bool subtotals, const SystemParameters &params, const std::function<void(qint64)> &progress);
void fillBills(BillListPart &part, QSqlQuery &q, const SystemParameters &params, const std::function<void(qint64)> &progress);

} // namespace

// Holds references only: db and params must outlive the search object.
BillSearch::BillSearch(Database &db, const SystemParameters &params)
    : m_db(db), m_params(params)
{
}

BillListView BillSearch::view() const
{
    // Parameter value "0" selects the line view and "1" the bill view. Any other value, including
    // a missing one, gives None, and search() then reads nothing.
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

QString BillKeywordCondition(const Database &db, const QString &words, const QStringList &columns, QVariantList &values)
{
    // Holds the dialect's case-insensitive LIKE with a bound pattern and a backslash escape,
    // appended after each column name.
    const QString like = QLatin1Char(' ') + db.dialect().caseInsensitiveLike() + QStringLiteral(" ? escape '\\'");
    QString condition;
    // Each word adds one parenthesised group, so all words must match. Within a group any column
    // may match. values receives one value per column per word, in the same order as the
    // placeholders.
    for (const QString &word : words.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // A word without letters that have a case (a Chinese name, a number) matches the same
        // with or without case folding, so the exact test does, at a fraction of LIKE's cost.
        const bool caseless = word.toLower() == word && word.toUpper() == word;
        QStringList tests;
        for (const QString &c : columns) {
            tests.append(caseless ? db.dialect().holdsText(c) : c + like);
            values.append(caseless ? word : ContainsPattern(word));
        }
        condition += QStringLiteral(" and (") + tests.join(QStringLiteral(" or ")) + QLatin1Char(')');
    }
    return condition;
}

QString SearchTextRefusal(const QString &text)
{
    // Counts characters as TextLimits does. A text exactly kNote long is still accepted.
    const qsizetype count = TextLimits::characters(text);
    if (count <= TextLimits::kNote)
        return {};
    return QStringLiteral("检索词最多只能有 %1 个字符，现在有 %2 个，请缩短后再查找。").arg(TextLimits::kNote).arg(count);
}

QString SearchWordsRefusal(const QString &words)
{
    // Runs of blanks count as one separator, the same way BillKeywordCondition() splits.
    const QStringList split = words.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const qsizetype count = split.size();
    // A word that is too long is reported before the word count, so its message wins even when
    // there are also too many words.
    for (const QString &word : split)
        if (const QString refusal = SearchTextRefusal(word); !refusal.isEmpty())
            return refusal;
    // Example: 20 words pass, while 21 give the message with 20 and 21 filled in.
    if (count <= kMaxSearchWords)
        return {};
    return QStringLiteral("检索内容最多可以输入 %1 个词（以空格分隔），现在有 %2 个，请减少后再查找。").arg(kMaxSearchWords).arg(count);
}

QHash<QString, QColor> BillStatusColours(const SystemParameters &params)
{
    QHash<QString, QColor> colours;
    // Each of the four statuses looks up the parameter named by the status followed by "的颜色". An
    // invalid colour text leaves that status out of the hash.
    for (const char *status : {"未打印", "已打印", "已签回", "已作废"}) {
        const QString name = QString::fromUtf8(status);
        const QColor colour = ColourFromText(params[name + QStringLiteral("的颜色")]);
        if (colour.isValid())
            colours.insert(name, colour);
    }
    return colours;
}

QStringList BillSearch::customerNames()
{
    // Only rows with a non-zero FParentID and FHide 0 are read. distinct removes repeated names.
    return SelectTexts(m_db, QStringLiteral("select distinct fname from picuslink where FParentID<>0 and FHide=0"));
}

QString BillFooterSum(const SystemParameters &params, double value)
{
    // The lengths of the two pattern texts decide the decimals, not their contents. Example:
    // "0.0000" has length 6, giving 4 decimals. "0.000" gives 3. "0.00" gives 0, which is raised
    // to 2.
    const int longer = std::max(params[QStringLiteral("数量精度")].size(), params[QStringLiteral("单价精度")].size());
    int decimals = longer - 2;
    if (decimals < 3)
        decimals = 2;
    return QString::number(value, 'f', decimals);
}

BillListResult BillSearch::search(const BillSearchRequest &request)
{
    BillListResult result;
    result.view = view();
    // With no configured view the result has view None and nothing else set, so the caller shows
    // an empty list.
    if (result.view == BillListView::None)
        return result;
    // Word checks happen before any statement is built, so a refused search never reaches the
    // database.
    result.refusal = SearchWordsRefusal(request.words);
    if (!result.refusal.isEmpty())
        return result;
    try {
        read(request, result);
    } catch (const DatabaseError &e) {
        // Adds the search's prefix to the message and keeps the driver detail, so callers see one
        // kind of error whatever failed.
        throw DatabaseError(QStringLiteral("查找单据失败：") + e.text(), e.detail());
    }
    return result;
}

void BillSearch::read(const BillSearchRequest &request, BillListResult &result)
{
    const bool lines = result.view == BillListView::Lines;
    // The grid's column definitions come from a different layout name per view. Their widths
    // decide below which fields are read.
    result.table = GridTable(GridColumns(m_db, lines ? QStringLiteral("销售查单-送货单") : QStringLiteral("销售查单-送货单2")));

    // The values before and after the period's two dates.
    QVariantList before;
    // before holds the values bound ahead of the two dates and after those bound behind them. Each
    // half can then put its own dates in between without rebuilding the statement.
    QVariantList after;
    QString filter = QStringLiteral(" where ftype=1");
    // When OnlyBillsOf() returns a user, only bills whose fzhidan equals it are listed. Its value
    // is the first one bound.
    if (const QString onlyOf = OnlyBillsOf(m_db); !onlyOf.isEmpty()) {
        filter += QStringLiteral(" and fzhidan=?");
        before.append(onlyOf);
    }
    filter += QStringLiteral(" and FDate>=? and FDate<=?");
    // The keyword values go into after, because the keyword condition follows the date range in
    // the statement.
    filter += BillKeywordCondition(m_db, request.words.trimmed(), keywordColumns(result.view), after);

    // Only what the grid shows is read (a column of width 0 stays empty), plus what the rows
    // need themselves: the bill's ID and status, and price, cost and quantity for the profit.
    QSet<QString> shown = {QStringLiteral("FINTERID"), QStringLiteral("FBILLSTATUS"), QStringLiteral("FBILLNO"), QStringLiteral("FCS")};
    // Names are compared upper-cased, since the layout and the field lists do not spell them in
    // the same case.
    for (const TCols &c : result.table.columns())
        if (c.fwidth > 0)
            shown.insert(c.ffieldname.toUpper());
    // The profit column is computed from quantity, price and cost, so these three must be read
    // even when hidden.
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
        // In the bill view these numbers are summed over the bill's lines. storedNumber() wraps
        // the column for the dialect. The alias keeps the plain field name, so RowWriter finds the
        // grid column by it.
        for (const char *sum : {"fqty", "fweight", "FGRCB", "famount", "FOrderQty", "FOrderOutQty", "FTDQty1", "FTDQty2",
                                "FTDQty3", "FTDQty4", "FJIANQTY"})
            if (wanted(QString::fromLatin1(sum)))
                select.append(QStringLiteral("sum(%1) as %2").arg(m_db.dialect().storedNumber(QString::fromLatin1(sum)), QString::fromLatin1(sum)));
        for (const QString &c : expand("fzhidantime fcsbianma fcsaddress fcsphone fcsfax fcslinker fzhidan fjingshou fyewuyuan "
                                       "faddress fsiji fchepai forderno fmemo fmemo{2..9}"))
            if (wanted(c))
                select.append(c);
        sql = QStringLiteral("select ") + select.join(QLatin1Char(',')) + QStringLiteral(" from cqsalebill") + filter
            + QStringLiteral(" group by ") + expand(kBillGroup).join(QLatin1Char(',')) + QStringLiteral(" order by FInterID desc");
    }
    // Records which grid columns show formatted numbers, so the sheet export can mark them.
    for (const Format &f : kNumeric)
        if (result.table.columnOf(QString::fromLatin1(f.field)) >= 0)
            result.numericColumns.insert(result.table.columnOf(QString::fromLatin1(f.field)));

    // A period of several days is read in two halves at once, the older one on a connection of
    // its own: reading and formatting the rows is most of the time. Bills never straddle the
    // halves (a bill has one date), so the halves merge bill by bill, newest first.
    const QList<TCols> columns = result.table.columns();
    // Without an FInterID column the halves could not be merged by bill, so the search below then
    // runs on one reader.
    const int idColumn = result.table.columnOf(QStringLiteral("FInterID"));
    // Rows read by both halves together. The worker adds to it as well, so it is atomic, but only
    // the caller's thread reports it to m_progress.
    std::atomic<qint64> read = 0;
    // Runs the statement for one date range on the given connection and fills part. It throws
    // DatabaseError when the query ended with an error, which fillLines() or fillBills() would
    // otherwise see as the end of the rows.
    auto runPart = [&](Database &db, const QDate &from, const QDate &to, BillListPart &part, bool onCallersThread) {
        QVariantList partValues = before;
        partValues << from << to;
        partValues += after;
        QSqlQuery q = db.exec(sql, partValues);
        // Every part starts from the result's columns, so all parts share column indices and can
        // be appended to the result row by row.
        part.table = GridTable(columns);
        auto progress = [&](qint64 rows) {
            read += rows;
            if (onCallersThread && m_progress)
                m_progress(read);
        };
        if (lines)
            fillLines(part, q, request.subtotals, m_params, progress);
        else
            fillBills(part, q, m_params, progress);
        if (q.lastError().isValid())
            throw DatabaseError::fromDriver(q.lastError());
    };

    // The number of days after from. A single-day period (0) is read in one go.
    const int days = static_cast<int>(request.from.daysTo(request.to));
    BillListPart newer;
    BillListPart older;
    // Inside a transaction a second connection would not see its rows: one reader then.
    if (days < 1 || idColumn < 0 || m_db.inTransaction()) {
        runPart(m_db, request.from, request.to, newer, true);
    } else {
        // Example: from the 1st to the 10th gives 9 days and a middle of the 5th. The older half
        // reads the 1st to the 5th, the newer one the 6th to the 10th.
        const QDate middle = request.from.addDays(days / 2);
        // The worker reports here whether its connection opened. The caller waits for that before
        // reading, so it knows whether to read the older half itself.
        std::promise<bool> opened;
        std::exception_ptr failure;
        std::thread worker([&] {
            // The second connection is opened, used and destroyed on the worker thread alone.
            Database second;
            try {
                second.open(m_db.config());
            } catch (...) {
                opened.set_value(false);  // no second connection: the caller reads both halves
                return;
            }
            opened.set_value(true);
            try {
                runPart(second, request.from, middle, older, false);
            } catch (...) {
                // An exception must not leave the thread function, or the program terminates. It
                // is kept and rethrown on the caller's thread after the join.
                failure = std::current_exception();
            }
        });
        // If the caller's own reading throws, the guard still joins the worker. Destroying a
        // joinable std::thread would call std::terminate.
        auto join = qScopeGuard([&] { worker.join(); });
        const bool parallel = opened.get_future().get();
        runPart(m_db, middle.addDays(1), request.to, newer, true);
        if (!parallel)
            runPart(m_db, request.from, middle, older, true);
        // Both halves must be complete before they are merged and before a failure from the worker
        // can be looked at.
        worker.join();
        join.dismiss();
        if (failure)
            std::rethrow_exception(failure);
    }
    // When only one reader ran, older stays empty and the merge copies newer as it is.
    mergeParts(result, newer, older, idColumn, request.subtotals);
}

namespace {

// Reads a number as the grid shows it ("1,234.50", "-0.5"): exact for the short decimals of the
// number patterns, and much cheaper than the general reader for long lists.
double ShownNumber(const QString &text)
{
    // The digits are gathered as an integer and divided once by a power of ten. Example:
    // "1,234.50" gives mantissa 123450 and 2 decimals, so 1234.5. "-0.5" gives 5, 1 decimal,
    // negated.
    qint64 mantissa = 0;
    int decimals = -1;
    bool negative = false;
    int digits = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9') {
            // More than 17 digits could overflow the mantissa or run past the scale table, so the
            // general reader takes over.
            if (++digits > 17)
                return ReadNumber(text);
            mantissa = mantissa * 10 + (u - u'0');
            if (decimals >= 0)
                ++decimals;
        } else if (u == u'.' && decimals < 0) {
            decimals = 0;
        } else if (u == u'-' && digits == 0 && !negative) {
            negative = true;
        } else if (u != u',') {
            return ReadNumber(text);
        }
    }
    static const double scale[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17};
    const double v = static_cast<double>(mantissa) / scale[std::max(decimals, 0)];
    return negative ? -v : v;
}

// Turns result rows into grid rows: every field of the record that has a column, formatted,
// written as (column, text) pairs in column order.
struct RowWriter
{
    struct Target
    {
        int field;   // index in the record
        int column;  // column of the grid
        Shown shown;
        bool date;
    };
    // Sorted by column in the constructor, so write() produces cells in ascending column order.
    // fillLines() relies on this when it inserts the profit cell with lower_bound.
    QList<Target> targets;  // in column order
    NumberPattern qty, price, amount, weight;
    // The last date key and its text, so consecutive lines of a bill format their date once. They
    // are mutable because write() is const.
    mutable QString lastDate, lastDateText;  // lines of a bill share their date

    RowWriter(const GridTable &table, const SystemParameters &p, const QSqlRecord &record)
        : qty(p[QStringLiteral("数量精度")]), price(p[QStringLiteral("单价精度")]),
          amount(p[QStringLiteral("金额精度")]), weight(p[QStringLiteral("重量精度")])
    {
        QHash<QString, Shown> shown;
        for (const Format &f : kNumeric)
            shown.insert(QString::fromLatin1(f.field).toUpper(), f.shown);
        // Only record fields with a grid column become targets. Fields read only for the profit,
        // such as a hidden price, are skipped. FDATE is flagged as a date.
        for (int i = 0; i < record.count(); ++i) {
            const QString field = record.fieldName(i).toUpper();
            const int column = table.columnOf(field);
            if (column >= 0)
                targets.append({i, column, shown.value(field, Shown::Text), field == QLatin1String("FDATE")});
        }
        std::sort(targets.begin(), targets.end(), [](const Target &a, const Target &b) { return a.column < b.column; });
    }

    const NumberPattern &pattern(Shown how) const
    {
        return how == Shown::Price ? price : how == Shown::Amount ? amount : how == Shown::Weight ? weight : qty;
    }

    QString format(Shown how, const QVariant &v) const
    {
        if (how == Shown::Text)
            return v.toString();
        // Numbers go through StoredNumbers::value(), so zero is detected whatever type the driver
        // returned. A zero cell stays empty in every numeric format.
        const double d = StoredNumbers::value(v);
        if (d == 0)
            return {};
        if (how == Shown::TextNonZero)
            return v.toString();
        return pattern(how).format(d);
    }

    QString date(const QVariant &v) const
    {
        // SQLite hands the stored text, PostgreSQL a date: either way lines of one bill repeat it.
        const QString key = v.toString();
        if (key != lastDate) {
            lastDate = key;
            lastDateText = DateText(DateFromValue(v));
        }
        return lastDateText;
    }

    void write(QList<QPair<int, QString>> &cells, const QSqlQuery &q) const
    {
        // cells is reused from row to row to avoid a new list per row.
        cells.clear();
        for (const Target &t : targets) {
            const QVariant v = q.value(t.field);
            cells.append({t.column, t.date ? date(v) : format(t.shown, v)});
        }
    }
};

// Running sums of some columns of the rows as shown (each cell read back as the grid shows it,
// so the sums add up what the clerk sees).
struct ColumnSums
{
    // Only fields present in the grid get an entry. A field named twice, or two fields on one
    // column, keep the first entry only.
    QList<QPair<QString, int>> columns;  // field, grid column (present ones only)
    QList<double> sums;                  // per entry of columns
    // Sized to the column count. value() in add() still gives -1 for a column outside it.
    QList<int> slotOfColumn;             // grid column → entry, or -1

    ColumnSums(const GridTable &table, const QStringList &fields) : slotOfColumn(table.columnCount(), -1)
    {
        for (const QString &f : fields) {
            const int column = table.columnOf(f);
            if (column >= 0 && slotOfColumn[column] < 0) {
                slotOfColumn[column] = static_cast<int>(columns.size());
                columns.append({f, column});
            }
        }
        sums.fill(0.0, columns.size());
    }
    void add(const QList<QPair<int, QString>> &cells)
    {
        for (const auto &[column, text] : cells) {
            const int slot = slotOfColumn.value(column, -1);
            // Empty cells are zeros and are skipped. Others are read back from their formatted
            // text, so a sum adds the rounded values shown.
            if (slot >= 0 && !text.isEmpty())
                sums[slot] += ShownNumber(text);
        }
    }
    double sum(int entry) const { return sums[entry]; }
    void clear() { sums.fill(0.0); }
};

// The cells of a bill's "本单小计" row: its non-zero sums and the caption.
QList<QPair<int, QString>> subtotalCells(const ColumnSums &bill, int csColumn, const RowWriter &writer)
{
    QList<QPair<int, QString>> cells;
    for (int i = 0; i < bill.columns.size(); ++i) {
        const auto &[field, column] = bill.columns[i];
        const double v = bill.sum(i);
        // Zero sums stay empty, like zero cells. The customer column is skipped because it takes
        // the caption instead.
        if (v == 0 || column == csColumn)
            continue;
        // Amount and profit sums use the amount pattern, weight the weight pattern, and every
        // other sum the quantity pattern.
        const NumberPattern &pattern = field == QLatin1String("famount") || field == QLatin1String("flirun") ? writer.amount
            : field == QLatin1String("fweight") ? writer.weight : writer.qty;
        cells.append({column, pattern.format(v)});
    }
    if (csColumn >= 0)
        cells.append({csColumn, QStringLiteral("本单小计")});
    // Cells must be in column order, like those of RowWriter::write().
    std::sort(cells.begin(), cells.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    return cells;
}

// One shared text per distinct status instead of one per row.
struct StatusTexts
{
    // Maps each trimmed status to one stored copy. Rows with the same status then share that
    // QString's data instead of holding a copy each.
    QHash<QString, QString> seen;
    QString operator()(const QVariant &v)
    {
        const QString text = v.toString().trimmed();
        auto it = seen.constFind(text);
        if (it == seen.constEnd())
            it = seen.insert(text, text);
        return *it;
    }
};

} // namespace

namespace {

void fillLines(BillListPart &part, QSqlQuery &q, bool subtotals, const SystemParameters &params, const std::function<void(qint64)> &progress)
{
    GridTable &t = part.table;
    const QSqlRecord record = q.record();
    const RowWriter writer(t, params, record);
    const int profitColumn = t.columnOf(QStringLiteral("flirun"));
    const int csColumn = t.columnOf(QStringLiteral("fcs"));
    // Per grid column: whether it is bill-level. With subtotals, lines after the first line of a
    // bill leave these cells empty.
    QList<bool> billLevel(t.columnCount(), false);
    for (const QString &f : expand(kBillLevel))
        if (t.columnOf(f) >= 0)
            billLevel[t.columnOf(f)] = true;
    // Field names match without regard to case, whatever case the driver reports.
    const int statusAt = record.indexOf(QStringLiteral("FBillStatus"));
    const int idAt = record.indexOf(QStringLiteral("FInterID"));
    const int priceAt = record.indexOf(QStringLiteral("fprice"));
    const int costAt = record.indexOf(QStringLiteral("FGRCB"));
    const int qtyAt = record.indexOf(QStringLiteral("fqty"));
    // The profit column is filled only when it is shown and price, cost and quantity were all
    // read.
    const bool profit = profitColumn >= 0 && priceAt >= 0 && costAt >= 0 && qtyAt >= 0;

    ColumnSums totals(t, lineTotals());
    // A bill's running sums for its subtotal row. They are cleared each time a subtotal row is
    // written.
    ColumnSums bill(t, expand("fqty famount fweight flirun FTDQty{1..4} FJIANQTY"));
    StatusTexts statusText;
    QList<QPair<int, QString>> cells;
    // Appends the subtotal row for the bill just finished. Its status is empty, so it is not
    // coloured as a bill.
    auto closeBill = [&] {
        t.appendSparseRow(subtotalCells(bill, csColumn, writer));
        part.subtotal.append(true);
        part.statuses.append(QString());
        bill.clear();
    };

    QVariant previousId;
    bool any = false;
    qint64 rows = 0;
    while (q.next()) {
        const QVariant id = q.value(idAt);
        // Rows arrive ordered by FInterID, so a change of ID means the previous bill has ended.
        const bool sameBill = any && id == previousId;
        if (subtotals && any && !sameBill)
            closeBill();
        writer.write(cells, q);
        if (profit) {
            const double value = LineProfit(StoredNumbers::value(q.value(qtyAt)), StoredNumbers::value(q.value(priceAt)),
                                            StoredNumbers::value(q.value(costAt)));
            const QString text = value == 0 ? QString() : writer.amount.format(value);
            // Finds the profit column's place among the sorted cells. An existing cell is
            // replaced, otherwise a new one is inserted there so the order holds.
            auto at = std::lower_bound(cells.begin(), cells.end(), profitColumn, [](const auto &c, int column) { return c.first < column; });
            if (at != cells.end() && at->first == profitColumn)
                at->second = text;
            else
                cells.insert(at, {profitColumn, text});
        }
        // Both sums are taken before bill-level cells are removed, so they count every line.
        totals.add(cells);
        if (subtotals) {
            bill.add(cells);
            if (sameBill)
                cells.removeIf([&](const auto &c) { return billLevel[c.first]; });
        }
        t.appendSparseRow(cells);
        part.subtotal.append(false);
        part.statuses.append(statusText(q.value(statusAt)));
        previousId = id;
        any = true;
        // Progress is reported in steps of 8192 rows. A last step of fewer rows is not reported.
        if (++rows % 8192 == 0)
            progress(8192);
    }
    // The last bill has no following row to close it.
    if (subtotals && any)
        closeBill();
    // Footer sums stay per part. mergeParts() adds the two parts' sums.
    part.sums = totals.sums;
}

void fillBills(BillListPart &part, QSqlQuery &q, const SystemParameters &params, const std::function<void(qint64)> &progress)
{
    GridTable &t = part.table;
    const QSqlRecord record = q.record();
    const RowWriter writer(t, params, record);
    const int statusAt = record.indexOf(QStringLiteral("FBillStatus"));
    ColumnSums totals(t, billTotals());
    StatusTexts statusText;
    QList<QPair<int, QString>> cells;
    qint64 rows = 0;
    while (q.next()) {
        writer.write(cells, q);
        totals.add(cells);
        // In the bill view each result row is one bill, so there are neither subtotals nor emptied
        // bill-level cells.
        t.appendSparseRow(cells);
        part.subtotal.append(false);
        part.statuses.append(statusText(q.value(statusAt)));
        if (++rows % 8192 == 0)
            progress(8192);
    }
    part.sums = totals.sums;
}

} // namespace

void BillSearch::mergeParts(BillListResult &result, const BillListPart &newer, const BillListPart &older, int idColumn,
                            bool subtotals) const
{
    // Each half as bills: the row a bill starts at, with its ID; a subtotal row goes with the
    // bill before it.
    auto bills = [idColumn](const BillListPart &part) {
        QList<QPair<qint64, int>> starts;
        for (int row = 0; row < part.table.rowCount(); ++row) {
            if (part.subtotal[row])
                continue;
            const qint64 id = part.table.cellAt(row, idColumn).toLongLong();
            if (starts.isEmpty() || starts.last().first != id)
                starts.append({id, row});
        }
        return starts;
    };
    // Copies one bill's rows, from its first row up to the next bill's first row or the part's
    // end, together with their subtotal flags and statuses.
    auto take = [&result](const BillListPart &part, const QList<QPair<qint64, int>> &starts, int i) {
        const int first = starts[i].second;
        const int end = i + 1 < starts.size() ? starts[i + 1].second : part.table.rowCount();
        result.table.appendRows(part.table, first, end - first);
        result.subtotal += part.subtotal.mid(first, end - first);
        result.statuses += part.statuses.mid(first, end - first);
    };
    const auto a = bills(newer);
    const auto b = bills(older);
    int i = 0;
    int j = 0;
    while (i < a.size() || j < b.size()) {
        // Both lists run from the highest ID down. The larger ID is taken first, and on equal IDs
        // the newer half goes first.
        if (j >= b.size() || (i < a.size() && a[i].first >= b[j].first))
            take(newer, a, i++);
        else
            take(older, b, j++);
    }

    const bool lines = result.view == BillListView::Lines;
    const int csColumn = result.table.columnOf(QStringLiteral("fcs"));
    const bool empty = result.table.rowCount() == 0;
    if (empty) {
        // An empty period: one empty row without a number, or in the line view with subtotals
        // the lone subtotal.
        QList<QPair<int, QString>> cells;
        // In the line view with subtotals, the empty list's single row is a subtotal row captioned
        // in the customer column. Otherwise it is a plain empty row.
        if (lines && subtotals && csColumn >= 0)
            cells.append({csColumn, QStringLiteral("本单小计")});
        result.table.appendSparseRow(cells);
        result.subtotal.append(lines && subtotals);
        result.statuses.append(QString());
    }
    // A subtotal row takes a number it does not show.
    for (int row = 0; row < result.table.rowCount(); ++row)
        result.rowNumbers.append(result.subtotal[row] || empty ? 0 : row + 1);

    // Built only for its column list. Entry k matches entry k of each part's sums, because the
    // parts were built on the same columns with the same field list.
    const ColumnSums totals(result.table, lines ? lineTotals() : billTotals());
    result.footer = QStringList(result.table.columnCount(), QString());
    for (int k = 0; k < totals.columns.size(); ++k)
        result.footer[totals.columns[k].second] = BillFooterSum(m_params, newer.sums.value(k) + older.sums.value(k));
    // The footer's caption goes in the customer column: one text for the line view, another for
    // the bill view.
    if (csColumn >= 0)
        result.footer[csColumn] = lines ? QStringLiteral("合计") : QStringLiteral("所有合计");
}

SheetData BillListSheet(const BillListResult &result, const QString &sheetName)
{
    return GridSheet(result.table, result.footer, result.numericColumns, sheetName);
}

SheetData GridSheet(const GridTable &table, const QStringList &footer, const QSet<int> &numericColumns, const QString &sheetName)
{
    SheetData sheet;
    sheet.name = sheetName;
    // Columns of width 0 are left out of the sheet. shown keeps the grid index of every exported
    // column.
    const QList<TCols> &columns = table.columns();
    QList<int> shown;
    QStringList header;
    for (int c = 0; c < columns.size(); ++c) {
        if (columns[c].fwidth <= 0)
            continue;
        shown.append(c);
        header.append(columns[c].fshowname);
        sheet.columnWidths.append(columns[c].fwidth);
        sheet.numericColumns.append(numericColumns.contains(c));
    }
    sheet.rows.append(header);
    auto pick = [&](const QStringList &cells) {
        QStringList out;
        // value() gives an empty text where a row has fewer cells than the column index.
        for (int c : shown)
            out.append(cells.value(c));
        return out;
    };
    for (int row = 0; row < table.rowCount(); ++row)
        sheet.rows.append(pick(table.rowCells(row)));
    // The footer row is written only when the caller gave one.
    if (!footer.isEmpty())
        sheet.rows.append(pick(footer));
    return sheet;
}
