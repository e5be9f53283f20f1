/*
 * Turns sale bills and caller-given report rows into a PrintDocument and sends it to a
 * PrintTarget. PrintBill runs prepare and then output. prepare fetches and parses the template
 * through fetch, reads each bill's rows with billData (adding print parameters and the declared
 * header totals), and builds one ReportRenderer per bill, all sharing the first renderer's
 * pictures. PrintReport takes the same path through prepareReport, which adds the company's fields
 * instead. output renders the document and, only when the pages went to paper and the document
 * lists bills, has markPrinted update their status in one transaction.
 */
#include "billprinter.h"

#include "printchoices.h"
#include "printdocument.h"
#include "printparameterstore.h"
#include "printtarget.h"
#include "reportrenderer.h"
#include "reporttemplate.h"
#include "templatestore.h"
#include "core/database.h"
#include "core/storednumbers.h"
#include "core/databaseerror.h"
#include "core/datetext.h"
#include "core/numberformat.h"
#include "core/picturestore.h"
#include "core/queryhelpers.h"
#include "core/schema.h"
#include "core/settings.h"
#include "core/systemparameters.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSqlRecord>

namespace {

// Names of the two header parameters; billData sets each one only on a template that declares it,
// using the sums from headerTotals.
const QString kThisTotal = QStringLiteral("本单总金额");
const QString kPreviousTotal = QStringLiteral("上单总金额");

// True as soon as any control in any section is a logo, so the logo is written out from the
// database only for templates that draw it.
bool hasLogoControl(const ReportTemplate &report)
{
    for (const auto &s : report.sections())
        for (const ReportControl &c : s.second->controls)
            if (c.isLogo())
                return true;
    return false;
}

} // namespace

// The database and the parameters are held by reference, so both must outlive this object.
BillPrinter::BillPrinter(Database &db, const SystemParameters &params, const QString &appFolder)
    : m_db(db), m_params(params), m_appFolder(appFolder)
{
}

QString BillPrinter::viewForOption(int option)
{
    // Options 1 to 3 pick the view without prices, the view without prices and amounts, and the
    // blank form; every other value, 0 and negatives included, gives the full sale-bill view.
    switch (option) {
    case 1: return QStringLiteral("pntSaleBillNoPrice");
    case 2: return QStringLiteral("pntSaleBillNoPriceNoAmount");
    case 3: return QStringLiteral("piNullPntTable");
    default: return QStringLiteral("pntSaleBill");
    }
}

QStringList BillPrinter::headerParameters()
{
    return {kThisTotal, kPreviousTotal};
}

QStringList BillPrinter::fieldNames()
{
    QStringList names;
    for (const auto &p : PrintParameterStore(m_db).PrintParameterColumns())
        names.append(p.first);
    // The option-0 view's columns are used, so the list is the same whatever price option a print
    // later uses.
    for (const SchemaColumn &c : Schema::find(viewForOption(0))->columns)
        names.append(c.name);
    return names;
}

ReportData BillPrinter::reportData(ReportData rows)
{
    // The company's data as on a blank form (the columns the blank view fills).
    QSqlQuery company = m_db.exec(QStringLiteral("select * from piNullPntTable"));
    // Only the first row of the blank-form view is read, and its null columns are left out; with
    // no row, no company column is added.
    QList<QPair<QString, QString>> companyColumns;
    if (company.next())
        for (int i = 0; i < company.record().count(); ++i)
            if (!company.isNull(i))
                companyColumns.append({company.record().fieldName(i), company.value(i).toString()});
    // finish releases this result set before the print parameters are queried.
    company.finish();
    rows.prependConstantColumns(companyColumns);
    rows.prependConstantColumns(PrintParameterStore(m_db).PrintParameterColumns());
    return rows;
}

