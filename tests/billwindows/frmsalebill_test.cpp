#include "salebillwindow.h"
#include "testkit/answermodal.h"
#include "spreadsheet/spreadsheetreader.h"
#include "ui/filedialog.h"

#include <QFile>

#include "bills/billaddproductevent.h"
#include "bills/billdocument.h"
#include "bills/billstore.h"
#include "core/gridsettings.h"
#include "core/settings.h"

#include "ui/frmgridsetting.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>

VORDEX_INSTANTIATE_BACKENDS(SaleBillWindowTest);

TEST_P(SaleBillWindowTest, AClerkTypesABillAndSavesIt)
{
    // The discount column is shown in this shop.
    db().exec("update picxGridsetting set fwidth=60 where ftablename='cqsalebill' and ffieldname='FZHEKOU'");
    open();
    EXPECT_EQ(text("aptitle"), " 销售(送货)单 - 新增");
    EXPECT_EQ(window->windowTitle(), "销售(送货)单");
    EXPECT_EQ(lines()->rowCount(), 10);  // "默认单据行数" 11 counts the title row

    // The customer, chosen from the list by part of the phone number.
    child("edcs")->setFocus();
    type("8888");
    auto *list = child<TextGridView>("advcsgrid");
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->gridModel()->table()->cellAt(list->currentIndex().row(), 3), "深圳宏达五金");
    key(Qt::Key_Return);
    EXPECT_EQ(text("edcs"), "深圳宏达五金");
    EXPECT_TRUE(child("edcsaddress")->hasFocus());
    EXPECT_FALSE(list->isVisible());
    // Leaving the customer field filled the contact data from the customer record.
    EXPECT_EQ(text("edcsaddress"), "深圳宝安");
    EXPECT_EQ(text("edcsphone"), "0755-8888");
    EXPECT_EQ(text("edcsbianma"), "C001");

    // Line 1 by name and guige, with a discount; Enter walks the columns.
    enterCell(0, "FXINGHAO", "不锈钢螺丝");
    EXPECT_EQ(currentField(), "FGUIGE");
    type("M6");
    key(Qt::Key_Return);
    EXPECT_EQ(cell(0, "FUNIT"), "个");
    EXPECT_EQ(cell(0, "FPRICE"), "0.5");
    EXPECT_EQ(cell(0, "FBIANMA"), "P001");
    // The guige M6 is no number: the derivation warns and names the separator.
    EXPECT_EQ(shownTexts(), QStringList{"规格必须由数字和分隔符号[*]组成！"});
    EXPECT_EQ(currentField(), "FUNIT");
    key(Qt::Key_Return);
    EXPECT_EQ(currentField(), "FQTY");
    type("100");
    key(Qt::Key_Return);
    EXPECT_EQ(cell(0, "FQTY"), "100.00");
    EXPECT_EQ(currentField(), "FPRICE");
    type("0.5");
    key(Qt::Key_Return);
    EXPECT_EQ(cell(0, "FAMOUNT"), "50.00");
    key(Qt::Key_Return);  // past the amount
    EXPECT_EQ(currentField(), "FDESCRIPTION");
    key(Qt::Key_Return);  // the hidden description column is passed over
    EXPECT_EQ(currentField(), "FZHEKOU");
    type("9");
    key(Qt::Key_Return);
    EXPECT_EQ(cell(0, "FAMOUNT"), "45.00");
    EXPECT_EQ(cell(0, "FZHEKOUAMOUNT"), "5.00");
    EXPECT_EQ(text("pamount"), "45.00");
    EXPECT_EQ(text("pdaxie"), "肆拾伍元整");

    // Line 2 by quick entry; the guige gives the quantity.
    goTo(1, "FXINGHAOPYM");
    type("jg");
    key(Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(cell(1, "FXINGHAO"), "角钢");
    EXPECT_EQ(cell(1, "FUNIT"), "米");
    EXPECT_EQ(cell(1, "FPRICE"), "12");
    EXPECT_EQ(currentField(), "FQTY");
    enterCell(1, "FGUIGE", "2000*1500*2");
    EXPECT_EQ(cell(1, "FQTY"), "6000.00");
    EXPECT_EQ(cell(1, "FGUIGE1"), "2000");
    EXPECT_EQ(cell(1, "FGUIGE3"), "2");
    enterCell(1, "FPRICE", "12");
    EXPECT_EQ(cell(1, "FAMOUNT"), "72000.00");

    // Line 3 by barcode: the line lands after the last product line, two pieces at once.
    key(Qt::Key_F9);
    EXPECT_TRUE(child("edtiaoma")->hasFocus());
    type("6900000000011");
    QCoreApplication::processEvents();
    EXPECT_EQ(text("edtiaoma"), "");
    EXPECT_EQ(cell(2, "FXINGHAO"), "膨胀螺栓");
    EXPECT_EQ(cell(2, "FQTY"), "2.00");
    EXPECT_EQ(cell(2, "FAMOUNT"), "3.00");
    EXPECT_EQ(text("pamount"), "72048.00");  // the strip follows the added line at once
    EXPECT_EQ(text("pqty"), "6102.00");
    EXPECT_EQ(text("pdaxie"), "柒万贰仟零肆拾捌元整");

    key(Qt::Key_F3);
    EXPECT_EQ(shownTexts(), QStringList{"销售(送货)单保存成功。"});
    EXPECT_EQ(text("aptitle"), " 销售(送货)单 - 查看");
    EXPECT_EQ(text("edBillNo"), "XS001");
    EXPECT_EQ(text("lBillStatus"), "未打印");
    EXPECT_EQ(window->l_InterID, "1");

    SaveShot(window.get(), "bill-editor-saved");
    QSqlQuery q = db().exec("select fbillno, FBillStatus, fcs, fcsbianma, fcsaddress, fxinghao, fqty, fprice, famount, fzhekou "
                            "from cqsalebill where FInterID=1 order by FEntryID");
    const struct
    {
        const char *name;
        double qty, price, amount, discount;
    } expected[] = {{"不锈钢螺丝", 100, 0.5, 45, 9}, {"角钢", 6000, 12, 72000, 0}, {"膨胀螺栓", 2, 1.5, 3, 0}};
    for (const auto &e : expected) {
        ASSERT_TRUE(q.next()) << e.name;
        EXPECT_EQ(q.value(0).toString(), "XS001");
        EXPECT_EQ(q.value(1).toString(), "未打印");
        EXPECT_EQ(q.value(2).toString(), "深圳宏达五金");
        EXPECT_EQ(q.value(3).toString(), "C001");
        EXPECT_EQ(q.value(4).toString(), "深圳宝安");
        EXPECT_EQ(q.value(5).toString(), e.name);
        EXPECT_DOUBLE_EQ(q.value(6).toDouble(), e.qty) << e.name;
        EXPECT_DOUBLE_EQ(q.value(7).toDouble(), e.price) << e.name;
        EXPECT_DOUBLE_EQ(q.value(8).toDouble(), e.amount) << e.name;
        EXPECT_DOUBLE_EQ(q.value(9).toDouble(), e.discount) << e.name;
    }
    EXPECT_FALSE(q.next());
}

