/*
 * Tests the pickers opened from the sale bill editor. Products chosen by double click or Enter are
 * appended to the bill after its last filled line while the picker stays open. The picker may
 * delete a major class that holds no products. A double click on the customer field opens the
 * customer picker, and its choice replaces the field text.
 */
#include "salebillwindow.h"
#include "testkit/answermodal.h"

#include "bills/frmcustomerselect.h"
#include "bills/frmproductselect.h"
#include "masterdata/frmproduct.h"

#include <QTreeWidget>

class ProductPickerTest : public SaleBillWindowTest
{
};
VORDEX_INSTANTIATE_BACKENDS(ProductPickerTest);

namespace {

// Selects a cell in column 1 of the row and emits the view's doubleClicked signal directly,
// without needing a screen position.
void chooseRow(TfrmProductSelect &picker, int row)
{
    auto *grid = picker.findChild<TextGridView *>("advgrid");
    grid->setCurrentIndex(grid->gridModel()->index(row, 1));
    Q_EMIT grid->doubleClicked(grid->currentIndex());
}

} // namespace

TEST_P(ProductPickerTest, ThePickerAddsLinesAfterTheLastFilledLineAndStaysOpen)
{
    open();
    enterCell(1, "FXINGHAO", "角钢");
    shownTexts();
    TfrmProductSelect picker(*session, window.get());
    // l_BILLHANDLE points the picker at the editor that receives the chosen lines.
    picker.l_Select = true;
    picker.l_BILLHANDLE = window.get();
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    EXPECT_EQ(picker.findChild<QLabel *>("ptitle")->text(), "   产品资料列表 (操作方法:双击某个产品进行选择)");
    // One class only: nothing is selected until the clerk picks it.
    auto *grid = picker.findChild<TextGridView *>("advgrid");
    EXPECT_EQ(grid->gridModel()->rowCount(), 0);
    auto *tree = picker.findChild<QTreeWidget *>("tvproduct");
    tree->setCurrentItem(tree->topLevelItem(0));
    ASSERT_EQ(grid->gridModel()->rowCount(), 3);
    chooseRow(picker, 2);
    chooseRow(picker, 0);
    // Enter in the grid chooses as well.
    grid->setFocus();
    grid->setCurrentIndex(grid->gridModel()->index(2, 1));
    QTest::keyClick(grid, Qt::Key_Return);
    // Lets the work queued by the Enter key run before the cells are read.
    QCoreApplication::processEvents();
    EXPECT_TRUE(picker.isVisible());
    EXPECT_EQ(cell(0, "FXINGHAO"), "");
    EXPECT_EQ(cell(1, "FXINGHAO"), "角钢");
    EXPECT_EQ(cell(2, "FXINGHAO"), "膨胀螺栓");
    EXPECT_EQ(cell(3, "FXINGHAO"), "不锈钢螺丝");
    EXPECT_EQ(cell(4, "FXINGHAO"), "膨胀螺栓");
    // Esc closes the picker.
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_FALSE(picker.isVisible());
}

TEST_P(ProductPickerTest, ThePickerMayDeleteTheLastEmptyMajorClass)
{
    // Without products, the only class is empty and may be deleted.
    db().exec("delete from cqproduct");
    open();
    TfrmProductSelect picker(*session, window.get());
    picker.l_Select = true;
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    auto *tree = picker.findChild<QTreeWidget *>("tvproduct");
    tree->setCurrentItem(tree->topLevelItem(0));
    // Answers Yes to the delete confirmation.
    Msg::addAnswer(true);
    picker.findChild<QToolButton *>("sbdelete")->click();
    EXPECT_EQ(shownTexts(), QStringList{"确实要删除产品大类【默认分类】吗？"});
    EXPECT_EQ(CountRows(db(), "cqproductclass", "FClassID"), 0);
    EXPECT_EQ(picker.findChild<QToolButton *>("sbtvce")->text(), "收起");
}

TEST_P(ProductPickerTest, DoubleClickOnTheCustomerFieldPicksACustomer)
{
    open();
    auto *customer = child<QLineEdit>("edcs");
    // Two words, part of a name and part of a phone number, must narrow the customer picker to
    // exactly one row.
    customer->setText("宏达 0755");
    QString shownTitle;
    // The handler is registered before the double click that opens the modal picker.
    AnswerModal<TfrmCustomerSelect>([&](TfrmCustomerSelect *picker) {
        shownTitle = picker->windowTitle();
        auto *grid = picker->findChild<TextGridView *>("advgrid");
        ASSERT_EQ(grid->gridModel()->rowCount(), 1);
        grid->setCurrentIndex(grid->gridModel()->index(0, 1));
        Q_EMIT grid->doubleClicked(grid->currentIndex());
    });
    QTest::mouseDClick(customer, Qt::LeftButton);
    EXPECT_EQ(shownTitle, "客户资料 - 选择");
    EXPECT_EQ(customer->text(), "深圳宏达五金");
}
