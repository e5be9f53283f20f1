/*
 * Tests the sales summary window TfrmRptSaleSummary in its report kinds, together with the detail
 * windows that its row buttons open. The fixture opens a session with fixed settings and saves
 * three bills through SaveClerkBill. open() builds and shows a summary, while static helpers read
 * the "advgrid" model of any window and press cells or header sections with real mouse clicks.
 * Detail windows are found among the top-level widgets, so TearDown deletes them before the
 * session. The tests cover filters, drill-down, refusals for clerks with given grants, export to
 * xlsx and png, sorting, the chart and the piOperation log.
 */
#include "bills/frmsalebill.h"
#include "core/queryhelpers.h"
#include "core/textlimits.h"
#include "reports/frmrptsale02_det.h"
#include "reports/frmrptsalesummary.h"
#include "spreadsheet/spreadsheetreader.h"
#include "testkit/answermodal.h"
#include "testkit/clerkbill.h"
#include "testkit/sessionkit.h"
#include "ui/filedialog.h"
#include "ui/msg.h"
#include "ui/saleschart.h"
#include "ui/textgridmodel.h"
#include "ui/textgridview.h"

#include <QAction>
#include <QImage>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QMenu>
#include <QTest>
#include <QToolButton>

// A shop with bills of the last days: two customers whose names share a character, one bill
// without a driver, a voided bill. Message boxes and file dialogs are scripted.
class SalesReportWindowTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        // From here on message boxes are scripted, and Msg::takeShown collects what they showed.
        Msg::startScript();
        // With 7 days the period opens a week back. The "#0.00" formats make amounts read as
        // "8.00".
        session = OpenSession(folder(), {{"自动查单天数", "7"}, {"金额精度", "#0.00"}, {"数量精度", "#0.00"}, {"单价精度", "0.00"}});
        const QDate today = QDate::currentDate();
        // XS-A totals 10 × 1.5 + 2 × 3 = 21 with a driver. XS-B is 4 × 2 = 8 with no driver. XS-C
        // is voided, so its 100 never counts.
        bill("XS-A", "甲公司", {{"螺丝", "M6", "个", "10", "1.5"}, {"螺母", "", "个", "2", "3"}}, today.addDays(-3), "", {{"fsiji", "李四"}});
        bill("XS-B", "甲乙商行", {{"螺丝", "M6", "个", "4", "2"}}, today.addDays(-1), "", {});
        bill("XS-C", "甲公司", {{"钢管", "DN25", "根", "1", "100"}}, today, "已作废", {{"fsiji", "李四"}});
    }
    void TearDown() override
    {
        window.reset();
        // Without a main window the details stand alone: they go before the session.
        QList<QPointer<TfrmRptSaleDetail>> details;
        // The details are held by QPointer, so any already deleted (for example along with a main
        // window) turn null. qDeleteAll then deletes only those still alive.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<TfrmRptSaleDetail *>(w))
                details.append(d);
        qDeleteAll(details);
        Msg::stopScript();
        FileDialog::stopScript();
        // The session goes only after the summary and the details, which were built from it.
        session.reset();
        BackendTest::TearDown();
    }
    QString bill(const char *no, const char *customer, const QList<ClerkLine> &lines, const QDate &date, const char *status,
                 const QList<std::pair<QString, QString>> &header)
    {
        ClerkBill b{customer, lines, date.toString(Qt::ISODate)};
        b.status = status;
        b.billNo = no;
        b.header = header;
        const QString id = SaveClerkBill(db(), session->params, b);
        // An empty id means the save failed. The bill number names which bill failed.
        EXPECT_FALSE(id.isEmpty()) << no;
        return id;
    }
    void open(SalesReport report)
    {
        window = std::make_unique<TfrmRptSaleSummary>(*session, report);
        window->resize(1100, 500);
        window->show();
    }
    // Every window here, summary or detail, keeps its grid under the object name "advgrid".
    static TextGridModel *model(QWidget *w) { return w->findChild<TextGridView *>("advgrid")->gridModel(); }
    static QString cell(QWidget *w, int row, int column) { return model(w)->data(model(w)->index(row, column), Qt::DisplayRole).toString(); }
    static QStringList columnOf(QWidget *w, int column)
    {
        QStringList out;
        for (int r = 0; r < model(w)->rowCount(); ++r)
            out.append(cell(w, r, column));
        return out;
    }
    static void click(QWidget *w, const char *name) { w->findChild<QToolButton *>(name)->click(); }
    // Presses the "点击查看" button of a row.
    void drillDown(int row) { drillDown(window.get(), row); }
    static void drillDown(TfrmRptSaleSummary *summary, int row)
    {
        auto *grid = summary->findChild<TextGridView *>("advgrid");
        // The click lands on the centre of the cell in the button column and goes through the
        // viewport. The view's own mouse handling therefore runs, not a direct slot call.
        const QRect rect = grid->visualRect(model(summary)->index(row, summary->result().buttonColumn));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // Clicks the header of a column.
    static void clickHeader(QWidget *w, int column)
    {
        QHeaderView *header = w->findChild<TextGridView *>("advgrid")->horizontalHeader();
        // The x coordinate is the section's start plus half its width, and the y coordinate is the
        // middle of the header.
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }
    QList<TfrmRptSaleDetail *> details()
    {
        QList<TfrmRptSaleDetail *> out;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<TfrmRptSaleDetail *>(w); d && d->isVisible())
                out.append(d);
        return out;
    }
    QString logCount(const char *module, const char *function)
    {
        return SelectValue(db(), "piOperation", "count(*)", Where("FModule=? and FFunction=?", {module, function}));
    }

    std::unique_ptr<Session> session;
    std::unique_ptr<TfrmRptSaleSummary> window;
};
VORDEX_INSTANTIATE_BACKENDS(SalesReportWindowTest);

