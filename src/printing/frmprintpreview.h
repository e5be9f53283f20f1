#pragma once

#include "billprinter.h"

#include <QDialog>
#include <functional>

class PrintDocument;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QScrollArea;
class QToolButton;
class SystemParameters;

// The preview of a print: its pages as they come on paper, page by page, zoomed to the
// window's width, the whole page or a fixed scale; 打印 sends them to the printer.
class TfrmPrintPreview : public QDialog
{
    Q_OBJECT
public:
    TfrmPrintPreview(const PrintDocument &document, QWidget *parent = nullptr);

    // Runs when 打印 is pressed; true when the pages went to the printer (the preview then
    // closes).
    std::function<bool()> onPrint;

    int currentPage() const { return m_page; }
    void showPage(int page);
    // The scale (1 = actual size on the screen); 0 fits the width, -1 the whole page.
    void setZoom(double zoom);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void paint();
    double dotsPerInch() const;

    const PrintDocument &m_document;
    int m_page = 0;
    double m_zoom = 0;
    bool m_repaintPending = false;
    QScrollArea *m_scroll = nullptr;
    QLabel *m_sheet = nullptr;
    QLabel *lpage = nullptr;
    QComboBox *cbzoom = nullptr;
    QToolButton *btnfirst = nullptr, *btnprior = nullptr, *btnnext = nullptr, *btnlast = nullptr;
};

// The strip of commands along the top of the preview and the designer.
struct PrintToolBar
{
    explicit PrintToolBar(QWidget *parent);
    // A command button at the end of the strip.
    QToolButton *add(const char *objectName, const QString &text);

    QWidget *widget;
    QHBoxLayout *row;
};

// Sends a document to paper: the printer named by "默认打印机" (else the system's), after the
// printer selection dialog when askPrinter; marks its bills printed. A cancelled dialog gives
// an outcome not done and without a message.
PrintOutcome PrintOnPaper(QWidget *parent, BillPrinter &printer, const SystemParameters &params, const PrintDocument &document,
                          bool askPrinter);
// Shows an outcome's message with its icon (nothing when it has none).
void ShowPrintOutcome(QWidget *parent, const PrintOutcome &outcome);
