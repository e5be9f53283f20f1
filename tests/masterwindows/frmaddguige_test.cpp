/*
 * Drives the product editor dialog over each backend, opening it either for a new product (id "0")
 * or for an existing row. It checks the loaded fields, a field caption taken from the grid
 * settings table, and the fold state written to the settings file. It also covers pictures, which
 * are refused until the product is saved and are then written straight into the product row as
 * JPEG. Prices that do not parse keep the dialog open, and a barcode taken by another writer while
 * the repeat question is open is caught. Each test seeds rows, opens the editor through
 * openEditor, clicks buttons by object name, then reads the database and the recorded message
 * texts.
 */
#include "masterdata/frmaddguige.h"
#include "core/inifile.h"

#include "masterwindow.h"

#include <QImage>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>

class ProductEditorTest : public MasterWindowTest
{
protected:
    // Replaces any earlier window with a fresh editor, so the fixture owns it and deletes it in
    // TearDown. A model id of "0" marks a new product; any other id edits that row. The class
    // fields are set before show, and the expected title includes the class name.
    TfrmAddGuige *openEditor(const QString &modelId)
    {
        auto *editor = new TfrmAddGuige(*session, nullptr);
        window.reset(editor);
        editor->l_IFNEW = modelId == "0";
        editor->l_ModelID = modelId;
        editor->l_ClassID = 1;
        editor->l_ClassName = "默认分类";
        editor->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(editor));
        return editor;
    }
    // Returns "unset" when the key was never written, so a test can tell a missing key from a
    // written value.
    QString iniExpand() { return IniRead(folder().settingsFile(), "FORMSHOW", "PRODUCTEXPAND", "unset"); }
};
VORDEX_INSTANTIATE_BACKENDS(ProductEditorTest);

TEST_P(ProductEditorTest, FieldsLabelsAndTheFold)
{
    InsertRow(db(), "cqproduct", {{"FModelID", 3}, {"FClassID", 1}, {"FXinghao", "螺丝"}, {"FGuige", "M6"}, {"FMemo7", "仓库A"},
                                  {"FMinStock", -1}, {"FHide", 0}});
    // Renames the caption of FMemo7 in the grid settings, so a label reading 存放位置 with a trailing
    // colon is expected in the editor.
    db().exec("update picxGridsetting set fshowname=? where ftablename='cqproduct' and ffieldname=?", {"存放位置", "FMemo7"});
    // The value 2 opens the editor expanded; the clicks below show that one fold writes 1 and the
    // next writes 2 again.
    IniWrite(folder().settingsFile(), "FORMSHOW", "PRODUCTEXPAND", "2");
    TfrmAddGuige *editor = openEditor("3");
    EXPECT_EQ(editor->windowTitle(), "编辑产品  分类:默认分类");
    EXPECT_EQ(child<QLineEdit>("edMemo7")->text(), "仓库A");
    EXPECT_EQ(child<QLineEdit>("edXinghao")->text(), "螺丝");
    EXPECT_TRUE(editor->isExpanded());
    const QList<QLabel *> labels = editor->findChildren<QLabel *>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](QLabel *l) { return l->text() == "存放位置:"; }));
    click("sbmore2");
    EXPECT_FALSE(editor->isExpanded());
    EXPECT_EQ(iniExpand(), "1");
    click("sbmore2");
    EXPECT_EQ(iniExpand(), "2");
}

TEST_P(ProductEditorTest, PicturesNeedASavedProductAndAreStoredAsJpeg)
{
    openEditor("0");
    click("sbaddphoto");
    click("sbclearphoto");
    // Both refusals come for the new product (id "0"), which has no stored row to hold a picture
    // yet.
    EXPECT_EQ(shownTexts(), QStringList({"必须在编辑状态下才能添加图片，请先保存！", "必须在编辑状态下才能清除图片，请先保存！"}));

    InsertRow(db(), "cqproduct", {{"FModelID", 4}, {"FClassID", 1}, {"FXinghao", "角钢"}, {"FHide", 0}});
    QTemporaryDir dir;
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(dir.filePath("角钢.png")));
    // An empty file with a picture extension. The file dialog script answers it on the first click
    // of sbaddphoto and the PNG on the second.
    QFile(dir.filePath("broken.jpg")).open(QIODevice::WriteOnly);
    FileDialog::startScript({dir.filePath("broken.jpg"), dir.filePath("角钢.png")});
    openEditor("4");
    click("sbaddphoto");
    EXPECT_EQ(shownTexts().size(), 1) << "a file that is no picture is refused with a message";
    click("sbaddphoto");
    QSqlQuery q = db().exec("select FPhoto from cqproduct where FModelID=?", {4});
    ASSERT_TRUE(q.next());
    const QByteArray jpeg = q.value(0).toByteArray();
    // The PNG comes back re-encoded: FF D8 starts every JPEG stream, and the bytes must still
    // decode as an image.
    EXPECT_TRUE(jpeg.startsWith("\xFF\xD8")) << "stored as JPEG";
    EXPECT_FALSE(QImage::fromData(jpeg).isNull());
    // The picture stays although the editor is cancelled; clearing removes it at once.
    click("btnNO");
    EXPECT_FALSE(SelectValue(db(), "cqproduct", "FPhoto", Where("FModelID=?", {4})).isEmpty());
    openEditor("4");
    click("sbclearphoto");
    QSqlQuery cleared = db().exec("select FPhoto from cqproduct where FModelID=?", {4});
    ASSERT_TRUE(cleared.next());
    // Clearing leaves the column SQL NULL rather than an empty blob.
    EXPECT_TRUE(cleared.isNull(0));
}