TEST_P(SaleBillWindowTest, StoredBillsAreEditedSignedBackVoidedNavigatedAndCopied)
{
    saveBill("深圳宏达五金", {{"不锈钢螺丝", "M6", "", "100", "0.5"}});
    saveBill("广州明珠贸易", {{"角钢", "", "", "3", "12"}, {"膨胀螺栓", "M10", "", "2", "1.5"}});
    open("1");
    EXPECT_EQ(text("aptitle"), " 销售(送货)单 - 查看");
    EXPECT_EQ(text("edBillNo"), "XS001");
    EXPECT_EQ(text("lBillStatus"), "未打印");
    EXPECT_EQ(cell(0, "FXINGHAO"), "不锈钢螺丝");
    EXPECT_EQ(text("pamount"), "50.00");

    // Navigation stops at both ends with its notes.
    click("sbprevious");
    EXPECT_EQ(shownTexts(), QStringList{"已到第一张单据！"});
    click("sbnext");
    EXPECT_EQ(shownTexts(), QStringList());
    EXPECT_EQ(text("edBillNo"), "XS002");
    EXPECT_EQ(text("edcs"), "广州明珠贸易");
    EXPECT_EQ(lines()->rowCount(), 2);
    click("sbnext");
    EXPECT_EQ(shownTexts(), QStringList{"已到最后一张单据！"});
    EXPECT_EQ(window->l_InterID, "2");

    // 修改, change a quantity, save: the same bill with the new amount.
    enterCell(0, "FQTY", "5");
    EXPECT_EQ(cell(0, "FQTY"), "3.00");  // view mode: nothing is typed
    click("speditbill");
    EXPECT_EQ(text("aptitle"), " 销售(送货)单 - 编辑");
    enterCell(0, "FQTY", "5");
    EXPECT_EQ(cell(0, "FAMOUNT"), "60.00");
    EXPECT_EQ(text("pamount"), "63.00");
    key(Qt::Key_F3);
    EXPECT_EQ(shownTexts(), QStringList{"销售(送货)单保存成功。"});
    EXPECT_EQ(text("aptitle"), " 销售(送货)单 - 查看");
    EXPECT_DOUBLE_EQ(stored("famount", 2).toDouble(), 60);
    EXPECT_EQ(stored("fbillno", 2), "XS002");
    EXPECT_EQ(SelectValue(db(), "cqsalebill", "max(FInterID)"), "2");  // no new bill

    // 签回; then a clerk without the reverse grant may not edit the signed-back bill.
    click("sbqianhui");
    EXPECT_EQ(text("lBillStatus"), "已签回");
    EXPECT_EQ(stored("FBillStatus", 2, 2), "已签回");
    loginClerk({110210, 110211});
    click("speditbill");
    EXPECT_EQ(shownTexts(), QStringList{"您没有权限进行此操作！请咨询系统管理员。"});
    EXPECT_EQ(text("aptitle"), " 销售(送货)单 - 查看");
    folder().loginAs("1");

    // A printed bill cannot be voided before it is reversed.
    db().exec("update cqsalebill set FBillStatus='已打印' where FInterID=2");
    trigger("nzuofei");
    EXPECT_EQ(shownTexts(), QStringList{"本单已在【已打印】状态，不能作废！请先执行反审操作！"});
    EXPECT_EQ(stored("FBillStatus", 2), "已打印");
    Msg::addAnswer(true);
    trigger("nfanshen");
    EXPECT_EQ(shownTexts(), QStringList{"确实要将本单反审到【未打印】状态吗？"});
    EXPECT_EQ(stored("FBillStatus", 2), "未打印");
    Msg::addAnswer(false);
    trigger("nzuofei");
    EXPECT_EQ(shownTexts(), QStringList{"确实要将本单设置为【已作废】状态吗？"});
    EXPECT_EQ(stored("FBillStatus", 2), "未打印");  // answered No
    Msg::addAnswer(true);
    trigger("nzuofei");
    Msg::takeShown();
    EXPECT_EQ(text("lBillStatus"), "已作废");
    click("speditbill");
    EXPECT_EQ(shownTexts(), QStringList{"本单在【已作废】状态，不能再次编辑！"});

    // A copy of the first bill becomes a new bill with the same lines.
    click("sbprevious");
    trigger("ncopy");
    EXPECT_EQ(text("aptitle"), " 销售(送货)单 - 新增");
    EXPECT_EQ(text("lBillStatus"), "未打印");
    EXPECT_EQ(text("edBillNo"), "XS003");
    EXPECT_EQ(child<QDateEdit>("eddate")->date(), QDate::currentDate());
    EXPECT_EQ(window->l_InterID, "0");
    key(Qt::Key_F3);
    EXPECT_EQ(shownTexts(), QStringList{"销售(送货)单保存成功。"});
    EXPECT_EQ(window->l_InterID, "3");
    EXPECT_EQ(stored("fxinghao", 3), "不锈钢螺丝");
    EXPECT_EQ(stored("fcs", 3), "深圳宏达五金");
    EXPECT_EQ(stored("FBillStatus", 3), "未打印");
    EXPECT_EQ(stored("fbillno", 3), "XS003");
    EXPECT_EQ(stored("fbillno", 1), "XS001");  // the original stays
}

