#pragma once

#include "reportdata.h"
#include "reporttemplate.h"

#include <QImage>
#include <QRectF>

// The background of a template as it is shown: the scan of the blank form, or the form drawn
// from the template's own form parts (labels, lines, grid) in a printer's red, lightened by
// the template's brightness so that what is laid onto it stands out.
class FormBackground
{
public:
    // Null when the template has none or its picture cannot be read. data fills the form's
    // own placeholders (the company's name on a drawn form).
    static QImage image(const ReportTemplate &report, const ReportData &data = ReportData());
    // Where the picture lies, in mm from the paper's top left corner: the whole page, or its
    // own size at the stated resolution. The picture is decoded no larger than it prints there.
    static QRectF placement(const ReportTemplate &report);
    // The picture lightened: 0 keeps it, 100 makes it white.
    static QImage lightened(const QImage &image, int brightness);
};