TEST_P(ProductEditorTest, PricesThatAreNoNumbersKeepTheEditorOpenWithTheFieldsMessage)
{
    TfrmAddGuige *editor = openEditor("0");
    child<QLineEdit>("edXinghao")->setText("螺丝");
    child<QComboBox>("edUnit")->setEditText("个");
    // Each text must be refused in the same way: a comma used as the decimal mark, inf, NaN, a
    // value too large for a double, and a misplaced group separator.
    for (const char *price : {"1,5", "inf", "NaN", "1e999", "12,34.5"}) {
        child<QLineEdit>("edFactoryPrice")->setText(price);
        click("btnYES");
        // shownTexts takes the recorded messages, so each pass sees only its own message.
        EXPECT_EQ(shownTexts(), QStringList{"【厂价】输入错误！"}) << price;
        EXPECT_TRUE(editor->isVisible()) << price;
        EXPECT_EQ(editor->focusWidget(), child<QLineEdit>("edFactoryPrice")) << price;
    }
    EXPECT_EQ(CountRows(db(), "cqproduct", "FModelID"), 0) << "nothing written";

    // A pasted name stops at the limit of its field; grouped thousands are a price.
    child<QLineEdit>("edXinghao")->setText(QString(300000, QLatin1Char('W')));
    EXPECT_EQ(child<QLineEdit>("edXinghao")->text().size(), 255);
    child<QLineEdit>("edFactoryPrice")->setText("1,234.5");
    click("btnYES");
    EXPECT_EQ(shownTexts(), QStringList());
    // The first product saved into the empty table gets FModelID 1. The price 1,234.5, with a
    // thousands comma, is stored as 1234.5.
    EXPECT_EQ(SelectValue(db(), "cqproduct", "FFactoryPrice", Where("FModelID=?", {1})).toDouble(), 1234.5);
    EXPECT_EQ(SelectValue(db(), "cqproduct", "FXinghao", Where("FModelID=?", {1})), QString(255, QLatin1Char('W')));
}

TEST_P(ProductEditorTest, ABarcodeStoredWhileTheRepeatQuestionIsOpenIsRefusedAndTheInputStays)
{
    InsertRow(db(), "cqproduct", {{"FModelID", 3}, {"FClassID", 1}, {"FXinghao", "螺丝"}, {"FGuige", "M6"}, {"FHide", 0}});
    // Mode 2 asks about a repeated name plus spec instead of refusing it, as both repeat questions
    // below show.
    session->params.setValue("产品重复处理方式", "2");
    TfrmAddGuige *editor = openEditor("0");
    child<QLineEdit>("edXinghao")->setText("螺丝");
    child<QLineEdit>("edGuige")->setText("M6");
    child<QComboBox>("edUnit")->setEditText("个");
    child<QLineEdit>("edtiaoma")->setText("6902");

    // Real message boxes: while the user reads the repeat question, another PC stores a
    // product with the barcode just typed; then the user answers yes.
    Msg::stopScript();
    QStringList boxes;
    QTimer answer;
    answer.setInterval(10);
    // Polls every 10 ms for the active modal box. The answered property keeps a box from being
    // handled twice if the timer fires again before the box closes. A box with a Yes button is the
    // repeat question, so the clashing barcode row is inserted just before yes; any other box is
    // the refusal and gets Ok.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || box->property("answered").toBool())
            return;
        box->setProperty("answered", true);
        boxes.append(box->text());
        if (QAbstractButton *yes = box->button(QMessageBox::Yes)) {
            InsertRow(db(), "cqproduct", {{"FModelID", 4}, {"FClassID", 1}, {"FXinghao", "垫片"}, {"ftiaoma", "6902"}, {"FHide", 0}});
            yes->click();
        } else {
            box->button(QMessageBox::Ok)->click();
        }
    });
    answer.start();
    // The click returns only after both nested boxes have closed, because each box runs its own
    // modal loop inside the click handler.
    click("btnYES");
    answer.stop();

    EXPECT_EQ(boxes, QStringList({"【产品名称+规格】已经使用，是否继续保存？",
                                  "【条形码】已经使用，系统不允许有重复的条形码存在，请重新输入！"}));
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(editor->l_IFOK);
    EXPECT_EQ(child<QLineEdit>("edXinghao")->text(), "螺丝");
    EXPECT_EQ(child<QLineEdit>("edtiaoma")->text(), "6902");
    // Focus goes to the barcode, the field that failed the check made after the answer.
    EXPECT_EQ(editor->focusWidget(), child<QLineEdit>("edtiaoma"));
    // Only the seeded 螺丝 row exists, so the editor wrote nothing.
    EXPECT_EQ(CountRows(db(), "cqproduct", "FModelID", Where("FXinghao=?", {"螺丝"})), 1) << "nothing written";

    // With the barcode changed the repeat is asked about again and saved on yes.
    Msg::startScript({true});
    child<QLineEdit>("edtiaoma")->setText("6903");
    click("btnYES");
    EXPECT_EQ(shownTexts(), QStringList{"【产品名称+规格】已经使用，是否继续保存？"});
    EXPECT_TRUE(editor->l_IFOK);
    EXPECT_EQ(CountRows(db(), "cqproduct", "FModelID", Where("FXinghao=? and ftiaoma=?", {"螺丝", "6903"})), 1);
}