TEST_P(SaleBillWindowTest, AClerkWhoMayOnlyOpenBillsCanLookButNotChange)
{
    saveBill("深圳宏达五金", {{"不锈钢螺丝", "M6", "", "100", "0.5"}});
    loginClerk({110210});
    const QString refused = "您没有权限进行此操作！请咨询系统管理员。";

    open("1");
    EXPECT_EQ(text("edBillNo"), "XS001");
    click("sbprevious");
    EXPECT_EQ(shownTexts(), QStringList{"已到第一张单据！"});
    const struct
    {
        const char *what;
        std::function<void()> run;
    } commands[] = {
        {"修改", [&] { click("speditbill"); }},
        {"新增", [&] { key(Qt::Key_F2); }},
        {"拷贝", [&] { trigger("ncopy"); }},
        {"签回", [&] { click("sbqianhui"); }},
        {"作废", [&] { trigger("nzuofei"); }},
        {"单据标题文字设置", [&] { trigger("N5"); }},
        {"表格属性设置", [&] { trigger("ngridsetting"); }},
    };
    for (const auto &c : commands) {
        c.run();
        EXPECT_EQ(shownTexts(), QStringList{refused}) << c.what;
        EXPECT_EQ(text("aptitle"), " 销售(送货)单 - 查看") << c.what;
    }
    // Saving a bill in view mode is refused for the grant before anything else.
    key(Qt::Key_F3);
    EXPECT_EQ(shownTexts(), QStringList{refused});

    // A new bill can be typed but not saved.
    open();
    enterCell(0, "FXINGHAO", "角钢");
    EXPECT_EQ(cell(0, "FUNIT"), "米");
    key(Qt::Key_F3);
    EXPECT_EQ(shownTexts(), QStringList{refused});
    EXPECT_EQ(SelectValue(db(), "cqsalebill", "max(FInterID)"), "1");
    EXPECT_EQ(stored("FBillStatus", 1), "未打印");
}

TEST_P(SaleBillWindowTest, EnterPastTheLastColumnOpensTheNextLine)
{
    const struct
    {
        int codeWidth;
        const char *lands;
    } cases[] = {{90, "FBIANMA"}, {4, "FXINGHAO"}, {0, "FXINGHAO"}};
    session->params.setValue("默认单据行数", "4");  // the title row and three lines
    for (const auto &c : cases) {
        SCOPED_TRACE(c.codeWidth);
        db().exec("update picxGridsetting set fwidth=? where ftablename='cqsalebill' and ffieldname='FBIANMA'", {c.codeWidth});
        open();
        goTo(2, "FDESCRIPTION");  // the last column wide enough to stop in
        key(Qt::Key_Return);
        EXPECT_EQ(lines()->rowCount(), 4);
        EXPECT_EQ(currentRow(), 3);
        EXPECT_EQ(currentField(), c.lands);
        // Down on the last line adds one more and moves into it.
        key(Qt::Key_Down);
        EXPECT_EQ(lines()->rowCount(), 5);
        EXPECT_EQ(currentRow(), 4);
    }
    // In view mode neither Enter nor Down adds lines.
    saveBill("深圳宏达五金", {{"不锈钢螺丝", "M6", "", "1", "1"}});
    open("1");
    goTo(0, "FDESCRIPTION");
    key(Qt::Key_Return);
    key(Qt::Key_Down);
    EXPECT_EQ(lines()->rowCount(), 1);
}

