/*
 * Tests the statement report window TfrmRptSale11 against the bill-list shop of
 * BillListWindowTest, with one return bill added. SetUp saves that bill through the base helper
 * and then sets its ftype to 2 in the database, which is what makes the window list it as a return
 * line. open() must run before column, colour and doubleClick, because they read the grid and
 * model pointers it sets. Each test presses toolbar buttons or actions by object name, answers
 * message boxes and modal dialogs through scripts, and then checks the grid text and the rows
 * written to piOperation.
 */
#include "billwindows/billlistwindows.h"
#include "bills/frmsalebill.h"
#include "printing/frmbillprintselect.h"
#include "reports/frmrptsale11.h"
#include "spreadsheet/spreadsheetreader.h"
#include "testkit/answermodal.h"
#include "ui/textgridmodel.h"
#include "ui/textgridview.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QPalette>
#include <QTemporaryDir>
#include <QToolButton>

// The shop of the bill lists and a return of two screws to 甲公司 two days ago.
class StatementWindowTest : public BillListWindowTest
{
protected:
    void SetUp() override
    {
        BillListWindowTest::SetUp();
        // When the base fixture has skipped, no bill is written and the tests do nothing.
        if (IsSkipped())
            return;
        const QString back = bill("TH-1", "甲公司", {{"螺丝", "M6", "个", "2", "1.5"}}, "未打印", QDate::currentDate().addDays(-2), "系统管理员");
        // The bill is saved first as an ordinary bill. Only this update, keyed by the id that was
        // returned, turns it into ftype 2, which the grid then shows as 退货.
        db().exec("update cqsalebill set ftype=2 where FInterID=?", {back.toLongLong()});
        returnId = back;
    }
    void open()
    {
        window = std::make_unique<TfrmRptSale11>(*session);
        window->resize(1100, 500);
        window->show();
        // The grid is found by its object name, and every helper below goes through it.
        grid = window->findChild<TextGridView *>("advgrid");
        model = grid->gridModel();
    }
    void TearDown() override
    {
        // The window was built from *session, so it is destroyed before the base teardown runs.
        window.reset();
        BillListWindowTest::TearDown();
    }
    // Returns the display text of every row, the footer included, for the column that carries the
    // given field.
    QStringList column(const char *field)
    {
        QStringList out;
        for (int r = 0; r < model->rowCount(); ++r)
            out.append(model->data(model->index(r, grid->columnOf(field)), Qt::DisplayRole).toString());
        return out;
    }
    // Reads the background brush of the fcs cell, which the tests use to tell a return row from a
    // delivery row.
    QColor colour(int row) { return model->data(model->index(row, grid->columnOf("fcs")), Qt::BackgroundRole).value<QColor>(); }
    void click(const char *name)
    {
        // A command can be either a tool button or an action. When a button has the name, the
        // button is used.
        if (auto *b = window->findChild<QToolButton *>(name))
            b->click();
        else
            window->findChild<QAction *>(name)->trigger();
    }
    void doubleClick(int row)
    {
        const QModelIndex index = model->index(row, grid->columnOf("fcs"));
        // The current index is set as well as the signal being emitted, so a handler sees the same
        // row whichever of the two it reads.
        grid->setCurrentIndex(index);
        Q_EMIT grid->doubleClicked(index);
    }
    QString logged(const char *function)
    {
        // Counts the log rows for one function and returns the count as text, for example "0".
        return SelectValue(db(), "piOperation", "count(*)", Where("FFunction=?", {function}));
    }
    void loginClerk()
    {
        // Adds a user who is not an administrator and has no grants, then makes that user current,
        // so that permission checks refuse it.
        InsertRow(db(), "cq_user", {{"FUserName", "张三"}, {"FPassword", ""}, {"FValid", 1}, {"FIfAdmin", 0}});
        db().setCurrentUser({"张三", SelectValue(db(), "cq_user", "FUserID", Where("FUserName=?", {"张三"})), "0", {}});
    }

    QString returnId;
    std::unique_ptr<TfrmRptSale11> window;
    TextGridView *grid = nullptr;
    TextGridModel *model = nullptr;
};
VORDEX_INSTANTIATE_BACKENDS(StatementWindowTest);

TEST_P(StatementWindowTest, OpensOnThePeriodWithKindsColoursAndNetFooter)
{
    open();
    const QDate today = QDate::currentDate();
    // The period starts seven days back and ends on the last day of the current month.
    EXPECT_EQ(window->findChild<QDateEdit *>("dtpfrom")->date(), today.addDays(-7));
    EXPECT_EQ(window->findChild<QDateEdit *>("dtpto")->date(), QDate(today.year(), today.month(), today.daysInMonth()));
    // The return comes after the deliveries. The footer has an empty bill number.
    EXPECT_EQ(column("fbillno"), QStringList({"XS-C", "XS-B", "XS-B", "XS-A", "XS-A", "XS-A", "TH-1", ""}));
    EXPECT_EQ(column("fsalesyle"), QStringList({"送货", "送货", "送货", "送货", "送货", "送货", "退货", ""}));
    EXPECT_EQ(colour(0), QColor(Qt::white));
    EXPECT_EQ(colour(6), QApplication::palette().color(QPalette::Dark));
    EXPECT_EQ(column("fcs").last(), "合计");
    EXPECT_EQ(column("famount").last(), "1031.000");  // 5 + 1,008 + 21 less the return's 3
    // The return's line shows what the footer counts.
    EXPECT_EQ(column("fqty")[6], "-" + column("fqty")[5]);  // two screws back, two washers out
    EXPECT_TRUE(column("famount")[6].startsWith("-3")) << column("famount")[6].toStdString();
    EXPECT_EQ(column("famount")[4], "");                // the line priced 0
    // Opening the window already runs the query and logs it.
    EXPECT_EQ(SelectValue(db(), "piOperation", "FMemo", Where("FFunction=?", {"查询"})), "生成对账单");
    SaveShot(window.get(), "statement");

    // Both words must match, so only the screw line of XS-A and the return remain. The footer then
    // sums only those rows.
    window->findChild<QComboBox *>("edsearchcontent")->setEditText("甲公司 螺丝");
    click("sbsearch");
    EXPECT_EQ(column("fbillno"), QStringList({"XS-A", "TH-1", ""}));
    EXPECT_EQ(column("famount").last(), "12.000");
}

