/*
 * Imports a two-row CSV through the customer import window. A row with an empty name blocks the
 * whole import, is reported by its row number, and is painted in the legend's lightened blue,
 * while the valid row stays uncoloured.
 */
#include "masterdata/frmimportcustomer.h"

#include "masterwindow.h"

#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>

class ImportCustomerWindowTest : public MasterWindowTest
{
};
VORDEX_INSTANTIATE_BACKENDS(ImportCustomerWindowTest);

// The legend knows one colour: a row without a name shows blue, as a repeated customer does.
TEST_P(ImportCustomerWindowTest, ARowWithoutANameIsBlueAsTheLegendSays)
{
    QTemporaryDir files;
    const QString path = files.filePath("customers.csv");
    QFile csv(path);
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    csv.write(QStringLiteral("客户名称,客户地址\n新客户,深圳\n,广州\n").toUtf8());
    csv.close();
    FileDialog::startScript({path});
    auto *w = new TfrmImportCustomer(*session, SelectValue(db(), "picuslink", "min(FItemID)", Where("FParentID=0")).toLongLong(), "默认客户分类", nullptr);
    window.reset(w);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    click("sbselectexcel");
    click("btnImportToAdvGrid");
    click("btnImportToDataBase");
    EXPECT_EQ(shownTexts(), QStringList{"客户名称有重复，请检查！\n第2行：没有填写客户名称。"});
    const auto colour = [&](int row) {
        return grid()->gridModel()->data(grid()->gridModel()->index(row, 0), Qt::BackgroundRole).value<QColor>();
    };
    // Grid row 2 holds the nameless record, reported as 第2行. Grid row 1 holds 新客户, which has no
    // background.
    EXPECT_EQ(colour(2), QColor(Qt::blue).lighter(160));
    EXPECT_FALSE(colour(1).isValid());
    EXPECT_EQ(CountRows(db(), "picuslink", "FItemID", Where("FName=?", {"新客户"})), 0);
}
