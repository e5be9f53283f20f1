/*
 * Exercises the system settings dialog on each backend through its widgets, found by object name.
 * SetUp opens a session with three preset parameters: a choice value of 9 that matches no option,
 * an empty quantity precision, and a printer name. open() builds and activates a fresh dialog, and
 * the tests compare what it shows with the values stored in pisysparameter and cqcompanyinfo. The
 * tests cover the values shown and each save check with the page and field it focuses. They also
 * cover a saved row count reaching a new sale bill, the precision preview, the logo, register and
 * upgrade buttons, bill type editing, and Enter-key navigation.
 */
#include "admin/frmsyssetting.h"
#include "bills/frmbillinfoedit.h"
#include "bills/frmsalebill.h"
#include "core/queryhelpers.h"
#include "testkit/answermodal.h"
#include "testkit/sessionkit.h"
#include "ui/filedialog.h"
#include "ui/msg.h"
#include "ui/textgridmodel.h"
#include "ui/textgridview.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

class SysSettingTest : public BackendTest
{
protected:
    // Message boxes are recorded instead of shown; tests read them with Msg::takeShown.
    void SetUp() override
    {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        Msg::startScript();
        // With 数量精度 stored empty, the quantity box shows #0.00, and the choice value 9 ticks no
        // radio button.
        session = OpenSession(folder(), {{"销售单列取数来自", "9"}, {"数量精度", ""}, {"默认打印机", "办公室的打印机"}});
    }
    void TearDown() override
    {
        dialog.reset();
        Msg::stopScript();
        BackendTest::TearDown();
    }
    // Replaces any earlier dialog, so each pass of the save-check loop starts again from the
    // stored values. Making it the active window lets focus checks and key clicks reach its
    // widgets.
    TFRMSYSSETTING *open()
    {
        dialog = std::make_unique<TFRMSYSSETTING>(*session);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        return dialog.get();
    }
    // A missing widget is recorded as a failure without stopping the test.
    template<typename T = QWidget>
    T *child(const char *name)
    {
        T *w = dialog->findChild<T *>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    QLineEdit *edit(const char *name) { return child<QLineEdit>(name); }
    // Caption of the current tab, used to check which page a refused save switched to.
    QString page() { return child<QTabWidget>("pages")->tabText(child<QTabWidget>("pages")->currentIndex()); }
    // Reads a parameter straight from pisysparameter, bypassing the dialog and the session.
    QString stored(const char *name) { return SelectValue(db(), "pisysparameter", "fparameter", Where("fname=?", {QString::fromUtf8(name)})); }

    std::unique_ptr<Session> session;
    std::unique_ptr<TFRMSYSSETTING> dialog;
};
VORDEX_INSTANTIATE_BACKENDS(SysSettingTest);

TEST_P(SysSettingTest, ShowsTheStoredValues)
{
    open();
    EXPECT_EQ(dialog->windowTitle(), "系统设置");
    EXPECT_EQ(page(), "基本参数");
    EXPECT_EQ(edit("edDefRowCount")->text(), session->params.value("默认单据行数"));
    // A stored value that is none of the options ticks none.
    for (const char *name : {"rbcpk", "rbxsd", "rbkhcp"})
        EXPECT_FALSE(child<QRadioButton>(name)->isChecked()) << name;
    EXPECT_TRUE(child<QRadioButton>("showdaxie_yes")->isChecked());
    EXPECT_EQ(child<QComboBox>("edqtyround")->currentText(), "#0.00");
    EXPECT_EQ(child<QLabel>("exedqtyround")->text(), "例子:1234.56");
    // Ten numbering styles; the text of the last one is checked in full.
    EXPECT_EQ(child<QComboBox>("cbBILLNOSTYLE")->count(), 10);
    EXPECT_EQ(child<QComboBox>("cbBILLNOSTYLE")->itemText(9), "10、客户编码+“-”+按年月+流水编号(如:JS-201304001)");
    // The printer and module combos both start with an empty entry.
    EXPECT_EQ(child<QComboBox>("edPRINTERNAME")->itemText(0), "");
    EXPECT_EQ(child<QComboBox>("cbONLYMODULE")->itemText(0), "");
    // The bill types that are not hidden, with their captions and number prefixes.
    const GridTable *types = child<TextGridView>("billgrid")->gridModel()->table();
    QStringList shownTypes;
    for (int r = 0; r < types->rowCount(); ++r)
        shownTypes.append(types->cell(r, "FName") + '|' + types->cell(r, "FCaptionName") + '|' + types->cell(r, "FPrefix"));
    EXPECT_EQ(shownTypes, QStringList({"销售送货单|销售(送货)单|XS", "对账单|对账单|DZ"}));
    EXPECT_FALSE(child<QWidget>("PPRINTEDIT")->isVisibleTo(dialog.get()));
    // Takes one screenshot per page; index 4 is the company page that the other tests use.
    for (int i = 0; i < 5; ++i) {
        child<QTabWidget>("pages")->setCurrentIndex(i);
        SaveShot(dialog.get(), QStringLiteral("syssetting-%1").arg(i));
    }

    // An untouched choice group writes its stored value back.
    child<QPushButton>("btnsave")->click();
    EXPECT_TRUE(Msg::takeShown().isEmpty());
    EXPECT_TRUE(dialog->saved());
    EXPECT_EQ(stored("销售单列取数来自"), "9");
    // So does a printer this machine does not have.
    EXPECT_EQ(stored("默认打印机"), "办公室的打印机");
}

TEST_P(SysSettingTest, EveryCheckOfSaveShowsItsMessageOnItsPage)
{
    // In one case, five serial digits allow at most 99999, so a start number of 100000 is refused.
    // The backup folder and separator cases tick their yes button first, since those fields are
    // only checked when the option is on.
    const struct
    {
        // Field names and the text typed into each before saving.
        std::initializer_list<std::pair<const char *, const char *>> fields;
        const char *tick;  // a radio button to tick first, or empty
        // The expected warning, the tab caption it must switch to, and the object name that must
        // hold focus.
        const char *message, *page, *focus;
    } cases[] = {
        {{{"edDefRowCount", "2"}}, "", "默认单据行数必须大于3，请更正!", "基本参数", "edDefRowCount"},
        {{{"edDefRowCount", "x"}}, "", "默认单据行数输入错误，请更正!", "基本参数", "edDefRowCount"},
        {{{"edAutoSearchDay", "1"}}, "", "自动查单天数必须大于2，请更正!", "基本参数", "edAutoSearchDay"},
        {{{"edBILLNODECIMAL", "1"}}, "", "流水编号位数必须大于2，请更正!", "单据编号", "edBILLNODECIMAL"},
        {{{"edBILLNODECIMAL", "5"}, {"edBEGINBILLNO", "100000"}}, "", "起始单号设置过大，请重新设置!", "单据编号", "edBEGINBILLNO"},
        {{{"edBEGINBILLNO", "1a"}}, "", "起始单号设置错误，必须输入数字!", "单据编号", "edBEGINBILLNO"},
        {{{"edtiaomaqty", "2"}}, "", "条码最少位数必须大于3，请更正!", "基本参数", "edtiaomaqty"},
        {{{"edDEFAULTSHUILV", "abc"}}, "", "默认税率输入错误，请更正!", "基本参数", "edDEFAULTSHUILV"},
        {{{"edTIAOMAINPUTQTY", "两个"}}, "", "“条码开单自动输入数量”输入错误，请更正!", "基本参数", "edTIAOMAINPUTQTY"},
        {{{"AUTOBACKUPDirectory", "/no/such/folder"}}, "AUTOBACKUP_yes", "数据备份存放目录不正确，请选择正确的存放目录!", "基本参数", "AUTOBACKUPDirectory"},
        {{{"edGuigeToQtyFG", ""}}, "GuigeToQty_yes", "根据规格推导计算数量时，必须输入数字间的分隔符号!", "开单参数", "edGuigeToQtyFG"},
        {{{"edGuigeToQtyFM", "千"}}, "", "分母参数设置错误，必须输入数字!", "开单参数", "edGuigeToQtyFM"},
    };
    for (const auto &c : cases) {
        open();
        // Starting on the last page means each warning must switch back to the page holding its
        // field.
        child<QTabWidget>("pages")->setCurrentIndex(4);
        if (*c.tick)
            child<QRadioButton>(c.tick)->setChecked(true);
        for (const auto &[name, value] : c.fields)
            edit(name)->setText(QString::fromUtf8(value));
        child<QPushButton>("btnsave")->click();
        const QList<Msg::Shown> shown = Msg::takeShown();
        // Exactly one warning, so save stops at the first failed check.
        ASSERT_EQ(shown.size(), 1) << c.message;
        EXPECT_EQ(shown[0].kind, Msg::Warning);
        EXPECT_EQ(shown[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(page(), QString::fromUtf8(c.page)) << c.message;
        // Focus is compared by object name, using an empty name when no widget has focus.
        EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), QString::fromLatin1(c.focus)) << c.message;
        EXPECT_FALSE(dialog->saved());
        EXPECT_TRUE(dialog->isVisible());
    }
    // None of the refused saves wrote the row count.
    EXPECT_EQ(stored("默认单据行数"), session->params.value("默认单据行数"));
}

TEST_P(SysSettingTest, ASavedRowCountAndPrecisionReachTheNextBill)
{
    open();
    edit("edDefRowCount")->setText("6");
    child<QComboBox>("edjineround")->setCurrentText("#0.000");
    // With automatic backup off, the bad folder below is not checked, and the stored backup
    // setting becomes empty.
    child<QRadioButton>("AUTOBACKUP_no")->setChecked(true);
    edit("AUTOBACKUPDirectory")->setText("/no/such/folder");
    edit("edFCName")->setText("岚舟五金");
    child<QPushButton>("btnsave")->click();
    EXPECT_TRUE(Msg::takeShown().isEmpty());
    EXPECT_TRUE(dialog->saved());
    EXPECT_EQ(stored("默认单据行数"), "6");
    EXPECT_EQ(stored("金额精度"), "#0.000");
    EXPECT_EQ(session->params.value("金额精度"), "#0.000");  // in memory at once
    EXPECT_EQ(stored("退出时自动备份数据库"), "");
    EXPECT_EQ(SelectValue(db(), "cqcompanyinfo", "FCName", Where("FItemID=1")), "岚舟五金");

    TfrmSaleBill bill(*session);
    bill.show();
    // The saved row count of 6 includes the title row, so the model holds 5 rows.
    EXPECT_EQ(bill.findChild<TextGridView *>("advgrid")->gridModel()->rowCount(), 5);  // the title row counts
}

TEST_P(SysSettingTest, PrecisionLogoEngineAndUpgrade)
{
    open();
    auto *box = child<QComboBox>("edqtyround");
    box->setCurrentText("#,##0.0");
    // The preview updates on editingFinished, which setCurrentText alone does not send. With
    // #,##0.0, the sample 1234.56 shows as 1,234.6.
    Q_EMIT box->lineEdit()->editingFinished();
    EXPECT_EQ(child<QLabel>("exedqtyround")->text(), "例子:1,234.6");
    EXPECT_TRUE(Msg::takeShown().isEmpty());
    // A pattern that is no number format gives exactly one message.
    box->setCurrentText("abc");
    Q_EMIT box->lineEdit()->editingFinished();
    QList<Msg::Shown> shown = Msg::takeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text, "数据精度格式设置错误！");