TEST_P(SalesReportWindowTest, CustomerSummaryFiltersAndDrillsDownToTheExactCustomer)
{
    open(SalesReport::Customer);
    const QDate today = QDate::currentDate();
    EXPECT_EQ(window->findChild<QDateEdit *>("dtpfrom")->date(), today.addDays(-7));
    EXPECT_EQ(window->findChild<QDateEdit *>("dtpend")->date(), QDate(today.year(), today.month(), today.daysInMonth()));
    // The box offers the two customers. The voided bill's customer is also 甲公司.
    EXPECT_EQ(window->findChild<QComboBox *>("edcs")->count(), 2);
    QStringList shown = columnOf(window.get(), 0);
    // All rows but the footer are sorted, so the check does not depend on the summary's order.
    std::sort(shown.begin(), shown.end() - 1);
    EXPECT_EQ(shown, QStringList({"甲乙商行", "甲公司", "合计"}));
    EXPECT_EQ(model(window.get())->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "金额");

    // "乙" is part of only one of the two names that share 甲.
    window->findChild<QComboBox *>("edcs")->setEditText("乙");
    click(window.get(), "sbsearch");
    EXPECT_EQ(columnOf(window.get(), 0), QStringList({"甲乙商行", "合计"}));
    EXPECT_EQ(cell(window.get(), 0, 2), "8.00");
    EXPECT_EQ(cell(window.get(), 0, 4), "点击查看");
    // Two queries are logged: the one made on opening and this search.
    EXPECT_EQ(logCount("客户销售汇总表", "查询"), "2");

    window->findChild<QComboBox *>("edcs")->setEditText("甲");
    click(window.get(), "sbsearch");
    SaveShot(window.get(), "customer-summary");
    for (int row : {0, 1})
        drillDown(row);
    const QList<TfrmRptSaleDetail *> open = details();
    ASSERT_EQ(open.size(), 2);  // several details at once
    QStringList customers;
    for (TfrmRptSaleDetail *d : open) {
        EXPECT_EQ(d->windowTitle(), "客户销售明细表");
        const int cs = d->result().table.columnOf("fcs");
        const QStringList column = columnOf(d, cs);
        customers.append(column.first());
        EXPECT_EQ(column.last(), "合计");
        // Every row but the footer has the first row's customer. A detail opened from 甲 shows that
        // one customer, not every name containing 甲.
        for (int r = 0; r + 1 < column.size(); ++r)
            EXPECT_EQ(column[r], column.first());  // the exact customer only
    }
    std::sort(customers.begin(), customers.end());
    EXPECT_EQ(customers, QStringList({"甲乙商行", "甲公司"}));
    SaveShot(open.first(), "customer-detail");
    // One query is logged for each detail opened.
    EXPECT_EQ(logCount("客户销售明细表", "查询"), "2");
}

