/*
 * Drives the print windows through their widgets as a user would, on every backend: the bill print
 * selector, the preview, the template designer, the parameter list and the printer offset window.
 * SetUp scripts message boxes, redirects paper printing into paper.pdf, opens a session and saves
 * bill XS0000001 with two lines; TearDown stops these again. Each modal window is answered by an
 * AnswerModal callback registered before the button that opens it. Results are checked by reading
 * PDF text, the settings file and database rows back.
 */
#include "printingfixture.h"
#include "testkit/answermodal.h"
#include "testkit/sessionkit.h"
#include "ui/session.h"
#include "core/inifile.h"
#include "core/settings.h"
#include "core/systemparameters.h"
#include "printing/frmaddprintmodule.h"
#include "printing/frmbillprintselect.h"
#include "printing/frmprintedit.h"
#include "printing/frmprintparameters.h"
#include "printing/frmprintpreview.h"
#include "printing/frmreportcanvas.h"
#include "printing/frmprinteroffset.h"
#include "printing/frmreportdesign.h"
#include "printing/paperprinter.h"
#include "printing/templatestore.h"
#include "ui/filedialog.h"
#include "ui/msg.h"
#include "ui/textgridmodel.h"
#include "ui/textgridview.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QTabWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <functional>
#include <memory>

// The print windows driven as a clerk drives them, message boxes and file dialogs scripted,
// every print on paper going into a PDF file through the printer's own path.
class PrintWindowTest : public BackendTest
{
protected:
    // Printing is redirected before any dialog exists, so every paper print in a test lands in
    // paper.pdf. The bill is saved with the session's parameters, which exist only after
    // OpenSession.
    void SetUp() override
    {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        Msg::startScript();
        paper = folder().appFolder() + "paper.pdf";
        PaperPrinter::redirectToFile(paper);
        session = OpenSession(folder());
        // This is the first bill, so it gets FInterID 1. Its empty status reads back as 未打印 in the
        // checks below.
        addBill("东莞市恒达建筑工程有限公司", {{"不锈钢六角螺栓", "M8", "个", "120", "0.85"}, {"铜球阀", "", "个", "3", "36.5"}}, {},
                "XS0000001");
    }
    // A bill as the editor saves it, under the given number.
    void addBill(const QString &customer, const QList<ClerkLine> &lines, const QString &status, const QString &billNo)
    {
        ClerkBill bill{customer, lines};
        bill.status = status;
        bill.billNo = billNo;
        // An ASSERT inside a void helper returns only from the helper; the calling test carries on
        // after the recorded failure.
        ASSERT_FALSE(SaveClerkBill(db(), session->params, bill).isEmpty());
    }
    void TearDown() override
    {
        // The dialog holds a reference to the session, so it is destroyed first, while the session
        // and the scripts are still in place.
        dialog.reset();
        PaperPrinter::stopRedirect();
        FileDialog::stopScript();
        Msg::stopScript();
        BackendTest::TearDown();
    }

    // Each call replaces the previous dialog. l_InterID names the bill by FInterID, and an
    // l_IfPreview of 1 routes printing through the preview window. processEvents lets the shown
    // dialog settle before the test reads its widgets.
    Tfrmbillprintselect *openDialog(const QString &interId = "1", int preview = 0)
    {
        dialog = std::make_unique<Tfrmbillprintselect>(*session);
        dialog->l_InterID = interId;
        dialog->l_IfPreview = preview;
        dialog->show();
        QCoreApplication::processEvents();
        return dialog.get();
    }
    template<typename T = QWidget>
    T *child(QWidget *in, const char *name)
    {
        // The lookup is by object name. A failure naming the widget is recorded when it is absent,
        // and callers use the result directly.
        T *w = in->findChild<T *>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    TextGridView *grid() { return child<TextGridView>(dialog.get(), "advgrid"); }
    QString selectedName()
    {
        // Reads FFILENAME of the first selected row. It returns an empty string when nothing is
        // selected.
        const QModelIndexList rows = grid()->selectionModel()->selectedRows();
        return rows.isEmpty() ? QString() : grid()->gridModel()->table()->cell(rows.first().row(), "FFILENAME");
    }
    void selectTemplate(const QString &name)
    {
        // Selects each row whose FFILENAME matches. An unknown name leaves the selection as it
        // was.
        const GridTable *t = grid()->gridModel()->table();
        for (int r = 0; r < t->rowCount(); ++r)
            if (t->cell(r, "FFILENAME") == name)
                grid()->selectRow(r);
    }
    void press(QWidget *in, const char *button) { child<QAbstractButton>(in, button)->click(); }
    QStringList shownTexts()
    {
        // Events are processed first so that messages from a button just pressed are included.
        // Taking the record means each check sees only messages shown since the last one.
        QCoreApplication::processEvents();
        QStringList texts;
        for (const Msg::Shown &s : Msg::takeShown())
            texts.append(s.text);
        return texts;
    }
    // FEntryID=1 picks the bill's first line, whose FBillStatus stands for the whole bill in these
    // checks.
    QString status(int id) { return SelectValue(db(), "cqsalebill", "FBillStatus", Where("FInterID=? and FEntryID=1", {id})); }
    QString setting(const SettingKey &key)
    {
        // "<absent>" is returned for a key never written, which keeps it apart from a key written
        // with an empty value.
        return IniRead(folder().settingsFile(), QString::fromLatin1(key.section), QString::fromLatin1(key.key), "<absent>");
    }
    QByteArray storedTemplate(const QString &name)
    {
        // Returns an empty array when no template has that name, so a deleted template compares
        // equal to an empty QByteArray.
        QSqlQuery q = db().exec("select FContent from cq_doc_template where FName=?", {name});
        return q.next() ? q.value(0).toByteArray() : QByteArray();
    }

    std::unique_ptr<Session> session;
    std::unique_ptr<Tfrmbillprintselect> dialog;
    QString paper;
};
VORDEX_INSTANTIATE_BACKENDS(PrintWindowTest);

TEST_P(PrintWindowTest, PrintingABillMarksItAndRemembersTheChoices)
{
    // Without a PRINT section: both boxes checked, the first option and the first template.
    openDialog();
    EXPECT_EQ(dialog->windowTitle(), "单据打印格式");
    EXPECT_TRUE(child<QCheckBox>(dialog.get(), "cbshowdialog")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(dialog.get(), "cbautoclose")->isChecked());
    EXPECT_EQ(child<QComboBox>(dialog.get(), "cbprint")->currentText(), "打印所有数据");
    EXPECT_EQ(selectedName(), "送货单(A4)");

    // Index 1 of cbprint is the option saved below as 不打印单价. That is why 36.50, the second line's
    // unit price, must be missing from the PDF.
    selectTemplate("送货单(241×140二等分)");
    child<QComboBox>(dialog.get(), "cbprint")->setCurrentIndex(1);
    child<QCheckBox>(dialog.get(), "cbshowdialog")->setChecked(false);
    press(dialog.get(), "btnyes");
    // No message box came up during the print.
    EXPECT_EQ(shownTexts(), QStringList());
    EXPECT_FALSE(dialog->isVisible());  // closed after printing

    // It went to paper: the bill on the chosen template without unit prices, and marked.
    const QString text = Squeezed(PdfPages(paper).join(""));
    EXPECT_TRUE(text.contains("东莞市恒达建筑工程有限公司"));
    EXPECT_TRUE(text.contains("XS0000001"));
    EXPECT_TRUE(text.contains("不锈钢六角螺栓"));
    EXPECT_FALSE(text.contains("36.50"));
    // A successful print marks the bill 已打印 and records the printing user in fdayin.
    EXPECT_EQ(status(1), "已打印");
    EXPECT_EQ(SelectValue(db(), "cqsalebill", "fdayin", Where("FInterID=1")), "系统管理员");
    // All four choices are written to the settings file, with the check boxes stored as 0 and 1.
    EXPECT_EQ(setting(Setting::PrintTemplateName), "送货单(241×140二等分)");
    EXPECT_EQ(setting(Setting::PrintOptionPrice), "不打印单价");
    EXPECT_EQ(setting(Setting::PrintShowDialog), "0");
    EXPECT_EQ(setting(Setting::PrintAutoClose), "1");

    // The next dialog starts from them; an option text matching none selects none and prints
    // with all data.
    WriteSetting(folder().appFolder(), Setting::PrintOptionPrice, "只打印一半");
    openDialog();
    EXPECT_EQ(selectedName(), "送货单(241×140二等分)");
    EXPECT_FALSE(child<QCheckBox>(dialog.get(), "cbshowdialog")->isChecked());
    // An index of -1 is the combo box's "nothing selected". Printing from there still includes
    // prices, and the settings file then holds 打印所有数据 in place of the unknown text.
    EXPECT_EQ(child<QComboBox>(dialog.get(), "cbprint")->currentIndex(), -1);
    press(dialog.get(), "btnyes");
    EXPECT_TRUE(Squeezed(PdfPages(paper).join("")).contains("36.50"));
    EXPECT_EQ(setting(Setting::PrintOptionPrice), "打印所有数据");
}

TEST_P(PrintWindowTest, AFailedPrintWritesNothingAndKeepsTheDialogOpen)
{
    // The template row is given no FContent, so the grid lists it but there is nothing to print
    // from.
    InsertRow(db(), "cq_doc_template", {{"FName", "没有文件的模板"}, {"FGongneng", 103}, {"FDefault", 0}, {"FIndex", 9}});
    openDialog();
    selectTemplate("没有文件的模板");
    press(dialog.get(), "btnyes");
    EXPECT_EQ(shownTexts(), QStringList{"打印模板不存在，请重新下载此打印模板！"});
    EXPECT_TRUE(dialog->isVisible());
    // The failed print remembered no choice and wrote no cache file for the template.
    EXPECT_EQ(setting(Setting::PrintTemplateName), "<absent>");
    EXPECT_FALSE(QFile::exists(folder().appFolder() + "template/没有文件的模板.grf"));

    // No printer on this machine (or not the one named): the printer's error, nothing marked.
    PaperPrinter::stopRedirect();
    // With the redirect stopped, the printer named in 默认打印机 is used, and no printer of that name
    // exists.
    session->params.setValue("默认打印机", "不存在的打印机");
    selectTemplate("送货单(A4)");
    child<QCheckBox>(dialog.get(), "cbshowdialog")->setChecked(false);
    press(dialog.get(), "btnyes");
    const QStringList shown = shownTexts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains("打印机")) << shown[0].toStdString();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(status(1), "未打印");
    // No choice was written, because choices are saved only after a print that succeeds.
    EXPECT_EQ(setting(Setting::PrintAutoClose), "<absent>");
}

