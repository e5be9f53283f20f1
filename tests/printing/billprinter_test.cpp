/*
 * Checks BillPrinter against each database backend the fixture is instantiated for. The fixture
 * saves bills the way the editor does, prints them through a PDF target or through a QPrinter that
 * writes a PDF, and reads back the print status fields of the bill's rows. The tests read the
 * PDFs' text to check previous-bill totals, price options, paging, which bills get marked printed,
 * the error message for each caller, the designer's field list, template parameters and the
 * default template. PrintChoices storage and customer statements printed through PrintReport are
 * checked here as well.
 */
#include "printingfixture.h"
#include "core/queryhelpers.h"
#include "core/settings.h"
#include "core/systemparameters.h"
#include "printing/billprinter.h"
#include "reports/customerstatement.h"
#include "printing/pdfprinttarget.h"
#include "printing/printchoices.h"
#include "printing/printerprinttarget.h"
#include "printing/reportdata.h"
#include "printing/templatestore.h"

#include <QDir>
#include <QPrinter>

// PrintingTest provides db(), params and folder(); each test gets the fresh database of one
// backend.
class BillPrinterTest : public PrintingTest
{
protected:
    // A bill as the editor saves it (numbered 0000001, 0000002 … in order); returns its FInterID.
    QString addBill(const QString &customer, const QList<ClerkLine> &lines, const QString &status = {},
                    const QString &date = QStringLiteral("2026-12-10"))
    {
        // The status is passed on as given; an empty id from SaveClerkBill is reported with the
        // customer's name, so a failed save is visible at once.
        ClerkBill bill{customer, lines, date};
        bill.status = status;
        const QString id = SaveClerkBill(db(), params, bill);
        EXPECT_FALSE(id.isEmpty()) << customer.toStdString();
        return id;
    }

    QString pdfPath(const QString &name) { return folder().appFolder() + name; }

    // Prints one bill into file with the given price option. A new BillPrinter is built for each
    // call, so no state carries from one print to the next.
    PrintOutcome printToPdf(const QString &templateName, const QString &id, const QString &file, int option = 0)
    {
        PdfPrintTarget target(file);
        PrintJob job;
        job.templateName = templateName;
        job.interIds = {id};
        job.priceOption = option;
        return BillPrinter(db(), params, folder().appFolder()).PrintBill(job, target);
    }

    // A print on a printer whose output is a PDF file: the same path as paper.
    PrintOutcome printOnPrinter(const QStringList &ids, PrintCaller caller = PrintCaller::Dialog, int option = 0)
    {
        // A QPrinter writing PDF runs the paper path without a real printer; every call overwrites
        // the same printer.pdf.
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfPath(QStringLiteral("printer.pdf")));
        PrinterPrintTarget target(printer);
        PrintJob job;
        job.templateName = QStringLiteral("送货单(A4)");
        job.interIds = ids;
        job.caller = caller;
        job.priceOption = option;
        return BillPrinter(db(), params, folder().appFolder()).PrintBill(job, target);
    }

    // One string per detail row of the bill, in FEntryID order, as "status|fdayin|fdayintime";
    // empty fields read as nothing, so an untouched bill of one line gives "未打印||".
    QStringList printFields(int id)
    {
        QSqlQuery q = db().exec("select FBillStatus, fdayin, fdayintime from cqsalebill where FInterID=? order by FEntryID", {id});
        QStringList out;
        while (q.next())
            out << q.value(0).toString() + "|" + q.value(1).toString() + "|" + q.value(2).toString();
        return out;
    }

    // Inserts a template row with FGongneng 103 only when the name is new, then writes the
    // content, so a second call with the same name replaces the content instead of adding a row.
    void setTemplate(const QString &name, const ReportTemplate &t)
    {
        if (SelectValue(db(), "cq_doc_template", "FItemID", Where("FName=?", {name})).isEmpty())
            InsertRow(db(), "cq_doc_template", {{"FName", name}, {"FGongneng", 103}, {"FDefault", 0}});
        db().exec("update cq_doc_template set FContent=? where FName=?", {t.toJson(), name});
    }
};
VORDEX_INSTANTIATE_BACKENDS(BillPrinterTest);