TEST_P(SalesReportWindowTest, AnEmptyKeyRowsButtonDoesNothingAndAnEmptyDetailBoxIsRefused)
{
    open(SalesReport::Driver);
    QStringList drivers = columnOf(window.get(), 0);
    // There are three rows: the driver of XS-A, an empty driver for XS-B, and the footer.
    ASSERT_EQ(drivers.size(), 3);
    const int empty = drivers.indexOf("");
    ASSERT_GE(empty, 0);
    // The row with an empty driver opens no detail.
    drillDown(empty);
    EXPECT_TRUE(details().isEmpty());
    // Rows 0 and 1 are the two drivers, so 1 - empty is the other row.
    drillDown(1 - empty);
    ASSERT_EQ(details().size(), 1);
    TfrmRptSaleDetail *detail = details().first();
    EXPECT_EQ(detail->result().table.rowCount(), 2);  // the voided bill of 李四 is left out
    // A box holding only a space is refused like an empty one. The grid is emptied, and the search
    // is still logged.
    detail->findChild<QComboBox *>("edsiji")->setEditText(" ");
    click(detail, "sbsearch");
    EXPECT_EQ(Msg::takeShown().last().text, "必须输入【司机姓名】！");
    EXPECT_EQ(detail->result().table.rowCount(), 0);
    EXPECT_EQ(logCount("司机送货明细表", "查询"), "2");  // the refused search is logged too
    click(detail, "btnclose");
    // The close is processed before the list of details is read.
    QApplication::processEvents();
    EXPECT_TRUE(details().isEmpty());
}

// A text pasted into a filter box is cut to what the longest field holds (as vordex-cli refuses
// longer ones): the search then finds nothing, with no database message.
TEST_P(SalesReportWindowTest, APastedFilterIsCutToWhatAFieldHolds)
{
    open(SalesReport::Product);
    for (const char *name : {"edxinghao", "edguige"}) {
        auto *box = window->findChild<QComboBox *>(name);
        ASSERT_TRUE(box) << name;
        box->lineEdit()->selectAll();
        // The whole text is replaced by 30000 characters. The box keeps only TextLimits::kNote of
        // them.
        box->lineEdit()->insert(QString(30000, QChar(u'螺')));
        EXPECT_EQ(box->currentText().size(), TextLimits::kNote) << name;
    }
    click(window.get(), "sbsearch");
    EXPECT_TRUE(Msg::takeShown().isEmpty());
    // No product matches, so only the footer remains.
    EXPECT_EQ(columnOf(window.get(), 0), QStringList({"合计"}));
}

TEST_P(SalesReportWindowTest, DoubleClickOpensTheBillForThoseAllowed)
{
    open(SalesReport::Product);
    const QStringList names = columnOf(window.get(), 1);
    // In the product report, column 1 holds the product name.
    const int screws = names.indexOf("螺丝");
    ASSERT_GE(screws, 0);
    drillDown(screws);
    ASSERT_EQ(details().size(), 1);
    TfrmRptSaleDetail *detail = details().first();
    // Product rows open the TfrmRptSale02_Det kind of detail, with the row's name and spec copied
    // into its filters.
    EXPECT_TRUE(qobject_cast<TfrmRptSale02_Det *>(detail));
    EXPECT_EQ(detail->findChild<QComboBox *>("edxinghao")->currentText(), "螺丝");
    EXPECT_EQ(detail->findChild<QComboBox *>("edguige")->currentText(), "M6");
    // XS-A and XS-B each have one M6 screw line.
    ASSERT_EQ(detail->result().table.rowCount(), 2);
    auto *grid = detail->findChild<TextGridView *>("advgrid");
    grid->setCurrentIndex(model(detail)->index(1, 2));
    QString opened;
    AnswerModal<TfrmSaleBill>([&opened](TfrmSaleBill *editor) {
        opened = editor->l_InterID;
        editor->close();
    });
    Q_EMIT grid->doubleClicked(grid->currentIndex());
    // The editor opens on the FInterID of the row that was double-clicked.
    EXPECT_EQ(opened, detail->result().table.cell(1, "FInterID"));
    EXPECT_FALSE(opened.isEmpty());

    // After a clerk with the listed grants logs in, the same double click is refused with a
    // message.
    folder().loginClerk({115110});
    Q_EMIT grid->doubleClicked(grid->currentIndex());
    EXPECT_EQ(Msg::takeShown().last().text, "您没有权限进行此操作！请咨询系统管理员。");
}

