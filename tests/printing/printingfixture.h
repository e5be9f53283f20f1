#pragma once

#include "testkit/testkit.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>

// Painting text needs fonts, hence a GUI application (offscreen under ctest).
inline void EnsureGuiApplication()
{
    if (QCoreApplication::instance()) {
        // A test main that made a plain QCoreApplication leaves no fonts to print with.
        if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            throw std::runtime_error("printing tests need a QGuiApplication (a widgets test main)");
        return;
    }
    static int argc = 1;
    static char name[] = "printing_tests";
    static char *argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

// The text of a PDF as pdftotext reads it, one entry per page.
inline QStringList PdfPages(const QString &file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    p.waitForFinished(60000);
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Text without blanks: the PDF's layout spreads spaced titles and cells apart.
inline QString Squeezed(QString text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return text.remove(blanks);
}

inline QByteArray SeededTemplate(const char *file)
{
    Q_INIT_RESOURCE(seed);
    QFile f(QStringLiteral(":/seed/templates/") + QString::fromLatin1(file));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
