#pragma once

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
    // Whether the printer selection dialog may be shown (never while redirected).
    static bool canAsk();

    static void redirectToFile(const QString &pdfFile);
    static void stopRedirect();

private:
    std::unique_ptr<QPrinter> m_printer;
};