TEST_P(SaleBillWindowTest, TheGridStopsAtTheMostLinesANoteHolds)
{
    session->params.setValue("默认单据行数", QString::number(BillDocument::MaxLines + 1));  // the title row and the lines
    open();
    ASSERT_EQ(lines()->rowCount(), BillDocument::MaxLines);
    for (const int k : {int(Qt::Key_Return), int(Qt::Key_Down)}) {
        goTo(BillDocument::MaxLines - 1, "FDESCRIPTION");
        key(k);
        EXPECT_EQ(lines()->rowCount(), BillDocument::MaxLines) << k;
        const QList<Msg::Shown> shown = Msg::takeShown();
        ASSERT_EQ(shown.size(), 1) << k;
        EXPECT_EQ(shown[0].text, "一张单据最多只能有 10000 行！");
        EXPECT_EQ(shown[0].kind, Msg::Warning);
    }
}

TEST_P(SaleBillWindowTest, RowCommandsAndTheTotalsStrip)
{
    session->params.setValue("默认单据行数", "4");  // the title row and three lines
    open();
    enterCell(0, "FXINGHAO", "角钢");
    enterCell(0, "FQTY", "2");
    enterCell(1, "FXINGHAO", "膨胀螺栓");
    enterCell(1, "FGUIGE", "M10");
    enterCell(1, "FQTY", "4");
    Msg::takeShown();
    EXPECT_EQ(text("pamount"), "30.00");  // 2 × 12 + 4 × 1.5

    // Copying the line down takes its amounts and the strip follows at once.
    goTo(1, "FQTY");
    trigger("ncopyrow");
    EXPECT_EQ(cell(2, "FXINGHAO"), "膨胀螺栓");
    EXPECT_EQ(cell(2, "FAMOUNT"), "6.00");
    EXPECT_EQ(text("pamount"), "36.00");
    goTo(2, "FXINGHAO");
    trigger("ncopycell");  // from the last line: a line is added for the copy
    EXPECT_EQ(lines()->rowCount(), 4);
    EXPECT_EQ(cell(3, "FXINGHAO"), "膨胀螺栓");
    EXPECT_EQ(cell(3, "FAMOUNT"), "");

    goTo(0, "FQTY");
    trigger("nmovedown");
    EXPECT_EQ(cell(1, "FXINGHAO"), "角钢");
    EXPECT_EQ(currentRow(), 1);
    trigger("nmoveup");
    EXPECT_EQ(cell(0, "FXINGHAO"), "角钢");
    trigger("nmoveup");  // already the first line
    EXPECT_EQ(cell(0, "FXINGHAO"), "角钢");

    goTo(0, "FQTY");
    trigger("ndelrow");
    EXPECT_EQ(lines()->rowCount(), 3);
    EXPECT_EQ(cell(0, "FXINGHAO"), "膨胀螺栓");
    EXPECT_EQ(text("pamount"), "12.00");
    trigger("naddrow");
    EXPECT_EQ(lines()->rowCount(), 4);
    EXPECT_EQ(shownTexts(), QStringList());

    // The last line is emptied, never removed.
    for (int i = 0; i < 4; ++i) {
        goTo(0, "FQTY");
        trigger("ndelrow");
    }
    EXPECT_EQ(lines()->rowCount(), 1);
    EXPECT_EQ(cell(0, "FXINGHAO"), "");
    EXPECT_EQ(text("pamount"), "0.00");
    EXPECT_EQ(text("pdaxie"), "零元");
}

TEST_P(SaleBillWindowTest, ProductsArriveByMessageInOrderAndInAnyMode)
{
    open();
    key(Qt::Key_F9);
    for (int i = 0; i < 2; ++i)
        type("6901234567890");  // the same barcode twice
    QCoreApplication::postEvent(window.get(), new BillAddProductEvent(2));
    QCoreApplication::processEvents();
    EXPECT_EQ(cell(0, "FXINGHAO"), "不锈钢螺丝");
    EXPECT_EQ(cell(1, "FXINGHAO"), "不锈钢螺丝");
    EXPECT_EQ(cell(2, "FXINGHAO"), "角钢");
    EXPECT_EQ(text("pqty"), "6.00");
    EXPECT_EQ(text("pamount"), "26.00");  // 2 × 0.5 twice, 2 × 12

    // A picker adds to a bill shown in view mode as well.
    saveBill("深圳宏达五金", {{"角钢", "", "", "1", "12"}});
    open("1");
    QCoreApplication::postEvent(window.get(), new BillAddProductEvent(3));
    QCoreApplication::processEvents();
    EXPECT_EQ(cell(1, "FXINGHAO"), "膨胀螺栓");
    EXPECT_EQ(text("pamount"), "15.00");
}