QStringList BillPrinter::fieldNames(int function, const QStringList &rowColumns)
{
    if (function == 103)
        return fieldNames();
    QStringList names;
    for (const auto &p : PrintParameterStore(m_db).PrintParameterColumns())
        names.append(p.first);
    for (const SchemaColumn &c : Schema::find(QStringLiteral("piNullPntTable"))->columns)
        names.append(c.name);
    // Only the row columns are checked for duplicates, ignoring case: a row column "fname" is
    // skipped when "FName" is already listed, while names repeated between the print parameters
    // and the company columns stay.
    for (const QString &c : rowColumns)
        if (!names.contains(c, Qt::CaseInsensitive))
            names.append(c);
    return names;
}

QString BillPrinter::fixedTemplate() const
{
    return m_params.value(QStringLiteral("使用指定打印模板打印送货单")).trimmed();
}

QString BillPrinter::defaultTemplate()
{
    // The parameter is read twice, once to test it and once to return it.
    if (!fixedTemplate().isEmpty())
        return fixedTemplate();
    const QList<TemplateRow> rows = TemplateStore(m_db, m_appFolder).list(103);
    const QString last = PrintChoices::read(m_appFolder).templateName;
    // Matching trims the stored name and ignores case but returns the stored name untrimmed; an
    // empty last choice never matches.
    for (const TemplateRow &r : rows)
        if (!last.isEmpty() && r.name.trimmed().compare(last, Qt::CaseInsensitive) == 0)
            return r.name;
    // With no delivery-note template at all the name is empty, which fetch then refuses.
    return rows.isEmpty() ? QString() : rows.first().name;
}

BillPrinter::HeaderTotals BillPrinter::headerTotals(const QString &interId)
{
    const QString table = QStringLiteral("cqSaleBill");
    // Text that is not a number parses to 0 and is looked up as bill 0.
    const qint64 id = interId.trimmed().toLongLong();
    HeaderTotals t;
    // Amounts read as everywhere else, a text left by an older program included.
    const auto billTotal = [&](qint64 bill) {
        QSqlQuery q = m_db.exec(QStringLiteral("select sum(%1) from cqSaleBill where FInterID=?").arg(m_db.dialect().storedNumber(QStringLiteral("FAmount"))), {bill});
        // Only a query with no result row falls back to 0.0; otherwise the sum is read through
        // StoredNumbers like any other stored amount.
        return q.next() ? StoredNumbers::value(q.value(0)) : 0.0;
    };
    t.thisBill = billTotal(id);
    // The customer comes from the bill's first entry row by FEntryID.
    const QString customer = SelectValue(m_db, table, QStringLiteral("FCS"), Where(QStringLiteral("FInterID=? order by FEntryID"), {id}));
    // The previous bill is the customer's type-1 bill with the highest lower ID. For example, for
    // bill 120 with the customer's type-1 bills 97 and 115 it is 115. When none is found the text
    // is empty and previousBill stays 0.
    const QString previous = SelectValue(m_db, table, QStringLiteral("max(FInterID)"),
                                         Where(QStringLiteral("ftype=1 and FInterID<? and FCS=?"), {id, customer}));
    if (!previous.isEmpty())
        t.previousBill = billTotal(previous.toLongLong());
    return t;
}

ReportData BillPrinter::billData(const ReportTemplate &report, const QString &interId, int option)
{
    const QString view = viewForOption(option);
    // The blank form is read whole, with no filter; every other view is filtered by the bill ID
    // and ordered by its 序号 column.
    QSqlQuery q = option == 3
        ? m_db.exec(QStringLiteral("select * from %1").arg(view))
        : m_db.exec(QStringLiteral("select * from %1 where \"单据内码\"=? order by \"序号\"").arg(view), {interId.trimmed().toLongLong()});
    ReportData data = ReportData::fromQuery(q);
    data.prependConstantColumns(PrintParameterStore(m_db).PrintParameterColumns());
    // A parameter is set only when the template declares it.
    if (report.declaresParameter(kThisTotal) || report.declaresParameter(kPreviousTotal)) {
        const HeaderTotals totals = headerTotals(interId);
        if (report.declaresParameter(kThisTotal))
            data.setParameter(kThisTotal, totals.thisBill);
        if (report.declaresParameter(kPreviousTotal))
            data.setParameter(kPreviousTotal, totals.previousBill);
    }
    return data;
}

