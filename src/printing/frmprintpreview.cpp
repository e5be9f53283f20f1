/*
 * Renders one page of a PrintDocument at a time into an image shown in a scroll area, with page
 * navigation and a zoom list. PrintToolBar builds the command strip, and PrintOnPaper and
 * ShowPrintOutcome send a document to a printer and report the result. Every change of page or
 * zoom goes through paint. paint works out the resolution from m_zoom and the viewport, draws the
 * page at the screen's device pixel ratio, and updates the page label and the button states. The
 * viewport's event filter keeps fitted zooms in step with resizes and handles Ctrl with the wheel.
 */
#include "frmprintpreview.h"

#include "paperprinter.h"
#include "printdocument.h"
#include "printerprinttarget.h"
#include "ui/functionwindow.h"
#include "ui/msg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>

namespace {

// Each zoom value means the same as m_zoom: 0 fits the page width, -1 fits the whole page, and any
// other value is a factor on the logical DPI. The first entry is 0, which matches the starting
// m_zoom and the combo's starting index.
const struct
{
    const char *text;
    double zoom;
} kZooms[] = {{"适合页宽", 0}, {"整页", -1}, {"50%", 0.5}, {"75%", 0.75}, {"100%", 1}, {"125%", 1.25}, {"150%", 1.5}, {"200%", 2}};

} // namespace

