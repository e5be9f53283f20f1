#pragma once

#include "reporttemplate.h"

#include <QPageLayout>
#include <QString>

class QPainter;

// Where a report's pages go: a PDF file, images for a preview, or a printer. The renderer asks
// for one page at a time; the painter it gets paints in device pixels at resolution().
class PrintTarget
{
public:
    virtual ~PrintTarget() = default;

    // Starts the next page with the given paper size (the first call opens the output); null
    // when the output cannot be opened, with errorText() saying why.
    virtual QPainter *beginPage(const QPageLayout &layout) = 0;
    // Ends the last page and closes the output; false with errorText() on failure.
    virtual bool finish() = 0;
    virtual double resolution() const = 0;
    // True when the pages went to paper: only then is a bill marked printed.
    virtual bool printsOnPaper() const { return false; }
    // Whether the pages carry the template's background; paper never does.
    virtual BackgroundUse background() const { return BackgroundUse::Never; }
    QString errorText() const { return m_error; }

protected:
    QString m_error;
};
