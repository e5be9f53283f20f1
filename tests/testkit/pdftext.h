#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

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

// The detail lines of a printed page in order: every line of pdftotext's layout that begins
// with a line number, its cells joined by single blanks ("1 螺栓 M8 个 10 2.50 25.00").
inline QStringList NumberedLines(const QString &page)
{
    static const QRegularExpression numbered(QStringLiteral("^\\s*\\d+(\\s|$)"));
    QStringList lines;
    for (const QString &line : page.split(QLatin1Char('\n')))
        if (numbered.match(line).hasMatch())
            lines.append(line.simplified());
    return lines;
}