TEST_P(PrintWindowTest, PreviewShowsThePagesAndPrintsFromThere)
{
    QList<ClerkLine> lines;
    // Sixty lines overflow the A4 template into the three pages the preview reports.
    for (int i = 0; i < 60; ++i)
        lines.append({QStringLiteral("产品%1号").arg(i + 1), "M8", "个", "1", "2"});
    addBill("深圳宏发", lines, "已签回", "XS0000002");
    // Bill 2 is opened with preview on, so the callback below runs inside the preview window.
    openDialog("2", 1);
    int pages = 0;
    AnswerModal<TfrmPrintPreview>([&](TfrmPrintPreview *preview) {
        EXPECT_EQ(child<QLabel>(preview, "lpage")->text(), "第 1 页 / 共 3 页");
        press(preview, "btnlast");
        // currentPage counts from 0 while the label counts from 1: page 2 here is the 第 3 页 of the
        // label.
        EXPECT_EQ(preview->currentPage(), 2);
        EXPECT_FALSE(child<QToolButton>(preview, "btnnext")->isEnabled());
        press(preview, "btnprior");
        EXPECT_EQ(child<QLabel>(preview, "lpage")->text(), "第 2 页 / 共 3 页");
        child<QComboBox>(preview, "cbzoom")->setCurrentText("200%");
        // Zooming resizes the sheet label, so its width shows that the new scale took effect.
        EXPECT_GT(child<QLabel>(preview, "lsheet")->width(), 1000);
        press(preview, "btnprint");
        // The PDF is read inside the callback, right after printing and while the preview is still
        // open.
        pages = PdfPages(paper).size();
    });
    press(dialog.get(), "btnyes");
    EXPECT_EQ(pages, 3);
    // A signed-back bill prints and keeps its status and print fields.
    EXPECT_EQ(status(2), "已签回");
    // A bill already signed back keeps an empty fdayin.
    EXPECT_TRUE(SelectValue(db(), "cqsalebill", "fdayin", Where("FInterID=2")).isEmpty());

    // A preview closed without printing marks nothing.
    openDialog("1", 1);
    // Rejecting the preview closes it without printing.
    AnswerModal<TfrmPrintPreview>([](TfrmPrintPreview *preview) { preview->reject(); });
    press(dialog.get(), "btnyes");
    EXPECT_EQ(status(1), "未打印");
}

TEST_P(PrintWindowTest, ExportPdfWritesTheChosenBillWithoutMarkingIt)
{
    openDialog();
    const QString pdf = folder().appFolder() + "导出.pdf";
    // The scripted file dialog answers the save dialog with this path.
    FileDialog::startScript({pdf});
    press(dialog.get(), "btnpdf");
    EXPECT_EQ(shownTexts(), QStringList{"已导出PDF文件：" + pdf});
    EXPECT_TRUE(Squeezed(PdfPages(pdf).join("")).contains("XS0000001"));
    EXPECT_EQ(status(1), "未打印");
    // Exporting does not print on paper, so paper.pdf was never written.
    EXPECT_FALSE(QFile::exists(paper));
    // The export is logged in piOperation under the bill number.
    EXPECT_EQ(SelectValue(db(), "piOperation", "FFunction", Where("FMemo=?", {"XS0000001"})), "导出PDF");
    EXPECT_TRUE(dialog->isVisible());

    // An existing file is replaced only when the user says so.
    FileDialog::startScript({pdf});
    // false answers No when asked whether to replace the file.
    Msg::startScript({false});
    QFile::remove(pdf);
    QFile(pdf).open(QIODevice::WriteOnly);
    press(dialog.get(), "btnpdf");
    // The empty file made just above is left as it was.
    EXPECT_EQ(QFileInfo(pdf).size(), 0);
}

TEST_P(PrintWindowTest, SixDoubleClicksOnTheCaptionShowTheDesignButton)
{
    openDialog();
    auto *caption = child<QLabel>(dialog.get(), "LCAPTION");
    auto *design = child<QToolButton>(dialog.get(), "sbedit");
    // Five double clicks are not enough. The sixth shows the button and six more hide it, so the
    // count starts again after each toggle.
    for (int i = 0; i < 5; ++i)
        QTest::mouseDClick(caption, Qt::LeftButton);
    EXPECT_FALSE(design->isVisible());
    QTest::mouseDClick(caption, Qt::LeftButton);
    EXPECT_TRUE(design->isVisible());
    for (int i = 0; i < 6; ++i)
        QTest::mouseDClick(caption, Qt::LeftButton);
    EXPECT_FALSE(design->isVisible());
}

