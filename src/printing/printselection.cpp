/*
 * Gathers what the print dialog needs around one BillPrinter: the bill list taken from ids or
 * interId, the function's templates, the remembered choices and their saving, and a PDF file name.
 * prepare sends delivery notes as a PrintJob with the chosen price option, and sends any other
 * function as report rows.
 */
#include "printselection.h"

#include "core/queryhelpers.h"

PrintSelection::PrintSelection(Database &db, const SystemParameters &params, const QString &appFolder)
    : m_db(db), m_appFolder(appFolder), m_printer(db, params, appFolder)
{
}

QStringList PrintSelection::bills() const
{
    QStringList out;
    // A blank ids means single-bill mode; only then is interId used, and a blank interId gives an
    // empty list.
    if (ids.trimmed().isEmpty()) {
        if (!interId.trimmed().isEmpty())
            out.append(interId.trimmed());
        return out;
    }
    // Example: " 12, ,13" gives ["12", "13"]; blank pieces are dropped.
    for (const QString &id : ids.split(QLatin1Char(',')))
        if (!id.trimmed().isEmpty())
            out.append(id.trimmed());
    return out;
}

QList<TemplateRow> PrintSelection::templates()
{
    return TemplateStore(m_db, m_appFolder).list(function);
}

PrintChoices PrintSelection::remembered() const
{
    return PrintChoices::read(m_appFolder);
}

int PrintSelection::initialRow(const QList<TemplateRow> &rows, const PrintChoices &choices, bool deliveryNotes)
{
    // Only delivery notes restore the template, matching PrintChoices::write, which saves the
    // template for delivery notes only.
    if (deliveryNotes && !choices.templateName.isEmpty())
        for (int r = 0; r < rows.size(); ++r)
            if (rows[r].name.trimmed() == choices.templateName.trimmed())
                return r;
    return rows.isEmpty() ? -1 : 0;
}

std::optional<PrintDocument> PrintSelection::prepare(const QString &templateName, int option, PrintOutcome &outcome)
{
    if (!deliveryNotes())
        return m_printer.prepareReport(templateName, reportRows, outcome);
    PrintJob job;
    job.templateName = templateName;
    job.interIds = bills();
    // A negative option means nothing was chosen, so the print uses option 0 and prints all data.
    job.priceOption = option < 0 ? 0 : option;
    job.caller = PrintCaller::Dialog;
    return m_printer.prepare(job, outcome);
}

void PrintSelection::remember(const QString &templateName, int option, bool autoClose, bool showDialog)
{
    PrintChoices c;
    c.templateName = templateName;
    // The raw option is stored here; write saves effectiveOption, so −1 is written as the first
    // option's text.
    c.priceOption = option;
    c.autoClose = autoClose;
    c.showDialog = showDialog;
    c.write(m_appFolder, deliveryNotes());
}

QString PrintSelection::pdfFileName(const QString &templateName)
{
    const QStringList list = bills();
    QString name;
    if (deliveryNotes() && !list.isEmpty())
        name = SelectValue(m_db, QStringLiteral("cqsalebill"), QStringLiteral("fbillno"),
                           Where(QStringLiteral("FInterID=?"), {list.first().toLongLong()}))
                   .trimmed();
    if (name.isEmpty())
        name = templateName.trimmed();
    // Example: three bills whose first number is A123 give "A123等3张".
    if (list.size() > 1)
        name += QStringLiteral("等%1张").arg(list.size());
    // Characters a file name cannot hold become "_".
    for (QChar &c : name)
        if (QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    return name + QStringLiteral(".pdf");
}