TEST_P(SaleBillWindowTest, CustomerListFollowsTheTypingAndTheArrows)
{
    open();
    auto *list = child<TextGridView>("advcsgrid");
    const auto selected = [&] { return list->gridModel()->table()->cellAt(list->currentIndex().row(), 3); };
    const struct
    {
        const char *typed, *selects;
    } cases[] = {{"C002", "广州明珠贸易"}, {"guangzhou", "广州明珠贸易"}, {"宝安", "深圳宏达五金"}, {"hongda", "深圳宏达五金"}};
    for (const auto &c : cases) {
        child<QLineEdit>("edcs")->clear();
        child("edcs")->setFocus();
        type(c.typed);
        EXPECT_TRUE(list->isVisible()) << c.typed;
        EXPECT_EQ(selected(), c.selects) << c.typed;
    }
    type("无此客户");
    EXPECT_FALSE(list->isVisible());

    // The arrows walk the list round and put the name into the field.
    child<QLineEdit>("edcs")->clear();
    type("C002");
    const QString first = selected();
    key(Qt::Key_Down);
    const QString second = selected();
    EXPECT_NE(second, first);
    EXPECT_EQ(text("edcs"), second);
    key(Qt::Key_Down);
    EXPECT_EQ(selected(), first);  // round to the top
    key(Qt::Key_Up);
    EXPECT_EQ(text("edcs"), second);
    // A click takes the name and hides the list; focus stays in the field.
    const QModelIndex other = list->gridModel()->index(list->currentIndex().row() == 0 ? 1 : 0, 3);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(other).center());
    EXPECT_EQ(text("edcs"), first);
    EXPECT_FALSE(list->isVisible());
    EXPECT_TRUE(child("edcs")->hasFocus());
}

TEST_P(SaleBillWindowTest, HeaderBlocksFoldAndTheChoiceIsKept)
{
    open();
    const auto shown = [&](const char *name) { return child(name)->isVisibleTo(window.get()); };
    EXPECT_FALSE(shown("edsiji"));
    EXPECT_FALSE(shown("edmemo2"));
    click("sbmore");
    EXPECT_TRUE(shown("edsiji"));
    EXPECT_FALSE(shown("edmemo2"));
    click("sbmore2");
    EXPECT_TRUE(shown("edmemo2"));
    EXPECT_EQ(ReadSetting(folder().appFolder(), Setting::SaleBillPanel), "2");
    EXPECT_EQ(ReadSetting(folder().appFolder(), Setting::SaleBillPanel2), "2");

    open();  // the next window shows all three blocks
    EXPECT_TRUE(shown("edsiji"));
    EXPECT_TRUE(shown("edmemo2"));
    click("sbmore");
    EXPECT_FALSE(shown("edsiji"));
    EXPECT_FALSE(shown("edmemo2"));
    EXPECT_EQ(ReadSetting(folder().appFolder(), Setting::SaleBillPanel), "1");
    click("sbmore");  // the third block comes back with the second
    EXPECT_TRUE(shown("edmemo2"));
}

TEST_P(SaleBillWindowTest, GridSettingsFromTheHeaderShowInTheNextWindow)
{
    open();
    AnswerModal<Tfrmgridsetting>([](Tfrmgridsetting *dialog) {
        EXPECT_EQ(dialog->windowTitle(), "表格设置-销售(送货)单");
        TextGridModel *m = dialog->findChild<TextGridView *>("advgrid")->gridModel();
        for (int r = 0; r < m->rowCount(); ++r) {
            if (m->table()->cell(r, "FSTR1") == "单价") {
                m->setData(m->index(r, m->table()->columnOf("fshowname")), "售价", Qt::EditRole);
                m->setData(m->index(r, m->table()->columnOf("fwidth")), "130", Qt::EditRole);
            }
        }
        dialog->findChild<QPushButton *>("btnOK")->click();
    });
    QHeaderView *header = grid()->horizontalHeader();
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(columnOf("FQTY")) + 10, 5));
    EXPECT_EQ(shownTexts(), QStringList{"保存成功！在您下次登录系统时才能看到效果。"});
    const int price = columnOf("FPRICE");
    EXPECT_EQ(lines()->headerData(price, Qt::Horizontal, Qt::DisplayRole), "单价");  // this window keeps its columns

    open();
    EXPECT_EQ(lines()->headerData(price, Qt::Horizontal, Qt::DisplayRole), "售价");
    EXPECT_EQ(grid()->columnWidth(price), 130);
}

