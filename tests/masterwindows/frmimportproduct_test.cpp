/*
 * Exercises the product import window with workbooks in the layout the format button exports: a
 * caption row, the required-marks row, then one row per product. Tests load a sheet into the grid,
 * check it for repeats and blanks, delete rows or columns, and import. In these tests a failing
 * row stops every write, while a passing sheet is written row by row under a progress bar. The
 * fixture keeps a temporary folder for the workbook and reads product counts and cell colours from
 * the database and the grid model.
 */
#include "masterdata/frmimportproduct.h"
#include "masterdata/productimport.h"
#include "spreadsheet/spreadsheetwriter.h"

#include "masterwindow.h"

#include <QComboBox>
#include <QProgressBar>
#include <QTemporaryDir>

class ImportWindowTest : public MasterWindowTest
{
protected:
    // A workbook as the format button writes it, with these rows (name, guige) below.
    QString workbook(const QList<QPair<QString, QString>> &products)
    {
        const ProductImport layout;
        SheetData sheet;
        sheet.name = "产品";
        sheet.rows = {layout.captions(), layout.requiredRow()};
        for (const auto &[name, guige] : products) {
            // Each data row has 37 cells, the width the window keeps even for an empty row.
            // Indexes 3, 4 and 5 hold the name, the spec and the unit.
            QStringList row(37);
            row[3] = name;
            row[4] = guige;
            row[5] = "个";
            sheet.rows.append(row);
        }
        const QString path = files.filePath("products.xlsx");
        QString error;
        // create can return null with error set, and a failed write also fills error; either way
        // the test fails and shows that text.
        const auto writer = SpreadsheetWriter::create(path, &error);
        EXPECT_TRUE(writer && writer->write(path, sheet, &error)) << error.toStdString();
        return path;
    }
    TfrmImportProduct *openImport()
    {
        auto *w = new TfrmImportProduct(*session, 1, "默认分类", nullptr);
        window.reset(w);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return w;
    }
    int products() { return int(CountRows(db(), "cqproduct", "FModelID")); }
    QColor colourAt(int row, int column)
    {
        return grid()->gridModel()->data(grid()->gridModel()->index(row, column), Qt::BackgroundRole).value<QColor>();
    }
    QTemporaryDir files;
};
VORDEX_INSTANTIATE_BACKENDS(ImportWindowTest);

TEST_P(ImportWindowTest, ASheetIsTidiedCheckedAndImportedWhole)
{
    InsertRow(db(), "cqproduct", {{"FModelID", 1}, {"FClassID", 1}, {"FXinghao", "螺丝"}, {"FGuige", "M6"}, {"FHide", 0}});
    // The sheet repeats the seeded 螺丝 M6 in a different letter case, and leaves 角钢 without a spec.
    FileDialog::startScript({workbook({{"垫片", "10mm"}, {"螺丝", "m6"}, {"角钢", ""}})});
    TfrmImportProduct *w = openImport();
    // Without a file the load asks for one first.
    click("btnImportToAdvGrid");
    EXPECT_EQ(shownTexts(), QStringList{"请先选择一个含有符合要求的产品信息的EXCEL文件。"});
    // The sheet list already names the workbook's sheet after the refusal, so the second click
    // loads it with no file selection.
    EXPECT_EQ(child<QComboBox>("cbsheetname")->currentText(), "产品");
    click("btnImportToAdvGrid");
    // The marks row stays on top; the sheet's own marks row is not data.
    EXPECT_EQ(gridColumn("FXinghao"), QStringList({"必录项", "垫片", "螺丝", "角钢"}));
    // dataRows leaves out the marks row shown on top, so three products give three rows.
    EXPECT_EQ(w->dataRows().size(), 3);

    click("btnImportToDataBase");
    // Data row 2 (螺丝 m6) clashes with the stored 螺丝 M6, so case is ignored. Its grid row is
    // coloured, while grid row 1 (垫片) stays plain.
    EXPECT_EQ(shownTexts(), QStringList{"产品名称+规格有重复，请检查！\n第2行【螺丝 m6】已经存在。"});
    EXPECT_EQ(products(), 1) << "nothing is written while a row fails";
    EXPECT_TRUE(colourAt(2, 0).isValid()) << "the repeated product's row number is coloured";
    EXPECT_FALSE(colourAt(1, 0).isValid());

    // Grid row 2 is the repeated product; once it is removed, the two rows left import.
    selectRow(2);
    click("sbdeleterow");
    EXPECT_EQ(gridColumn("FXinghao"), QStringList({"必录项", "垫片", "角钢"}));
    click("btnImportToDataBase");
    EXPECT_EQ(shownTexts(), QStringList{"在产品分类【默认分类】下成功导入了【2】个规格。"});
    EXPECT_EQ(products(), 3);
}

