/*
 * Paints pages on a QPrinter owned by the caller. The first beginPage sets full-page mode and the
 * layout, then starts the painter. Each later page sets its layout and calls newPage. Every page
 * gets the painter translated by the printer offset, converted into device dots. After a first
 * page fails, no page starts again, and finish reports the first error.
 */
#include "printerprinttarget.h"

#include <QPrinter>

PrinterPrintTarget::PrinterPrintTarget(QPrinter &printer, bool onPaper)
    : m_printer(printer), m_onPaper(onPaper)
{
}

PrinterPrintTarget::~PrinterPrintTarget()
{
    if (m_painter.isActive())
        m_painter.end();
}

void PrinterPrintTarget::selectPrinter(QPrinter &printer, const QString &name)
{
    if (!name.trimmed().isEmpty())
        printer.setPrinterName(name.trimmed());
}

QPainter *PrinterPrintTarget::beginPage(const QPageLayout &layout)
{
    if (!m_painter.isActive()) {
        if (!m_error.isEmpty())
            return nullptr;
        // Our pages are laid out from the paper's edge.
        m_printer.setFullPage(true);
        m_printer.setPageLayout(layout);
        const bool toFile = m_printer.outputFormat() == QPrinter::PdfFormat;
        // PDF output needs no installed printer, so isValid is checked only for a real printer.
        if ((!toFile && !m_printer.isValid()) || !m_painter.begin(&m_printer)) {
            const QString name = m_printer.printerName().trimmed();
            m_error = name.isEmpty() ? QStringLiteral("打印失败：本机没有可用的打印机，请先安装打印机。")
                                     : QStringLiteral("打印失败：打印机【%1】不可用，请检查打印机设置。").arg(name);
            return nullptr;
        }
        return shifted();
    }
    m_printer.setPageLayout(layout);
    if (!m_printer.newPage()) {
        m_error = QStringLiteral("打印失败：打印机【%1】不接受新的一页。").arg(m_printer.printerName());
        return nullptr;
    }
    return shifted();
}

QPainter *PrinterPrintTarget::shifted()
{
    // Resetting first keeps the offset from adding up across pages.
    m_painter.resetTransform();
    const double dotsPerMm = m_printer.resolution() / 25.4;
    // Example: at 600 dpi there are about 23.62 dots per mm, so a 1.5 mm offset shifts by about
    // 35.4 dots.
    m_painter.translate(m_offset.x() * dotsPerMm, m_offset.y() * dotsPerMm);
    return &m_painter;
}

bool PrinterPrintTarget::finish()
{
    // An error already recorded is kept, not overwritten by the failure to end.
    if (m_painter.isActive() && !m_painter.end() && m_error.isEmpty())
        m_error = QStringLiteral("打印失败：打印机【%1】未能完成打印。").arg(m_printer.printerName());
    return m_error.isEmpty();
}

double PrinterPrintTarget::resolution() const
{
    return m_printer.resolution();
}
