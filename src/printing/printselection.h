#pragma once

#include "billprinter.h"
#include "printchoices.h"
#include "reportdata.h"
#include "templatestore.h"

#include <QStringList>
#include <optional>

class Database;
class SystemParameters;

// What the print dialog prints and remembers: one delivery note, several (multi-bill mode) or
// the rows of a report (function 1001), on the template and price option the user picks.
class PrintSelection
{
public:
    static constexpr int kDeliveryNotes = 103;
    static constexpr int kReport = 1001;

    PrintSelection(Database &db, const SystemParameters &params, const QString &appFolder);

    int function = kDeliveryNotes;
    QString interId;        // the one bill
    QString ids;            // comma-separated bills: multi-bill mode when not blank
    ReportData reportRows;  // function 1001: the rows the caller prints

    bool deliveryNotes() const { return function == kDeliveryNotes; }
    // The bills of this print, in order.
    QStringList bills() const;

    // The templates of the function (all of them for function 0).
    QList<TemplateRow> templates();
    PrintChoices remembered() const;
    // The row selected when the dialog shows: for delivery notes the first whose trimmed name
    // is the remembered template, else the first row.
    static int initialRow(const QList<TemplateRow> &rows, const PrintChoices &choices, bool deliveryNotes);

    // Lays the print out on the template; nullopt with the message when it cannot be had.
    std::optional<PrintDocument> prepare(const QString &templateName, int option, PrintOutcome &outcome);
    // Remembers a print's choices in setting.ini (template and option for delivery notes only).
    void remember(const QString &templateName, int option, bool autoClose, bool showDialog);
    // A file name for the PDF of this print: the bill number, else the template's name.
    QString pdfFileName(const QString &templateName);

    BillPrinter &printer() { return m_printer; }

private:
    Database &m_db;
    QString m_appFolder;
    BillPrinter m_printer;
};
