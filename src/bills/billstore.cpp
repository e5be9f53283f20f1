/*
 * Keeps delivery notes in cqsalebill, where each line is one row that repeats the whole header,
 * keyed by FInterID and numbered by FEntryID from 1. SaveBill checks the header first. Then, in
 * one transaction, it numbers a new bill or restores the program-kept fields of a stored one,
 * drops empty lines, deletes the stored rows and inserts every line again. A thrown Refusal or
 * DatabaseError ends the save with a message. LoadBill fills the document and a version hash over
 * the same rows, which a later save compares to catch a save made in between. checkCommand decides
 * whether a status command may run, and applyCommand then performs it and logs it.
 */
#include "billstore.h"

#include "billdocument.h"
#include "billnumbering.h"
#include "billtotals.h"
#include "productrecords.h"
#include "recordnewcustomer.h"
#include "core/database.h"
#include "core/databaseerror.h"
#include "core/datetext.h"
#include "core/numberformat.h"
#include "core/numberlimits.h"
#include "core/permissions.h"
#include "core/pinyin.h"
#include "core/queryhelpers.h"
#include "core/schema.h"
#include "core/storednumbers.h"
#include "core/systemparameters.h"
#include "core/textlimits.h"

#include <QCryptographicHash>
#include <QSet>
#include <cmath>
#include <QSqlRecord>