TEST_P(SalesReportWindowTest, ExportWritesTheSheetForThoseAllowed)
{
    open(SalesReport::Customer);
    const QString file = folder().appFolder() + "summary.xlsx";
    FileDialog::startScript({file});
    click(window.get(), "sbexcel");
    QString error;
    const auto reader = SpreadsheetReader::open(file, &error);
    ASSERT_TRUE(reader) << error.toStdString();
    const QList<QStringList> rows = reader->readSheet(0, &error);
    ASSERT_EQ(rows.size(), 4);  // captions, two customers, footer
    EXPECT_EQ(rows[0].mid(0, 4), QStringList({"客户名称", "数量", "金额", "利润"}));
    EXPECT_EQ(rows[3][0], "合计");
    EXPECT_EQ(logCount("客户销售汇总表", "导出"), "1");

    folder().loginClerk({115010});
    // The file is removed first, so its absence afterwards shows that the refused export wrote
    // nothing.
    QFile::remove(file);
    FileDialog::startScript({file});
    click(window.get(), "sbexcel");
    EXPECT_EQ(Msg::takeShown().last().text, "您没有权限进行此操作！请咨询系统管理员。");
    EXPECT_FALSE(QFile::exists(file));
}

TEST_P(SalesReportWindowTest, ProfitTableLeavesZeroEmptyAndLastYearIsTheSameMonth)
{
    // With cost equal to price, every profit is zero.
    db().exec("update cqsalebill set FGRCB=fprice");
    open(SalesReport::Profit);
    // The profit table has no customer box in use and no button column.
    EXPECT_FALSE(window->findChild<QComboBox *>("edcs")->isEnabled());
    EXPECT_EQ(window->result().buttonColumn, -1);
    const QStringList profits = columnOf(window.get(), 6);
    EXPECT_EQ(profits, QStringList({"", "", "0.000"}));  // the footer keeps its sum
    open(SalesReport::Customer);
    // The customer summary shows a zero profit as "0.00", unlike the profit table.
    EXPECT_EQ(cell(window.get(), 0, 3), "0.00");

    auto *menu = window->findChild<QMenu *>();
    ASSERT_TRUE(menu);
    QAction *lastYear = nullptr;
    for (QAction *a : menu->actions())
        if (a->text() == "去年")
            lastYear = a;
    ASSERT_TRUE(lastYear);
    lastYear->trigger();
    const QDate today = QDate::currentDate();
    // "去年" selects the current month of the year before, from its first day to its last. No bills
    // fall in that month, so only the footer shows.
    const QDate first(today.year() - 1, today.month(), 1);
    EXPECT_EQ(window->findChild<QDateEdit *>("dtpfrom")->date(), first);
    EXPECT_EQ(window->findChild<QDateEdit *>("dtpend")->date(), QDate(first.year(), first.month(), first.daysInMonth()));
    EXPECT_EQ(columnOf(window.get(), 0), QStringList({"合计"}));
}

