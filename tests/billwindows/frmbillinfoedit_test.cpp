/*
 * Drives the dialog that edits the caption, prefix and description of the bill type with FTypeID
 * 103 in cqStockBillType. Enter moves between fields. OK refuses a blank or already used caption
 * or prefix with one warning, focuses the offending field and keeps the dialog open. A valid entry
 * is stored with its caption trimmed, and the dialog is accepted.
 */
#include "bills/frmbillinfoedit.h"
#include "core/queryhelpers.h"
#include "testkit/testkit.h"
#include "ui/msg.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class BillInfoEditTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // Scripting makes Msg record each message for takeShown instead of blocking. TearDown
        // stops it before the backend is torn down.
        Msg::startScript();
    }
    void TearDown() override
    {
        Msg::stopScript();
        BackendTest::TearDown();
    }
};
VORDEX_INSTANTIATE_BACKENDS(BillInfoEditTest);

TEST_P(BillInfoEditTest, RefusalsFocusTheirFieldAndAGoodEntryIsStored)
{
    TfrmBillInfoEdit dialog(db(), 103);
    dialog.show();
    // hasFocus reports true only inside the active window, so the focus checks below depend on
    // this.
    QApplication::setActiveWindow(&dialog);
    auto *name = dialog.findChild<QLineEdit *>("edcaptionname");
    auto *prefix = dialog.findChild<QLineEdit *>("edprefix");
    auto *description = dialog.findChild<QLineEdit *>("eddescription");
    EXPECT_EQ(dialog.windowTitle(), "单据编号名称 - 编辑");
    EXPECT_EQ(name->text(), "销售(送货)单");
    EXPECT_EQ(prefix->text(), "XS");

    // Enter walks the fields.
    name->setFocus();
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_TRUE(prefix->hasFocus());

    // Each case gives the typed caption and prefix, the expected warning and the field that must
    // take focus. A single space counts as blank. 对账单 and DZ must already belong to another stored
    // bill type.
    const struct
    {
        const char *name, *prefix, *refusal;
        QLineEdit *focus;
    } refusals[] = {
        {" ", "XS", "必须输入【显示名称】！", name},
        {"送货单", "", "必须输入【编号前缀】！", prefix},
        {"对账单", "XS", "【显示名称】已经使用，请重新输入！", name},
        {"送货单", "DZ", "【编号前缀】已经使用，请重新输入！", prefix},
    };
    for (const auto &r : refusals) {
        name->setText(r.name);
        prefix->setText(r.prefix);
        // Focus starts on the description, so a focused caption or prefix afterwards shows that OK
        // moved it there.
        description->setFocus();
        dialog.findChild<QPushButton *>("btnOK")->click();
        const QList<Msg::Shown> shown = Msg::takeShown();
        ASSERT_EQ(shown.size(), 1) << r.refusal;
        EXPECT_EQ(shown[0].text, r.refusal);
        EXPECT_EQ(shown[0].kind, Msg::Warning);
        EXPECT_TRUE(r.focus->hasFocus()) << r.refusal;
        EXPECT_TRUE(dialog.isVisible());
    }
    // No refusal wrote anything.
    EXPECT_EQ(SelectValue(db(), "cqStockBillType", "FCaptionName", Where("FTypeID=?", {103})), "销售(送货)单");

    // The surrounding spaces are trimmed before storing, and the apostrophe is stored as typed.
    name->setText(" 送货单 ");
    prefix->setText("SH");
    description->setText("O'Neil 的送货单");
    dialog.findChild<QPushButton *>("btnOK")->click();
    EXPECT_TRUE(Msg::takeShown().isEmpty());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    QSqlQuery q = db().exec("select FCaptionName, FPrefix, FDescription from cqStockBillType where FTypeID=103");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "送货单");
    EXPECT_EQ(q.value(1).toString(), "SH");
    EXPECT_EQ(q.value(2).toString(), "O'Neil 的送货单");
}
