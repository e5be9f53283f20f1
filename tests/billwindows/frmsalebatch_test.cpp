/*
 * Tests two list windows over the bills seeded by BillListWindowTest (A = 1, B = 2, C = 3).
 * TfrmSaleBatchUpdateStatus lists non-voided bills newest first and signs back the ticked ones.
 * TfrmSaleBatch lists them oldest first with a total row, and prints the ticked bills through a
 * fixed template or the print dialog. Printing goes to a PDF file whose text is compared line by
 * line. open<Window> must run first, because cell, column and tick use the grid and model it
 * stores.
 */
#include "billlistwindows.h"
#include "billmgmt/frmsalebatch.h"
#include "ui/textgridmodel.h"
#include "ui/textgridview.h"
#include "printing/frmbillprintselect.h"
#include "printing/frmprintpreview.h"
#include "printing/paperprinter.h"
#include "testkit/answermodal.h"
#include "testkit/pdftext.h"

#include <QComboBox>
#include <QToolButton>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QScopeGuard>

// Bills A and B as the A4 form prints them: a zero quantity, price or amount stays blank.
const QStringList kLinesOfA = {"1 螺丝 M6 个 10 1.50 15.00", "2 螺母", "3 垫片 M6 2 3.00 6.00"};
// 1000 shows as 1,000.00 because of the 金额精度 "#,##0.00" set in SetUp.
const QStringList kLinesOfB = {"1 螺丝 M8 个 4 2.00 8.00", "2 钢管 DN25 根 1 1,000.00 1,000.00"};

class SaleBatchTest : public BillListWindowTest
{
protected:
    // Replacing window destroys any earlier one. The grid and model pointers are taken from the
    // new window.
    template<typename Window>
    Window *open()
    {
        auto *w = new Window(*session);
        window.reset(w);
        w->resize(1000, 420);
        w->show();
        grid = w->template findChild<TextGridView *>("advgrid");
        model = grid->gridModel();
        return w;
    }
    // The window is built on *session, so it must go before the base TearDown resets the session.
    void TearDown() override
    {
        window.reset();
        BillListWindowTest::TearDown();
    }
    // Reads the model's table, which excludes the total row that the model shows after the bills.
    QString cell(int row, const char *field) { return model->table()->cell(row, field); }
    QStringList column(const char *field)
    {
        QStringList out;
        for (int r = 0; r < model->table()->rowCount(); ++r)
            out.append(cell(r, field));
        return out;
    }
    // The assertion returns only from this helper. Setting the check state through the model ticks
    // the row as a click would.
    void tick(int row)
    {
        const QModelIndex box = model->index(row, model->table()->columnOf("FSelect"));
        ASSERT_TRUE(model->flags(box) & Qt::ItemIsUserCheckable);
        model->setData(box, Qt::Checked, Qt::CheckStateRole);
    }
    void click(const char *name) { window->findChild<QToolButton *>(name)->click(); }

    std::unique_ptr<QWidget> window;
    TextGridView *grid = nullptr;
    TextGridModel *model = nullptr;
};
VORDEX_INSTANTIATE_BACKENDS(SaleBatchTest);

