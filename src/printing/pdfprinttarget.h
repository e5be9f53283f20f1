#pragma once

#include "printtarget.h"

#include <QPainter>
#include <QSaveFile>
#include <QString>
#include <memory>

class QPdfWriter;

// Pages into one PDF file, written page by page into a file beside it that takes the name only
// when the document is complete: a failure leaves an earlier file as it was.
class PdfPrintTarget : public PrintTarget
{
public:
    explicit PdfPrintTarget(const QString &file, const QString &title = QString());
    ~PdfPrintTarget() override;

    QPainter *beginPage(const QPageLayout &layout) override;
    bool finish() override;
    double resolution() const override { return kResolution; }
    // "连同背景输出": the template's background goes into the file too.
    void setWithBackground(bool on) { m_withBackground = on; }
    BackgroundUse background() const override { return m_withBackground ? BackgroundUse::Always : BackgroundUse::Never; }

private:
    static constexpr int kResolution = 1200;
    QString m_file;
    QString m_title;
    QSaveFile m_pdf;
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
    bool m_withBackground = false;
};
