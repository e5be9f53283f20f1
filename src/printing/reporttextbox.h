#pragma once

#include "reporttemplate.h"

#include <QFont>
#include <QRectF>
#include <QTextLayout>

class QPainter;

// A text laid out in a box of a given width: wrapped at word boundaries (or anywhere in
// Chinese) or cut after the last character that fits. Only whole lines that fit the box's
// height are drawn, so no character is ever cut in half.
class ReportTextBox
{
public:
    ReportTextBox(const QString &text, const QFont &font, double width, bool wrap);
    ReportTextBox(const ReportTextBox &) = delete;
    ReportTextBox &operator=(const ReportTextBox &) = delete;

    double height() const { return m_height; }  // of all lines
    void draw(QPainter &painter, const QRectF &box, HAlign align, VAlign valign) const;

private:
    QTextLayout m_layout;
    double m_height = 0;
};