TfrmPrintPreview::TfrmPrintPreview(const PrintDocument &document, QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                          | Qt::WindowCloseButtonHint),
      m_document(document)
{
    setObjectName(QStringLiteral("frmPrintPreview"));
    MarkFunctionWindow(this);
    setWindowTitle(QStringLiteral("打印预览"));
    resize(960, 760);

    // The toolbar object lives on the stack, but its widget is parented to this dialog and
    // outlives it. The button lambda holds it by reference and is used only inside the
    // constructor.
    PrintToolBar toolbar(this);
    QWidget *bar = toolbar.widget;
    QHBoxLayout *row = toolbar.row;
    const auto button = [&toolbar](const char *name, const QString &text) { return toolbar.add(name, text); };
    QToolButton *btnprint = button("btnprint", QStringLiteral("打印(&P)"));
    row->addSpacing(12);
    btnfirst = button("btnfirst", QStringLiteral("首页"));
    btnprior = button("btnprior", QStringLiteral("上一页"));
    lpage = new QLabel(bar);
    lpage->setObjectName(QStringLiteral("lpage"));
    lpage->setMinimumWidth(120);
    lpage->setAlignment(Qt::AlignCenter);
    row->addWidget(lpage);
    btnnext = button("btnnext", QStringLiteral("下一页"));
    btnlast = button("btnlast", QStringLiteral("末页"));
    row->addSpacing(12);
    row->addWidget(new QLabel(QStringLiteral("显示比例:"), bar));
    cbzoom = new QComboBox(bar);
    cbzoom->setObjectName(QStringLiteral("cbzoom"));
    for (const auto &z : kZooms)
        cbzoom->addItem(QString::fromUtf8(z.text), z.zoom);
    row->addWidget(cbzoom);
    row->addStretch(1);
    QToolButton *btnclose = button("btnclose", QStringLiteral("关闭"));

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("sbpages"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: #7d8590; border: none; }"));
    m_scroll->viewport()->setStyleSheet(QStringLiteral("background: #7d8590;"));
    // m_sheet has no parent here; setWidget hands it to the scroll area, which then owns it.
    m_sheet = new QLabel;
    m_sheet->setObjectName(QStringLiteral("lsheet"));
    m_sheet->setStyleSheet(QStringLiteral("background: white; border: 1px solid #4a4f57;"));
    m_scroll->setWidget(m_sheet);
    // The viewport's filter handles two things: resizes, for the fitted zooms, and Ctrl with the
    // wheel.
    m_scroll->viewport()->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_scroll, 1);

    connect(btnprint, &QToolButton::clicked, this, [this] {
        // onPrint may be empty. The dialog closes as accepted only when onPrint returns true;
        // otherwise the preview stays open.
        if (onPrint && onPrint())
            accept();
    });
    connect(btnfirst, &QToolButton::clicked, this, [this] { showPage(0); });
    connect(btnprior, &QToolButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(btnnext, &QToolButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(btnlast, &QToolButton::clicked, this, [this] { showPage(m_document.pageCount() - 1); });
    connect(btnclose, &QToolButton::clicked, this, &QDialog::reject);
    // The zoom comes from the item data of the chosen entry, then the page is drawn again.
    connect(cbzoom, &QComboBox::currentIndexChanged, this, [this](int i) {
        m_zoom = cbzoom->itemData(i).toDouble();
        paint();
    });
    showPage(0);
}

void TfrmPrintPreview::showPage(int page)
{
    // The page is clamped to the document. With 5 pages, showPage(7) shows page 4 (0-based). With
    // no pages, max(0, -1) gives 0. The view then scrolls back to the top.
    m_page = std::clamp(page, 0, std::max(0, m_document.pageCount() - 1));
    paint();
    m_scroll->verticalScrollBar()->setValue(0);
}

void TfrmPrintPreview::setZoom(double zoom)
{
    // A value found in the list is set through the combo, whose signal then updates m_zoom and
    // paints. A value not in the list is set directly, and the combo keeps its old entry. The
    // match is an exact comparison of doubles.
    for (int i = 0; i < cbzoom->count(); ++i)
        if (cbzoom->itemData(i).toDouble() == zoom) {
            cbzoom->setCurrentIndex(i);
            return;
        }
    m_zoom = zoom;
    paint();
}

double TfrmPrintPreview::dotsPerInch() const
{
    // The size in millimetres of the current page. With an empty size, the screen's logical DPI is
    // used.
    const QSizeF mm = m_document.pageLayout(m_page).fullRect(QPageLayout::Millimeter).size();
    if (mm.isEmpty())
        return logicalDpiX();
    // 28 px of the viewport are kept free around the sheet. Example: an A4 page (210 mm) in an 878
    // px viewport leaves 850 px, so the width fit is 850 / (210 / 25.4) ≈ 102.8 dpi. The
    // whole-page fit takes the smaller of the width and height fits. Both fits have a floor of 20
    // dpi.
    const QSize room = m_scroll->viewport()->size() - QSize(28, 28);
    const double width = room.width() / (mm.width() / 25.4);
    if (m_zoom == 0)
        return std::max(20.0, width);
    if (m_zoom < 0)
        return std::max(20.0, std::min(width, room.height() / (mm.height() / 25.4)));
    // A fixed zoom scales the logical DPI, so 1 draws the page at its real size as the screen
    // reports it.
    return logicalDpiX() * m_zoom;
}

void TfrmPrintPreview::paint()
{
    const int pages = m_document.pageCount();
    // With no pages, every navigation button is disabled and nothing is drawn, so the sheet keeps
    // its last pixmap.
    lpage->setText(pages == 0 ? QStringLiteral("没有可打印的页") : QStringLiteral("第 %1 页 / 共 %2 页").arg(m_page + 1).arg(pages));
    btnfirst->setEnabled(m_page > 0);
    btnprior->setEnabled(m_page > 0);
    btnnext->setEnabled(m_page + 1 < pages);
    btnlast->setEnabled(m_page + 1 < pages);
    if (pages == 0)
        return;
    const double dpi = dotsPerInch();
    const QSizeF mm = m_document.pageLayout(m_page).fullRect(QPageLayout::Millimeter).size();
    const qreal ratio = devicePixelRatioF();
    // Size in device pixels. Example: 210 mm at 96 dpi and ratio 1 gives 210 / 25.4 × 96 ≈ 793.7,
    // rounded to 794 px.
    const QSize pixels(std::lround(mm.width() / 25.4 * dpi * ratio), std::lround(mm.height() / 25.4 * dpi * ratio));
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter is scoped so that it has finished with the image before the image is turned
        // into a pixmap.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The page is drawn at dpi × ratio, so the drawing matches the device pixels of the image.
        m_document.paintPage(painter, m_page, dpi * ratio, BackgroundUse::InPreview);
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    // Setting the ratio shows the pixmap at its logical size. The extra 2 px leave room for the
    // sheet's 1 px border.
    pixmap.setDevicePixelRatio(ratio);
    m_sheet->setPixmap(pixmap);
    m_sheet->resize(pixmap.deviceIndependentSize().toSize() + QSize(2, 2));
}

void TfrmPrintPreview::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
}

void TfrmPrintPreview::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    // Page keys move through the pages; every other key goes to QDialog.
    case Qt::Key_PageDown: showPage(m_page + 1); return;
    case Qt::Key_PageUp: showPage(m_page - 1); return;
    case Qt::Key_Home: showPage(0); return;
    case Qt::Key_End: showPage(m_document.pageCount() - 1); return;
    default: QDialog::keyPressEvent(event);
    }
}

