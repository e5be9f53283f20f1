#pragma once

#include "testkit/testkit.h"
#include "core/database.h"
#include "core/queryhelpers.h"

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

struct BillLine
{
    QString name;
    double qty;
    double price;
};

// A delivery note stored as the editor stores it: one row per line, numbered XS + the ID.
inline void InsertPrintBill(Database &db, int id, const QString &customer, const QList<BillLine> &lines,
                            const QString &status = QStringLiteral("未打印"), const QString &date = QStringLiteral("2026-12-10"))
{
    int entry = 0;
    for (const BillLine &l : lines)
        InsertRow(db, "cqsalebill", {{"FInterID", id}, {"FEntryID", ++entry}, {"ftype", 1}, {"fbillno", QStringLiteral("XS%1").arg(id, 7, 10, QLatin1Char('0'))},
                                     {"fcs", customer}, {"FDate", date}, {"FBillStatus", status}, {"fxinghao", l.name},
                                     {"fguige", QStringLiteral("M8")}, {"funit", QStringLiteral("个")}, {"fqty", l.qty},
                                     {"fprice", l.price}, {"famount", l.qty * l.price}, {"fzhidan", QStringLiteral("张三")}});
}