TEST_P(StatementWindowTest, PrintingNeedsASearchAndHandsTheDialogItsRows)
{
    // Because the window is never shown, no search has run, so printing has no report to use.
    window = std::make_unique<TfrmRptSale11>(*session);  // not shown: no search yet
    click("sbprint");
    // takeShown empties the list of scripted messages, so the later checks see only new ones.
    QList<Msg::Shown> shown = Msg::takeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, Msg::Warning);
    EXPECT_EQ(shown[0].text, "请使用查询功能生成报表，再进行打印。");

    window.reset();
    open();
    window->findChild<QComboBox *>("edsearchcontent")->setEditText("甲公司");
    click("sbsearch");
    // The words change after the search: the print still takes the searched rows.
    window->findChild<QComboBox *>("edsearchcontent")->setEditText("乙公司");
    int rows = -1;
    QString kind;
    // The handler answers the next Tfrmbillprintselect dialog. It records what the dialog was
    // given and then rejects it, so nothing is printed.
    AnswerModal<Tfrmbillprintselect>([&](Tfrmbillprintselect *dialog) {
        EXPECT_EQ(dialog->l_GongnengID, 1001);
        rows = dialog->l_Data.rowCount();
        kind = dialog->l_Data.value(rows - 1, "fsalesyle").toString();
        dialog->reject();
    });
    click("sbprint");
    // The row count and the kind of the last row show that the dialog got the rows of the 甲公司
    // search, ending with the return, and not a search for the text typed later.
    EXPECT_EQ(rows, 4);
    EXPECT_EQ(kind, "退货");
    EXPECT_EQ(SelectValue(db(), "piOperation", "FMemo", Where("FFunction=?", {"打印"})), "报表打印");
}

TEST_P(StatementWindowTest, ExportWritesTheGridAndLogs)
{
    open();
    QTemporaryDir dir;
    const QString file = dir.filePath("statement.xlsx");
    // The scripted file dialog answers with this path.
    FileDialog::startScript({file});
    click("sbexcel");
    // A successful export shows no message.
    EXPECT_TRUE(Msg::takeShown().isEmpty());
    QString error;
    const auto sheet = SpreadsheetReader::open(file, &error);
    ASSERT_TRUE(sheet) << error.toStdString();
    const QList<QStringList> rows = sheet->readSheet(0, &error);
    ASSERT_EQ(rows.size(), 9);  // captions, seven lines, footer
    const int customer = rows[0].indexOf("客户名称");
    ASSERT_GE(customer, 0);
    // Row 7 of the sheet is grid row 6, the return, because the captions take row 0.
    EXPECT_EQ(rows[7][customer], "甲公司");
    EXPECT_EQ(rows[8][customer], "合计");
    EXPECT_EQ(SelectValue(db(), "piOperation", "FModule", Where("FFunction=?", {"导出"})), "对账单");
    // The export button is still enabled after the export.
    EXPECT_TRUE(window->findChild<QToolButton *>("sbexcel")->isEnabled());
}

TEST_P(StatementWindowTest, DoubleClickOpensOnlyADeliveryNote)
{
    open();
    // Neither the return row nor the footer opens an editor, so no edit is logged.
    doubleClick(6);  // the return
    doubleClick(7);  // the footer
    EXPECT_EQ(logged("编辑"), "0");
    QString opened;
    AnswerModal<TfrmSaleBill>([&](TfrmSaleBill *editor) {
        opened = editor->l_InterID;
        editor->close();
    });
    // Row 3 is a line of XS-A, a delivery note. The editor opens on it and the bill number is
    // logged as the memo.
    doubleClick(3);
    EXPECT_FALSE(opened.isEmpty());
    EXPECT_EQ(SelectValue(db(), "piOperation", "FMemo", Where("FFunction=?", {"编辑"})), "XS-A");
}

TEST_P(StatementWindowTest, AClerkWithoutGrantsIsRefusedPrintExportAndGridSettings)
{
    open();
    loginClerk();
    // Each command is refused with exactly one message. Neither print nor export leaves a log row.
    for (const char *command : {"sbprint", "sbexcel", "ngridsetting"}) {
        click(command);
        const QList<Msg::Shown> shown = Msg::takeShown();
        ASSERT_EQ(shown.size(), 1) << command;
        EXPECT_EQ(shown[0].text, "您没有权限进行此操作！请咨询系统管理员。");
    }
    EXPECT_EQ(logged("打印"), "0");
    EXPECT_EQ(logged("导出"), "0");
}
