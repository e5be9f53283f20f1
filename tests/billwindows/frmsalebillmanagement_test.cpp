/*
 * Drives the sale bill list window through its grid against each database backend, checking rows,
 * colours, row labels, subtotals, searches, status commands, delete, sorting, export, printing and
 * the title bar look of a bill opened from it. Every test calls open first, which builds the
 * window on the shared session and caches the grid and its model for the helpers. The helpers
 * address grid cells by field name rather than by column index. Commands are fired by object name,
 * and message boxes and modal dialogs are answered in advance through the Msg and AnswerModal test
 * hooks.
 */
#include "billlistwindows.h"
#include "billmgmt/frmsalebillmanagement.h"
#include "bills/frmsalebill.h"
#include "spreadsheet/spreadsheetreader.h"
#include "ui/datequickmenu.h"
#include "ui/textgridmodel.h"
#include "ui/textgridview.h"
#include "printing/frmbillprintselect.h"
#include "printing/frmprintpreview.h"
#include "printing/paperprinter.h"
#include "testkit/answermodal.h"
#include "testkit/pdftext.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QFile>
#include <QPushButton>
#include <QScopeGuard>

class SaleBillManagementTest : public BillListWindowTest
{
protected:
    void open()
    {
        // Must run before any helper below is used, since grid and model stay null until the
        // window exists.
        window = std::make_unique<Tfrmsalebillmanagement>(*session);
        window->resize(1100, 500);
        window->show();
        grid = window->findChild<TextGridView *>("advgrid");
        model = grid->gridModel();
    }
    void TearDown() override
    {
        // The window is destroyed before the base class teardown runs, so it never outlives what
        // that teardown releases.
        window.reset();
        BillListWindowTest::TearDown();
    }
    // Looks the column up by field name through columnOf, so the tests keep working if the grid's
    // column order changes.
    QString cell(int row, const char *field) { return model->data(model->index(row, grid->columnOf(field)), Qt::DisplayRole).toString(); }
    // Row colour is read as the background role of the fcs column only.
    QColor colour(int row) { return model->data(model->index(row, grid->columnOf("fcs")), Qt::BackgroundRole).value<QColor>(); }
    QString label(int row) { return model->headerData(row, Qt::Vertical, Qt::DisplayRole).toString(); }
    // Selects the data row whose bill number and product are given.
    int rowOf(const char *product)
    {
        // Returns the first row whose fxinghao cell equals the given text, or -1 when none does,
        // so callers that need a row assert it is not negative.
        for (int r = 0; r < model->rowCount(); ++r)
            if (cell(r, "fxinghao") == QString::fromUtf8(product))
                return r;
        return -1;
    }
    // Makes the row current through its fcs cell; the commands act on the current row.
    void select(int row) { grid->setCurrentIndex(model->index(row, grid->columnOf("fcs"))); }
    // A name that matches a tool button is clicked; otherwise the action of that name is
    // triggered.
    void command(const char *name)
    {
        if (auto *b = window->findChild<QToolButton *>(name))
            b->click();
        else
            window->findChild<QAction *>(name)->trigger();
    }
    void search() { window->findChild<QToolButton *>("sbsearch")->click(); }

    std::unique_ptr<Tfrmsalebillmanagement> window;
    TextGridView *grid = nullptr;
    TextGridModel *model = nullptr;
};
VORDEX_INSTANTIATE_BACKENDS(SaleBillManagementTest);