namespace {

// The stored status texts. Comparisons with them are exact, so stored values are trimmed before
// they are compared.
const QString kNotPrinted = QStringLiteral("未打印");
const QString kPrinted = QStringLiteral("已打印");
const QString kSignedBack = QStringLiteral("已签回");
const QString kVoid = QStringLiteral("已作废");

// Header columns of the insert with the document's header keys, in statement order.
const char *const kHeaderColumns[] = {
    "fbillno", "fzbbillno", "FDate", "fcs", "FCSPYM", "faddress", "fzhidan", "fyewuyuan", "fmemo", "fcsaddress", "fcsphone",
    "fcsfax", "fcslinker", "fcslinkerphone", "forderno", "fcontractno", "finvoiceno", "fpaystyle", "fsiji", "fchepai",
    "fdayin", "FBillStatus", "fzhidantime", "fcsbianma", "FMemo2", "FMemo3", "FMemo4", "FMemo5"};

// Line cells stored as numbers: read as typed numbers are, 0 when empty.
const QSet<QString> kNumericFields = {
    QStringLiteral("FQTY"), QStringLiteral("FPRICE"), QStringLiteral("FQTY2"), QStringLiteral("FPRICE2"),
    QStringLiteral("FTDQTY1"), QStringLiteral("FTDQTY2"), QStringLiteral("FTDQTY3"), QStringLiteral("FTDQTY4"),
    QStringLiteral("FAMOUNT"), QStringLiteral("FWEIGHT"), QStringLiteral("FJIANQTY"), QStringLiteral("FZHEKOU"),
    QStringLiteral("FZHEKOUAMOUNT"), QStringLiteral("FAMOUNTBEFORE"), QStringLiteral("FGRCB"), QStringLiteral("FSHUILV")};
// Quote references are stored as integers. A value with a fraction, or of magnitude 9e15 or more,
// is refused by the save.
const QSet<QString> kWholeFields = {QStringLiteral("FQUOTEINTERID"), QStringLiteral("FQUOTEENTRYID")};

QString numericText(const QString &cell)
{
    const QString t = cell.trimmed();
    // A blank cell reads as "0". Other text is only trimmed, so " 2.5 " becomes "2.5", while "abc"
    // stays for ReadNumber to reject.
    return t.isEmpty() ? QStringLiteral("0") : t;
}

// The captions of the header texts a clerk types, for the messages about them.
QString headerCaption(const QString &key)
{
    static const QHash<QString, QString> captions = {
        {QStringLiteral("fbillno"), QStringLiteral("送货单号")},    {QStringLiteral("fzbbillno"), QStringLiteral("自编单号")},
        {QStringLiteral("fcs"), QStringLiteral("客户名称")},        {QStringLiteral("faddress"), QStringLiteral("送货地址")},
        {QStringLiteral("fzhidan"), QStringLiteral("制单人员")},    {QStringLiteral("fyewuyuan"), QStringLiteral("业务员")},
        {QStringLiteral("fmemo"), QStringLiteral("单据备注")},      {QStringLiteral("fcsaddress"), QStringLiteral("客户地址")},
        {QStringLiteral("fcsphone"), QStringLiteral("客户电话")},   {QStringLiteral("fcsfax"), QStringLiteral("客户传真")},
        {QStringLiteral("fcslinker"), QStringLiteral("联系人")},    {QStringLiteral("fcslinkerphone"), QStringLiteral("联系电话")},
        {QStringLiteral("forderno"), QStringLiteral("订单号码")},   {QStringLiteral("fcontractno"), QStringLiteral("合同号码")},
        {QStringLiteral("finvoiceno"), QStringLiteral("发票号码")}, {QStringLiteral("fpaystyle"), QStringLiteral("付款方式")},
        {QStringLiteral("fsiji"), QStringLiteral("送货司机")},      {QStringLiteral("fchepai"), QStringLiteral("车牌号码")},
        {QStringLiteral("fcsbianma"), QStringLiteral("客户编码")},  {QStringLiteral("fmemo2"), QStringLiteral("备注2")},
        {QStringLiteral("fmemo3"), QStringLiteral("备注3")},        {QStringLiteral("fmemo4"), QStringLiteral("备注4")},
        {QStringLiteral("fmemo5"), QStringLiteral("备注5")},
    };
    // A key without a caption is reported under its own name, e.g. "fdate" or "fbillstatus".
    return captions.value(key, key);
}

// The first header or line text longer than its column takes, as the message; empty when none.
QString overLongText(const BillDocument &bill)
{
    for (const char *h : kHeaderColumns) {
        const QString key = QString::fromLatin1(h).toLower();
        // Keys are lowered to match the document's header keys, and values are measured trimmed.
        const QString refusal = TextLimits::refusal(headerCaption(key), key, bill.header(key).trimmed());
        if (!refusal.isEmpty())
            return refusal;
    }
    for (const TCols &c : bill.columns()) {
        const QString key = c.ffieldname.toUpper();
        // Numeric cells are left to the save's number checks, so only text columns are measured
        // here.
        if (kNumericFields.contains(key) || kWholeFields.contains(key))
            continue;
        for (int r = 0; r < bill.rowCount(); ++r) {
            // Line cells are measured untrimmed, as the save writes them, and the caption names
            // the one-based row.
            const QString refusal = TextLimits::refusal(QStringLiteral("%1（第%2行）").arg(c.fshowname).arg(r + 1), key, bill.cell(r, c.ffieldname));
            if (!refusal.isEmpty())
                return refusal;
        }
    }
    return {};
}

// Does the row hold a line, by the rule of "名称型号规格"? An unknown rule counts nothing.
bool rowCounts(const BillDocument &bill, int row, const QString &rule)
{
    // FXINGHAO and FGUIGE count under every known rule, FNAME only under rule "3". A row holding
    // only FNAME counts under "3" but under neither "1" nor "2".
    const bool name = !bill.cell(row, QStringLiteral("FXINGHAO")).trimmed().isEmpty();
    const bool guige = !bill.cell(row, QStringLiteral("FGUIGE")).trimmed().isEmpty();
    const bool description = !bill.cell(row, QStringLiteral("FNAME")).trimmed().isEmpty();
    if (rule == QLatin1String("1"))
        return name || guige;
    if (rule == QLatin1String("2"))
        return name && guige;
    if (rule == QLatin1String("3"))
        return description || name || guige;
    // Any other value, an empty parameter included, makes every row empty, so SaveBill then
    // refuses the bill for having no product.
    return false;
}

// Thrown inside SaveBill to stop at the first failed check. A type of its own lets the handlers
// tell a failed check from a DatabaseError.
struct Refusal
{
    SaveResult result;
};

Refusal refuse(const QString &message, const QString &focus = QString(), MessageIcon icon = MessageIcon::Information)
{
    SaveResult r;
    r.message = message;
    r.focus = focus;
    // The icon defaults to Information. Checks about malformed input pass Warning.
    r.icon = icon;
    return {r};
}

} // namespace

BillStore::BillStore(Database &db, const SystemParameters &params)
    : m_db(db), m_params(params)
{
}

QString BillStore::status(const QString &interId)
{
    // The status of the first line stands for the bill.
    return SelectValue(m_db, QStringLiteral("cqsalebill"), QStringLiteral("FBillStatus"),
                       Where(QStringLiteral("FInterID=? order by FEntryID"), {interId.toLongLong()})).trimmed();
}

QString BillStore::editRefusal(const QString &interId)
{
    // An unsaved bill (no ID, or "0") can always be edited.
    if (interId.isEmpty() || interId == QLatin1String("0"))
        return {};
    const QString current = status(interId);
    if (current == kVoid)
        return QStringLiteral("本单在【已作废】状态，不能再次编辑！");
    // Only printed or signed-back bills need permission 110214. A not-printed bill passes without
    // a test.
    if ((current == kPrinted || current == kSignedBack) && !HasPermission(m_db, 110214))
        return PermissionRefusal();
    return {};
}