bool TfrmPrintPreview::eventFilter(QObject *watched, QEvent *event)
{
    // A page fitted to the window follows the window's size (once the layout has settled).
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize && m_zoom <= 0 && !m_repaintPending) {
        m_repaintPending = true;
        QTimer::singleShot(0, this, [this] {
            m_repaintPending = false;
            paint();
        });
    }
    // Ctrl with the wheel zooms in steps of the list.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            // A fitted zoom is first turned into the factor it amounts to. For example, a width
            // fit of 120 dpi on a 96 dpi screen gives 1.25; one step up gives 1.5625. The result
            // is clamped to 0.25–4. m_zoom is set directly, so the combo keeps its entry.
            // Returning true keeps the scroll area from scrolling.
            const double now = m_zoom > 0 ? m_zoom : dotsPerInch() / logicalDpiX();
            const double next = std::clamp(now * (wheel->angleDelta().y() > 0 ? 1.25 : 0.8), 0.25, 4.0);
            m_zoom = next;
            paint();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

PrintToolBar::PrintToolBar(QWidget *parent)
    : widget(new QWidget(parent)), row(new QHBoxLayout(widget))
{
    widget->setObjectName(QStringLiteral("ptoolbar"));
    // The style is scoped by object name, so it reaches only this strip and its buttons.
    widget->setStyleSheet(QStringLiteral("#ptoolbar { background: #e9edf2; border-bottom: 1px solid #c8ced6; }"
                                         "#ptoolbar QToolButton { padding: 4px 10px; }"));
    row->setContentsMargins(8, 4, 8, 4);
}

QToolButton *PrintToolBar::add(const char *objectName, const QString &text)
{
    auto *b = new QToolButton(widget);
    b->setObjectName(QString::fromLatin1(objectName));
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    row->addWidget(b);
    return b;
}

PrintOutcome PrintOnPaper(QWidget *parent, BillPrinter &printer, const SystemParameters &params, const PrintDocument &document,
                          bool askPrinter)
{
    PaperPrinter paper(params);
    // The printer dialog runs only when askPrinter is set and PaperPrinter::canAsk() allows it.
    if (askPrinter && PaperPrinter::canAsk()) {
        // Without any printer the dialog has nothing to offer: the print reports that instead.
        if (paper.printer().isValid()) {
            // Full page and the first page's layout go in, so the dialog opens with the document's
            // paper.
            paper.printer().setFullPage(true);
            paper.printer().setPageLayout(document.pageLayout(0));
            QPrintDialog dialog(&paper.printer(), parent);
            dialog.setWindowTitle(QStringLiteral("打印"));
            // Page ranges cannot be chosen, so the whole document is sent.
            dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
            if (dialog.exec() != QDialog::Accepted)
                return {};
        }
    }
    PrinterPrintTarget target(paper.printer());
    // The offset comes from PaperPrinter for the printer's appFolder and is applied to every page
    // drawn on the target.
    target.setOffset(paper.offset(printer.appFolder()));
    return printer.output(document, target);
}

void ShowPrintOutcome(QWidget *parent, const PrintOutcome &outcome)
{
    // An outcome without a message shows nothing, whatever its icon.
    if (outcome.message.isEmpty())
        return;
    switch (outcome.icon) {
    case MessageIcon::Information: Msg::info(parent, outcome.message); break;
    case MessageIcon::Warning: Msg::warning(parent, outcome.message); break;
    case MessageIcon::Error: Msg::error(parent, outcome.message); break;
    }
}