TEST_P(SaleBillManagementTest, OpensOnTheDefaultPeriodWithColoursSubtotalsAndFooter)
{
    open();
    EXPECT_EQ(window->minimumWidth(), 794);
    // The default period starts seven days before today.
    EXPECT_EQ(window->findChild<QDateEdit *>("dtpfrom")->date(), QDate::currentDate().addDays(-7));
    // Newest bill first, lines in entry order; 6 lines and the footer.
    ASSERT_EQ(model->rowCount(), 7);
    EXPECT_EQ(cell(0, "fbillno"), "XS-C");
    EXPECT_EQ(cell(5, "fxinghao"), "垫片");
    EXPECT_EQ(cell(6, "fcs"), "合计");
    EXPECT_EQ(cell(6, "famount"), "1034.000");  // decimals: the "#0.00" patterns are five long, less two
    EXPECT_EQ(cell(rowOf("螺母"), "fqty"), "");  // zero cells stay empty
    EXPECT_EQ(cell(rowOf("钢管"), "famount"), "1,000.00");
    EXPECT_EQ(colour(rowOf("钢管")), QColor(0xC8, 0xF0, 0xC8));   // 已打印, $00C8F0C8
    EXPECT_EQ(colour(0), QColor(0xA6, 0xCA, 0xF0));               // 已签回, clSkyBlue
    EXPECT_EQ(colour(rowOf("螺母")), QColor(Qt::white));
    EXPECT_EQ(label(0), "1");

    // The checkbox alone does not rebuild the grid; the search that follows does.
    window->findChild<QCheckBox *>("cbshowxiaoji")->setChecked(true);
    search();
    // C, its subtotal, B (2 lines), subtotal, A (3 lines), subtotal, footer.
    ASSERT_EQ(model->rowCount(), 10);
    EXPECT_EQ(cell(1, "fcs"), "本单小计");
    EXPECT_EQ(colour(1), QColor(0xFF, 0x80, 0xFF));
    EXPECT_EQ(cell(4, "fcs"), "本单小计");
    EXPECT_EQ(cell(4, "famount"), "1,008.00");
    EXPECT_EQ(cell(3, "fbillno"), "");  // header values on a bill's first line only
    // Expected labels are the row position plus one, blank on subtotal rows: rows 1 and 4 are
    // subtotals, so labels run 1, blank, 3, 4, blank, 6.
    EXPECT_EQ(QStringList({label(0), label(1), label(2), label(3), label(4), label(5)}), QStringList({"1", "", "3", "4", "", "6"}));
    EXPECT_FALSE(grid->isSortingEnabled());
    SaveShot(window.get(), "bill-list-lines-subtotals");

    // With this parameter set to 1 the list shows one row per bill: three bills plus the footer
    // give the 4 rows checked below.
    session->params.update(db(), "查单界面数据展示方式", "1");
    search();
    ASSERT_EQ(model->rowCount(), 4);
    EXPECT_EQ(cell(1, "famount"), "1,008.00");
    EXPECT_EQ(cell(3, "fcs"), "所有合计");
    SaveShot(window.get(), "bill-list-bills");
}

TEST_P(SaleBillManagementTest, QuickDatesSetBothDaysAndSearch)
{
    open();
    auto *menu = window->findChild<DateQuickMenu *>("pmdate");
    // Fixing today at Monday 31 March 2025 makes each range predictable: last month is 1 to 28
    // February because 2025 is not a leap year, and this week runs Monday 31 March to Sunday 6
    // April.
    menu->setToday(QDate(2025, 3, 31));
    const struct
    {
        const char *item;
        QDate from, to;
    } cases[] = {
        {"nlastmonth", {2025, 2, 1}, {2025, 2, 28}},
        {"nlastyear", {2024, 1, 1}, {2024, 12, 31}},
        {"ntoweek", {2025, 3, 31}, {2025, 4, 6}},
    };
    for (const auto &c : cases) {
        menu->findChild<QAction *>(c.item)->trigger();
        EXPECT_EQ(window->findChild<QDateEdit *>("dtpfrom")->date(), c.from) << c.item;
        EXPECT_EQ(window->findChild<QDateEdit *>("dtpto")->date(), c.to) << c.item;
        // The two rows are the empty data row and the footer, as in the search test below.
        EXPECT_EQ(model->rowCount(), 2) << c.item;  // searched at once: no bill in those days
    }
    EXPECT_EQ(menu->actions().size(), 9);
}

TEST_P(SaleBillManagementTest, TwoWordsFindOnlyLinesHoldingBoth)
{
    open();
    // The run of spaces still splits into two words, and only bill B has a line that holds both.
    window->findChild<QComboBox *>("edsearchcontent")->setEditText("螺丝   乙公司");
    search();
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(cell(0, "fbillno"), "XS-B");
    // No line holds the text 50%, so the grid falls back to its empty row.
    window->findChild<QComboBox *>("edsearchcontent")->setEditText("50%");
    search();
    EXPECT_EQ(model->rowCount(), 2);  // the empty data row and the footer
    EXPECT_EQ(cell(0, "fbillno"), "");
    EXPECT_EQ(label(0), "");  // no number on the empty row
}

TEST_P(SaleBillManagementTest, TooManyWordsAreRefusedWithAWarningAndTheGridKeepsItsRows)
{
    open();
    const int rows = model->rowCount();
    // Clears messages left from opening, so the count below sees only what this search showed.
    Msg::takeShown();
    // A thousand copies of one word against a limit of twenty; the grid must keep the rows it had
    // before.
    window->findChild<QComboBox *>("edsearchcontent")->setEditText(QStringList(1000, "螺丝").join(' '));
    search();
    const QList<Msg::Shown> shown = Msg::takeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, Msg::Warning);
    EXPECT_EQ(shown[0].text, "检索内容最多可以输入 20 个词（以空格分隔），现在有 1000 个，请减少后再查找。");
    EXPECT_EQ(model->rowCount(), rows);
}