namespace {

QString neighbour(Database &db, const QString &interId, bool next)
{
    // An unsaved bill steps to the newest bill of type 1, and a saved one steps to the nearest ID
    // above or below its own.
    const bool saved = !interId.isEmpty() && interId != QLatin1String("0");
    QSqlQuery q = !saved ? db.exec(QStringLiteral("select max(FInterID) from cqsalebill where FType=1"))
        : next ? db.exec(QStringLiteral("select min(FInterID) from cqsalebill where FType=1 and FInterID>?"), {interId.toLongLong()})
               : db.exec(QStringLiteral("select max(FInterID) from cqsalebill where FType=1 and FInterID<?"), {interId.toLongLong()});
    // max and min over no rows give one NULL row, so past either end the result is an empty ID.
    return q.next() && !q.isNull(0) ? QString::number(q.value(0).toLongLong()) : QString();
}

} // namespace

QString BillStore::previousBill(const QString &interId)
{
    return neighbour(m_db, interId, false);
}

QString BillStore::nextBill(const QString &interId)
{
    return neighbour(m_db, interId, true);
}

SaveResult BillStore::SaveBill(BillDocument &bill)
{
    const QString caption = m_params.deliveryNoteCaption();
    // A full copy taken before anything changes. A database error restores the document from it.
    const BillDocument before = bill;
    try {
        // A stored bill whose current status is void is refused before any other check.
        if (bill.isSaved() && status(bill.interId()) == kVoid)
            throw refuse(QStringLiteral("本单在【已作废】状态，不能再次编辑并保存！"));
        const QString customer = bill.header(QStringLiteral("fcs")).trimmed();
        if (customer.isEmpty())
            throw refuse(QStringLiteral("必须输入【客户名称】！"), QStringLiteral("edcs"));
        if (bill.header(QStringLiteral("fbillno")).trimmed().isEmpty())
            throw refuse(QStringLiteral("必须输入【单号】！"), QStringLiteral("edBillNo"));
        const QString dateText = bill.header(QStringLiteral("fdate")).trimmed();
        if (dateText.isEmpty())
            throw refuse(QStringLiteral("必须输入【送货日期】！"), QStringLiteral("eddate"));
        // A real calendar day in four-digit years; anything else would be stored as no date and
        // the bill would vanish from every search.
        const QDate date = QDate::fromString(dateText, QStringLiteral("yyyy-MM-dd"));
        if (!date.isValid() || date.year() < 1900 || date.year() > 9999 || dateText.size() != 10)
            throw refuse(QStringLiteral("【送货日期】“%1”不是有效的日期（yyyy-MM-dd，1900年至9999年）！").arg(dateText), QStringLiteral("eddate"),
                         MessageIcon::Warning);
        const QString tooLong = overLongText(bill);
        if (!tooLong.isEmpty())
            throw refuse(tooLong, QString(), MessageIcon::Warning);
        // Rows are counted before empty ones are dropped, so a grid over MaxLines is refused even
        // when many of its rows are blank.
        if (bill.rowCount() > BillDocument::MaxLines)
            throw refuse(BillDocument::tooManyLinesText(), QString(), MessageIcon::Warning);

        // Stays at its defaults, with saved false, unless the transaction's lambda runs to its
        // end.
        SaveResult result;
        m_db.transaction([&] {
            // Number, ID and duplicate test are taken under the writers' lock.
            QString keptPrinter, keptPrintTime;
            if (!bill.isSaved()) {
                // The code is taken from the first child entry of picuslink with exactly the
                // customer's name, by FItemID. It feeds numbering modes 9 and 10.
                const QString code = SelectValue(m_db, QStringLiteral("picuslink"), QStringLiteral("FBianma"),
                                                 Where(QStringLiteral("FParentID<>0 and FName=? order by FItemID"), {customer}));
                // A new bill always gets a fresh number, replacing any typed one. The earlier
                // check only required that one was typed.
                bill.setHeader(QStringLiteral("fbillno"), BillNumbering(m_db, m_params).NextBillNumber(103, code));
                bill.setHeader(QStringLiteral("fzhidantime"), DateTimeText(QDateTime::currentDateTime()));
                bill.setHeader(QStringLiteral("fbillstatus"), kNotPrinted);
            } else {
                // Someone else's save since this bill was loaded would be lost whole.
                if (!bill.version().isEmpty() && version(bill.interId()) != bill.version())
                    throw refuse(QStringLiteral("单据已被修改：本单在打开之后又被保存过，请重新打开后再修改。"));
                // Maker, times and status are the program's: a re-save keeps the stored ones.
                QSqlQuery stored = m_db.exec(QStringLiteral("select fzhidantime, fdayin, fdayintime, fzhidan, FBillStatus from cqsalebill "
                                                            "where FInterID=? order by FEntryID limit 1"), {bill.interId().toLongLong()});
                // With no stored row the document's values are kept and keptPrintTime stays empty,
                // so no print marks are restored later.
                if (stored.next()) {
                    bill.setHeader(QStringLiteral("fzhidantime"), stored.value(0).toString());
                    keptPrinter = stored.value(1).toString();
                    keptPrintTime = stored.value(2).toString();
                    bill.setHeader(QStringLiteral("fzhidan"), stored.value(3).toString());
                    bill.setHeader(QStringLiteral("fbillstatus"), stored.value(4).toString().trimmed());
                }
            }
            const QString billNo = bill.header(QStringLiteral("fbillno")).trimmed();
            // A stored bill excludes its own rows, which all carry its number. Because the count
            // is over rows, a single line of another bill is enough to refuse.
            const Where duplicate = bill.isSaved()
                ? Where(QStringLiteral("FBillNo=? and FInterID<>?"), {billNo, bill.interId().toLongLong()})
                : Where(QStringLiteral("FBillNo=?"), {billNo});
            if (CountRows(m_db, QStringLiteral("cqsalebill"), QStringLiteral("FBillNo"), duplicate) >= 1)
                throw refuse(QStringLiteral("单号已被使用。单号不允许重复，请更改！"), QStringLiteral("edzbbillno"));

            const QString rule = m_params[QStringLiteral("名称型号规格")];
            bool any = false;
            // At least one row must count before any row is dropped. When none does, the refusal
            // leaves the rows untouched.
            for (int r = 0; r < bill.rowCount() && !any; ++r)
                any = rowCounts(bill, r, rule);
            if (!any)
                throw refuse(QStringLiteral("必须在表格至少录入一个产品！"));
            // Walking from the last row keeps the indexes of unvisited rows valid when a row is
            // removed.
            for (int r = bill.rowCount() - 1; r >= 0; --r) {
                if (rowCounts(bill, r, rule))
                    continue;
                // The grid keeps one (empty) row at least; a bill never stores a line without content.
                bill.clearRow(r);
                // A counting row always remains, so rowCount is at least 2 whenever an empty row
                // is reached, and every empty row is removed.
                if (bill.rowCount() >= 2)
                    bill.removeRow(r);
            }

            QString failing;
            for (const TCols &c : bill.columns()) {
                // A required edFloat column fails on a blank cell or one that reads as 0. Any
                // other required column fails only on an empty cell, so spaces pass.
                if (!c.isRequired())
                    continue;
                for (int r = 0; r < bill.rowCount(); ++r) {
                    const QString text = bill.cell(r, c.ffieldname);
                    const bool missing = c.FEDITORTYPE == QLatin1String("edFloat")
                        ? text.trimmed().isEmpty() || ReadNumber(text) == 0
                        : text.isEmpty();
                    // failing keeps the last gap found, so the message names the last such column
                    // in column order.
                    if (missing)
                        failing = c.fshowname;
                }
            }
            if (!failing.isEmpty())
                throw refuse(QStringLiteral("【") + failing + QStringLiteral("】列数据录入不完整，请检查！"), QString(), MessageIcon::Warning);

            if (!bill.isSaved())
                bill.setInterId(NextNumber(m_db, QStringLiteral("cqsalebill"), QStringLiteral("FInterID")));
            else
                m_db.exec(QStringLiteral("delete from cqsalebill where FInterID=?"), {bill.interId().toLongLong()});

            // Line columns the save writes: each once, and only real columns of the table.
            QStringList lineFields;
            // Seeded with the key and header columns, so a line column of the same name, in any
            // letter case, is not written twice.
            QSet<QString> seen = {QStringLiteral("FINTERID"), QStringLiteral("FENTRYID"), QStringLiteral("FTYPE")};
            for (const char *h : kHeaderColumns)
                seen.insert(QString::fromLatin1(h).toUpper());
            for (const QString &f : bill.SavedColumns()) {
                if (seen.contains(f.toUpper()) || !Schema::find(QStringLiteral("cqsalebill"))->column(f))
                    continue;
                seen.insert(f.toUpper());
                lineFields.append(f);
            }
            // Statement order: the three keys, then kHeaderColumns, then lineFields. The values
            // are bound by position below in this same order.
            QStringList columns = {QStringLiteral("FInterID"), QStringLiteral("FEntryID"), QStringLiteral("ftype")};
            for (const char *h : kHeaderColumns)
                columns.append(QString::fromLatin1(h));
            columns += lineFields;
            const QString insertSql = QStringLiteral("insert into cqsalebill(%1) values(%2)")
                                          .arg(columns.join(QLatin1Char(',')), QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')));

            // The header values are the same for every line, so they are built once. The date goes
            // in as a QDate, and FCSPYM is derived from the customer name.
            QVariantList header;
            for (const char *h : kHeaderColumns) {
                const QString key = QString::fromLatin1(h).toLower();
                if (key == QLatin1String("fdate"))
                    header.append(date);
                else if (key == QLatin1String("fcspym"))
                    header.append(PinyinInitials(customer));
                else if (key == QLatin1String("fbillstatus") || key == QLatin1String("fzhidantime"))
                    header.append(bill.header(key));
                else
                    header.append(bill.header(key).trimmed());
            }

            const bool fillCost = m_params[QStringLiteral("送货单自动填写个人成本")] == QLatin1String("1");
            const bool recordProducts = m_params[QStringLiteral("自动记录产品资料到产品库中")] == QLatin1String("1");
            const bool saveCost = m_params[QStringLiteral("自动保存送货单成本价")] == QLatin1String("1");
            const qint64 interId = bill.interId().toLongLong();
            QSqlQuery insert = m_db.prepare(insertSql);
            double noteAmount = 0;
            for (int r = 0; r < bill.rowCount(); ++r) {
                // This one cost text feeds both the FGRCB value written and the product cost
                // update below.
                QString cost = numericText(bill.cell(r, QStringLiteral("FGRCB")));
                bool costRead = false;
                // Only a cost of 0 takes the price; one that is no number is refused below.
                if (fillCost && ReadNumber(cost, &costRead) == 0 && costRead) {
                    cost = numericText(bill.cell(r, QStringLiteral("FPRICE")));
                    bill.setCell(r, QStringLiteral("FGRCB"), cost);
                }
                // FEntryID is r + 1, so stored lines run 1, 2, … in grid order. The third value is
                // ftype 1.
                QVariantList values = {interId, r + 1, 1};
                values += header;
                for (const QString &f : lineFields) {
                    const QString key = f.toUpper();
                    const QString text = key == QLatin1String("FGRCB") ? cost : bill.cell(r, f);
                    if (kNumericFields.contains(key) || kWholeFields.contains(key)) {
                        bool ok = false;
                        const double number = ReadNumber(numericText(text), &ok);
                        const bool whole = kWholeFields.contains(key);
                        // A quote reference must be whole: 3.0 passes and is stored as 3, while
                        // 3.5 or 1e16 are refused.
                        ok = ok && (!whole || (std::abs(number) < 9e15 && number == std::floor(number)));
                        const QVariant v = whole ? QVariant(qint64(number)) : QVariant(number);
                        if (!ok)
                            throw refuse(QStringLiteral("【%1】列第%2行的“%3”不是数字，请检查！").arg(bill.column(f)->fshowname).arg(r + 1).arg(text.trimmed()),
                                         QString(), MessageIcon::Warning);
                        const QString caption = QStringLiteral("%1（第%2行）").arg(bill.column(f)->fshowname).arg(r + 1);
                        // Each cell is held to the bounds of its kind, and the typed text goes
                        // into the message.
                        if (const QString limit = NumberLimits::refusal(NumberLimits::kindOf(key), caption, number, text); !limit.isEmpty())
                            throw refuse(limit, QString(), MessageIcon::Warning);
                        values.append(v);
                        // Only FAMOUNT cells add to the total that is checked after the loop.
                        if (key == QLatin1String("FAMOUNT"))
                            noteAmount += number;
                    } else if (key == QLatin1String("FXINGHAOPYM")) {
                        // FXINGHAOPYM is always derived from the initials of FXINGHAO, whatever
                        // its own cell holds.
                        values.append(PinyinInitials(bill.cell(r, QStringLiteral("FXINGHAO")).trimmed()));
                    } else {
                        values.append(text);
                    }
                }
                for (int i = 0; i < values.size(); ++i)
                    insert.bindValue(i, values[i]);
                m_db.execPrepared(insert);
                // The document takes the stored keys, so it matches the rows just written.
                bill.setCell(r, QStringLiteral("FINTERID"), bill.interId());
                bill.setCell(r, QStringLiteral("FENTRYID"), QString::number(r + 1));

                const QString name = bill.cell(r, QStringLiteral("FXINGHAO")).trimmed();
                const QString guige = bill.cell(r, QStringLiteral("FGUIGE")).trimmed();
                if (recordProducts)
                    RecordNewProduct(m_db, bill.cell(r, QStringLiteral("FBIANMA")).trimmed(), bill.cell(r, QStringLiteral("FNAME")).trimmed(),
                                     name, guige, bill.cell(r, QStringLiteral("FUNIT")).trimmed());
                bool costOk = false;
                const double costValue = ReadNumber(cost, &costOk);
                // A nonzero cost updates every product with the same FXinghao and FGuige, compared
                // without regard to letter case.
                if (saveCost && costOk && costValue != 0)
                    m_db.exec(QStringLiteral("update cqproduct set FCBPrice=? where upper(FXinghao)=? and upper(FGuige)=?"),
                              {costValue, name.toUpper(), guige.toUpper()});
            }
            // Each line within bounds can still add up to a total no capitals can print.
            if (const QString limit = NumberLimits::refusal(NumberLimits::Kind::Amount, QStringLiteral("金额合计"), noteAmount); !limit.isEmpty())
                throw refuse(limit, QString(), MessageIcon::Warning);
            // When the stored bill had a print time, the stored printer and time are written back
            // over what the insert put in, so a re-save keeps the print marks.
            if (bill.isSaved() && !keptPrintTime.isEmpty() && bill.interId() == before.interId())
                m_db.exec(QStringLiteral("update cqsalebill set fdayin=?, fdayintime=? where FInterID=?"), {keptPrinter, keptPrintTime, interId});
            // The version is read back from the rows just written, so the next save from this
            // document passes its own check.
            bill.setVersion(version(bill.interId()));

            if (m_params[QStringLiteral("自动记录客户信息到客户资料库中")] == QLatin1String("1"))
                RecordNewCustomer(m_db, customer, bill.header(QStringLiteral("fcsbianma")).trimmed(),
                                  bill.header(QStringLiteral("fcsaddress")).trimmed(), bill.header(QStringLiteral("fcsphone")).trimmed(),
                                  bill.header(QStringLiteral("fcsfax")).trimmed(), bill.header(QStringLiteral("fcslinker")).trimmed(),
                                  bill.header(QStringLiteral("fcslinkerphone")).trimmed());
            if (m_params[QStringLiteral("保存成功是否提示")] == QLatin1String("1"))
                result.message = caption + QStringLiteral("保存成功。");
            // Logged inside the transaction, together with the writes of the save.
            LogOperation(m_db, caption, QStringLiteral("保存"), billNo);
            result.saved = true;
        });
        return result;
    } catch (const Refusal &r) {
        // A refusal after the checks began writes nothing; the dropped rows stay dropped.
        if (bill.interId() != before.interId())
            bill.setInterId(before.interId());
        // Number, making time, status and cost fills set during the attempt stay in the document.
        // Only a newly assigned ID is taken back.
        return r.result;
    } catch (const DatabaseError &e) {
        // Any database failure restores the whole document, including dropped rows and the
        // assigned number.
        bill = before;
        SaveResult r;
        r.message = QStringLiteral("保存失败，单据没有改变：\n") + e.text();
        r.icon = MessageIcon::Error;
        return r;
    }
}

namespace {

// A bill's version: a hash of its stored rows, read in line order. Printing and status commands
// change the status and print columns without touching what a save writes, so those are left out.
class BillVersion
{
public:
    // Each field is followed by 0x1f and each row by 0x1e, and NULL hashes as 0x01. So NULL and an
    // empty string, or text moved between fields, give different hashes.
    void addRow(const QSqlQuery &q)
    {
        m_any = true;
        const QSqlRecord record = q.record();
        for (int i = 0; i < record.count(); ++i) {
            const QString name = record.fieldName(i).toUpper();
            if (name == QLatin1String("FBILLSTATUS") || name == QLatin1String("FDAYIN") || name == QLatin1String("FDAYINTIME"))
                continue;
            m_hash.addData(q.isNull(i) ? QByteArray("\x01") : q.value(i).toString().toUtf8());
            m_hash.addData(QByteArray("\x1f", 1));
        }
        m_hash.addData(QByteArray("\x1e", 1));
    }
    // The first 16 hex digits of the SHA-256. A bill with no rows has the empty version, which
    // SaveBill treats as nothing to compare.
    QString text() const { return m_any ? QString::fromLatin1(m_hash.result().toHex().left(16)) : QString(); }

private:
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
    bool m_any = false;
};

} // namespace

QString OnlyBillsOf(Database &db)
{
    // Without permission 110218, only the bills whose maker is the current user are allowed. An
    // empty result means no limit.
    return HasPermission(db, 110218) ? QString() : db.currentUser().name;
}

QString BillStore::version(const QString &interId)
{
    // Hashes the same rows in the same FEntryID order as LoadBill, so a freshly loaded bill
    // matches its stored rows.
    QSqlQuery q = m_db.exec(QStringLiteral("select * from cqsalebill where FInterID=? order by FEntryID"), {interId.toLongLong()});
    BillVersion version;
    while (q.next())
        version.addRow(q);
    return version.text();
}

QString BillStore::viewRefusal(const QString &interId)
{
    const QString onlyOf = OnlyBillsOf(m_db);
    if (onlyOf.isEmpty())
        return {};
    const QString maker = SelectValue(m_db, QStringLiteral("cqsalebill"), QStringLiteral("fzhidan"), Where(QStringLiteral("FInterID=?"), {interId.toLongLong()}));
    // The maker must equal the user's name exactly, with no trimming.
    return maker == onlyOf ? QString() : PermissionRefusal();
}

bool BillStore::LoadBill(BillDocument &bill, const QString &interId, QStringList *unreadable)
{
    QSqlQuery q = m_db.exec(QStringLiteral("select * from cqsalebill where FInterID=? order by fentryid asc"), {interId.toLongLong()});
    // With no row for the ID, false is returned and the document is left unchanged.
    if (!q.next())
        return false;
    const QSqlRecord record = q.record();
    // Field positions by upper-case name, whatever case the driver reports.
    QHash<QString, int> at;
    for (int i = 0; i < record.count(); ++i)
        at.insert(record.fieldName(i).toUpper(), i);
    auto text = [&](const QString &column) {
        const int i = at.value(column.toUpper(), -1);
        return i < 0 || q.isNull(i) ? QString() : q.value(i).toString();
    };

    bill.setInterId(interId);
    // Header fields come from the first line's row. SaveBill writes the same header into every
    // row.
    for (const char *h : kHeaderColumns)
        bill.setHeader(QString::fromLatin1(h), text(QString::fromLatin1(h)));
    // The date is normalised through DateFromValue and DateText rather than taken as stored text.
    bill.setHeader(QStringLiteral("fdate"), DateText(DateFromValue(q.value(at.value(QStringLiteral("FDATE"))))));
    bill.setHeader(QStringLiteral("fdayintime"), text(QStringLiteral("fdayintime")));
    bill.setHeader(QStringLiteral("fbillstatus"), text(QStringLiteral("FBillStatus")).trimmed());

    struct Numeric
    {
        const char *field;
        const char *pattern;  // parameter with the number pattern; null: the value's own text
    };
    // Numeric columns with the parameter naming their display pattern. FSHUILV uses its own
    // pattern of up to ten decimals.
    static const Numeric numeric[] = {
        {"FQTY", "数量精度"}, {"FQTY2", "数量精度"}, {"FTDQTY1", "数量精度"}, {"FTDQTY2", "数量精度"}, {"FTDQTY3", "数量精度"},
        {"FTDQTY4", "数量精度"}, {"FPRICE", "单价精度"}, {"FPRICE2", "单价精度"}, {"FGRCB", "单价精度"}, {"FAMOUNT", "金额精度"},
        {"FZHEKOU", "金额精度"}, {"FZHEKOUAMOUNT", "金额精度"}, {"FAMOUNTBEFORE", "金额精度"}, {"FWEIGHT", "重量精度"},
        {"FSHUILV", nullptr}};

    // One grid row is added per stored line, so the grid ends with exactly the stored lines.
    bill.setRowCount(0);
    BillVersion version;
    int r = 0;
    do {
        // Every row goes into the version, including rows with unreadable numbers.
        version.addRow(q);
        bill.setRowCount(r + 1);
        for (const TCols &c : bill.columns()) {
            const QString field = c.ffieldname.toUpper();
            const Numeric *n = nullptr;
            for (const Numeric &candidate : numeric)
                if (field == QLatin1String(candidate.field))
                    n = &candidate;
            const int i = at.value(field, -1);
            if (i < 0)
                continue;  // a column the table does not have stays empty
            if (!n) {
                bill.setCell(r, field, text(field));
                continue;
            }
            // A stored value that is not a number is shown as stored. It is also reported through
            // unreadable, when that is given, with its row and column caption.
            const std::optional<double> v = StoredNumbers::read(q.value(i));
            if (!v) {
                bill.setCell(r, field, q.value(i).toString());
                if (unreadable)
                    unreadable->append(QStringLiteral("第%1行【%2】：%3").arg(r + 1).arg(c.fshowname, q.value(i).toString()));
                continue;
            }
            // A zero is left unset, so zero quantities and prices show blank.
            if (*v == 0)
                continue;
            bill.setCell(r, field, n->pattern ? NumberFormat(m_params[QString::fromUtf8(n->pattern)], *v) : NumberFormat(QStringLiteral("#0.##########"), *v));
        }
        ++r;
    } while (q.next());
    q.finish();
    bill.setVersion(version.text());
    return true;
}

StatusCheck BillStore::checkCommand(BillCommand command, const QString &interId)
{
    struct Rule
    {
        int permission;
        const char *notSaved;
    };
    static const Rule rules[] = {{110216, "本单还未有保存，不能签回！"}, {110214, "单据还未有保存，不能反审！"},
                                 {110215, "单据还未有保存，不能作废！"}, {110212, "单据还未有保存，不能删除！"}};
    // Indexed by the command's integer value, so the entries must follow BillCommand's order:
    // SignBack, Reverse, Void, Delete.
    const Rule &rule = rules[static_cast<int>(command)];
    StatusCheck check;
    // Permission is tested before the saved state, so a user without the right gets the permission
    // refusal even for an unsaved bill.
    if (!HasPermission(m_db, rule.permission)) {
        check.refusal = PermissionRefusal();
        return check;
    }
    if (interId.isEmpty() || interId == QLatin1String("0")) {
        check.refusal = QString::fromUtf8(rule.notSaved);
        return check;
    }
    const QString current = status(interId);
    check.billNo = SelectValue(m_db, QStringLiteral("cqsalebill"), QStringLiteral("fbillno"),
                               Where(QStringLiteral("FInterID=? order by FEntryID"), {interId.toLongLong()}));
    switch (command) {
    // Signing back asks no question. It is allowed from any status other than signed back and
    // void.
    case BillCommand::SignBack:
        if (current == kSignedBack)
            check.refusal = QStringLiteral("本单已经在【已签回】，无须再次签回！");
        else if (current == kVoid)
            check.refusal = QStringLiteral("本单在【已作废】状态，不能签回！");
        break;
    case BillCommand::Reverse:
        // Any status other than not printed and void asks for confirmation before reversing.
        if (current == kNotPrinted)
            check.refusal = QStringLiteral("本单还在【未打印】状态，不能反审！");
        else if (current == kVoid)
            check.refusal = QStringLiteral("本单已经作废，不能反审！");
        else
            check.question = QStringLiteral("确实要将本单反审到【未打印】状态吗？");
        break;
    case BillCommand::Void:
        // Only a bill that is neither printed, signed back nor void may be voided, after
        // confirmation.
        if (current == kPrinted)
            check.refusal = QStringLiteral("本单已在【已打印】状态，不能作废！请先执行反审操作！");
        else if (current == kSignedBack)
            check.refusal = QStringLiteral("本单已在【已签回】状态，不能作废！请先执行反审操作！");
        else if (current == kVoid)
            check.refusal = QStringLiteral("本单已经作废，不能再次作废！");
        else
            check.question = QStringLiteral("确实要将本单设置为【已作废】状态吗？");
        break;
    case BillCommand::Delete:
        // No test for void here, so a voided bill may be deleted after confirmation.
        if (current == kPrinted)
            check.refusal = QStringLiteral("本单已在【已打印】状态，不能删除！请先执行反审操作！");
        else if (current == kSignedBack)
            check.refusal = QStringLiteral("本单已在【已签回】状态，不能删除！请先执行反审操作！");
        else
            check.question = QStringLiteral("确实要删除") + m_params.deliveryNoteCaption() + QStringLiteral("【") + check.billNo
                + QLatin1Char('-')
                + SelectValue(m_db, QStringLiteral("cqsalebill"), QStringLiteral("fcs"), Where(QStringLiteral("FInterID=?"), {interId.toLongLong()}))
                + QStringLiteral("】吗？");
        break;
    }
    return check;
}

QString BillStore::applyCommand(BillCommand command, const QString &interId)
{
    // Indexed like the rules in checkCommand. Delete has no new status and returns an empty
    // string.
    static const char *const newStatus[] = {"已签回", "未打印", "已作废", ""};
    static const char *const logWord[] = {"签回", "反审", "作废", "删除"};
    const int i = static_cast<int>(command);
    const QString status = QString::fromUtf8(newStatus[i]);
    // No permission or status test happens here. Those come from checkCommand.
    m_db.transaction([&] {
        // The number is read before a delete removes the rows, so the log can name the bill.
        const QString billNo = SelectValue(m_db, QStringLiteral("cqsalebill"), QStringLiteral("fbillno"),
                                           Where(QStringLiteral("FInterID=? order by FEntryID"), {interId.toLongLong()}));
        if (command == BillCommand::Delete)
            m_db.exec(QStringLiteral("delete from cqsalebill where FInterID=?"), {interId.toLongLong()});
        else
            m_db.exec(QStringLiteral("update cqsalebill set FBillStatus=? where FInterID=?"), {status, interId.toLongLong()});
        // Deletes are logged too: a bill that disappears must leave a trace.
        LogOperation(m_db, m_params.deliveryNoteCaption(), QString::fromUtf8(logWord[i]), billNo);
    });
    return status;
}
