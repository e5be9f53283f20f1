#include "pdfprinttarget.h"

#include <QFileInfo>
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
        m_writer = std::make_unique<QPdfWriter>(m_file);
        m_writer->setResolution(kResolution);
        m_writer->setCreator(QStringLiteral("Vordex"));
        m_writer->setTitle(m_title);
        m_writer->setPageLayout(layout);
        if (!m_painter.begin(m_writer.get())) {
            m_error = QStringLiteral("无法写入PDF文件：%1").arg(m_file);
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
    m_painter.end();
    m_writer.reset();
    // QPdfWriter reports no write errors of its own.
    if (!QFileInfo(m_file).isFile() || QFileInfo(m_file).size() == 0) {
        m_error = QStringLiteral("无法写入PDF文件：%1").arg(m_file);
        return false;
    }
    return true;
}