TEST_P(BillPrinterTest, PreviousTotalIsTheSameCustomersBillWithTheHighestLowerId)
{
    // Bill 1 totals 10 × 2.5 = 25; bill 3 totals 4 × 1.25 + 2 × 0.5 + 1 × 0 = 6; bill 4 totals 3 ×
    // 3 = 9.
    addBill("恒达建筑", {{"螺栓", "M8", "个", "10", "2.5"}}, "未打印", "2026-12-20");
    addBill("宏发五金", {{"螺栓", "M8", "个", "1", "999"}});
    addBill("恒达建筑", {{"垫片", "M8", "个", "4", "1.25"}, {"螺母", "", "", "2", "0.5"}, {"样品", "", "", "1", "0"}}, "已作废", "2026-12-01");
    addBill("恒达建筑", {{"螺栓", "M8", "个", "3", "3"}});
    BillPrinter printer(db(), params, folder().appFolder());

    EXPECT_EQ(printer.headerTotals("1").previousBill, 0);  // the customer's first bill
    EXPECT_DOUBLE_EQ(printer.headerTotals("1").thisBill, 25);
    // Bill 3 is dated before bill 1 but has the higher ID: it is the previous one of 4,
    // whatever its date or status; the other customer's bill 2 never is.
    EXPECT_DOUBLE_EQ(printer.headerTotals("3").previousBill, 25);
    // Bill 4's previous bill is bill 3, giving 6, not bill 1's 25, although bill 1 carries the
    // later date.
    EXPECT_DOUBLE_EQ(printer.headerTotals("4").previousBill, 6);
    EXPECT_DOUBLE_EQ(printer.headerTotals("4").thisBill, 9);
}

TEST_P(BillPrinterTest, PdfShowsCustomerNumberAmountsAndCapitals)
{
    addBill("前一单客户", {{"旧货", "", "", "1", "1"}});
    // This bill, number 2, totals 2 × 10.25 = 20.50; the next bill of the same customer prints it
    // as its 上单金额, while bill 1 of another customer is skipped.
    addBill("东莞市恒达建筑工程有限公司", {{"旧货", "", "", "2", "10.25"}});
    const QString id = addBill("东莞市恒达建筑工程有限公司", {{"不锈钢六角螺栓", "M8", "个", "120", "0.85"},
                                                           {"铜球阀", "", "个", "3", "36.5"},
                                                           {"人字梯", "1.5米", "把", "1", "168"},
                                                           {"样品垫片", "M8", "个", "5", "0"}});
    // The company name is changed after the bills are saved; the PDF must show the new one, so it
    // is read at print time.
    db().exec("update cqcompanyinfo set FCName=? where FItemID=1", {"岚舟五金机电"});
    const QString pdf = pdfPath("bill.pdf");
    const PrintOutcome outcome = printToPdf("送货单(A4)", id, pdf);
    ASSERT_TRUE(outcome.done) << outcome.message.toStdString();
    EXPECT_TRUE(outcome.marked.isEmpty());  // a PDF is not paper

    const QStringList pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(outcome.pages, 1);
    // The lines in the grid's order, the zero price and amount left blank, no empty line.
    EXPECT_EQ(NumberedLines(pages[0]), QStringList({"1 不锈钢六角螺栓 M8 个 120 0.85 102.00", "2 铜球阀 个 3 36.50 109.50",
                                                     "3 人字梯 1.5米 把 1 168.00 168.00", "4 样品垫片 M8 个 5"}));
    const QString text = Squeezed(pages[0]);
    EXPECT_TRUE(text.contains("东莞市恒达建筑工程有限公司"));
    EXPECT_TRUE(text.contains("岚舟五金机电"));
    EXPECT_TRUE(text.contains("No.0000003"));
    // 120 × 0.85 + 3 × 36.5 + 1 × 168 + 5 × 0 = 102 + 109.5 + 168 + 0 = 379.50, whose capitals are
    // 叁佰柒拾玖元伍角整.
    EXPECT_TRUE(text.contains("¥379.50"));
    EXPECT_TRUE(text.contains("叁佰柒拾玖元伍角整"));
    EXPECT_TRUE(text.contains("上单金额：¥20.50"));
    // Writing a PDF leaves all four rows unmarked, status and both print fields.
    EXPECT_EQ(printFields(id.toInt()), QStringList(4, "未打印||"));
}

