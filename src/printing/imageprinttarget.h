/*
 * Declares a print target that keeps each page as an image at a chosen resolution, 96 dpi unless
 * one is given; pages() returns the images in page order.
 */
#pragma once

#include "printtarget.h"

#include <QImage>
#include <QList>
#include <QPainter>

// Pages as images, for a preview or a thumbnail.
class ImagePrintTarget : public PrintTarget
{
public:
    explicit ImagePrintTarget(double dotsPerInch = 96) : m_dpi(dotsPerInch) {}
    ~ImagePrintTarget() override;

    QPainter *beginPage(const QPageLayout &layout) override;
    bool finish() override;
    double resolution() const override { return m_dpi; }

    const QList<QImage> &pages() const { return m_pages; }

private:
    double m_dpi;
    QList<QImage> m_pages;
    QPainter m_painter;
};
