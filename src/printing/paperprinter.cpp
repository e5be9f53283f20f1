/*
 * Wraps one high-resolution QPrinter per print, together with a redirection file name shared by
 * the whole process. While that name is set, every new PaperPrinter writes PDF to the file,
 * reports the configured printer's name and forbids the selection dialog. Otherwise it selects the
 * printer named by the parameters. Offsets are looked up under printerName().
 */
#include "paperprinter.h"

#include "printeroffsets.h"
#include "printerprinttarget.h"
#include "core/systemparameters.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace {

// A function-local static shared by every instance; an empty string means no redirection.
QString &redirection()
{
    static QString file;
    return file;
}

} // namespace

PaperPrinter::PaperPrinter(const SystemParameters &params)
    : m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    if (!redirection().isEmpty()) {
        // The configured name is kept so offsets and messages refer to the printer this file
        // stands for.
        m_redirectedName = params.value(QStringLiteral("默认打印机")).trimmed();
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setOutputFileName(redirection());
        return;
    }
    PrinterPrintTarget::selectPrinter(*m_printer, params.value(QStringLiteral("默认打印机")));
}

PaperPrinter::~PaperPrinter() = default;

QString PaperPrinter::printerName() const
{
    if (!redirection().isEmpty())
        return m_redirectedName;
    const QString name = m_printer->printerName().trimmed();
    // A blank printer name falls back to the system default, so its offset entry is still found.
    return name.isEmpty() ? QPrinterInfo::defaultPrinterName() : name;
}

QPointF PaperPrinter::offset(const QString &appFolder) const
{
    return PrinterOffsets(appFolder).offset(printerName());
}

bool PaperPrinter::canAsk()
{
    return redirection().isEmpty();
}

void PaperPrinter::redirectToFile(const QString &pdfFile)
{
    redirection() = pdfFile;
}

void PaperPrinter::stopRedirect()
{
    redirection().clear();
}