TEST_P(SaleBillWindowTest, ColumnOrderAndWidthsAreSavedForTheNextWindow)
{
    open();
    QHeaderView *header = grid()->horizontalHeader();
    header->moveSection(header->visualIndex(columnOf("FGUIGE")), 0);
    grid()->setColumnWidth(columnOf("FXINGHAO"), 222);
    trigger("nsavewidth");
    EXPECT_EQ(shownTexts(), QStringList{"表格的宽度和列顺序保存成功。"});
    EXPECT_EQ(SelectValue(db(), "piOperation", "FMemo", Where("FFunction=?", {"其它"})), "保存表格宽度和列顺序");

    open();
    header = grid()->horizontalHeader();
    EXPECT_EQ(header->logicalIndex(0), columnOf("FGUIGE"));
    EXPECT_EQ(grid()->columnWidth(columnOf("FXINGHAO")), 222);
    EXPECT_TRUE(grid()->isColumnHidden(columnOf("FNAME")));  // hidden columns stay hidden
}

TEST_P(SaleBillWindowTest, SaveRefusalsPointAtTheFieldAndASavedBillMayOpenTheNext)
{
    open();
    child<QLineEdit>("edcs")->clear();
    key(Qt::Key_F3);
    EXPECT_EQ(shownTexts(), QStringList{"必须输入【客户名称】！"});
    EXPECT_TRUE(child("edcs")->hasFocus());
    child<QLineEdit>("edcs")->setText("新客户");
    key(Qt::Key_F3);
    EXPECT_EQ(shownTexts(), QStringList{"必须在表格至少录入一个产品！"});
    EXPECT_EQ(text("aptitle"), " 销售(送货)单 - 新增");

    // With "保存成功,自动开新单" the saved bill gives way to a new one at once.
    session->params.setValue("保存成功,自动开新单", "1");
    enterCell(0, "FXINGHAO", "角钢");
    enterCell(0, "FQTY", "1");
    key(Qt::Key_F3);
    EXPECT_EQ(shownTexts(), QStringList{"销售(送货)单保存成功。"});
    EXPECT_EQ(stored("fcs", 1), "新客户");
    EXPECT_EQ(text("aptitle"), " 销售(送货)单 - 新增");
    EXPECT_EQ(window->l_InterID, "0");
    EXPECT_EQ(text("edBillNo"), "XS002");
    EXPECT_EQ(text("edcs"), "");
    EXPECT_EQ(cell(0, "FXINGHAO"), "");
    EXPECT_EQ(text("pamount"), "");
    // The customer saved with the bill is on record now and in the list.
    EXPECT_EQ(SelectValue(db(), "picuslink", "FName", Where("FName=?", {"新客户"})), "新客户");
}

TEST_P(SaleBillWindowTest, F3InTheCustomerFieldSavesWithTheCustomerFill)
{
    // The second bill for a customer on record: the clerk types the line first, then the
    // customer's name, and presses F3 without leaving the customer field.
    open();
    enterCell(0, "FXINGHAO", "角钢");
    enterCell(0, "FQTY", "2");
    Msg::takeShown();
    child<QLineEdit>("edcs")->clear();
    child("edcs")->setFocus();
    type("深圳宏达五金");
    ASSERT_TRUE(child("edcs")->hasFocus());
    key(Qt::Key_F3);
    EXPECT_EQ(shownTexts(), QStringList{"销售(送货)单保存成功。"});
    EXPECT_EQ(stored("fcsaddress", 1), "深圳宝安");
    EXPECT_EQ(stored("fcsphone", 1), "0755-8888");
    EXPECT_EQ(stored("fcsbianma", 1), "C001");
    EXPECT_EQ(CountRows(db(), "cqsalebill", "FInterID"), 1);  // one line: the nine empty rows are not stored
    const Where customer("FParentID<>0 and FName=?", {"深圳宏达五金"});
    EXPECT_EQ(SelectValue(db(), "picuslink", "faddress", customer), "深圳宝安");
    EXPECT_EQ(SelectValue(db(), "picuslink", "fphone", customer), "0755-8888");
}

TEST_P(SaleBillWindowTest, ViewModeLocksTheHeaderAndTheGrid)
{
    saveBill("深圳宏达五金", {{"不锈钢螺丝", "M6", "", "1", "1"}});
    open("1");
    const auto locked = [&] {
        return QList<bool>{!child("edcs")->isEnabled(), child<QLineEdit>("edcsaddress")->isReadOnly(),
                           child<QLineEdit>("edmemo2")->isReadOnly(), !child("eddate")->isEnabled(),
                           !child("edpaystyle")->isEnabled(), !(lines()->flags(lines()->index(0, columnOf("FQTY"))) & Qt::ItemIsEditable)};
    };
    EXPECT_EQ(locked(), QList<bool>(6, true));
    click("speditbill");
    EXPECT_EQ(locked(), QList<bool>(6, false));
    // Read-only columns stay locked in edit mode and are painted grey.
    const QModelIndex amount = lines()->index(0, columnOf("FAMOUNT"));
    EXPECT_FALSE(lines()->flags(amount) & Qt::ItemIsEditable);
    EXPECT_EQ(lines()->data(amount, Qt::BackgroundRole).value<QColor>(), QColor(0xE9, 0xEC, 0xED));
}