TEST_P(SaleBillManagementTest, StatusCommandsFollowTheRulesAndRewriteOnlyTheSelectedRow)
{
    open();
    // Row 3 follows bill C's line at row 0 and bill B's two lines at rows 1 and 2.
    const int screw = 3;  // bill A's first line, after C and B's two
    ASSERT_EQ(cell(screw, "fbillno"), "XS-A");

    // Reversing a bill that was never printed is refused.
    select(screw);
    command("nfanshen");
    ASSERT_EQ(Msg::shown().size(), 1);
    EXPECT_EQ(Msg::takeShown()[0].text, "本单还在【未打印】状态，不能反审！");

    // Signing back asks nothing; the selected line shows the new status, the bill's other lines
    // keep theirs until the next search, the database has it on every line.
    command("nqianhui");
    EXPECT_TRUE(Msg::takeShown().isEmpty());
    EXPECT_EQ(cell(screw, "FBillStatus"), "已签回");
    EXPECT_EQ(cell(screw + 1, "FBillStatus"), "未打印");
    EXPECT_EQ(status(1), "已签回");
    // Bill 1 has three lines, and all three carry the new status in the table.
    EXPECT_EQ(SelectValue(db(), "cqsalebill", "count(*)", Where("FInterID=? and FBillStatus=?", {1, "已签回"})), "3");

    // Reversing asks; No keeps it, Yes sets 未打印.
    command("nfanshen");
    // With no answer queued the question is answered No, so the status stays as it was.
    EXPECT_EQ(Msg::takeShown()[0].text, "确实要将本单反审到【未打印】状态吗？");
    EXPECT_EQ(status(1), "已签回");
    Msg::addAnswer(true);
    command("nfanshen");
    Msg::takeShown();
    EXPECT_EQ(status(1), "未打印");
    EXPECT_EQ(cell(screw, "FBillStatus"), "未打印");

    // On the footer a command does nothing.
    select(model->rowCount() - 1);
    command("nzuofei");
    EXPECT_TRUE(Msg::takeShown().isEmpty());
}

TEST_P(SaleBillManagementTest, DeleteAsksWithNumberAndCustomerAndRefreshesEitherWay)
{
    open();
    select(rowOf("钢管"));
    command("sbdelete");
    EXPECT_EQ(Msg::takeShown()[0].text, "本单已在【已打印】状态，不能删除！请先执行反审操作！");

    select(rowOf("垫片"));
    command("sbdelete");  // answered No
    EXPECT_EQ(Msg::takeShown()[0].text, "确实要删除销售(送货)单【XS-A-甲公司】吗？");
    EXPECT_EQ(model->rowCount(), 7);
    // Even after a No the list is searched again, which clears the current index.
    EXPECT_EQ(grid->currentIndex().row(), -1);  // the list was searched again

    select(rowOf("垫片"));
    Msg::addAnswer(true);
    command("sbdelete");
    Msg::takeShown();
    // Bill A's three lines are gone: C's one and B's two plus the footer leave 4 rows.
    EXPECT_EQ(model->rowCount(), 4);
    EXPECT_EQ(CountRows(db(), "cqsalebill", "FInterID", Where("FInterID=?", {1})), 0);
}

TEST_P(SaleBillManagementTest, SortingCarriesColoursAndNumbersWithTheRows)
{
    open();
    grid->sortByColumn(grid->columnOf("famount"), Qt::DescendingOrder);
    EXPECT_EQ(cell(0, "fxinghao"), "钢管");
    EXPECT_EQ(colour(0), QColor(0xC8, 0xF0, 0xC8));
    EXPECT_EQ(cell(6, "fcs"), "合计");  // the footer stays last
    // Numbers by value, not as text: 1,000.00 before 15.00 before 8.00.
    EXPECT_EQ(cell(1, "famount"), "15.00");
    EXPECT_EQ(cell(2, "famount"), "8.00");
}

