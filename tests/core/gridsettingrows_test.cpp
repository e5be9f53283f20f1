/*
 * Checks GridSettingRows, which loads one grid's picxGridsetting rows in findex order and leaves
 * out rows with fsethide set. It also writes edited rows back and converts flag values to and from
 * box and alignment texts. GridColumns then sees the saved values.
 */
#include "core/gridsettingrows.h"
#include "core/gridsettings.h"
#include "core/queryhelpers.h"
#include "testkit/testkit.h"

class GridSettingRowsTest : public BackendTest
{
protected:
    // Inserts a row with defaults (falign and FReadOnly -1, FNULL 0, width 50). Entries in more
    // override those defaults. The row's FItemID is then found by grid and field, so a field name
    // may be used only once per grid in a test.
    int add(const QString &grid, int index, const QString &field, const QVariantMap &more = {})
    {
        QVariantMap row{{"ftablename", grid}, {"findex", index}, {"ffieldname", field}, {"fshowname", field}, {"fwidth", 50},
                        {"falign", -1}, {"FReadOnly", -1}, {"FNULL", 0}, {"fhide", 0}, {"fsethide", 0}};
        for (auto it = more.begin(); it != more.end(); ++it)
            row.insert(it.key(), it.value());
        InsertRow(db(), "picxGridsetting", row);
        return SelectValue(db(), "picxGridsetting", "FItemID", Where("ftablename=? and ffieldname=?", {grid, field})).toInt();
    }
};
VORDEX_INSTANTIATE_BACKENDS(GridSettingRowsTest);

TEST_P(GridSettingRowsTest, OffersTheRowsNotHiddenFromTheDialogInOrder)
{
    // Inserted as C, A, B but with findex 3, 1, 2. B is hidden from the dialog and Z belongs to
    // another grid, so only A then C load.
    add("测试表", 3, "C");
    add("测试表", 1, "A", {{"FEDITORTYPE", "edFloat"}, {"FSTR1", "甲"}, {"FCOLID", 7}});
    add("测试表", 2, "B", {{"fsethide", 1}});
    add("别的表", 1, "Z");
    const QList<GridSettingRow> rows = GridSettingRows(db(), "测试表").load();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].fshowname, "A");
    EXPECT_EQ(rows[0].FEDITORTYPE, "edFloat");
    EXPECT_EQ(rows[0].FSTR1, "甲");
    EXPECT_EQ(rows[0].FCOLID, 7);
    EXPECT_EQ(rows[1].fshowname, "C");
}

TEST_P(GridSettingRowsTest, SaveWritesEveryRowAndKeepsAnEmptyCaption)
{
    // Starts read-only (FReadOnly 0) and required (FNULL -1), so the edits below turn both flags
    // off.
    const int qty = add("cqsalebill", 90, "FTEST1", {{"FReadOnly", 0}, {"FNULL", -1}});
    const int price = add("cqsalebill", 91, "FTEST2");
    GridSettingRows settings(db(), "cqsalebill");
    QList<GridSettingRow> rows;
    for (GridSettingRow r : settings.load()) {
        if (r.FItemID == qty) {
            r.fshowname = "O'Neil 数量";
            r.fwidth = 0;
            // The box for 0 is "1", so an unticked "0" turns FReadOnly 0 into -1. Likewise
            // requiredFromBox("0", -1) turns FNULL into 0, the stored "0" checked below.
            r.FReadOnly = GridSettingRows::readOnlyFromBox("0", r.FReadOnly);  // unticked: editable
            r.falign = GridSettingRows::alignmentFromText("靠右", r.falign);
            r.FNULL = GridSettingRows::requiredFromBox("0", r.FNULL);
        } else if (r.FItemID == price) {
            // An empty caption is not written: the stored fshowname stays FTEST2. An unknown
            // alignment text keeps falign at -1.
            r.fshowname = "";
            r.fwidth = 120;
            r.falign = GridSettingRows::alignmentFromText("斜着", r.falign);
        }
        rows.append(r);
    }
    // A default-built row has no FItemID matching any stored row, so saving it must insert
    // nothing.
    GridSettingRow orphan;  // no id: not written
    orphan.fshowname = "无主";
    orphan.fwidth = 10;
    rows.append(orphan);
    settings.save(rows);

    const auto stored = [&](int id, const QString &column) { return SelectValue(db(), "picxGridsetting", column, Where("FItemID=?", {id})); };
    EXPECT_EQ(stored(qty, "fshowname"), "O'Neil 数量");
    EXPECT_EQ(stored(qty, "fwidth"), "0");
    EXPECT_EQ(stored(qty, "falign"), "1");
    EXPECT_EQ(stored(qty, "FNULL"), "0");
    EXPECT_EQ(stored(price, "fshowname"), "FTEST2");
    EXPECT_EQ(stored(price, "fwidth"), "120");
    EXPECT_EQ(stored(price, "falign"), "-1");
    EXPECT_EQ(CountRows(db(), "picxGridsetting", "FItemID", Where("fshowname=?", {"无主"})), 0);

    // The next build of the grid sees the column editable and invisible.
    const QList<TCols> columns = GridColumns(db(), "cqsalebill");
    const auto it = std::find_if(columns.begin(), columns.end(), [&](const TCols &c) { return c.FItemID == qty; });
    ASSERT_NE(it, columns.end());
    // FReadOnly -1 written by save makes the column editable, and a width of 0 survives.
    EXPECT_TRUE(it->isEditable());
    EXPECT_EQ(it->fwidth, 0);
}

TEST(GridSettingRowsBoxes, FlagsShowAsBoxesOnlyForTheirTwoValues)
{
    const struct
    {
        int value;
        const char *readOnlyBox, *requiredBox;
    } cases[] = {{0, "1", "0"}, {-1, "0", "1"}, {1, "", ""}, {5, "", ""}};
    for (const auto &c : cases) {
        EXPECT_EQ(GridSettingRows::readOnlyBox(c.value), c.readOnlyBox) << c.value;
        EXPECT_EQ(GridSettingRows::requiredBox(c.value), c.requiredBox) << c.value;
        // Read back unchanged, a box gives the value it was made from; no box keeps the value.
        EXPECT_EQ(GridSettingRows::readOnlyFromBox(GridSettingRows::readOnlyBox(c.value), c.value), c.value);
        EXPECT_EQ(GridSettingRows::requiredFromBox(GridSettingRows::requiredBox(c.value), c.value), c.value);
    }
    // A ticked box sets a fixed value whatever came before: "1" gives 0 for read-only and -1 for
    // required.
    EXPECT_EQ(GridSettingRows::readOnlyFromBox("1", 5), 0);
    EXPECT_EQ(GridSettingRows::requiredFromBox("1", 1), -1);
    for (int a : {-1, 0, 1})
        EXPECT_EQ(GridSettingRows::alignmentFromText(GridSettingRows::alignmentText(a), 7), a);
    // Only -1, 0 and 1 have alignment texts. Reading an empty text back keeps the old value, here
    // 1.
    EXPECT_EQ(GridSettingRows::alignmentText(3), "");
    EXPECT_EQ(GridSettingRows::alignmentFromText("", 1), 1);
}