TEST_P(SaleBillWindowTest, TheGridIsExportedToAWorkbook)
{
    const QString id = saveBill("深圳宏达五金", {{"不锈钢螺丝", "M6", "", "10", "0.5"}, {"角钢", "", "", "2", "12"}});
    open(id);
    const QString path = folder().appFolder() + "lines";  // no extension: ".XLS" is added
    FileDialog::startScript({path});
    trigger("gexport");
    FileDialog::stopScript();
    QString error;
    auto reader = SpreadsheetReader::open(path + ".XLS", &error);
    ASSERT_TRUE(reader) << error.toStdString();
    const QList<QStringList> rows = reader->readSheet(0, &error);
    ASSERT_GE(rows.size(), 3);
    const int name = rows[0].indexOf("产品名称");
    ASSERT_GE(name, 0);
    EXPECT_EQ(rows[1][name], "不锈钢螺丝");
    EXPECT_EQ(rows[2][name], "角钢");
    EXPECT_EQ(reader->sheetNames().value(0), "销售(送货)单");
    EXPECT_EQ(SelectValue(db(), "piOperation", "count(*)", Where("FFunction=?", {"导出"})), "1");

    // An existing file is replaced only when the user agrees.
    const QByteArray before = [&] { QFile f(path + ".XLS"); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    FileDialog::startScript({path + ".XLS"});
    Msg::addAnswer(false);
    trigger("gexport");
    FileDialog::stopScript();
    EXPECT_EQ(Msg::shown().last().text, QString("File %1.XLS 文件已经存在，是否覆盖文件 ?").arg(path));
    QFile after(path + ".XLS");
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
    EXPECT_EQ(SelectValue(db(), "piOperation", "count(*)", Where("FFunction=?", {"导出"})), "2");  // logged all the same
}

// A product that cannot be read (the database fails) adds nothing, fills nothing and says why.
TEST_P(SaleBillWindowTest, AFailedProductReadChangesNoLineAndSaysSo)
{
    open();
    Msg::takeShown();
    const int rows = lines()->rowCount();
    db().exec("alter table cqproduct rename to cqproduct_gone");
    QCoreApplication::postEvent(window.get(), new BillAddProductEvent(2));
    QCoreApplication::processEvents();
    EXPECT_EQ(lines()->rowCount(), rows);
    EXPECT_EQ(cell(0, "FXINGHAO"), "");
    QList<Msg::Shown> shown = Msg::takeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, Msg::Error);
    EXPECT_TRUE(shown[0].text.startsWith("读取产品资料失败，没有添加产品。")) << shown[0].text.toStdString();

    goTo(0, "FBIANMA");
    type("P001");
    key(Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(cell(0, "FBIANMA"), "P001");  // the text typed stays, nothing else is filled
    EXPECT_EQ(cell(0, "FXINGHAO"), "");
    EXPECT_EQ(cell(0, "FUNIT"), "");
    shown = Msg::takeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, Msg::Error);
    EXPECT_TRUE(shown[0].text.startsWith("读取产品资料失败，本行没有改动。")) << shown[0].text.toStdString();
}

// Leaving a note with typed lines asks whether to save it: 是 saves as F3 does, 否 drops the
// changes, 取消 keeps the note as it is.
TEST_P(SaleBillWindowTest, LeavingATypedNoteAsksWhetherToSaveIt)
{
    const QString first = saveBill("深圳宏达五金", {{"不锈钢螺丝", "M6", "", "100", "0.5"}});
    const struct
    {
        const char *how;
        Msg::Answer answer;
    } cases[] = {
        {"spclose", Msg::Cancel}, {"spclose", Msg::No}, {"spclose", Msg::Yes},
        {"F2", Msg::Cancel},      {"F2", Msg::No},      {"F2", Msg::Yes},
        {"sbprevious", Msg::Cancel}, {"sbprevious", Msg::No}, {"sbprevious", Msg::Yes},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.how) + " " + std::to_string(c.answer));
        db().exec(QStringLiteral("delete from cqsalebill where FInterID<>") + first);
        open();
        child<QLineEdit>("edcs")->setText("广州明珠贸易");
        enterCell(0, "FXINGHAO", "角钢");
        enterCell(0, "FQTY", "4");
        Msg::takeShown();
        if (c.answer == Msg::Cancel)
            Msg::addCancel();
        else
            Msg::addAnswer(c.answer == Msg::Yes);
        if (QString(c.how) == "F2")
            key(Qt::Key_F2);
        else
            click(c.how);
        const QStringList shown = shownTexts();
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown[0], "单据已修改，是否保存？");
        const bool saved = CountRows(db(), "cqsalebill", "FInterID", Where("fcs=?", {"广州明珠贸易"})) == 1;
        EXPECT_EQ(saved, c.answer == Msg::Yes);
        if (c.answer == Msg::Yes)
            EXPECT_EQ(shown.value(1), "销售(送货)单保存成功。");
        if (c.answer == Msg::Cancel) {
            EXPECT_TRUE(window->isVisible());
            EXPECT_EQ(window->l_InterID, "0");
            EXPECT_EQ(cell(0, "FXINGHAO"), "角钢");
            EXPECT_EQ(text("aptitle"), " 销售(送货)单 - 新增");
        } else if (QString(c.how) == "spclose") {
            EXPECT_FALSE(window->isVisible());
        } else if (QString(c.how) == "F2") {
            EXPECT_EQ(window->l_InterID, "0");
            EXPECT_EQ(cell(0, "FXINGHAO"), "");
        } else {
            EXPECT_EQ(window->l_InterID, first);
            EXPECT_EQ(cell(0, "FXINGHAO"), "不锈钢螺丝");
        }
        window.reset();
    }
}