QString BillPrinter::logoFile()
{
    // Written out from the database here, where it is drawn; a file put there by hand serves
    // when none is stored.
    const QString name = QStringLiteral("COMLOGO.gif");
    PictureStore pictures(m_db, m_appFolder);
    // When load gives no path, the cache path is returned whether or not a file exists there;
    // prepare checks the file itself.
    const QString loaded = pictures.load(name);
    return loaded.isEmpty() ? pictures.cachePath(name) : loaded;
}

std::optional<ReportTemplate> BillPrinter::fetch(const QString &name, PrintCaller caller, PrintOutcome &outcome)
{
    // The messages set here leave the icon at its Warning default, except an unusable template,
    // which sets Error.
    if (name.trimmed().isEmpty()) {
        outcome.message = QStringLiteral("请选择一个打印模板！");
        return std::nullopt;
    }
    // refreshCache writes the template to its cache file; an empty path, or a path with no file
    // behind it, means the template could not be had.
    const QString path = TemplateStore(m_db, m_appFolder).refreshCache(name);
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        // The dialog asks for a fresh download, while the editor and batch print, which use the
        // fixed template, point to the parameter that names it.
        outcome.message = caller == PrintCaller::Dialog
            ? QStringLiteral("打印模板不存在，请重新下载此打印模板！")
            : QStringLiteral("打印模板不存在，请检查！如果此情况还存在，请到参数设置中取消指定送货单打印模板。");
        return std::nullopt;
    }
    QString error;
    const std::optional<ReportTemplate> report = ReportTemplate::fromFile(path, &error);
    if (!report) {
        outcome.message = QStringLiteral("打印模板【%1】无法使用。\n%2").arg(name.trimmed(), error);
        outcome.icon = MessageIcon::Error;
    }
    return report;
}

std::optional<PrintDocument> BillPrinter::prepare(const PrintJob &job, PrintOutcome &outcome)
{
    const std::optional<ReportTemplate> report = fetch(job.templateName, job.caller, outcome);
    if (!report)
        return std::nullopt;
    // A logo file that cannot be read: the dialog prints without it, the fixed-template
    // paths stop.
    QString logo = hasLogoControl(*report) ? logoFile() : QString();
    // Only a logo file that exists but cannot be decoded is acted on; a path with no file behind
    // it is passed on unchanged.
    if (!logo.isEmpty() && QFileInfo(logo).isFile() && !QImageReader(logo).canRead()) {
        if (job.caller != PrintCaller::Dialog) {
            outcome.message = QStringLiteral("无法载入公司LOGO图片：%1").arg(logo);
            outcome.icon = MessageIcon::Error;
            return std::nullopt;
        }
        logo.clear();
    }
    // Non-dialog callers always print the full view, whatever priceOption holds.
    const int option = job.caller == PrintCaller::Dialog ? job.priceOption : 0;
    PrintDocument document;
    // Each later renderer calls shareImages with this one, which stays alive in the same document.
    const ReportRenderer *first = nullptr;  // whose pictures the others share
    try {
        for (const QString &id : job.interIds) {
            ReportData data;
            // A template without a detail grid gets empty data and makes no query, so any ID, even
            // an unknown one, yields pages.
            if (report->hasGrid()) {
                data = billData(*report, id, option);
                // One bill without rows stops the whole job, including the bills already laid out;
                // with option 3 this also happens when the blank view is empty.
                if (data.rowCount() == 0) {
                    outcome.message = QStringLiteral("找不到内码为 %1 的送货单！").arg(id.trimmed());
                    return std::nullopt;
                }
            }
            auto renderer = std::make_unique<ReportRenderer>(*report, data, logo);
            if (first)
                renderer->shareImages(*first);
            else
                first = renderer.get();
            document.append(std::move(renderer));
            // A blank form carries nothing of the bill: printing it marks no bill printed.
            if (option != 3)
                document.interIds.append(id.trimmed());
        }
    } catch (const DatabaseError &e) {
        // A database error on any bill discards the whole document.
        outcome.message = e.text();
        outcome.icon = MessageIcon::Error;
        return std::nullopt;
    }
    return document;
}

