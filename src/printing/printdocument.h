#pragma once

#include "reportrenderer.h"

#include <QStringList>
#include <memory>
#include <vector>

class PrintTarget;

// A print laid out and ready: the pages of one or more reports (several bills print one after
// the other), what a preview shows and what goes to a printer or a PDF file. The bills it holds
// are the ones a print on paper marks as printed.
class PrintDocument
{
public:
    PrintDocument() = default;
    PrintDocument(PrintDocument &&) = default;
    PrintDocument &operator=(PrintDocument &&) = default;

    void append(std::unique_ptr<ReportRenderer> report);

    int pageCount() const { return m_pageCount; }
    // The paper of a page (from 0).
    QPageLayout pageLayout(int page) const;
    void paintPage(QPainter &painter, int page, double dotsPerInch, BackgroundUse background = BackgroundUse::Never) const;
    // Adds every page to the target; false with the target's error text.
    bool render(PrintTarget &target) const;

    QStringList interIds;  // the bills printed, in order; empty for a report

private:
    // The report holding a page and the page's number within it.
    std::pair<const ReportRenderer *, int> locate(int page) const;

    std::vector<std::unique_ptr<ReportRenderer>> m_reports;
    int m_pageCount = 0;
};