TEST_P(PrintWindowTest, TheDesignerStoresWhatItSavedAndNothingElse)
{
    // The raw bytes are kept so that the first half can check byte for byte that the template was
    // left untouched.
    const QByteArray before = storedTemplate("送货单(A4)");
    openDialog();
    selectTemplate("送货单(A4)");
    QPointF moved;
    // Closed without saving (and answering No to saving): the stored template stays.
    AnswerModal<TReportDesignForm>([&](TReportDesignForm *designer) {
        EXPECT_TRUE(designer->isMaximized());
        ReportDesign &d = designer->design();
        // Control 1 of the page header is moved directly in the model, which makes the design
        // dirty.
        d.select(DesignBand::PageHeader, 1);
        d.moveSelected(QPointF(5, 0));
        // The scripted false answers No to the question about saving that reject raises.
        Msg::startScript({false});
        designer->reject();
        EXPECT_EQ(Msg::shown().value(0).text, "打印模板【送货单(A4).grf】已修改，是否保存？");
    });
    // sbedit opens the designer on the selected template, and the registered callback runs while
    // it is modal.
    press(dialog.get(), "sbedit");
    EXPECT_EQ(storedTemplate("送货单(A4)"), before);

    // A control dragged on the canvas and 保存并关闭: the stored template has it in its new place.
    AnswerModal<TReportDesignForm>([&](TReportDesignForm *designer) {
        auto *canvas = designer->findChild<TReportDesignCanvas *>();
        ReportDesign &d = designer->design();
        const QRectF shown = d.controlRect(DesignBand::PageHeader, 1);
        // toWidget maps design coordinates to canvas pixels, so the drag covers (10, 2) in design
        // units at any zoom.
        const QPoint from = canvas->toWidget(shown.center()).toPoint();
        const QPoint to = canvas->toWidget(shown.center() + QPointF(10, 2)).toPoint();
        QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(canvas, to);
        QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, to);
        // The new position is read from the model because pixel rounding can leave it off the
        // intended offset; the 0.51 tolerance below allows for that.
        moved = d.section(DesignBand::PageHeader)->controls[1].rect.topLeft();
        EXPECT_TRUE(d.isDirty());
        press(designer, "btnSaveClose");
    });
    press(dialog.get(), "sbedit");
    const std::optional<ReportTemplate> stored = ReportTemplate::fromJson(storedTemplate("送货单(A4)"));
    ASSERT_TRUE(stored);
    const ReportTemplate original = *ReportTemplate::fromJson(before);
    EXPECT_EQ(stored->pageHeader.controls[1].rect.topLeft(), moved);
    EXPECT_NEAR(moved.x() - original.pageHeader.controls[1].rect.x(), 10, 0.51);
    EXPECT_NEAR(moved.y() - original.pageHeader.controls[1].rect.y(), 2, 0.51);
}

TEST_P(PrintWindowTest, TemplatesAreManagedFromTheMenu)
{
    openDialog();
    selectTemplate("送货单(241×93三等分)");
    const QString file = folder().appFolder() + "下载.grf";
    // An empty file already sits at the download target, so the download asks before overwriting.
    QFile(file).open(QIODevice::WriteOnly);

    // Download over an existing file: asked first.
    FileDialog::startScript({file, file});
    Msg::startScript({false});
    child<QAction>(dialog.get(), "ndownload")->trigger();
    // After answering No, the file stays empty.
    EXPECT_EQ(QFileInfo(file).size(), 0);
    Msg::startScript({true});
    child<QAction>(dialog.get(), "ndownload")->trigger();
    EXPECT_EQ(shownTexts(), (QStringList{"模板文件已存在，下载将覆盖原模板文件，继续吗？", "提取成功！"}));
    // After answering Yes, the file is as large as the stored template.
    EXPECT_EQ(QFile(file).open(QIODevice::ReadOnly) ? QFile(file).size() : 0, storedTemplate("送货单(241×93三等分)").size());

    // Upload of a file that is not a template of ours: refused, nothing stored.
    const QString foreign = folder().appFolder() + "foreign.grf";
    QFile out(foreign);
    out.open(QIODevice::WriteOnly);
    // The file has text, but it is not a template of this program.
    out.write("Object ReportTemplate\n  Version='5.8'\nEnd\n");
    out.close();
    const QByteArray before = storedTemplate("送货单(241×93三等分)");
    FileDialog::startScript({foreign});
    // Yes is given to the overwrite question, so the refusal comes from the content check.
    Msg::startScript({true});
    child<QAction>(dialog.get(), "nupload")->trigger();
    const QStringList shown = shownTexts();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], "加载将覆盖数据库原有的模板，是否要加载并覆盖模板【送货单(241×93三等分)】？");
    EXPECT_TRUE(shown[1].startsWith("不是有效的打印模板文件")) << shown[1].toStdString();
    EXPECT_EQ(storedTemplate("送货单(241×93三等分)"), before);
    // Both dialogs start at the template's own file in the template folder.
    const QString own = folder().appFolder() + "template/送货单(241×93三等分).grf";
    EXPECT_EQ(FileDialog::takeProposed(), QStringList{own});

    // A new template from the downloaded file, then deleted again (its cache file stays).
    AnswerModal<TfrmAddPrintModule>([&](TfrmAddPrintModule *add) {
        EXPECT_EQ(add->windowTitle(), "管理打印模板 - 新增");
        EXPECT_EQ(child<QComboBox>(add, "edGongneng")->currentText(), "销售送货单");
        press(add, "btnOK");
        child<QLineEdit>(add, "edName")->setText("三等分副本");
        press(add, "btnOK");
        child<QLineEdit>(add, "edpath")->setText(file);
        child<QLineEdit>(add, "edName")->setText("送货单(A4)");
        press(add, "btnOK");
        child<QLineEdit>(add, "edName")->setText("三等分副本");
        press(add, "btnOK");
    });
    child<QAction>(dialog.get(), "nnew")->trigger();
    EXPECT_EQ(shownTexts(), (QStringList{"必须输入【打印模板名称】！", "必须输入【模板文件路径】！", "【打印模板名称】已经使用，请重新输入！"}));
    // The new template is selected in the grid. It stores the downloaded bytes, which are the
    // three-part template's own.
    EXPECT_EQ(selectedName(), "三等分副本");
    EXPECT_EQ(storedTemplate("三等分副本"), before);

    Msg::startScript({true});
    // ndelete acts on the selected template, which is the copy just made.
    child<QAction>(dialog.get(), "ndelete")->trigger();
    EXPECT_EQ(shownTexts(), QStringList{"确实要删除打印模板【三等分副本】吗？"});
    EXPECT_TRUE(SelectValue(db(), "cq_doc_template", "FItemID", Where("FName=?", {"三等分副本"})).isEmpty());
    EXPECT_TRUE(QFile::exists(folder().appFolder() + "template/三等分副本.grf"));
}

