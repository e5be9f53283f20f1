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

// A word of a PDF page with its box in points from the page's top left corner, as
// `pdftotext -bbox` reads it.
struct PdfWord
{
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// The words of a PDF, every page after the other.
inline QList<PdfWord> PdfWords(const QString &file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    p.waitForFinished(60000);
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<PdfWord> words;
    auto it = word.globalMatch(QString::fromUtf8(p.readAllStandardOutput()));
    while (it.hasNext()) {
        const auto m = it.next();
        words.append({m.captured(5).replace(QStringLiteral("&amp;"), QStringLiteral("&")), m.captured(1).toDouble(),
                      m.captured(2).toDouble(), m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return words;
}

// The first word that contains text; an empty word (at 0, 0) when there is none.
inline PdfWord PdfWordWith(const QList<PdfWord> &words, const QString &text)
{
    for (const PdfWord &w : words)
        if (w.text.contains(text))
            return w;
    return {};
}

// How many pictures a PDF holds, as `pdfimages -list` counts them.
inline int PdfImageCount(const QString &file)
{
    QProcess p;
    p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file});
    p.waitForFinished(60000);
    // Two heading lines, then one line per picture.
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return p.exitCode() == 0 ? std::max(0, static_cast<int>(lines.size()) - 2) : -1;
}