TEST_P(BillPrinterTest, PriceOptionsLeaveOutPricesAndAmounts)
{
    const QString id = addBill("恒达建筑", {{"铜球阀", "", "个", "3", "36.5"}, {"垫片", "M8", "个", "2", "0"}});
    const struct
    {
        int option;
        QStringList lines;
        bool amount;
    } cases[] = {
        {0, {"1 铜球阀 个 3 36.50 109.50", "2 垫片 M8 个 2"}, true},
        {1, {"1 铜球阀 个 3 109.50", "2 垫片 M8 个 2"}, true},
        {2, {"1 铜球阀 个 3", "2 垫片 M8 个 2"}, false},
        {3, {}, false},
    };
    for (const auto &c : cases) {
        const QString pdf = pdfPath(QStringLiteral("option%1.pdf").arg(c.option));
        ASSERT_TRUE(printToPdf("送货单(A4)", id, pdf, c.option).done) << c.option;
        const QStringList pages = PdfPages(pdf);
        ASSERT_EQ(pages.size(), 1) << c.option;
        EXPECT_EQ(NumberedLines(pages[0]), c.lines) << c.option;
        const QString text = Squeezed(pages[0]);
        // Without amounts (and on a blank form) the capitals stay blank too, never 零元.
        EXPECT_EQ(text.contains("合计金额（大写）：壹佰零玖元伍角整"), c.amount) << c.option;
        EXPECT_FALSE(text.contains("零元")) << c.option;
    }
}

TEST_P(BillPrinterTest, SixtyLinesSpreadOverPagesWithRepeatedHeaders)
{
    QList<ClerkLine> lines;
    for (int i = 1; i <= 60; ++i)
        lines.append({QStringLiteral("产品%1号").arg(i), "M8", "个", "1", "1"});
    // A bill of another customer comes first, so this bill is numbered 0000002, which every page
    // must repeat.
    addBill("前一单客户", {{"旧货", "", "", "1", "1"}});
    const QString id = addBill("恒达建筑", lines);
    const QString pdf = pdfPath("sixty.pdf");
    const PrintOutcome outcome = printToPdf("送货单(241×140二等分)", id, pdf);
    ASSERT_TRUE(outcome.done) << outcome.message.toStdString();

    // Nine lines a page: seven pages, the last with six lines.
    const QStringList pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 7);
    EXPECT_EQ(outcome.pages, 7);
    for (int p = 0; p < pages.size(); ++p) {
        const QString page = Squeezed(pages[p]);
        EXPECT_TRUE(page.contains("恒达建筑")) << p;
        EXPECT_TRUE(page.contains("产品名称")) << p;
        EXPECT_TRUE(page.contains("0000002")) << p;
        EXPECT_TRUE(page.contains(QStringLiteral("第%1页/共7页").arg(p + 1))) << p;
        // The page's own lines in order, and no other.
        QStringList expected;
        for (int i = p * 9 + 1; i <= qMin(60, p * 9 + 9); ++i)
            expected.append(QStringLiteral("%1 产品%1号 M8 个 1 1.00 1.00").arg(i));
        EXPECT_EQ(NumberedLines(pages[p]), expected) << "page " << p;
    }
    EXPECT_TRUE(Squeezed(pages.last()).contains("合计"));
    // Sixty lines of 1 × 1.00 make 60.00, whose capitals appear on the last page only.
    EXPECT_FALSE(Squeezed(pages.first()).contains("陆拾元整"));
    EXPECT_TRUE(Squeezed(pages.last()).contains("陆拾元整"));
}

