/*
 * Tests ReportRenderer against the seeded templates and generated bill lines. It covers how values
 * are formatted and how rows are split into pages, both on fixed-line forms and on A4 pages filled
 * by height. It checks that rows from a streamed source paint the same pixels as held rows with
 * bounded re-reading, and that text stays inside its box. It also covers logo lookup, page
 * numbering and font embedding in PDF output, and barcodes decoded again by an external reader.
 * The fixture builds bill data and checks page coverage, while CountedRows counts how often the
 * renderer rewinds and reads a row source.
 */
#include "printingfixture.h"
#include "printing/barcode.h"
#include "printing/imageprinttarget.h"
#include "printing/pdfprinttarget.h"
#include "printing/reportrenderer.h"
#include "printing/reporttextbox.h"

#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>

class ReportRendererTest : public ::testing::Test
{
protected:
    // Runs once before any test of the suite; every test here lays out fonts or paints images,
    // which in Qt needs a GUI application object.
    static void SetUpTestSuite() { EnsureGuiApplication(); }

    static ReportTemplate seeded(const char *file) { return *ReportTemplate::fromJson(SeededTemplate(file)); }

    // Bill lines as the print view gives them.
    static ReportData lines(int count, const QString &name = QStringLiteral("膨胀螺丝"))
    {
        // Six columns as the seeded templates expect; each row repeats the customer and the given
        // product name, numbers its specification M1, M2, …, and carries quantity 2, price 1.5 and
        // amount 3, so lines(3) gives specifications M1 to M3.
        ReportData data({QStringLiteral("客户名称"), QStringLiteral("产品名称"), QStringLiteral("规格"), QStringLiteral("数量"),
                         QStringLiteral("单价"), QStringLiteral("金额")});
        for (int i = 0; i < count; ++i)
            data.addRow({QStringLiteral("恒达建筑"), name, QStringLiteral("M%1").arg(i + 1), 2.0, 1.5, 3.0});
        return data;
    }

    // The rows of every page follow each other and cover all rows once.
    static void expectRowsCovered(const ReportRenderer &r, int rows)
    {
        // next is the row the following page must start at; pages of 5, 5 and 2 rows must start at
        // 0, 5 and 10, and next ends at 12, which must equal rows.
        int next = 0;
        for (int p = 0; p < r.pageCount(); ++p) {
            EXPECT_EQ(r.page(p).firstRow, next) << "page " << p;
            // Only the final page may carry the last flag.
            EXPECT_EQ(r.page(p).last, p == r.pageCount() - 1) << "page " << p;
            next += r.page(p).rowCount;
        }
        EXPECT_EQ(next, rows);
    }

    // Counts dark pixels (grey below 160) outside box; an empty QRect contains no point, so
    // passing one counts every dark pixel of the image.
    static int inkOutside(const QImage &image, const QRect &box)
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (!box.contains(x, y) && qGray(image.pixel(x, y)) < 160)
                    ++n;
        return n;
    }
};

