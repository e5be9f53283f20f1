#pragma once

#include "printtarget.h"

#include <QPainter>
#include <QPointF>

class QPrinter;

// Pages to a printer (or to the PDF file of a QPrinter set to PdfFormat, as the tests do). The
// caller owns the QPrinter, so a print dialog can configure it first. A preview paints on a
// QPrinter too; it passes onPaper = false, so showing it marks no bill printed.
class PrinterPrintTarget : public PrintTarget
{
public:
    explicit PrinterPrintTarget(QPrinter &printer, bool onPaper = true);
    ~PrinterPrintTarget() override;

    // Chooses the printer by name ("默认打印机"); an empty name keeps the system's default.
    static void selectPrinter(QPrinter &printer, const QString &name);

    // Shifts every page by the printer's own error (mm, right and down), so the print lands
    // where it was laid out.
    void setOffset(const QPointF &mm) { m_offset = mm; }

    QPainter *beginPage(const QPageLayout &layout) override;
    bool finish() override;
    double resolution() const override;
    bool printsOnPaper() const override { return m_onPaper; }

private:
    QPrinter &m_printer;
    bool m_onPaper;
    QPointF m_offset;
    QPainter m_painter;

    QPainter *shifted();
};
