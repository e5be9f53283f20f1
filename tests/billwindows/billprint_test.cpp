#include "salebillwindow.h"

#include "printing/frmbillprintselect.h"
#include "printing/frmprintpreview.h"
#include "printing/paperprinter.h"
#include "testkit/answermodal.h"
#include "testkit/pdftext.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>

// 预览F7 and 打印F8 of the bill editor, printing on "paper" that is a PDF file.
class BillPrintWindowTest : public SaleBillWindowTest
{
protected:
    void SetUp() override
    {
        SaleBillWindowTest::SetUp();
        if (IsSkipped())
            return;
        paper = folder().appFolder() + "paper.pdf";
        PaperPrinter::redirectToFile(paper);
    }
    void TearDown() override
    {
        PaperPrinter::stopRedirect();
        SaleBillWindowTest::TearDown();
    }
    int printLogRows() { return SelectValue(db(), "piOperation", "count(*)", Where("FFunction=?", {"打印"})).toInt(); }

    QString paper;
};
VORDEX_INSTANTIATE_BACKENDS(BillPrintWindowTest);

TEST_P(BillPrintWindowTest, TheFixedTemplatePrintsWithoutADialogAndMarksTheBill)
{
    session->params.setValue("使用指定打印模板打印送货单", "送货单(241×93三等分)");
    const QString id = saveBill("深圳宏达五金", {{"不锈钢螺丝", "M6", "个", "100", "0.5"}, {"样品", "", "", "2", "0"}});
    open(id);
    key(Qt::Key_F8);
    EXPECT_EQ(shownTexts(), QStringList());
    const QStringList pages = PdfPages(paper);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(Squeezed(pages[0]).contains("深圳宏达五金"));
    EXPECT_EQ(NumberedLines(pages[0]), QStringList({"1 不锈钢螺丝 M6 个 100 0.50 50.00", "2 样品 2"}));
    EXPECT_EQ(text("lBillStatus"), "已打印");
    EXPECT_EQ(text("eddayin"), "系统管理员");
    EXPECT_FALSE(text("ldayintime").isEmpty());
    EXPECT_EQ(stored("FBillStatus", id.toInt()), "已打印");
    EXPECT_EQ(printLogRows(), 1);

    // A preview shows the pages and marks nothing; it is logged all the same.
    QFile::remove(paper);
    db().exec("update cqsalebill set FBillStatus=?, fdayin=? where FInterID=?", {"未打印", "", id.toInt()});
    AnswerModal<TfrmPrintPreview>([](TfrmPrintPreview *preview) {
        EXPECT_EQ(preview->findChild<QLabel *>("lpage")->text(), "第 1 页 / 共 1 页");
        preview->reject();
    });
    key(Qt::Key_F7);
    EXPECT_FALSE(QFile::exists(paper));
    EXPECT_EQ(stored("FBillStatus", id.toInt()), "未打印");
    EXPECT_EQ(printLogRows(), 2);

    // A fixed template that is not in the store.
    session->params.setValue("使用指定打印模板打印送货单", "已删除的模板");
    click("sbprintbill");
    EXPECT_EQ(shownTexts(), QStringList{"打印模板不存在，请检查！如果此情况还存在，请到参数设置中取消指定送货单打印模板。"});
    EXPECT_EQ(printLogRows(), 2);  // nothing was printed: no log row
}

TEST_P(BillPrintWindowTest, WithoutAFixedTemplateThePrintDialogOpensForTheBill)
{
    const QString id = saveBill("广州明珠贸易", {{"角钢", "", "", "3", "12"}});
    open(id);
    AnswerModal<Tfrmbillprintselect>([](Tfrmbillprintselect *dialog) {
        EXPECT_EQ(dialog->l_IfPreview, 0);
        dialog->findChild<QCheckBox *>("cbshowdialog")->setChecked(false);
        dialog->findChild<QPushButton *>("btnyes")->click();
    });
    click("sbprintbill");
    const QStringList pages = PdfPages(paper);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(Squeezed(pages[0]).contains("广州明珠贸易"));
    EXPECT_EQ(NumberedLines(pages[0]), QStringList({"1 角钢 米 3 12.00 36.00"}));  // the unit filled from the catalogue
    EXPECT_EQ(text("lBillStatus"), "已打印");

    // A new bill is saved before it prints; a clerk without the print grant is refused.
    click("spnewbill");
    click("sbprintbill");
    EXPECT_EQ(shownTexts(), QStringList{"单据保存后才能进行打印操作，请先保存单据!"});
    window.reset();
    loginClerk({110210});
    open(id);
    key(Qt::Key_F7);
    EXPECT_EQ(shownTexts(), QStringList{"您没有权限进行此操作！请咨询系统管理员。"});
}