TEST_P(PrintWindowTest, ParameterCommandsAppearAfterSixDoubleClicksAndEditTheList)
{
    InsertRow(db(), "cqprintpara", {{"FItemID", 1}, {"FName", "抬头"}, {"FValue", "岚舟五金"}, {"FHide", 0}, {"FIndex", 1}});
    InsertRow(db(), "cqprintpara", {{"FItemID", 2}, {"FName", "内部"}, {"FValue", "隐藏的"}, {"FHide", 1}, {"FIndex", 2}});
    // The parameter list is opened on its own, with only the database and no bill dialog.
    TfrmPrintParameters list(db());
    list.show();
    auto *grid = child<TextGridView>(&list, "pntgrid");
    EXPECT_EQ(grid->gridModel()->table()->rowCount(), 1);  // the hidden one is not listed
    auto *commands = child<QWidget>(&list, "PPRINTEDIT");
    auto *caption = child<QLabel>(&list, "lpprint2");
    // As with the design button, the commands appear on the sixth double click.
    for (int i = 0; i < 5; ++i)
        QTest::mouseDClick(caption, Qt::LeftButton);
    EXPECT_FALSE(commands->isVisible());
    QTest::mouseDClick(caption, Qt::LeftButton);
    EXPECT_TRUE(commands->isVisible());

    // 编辑选中行 without a row, then a new parameter whose text has a quote and two lines.
    press(&list, "sbpntedit");
    EXPECT_EQ(shownTexts(), QStringList{"请首先选择一个打印参数！"});
    // The reserved name is refused and the window stays open for the second try. That try's name
    // is trimmed, and its value keeps the quote and the line break.
    AnswerModal<TfrmPrintEdit>([&](TfrmPrintEdit *edit) {
        EXPECT_EQ(edit->windowTitle(), "打印参数");
        child<QLineEdit>(edit, "edname")->setText("空白内容");
        child<QPlainTextEdit>(edit, "edvalue")->setPlainText("x");
        press(edit, "btnOK");
        child<QLineEdit>(edit, "edname")->setText(" 银行账号 ");
        child<QPlainTextEdit>(edit, "edvalue")->setPlainText("工商银行 O'Neil\n6222 0000");
        press(edit, "btnOK");
    });
    press(&list, "sbpntnew");
    EXPECT_EQ(shownTexts(), QStringList{"参数名称【空白内容】为系统内置参数，不能使用，请更改！"});
    ASSERT_EQ(grid->gridModel()->table()->rowCount(), 2);
    // Row 1 is the new parameter. The hidden 内部 is not shown, and the name is stored trimmed.
    EXPECT_EQ(grid->gridModel()->table()->cell(1, "FNAME"), "银行账号");
    EXPECT_EQ(SelectValue(db(), "cqprintpara", "FValue", Where("FName=?", {"银行账号"})), "工商银行 O'Neil\n6222 0000");

    // The current index, not a row selection, picks row 0 (抬头) for deletion.
    grid->setCurrentIndex(grid->gridModel()->index(0, 2));
    Msg::startScript({false});
    press(&list, "sbpntdelete");
    EXPECT_EQ(shownTexts(), QStringList{"确实要删除打印参数【抬头】吗？"});
    // Answering No keeps both rows.
    EXPECT_EQ(grid->gridModel()->table()->rowCount(), 2);
    Msg::startScript({true});
    press(&list, "sbpntdelete");
    EXPECT_EQ(grid->gridModel()->table()->rowCount(), 1);
    // FItemID 2, the hidden parameter, survives the deletion.
    EXPECT_FALSE(SelectValue(db(), "cqprintpara", "FItemID", Where("FItemID=2")).isEmpty());
}

TEST_P(PrintWindowTest, AStatementPrintsTheRowsItsWindowHandsOver)
{
    // These are the rows a statement window would hand over, under the column names the statement
    // template reads.
    ReportData rows({"FBillNo", "fdate", "fcs", "FQty", "famount", "FNetQty", "FNetAmount"});
    rows.addRow({"XS0000001", QDate(2026, 12, 1), "东莞市恒达建筑工程有限公司", 123, 211.5, 123, 211.5});
    rows.addRow({"XS0000007", QDate(2026, 12, 9), "东莞市恒达建筑工程有限公司", 7, 88, 7, 88});
    dialog = std::make_unique<Tfrmbillprintselect>(*session);
    // Function id 1001 makes the grid list only the statement templates.
    dialog->l_GongnengID = 1001;
    dialog->l_Data = rows;
    dialog->l_IfPreview = 1;
    dialog->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(grid()->gridModel()->table()->rowCount(), 1);  // the statement templates only
    EXPECT_EQ(selectedName(), "对账单(A4)");
    const QString pdf = folder().appFolder() + "对账单.pdf";
    FileDialog::startScript({pdf});
    press(dialog.get(), "btnpdf");
    const QString text = Squeezed(PdfPages(pdf).join(""));
    EXPECT_TRUE(text.contains("XS0000007")) << text.toStdString();
    // 299.50 is the sum of the two famount values: 211.5 + 88.
    EXPECT_TRUE(text.contains("299.50")) << text.toStdString();
    // Statements leave the delivery-note choices alone.
    AnswerModal<TfrmPrintPreview>([](TfrmPrintPreview *preview) { preview->reject(); });
    press(dialog.get(), "btnyes");
    // A statement print leaves PrintTemplateName unwritten, while PrintAutoClose is still saved as
    // 1.
    EXPECT_EQ(setting(Setting::PrintTemplateName), "<absent>");
    EXPECT_EQ(setting(Setting::PrintAutoClose), "1");
}

TEST_P(PrintWindowTest, ClerksPrintButOnlyAdministratorsManageAndDesign)
{
    InsertRow(db(), "cq_user", {{"FUserName", "张三"}, {"FValid", 1}, {"FIfAdmin", 0}});
    // The new user has FIfAdmin 0 and so is no administrator.
    folder().loginAs(SelectValue(db(), "cq_user", "FUserID", Where("FUserName=?", {"张三"})));
    openDialog();
    for (const char *action : {"nnew", "nedit", "ndelete"})
        child<QAction>(dialog.get(), action)->trigger();
    press(dialog.get(), "sbedit");
    // Four refusals come back: three from the template actions and one from the design button.
    EXPECT_EQ(shownTexts(), QStringList(4, "您没有权限进行此操作！请咨询系统管理员。"));
    const QString file = folder().appFolder() + "mine.grf";
    FileDialog::startScript({file});
    child<QAction>(dialog.get(), "ndownload")->trigger();
    // Downloading stays open to this user, and the file written is one that fromJson accepts.
    EXPECT_EQ(shownTexts(), QStringList{"提取成功！"});
    EXPECT_TRUE(ReportTemplate::fromJson([&] { QFile f(file); f.open(QIODevice::ReadOnly); return f.readAll(); }()));
}

TEST_P(PrintWindowTest, SeveralBillsPrintOneAfterTheOtherWithoutAsking)
{
    addBill("广州明珠贸易", {{"角钢", "", "根", "3", "12"}}, "已打印", "XS0000002");
    addBill("深圳宏达五金", {{"膨胀螺栓", "M10", "个", "10", "1.5"}}, "已作废", "XS0000003");
    dialog = std::make_unique<Tfrmbillprintselect>(*session);
    // The id list has a stray space and its own order. The pages follow that order: 3, then 1,
    // then 2.
    dialog->l_IDs = "3, 1,2";
    dialog->l_IfPreview = 1;  // not for several bills
    dialog->show();
    QCoreApplication::processEvents();
    press(dialog.get(), "btnyes");
    // With several bills, no preview or message is shown.
    EXPECT_EQ(shownTexts(), QStringList());
    const QStringList pages = PdfPages(paper);
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(Squeezed(pages[0]).contains("深圳宏达五金"));
    EXPECT_TRUE(Squeezed(pages[1]).contains("东莞市恒达建筑工程有限公司"));
    EXPECT_TRUE(Squeezed(pages[2]).contains("广州明珠贸易"));
    EXPECT_EQ(status(1), "已打印");
    EXPECT_EQ(status(2), "已打印");
    // The voided bill is printed but keeps 已作废, and bill 2 stays 已打印.
    EXPECT_EQ(status(3), "已作废");
}

