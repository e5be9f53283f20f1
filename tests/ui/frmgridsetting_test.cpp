/*
 * Tests the grid column settings dialog on each backend. The dialog's own grid is read and edited
 * through its model, and rows are found by their original caption in FSTR1 so that edited captions
 * do not hide them. After OK or Cancel, the stored settings are read back through GridColumns and
 * GridSettingList. Msg is put into its scripted mode around each test, and the messages it showed
 * are taken with takeShown.
 */
#include "core/gridsettings.h"
#include "core/queryhelpers.h"
#include "testkit/testkit.h"
#include "ui/frmgridsetting.h"
#include "ui/msg.h"
#include "ui/textgridmodel.h"
#include "ui/textgridview.h"

#include <QPushButton>
#include <QTest>

class GridSettingDialogTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        Msg::startScript();
    }
    void TearDown() override
    {
        Msg::stopScript();
        BackendTest::TearDown();
    }
    // The dialog's grid is found by its object name, advgrid.
    static TextGridModel *model(Tfrmgridsetting &dialog) { return dialog.findChild<TextGridView *>("advgrid")->gridModel(); }
    // Matches on FSTR1 because fshowname may have been edited; -1 when no row has the caption.
    static int rowOf(Tfrmgridsetting &dialog, const QString &caption)
    {
        const GridTable *t = model(dialog)->table();
        for (int r = 0; r < t->rowCount(); ++r)
            if (t->cell(r, "FSTR1") == caption)
                return r;
        return -1;
    }
    static QModelIndex at(Tfrmgridsetting &dialog, const QString &original, const QString &field)
    {
        // An unknown caption gives row -1 and so an invalid index.
        return model(dialog)->index(rowOf(dialog, original), model(dialog)->table()->columnOf(field));
    }
    const TCols *column(const QString &grid, const QString &field)
    {
        // The columns are reloaded on every call and kept in the member, so the returned pointer
        // stays valid until the next call.
        m_columns = GridColumns(db(), grid);
        for (const TCols &c : m_columns)
            if (c.ffieldname.compare(field, Qt::CaseInsensitive) == 0)
                return &c;
        return nullptr;
    }
    QList<TCols> m_columns;
};
VORDEX_INSTANTIATE_BACKENDS(GridSettingDialogTest);

TEST_P(GridSettingDialogTest, OkStoresWhatWasChangedAndTheNextBuildShowsIt)
{
    Tfrmgridsetting dialog(db(), "cqsalebill", QString());
    TextGridModel *m = model(dialog);
    // Read-only shows as a ticked box for 0, required as a ticked box for -1.
    EXPECT_EQ(m->data(at(dialog, "金额", "FReadOnly"), Qt::CheckStateRole), Qt::Checked);
    EXPECT_EQ(m->data(at(dialog, "数量", "FReadOnly"), Qt::CheckStateRole), Qt::Unchecked);
    EXPECT_EQ(m->data(at(dialog, "数量", "falign"), Qt::DisplayRole), "靠右");
    EXPECT_TRUE(m->flags(at(dialog, "金额", "FReadOnly")) & Qt::ItemIsUserCheckable);
    // Rows kept from the dialog are not offered.
    EXPECT_EQ(rowOf(dialog, "单据内码"), -1);

    m->setData(at(dialog, "数量", "fshowname"), "件数量", Qt::EditRole);
    m->setData(at(dialog, "数量", "fwidth"), "120", Qt::EditRole);
    m->setData(at(dialog, "金额", "FReadOnly"), Qt::Unchecked, Qt::CheckStateRole);
    m->setData(at(dialog, "金额", "FNULL"), Qt::Checked, Qt::CheckStateRole);
    m->setData(at(dialog, "单价", "falign"), "居中", Qt::EditRole);
    m->setData(at(dialog, "规格", "falign"), "斜着", Qt::EditRole);  // no such alignment: kept
    m->setData(at(dialog, "单位", "fshowname"), "  ", Qt::EditRole);  // an empty caption: kept
    dialog.findChild<QPushButton *>("btnOK")->click();
    // value(0) gives an empty message when nothing was shown, so the check fails instead of
    // reading past the end.
    EXPECT_EQ(Msg::takeShown().value(0).text, "保存成功！在您下次登录系统时才能看到效果。");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    // Each check reloads the columns from the database, so these checks see only what OK stored.
    EXPECT_EQ(column("cqsalebill", "FQTY")->fshowname, "件数量");
    EXPECT_EQ(column("cqsalebill", "FQTY")->fwidth, 120);
    EXPECT_TRUE(column("cqsalebill", "FAMOUNT")->isEditable());
    EXPECT_EQ(column("cqsalebill", "FAMOUNT")->FNULL, -1);
    // 居中 is stored as 0, while 规格 keeps -1 because its unknown alignment changed nothing.
    EXPECT_EQ(column("cqsalebill", "FPRICE")->falign, 0);
    EXPECT_EQ(column("cqsalebill", "FGUIGE")->falign, -1);
    // The blank caption was refused, so 单位 stays as it was.
    EXPECT_EQ(column("cqsalebill", "FUNIT")->fshowname, "单位");

    // A grid built now shows the caption and the width.
    GridTable table(GridColumns(db(), "cqsalebill"));
    TextGridModel lines(&table);
    TextGridView view;
    view.setModel(&lines);
    // The width is checked after applyColumnSettings; the caption comes from the model's header
    // data alone.
    view.applyColumnSettings();
    const int qty = table.columnOf("FQTY");
    EXPECT_EQ(lines.headerData(qty, Qt::Horizontal, Qt::DisplayRole), "件数量");
    EXPECT_EQ(view.columnWidth(qty), 120);
}

