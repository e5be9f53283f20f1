#pragma once

#include <QPointF>
#include <QString>
#include <memory>

class QPrinter;
class SystemParameters;

// The printer a print goes to: the one named by the parameter "默认打印机", else the system's
// default. Tests redirect every print on paper into a PDF file, so a print runs the very path
// of paper (and marks bills) without a printer and without the printer selection dialog.
class PaperPrinter
{
public:
    explicit PaperPrinter(const SystemParameters &params);
    ~PaperPrinter();

    QPrinter &printer() { return *m_printer; }
    // The printer a print goes to by name: the chosen one, also while redirected to a file.
    QString printerName() const;
    // That printer's offset from setting.ini of appFolder.
    QPointF offset(const QString &appFolder) const;
    // Whether the printer selection dialog may be shown (never while redirected).
    static bool canAsk();

    static void redirectToFile(const QString &pdfFile);
    static void stopRedirect();

private:
    std::unique_ptr<QPrinter> m_printer;
    QString m_redirectedName;  // the printer a redirected print stands for
};
