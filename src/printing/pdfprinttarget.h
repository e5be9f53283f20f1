#pragma once

#include "printtarget.h"

#include <QBuffer>
#include <QPainter>
#include <QString>
#include <memory>

class QPdfWriter;

// Pages into one PDF file, written only when the document is complete.
class PdfPrintTarget : public PrintTarget
{
public:
    explicit PdfPrintTarget(const QString &file, const QString &title = QString());
    ~PdfPrintTarget() override;

    QPainter *beginPage(const QPageLayout &layout) override;
    bool finish() override;
    double resolution() const override { return kResolution; }

private:
    static constexpr int kResolution = 1200;
    QString m_file;
    QString m_title;
    QBuffer m_pdf;
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
};