TEST_P(GridSettingDialogTest, ListKindsKeepTheFlagsAndCancelWritesNothing)
{
    // FNULL=1 on every cqproduct row gives a value the required box cannot show.
    db().exec("update picxGridsetting set FNULL=1 where ftablename='cqproduct'");
    Tfrmgridsetting dialog(db(), "cqproduct", "BASE");
    TextGridModel *m = model(dialog);
    // Row 0 will do, since FNULL was set on every row and the flags are checked per column.
    const QModelIndex readOnly = m->index(0, m->table()->columnOf("FReadOnly"));
    const QModelIndex required = m->index(0, m->table()->columnOf("FNULL"));
    EXPECT_FALSE(m->flags(readOnly) & Qt::ItemIsUserCheckable);
    EXPECT_EQ(m->data(readOnly, Qt::BackgroundRole).value<QColor>(), TextGridModel::readOnlyColour());
    EXPECT_FALSE(m->data(required, Qt::CheckStateRole).isValid());  // 1 is neither ticked nor unticked: no box

    // The hidden columns show on a double click on the dialog.
    auto *grid = dialog.findChild<TextGridView *>("advgrid");
    const int original = m->table()->columnOf("FSTR1");
    EXPECT_TRUE(grid->isColumnHidden(original));
    // The double click goes to the dialog itself near its corner, not to the grid.
    QTest::mouseDClick(&dialog, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_FALSE(grid->isColumnHidden(original));
    EXPECT_EQ(grid->columnWidth(m->table()->columnOf("FEDITORTYPE")), 80);
    EXPECT_EQ(grid->columnWidth(m->table()->columnOf("FCOLID")), 50);

    // The stored list of captions is compared before and after, so Cancel must leave every
    // fshowname unchanged.
    const QString before = GridSettingList(db(), "cqproduct", "fshowname");
    m->setData(m->index(0, m->table()->columnOf("fshowname")), "改了", Qt::EditRole);
    dialog.findChild<QPushButton *>("btnCancel")->click();
    EXPECT_EQ(GridSettingList(db(), "cqproduct", "fshowname"), before);

    // OK keeps a flag that has no box.
    const QString flags = GridSettingList(db(), "cqproduct", "FNULL");
    // A second dialog, of kind REPORT, is confirmed with no edits; OK must write FNULL back as it
    // was read.
    Tfrmgridsetting again(db(), "cqproduct", "REPORT");
    again.findChild<QPushButton *>("btnOK")->click();
    EXPECT_EQ(GridSettingList(db(), "cqproduct", "FNULL"), flags);
    // The list starts with the 1 set above, so the check cannot pass on a list that lost the flag.
    EXPECT_TRUE(flags.startsWith("1,"));
}