    // The file's name ends in .gif but its bytes are no picture, and the test expects it to be
    // refused with a warning naming the file.
    const QString notPicture = folder().appFolder() + "logo.gif";
    QFile f(notPicture);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("GIF? no");
    f.close();
    FileDialog::startScript({notPicture});
    // Double-clicking the logo opens the file dialog, which the script answers with that file.
    QTest::mouseDClick(child<QLabel>("APLOGO"), Qt::LeftButton);
    FileDialog::stopScript();
    shown = Msg::takeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, Msg::Warning);
    EXPECT_EQ(shown[0].text, "文件【" + notPicture + "】不是可以识别的图片。");

    // Each button reports its own success message, in click order.
    child<QPushButton>("btnprintregister")->click();
    child<QPushButton>("Button1")->click();
    shown = Msg::takeShown();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].text, "打印控件重新注册成功。");
    EXPECT_EQ(shown[1].text, "数据库升级成功！");
}

TEST_P(SysSettingTest, EditingABillTypeReloadsTheList)
{
    open();
    auto *grid = child<TextGridView>("billgrid");
    const GridTable *table = grid->gridModel()->table();
    int row = 0;
    // Looks for bill type 103 by its ftypeid; the row must exist before the edit.
    while (row < table->rowCount() && table->cell(row, "ftypeid") != "103")
        ++row;
    ASSERT_LT(row, table->rowCount());
    // Selects a cell in that row, so the edit button acts on that type.
    grid->setCurrentIndex(grid->gridModel()->index(row, 3));
    // Registered before the click below, so the handler fills in the caption and confirms once the
    // edit window opens.
    AnswerModal<TfrmBillInfoEdit>([](TfrmBillInfoEdit *edit) {
        edit->findChild<QLineEdit *>("edcaptionname")->setText("送货单");
        edit->findChild<QPushButton *>("btnOK")->click();
    });
    child<QToolButton>("sbbilledit")->click();
    // The table pointer taken before the edit now holds the new caption, so the list was reloaded
    // into the same table.
    EXPECT_EQ(table->cell(row, "FCaptionName"), "送货单");
}