TEST_P(BillPrinterTest, PrintingMarksOnlyUnprintedAndPrintedBills)
{
    addBill("甲", {{"螺栓", "M8", "个", "1", "1"}, {"垫片", "", "", "2", "0"}}, "未打印");
    addBill("甲", {{"螺栓", "M8", "个", "1", "1"}}, "已签回");
    addBill("甲", {{"螺栓", "M8", "个", "1", "1"}}, "已作废");
    // Bills 2 and 3 get an earlier printer and time, so the test can prove that printing leaves
    // them untouched.
    db().exec("update cqsalebill set fdayin=?, fdayintime=? where FInterID in (2, 3)", {"李四", "2026-01-01 08:00:00"});
    const QStringList signedBefore = printFields(2);
    const QStringList voidBefore = printFields(3);

    const PrintOutcome outcome = printOnPrinter({"1", "2", "3"}, PrintCaller::Batch);
    ASSERT_TRUE(outcome.done) << outcome.message.toStdString();
    // Of the three bills printed in a batch only the unprinted bill 1 is marked; the signed-back
    // and the voided bills keep their status and fields.
    EXPECT_EQ(outcome.marked, QStringList{"1"});
    // Both rows of bill 1 must be marked, with the current user and a non-empty time.
    for (const QString &line : printFields(1)) {
        EXPECT_EQ(line.section('|', 0, 1), "已打印|系统管理员");
        EXPECT_FALSE(line.section('|', 2).isEmpty());
    }
    EXPECT_EQ(printFields(2), signedBefore);
    EXPECT_EQ(printFields(3), voidBefore);
}

TEST_P(BillPrinterTest, ABlankFormMarksNoBillPrinted)
{
    addBill("甲", {{"螺栓", "M8", "个", "1", "1"}});
    addBill("乙", {{"垫片", "", "", "2", "1"}});
    // Option 3 prints an empty form, one page for each bill, and marks neither bill.
    const PrintOutcome blank = printOnPrinter({"1", "2"}, PrintCaller::Dialog, 3);
    ASSERT_TRUE(blank.done) << blank.message.toStdString();
    EXPECT_EQ(blank.pages, 2);
    EXPECT_EQ(blank.marked, QStringList());
    EXPECT_EQ(printFields(1), QStringList{"未打印||"});
    EXPECT_EQ(printFields(2), QStringList{"未打印||"});

    // The same two bills printed with option 1 are both marked.
    const PrintOutcome withPrices = printOnPrinter({"1", "2"}, PrintCaller::Dialog, 1);
    ASSERT_TRUE(withPrices.done) << withPrices.message.toStdString();
    EXPECT_EQ(withPrices.marked, QStringList({"1", "2"}));
}

TEST_P(BillPrinterTest, PrintedTwiceKeepsPrintedWithNewerFields)
{
    addBill("甲", {{"螺栓", "M8", "个", "1", "1"}}, "已打印");
    db().exec("update cqsalebill set fdayin=?, fdayintime=? where FInterID=1", {"李四", "2020-01-01 08:00:00"});
    ASSERT_TRUE(printOnPrinter({"1"}).done);
    const QStringList fields = printFields(1).value(0).split('|');
    EXPECT_EQ(fields.value(0), "已打印");
    EXPECT_EQ(fields.value(1), "系统管理员");
    // The times are compared as text, which in the yyyy-MM-dd hh:mm:ss form orders the same way as
    // the times themselves.
    EXPECT_GT(fields.value(2), "2020-01-01 08:00:00");
}