TEST_P(SaleBillWindowTest, ANoteNobodyChangedLeavesWithoutAQuestion)
{
    const QString first = saveBill("深圳宏达五金", {{"不锈钢螺丝", "M6", "", "100", "0.5"}});
    // A new note, walked through with Enter but not typed into; a stored one in edit mode.
    open();
    child("edzbbillno")->setFocus();
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    key(Qt::Key_F2);
    click("sbnext");
    EXPECT_EQ(window->l_InterID, first);
    click("speditbill");
    child("edcs")->setFocus();
    child("edzbbillno")->setFocus();  // leaving the customer fills the contact from the record again
    click("spclose");
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(shownTexts(), QStringList());
}

TEST_P(SaleBillWindowTest, AFailedSaveOnLeavingKeepsTheNote)
{
    open();
    child<QLineEdit>("edcs")->clear();
    enterCell(0, "FXINGHAO", "角钢");
    Msg::takeShown();
    Msg::addAnswer(true);
    click("spclose");
    EXPECT_EQ(shownTexts(), (QStringList{"单据已修改，是否保存？", "必须输入【客户名称】！"}));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(cell(0, "FXINGHAO"), "角钢");
    EXPECT_EQ(CountRows(db(), "cqsalebill", "FInterID"), 0);
}

// A copy of a stored note with unsaved changes: 是 stores them in the original first, 否 copies
// the note as stored.
TEST_P(SaleBillWindowTest, CopyingAChangedStoredNoteAsksFirst)
{
    for (const bool save : {true, false}) {
        SCOPED_TRACE(save);
        db().exec("delete from cqsalebill");
        const QString id = saveBill("深圳宏达五金", {{"不锈钢螺丝", "M6", "", "100", "0.5"}});
        open(id);
        click("speditbill");
        enterCell(0, "FQTY", "7");
        Msg::takeShown();
        Msg::addAnswer(save);
        trigger("ncopy");
        EXPECT_EQ(shownTexts().value(0), "单据已修改，是否保存？");
        EXPECT_EQ(window->l_InterID, "0");
        EXPECT_DOUBLE_EQ(stored("fqty", id.toInt()).toDouble(), save ? 7 : 100);
        EXPECT_DOUBLE_EQ(cell(0, "FQTY").toDouble(), save ? 7 : 100);
        // The copy itself is unchanged until typed into.
        click("spclose");
        EXPECT_EQ(shownTexts(), QStringList());
        EXPECT_FALSE(window->isVisible());
        window.reset();
    }
}

TEST_P(SaleBillWindowTest, ANumberBeyondItsBoundIsRefusedInItsCellAndTheLineStaysAsItWas)
{
    open();
    enterCell(0, "FXINGHAO", "角钢");
    enterCell(0, "FQTY", "3");
    ASSERT_EQ(cell(0, "FAMOUNT"), "36.00");
    Msg::takeShown();

    const struct
    {
        const char *field;
        const char *typed;
        const char *warning;
    } cases[] = {
        {"FQTY", "1000000000", "【数量】“1000000000”超出范围：数值必须小于 1,000,000,000（正负均可）！"},
        {"FPRICE", "1000000000", "【单价】“1000000000”超出范围：数值必须小于 1,000,000,000（正负均可）！"},
    };
    for (const auto &c : cases) {
        enterCell(0, c.field, c.typed);
        EXPECT_EQ(shownTexts(), QStringList{QString::fromUtf8(c.warning)}) << c.field;
        EXPECT_EQ(cell(0, "FQTY"), "3.00") << c.field;
        EXPECT_EQ(cell(0, "FPRICE"), "12") << c.field;
        EXPECT_EQ(cell(0, "FAMOUNT"), "36.00") << c.field;
    }
}

TEST_P(SaleBillWindowTest, ANoteWithTextInANumberColumnSaysSoWhenOpened)
{
    const QString id = saveBill("深圳宏达五金", {{"角钢", "", "", "2", "12"}});
    if (db().dialect().isPostgres())
        GTEST_SKIP() << "PostgreSQL's number columns take numbers only";
    // As a hand edit leaves it.
    db().exec("update cqsalebill set famount=? where FInterID=?", {"abc", id.toInt()});
    open(id);
    EXPECT_EQ(shownTexts(), QStringList{"本单有数据库中不能读作数字的内容，请更正后再保存：\n第1行【金额】：abc"});
    EXPECT_EQ(cell(0, "FAMOUNT"), "abc");
}