TEST_P(PrintWindowTest, TheDesignerEditsPropertiesColumnsAndPalette)
{
    // refreshCache writes the stored template into the template folder and returns that file's
    // path, which the final save writes to.
    const QString path = TemplateStore(db(), folder().appFolder()).refreshCache("送货单(A4)");
    TReportDesignForm designer(*session);
    designer.l_FileName = "送货单(A4).grf";
    designer.l_FilePath = folder().appFolder() + "template/";
    designer.l_PreviewInterID = "1";
    designer.show();
    QCoreApplication::processEvents();
    ReportDesign &d = designer.design();
    auto *canvas = designer.findChild<TReportDesignCanvas *>();

    // A control picked on the canvas shows in the panel; the panel writes into it.
    const QRectF title = d.controlRect(DesignBand::PageHeader, 1);
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, canvas->toWidget(title.center()).toPoint());
    EXPECT_EQ(d.selection(), (ReportDesign::Selection{DesignBand::PageHeader, 1}));
    EXPECT_EQ(child<QPlainTextEdit>(&designer, "edtext")->toPlainText(), "{公司名称}");
    child<QDoubleSpinBox>(&designer, "edfontsize")->setValue(20);
    // Activating a field appends its placeholder to the existing text.
    child<QComboBox>(&designer, "cbfield")->textActivated("公司简称");
    EXPECT_EQ(d.selectedControl()->font.size, 20);
    EXPECT_EQ(d.selectedControl()->text, "{公司名称}{公司简称}");
    // A trailing asterisk in the title marks unsaved changes.
    EXPECT_TRUE(designer.windowTitle().endsWith("*"));
    // The arrow keys move it by a tenth of a millimetre, with Shift by one; Ctrl with them
    // makes it larger.
    const QRectF before = d.selectedControl()->rect;
    QTest::keyClick(canvas, Qt::Key_Right);
    QTest::keyClick(canvas, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(canvas, Qt::Key_Down, Qt::ControlModifier);
    // Right adds 0.1 and Shift+Right adds 1.0 to x, and Ctrl+Down grows the height by 0.1. The
    // result is x + 1.1 and height + 0.1.
    EXPECT_EQ(d.selectedControl()->rect, QRectF(before.x() + 1.1, before.y(), before.width(), before.height() + 0.1));
    for (int i = 0; i < 3; ++i)
        press(&designer, "btnundo");
    EXPECT_EQ(d.selectedControl()->rect, before);

    // A palette tool places its control where the canvas is clicked.
    const int footerControls = d.section(DesignBand::ReportFooter)->controls.size();
    // The tool button arms a placement. The click below, 20 right of the left margin and 1 under
    // the footer's top, puts the control in the report footer, and the tool then unchecks itself.
    press(&designer, "toolcapitals");
    const ReportDesign::Band footer = d.band(DesignBand::ReportFooter);
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier,
                      canvas->toWidget(QPointF(d.report().page.left + 20, footer.top + 1)).toPoint());
    ASSERT_EQ(d.section(DesignBand::ReportFooter)->controls.size(), footerControls + 1);
    EXPECT_EQ(d.selectedControl()->kind, ReportControl::Capitals);
    EXPECT_FALSE(child<QToolButton>(&designer, "toolcapitals")->isChecked());

    // The detail columns are a table.
    TextGridModel *columns = child<TextGridView>(&designer, "advcolumns")->gridModel();
    // Editing the FWIDTH cell of row 1 sets the width of the design's second grid column.
    columns->setData(columns->index(1, columns->table()->columnOf("FWIDTH")), "51.5", Qt::EditRole);
    QCoreApplication::processEvents();
    EXPECT_EQ(d.report().grid->columns[1].width, 51.5);

    // The live preview shows the bill.
    child<QTabWidget>(&designer, "pgpanels")->setCurrentIndex(3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return child<QLabel>(&designer, "lpreviewnote")->text().contains("XS0000001"); }, 5000))
        << child<QLabel>(&designer, "lpreviewnote")->text().toStdString();

    // btnSaveClick returns true on success and clears the unsaved marker.
    ASSERT_TRUE(designer.btnSaveClick());
    EXPECT_FALSE(designer.windowTitle().endsWith("*"));
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const std::optional<ReportTemplate> t = ReportTemplate::fromJson(saved.readAll());
    ASSERT_TRUE(t);
    EXPECT_EQ(t->grid->columns[1].width, 51.5);
    EXPECT_EQ(t->reportFooter.controls.size(), footerControls + 1);
}

TEST_P(PrintWindowTest, AStatementTemplateOpenedWithoutRowsOffersTheStatementsFields)
{
    TemplateStore(db(), folder().appFolder()).refreshCache("对账单(A4)");
    TReportDesignForm designer(*session);
    designer.l_FileName = "对账单(A4).grf";
    designer.l_FilePath = folder().appFolder() + "template/";
    // With function 1001 and no rows handed over, the field box must still offer the statement's
    // fields as well as parameters such as 公司名称.
    designer.l_GongnengID = 1001;
    designer.show();
    QCoreApplication::processEvents();
    // A text control picked on the canvas offers the fields in its field box.
    ReportDesign &d = designer.design();
    auto *canvas = designer.findChild<TReportDesignCanvas *>();
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, canvas->toWidget(d.controlRect(DesignBand::PageHeader, 1).center()).toPoint());
    auto *box = child<QComboBox>(&designer, "cbfield");
    QStringList fields;
    for (int i = 0; i < box->count(); ++i)
        fields.append(box->itemText(i));
    for (const char *field : {"FBegDate", "FEndDate", "FUserName", "FXinghaoguige", "fsalesyle", "FNetAmount", "公司名称"})
        EXPECT_TRUE(fields.contains(field)) << field;
    designer.reject();
}