TEST_P(BillPrinterTest, AMissingPrinterIsReportedAndNothingIsMarked)
{
    addBill("甲", {{"螺栓", "M8", "个", "1", "1"}});
    QPrinter printer;
    // Printing to a printer name that does not exist must fail with a message mentioning printing,
    // and must leave the bill unprinted.
    printer.setPrinterName("不存在的打印机");
    PrinterPrintTarget target(printer);
    PrintJob job;
    job.templateName = "送货单(A4)";
    job.interIds = {"1"};
    const PrintOutcome outcome = BillPrinter(db(), params, folder().appFolder()).PrintBill(job, target);
    EXPECT_FALSE(outcome.done);
    EXPECT_TRUE(outcome.message.contains("打印")) << outcome.message.toStdString();
    EXPECT_EQ(printFields(1).value(0).section('|', 0, 0), "未打印");
}

TEST_P(BillPrinterTest, MissingTemplateMessagesDependOnTheCaller)
{
    addBill("甲", {{"螺栓", "M8", "个", "1", "1"}});
    // This row names a template with no content, unlike 从未有过的模板, which has no row at all.
    InsertRow(db(), "cq_doc_template", {{"FName", "没有文件的模板"}, {"FGongneng", 103}, {"FDefault", 0}});
    const struct
    {
        PrintCaller caller;
        const char *name;
        const char *message;
    } cases[] = {
        {PrintCaller::Dialog, "没有文件的模板", "打印模板不存在，请重新下载此打印模板！"},
        {PrintCaller::Dialog, "从未有过的模板", "打印模板不存在，请重新下载此打印模板！"},
        {PrintCaller::Editor, "从未有过的模板", "打印模板不存在，请检查！如果此情况还存在，请到参数设置中取消指定送货单打印模板。"},
        {PrintCaller::Batch, "没有文件的模板", "打印模板不存在，请检查！如果此情况还存在，请到参数设置中取消指定送货单打印模板。"},
        {PrintCaller::Dialog, "", "请选择一个打印模板！"},
    };
    for (const auto &c : cases) {
        const QString pdf = pdfPath("missing.pdf");
        PdfPrintTarget target(pdf);
        PrintJob job;
        job.templateName = c.name;
        job.interIds = {"1"};
        job.caller = c.caller;
        const PrintOutcome outcome = BillPrinter(db(), params, folder().appFolder()).PrintBill(job, target);
        EXPECT_FALSE(outcome.done) << c.name;
        EXPECT_EQ(outcome.message, c.message) << c.name;
        // No PDF may exist after any case, so the template must be checked before the target
        // writes anything; the same path serves every case.
        EXPECT_FALSE(QFile::exists(pdf)) << c.name;
    }
}

TEST_P(BillPrinterTest, FieldsOfferedToTheDesignerArePrintParametersAndViewColumns)
{
    // A print parameter comes right after 空白内容 at the head of the list.
    InsertRow(db(), "cqprintpara", {{"FItemID", 1}, {"FName", "抬头"}, {"FValue", "岚舟"}, {"FHide", 0}, {"FIndex", 1}});
    const QStringList fields = BillPrinter(db(), params, folder().appFolder()).fieldNames();
    EXPECT_EQ(fields.mid(0, 2), (QStringList{"空白内容", "抬头"}));
    for (const char *column : {"单据编号", "客户名称", "金额", "公司名称"})
        EXPECT_TRUE(fields.contains(column)) << column;
    // Every offered field can be selected from the print view or is a print parameter.
    for (const QString &f : fields.mid(2))
        EXPECT_NO_THROW(db().exec(QStringLiteral("select \"%1\" from pntSaleBill where 1=0").arg(f))) << f.toStdString();
}

