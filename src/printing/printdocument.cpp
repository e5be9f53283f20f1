/*
 * Chains reports into one run of pages. A document-wide page number is mapped to a report and a
 * local page by walking the reports in order. Rendering hands each report the same target in turn.
 */
#include "printdocument.h"

#include "printtarget.h"

void PrintDocument::append(std::unique_ptr<ReportRenderer> report)
{
    m_pageCount += report->pageCount();
    m_reports.push_back(std::move(report));
}

std::pair<const ReportRenderer *, int> PrintDocument::locate(int page) const
{
    if (page < 0)
        return {nullptr, 0};
    for (const auto &r : m_reports) {
        // Example: with reports of 3 and 2 pages, page 4 is past the first (4 − 3 = 1), so it
        // becomes page 1 of the second report.
        if (page < r->pageCount())
            return {r.get(), page};
        page -= r->pageCount();
    }
    return {nullptr, 0};
}

QPageLayout PrintDocument::pageLayout(int page) const
{
    const auto [report, local] = locate(page);
    if (report)
        return report->pageLayout();
    // A page out of range takes the first report's paper, or a default layout when the document is
    // empty.
    return m_reports.empty() ? QPageLayout() : m_reports.front()->pageLayout();
}

void PrintDocument::paintPage(QPainter &painter, int page, double dotsPerInch, BackgroundUse background) const
{
    const auto [report, local] = locate(page);
    if (report)
        report->paintPage(painter, local, dotsPerInch, background);
}

bool PrintDocument::render(PrintTarget &target) const
{
    // The first report that fails stops the loop; later reports are not rendered.
    for (const auto &r : m_reports)
        if (!r->render(target))
            return false;
    return true;
}