TEST_P(SaleBatchTest, SignBackTicksEveryChosenBillWhateverItsStatus)
{
    // D (FInterID 4) is voided and must not be listed.
    bill("XS-D", "丁公司", {{"螺丝", "M6", "个", "1", "1"}}, "已作废", QDate::currentDate(), "系统管理员");
    open<TfrmSaleBatchUpdateStatus>();
    // Newest first, voided bills never; sums per bill; numbers shown even when 0.
    EXPECT_EQ(column("FBillNo"), QStringList({"XS-C", "XS-B", "XS-A"}));
    // B sums to 4 × 2 + 1 × 1000 = 1008.
    EXPECT_EQ(cell(1, "FAmount"), "1,008.00");
    // Row 2 is A (未打印) and row 1 is B (已打印). Their colours come from the parameters set in SetUp.
    EXPECT_EQ(model->data(model->index(2, 0), Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    EXPECT_EQ(model->data(model->index(1, 0), Qt::BackgroundRole).value<QColor>(), QColor(0xC8, 0xF0, 0xC8));
    EXPECT_TRUE(grid->isColumnHidden(model->table()->columnOf("FInterID")));
    EXPECT_TRUE(grid->isColumnHidden(model->table()->columnOf("FUnit")));

    // Nothing ticked: the list is searched again, nothing changes.
    click("sbbatchqianhui");
    EXPECT_EQ(status(1), "未打印");

    // Row 0 is C and row 2 is A in this newest-first list. Both become 已签回, B stays 已打印, and the
    // list is searched again, which clears the ticks.
    tick(0);  // C, already signed back
    tick(2);  // A, never printed
    click("sbbatchqianhui");
    EXPECT_TRUE(Msg::takeShown().isEmpty());
    EXPECT_EQ(status(1), "已签回");
    EXPECT_EQ(status(2), "已打印");
    EXPECT_EQ(status(3), "已签回");
    EXPECT_EQ(column("FBillStatus"), QStringList({"已签回", "已打印", "已签回"}));
    EXPECT_EQ(column("FSelect"), QStringList({"0", "0", "0"}));

    // 全选 ticks every bill.
    click("sballyes");
    // The FInterIDs come in list order, newest first.
    EXPECT_EQ(qobject_cast<TfrmSaleBatchUpdateStatus *>(window.get())->tickedIds(), QStringList({"3", "2", "1"}));
    click("sballno");
    EXPECT_TRUE(qobject_cast<TfrmSaleBatchUpdateStatus *>(window.get())->tickedIds().isEmpty());

    // Two words: only bills with a line holding both.
    window->findChild<QComboBox *>("edsearchcontent")->setEditText("螺丝  乙公司");
    click("sbsearch");
    EXPECT_EQ(column("FBillNo"), QStringList({"XS-B"}));
    SaveShot(window.get(), "batch-sign-back");
}

TEST_P(SaleBatchTest, BatchPrintListsOldestFirstAndNeedsATick)
{
    auto *w = open<TfrmSaleBatch>();
    EXPECT_EQ(column("FBillNo"), QStringList({"XS-A", "XS-B", "XS-C"}));
    // Row 3, past the three bills, is the total row.
    const QModelIndex caption = model->index(3, model->table()->columnOf("FBillStatus"));
    EXPECT_EQ(model->data(caption, Qt::DisplayRole).toString(), "合计");
    EXPECT_TRUE(model->data(caption, Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHCenter);  // centred, as its column
    const QModelIndex sum = model->index(3, model->table()->columnOf("FAmount"));
    EXPECT_TRUE(model->data(sum, Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);

    // The customer must match exactly.
    w->findChild<QComboBox *>("edcs")->setEditText("甲");
    click("sbsearch");
    EXPECT_EQ(column("FBillNo"), QStringList({""}));
    w->findChild<QComboBox *>("edcs")->setEditText("甲公司");
    click("sbsearch");
    EXPECT_EQ(column("FBillNo"), QStringList({"XS-A"}));

    // No bill is ticked.
    click("sbbatchprint");
    ASSERT_EQ(Msg::shown().size(), 1);
    EXPECT_EQ(Msg::takeShown()[0].text, "您还没有选择批量打印的单据！");

    // A fixed template that is not stored: the warning, nothing marked, nothing logged.
    session->params.update(db(), "使用指定打印模板打印送货单", "没有这个模板");
    tick(0);
    click("sbbatchprint");
    ASSERT_EQ(Msg::shown().size(), 1);
    EXPECT_EQ(Msg::takeShown()[0].text, "打印模板不存在，请检查！如果此情况还存在，请到参数设置中取消指定送货单打印模板。");
    // A stays 未打印, and no 打印 row is logged.
    EXPECT_EQ(status(1), "未打印");
    EXPECT_EQ(SelectValue(db(), "piOperation", "count(*)", Where("FFunction=?", {"打印"})), "0");
    SaveShot(window.get(), "batch-print");
}

TEST_P(SaleBatchTest, WithoutAFixedTemplateTheTickedBillsPrintThroughTheDialog)
{
    const QString paper = folder().appFolder() + "paper.pdf";
    PaperPrinter::redirectToFile(paper);
    // The redirect stops even when an assertion ends the test early.
    const auto stop = qScopeGuard([] { PaperPrinter::stopRedirect(); });
    open<TfrmSaleBatch>();
    tick(0);
    tick(1);
    AnswerModal<Tfrmbillprintselect>([](Tfrmbillprintselect *dialog) {
        // l_IDs carries the ticked FInterIDs, separated by commas, in list order.
        EXPECT_EQ(dialog->l_IDs, "1,2");
        dialog->findChild<QPushButton *>("btnyes")->click();
    });
    click("sbbatchprint");
    EXPECT_EQ(Msg::takeShown().size(), 0);
    EXPECT_EQ(status(1), "已打印");
    EXPECT_EQ(status(2), "已打印");
    EXPECT_EQ(status(3), "已签回");
    const QStringList pages = PdfPages(paper);
    // One page per printed bill.
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(Squeezed(pages[0]).contains("XS-A"));
    EXPECT_EQ(NumberedLines(pages[0]), kLinesOfA);
    EXPECT_TRUE(Squeezed(pages[1]).contains("XS-B"));
    EXPECT_EQ(NumberedLines(pages[1]), kLinesOfB);
}

TEST_P(SaleBatchTest, AFixedTemplatePrintsTheTickedBillsInListOrderAndMarksThem)
{
    const QString paper = folder().appFolder() + "paper.pdf";
    PaperPrinter::redirectToFile(paper);
    const auto stop = qScopeGuard([] { PaperPrinter::stopRedirect(); });
    session->params.update(db(), "使用指定打印模板打印送货单", "送货单(A4)");
    open<TfrmSaleBatch>();
    // All three are ticked, including C, which is already signed back.
    click("sballyes");
    click("sbbatchprint");
    EXPECT_TRUE(Msg::takeShown().isEmpty());
    EXPECT_EQ(status(1), "已打印");
    EXPECT_EQ(status(2), "已打印");
    EXPECT_EQ(status(3), "已签回");  // printed, but a signed-back bill keeps its status
    EXPECT_EQ(SelectValue(db(), "cqsalebill", "fdayin", Where("FInterID=? and FEntryID=1", {1})), "系统管理员");
    // fdayin stays empty for C because its status is not changed.
    EXPECT_TRUE(SelectValue(db(), "cqsalebill", "fdayin", Where("FInterID=? and FEntryID=1", {3})).isEmpty());
    EXPECT_EQ(column("FSelect"), QStringList({"0", "0", "0"}));  // searched again
    EXPECT_EQ(column("FBillStatus"), QStringList({"已打印", "已打印", "已签回"}));
    // Oldest first, as listed.
    const QStringList pages = PdfPages(paper);
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(Squeezed(pages[0]).contains("XS-A"));
    EXPECT_EQ(NumberedLines(pages[0]), kLinesOfA);
    EXPECT_TRUE(Squeezed(pages[1]).contains("XS-B"));
    EXPECT_EQ(NumberedLines(pages[1]), kLinesOfB);
    EXPECT_TRUE(Squeezed(pages[2]).contains("XS-C"));
    EXPECT_EQ(NumberedLines(pages[2]), QStringList({"1 螺丝 M6 个 5 1.00 5.00"}));
}