TEST_P(PrintWindowTest, TheDesignerEditsSeveralControlsAtOnceAndPastesIntoAnotherTemplate)
{
    TemplateStore store(db(), folder().appFolder());
    const QString a4 = store.refreshCache("送货单(A4)");
    const QString narrow = store.refreshCache("送货单(241×93三等分)");
    const auto open = [&](TReportDesignForm &designer, const QString &name) {
        designer.l_FileName = name + ".grf";
        designer.l_FilePath = folder().appFolder() + "template/";
        designer.l_PreviewInterID = "1";
        designer.show();
        QCoreApplication::processEvents();
    };
    const auto contents = [](const QString &file) {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    };
    // Reads a control's rectangle straight from its band's list, in band coordinates. controlRect
    // gives page coordinates instead.
    const auto controlAt = [](const ReportDesign &d, DesignBand band, int i) { return d.section(band)->controls[i].rect; };

    auto designer = std::make_unique<TReportDesignForm>(*session);
    open(*designer, "送货单(A4)");
    child<QComboBox>(designer.get(), "cbzoom")->setCurrentText("100%");  // a pixel is a fraction of a millimetre
    ReportDesign &d = designer->design();
    auto *canvas = designer->findChild<TReportDesignCanvas *>();
    const auto at = [&](double x, double y) { return canvas->toWidget(QPointF(x, y)).toPoint(); };
    // Saving first makes the baseline the file exactly as this designer writes it, which the undo
    // check later compares against.
    press(designer.get(), "btnSave");
    const QByteArray original = contents(a4);

    // A rubber band from the left margin over 联系人 and 联系电话, then 送货日期 with Ctrl.
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, at(5, 50));
    QTest::mouseMove(canvas, at(125, 58));
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, at(125, 58));
    EXPECT_EQ(d.selectedControls(), (QList<ReportDesign::Selection>{{DesignBand::PageHeader, 12}, {DesignBand::PageHeader, 13}}));
    // Ctrl+click adds control 9 without clearing the band selection.
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::ControlModifier, canvas->toWidget(d.controlRect(DesignBand::PageHeader, 9).center()).toPoint());
    EXPECT_EQ(d.selectedControls().size(), 3);

    // Bottoms lined up, then all three a tenth of a millimetre down.
    press(designer.get(), "btnalignbottom");
    QTest::keyClick(canvas, Qt::Key_Down);
    EXPECT_EQ(controlAt(d, DesignBand::PageHeader, 12), QRectF(0, 41.1, 56, 6));
    EXPECT_EQ(controlAt(d, DesignBand::PageHeader, 13), QRectF(56, 41.1, 56, 6));
    EXPECT_EQ(controlAt(d, DesignBand::PageHeader, 9), QRectF(118, 41.1, 68, 6));
    // The status line gives page coordinates. Left 12.0 and top 51.1 are band-local 0 and 41.1
    // offset by 12 and 10, and the width of 186 spans from x 0 to 118 + 68.
    EXPECT_TRUE(child<QLabel>(designer.get(), "lstatus")->text().startsWith("选中 3 个控件　左 12.0　上 51.1　宽 186.0　高 6.0"))
        << child<QLabel>(designer.get(), "lstatus")->text().toStdString();

    // Copied, and pasted into the report footer picked by a click on its free left part.
    press(designer.get(), "btncopy");
    // The click at (56, 98) lands on free space in the report footer, so the band itself is
    // selected, with control index -1.
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, at(56, 98));
    EXPECT_EQ(d.selection(), (ReportDesign::Selection{DesignBand::ReportFooter, -1}));
    press(designer.get(), "btnpaste");
    // Pasting the three controls takes the footer to ten. They keep their x positions and widths,
    // and their tops become 8.
    ASSERT_EQ(d.section(DesignBand::ReportFooter)->controls.size(), 10);
    EXPECT_EQ(controlAt(d, DesignBand::ReportFooter, 7), QRectF(0, 8, 56, 6));
    EXPECT_EQ(controlAt(d, DesignBand::ReportFooter, 9), QRectF(118, 8, 68, 6));
    EXPECT_EQ(d.section(DesignBand::ReportFooter)->controls[8].text, "联系电话：{联系人电话}");

    // The page footer's text dragged up into the report footer: where it was dropped, its
    // top on the millimetre grid.
    // The page footer stands at the foot of the paper; the text is taken at its middle and let go
    // 7.6 mm under the report footer's top line of controls.
    const QPointF from = d.controlRect(DesignBand::PageFooter, 0).center();
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, at(from.x(), from.y()));
    // The second move, to 106.15, is the drop point. The dropped control's top snaps to a whole
    // millimetre, 104.
    QTest::mouseMove(canvas, at(from.x(), 109.75));
    QTest::mouseMove(canvas, at(from.x(), 106.15));
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, at(from.x(), 106.15));
    EXPECT_EQ(d.section(DesignBand::PageFooter)->controls.size(), 1);
    ASSERT_EQ(d.section(DesignBand::ReportFooter)->controls.size(), 11);
    EXPECT_EQ(d.section(DesignBand::ReportFooter)->controls[10].text, "白联：存根　红联：客户　黄联：回单");
    // controlRect is in page coordinates. Width 120 and height 4.5 are unchanged by the drag.
    EXPECT_EQ(d.controlRect(DesignBand::ReportFooter, 10), QRectF(12, 104, 120, 4.5));
    press(designer.get(), "btnSave");
    const QByteArray edited = contents(a4);

    // Undone step by step, the file saves as it was; redone, as it was edited.
    int steps = 0;
    while (child<QToolButton>(designer.get(), "btnundo")->isEnabled() && steps < 20) {
        press(designer.get(), "btnundo");
        ++steps;
    }
    EXPECT_EQ(steps, 4);
    press(designer.get(), "btnSave");
    // After a full undo, the saved file matches the baseline byte for byte.
    EXPECT_EQ(contents(a4), original);
    // Redo counts the steps back down to 0, with -20 as the guard.
    while (child<QToolButton>(designer.get(), "btnredo")->isEnabled() && steps > -20) {
        press(designer.get(), "btnredo");
        --steps;
    }
    EXPECT_EQ(steps, 0);
    press(designer.get(), "btnSave");
    EXPECT_EQ(contents(a4), edited);
    // Ctrl+wheel zooms in; the status line tells the new scale.
    const double scale = canvas->pixelsPerMm();
    const QPoint middle = canvas->rect().center();
    // A Ctrl+wheel delta of 120 is one notch, which multiplies the scale by 1.15.
    QWheelEvent wheel(middle, canvas->mapToGlobal(middle), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase,
                      false);
    QCoreApplication::sendEvent(canvas, &wheel);
    EXPECT_DOUBLE_EQ(canvas->pixelsPerMm(), scale * 1.15);
    EXPECT_TRUE(child<QLabel>(designer.get(), "lstatus")->text().endsWith("显示比例 115%"))
        << child<QLabel>(designer.get(), "lstatus")->text().toStdString();
    // The zoom box shows that scale too (a scale of its list would be chosen there).
    const QComboBox *zoomBox = child<QComboBox>(designer.get(), "cbzoom");
    // 115% is not in the zoom list, so the box selects nothing and shows the scale as placeholder
    // text.
    EXPECT_EQ(zoomBox->currentIndex(), -1);
    EXPECT_EQ(zoomBox->placeholderText(), "115%");

    designer->reject();
    // The first designer is gone before the next one opens, so the copied controls must outlive
    // it.
    designer.reset();

    // The next template opened takes what was copied from the first.
    designer = std::make_unique<TReportDesignForm>(*session);
    open(*designer, "送货单(241×93三等分)");
    ReportDesign &other = designer->design();
    child<QComboBox>(designer.get(), "cbzoom")->setCurrentText("100%");
    canvas = designer->findChild<TReportDesignCanvas *>();
    const ReportDesign::Band footer = other.band(DesignBand::ReportFooter);
    // The click lands 58 from the left and 3.5 below the footer's top, on free space, and selects
    // the band.
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, canvas->toWidget(QPointF(58, footer.top + 3.5)).toPoint());
    EXPECT_EQ(other.selection(), (ReportDesign::Selection{DesignBand::ReportFooter, -1}));
    // Ctrl+V pastes the three controls copied in the A4 designer, taking this footer to ten.
    QTest::keyClick(canvas, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(other.section(DesignBand::ReportFooter)->controls.size(), 10);
    EXPECT_EQ(other.section(DesignBand::ReportFooter)->controls[9].text, "送货日期：{送货日期}");
    // The pasted control keeps its x of 118 and its 68 × 6 size, and its top becomes 1.5.
    EXPECT_EQ(controlAt(other, DesignBand::ReportFooter, 9), QRectF(118, 1.5, 68, 6));
    press(designer.get(), "btnSaveClose");
    const std::optional<ReportTemplate> saved = ReportTemplate::fromJson(contents(narrow));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->reportFooter.controls.size(), 10);
}