TEST_P(BillPrinterTest, ParametersAreSetOnlyWhenDeclaredAndTemplatesWithoutGridPrint)
{
    addBill("甲", {{"螺栓", "", "", "2", "5"}});
    BillPrinter printer(db(), params, folder().appFolder());
    ReportTemplate bare = *ReportTemplate::fromJson(SeededTemplate("delivery-a4.json"));
    // declared keeps the seeded parameters; bare has them and the detail footer cleared.
    ReportTemplate declared = bare;
    bare.parameters.clear();
    bare.detailFooter.controls.clear();
    EXPECT_FALSE(printer.billData(bare, "1", 0).hasParameter("本单总金额"));
    EXPECT_FALSE(printer.billData(bare, "1", 0).hasParameter("上单总金额"));
    // The seeded template declares the bill's own total, 2 × 5 = 10, and the previous total, which
    // is set even when it is zero.
    EXPECT_DOUBLE_EQ(printer.billData(declared, "1", 0).parameter("本单总金额"), 10);
    EXPECT_TRUE(printer.billData(declared, "1", 0).hasParameter("上单总金额"));

    setTemplate("无参数", bare);
    ASSERT_TRUE(printToPdf("无参数", "1", pdfPath("bare.pdf")).done);
    // Without declared parameters the template still prints its detail lines.
    EXPECT_TRUE(Squeezed(PdfPages(pdfPath("bare.pdf")).join("")).contains("螺栓"));

    ReportTemplate noGrid;
    ReportControl title;
    title.text = "送货单 {客户名称}";
    title.rect = QRectF(0, 0, 100, 10);
    noGrid.pageHeader = {20, {title}};
    setTemplate("无明细", noGrid);
    const PrintOutcome outcome = printToPdf("无明细", "1", pdfPath("nogrid.pdf"));
    ASSERT_TRUE(outcome.done) << outcome.message.toStdString();
    EXPECT_EQ(outcome.pages, 1);
    // No grid, no query: the bill's fields stay empty.
    EXPECT_EQ(Squeezed(PdfPages(pdfPath("nogrid.pdf")).join("")), "送货单");
}

TEST_P(BillPrinterTest, PrintParametersArriveAsFieldsWhateverTheirText)
{
    addBill("甲", {{"螺栓", "M8", "个", "1", "1"}});
    // The value holds a quote, a semicolon and SQL text, and is hidden with FHide 1; it must still
    // be offered as a field and printed exactly as written.
    InsertRow(db(), "cqprintpara", {{"FItemID", 1}, {"FName", "抬头"}, {"FValue", "O'Brien's 五金; drop table cqsalebill --"}, {"FHide", 1}, {"FIndex", 1}});
    ReportTemplate t = *ReportTemplate::fromJson(SeededTemplate("delivery-a4.json"));
    ReportControl heading;
    heading.text = "【{抬头}】";
    heading.rect = QRectF(0, 0, 180, 8);
    t.reportHeader = {10, {heading}};
    setTemplate("抬头", t);
    ASSERT_TRUE(printToPdf("抬头", "1", pdfPath("para.pdf")).done);
    // The expected text goes through the same Squeezed as the page text, so spacing inside the
    // line does not matter.
    EXPECT_TRUE(Squeezed(PdfPages(pdfPath("para.pdf")).join("")).contains(Squeezed("【O'Brien's 五金; drop table cqsalebill --】")));
    // The single saved bill is still there after the print.
    EXPECT_EQ(CountRows(db(), "cqsalebill", "FInterID"), 1);
}

TEST_P(BillPrinterTest, DefaultTemplateFollowsTheParameterThenTheLastUsedThenTheFirst)
{
    BillPrinter printer(db(), params, folder().appFolder());
    // The first delivery-note template in the store, kind 103, is the fallback.
    const QString first = TemplateStore(db(), folder().appFolder()).list(103).value(0).name;
    EXPECT_EQ(printer.defaultTemplate(), first);
    WriteSetting(folder().appFolder(), Setting::PrintTemplateName, "送货单(241×93三等分)");
    EXPECT_EQ(printer.defaultTemplate(), "送货单(241×93三等分)");
    // A last-used name that matches no template falls back to the first one.
    WriteSetting(folder().appFolder(), Setting::PrintTemplateName, "已删除的模板");
    EXPECT_EQ(printer.defaultTemplate(), first);
    // The parameter wins over the last-used setting, and its surrounding spaces are trimmed before
    // use.
    params.setValue("使用指定打印模板打印送货单", " 送货单(241×140二等分) ");
    EXPECT_EQ(printer.defaultTemplate(), "送货单(241×140二等分)");
}

