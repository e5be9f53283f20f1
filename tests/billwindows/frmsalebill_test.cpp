#include "salebillwindow.h"

#include "bills/billaddproductevent.h"
#include "bills/billdocument.h"
#include "bills/billstore.h"
#include "core/gridsettings.h"

#include <QComboBox>
#include <QDateEdit>
#include <QMenu>

VORDEX_INSTANTIATE_BACKENDS(SaleBillWindowTest);

TEST_P(SaleBillWindowTest, AClerkTypesABillAndSavesIt)
{
    // The discount column is shown in this shop.
    db().exec("update picxGridsetting set fwidth=60 where ftablename='cqsalebill' and ffieldname='FZHEKOU'");
    open();
    EXPECT_EQ(text("aptitle"), " 销售(送货)单 - 新增");
    EXPECT_EQ(window->windowTitle(), "销售(送货)单");
    EXPECT_EQ(lines()->rowCount(), 3);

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

    // Line 1 by name and specification, with a discount; Enter walks the columns.
    enterCell(0, "FXINGHAO", "不锈钢螺丝");
    EXPECT_EQ(currentField(), "FGUIGE");
    type("M6");
    key(Qt::Key_Return);
    EXPECT_EQ(cell(0, "FUNIT"), "个");
    EXPECT_EQ(cell(0, "FPRICE"), "0.5");
    EXPECT_EQ(cell(0, "FBIANMA"), "P001");
    // The specification M6 is no number: the derivation warns and names the separator.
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

    // Line 2 by quick entry; the specification gives the quantity.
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