TEST_P(PrintWindowTest, TheDesignerSetsPropertiesOfSeveralControlsAndPreviewsAnyBill)
{
    addBill("佛山市南海区利达五金店", {{"铜球阀", "", "个", "10", "36.5"}}, {}, "XS0000002");
    const QString path = TemplateStore(db(), folder().appFolder()).refreshCache("送货单(A4)");
    TReportDesignForm designer(*session);
    designer.l_FileName = "送货单(A4).grf";
    designer.l_FilePath = folder().appFolder() + "template/";
    designer.show();
    QCoreApplication::processEvents();
    child<QComboBox>(&designer, "cbzoom")->setCurrentText("100%");
    ReportDesign &d = designer.design();
    auto *canvas = designer.findChild<TReportDesignCanvas *>();
    // Clicks the centre of a control, with optional modifiers; Ctrl adds the control to the
    // selection.
    const auto click = [&](DesignBand band, int control, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::mouseClick(canvas, Qt::LeftButton, modifiers, canvas->toWidget(d.controlRect(band, control).center()).toPoint());
    };
    const auto control = [&](DesignBand band, int i) -> const ReportControl & { return d.section(band)->controls[i]; };

    // 客户名称 and 送货日期: colour and size go to both, the text to the current one only.
    click(DesignBand::PageHeader, 8);
    click(DesignBand::PageHeader, 9, Qt::ControlModifier);
    // Colour and font size go to every selected control. The text edit writes only to the current
    // one, control 9, the last clicked.
    child<QComboBox>(&designer, "cbcolor")->setCurrentText("红色");
    child<QDoubleSpinBox>(&designer, "edfontsize")->setValue(12);
    child<QPlainTextEdit>(&designer, "edtext")->setPlainText("日期：{送货日期}");
    for (const int i : {8, 9}) {
        // 红色 is stored as #c00000.
        EXPECT_EQ(control(DesignBand::PageHeader, i).color, QColor("#c00000")) << i;
        EXPECT_EQ(control(DesignBand::PageHeader, i).font.size, 12) << i;
    }
    EXPECT_EQ(control(DesignBand::PageHeader, 8).text, "客户名称：{客户名称}");
    EXPECT_EQ(control(DesignBand::PageHeader, 9).text, "日期：{送货日期}");

    // The capitals of the bill's total instead of the amount column's sum.
    click(DesignBand::DetailFooter, 0);
    child<QComboBox>(&designer, "cbfield")->setCurrentText("本单总金额");
    // Choosing a parameter in the field box clears the capitals control's field.
    EXPECT_EQ(control(DesignBand::DetailFooter, 0).parameter, "本单总金额");
    EXPECT_TRUE(control(DesignBand::DetailFooter, 0).field.isEmpty());

    // The bill number's barcode becomes a QR code of the number and the total.
    click(DesignBand::PageHeader, 7);
    // Index 2 of cbbarcode is the QR code type. A text with placeholders then replaces the bound
    // field.
    child<QComboBox>(&designer, "cbbarcode")->setCurrentIndex(2);
    child<QPlainTextEdit>(&designer, "edtext")->setPlainText("{单据编号} {本单总金额}");
    EXPECT_EQ(control(DesignBand::PageHeader, 7).barcode, BarcodeType::QrCode);
    EXPECT_TRUE(control(DesignBand::PageHeader, 7).field.isEmpty());

    // The grid's font, lines and total labels.
    child<QTabWidget>(&designer, "pgpanels")->setCurrentIndex(1);
    // One font name serves both the grid body and its title, as the saved template shows below.
    child<QComboBox>(&designer, "cbgridfontname")->setCurrentText("SimHei");
    child<QCheckBox>(&designer, "cbgridtitlebold")->setChecked(false);
    child<QDoubleSpinBox>(&designer, "edgridlinewidth")->setValue(0.35);
    auto *total = child<QLineEdit>(&designer, "edtotaltext");
    total->setText("总　计");
    // editingFinished is emitted by hand because setText does not emit it, and the designer takes
    // the text only on that signal.
    Q_EMIT total->editingFinished();
    auto *subtotal = child<QLineEdit>(&designer, "edsubtotaltext");
    subtotal->setText("本页合计");
    Q_EMIT subtotal->editingFinished();

    // The preview of another bill, without its prices; a number without a bill says so.
    child<QTabWidget>(&designer, "pgpanels")->setCurrentIndex(3);
    auto *bill = child<QLineEdit>(&designer, "edpreviewbill");
    bill->setText("XS9999999");
    Q_EMIT bill->editingFinished();
    // An unknown bill number leaves a note in place of a preview.
    EXPECT_EQ(child<QLabel>(&designer, "lpreviewnote")->text(), "没有单号为 XS9999999 的单据");
    bill->setText("XS0000002");
    Q_EMIT bill->editingFinished();
    // Index 1 of cbpreviewprice is the no-price option that the note names.
    child<QComboBox>(&designer, "cbpreviewprice")->setCurrentIndex(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return child<QLabel>(&designer, "lpreviewnote")->text().startsWith("单据 XS0000002（不打印单价）"); }, 5000))
        << child<QLabel>(&designer, "lpreviewnote")->text().toStdString();

    // Saved and read again, every property as set, and written back to the same bytes.
    ASSERT_TRUE(designer.btnSaveClick());
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    const std::optional<ReportTemplate> t = ReportTemplate::fromJson(bytes);
    ASSERT_TRUE(t);
    // Reloading the template and writing it again gives the same bytes, so the round trip loses
    // nothing.
    EXPECT_EQ(t->toJson(), bytes);
    EXPECT_EQ(t->pageHeader.controls[8].color, QColor("#c00000"));
    EXPECT_EQ(t->pageHeader.controls[9].font.size, 12);
    EXPECT_EQ(t->detailFooter.controls[0].parameter, "本单总金额");
    EXPECT_EQ(t->pageHeader.controls[7].barcode, BarcodeType::QrCode);
    EXPECT_EQ(t->pageHeader.controls[7].text, "{单据编号} {本单总金额}");
    EXPECT_EQ(t->grid->font.family, "SimHei");
    EXPECT_EQ(t->grid->titleFont.family, "SimHei");
    EXPECT_FALSE(t->grid->titleFont.bold);
    EXPECT_EQ(t->grid->lineWidth, 0.35);
    EXPECT_EQ(t->grid->totalText, "总　计");
    EXPECT_EQ(t->grid->subtotalText, "本页合计");
    designer.reject();
}

// Overlay printing as a shop owner sets it up: the designer's 套打 settings and design-only
// controls on a scan or the drawn form, the printer offsets of 管理, a PDF with its background.
namespace {

std::unique_ptr<TReportDesignForm> OpenDesigner(Session &session, const QString &name)
{
    // Writes the stored template into the template folder, then opens the designer on that file
    // with bill 1 for its preview. One event pass lets the window show.
    TemplateStore(session.db, session.appFolder).refreshCache(name);
    auto designer = std::make_unique<TReportDesignForm>(session);
    designer->l_FileName = name + ".grf";
    designer->l_FilePath = session.appFolder + "template/";
    designer->l_PreviewInterID = "1";
    designer->show();
    QCoreApplication::processEvents();
    return designer;
}

QString WritePng(const QString &file, const QColor &colour)
{
    // A solid image of 482 × 280 pixels, twice the 241 × 140 of the template it is laid under.
    QImage image(241 * 2, 140 * 2, QImage::Format_RGB32);
    image.fill(colour);
    EXPECT_TRUE(image.save(file, "PNG"));
    return file;
}

} // namespace

