#include "pdfprinttarget.h"

#include "core/filesave.h"

#include <QDir>
#include <QPdfWriter>

PdfPrintTarget::PdfPrintTarget(const QString &file, const QString &title)
    : m_file(file), m_title(title)
{
}

PdfPrintTarget::~PdfPrintTarget()
{
    if (m_painter.isActive())
        m_painter.end();
}

QPainter *PdfPrintTarget::beginPage(const QPageLayout &layout)
{
    if (!m_writer) {
        m_pdf.open(QIODevice::WriteOnly);
        m_writer = std::make_unique<QPdfWriter>(&m_pdf);
        m_writer->setResolution(kResolution);
        m_writer->setCreator(QStringLiteral("Vordex"));
        m_writer->setTitle(m_title);
        m_writer->setPageLayout(layout);
        if (!m_painter.begin(m_writer.get())) {
            m_error = QStringLiteral("无法写入PDF文件：%1").arg(QDir::toNativeSeparators(m_file));
            m_writer.reset();
            return nullptr;
        }
        return &m_painter;
    }
    if (!m_painter.isActive())
        return nullptr;
    m_writer->setPageLayout(layout);
    m_writer->newPage();
    return &m_painter;
}

bool PdfPrintTarget::finish()
{
    if (!m_painter.isActive())
        return m_error.isEmpty() && m_writer;
    const bool ended = m_painter.end();
    m_writer.reset();
    // The document is made in memory and written whole, so a full disk leaves no truncated
    // file under the name and an earlier file stays as it was.
    QString reason;
    if (!ended || !SaveFileContent(m_file, m_pdf.data(), &reason)) {
        m_error = QStringLiteral("无法写入PDF文件：%1\n%2").arg(QDir::toNativeSeparators(m_file), reason);
        return false;
    }
    return true;
}