TEST_P(SaleBillManagementTest, ExportWritesTheRowsWithNumbersAsNumbers)
{
    open();
    const QString file = folder().appFolder() + "list.xlsx";
    FileDialog::startScript({file});
    command("sbexcel");
    EXPECT_TRUE(Msg::takeShown().isEmpty());
    QString error;
    const auto reader = SpreadsheetReader::open(file, &error);
    ASSERT_TRUE(reader) << error.toStdString();
    const QList<QStringList> rows = reader->readSheet(0, &error);
    // A header row, six bill lines and the footer.
    ASSERT_EQ(rows.size(), 8);
    const int amount = rows[0].indexOf("金额");
    ASSERT_GE(amount, 0);
    EXPECT_EQ(rows[rows.size() - 1][rows[0].indexOf("客户名称")], "合计");
    bool found = false;
    for (const QStringList &r : rows)
        found = found || r.value(amount) == "1000";  // a number cell, read back as General shows it
    EXPECT_TRUE(found);
    EXPECT_EQ(SelectValue(db(), "piOperation", "count(*)", Where("FFunction=? and FMemo=?", {"导出", "单据查询界面导出查询结果"})), "1");
}

TEST_P(SaleBillManagementTest, PrintOpensThePreviewOfTheChosenBillAndShowsItsNewStatus)
{
    const QString paper = folder().appFolder() + "paper.pdf";
    PaperPrinter::redirectToFile(paper);
    // Stops the redirect however the test ends, including an early return from a failed ASSERT.
    const auto stop = qScopeGuard([] { PaperPrinter::stopRedirect(); });
    open();
    const int row = rowOf("垫片");  // bill A, 未打印
    ASSERT_GE(row, 0);
    select(row);
    // The handler is registered before the command opens the dialog; inside it a second handler is
    // registered for the preview that Yes opens, and that handler presses print.
    AnswerModal<Tfrmbillprintselect>([](Tfrmbillprintselect *dialog) {
        EXPECT_EQ(dialog->l_IfPreview, 1);
        AnswerModal<TfrmPrintPreview>([](TfrmPrintPreview *preview) { preview->findChild<QToolButton *>("btnprint")->click(); });
        dialog->findChild<QPushButton *>("btnyes")->click();
    });
    command("nprint");
    // Reads the raw FInterID from the model's table rather than from a displayed cell.
    const QString id = model->table()->cell(row, "FInterID");
    EXPECT_EQ(status(id.toInt()), "已打印");
    EXPECT_EQ(cell(row, "FBillStatus"), "已打印");
    const QStringList pages = PdfPages(paper);
    ASSERT_EQ(pages.size(), 1);
    // The nut line prints only its number and name, because its zero values stay empty.
    EXPECT_EQ(NumberedLines(pages[0]), QStringList({"1 螺丝 M6 个 10 1.50 15.00", "2 螺母", "3 垫片 M6 2 3.00 6.00"}));
    EXPECT_EQ(SelectValue(db(), "piOperation", "FMemo", Where("FFunction=?", {"打印"})), "XS-A");
}

// A note opened from the list (its parent) looks as one opened on its own: the list's title
// bar style stays with the list.
TEST_P(SaleBillManagementTest, ANoteOpenedFromTheListKeepsItsOwnLook)
{
    open();
    // Returns a null image when the title panel is missing, so the ASSERT below fails instead of
    // the test dereferencing null.
    const auto header = [](TfrmSaleBill *editor) {
        editor->resize(1000, 600);
        editor->show();
        auto *ptitle = editor->findChild<QWidget *>("ptitle");
        EXPECT_TRUE(ptitle);
        return ptitle ? ptitle->grab().toImage() : QImage();
    };
    TfrmSaleBill alone(*session);
    const QImage own = header(&alone);
    // The same editor, this time created with the list window as its parent.
    TfrmSaleBill fromList(*session, window.get());
    const QImage opened = header(&fromList);
    SaveShot(&fromList, "salebill-opened-from-list");
    ASSERT_FALSE(own.isNull());
    ASSERT_EQ(opened.size(), own.size());
    // Compares three pixels, at the top left, the top middle and the bottom right, between the two
    // title panels.
    for (const QPoint at : {QPoint(2, 2), QPoint(own.width() / 2, 2), QPoint(own.width() - 3, own.height() - 3)})
        EXPECT_EQ(QColor(opened.pixel(at)).name(), QColor(own.pixel(at)).name()) << at.x() << "," << at.y();
    // The list's own bar keeps its dark blue.
    const QImage listBar = window->findChild<QWidget *>("ptitle")->grab().toImage();
    // A lightness below 120 is the test's measure of the dark bar.
    EXPECT_LT(QColor(listBar.pixel(2, 2)).lightness(), 120);
}