TEST_F(ReportRendererTest, ValuesPrintInTheirPatterns)
{
    // Null prints nothing, a date with no pattern prints as year-month-day, "#,##0.##" drops
    // unused decimals (2.0 gives "2"), blankZero blanks a zero, and a string is formatted only
    // when it reads as a number.
    const struct
    {
        QVariant value;
        const char *format;
        bool blankZero;
        const char *expected;
    } cases[] = {
        {QVariant(), "#0.00", false, ""},
        {QVariant(QDate(2026, 12, 1)), "", false, "2026-12-01"},
        {QVariant(1234.5), "#,##0.00", false, "1,234.50"},
        {QVariant(2.0), "#,##0.##", false, "2"},
        {QVariant(0.0), "#0.00", true, ""},
        {QVariant(0.0), "#0.00", false, "0.00"},
        {QVariant(QStringLiteral("12.5")), "#0.00", false, "12.50"},
        {QVariant(QStringLiteral("M8*40")), "#0.00", false, "M8*40"},
        {QVariant(7), "", false, "7"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReportRenderer::valueText(c.value, QString::fromLatin1(c.format), c.blankZero), QString::fromUtf8(c.expected))
            << c.value.toString().toStdString() << " " << c.format;
}

TEST_F(ReportRendererTest, FormsHoldAFixedNumberOfLinesPerPage)
{
    // The third-of-a-sheet form holds five lines a page.
    const ReportTemplate form = seeded("delivery-241x93.json");
    // Five lines a page: 6 rows need 2 pages and 60 rows need 60 / 5 = 12.
    const struct
    {
        int rows, pages;
    } cases[] = {{1, 1}, {5, 1}, {6, 2}, {60, 12}};
    for (const auto &c : cases) {
        const ReportRenderer r(form, lines(c.rows));
        EXPECT_EQ(r.pageCount(), c.pages) << c.rows;
        expectRowsCovered(r, c.rows);
        // The last page reports five lines even when it holds a single row, because filler rows
        // pad it out.
        for (int p = 0; p < r.pageCount(); ++p)
            EXPECT_EQ(r.page(p).lines, 5) << "filler rows fill page " << p << " of " << c.rows;
    }
}

TEST_F(ReportRendererTest, LongBillsBreakIntoPagesAndTheTotalsNeverStandAlone)
{
    const ReportTemplate a4 = seeded("delivery-a4.json");
    const ReportPage &page = a4.page;
    // Every count from 1 to 90 is tried, so each point where a page fills up is crossed.
    for (int rows = 1; rows <= 90; ++rows) {
        const ReportRenderer r(a4, lines(rows));
        expectRowsCovered(r, rows);
        // The last page always holds at least one bill line, so the totals never start a page of
        // their own.
        EXPECT_GE(r.page(r.pageCount() - 1).rowCount, 1) << rows;
        for (int p = 0; p < r.pageCount(); ++p) {
            // The detail room of page p is the page height less both margins, the page header, the
            // report header (first page only), the detail header, the grid titles, the page footer
            // and one row kept for the page subtotal.
            const double room = page.height - page.top - page.bottom - a4.pageHeader.height - (p == 0 ? a4.reportHeader.height : 0)
                - a4.detailHeader.height - a4.grid->titleHeight - a4.pageFooter.height - a4.grid->rowHeight;
            // The last page must also fit the grand total row, the detail footer and the report
            // footer.
            const double trailer = r.page(p).last ? a4.grid->rowHeight + a4.detailFooter.height + a4.reportFooter.height : 0;
            // One page prints no subtotal row.
            const double subtotal = r.pageCount() == 1 ? a4.grid->rowHeight : 0;
            // The 0.01 allows for rounding in the summed row heights.
            EXPECT_LE(r.page(p).rowsHeight + trailer, room + subtotal + 0.01) << rows << " rows, page " << p;
        }
    }
}

// Rows made one at a time from held ones, counting how often the reader starts again.
class CountedRows : public ReportRowSource
{
public:
    // Holds its own copy of the rows, so the source outlives the test's ReportData.
    explicit CountedRows(const ReportData &rows) : m_rows(rows) {}
    QStringList columns() const override { return m_rows.columns(); }
    // Rewinds to the first row; restarts tells the test how many extra passes the renderer made.
    void restart() override
    {
        m_next = 0;
        ++restarts;
    }
    // Fills row with one value per column of the next held row and returns false past the end;
    // read counts rows handed out over all passes together.
    bool next(QVariantList &row) override
    {
        if (!m_rows.hasRow(m_next))
            return false;
        row.clear();
        for (int c = 0; c < m_rows.columns().size(); ++c)
            row.append(m_rows.value(m_next, c));
        ++m_next;
        ++read;
        return true;
    }
    int restarts = 0;
    int read = 0;

private:
    ReportData m_rows;
    int m_next = 0;
};

TEST_F(ReportRendererTest, StreamedRowsPrintAsHeldRowsInTwoReadings)
{
    const struct
    {
        const char *form;
        int rows;
    } cases[] = {{"delivery-241x140.json", 1}, {"delivery-241x140.json", 19}, {"delivery-a4.json", 60}, {"statement-a4.json", 45}};
    for (const auto &c : cases) {
        const ReportTemplate form = seeded(c.form);
        const ReportData held = lines(c.rows);
        auto source = std::make_shared<CountedRows>(held);
        // The streamed data knows its rows only by reading the source, so its row count is checked
        // after layout.
        const ReportData streamed = ReportData::streamed(source);
        const ReportRenderer a(form, held);
        const ReportRenderer b(form, streamed);
        ASSERT_EQ(b.pageCount(), a.pageCount()) << c.form << " " << c.rows;
        EXPECT_EQ(streamed.rowCount(), c.rows);
        ImagePrintTarget heldPages(30), streamedPages(30);
        ASSERT_TRUE(a.render(heldPages));
        ASSERT_TRUE(b.render(streamedPages));
        // One reading lays the rows out (totals included), at most one more paints them, page
        // by page (none when the last row read is all the pages need).
        EXPECT_LE(source->restarts, 1) << c.form << " " << c.rows;
        EXPECT_LE(source->read, 2 * c.rows) << c.form << " " << c.rows;
        EXPECT_GE(source->read, c.rows) << c.form << " " << c.rows;
        // The streamed pages must match the held ones pixel for pixel.
        ASSERT_EQ(streamedPages.pages().size(), heldPages.pages().size());
        for (int p = 0; p < heldPages.pages().size(); ++p)
            EXPECT_EQ(streamedPages.pages()[p], heldPages.pages()[p]) << c.form << " " << c.rows << " page " << p;
        // A preview may show the pages in any order: going back reads from the start again.
        for (int p = b.pageCount() - 1; p >= 0; --p) {
            // The copy gives an image of the same size and format, which is blanked before
            // painting.
            QImage page = heldPages.pages()[p].copy();
            page.fill(Qt::white);
            QPainter painter(&page);
            b.paintPage(painter, p, 30);
            painter.end();
            EXPECT_EQ(page, heldPages.pages()[p]) << c.form << " back to page " << p;
        }
    }
}

// Streamed rows fall into the same sections as held ones; reading the sections in order costs
// one reading for where they start and one for their rows, and going back to an earlier section
// starts the source again.
TEST_F(ReportRendererTest, StreamedSectionsHoldTheRowsOfHeldSections)
{
    // Runs of 3, 1, 4 and 2 rows give n = 10 rows numbered 1 to 10; the first label comes back at
    // the end, and four sections are still expected, so sections follow runs of equal labels
    // rather than distinct values.
    ReportData held(QStringList{"fcs", "FQty"});
    const QList<QPair<QString, int>> runs = {{"甲", 3}, {"乙", 1}, {"丙", 4}, {"甲", 2}};
    int n = 0;
    for (const auto &run : runs)
        for (int i = 0; i < run.second; ++i)
            held.addRow({run.first, ++n});
    held.setSectionColumn("fcs");
    auto source = std::make_shared<CountedRows>(held);
    ReportData streamed = ReportData::streamed(source);
    streamed.setSectionColumn("fcs");

    const QList<ReportData> a = held.sections();
    const QList<ReportData> b = streamed.sections();
    ASSERT_EQ(a.size(), runs.size());
    ASSERT_EQ(b.size(), runs.size());
    // Joins label and quantity of each row, as in "甲1".
    auto rowsOf = [](const ReportData &d) {
        QStringList out;
        for (int r = 0; d.hasRow(r); ++r)
            out.append(d.value(r, "fcs").toString() + d.value(r, "FQty").toString());
        return out;
    };
    // As a printout reads them: every section laid out, then every section painted.
    for (int i = 0; i < runs.size(); ++i)
        EXPECT_EQ(b[i].rowCount(), runs[i].second) << i;
    for (int i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(rowsOf(b[i]), rowsOf(a[i])) << i;
        EXPECT_EQ(b[i].header("fcs").toString(), runs[i].first) << i;
    }
    // Three readings of the ten rows at most: 30 reads.
    EXPECT_LE(source->read, 3 * n);
    // Back to the first section, then on to the third: the rows are still the right ones.
    EXPECT_EQ(rowsOf(b[0]), QStringList({"甲1", "甲2", "甲3"}));
    EXPECT_EQ(rowsOf(b[2]), QStringList({"丙5", "丙6", "丙7", "丙8"}));
}

TEST_F(ReportRendererTest, WrappedCellsMakeTallerRows)
{
    const ReportTemplate a4 = seeded("delivery-a4.json");
    const ReportRenderer shortNames(a4, lines(30));
    // The long product name wraps in its column, so each row grows taller, fewer rows fit a page
    // and the bill needs more pages.
    const ReportRenderer longNames(a4, lines(30, QStringLiteral("不锈钢304材质加厚型内六角圆柱头螺丝配套平垫弹垫螺母")));
    EXPECT_GT(longNames.page(0).rowsHeight / longNames.page(0).rowCount, shortNames.page(0).rowsHeight / shortNames.page(0).rowCount);
    EXPECT_GT(longNames.pageCount(), shortNames.pageCount());
}

TEST_F(ReportRendererTest, TextStaysInsideItsBoxWithWholeCharactersOnly)
{
    ReportFont f;
    f.size = 12;
    const QFont font = ReportRenderer::font(f);
    // An ordinary address, and words far wider than the box (cut into lines of their own).
    const QStringList texts = {QStringLiteral("东莞市恒达建筑工程有限公司长安镇振安中路一百六十八号恒达大厦三楼"),
                               QStringLiteral("M6 ") + QString(3000, QLatin1Char('W')) + QStringLiteral(" 螺丝"),
                               QString(500, QLatin1Char('x')) + QStringLiteral("😀") + QString(500, QLatin1Char('x'))};
    // In hundredths of a millimetre: a box 40 mm wide, one and a half lines high.
    const QRectF box(500, 500, 4000, 700);
    for (const QString &text : texts)
    for (const bool wrap : {false, true}) {
        QImage image(300, 120, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(0.05, 0.05);
        const ReportTextBox layout(text, font, box.width(), wrap);
        if (wrap) {
            // Wrapped, the text needs more than the box height, so the check below shows that
            // overflow is clipped rather than drawn below the box.
            EXPECT_GT(layout.height(), box.height());
        }
        layout.draw(painter, box, HAlign::Left, VAlign::Top);
        painter.end();
        // The box in pixel coordinates, rounded outwards to whole pixels.
        const QRect pixels = QRectF(box.x() * 0.05, box.y() * 0.05, box.width() * 0.05, box.height() * 0.05).toAlignedRect();
        EXPECT_EQ(inkOutside(image, pixels), 0) << "wrap " << wrap << " " << text.left(10).toStdString();
        // More than 50 dark pixels overall shows the text was really drawn and not just dropped.
        EXPECT_GT(inkOutside(image, QRect()), 50) << "something was drawn, wrap " << wrap << " " << text.left(10).toStdString();
    }
}

TEST_F(ReportRendererTest, LogoImageControlsGetTheLogoInAnyLetterCase)
{
    QTemporaryDir dir;
    // A capitalised name and a .gif extension, though the file holds PNG data.
    const QString logo = dir.filePath(QStringLiteral("COMLOGO.gif"));
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(logo, "PNG"));  // read by content, as a real GIF would be

    // Counts strongly red pixels: red above 200 and green below 80.
    const auto redPixels = [](const QImage &page) {
        int n = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                n += qRed(page.pixel(x, y)) > 200 && qGreen(page.pixel(x, y)) < 80;
        return n;
    };
    // One image control of 40 by 20 at the top left of a 25-high page header; the renderer's third
    // argument names the logo file.
    const auto render = [&](const QString &name, const QString &file) {
        ReportTemplate t;
        ReportControl image;
        image.kind = ReportControl::Image;
        image.name = name;
        image.rect = QRectF(0, 0, 40, 20);
        t.pageHeader.height = 25;
        t.pageHeader.controls.append(image);
        ImagePrintTarget target(50);
        const ReportRenderer r(t, ReportData(), file);
        EXPECT_TRUE(r.render(target));
        EXPECT_TRUE(target.finish());
        return redPixels(target.pages().value(0));
    };
    // Each spelling of LOGOIMAGE gets the logo; a different name, or a logo file that does not
    // exist, leaves the page without red while rendering still succeeds.
    for (const char *name : {"LOGOIMAGE", "logoimage", "LogoImage"})
        EXPECT_GT(render(QString::fromLatin1(name), logo), 100) << name;
    EXPECT_EQ(render(QStringLiteral("LOGO"), logo), 0);
    EXPECT_EQ(render(QStringLiteral("LOGOIMAGE"), dir.filePath(QStringLiteral("missing.gif"))), 0);
}

TEST_F(ReportRendererTest, PageNumbersCountThePagesOfTheReport)
{
    const ReportTemplate form = seeded("delivery-241x140.json");
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("pages.pdf"));
    {
        // Nine lines a page split 19 lines into 9, 9 and 1, so three pages.
        const ReportRenderer r(form, lines(19));  // nine lines a page
        PdfPrintTarget target(pdf);
        ASSERT_TRUE(r.render(target));
        ASSERT_TRUE(target.finish());
    }
    const QStringList pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 3);
    for (int p = 0; p < pages.size(); ++p) {
        // Each page shows its own number with the total of three, and the column titles repeat on
        // every page.
        EXPECT_TRUE(Squeezed(pages[p]).contains(QStringLiteral("第%1页/共3页").arg(p + 1))) << pages[p].toStdString();
        EXPECT_TRUE(Squeezed(pages[p]).contains(QStringLiteral("产品名称"))) << "titles repeat on page " << p;
    }
}