TEST(PrintChoicesTest, DefaultsWithoutAPrintSectionAndAfterAPrint)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    // With no print section stored, the choices default to closing after printing, showing the
    // dialog, option 0 and no template.
    const PrintChoices fresh = PrintChoices::read(folder);
    EXPECT_TRUE(fresh.autoClose);
    EXPECT_TRUE(fresh.showDialog);
    EXPECT_EQ(fresh.priceOption, 0);
    EXPECT_TRUE(fresh.templateName.isEmpty());

    // A price-option text that matches no known option reads as -1, which effectiveOption() turns
    // into 0.
    WriteSetting(folder, Setting::PrintOptionPrice, "只打印一半");
    const PrintChoices unmatched = PrintChoices::read(folder);
    EXPECT_EQ(unmatched.priceOption, -1);
    EXPECT_EQ(unmatched.effectiveOption(), 0);

    PrintChoices chosen;
    chosen.autoClose = false;
    chosen.priceOption = 2;
    chosen.templateName = " 送货单(A4) ";
    // Written with true, the trimmed template name and option 2 are stored; the option is stored
    // as its text, 不打印单价和金额.
    chosen.write(folder, true);
    const PrintChoices read = PrintChoices::read(folder);
    EXPECT_FALSE(read.autoClose);
    EXPECT_TRUE(read.showDialog);
    EXPECT_EQ(read.priceOption, 2);
    EXPECT_EQ(read.templateName, "送货单(A4)");
    EXPECT_EQ(ReadSetting(folder, Setting::PrintOptionPrice), "不打印单价和金额");

    // A statement print leaves the delivery-note choices alone.
    PrintChoices statement = read;
    statement.priceOption = 0;
    statement.templateName = "对账单(A4)";
    // Written with false, the stored delivery-note template name stays as it was.
    statement.write(folder, false);
    EXPECT_EQ(PrintChoices::read(folder).templateName, "送货单(A4)");
}

TEST_P(BillPrinterTest, APreviewOnAPrinterMarksNothing)
{
    addBill("甲", {{"螺栓", "M8", "个", "1", "1"}});
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath("preview.pdf"));
    // A preview target that prints to a printer still marks nothing, and the bill stays 未打印.
    PrinterPrintTarget preview(printer, false);
    PrintJob job;
    job.templateName = "送货单(A4)";
    job.interIds = {"1"};
    const PrintOutcome outcome = BillPrinter(db(), params, folder().appFolder()).PrintBill(job, preview);
    ASSERT_TRUE(outcome.done) << outcome.message.toStdString();
    EXPECT_TRUE(outcome.marked.isEmpty());
    EXPECT_EQ(printFields(1), QStringList{"未打印||"});
}

