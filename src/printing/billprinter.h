#pragma once

#include "printdocument.h"
#include "reportdata.h"
#include "reporttemplate.h"
#include "bills/billstore.h"

#include <QString>
#include <QStringList>
#include <optional>

class Database;
class PrintTarget;
class SystemParameters;

// Who prints: the print dialog, or the bill editor and batch print with the fixed template of
// "使用指定打印模板打印送货单". They differ in the missing-template message, the view and
// whether an unreadable logo stops the print.
enum class PrintCaller { Dialog, Editor, Batch };

struct PrintJob
{
    QString templateName;
    QStringList interIds;  // the bills, printed in this order
    int priceOption = 0;   // 0 打印所有数据 … 3 打印空白单据 (the dialog only)
    PrintCaller caller = PrintCaller::Dialog;
};

struct PrintOutcome
{
    bool done = false;       // every page reached the target
    QString message;         // why not
    MessageIcon icon = MessageIcon::Warning;
    int pages = 0;
    QStringList marked;      // bills that became "已打印"
};

// Puts delivery notes (and the statement) onto a template: fetches the template into its
// cache file, reads the bill from the print view with its ID bound, adds the print parameters
// and the header parameters the template declares, renders onto the target and, when the
// pages went to paper, marks the bills printed.
class BillPrinter
{
public:
    BillPrinter(Database &db, const SystemParameters &params, const QString &appFolder);

    static QString viewForOption(int option);
    // The header parameters a delivery-note template may declare.
    static QStringList headerParameters();
    // The fields a delivery-note template can bind (for the designer's field list): the print
    // parameters, then the print view's columns.
    QStringList fieldNames();
    // The same for a template of another function (the statement): the print parameters, the
    // company's fields and the columns of the rows it prints.
    QStringList fieldNames(int function, const QStringList &rowColumns);
    // The rows of a report with the print parameters and the company's fields added.
    ReportData reportData(ReportData rows);
    // The fixed template of "使用指定打印模板打印送货单", trimmed; empty when none is set.
    QString fixedTemplate() const;
    // What `bill pdf` prints on without a name: the fixed template, else the last one used
    // (PRINT/TEMPLATENAME) when it still exists, else the first delivery-note template.
    QString defaultTemplate();

    struct HeaderTotals
    {
        double thisBill = 0;
        double previousBill = 0;  // the same customer's delivery note with the highest lower ID
    };
    HeaderTotals headerTotals(const QString &interId);
    // The detail rows of a bill in the option's view, with the print parameters and the
    // declared header parameters.
    ReportData billData(const ReportTemplate &report, const QString &interId, int option);
    // The company logo's file, written out from the database (on each call: only where a
    // template draws it).
    QString logoFile();
    const QString &appFolder() const { return m_appFolder; }

    // Lays the bills of a job out on their template; nullopt with the outcome's message when
    // the template or a bill cannot be had.
    std::optional<PrintDocument> prepare(const PrintJob &job, PrintOutcome &outcome);
    // The same for a report of caller-given rows (the statement, function 1001).
    std::optional<PrintDocument> prepareReport(const QString &templateName, ReportData data, PrintOutcome &outcome);
    // Sends a document to a target; when its pages went to paper, marks its bills printed.
    PrintOutcome output(const PrintDocument &document, PrintTarget &target);

    PrintOutcome PrintBill(const PrintJob &job, PrintTarget &target);
    // A report of caller-given rows (the statement, function 1001) on a template; the print
    // parameters and the company's fields are added to them.
    PrintOutcome PrintReport(const QString &templateName, ReportData data, PrintTarget &target);
    // The print-end rule: bills in "未打印" or "已打印" become "已打印" with the current user
    // and time, each in one statement; others keep status and print fields. Returns those marked.
    QStringList markPrinted(const QStringList &interIds);

private:
    std::optional<ReportTemplate> fetch(const QString &name, PrintCaller caller, PrintOutcome &outcome);

    Database &m_db;
    const SystemParameters &m_params;
    QString m_appFolder;
};