TEST_F(ReportRendererTest, ThePdfCarriesTheChineseFontItself)
{
    // The check reads the font list of the PDF with pdffonts, so it is skipped where that program
    // is absent.
    if (QStandardPaths::findExecutable(QStringLiteral("pdffonts")).isEmpty())
        GTEST_SKIP() << "pdffonts (poppler-utils) is missing";
    // The template asks for SimSun (宋体), which a Linux machine lacks; the machine's Chinese font
    // stands in and travels inside the file.
    const ReportTemplate form = seeded("delivery-241x140.json");
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("font.pdf"));
    {
        const ReportRenderer r(form, lines(1));
        PdfPrintTarget target(pdf);
        ASSERT_TRUE(r.render(target));
        ASSERT_TRUE(target.finish());
    }
    QProcess p;
    p.start(QStringLiteral("pdffonts"), {pdf});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QStringList rows = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    bool embedded = false;
    for (const QString &row : rows) {
        const QStringList cells = row.simplified().split(QLatin1Char(' '));
        // name, type..., encoding, emb, sub, uni, object ID (two cells)
        if (row.contains(QStringLiteral("WenQuanYi")) && cells.size() >= 7)
            embedded = cells[cells.size() - 5] == QLatin1String("yes");
    }
    EXPECT_TRUE(embedded) << rows.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ReportRendererTest, BarcodesReadBackAsTheirText)
{
    const struct
    {
        // A barcode takes its text from field when that is set, otherwise from text, which may
        // hold {name} placeholders for fields and parameters.
        BarcodeType type;
        const char *field;  // or else
        const char *text;
        const char *expected;
    } cases[] = {
        {BarcodeType::Code128, "单据编号", "", "XS0000123"},
        {BarcodeType::Code128, "", "0000001", "0000001"},
        {BarcodeType::Code128, "", "Ab-9 /%", "Ab-9 /%"},
        {BarcodeType::Ean13, "", "6901234567892", "6901234567892"},
        // A QR code of several fields and the bill's total, and of Chinese text.
        {BarcodeType::QrCode, "", "{单据编号} {本单总金额}", "XS0000123 1234.50"},
        {BarcodeType::QrCode, "客户名称", "", "东莞市恒达建筑"},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected);
        ReportTemplate t;
        t.parameters = {QStringLiteral("本单总金额")};
        ReportControl barcode;
        barcode.kind = ReportControl::Barcode;
        barcode.barcode = c.type;
        barcode.field = QString::fromUtf8(c.field);
        barcode.text = QString::fromUtf8(c.text);
        // QR codes get a square, linear codes a wide, short strip.
        barcode.rect = c.type == BarcodeType::QrCode ? QRectF(5, 5, 30, 30) : QRectF(5, 5, 60, 12);
        // A 40-high page header whose only control is the barcode.
        t.pageHeader = {40, {barcode}};
        // Written and read again, as a template file carries it.
        const std::optional<ReportTemplate> stored = ReportTemplate::fromJson(t.toJson());
        ASSERT_TRUE(stored);
        ReportData data({QStringLiteral("单据编号"), QStringLiteral("客户名称")});
        data.addRow({QStringLiteral("XS0000123"), QStringLiteral("东莞市恒达建筑")});
        data.setParameter(QStringLiteral("本单总金额"), 1234.5);
        ImagePrintTarget target(300);
        ASSERT_TRUE(ReportRenderer(*stored, data).render(target));
        ASSERT_TRUE(target.finish());
        const QString png = dir.filePath(QStringLiteral("barcode.png"));
        ASSERT_TRUE(target.pages().value(0).save(png));

        QProcess zbar;
        // --raw makes zbarimg print only the decoded text, which is compared after trimming.
        zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("--raw"), png});
        ASSERT_TRUE(zbar.waitForFinished(60000)) << "zbarimg (zbar-tools, installed by scripts/setup) did not run";
        EXPECT_EQ(QString::fromUtf8(zbar.readAllStandardOutput()).trimmed(), QString::fromUtf8(c.expected));
    }
    // Text a symbology cannot carry prints nothing.
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Chinese text has no Code128 encoding; 6901234567891 carries a wrong EAN-13 check digit (the
    // valid form above ends in 2); an empty QR text is refused.
    EXPECT_FALSE(Barcode::draw(painter, QRectF(0, 0, 200, 100), BarcodeType::Code128, QStringLiteral("送货单"), Qt::black));
    EXPECT_FALSE(Barcode::draw(painter, QRectF(0, 0, 200, 100), BarcodeType::Ean13, QStringLiteral("6901234567891"), Qt::black));
    EXPECT_FALSE(Barcode::draw(painter, QRectF(0, 0, 200, 100), BarcodeType::QrCode, QString(), Qt::black));
    painter.end();
    // The centre stays white, so none of the refused draws left a mark.
    EXPECT_EQ(image.pixel(100, 50), QColor(Qt::white).rgb());
}

TEST(ReportRendererSelfCheck, TheSeededTemplatePaints)
{
    // selfCheck must return true.
    EXPECT_TRUE(ReportRenderer::selfCheck());
}
