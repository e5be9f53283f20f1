#include "printingfixture.h"
#include "core/inifile.h"
#include "core/settings.h"
#include "printing/billprinter.h"
#include "printing/frmprintpreview.h"
#include "printing/paperprinter.h"
#include "printing/printeroffsets.h"
#include "printing/reportrenderer.h"

#include <QFile>
#include <QTemporaryDir>

TEST(PrinterOffsetsTest, OffsetsPerPrinterNameInTenthsOfAMillimetre)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    PrinterOffsets offsets(folder);
    const struct
    {
        QString printer;
        QPointF written;
        bool stored;
        QPointF read;
    } cases[] = {
        {"EPSON LQ-630K", {2.5, -1.0}, true, {2.5, -1.0}},
        {"\\\\server\\针式打印机 (二楼)", {-0.34, 0.06}, true, {-0.3, 0.1}},
        {"a=b%3D", {1.2, 3.4}, true, {1.2, 3.4}},  // '=' and an escape-like text in the name
        {"[LQ];#1", {0.1, 0}, true, {0.1, 0}},     // a section's, a comment's marks
        {"", {1, 1}, false, {0, 0}},               // no name, nothing to key on
        {"远的", {50.1, 0}, false, {0, 0}},        // beyond any printer's error
        {"NaN", {std::nan(""), 0}, false, {0, 0}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(offsets.setOffset(c.printer, c.written), c.stored) << c.printer.toStdString();
    for (const auto &c : cases) {
        EXPECT_DOUBLE_EQ(offsets.offset(c.printer).x(), c.read.x()) << c.printer.toStdString();
        EXPECT_DOUBLE_EQ(offsets.offset(c.printer).y(), c.read.y()) << c.printer.toStdString();
    }
    EXPECT_EQ(offsets.printers(), (QStringList{"EPSON LQ-630K", "\\\\server\\针式打印机 (二楼)", "a=b%3D", "[LQ];#1"}));
    EXPECT_EQ(IniRead(SettingsFilePath(folder), "PRINTEROFFSET", "EPSON LQ-630K", ""), "2.5,-1.0");

    // A value typed into the file by hand that is no offset counts as none.
    for (const char *text : {"2.5", "x,1", "99,0", "1,2,3"}) {
        IniWrite(SettingsFilePath(folder), "PRINTEROFFSET", "HAND", text);
        EXPECT_EQ(offsets.offset("HAND"), QPointF(0, 0)) << text;
    }
}

class PaperOffsetTest : public PrintedBillTest
{
protected:
    void TearDown() override
    {
        PaperPrinter::stopRedirect();
        PrintedBillTest::TearDown();
    }

    // The bill on the plain 241×140 template through the paper path, into a PDF.
    QList<PdfWord> printOnPaper(const QString &file)
    {
        PaperPrinter::redirectToFile(path(file));
        BillPrinter printer(db(), params, folder().appFolder());
        PrintOutcome outcome;
        const std::optional<PrintDocument> document = printer.prepare({"送货单(241×140二等分)", {billId}, 0, PrintCaller::Dialog}, outcome);
        EXPECT_TRUE(document) << outcome.message.toStdString();
        if (!document)
            return {};
        outcome = PrintOnPaper(nullptr, printer, params, *document, false);
        EXPECT_TRUE(outcome.done) << outcome.message.toStdString();
        return PdfWords(path(file));
    }
};
VORDEX_INSTANTIATE_BACKENDS(PaperOffsetTest);

TEST_P(PaperOffsetTest, APaperPrintIsShiftedByItsPrintersOffset)
{
    params.setValue("默认打印机", "EPSON LQ-630K");
    const QList<PdfWord> plain = printOnPaper("plain.pdf");
    ASSERT_TRUE(PrinterOffsets(folder().appFolder()).setOffset("EPSON LQ-630K", {2.5, -1.0}));
    PrinterOffsets(folder().appFolder()).setOffset("OKI 5530", {-7, 7});  // another printer's entry plays no part
    const QList<PdfWord> shifted = printOnPaper("shifted.pdf");

    // The customer's line stands at the left margin (10 mm = 28.35 pt), the line number in the
    // first column, centred in 9 mm; 2.5 mm = 7.09 pt, 1.0 mm = 2.83 pt.
    const PdfWord customer = PdfWordWith(plain, "恒达建筑");
    const PdfWord customerShifted = PdfWordWith(shifted, "恒达建筑");
    ASSERT_FALSE(customer.text.isEmpty());
    ASSERT_FALSE(customerShifted.text.isEmpty());
    EXPECT_NEAR(customer.xMin, 28.35, 0.2);
    EXPECT_NEAR(customerShifted.xMin, 35.43, 0.2);
    EXPECT_NEAR(customerShifted.yMin - customer.yMin, -2.83, 0.05);
    for (const char *text : {"不锈钢六角螺栓", "0000001", "36.50"}) {
        const PdfWord a = PdfWordWith(plain, text);
        const PdfWord b = PdfWordWith(shifted, text);
        ASSERT_FALSE(a.text.isEmpty()) << text;
        EXPECT_NEAR(b.xMin - a.xMin, 7.09, 0.05) << text;
        EXPECT_NEAR(b.yMin - a.yMin, -2.83, 0.05) << text;
    }
}

TEST_P(PaperOffsetTest, TheCalibrationPageCarriesItsCrossWhereItSays)
{
    params.setValue("默认打印机", "EPSON LQ-630K");
    ASSERT_TRUE(PrinterOffsets(folder().appFolder()).setOffset("EPSON LQ-630K", {2.5, -1.0}));
    PaperPrinter::redirectToFile(path("calibration.pdf"));
    BillPrinter printer(db(), params, folder().appFolder());
    PrintDocument document;
    document.append(std::make_unique<ReportRenderer>(PrinterOffsets::calibrationPage("EPSON LQ-630K", {2.5, -1.0}), ReportData()));
    const PrintOutcome outcome = PrintOnPaper(nullptr, printer, params, document, false);
    ASSERT_TRUE(outcome.done) << outcome.message.toStdString();
    EXPECT_TRUE(outcome.marked.isEmpty());
    const QList<PdfWord> words = PdfWords(path("calibration.pdf"));
    // The cross's note at 104 mm from the paper's left, shifted by 2.5 mm: 106.5 mm = 301.89 pt;
    // the ruler's "100" centred on 100 mm + 2.5 mm = 290.55 pt.
    EXPECT_NEAR(PdfWordWith(words, "十字中心").xMin, 301.89, 0.2);
    const QString text = Squeezed(PdfPages(path("calibration.pdf")).join(""));
    EXPECT_TRUE(text.contains("打印机：EPSONLQ-630K")) << text.toStdString();
    EXPECT_TRUE(text.contains("当前偏移：水平+2.5mm，垂直-1.0mm")) << text.toStdString();
    bool found = false;
    for (const PdfWord &w : words)
        if (w.text == "100" && w.yMin < 100) {
            EXPECT_NEAR((w.xMin + w.xMax) / 2, 290.55, 0.3);
            found = true;
        }
    EXPECT_TRUE(found);
}