TEST_P(ImportWindowTest, DeletingEveryRowOrAColumnKeepsTheLayout)
{
    FileDialog::startScript({workbook({{"垫片", "10mm"}})});
    TfrmImportProduct *w = openImport();
    click("sbselectexcel");
    click("btnImportToAdvGrid");
    // Deleting the first column moves the rest under the captions to its left.
    grid()->selectionModel()->select(grid()->gridModel()->index(1, 1), QItemSelectionModel::ClearAndSelect);
    click("sbdeletecol");
    EXPECT_EQ(w->dataRows().value(0).value(2), "垫片");
    // Every data row deleted: one empty row is left, and it fails the check.
    selectRow(1);
    click("sbdeleterow");
    // The one row left is entirely empty but still 37 cells wide.
    EXPECT_EQ(w->dataRows(), QList<QStringList>({QStringList(37)}));
    click("btnImportToDataBase");
    EXPECT_EQ(shownTexts(), QStringList{"产品名称+规格有重复，请检查！\n第1行：产品名称和规格都没有填写。"});
    EXPECT_EQ(CountRows(db(), "cqproduct", "FModelID"), 0);
}

TEST_P(ImportWindowTest, TheProgressBarStepsRowByRowUnderTheBusyCursor)
{
    FileDialog::startScript({workbook({{"垫片", "8mm"}, {"垫片", "10mm"}, {"垫片", "12mm"}, {"角钢", "40"}})});
    openImport();
    click("sbselectexcel");
    click("btnImportToAdvGrid");
    auto *bar = child<QProgressBar>("pbimport");
    // One snapshot per valueChanged: the value, whether the bar is visible, whether the wait
    // cursor is set, and how many products are stored at that moment.
    struct Step {
        int value;
        bool shown;
        bool busy;
        int rowsIn;
    };
    QList<Step> steps;
    QObject::connect(bar, &QProgressBar::valueChanged, bar, [&](int value) {
        const QCursor *cursor = QApplication::overrideCursor();
        steps.append({value, bar->isVisible(), cursor && cursor->shape() == Qt::WaitCursor, products()});
    });
    click("btnImportToDataBase");
    EXPECT_EQ(shownTexts(), QStringList{"在产品分类【默认分类】下成功导入了【4】个规格。"});
    // Four rows give five steps with values 0 to 4. Each value equals the rows already written,
    // and the override cursor is gone afterwards.
    ASSERT_EQ(steps.size(), 5);
    for (int i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].value, i) << "step " << i;
        EXPECT_TRUE(steps[i].shown) << "step " << i;
        EXPECT_TRUE(steps[i].busy) << "step " << i;
        EXPECT_EQ(steps[i].rowsIn, i) << "the bar follows the rows written";
    }
    EXPECT_EQ(bar->maximum(), 4);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_P(ImportWindowTest, SavingTheLayoutIsLoggedAlsoWhenCancelled)
{
    openImport();
    // An empty script cancels the save dialog, yet the newest log row still records the export
    // with the format memo.
    FileDialog::startScript({});
    click("btnexportformat");
    QSqlQuery q = db().exec("select FFunction, FMemo from piOperation order by FItemID desc limit 1");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "导出");
    EXPECT_EQ(q.value(1).toString(), "产品导入的EXCEL格式");
}
