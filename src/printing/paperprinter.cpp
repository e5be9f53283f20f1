#include "paperprinter.h"

#include "printerprinttarget.h"
#include "core/systemparameters.h"

#include <QPrinter>

namespace {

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
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setOutputFileName(redirection());
        return;
    }
    PrinterPrintTarget::selectPrinter(*m_printer, params.value(QStringLiteral("默认打印机")));
}

PaperPrinter::~PaperPrinter() = default;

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