PrintOutcome BillPrinter::PrintBill(const PrintJob &job, PrintTarget &target)
{
    PrintOutcome outcome;
    const std::optional<PrintDocument> document = prepare(job, outcome);
    // On failure the caller gets the outcome prepare filled in, with done false and no pages.
    return document ? output(*document, target) : outcome;
}

std::optional<PrintDocument> BillPrinter::prepareReport(const QString &templateName, ReportData data, PrintOutcome &outcome)
{
    // Report templates always get the dialog's missing-template message.
    const std::optional<ReportTemplate> report = fetch(templateName, PrintCaller::Dialog, outcome);
    if (!report)
        return std::nullopt;
    try {
        // The company and parameter columns are added before the grid test, so their queries run
        // even for a template without a grid.
        data = reportData(std::move(data));
    } catch (const DatabaseError &e) {
        outcome.message = e.text();
        outcome.icon = MessageIcon::Error;
        return std::nullopt;
    }
    PrintDocument document;
    if (!report->hasGrid())
        data = ReportData();
    const QString logo = hasLogoControl(*report) ? logoFile() : QString();
    // Each section (each customer of a statement) on pages of its own, under its own heading.
    for (const ReportData &section : data.sections())
        document.append(std::make_unique<ReportRenderer>(*report, section, logo));
    // These renderers share no pictures, and this document lists no bills, so output never marks
    // anything for a report.
    return document;
}

PrintOutcome BillPrinter::PrintReport(const QString &templateName, ReportData data, PrintTarget &target)
{
    PrintOutcome outcome;
    const std::optional<PrintDocument> document = prepareReport(templateName, std::move(data), outcome);
    return document ? output(*document, target) : outcome;
}

PrintOutcome BillPrinter::output(const PrintDocument &document, PrintTarget &target)
{
    PrintOutcome outcome;
    // finish runs only after a successful render; either failure reports the target's own error
    // text, with pages left at 0.
    if (!document.render(target) || !target.finish()) {
        outcome.message = target.errorText();
        outcome.icon = MessageIcon::Error;
        return outcome;
    }
    outcome.pages = document.pageCount();
    outcome.done = true;
    // Previews and files are never marked, and a blank form has no bills listed, so it marks
    // nothing either.
    if (target.printsOnPaper() && !document.interIds.isEmpty())
        outcome.marked = markPrinted(document.interIds);
    return outcome;
}

QStringList BillPrinter::markPrinted(const QStringList &interIds)
{
    // One user name and one timestamp serve every bill in the call.
    const QString printer = m_db.currentUser().name;
    const QString now = DateTimeText(QDateTime::currentDateTime());
    QStringList marked;
    m_db.transaction([&] {
        for (const QString &id : interIds) {
            // Status test and update in one statement, so a bill signed back meanwhile stays so.
            QSqlQuery q = m_db.exec(QStringLiteral("update cqsalebill set fdayin=?, fdayintime=?, FBillStatus=? "
                                                   "where FInterID=? and trim(FBillStatus) in (?, ?)"),
                                    {printer, now, QStringLiteral("已打印"), id.trimmed().toLongLong(), QStringLiteral("未打印"),
                                     QStringLiteral("已打印")});
            // A bill in any other status, or an ID that matches no bill, affects no row and is
            // left out of the result; a bill already printed is stamped again and listed.
            if (q.numRowsAffected() > 0)
                marked.append(id.trimmed());
        }
    });
    return marked;
}