// Enter walks the fields of the page shown, as a clerk filling in the company data does, and on
// the last field saves.
TEST_P(SysSettingTest, EnterMovesThroughTheFieldsAndTheLastOneSaves)
{
    open();
    // Key clicks go to the focus widget, so the dialog must be active first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    // Save is the default button, yet Enter inside a field moves on instead of saving.
    EXPECT_TRUE(child<QPushButton>("btnsave")->isDefault());
    child<QTabWidget>("pages")->setCurrentIndex(4);
    edit("edFCName")->setFocus();
    edit("edFCName")->clear();
    // Sends the key to whichever widget has focus at that moment, so each press follows the
    // previous move.
    const auto keyToFocus = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
    QTest::keyClicks(QApplication::focusWidget(), "Lanzhou Hardware");
    keyToFocus(Qt::Key_Return);
    EXPECT_TRUE(edit("edFCSimpleName")->hasFocus());
    QTest::keyClicks(QApplication::focusWidget(), "LZ");
    EXPECT_EQ(edit("edFCName")->text(), "Lanzhou Hardware");
    EXPECT_EQ(edit("edFCSimpleName")->text(), "LZ");
    // On to the last field, then Enter saves.
    QStringList walked;
    // The cap of 20 presses ends the loop if focus never reaches edFShuihao; 12 moves are expected
    // after edFCSimpleName.
    for (int i = 0; i < 20 && !edit("edFShuihao")->hasFocus(); ++i) {
        keyToFocus(Qt::Key_Return);
        walked.append(QApplication::focusWidget()->objectName());
    }
    EXPECT_EQ(walked.size(), 12) << walked.join(' ').toStdString();
    SaveShot(dialog.get(), "syssetting-company-last-field");
    // Reaching the last field does not save; only the next Enter does, and it also closes the
    // dialog.
    EXPECT_FALSE(dialog->saved());
    keyToFocus(Qt::Key_Return);
    EXPECT_TRUE(dialog->saved());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(SelectValue(db(), "cqcompanyinfo", "FCName", Where("FItemID=1")), "Lanzhou Hardware");
    EXPECT_EQ(SelectValue(db(), "cqcompanyinfo", "FCSimpleName", Where("FItemID=1")), "LZ");
}

TEST_P(SysSettingTest, EnterOnTheFirstPageMovesOnInsteadOfSaving)
{
    open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    // On the first page, Enter in the row count field moves focus and neither saves nor closes,
    // keeping the typed 7.
    edit("edDefRowCount")->setFocus();
    edit("edDefRowCount")->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), "7");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(edit("edDefRowCount")->hasFocus());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->saved());
    EXPECT_EQ(edit("edDefRowCount")->text(), "7");
}