TEST_P(BillPrinterTest, StatementPrintsTheCallersRowsWithCompanyFieldsAndParameters)
{
    addBill("恒达建筑", {{"螺栓", "M8", "个", "10", "2.5"}, {"垫片", "", "", "4", "1.25"}});
    addBill("恒达建筑", {{"铜球阀", "DN15", "个", "2", "36"}});
    db().exec("update cqcompanyinfo set FCName=? where FItemID=1", {"岚舟五金机电"});
    InsertRow(db(), "cqprintpara", {{"FItemID", 1}, {"FName", "对账说明"}, {"FValue", "以本单为准"}, {"FHide", 0}, {"FIndex", 1}});
    // The range 2026-12-01 to 2026-12-31 takes in the default bill date, 2026-12-10, of both bills
    // of 恒达建筑.
    const ReportData rows = CustomerStatement(db(), params).printRows({{2026, 12, 1}, {2026, 12, 31}, "恒达建筑"});
    ReportTemplate statement = *TemplateStore(db(), folder().appFolder()).load("对账单(A4)");
    ReportControl note;
    note.text = "{对账说明}";
    note.rect = QRectF(0, 0, 100, 8);
    statement.reportFooter.controls.append(note);
    // The copy carrying the note is stored as template kind 1001 under a new name, so the seeded
    // 对账单(A4) stays unchanged.
    InsertRow(db(), "cq_doc_template", {{"FName", "对账单(说明)"}, {"FGongneng", 1001}, {"FDefault", 0}, {"FContent", statement.toJson()}});

    const QString pdf = pdfPath("statement.pdf");
    PdfPrintTarget target(pdf);
    const PrintOutcome outcome = BillPrinter(db(), params, folder().appFolder()).PrintReport("对账单(说明)", rows, target);
    ASSERT_TRUE(outcome.done) << outcome.message.toStdString();
    const QString text = Squeezed(PdfPages(pdf).join(""));
    // Bill 1 totals 10 × 2.5 + 4 × 1.25 = 30 and bill 2 totals 2 × 36 = 72, giving 102.00, whose
    // capitals are 壹佰零贰元整.
    for (const QString &part : {QString("岚舟五金机电"), QString("恒达建筑"), QString("2026-12-01至2026-12-31"), QString("0000002"),
                                QString("铜球阀"), QString("102.00"), QString("壹佰零贰元整"), QString("以本单为准")})
        EXPECT_TRUE(text.contains(part)) << part.toStdString() << " in " << text.toStdString();
    // Printing a statement marks none of its bills.
    EXPECT_EQ(printFields(1).value(0).section('|', 0, 0), "未打印");
}

// A delivery of 15.00 and a return of 3.00 print as 12.00 under the customer's own heading; the
// next customer starts a page of its own with its own totals.
TEST_P(BillPrinterTest, StatementPrintsReturnsNegativeAndEachCustomerOnItsOwnPages)
{
    addBill("甲公司", {{"螺丝", "M6", "个", "10", "1.5"}});
    addBill("乙公司", {{"垫片", "", "个", "5", "1"}});
    const QString back = addBill("甲公司", {{"螺丝", "M6", "个", "2", "1.5"}});
    // ftype 2 turns bill 3, 2 × 1.5 = 3.00, into a return, which the statement prints as -3.00.
    db().exec("update cqsalebill set ftype=2 where FInterID=?", {back.toLongLong()});
    // An empty customer takes in every customer in the range.
    const ReportData rows = CustomerStatement(db(), params).printRows({{2026, 12, 1}, {2026, 12, 31}, {}});

    const QString pdf = pdfPath("statement.pdf");
    PdfPrintTarget target(pdf);
    const PrintOutcome outcome = BillPrinter(db(), params, folder().appFolder()).PrintReport("对账单(A4)", rows, target);
    ASSERT_TRUE(outcome.done) << outcome.message.toStdString();
    const QStringList pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(outcome.pages, 2);
    const struct
    {
        QStringList shown;
        QString other;
    } expected[] = {
        {{"客户名称：乙公司", "垫片", "¥5.00", "伍元整", "第1页/共1页"}, "甲公司"},
        {{"客户名称：甲公司", "退货", "-3.00", "15.00", "¥12.00", "壹拾贰元整", "第1页/共1页"}, "乙公司"},
    };
    // 乙公司 prints on the first page and 甲公司 on the second; each page counts itself as page 1 of 1,
    // so page numbers start again for each customer.
    for (int p = 0; p < 2; ++p) {
        const QString page = Squeezed(pages[p]);
        for (const QString &text : expected[p].shown)
            EXPECT_TRUE(page.contains(text)) << text.toStdString() << " on page " << p + 1 << ":\n" << pages[p].toStdString();
        EXPECT_FALSE(page.contains(expected[p].other)) << pages[p].toStdString();
    }
}
