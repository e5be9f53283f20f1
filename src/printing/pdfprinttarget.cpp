/*
 * Writes pages into a QSaveFile through a QPdfWriter that is created on the first beginPage. Each
 * later page applies its own layout and starts a new page. finish ends the painter and commits the
 * file, or cancels the file if painting could not end. Every failure leaves a message, and finish
 * reports it by returning false.
 */
#include "pdfprinttarget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>

PdfPrintTarget::PdfPrintTarget(const QString &file, const QString &title)
    : m_file(file), m_title(title), m_pdf(file)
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
        // A link at the name is replaced, never followed.
        if (QFileInfo(m_file).isSymLink())
            QFile::remove(m_file);
        if (!m_pdf.open(QIODevice::WriteOnly)) {
            m_error = QStringLiteral("无法写入PDF文件：%1\n%2").arg(QDir::toNativeSeparators(m_file), m_pdf.errorString());
            return nullptr;
        }
        // The writer is made only after the file opens, so after a failed open no writer exists
        // and finish returns false.
        m_writer = std::make_unique<QPdfWriter>(&m_pdf);
        m_writer->setResolution(kResolution);
        m_writer->setCreator(QStringLiteral("Vordex"));
        m_writer->setTitle(m_title);
        m_writer->setPageLayout(layout);
        if (!m_painter.begin(m_writer.get())) {
            m_error = QStringLiteral("无法写入PDF文件：%1").arg(QDir::toNativeSeparators(m_file));
            m_writer.reset();
            // Cancelling means the later commit cannot replace an existing file with a broken one.
            m_pdf.cancelWriting();
            return nullptr;
        }
        return &m_painter;
    }
    // After a failed first page the painter stays inactive, so every later page is refused as
    // well.
    if (!m_painter.isActive())
        return nullptr;
    m_writer->setPageLayout(layout);
    m_writer->newPage();
    return &m_painter;
}

bool PdfPrintTarget::finish()
{
    // Reached when no page began or the first one failed; with no writer this returns false, so a
    // document without pages never counts as written.
    if (!m_painter.isActive())
        return m_error.isEmpty() && m_writer;
    const bool ended = m_painter.end();
    m_writer.reset();
    if (!ended)
        m_pdf.cancelWriting();
    if (!ended || !m_pdf.commit()) {
        m_error = QStringLiteral("无法写入PDF文件：%1\n%2").arg(QDir::toNativeSeparators(m_file), m_pdf.errorString());
        return false;
    }
    return true;
}