TEST_P(PrintWindowTest, TheDesignerLaysATemplateOntoAScanOfTheForm)
{
    auto designer = OpenDesigner(*session, "送货单(241×140二等分)");
    ReportDesign &d = designer->design();
    auto *canvas = designer->findChild<TReportDesignCanvas *>();
    const QString file = folder().appFolder() + "template/送货单(241×140二等分).grf";

    // The title is on the form: marked in the panel.
    d.select(DesignBand::PageHeader, 3);
    Q_EMIT canvas->selectionChanged();
    QCoreApplication::processEvents();
    child<QCheckBox>(designer.get(), "cbdesignonly")->setChecked(true);
    EXPECT_TRUE(d.section(DesignBand::PageHeader)->controls[3].designOnly);

    // A file that is no picture is refused and changes nothing.
    const QString text = folder().appFolder() + "scan.png";
    // An empty file with a .png name cannot be read as a picture.
    QFile(text).open(QIODevice::WriteOnly);
    FileDialog::startScript({text});
    press(designer.get(), "btnbackground");
    // Only the opening of the message is compared, and the report is left without a background.
    EXPECT_EQ(Msg::takeShown().value(0).text.left(8), "无法读取背景图片");
    EXPECT_FALSE(d.report().background.isSet());

    // The scan fills the paper under the bands, lightened by the slider.
    FileDialog::startScript({WritePng(folder().appFolder() + "form.png", QColor(0, 100, 200))});
    press(designer.get(), "btnbackground");
    EXPECT_FALSE(d.report().background.imageData.isEmpty());
    // The label reports the scan's size in pixels, 482 × 280, read from the image.
    EXPECT_TRUE(child<QLabel>(designer.get(), "lbackground")->text().startsWith("背景图片 482×280 像素，"));
    child<QSlider>(designer.get(), "slbrightness")->setValue(50);
    EXPECT_EQ(d.report().background.brightness, 50);
    QCoreApplication::processEvents();
    // (3, 3) mm: the paper's corner, outside the margins and every band.
    const QColor corner = canvas->grab().toImage().pixelColor(canvas->toWidget({3, 3}).toPoint());
    // Brightness 50 moves each channel halfway to white, rounded down: (0, 100, 200) becomes (127,
    // 177, 227).
    EXPECT_EQ(corner, QColor(127, 177, 227));
    child<QCheckBox>(designer.get(), "cbdataonly")->setChecked(true);
    child<QCheckBox>(designer.get(), "cbbackgroundpreview")->setChecked(true);
    child<QSpinBox>(designer.get(), "edbackgrounddpi")->setValue(200);

    // Saved and read back: the same bytes, every setting kept.
    ASSERT_TRUE(designer->btnSaveClick());
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    const std::optional<ReportTemplate> t = ReportTemplate::fromJson(bytes);
    ASSERT_TRUE(t);
    // The saved file reads back and writes out again to the same bytes.
    EXPECT_EQ(t->toJson(), bytes);
    EXPECT_TRUE(t->dataOnly);
    EXPECT_EQ(t->background.dpi, 200);
    EXPECT_EQ(t->background.brightness, 50);
    EXPECT_TRUE(t->background.preview);
    EXPECT_TRUE(t->pageHeader.controls[3].designOnly);
    EXPECT_EQ(t->background.imageData, d.report().background.imageData);

    // The program's own form instead, and no background at all; undo brings the scan back.
    press(designer.get(), "btndrawnform");
    EXPECT_TRUE(d.report().background.drawn);
    EXPECT_TRUE(d.report().background.imageData.isEmpty());
    EXPECT_EQ(child<QLabel>(designer.get(), "lbackground")->text(), "程序按本模板画出的空白单");
    press(designer.get(), "btnclearbackground");
    EXPECT_FALSE(d.report().background.isSet());
    // Two undos, for the clear and the drawn form, bring the scan back. As that state was saved,
    // the design counts as clean again.
    press(designer.get(), "btnundo");
    press(designer.get(), "btnundo");
    EXPECT_EQ(d.report().background.imageData, t->background.imageData);
    EXPECT_FALSE(d.isDirty());
}

TEST_P(PrintWindowTest, TheSeededOverlayTemplateShowsTheBillOnItsDrawnForm)
{
    db().exec("update cqcompanyinfo set FCName=? where FItemID=1", {"岚舟五金机电"});
    auto designer = OpenDesigner(*session, "送货单(241×140二等分套打)");
    // The designer is taken out of its maximized state so that resizing to a fixed size takes
    // effect.
    designer->showNormal();
    designer->resize(1680, 900);
    child<QComboBox>(designer.get(), "cbzoom")->setCurrentText("100%");
    child<QTabWidget>(designer.get(), "pgpanels")->setCurrentIndex(3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return child<QLabel>(designer.get(), "lpreviewnote")->text().contains("XS0000001"); }, 5000))
        << child<QLabel>(designer.get(), "lpreviewnote")->text().toStdString();
    // The form under the canvas is drawn in red: the grid starts at 8 + 31 = 39 mm, its fourth
    // line (below the title and three rows of 6 mm) at 63 mm, where the canvas draws nothing.
    auto *canvas = designer->findChild<TReportDesignCanvas *>();
    const QImage shown = canvas->grab().toImage();
    bool red = false;
    // The five pixels around y 63 allow for rounding. Red means a red channel more than 40 above
    // the green.
    for (int dy = -2; dy <= 2; ++dy) {
        const QColor c = shown.pixelColor(canvas->toWidget({60, 63}).toPoint() + QPoint(0, dy));
        red = red || c.red() - c.green() > 40;
    }
    EXPECT_TRUE(red);
    SaveShot(designer.get(), "designer-overlay-241x140");
}

TEST_P(PrintWindowTest, OffsetsAreSetPerPrinterInTheManageMenu)
{
    db().exec("update cqcompanyinfo set FCName=? where FItemID=1", {"岚舟五金机电"});
    session->params.update(db(), "默认打印机", "EPSON LQ-630K");
    Tfrmbillprintselect *select = openDialog();
    AnswerModal<TfrmPrinterOffset>([&](TfrmPrinterOffset *offsets) {
        EXPECT_EQ(child<QComboBox>(offsets, "cbprinter")->currentText(), "EPSON LQ-630K");
        child<QDoubleSpinBox>(offsets, "edoffsetx")->setValue(2.5);
        // -1.04 is stored as -1.0, because offsets keep tenths of a millimetre.
        child<QDoubleSpinBox>(offsets, "edoffsety")->setValue(-1.04);
        press(offsets, "btncalibrate");  // stores, then prints the page onto the printer's paper
        press(offsets, "btnOK");
    });
    // noffset in the select dialog's menu opens the offset window answered above.
    select->findChild<QAction *>("noffset")->trigger();
    EXPECT_EQ(IniRead(folder().settingsFile(), "PRINTEROFFSET", "EPSON LQ-630K", ""), "2.5,-1.0");
    // The calibration page went to paper, shifted: its cross note at 104 + 2.5 mm.
    EXPECT_NEAR(PdfWordWith(PdfWords(paper), "十字中心").xMin, 301.89, 0.2);

    // A PDF carries the template's background only when asked.
    for (const bool asked : {false, true}) {
        const QString pdf = folder().appFolder() + (asked ? "with.pdf" : "without.pdf");
        selectTemplate("送货单(241×140二等分套打)");
        // cbbackground decides whether the exported PDF embeds the template's background: one
        // image with it, none without.
        child<QCheckBox>(select, "cbbackground")->setChecked(asked);
        FileDialog::startScript({pdf});
        press(select, "btnpdf");
        EXPECT_EQ(PdfImageCount(pdf), asked ? 1 : 0);
    }
    SaveShotFile(paper, "calibration-page.pdf");
    SaveShotFile(folder().appFolder() + "with.pdf", "overlay-241x140-with-background.pdf");
}