TEST_P(SalesReportWindowTest, ChartShowsTheSearchAndItsSwitchIsRemembered)
{
    open(SalesReport::Customer);
    auto *chart = window->findChild<SalesChart *>("saleschart");
    ASSERT_TRUE(chart);
    EXPECT_TRUE(chart->isVisible());
    // There is one bar for each customer. The voided bill adds nothing.
    ASSERT_EQ(chart->bars().size(), 2);
    EXPECT_EQ(chart->bars()[0].label, "甲公司");  // 21.00 before 甲乙商行's 8.00
    EXPECT_DOUBLE_EQ(chart->bars()[0].value, 21.0);
    // "合计" sits in the middle of its cell like the captions above it.
    auto *footer = model(window.get());
    EXPECT_EQ(footer->data(footer->index(2, 0), Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignCenter);

    window->findChild<QComboBox *>("edcs")->setEditText("乙");
    click(window.get(), "sbsearch");
    // The chart follows the search, as the grid does.
    ASSERT_EQ(chart->bars().size(), 1);
    EXPECT_EQ(chart->bars()[0].label, "甲乙商行");

    // The picture, under the export permission.
    const QString file = folder().appFolder() + "chart.png";
    FileDialog::startScript({file});
    click(window.get(), "sbchartpng");
    const QImage png(file);
    EXPECT_FALSE(png.isNull());
    // The png is the chart widget's own size, and saving it logs one export.
    EXPECT_EQ(png.size(), chart->size());
    EXPECT_EQ(logCount("客户销售汇总表", "导出"), "1");
    folder().loginClerk({115010});
    QFile::remove(file);
    FileDialog::startScript({file});
    click(window.get(), "sbchartpng");
    EXPECT_EQ(Msg::takeShown().last().text, "您没有权限进行此操作！请咨询系统管理员。");
    EXPECT_FALSE(QFile::exists(file));

    // Hidden, and still hidden in the next summary opened.
    window->findChild<QToolButton *>("sbchart")->click();
    EXPECT_FALSE(chart->isVisible());
    EXPECT_FALSE(window->findChild<QToolButton *>("sbchartpng")->isEnabled());
    open(SalesReport::Product);
    EXPECT_FALSE(window->findChild<SalesChart *>("saleschart")->isVisible());
    EXPECT_FALSE(window->findChild<QToolButton *>("sbchart")->isChecked());
}

TEST_P(SalesReportWindowTest, AColumnHeaderSortsEverySummaryButTheProfitTable)
{
    open(SalesReport::Customer);
    // 金额: 甲公司 21.00, 甲乙商行 8.00.
    const struct
    {
        int column;
        QStringList customers;  // after the click, the footer last
    } clicks[] = {
        {2, {"甲乙商行", "甲公司", "合计"}},
        {2, {"甲公司", "甲乙商行", "合计"}},  // a second click turns the order round
        {1, {"甲乙商行", "甲公司", "合计"}},  // 数量: 12 and 4
        {1, {"甲公司", "甲乙商行", "合计"}},
    };
    // Each click is checked against the rows, while the footer stays last.
    for (const auto &c : clicks) {
        clickHeader(window.get(), c.column);
        EXPECT_EQ(columnOf(window.get(), 0), c.customers) << c.column;
    }
    // The row's button opens the customer the row shows now.
    drillDown(0);
    ASSERT_EQ(details().size(), 1);
    EXPECT_EQ(details().first()->findChild<QComboBox *>("edcs")->currentText(), "甲公司");
    details().first()->close();
    // A new search comes in the summary's order, the header showing no sorted column.
    QHeaderView *header = window->findChild<TextGridView *>("advgrid")->horizontalHeader();
    // The indicator is on column 1, set by the last click. A new search clears it to -1.
    EXPECT_EQ(header->sortIndicatorSection(), 1);
    click(window.get(), "sbsearch");
    EXPECT_EQ(header->sortIndicatorSection(), -1);

    open(SalesReport::Profit);
    const QStringList products = columnOf(window.get(), 1);
    ASSERT_EQ(products.size(), 3);
    // Clicking the profit table's header twice leaves the rows in their first order.
    for (int clicked = 0; clicked < 2; ++clicked) {
        clickHeader(window.get(), 5);
        EXPECT_EQ(columnOf(window.get(), 1), products);
    }
}

TEST_P(SalesReportWindowTest, ADetailOutlivesItsSummaryAndGoesWithTheMainWindow)
{
    auto *main = new QMainWindow;
    auto *area = new QMdiArea;
    main->setCentralWidget(area);
    main->resize(1200, 700);
    // The summary lives in an MDI sub-window that is deleted on close, and QPointer shows when it
    // is gone.
    QPointer<TfrmRptSaleSummary> summary = new TfrmRptSaleSummary(*session, SalesReport::Customer);
    QMdiSubWindow *sub = area->addSubWindow(summary);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    main->show();
    sub->showMaximized();
    ASSERT_EQ(columnOf(summary, 0).size(), 3);
    drillDown(summary, 0);
    drillDown(summary, 1);
    ASSERT_EQ(details().size(), 2);
    QPointer<TfrmRptSaleDetail> detail = details().first();

    sub->close();
    // Posted deferred deletes are run now, so the closed sub-window and the summary are destroyed
    // before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(summary.isNull());
    // The two details survive their summary and still search.
    ASSERT_FALSE(detail.isNull());
    EXPECT_TRUE(detail->isVisible());
    EXPECT_EQ(details().size(), 2);
    // It still works on its own.
    detail->findChild<QComboBox *>("edcs")->setEditText("甲乙商行");
    click(detail, "sbsearch");
    EXPECT_TRUE(Msg::takeShown().isEmpty());
    EXPECT_EQ(columnOf(detail, detail->result().table.columnOf("fcs")), QStringList({"甲乙商行", "合计"}));

    // The main window takes its details with it.
    delete main;
    EXPECT_TRUE(detail.isNull());
    EXPECT_TRUE(details().isEmpty());
}
