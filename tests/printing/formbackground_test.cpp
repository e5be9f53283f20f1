#include "printingfixture.h"
#include "printing/billprinter.h"
#include "printing/formbackground.h"
#include "printing/frmprintpreview.h"
#include "printing/paperprinter.h"
#include "printing/pdfprinttarget.h"
#include "printing/templatestore.h"

#include <QBuffer>
#include <QPainter>

namespace {

QByteArray solidPng(const QSize &size, const QColor &colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace

class FormBackgroundTest : public PrintedBillTest
{
protected:
    void TearDown() override
    {
        PaperPrinter::stopRedirect();
        PrintedBillTest::TearDown();
    }

    ReportTemplate stored(const QString &name)
    {
        QString error;
        const auto t = TemplateStore(db(), folder().appFolder()).load(name, &error);
        EXPECT_TRUE(t) << error.toStdString();
        return t ? *t : ReportTemplate();
    }

    void store(const QString &name, const ReportTemplate &t)
    {
        InsertRow(db(), "cq_doc_template", {{"FName", name}, {"FGongneng", 103}, {"FDefault", 0}, {"FContent", t.toJson()}});
    }

    // The plain 241×140 template on a blue scan of its form.
    ReportTemplate scanned()
    {
        ReportTemplate t = stored("送货单(241×140二等分)");
        t.background.imageData = solidPng({482, 280}, QColor(0x30, 0x60, 0xC0));
        t.background.brightness = 0;
        return t;
    }

    std::optional<PrintDocument> prepare(const QString &name)
    {
        PrintOutcome outcome;
        auto document = BillPrinter(db(), params, folder().appFolder()).prepare({name, {billId}, 0, PrintCaller::Dialog}, outcome);
        EXPECT_TRUE(document) << outcome.message.toStdString();
        return document;
    }

    // Pictures in the PDF of a print: onto paper (redirected), into a PDF, into a PDF with
    // "连同背景输出".
    QList<int> picturesIn(const QString &name)
    {
        const std::optional<PrintDocument> document = prepare(name);
        if (!document)
            return {};
        BillPrinter printer(db(), params, folder().appFolder());
        PaperPrinter::redirectToFile(path("paper.pdf"));
        EXPECT_TRUE(PrintOnPaper(nullptr, printer, params, *document, false).done);
        PaperPrinter::stopRedirect();
        PdfPrintTarget pdf(path("plain.pdf"));
        EXPECT_TRUE(printer.output(*document, pdf).done);
        PdfPrintTarget asked(path("asked.pdf"));
        asked.setWithBackground(true);
        EXPECT_TRUE(printer.output(*document, asked).done);
        return {PdfImageCount(path("paper.pdf")), PdfImageCount(path("plain.pdf")), PdfImageCount(path("asked.pdf"))};
    }

    // The colour of a preview at a point (mm) of the first page.
    QColor previewAt(const PrintDocument &document, BackgroundUse use, const QPointF &mm)
    {
        const double dpi = 50;
        const QSizeF size = document.pageLayout(0).fullRect(QPageLayout::Millimeter).size();
        QImage image((size / 25.4 * dpi).toSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            document.paintPage(painter, 0, dpi, use);
        }
        return image.pixelColor((mm / 25.4 * dpi).toPoint());
    }
};
VORDEX_INSTANTIATE_BACKENDS(FormBackgroundTest);

TEST_P(FormBackgroundTest, TheBackgroundNeverReachesPaperOrAPdfUnlessAsked)
{
    store("扫描底图", scanned());
    EXPECT_EQ(picturesIn("扫描底图"), (QList<int>{0, 0, 1}));
    // The seeded overlay template's form is drawn by the program: a picture all the same.
    EXPECT_EQ(picturesIn("送货单(241×140二等分套打)"), (QList<int>{0, 0, 1}));
    // Without a background nothing is added when asked.
    EXPECT_EQ(picturesIn("送货单(241×140二等分)"), (QList<int>{0, 0, 0}));

    // The preview shows it when the template says so; (4, 4) mm lies outside every control.
    ReportTemplate t = scanned();
    store("预览不显示", t);
    t.background.preview = true;
    store("预览显示", t);
    const QColor blue(0x30, 0x60, 0xC0);
    EXPECT_EQ(previewAt(*prepare("预览不显示"), BackgroundUse::InPreview, {4, 4}), QColor(Qt::white));
    EXPECT_EQ(previewAt(*prepare("预览显示"), BackgroundUse::InPreview, {4, 4}), blue);
    EXPECT_EQ(previewAt(*prepare("预览显示"), BackgroundUse::Never, {4, 4}), QColor(Qt::white));
}

TEST_P(FormBackgroundTest, OnlyTheDataPrintsOnAPrePrintedForm)
{
    PdfPrintTarget plainPdf(path("plain.pdf"));
    PdfPrintTarget overlayPdf(path("overlay.pdf"));
    BillPrinter printer(db(), params, folder().appFolder());
    ASSERT_TRUE(printer.output(*prepare("送货单(241×140二等分)"), plainPdf).done);
    ASSERT_TRUE(printer.output(*prepare("送货单(241×140二等分套打)"), overlayPdf).done);
    const QString plain = Squeezed(PdfPages(path("plain.pdf")).join(""));
    const QString overlay = Squeezed(PdfPages(path("overlay.pdf")).join(""));
    // The data on both; the form's own texts (labels, title, column titles, company) only on
    // plain paper.
    for (const char *data : {"恒达建筑", "不锈钢六角螺栓", "0000001", "36.50", "¥211.50", "贰佰壹拾壹元伍角整"}) {
        EXPECT_TRUE(plain.contains(data)) << data;
        EXPECT_TRUE(overlay.contains(data)) << data;
    }
    for (const char *form : {"客户名称：", "送货单", "产品名称", "合计", "白联：存根", "收货人签字：", "岚舟五金机电"}) {
        EXPECT_TRUE(plain.contains(form)) << form;
        EXPECT_FALSE(overlay.contains(form)) << form;
    }
}

TEST_P(FormBackgroundTest, TheDrawnFormLiesUnderTheDataWhereTheTemplatePrintsIt)
{
    const ReportTemplate overlay = stored("送货单(241×140二等分套打)");
    const QImage form = FormBackground::image(overlay, BillPrinter(db(), params, folder().appFolder()).billData(overlay, billId, 0));
    // 241×140 mm at 150 dpi, in the form's red where the grid's top line runs (8 + 31 = 39 mm
    // from the top), paper elsewhere.
    ASSERT_EQ(form.size(), QSize(1423, 827));
    const auto reddest = [&form](int x, int fromY, int toY) {
        QColor best(Qt::white);
        for (int y = fromY; y <= toY; ++y)
            if (form.pixelColor(x, y).red() - form.pixelColor(x, y).green() > best.red() - best.green())
                best = form.pixelColor(x, y);
        return best;
    };
    const QColor line = reddest(300, 228, 233);
    EXPECT_GT(line.red() - line.green(), 60);
    EXPECT_EQ(form.pixelColor(20, 20), QColor(Qt::white));

    const struct
    {
        double dpi;
        QSize pixels;
        QRectF mm;
    } placements[] = {
        {0, {482, 280}, {0, 0, 241, 140}},      // fills the page whatever its pixels
        {200, {1000, 500}, {0, 0, 127, 63.5}},  // its own size at the stated resolution
    };
    for (const auto &p : placements) {
        ReportTemplate t = overlay;
        t.background.imageData = solidPng(p.pixels, Qt::gray);
        t.background.dpi = p.dpi;
        const QImage image = FormBackground::image(t);
        EXPECT_EQ(image.size(), p.pixels);
        EXPECT_EQ(FormBackground::placement(t), p.mm);
    }
    // Brightness lightens towards white.
    QImage grey(2, 1, QImage::Format_RGB32);
    grey.fill(QColor(100, 0, 200));
    EXPECT_EQ(FormBackground::lightened(grey, 0).pixelColor(0, 0), QColor(100, 0, 200));
    EXPECT_EQ(FormBackground::lightened(grey, 50).pixelColor(0, 0), QColor(177, 127, 227));
    EXPECT_EQ(FormBackground::lightened(grey, 100).pixelColor(0, 0), QColor(Qt::white));
}
