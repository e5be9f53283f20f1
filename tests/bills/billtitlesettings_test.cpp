/*
 * Checks how BillTitleSettings turns the picxGridsetting rows of the header label table into label
 * styles, which rows it leaves out, and how rows edited in its dialog are written back. Each
 * TEST_P works on the database given by BackendTest. setRow only updates rows, so the tests rely
 * on rows for columns 1 to 7 and 25 already being in that table. stored reads one column of such a
 * row back as text. Styles are looked up by label name, which is "L" followed by the column id.
 */
#include "bills/billtitlesettings.h"
#include "core/queryhelpers.h"
#include "testkit/testkit.h"

namespace {

// Every helper below filters on this table name, so rows of other tables are never read or changed
// here.
const QString kTable = QStringLiteral("送货单表头文字");

// Returns the style whose label matches, or an empty optional; if labels repeat, the last match
// wins because found is overwritten on each hit.
std::optional<HeaderLabelStyle> styleOf(const QList<HeaderLabelStyle> &styles, const QString &label)
{
    std::optional<HeaderLabelStyle> found;
    for (const HeaderLabelStyle &s : styles)
        if (s.label == label)
            found = s;
    return found;
}

} // namespace

class BillTitleSettingsTest : public BackendTest
{
protected:
    // Overwrites name, default name, size, style, font and colour of the row with this FCOLID. If
    // there is no such row, nothing changes, so only ids already in the table can be set.
    void setRow(int colId, const QString &name, const QString &defaultName, const QString &size, const QString &style,
                const QString &font, const QString &colour)
    {
        db().exec("update picxGridsetting set fshowname=?, FSTR1=?, FFONTSIZE=?, FFONTSTYLE=?, FFONTNAME=?, FFONTCOLOR=? "
                  "where ftablename=? and FCOLID=?",
                  {name, defaultName, size, style, font, colour, kTable, colId});
    }
    // Reads one column of the row for colId, used to see exactly what save wrote.
    QString stored(const QString &column, int colId)
    {
        return SelectValue(db(), "picxGridsetting", column, Where("ftablename=? and FCOLID=?", {kTable, colId}));
    }
};
// Instantiates the parameterised tests of this class, so each TEST_P below runs once for every
// parameter supplied.
VORDEX_INSTANTIATE_BACKENDS(BillTitleSettingsTest);

TEST_P(BillTitleSettingsTest, LabelsAreShownAsTheirRowsSay)
{
    // The cases show the expected rules. The caption is the trimmed name, but an all-blank name
    // falls back to the default name untouched, spaces and all. A size of 1, an empty size or a
    // non-number all give 8. An empty font gives TAHOMA. Colour names match in any letter case,
    // and an empty one gives black. The style is a comma list of fsBold, fsItalic and fsUnderline.
    const struct
    {
        int colId;
        QString name, defaultName, size, style, font, colour;
        QString caption;
        int fontSize;
        bool bold, italic, underline;
        QString fontName;
        QColor colour_;
    } cases[] = {
        {2, " O'Neil 客户: ", "客户名称:", "12", "fsBold,fsItalic", "黑体", "navy", "O'Neil 客户:", 12, true, true, false, "黑体", QColor(0, 0, 128)},
        {3, "  ", " 默认地址: ", "1", "fsUnderline", "", "", " 默认地址: ", 8, false, false, true, "TAHOMA", QColor(0, 0, 0)},
        {4, "电话:", "", "", "", "Arial", "FUCHSIA", "电话:", 8, false, false, false, "Arial", QColor(255, 0, 255)},
        {5, "联系人:", "", "大", "", "Tahoma", "Silver", "联系人:", 8, false, false, false, "Tahoma", QColor(192, 192, 192)},
        // A colour that is no standard one does not stop the label or the others.
        {6, "自编:", "", "10", "", "Tahoma", "Pink", "自编:", 10, false, false, false, "Tahoma", QColor()},
    };
    // All rows are written first and labelStyles is read once, so every case is checked against
    // the same single read.
    for (const auto &c : cases)
        setRow(c.colId, c.name, c.defaultName, c.size, c.style, c.font, c.colour);
    setRow(7, "", "", "9", "", "Tahoma", "BLACK");  // no caption at all: the label stays as it is

    const QList<HeaderLabelStyle> styles = BillTitleSettings(db()).labelStyles();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.colId);
        // Column 2 is looked up as L2, column 6 as L6, and so on.
        const auto s = styleOf(styles, "L" + QString::number(c.colId));
        // A missing label ends the whole test here, because the dereferences below need a value.
        ASSERT_TRUE(s);
        EXPECT_EQ(s->caption, c.caption);
        EXPECT_EQ(s->fontSize, c.fontSize);
        EXPECT_EQ(s->bold, c.bold);
        EXPECT_EQ(s->italic, c.italic);
        EXPECT_EQ(s->underline, c.underline);
        EXPECT_EQ(s->fontName, c.fontName);
        EXPECT_EQ(s->colour, c.colour_);
    }
    EXPECT_FALSE(styleOf(styles, "L7"));
    // An unknown colour gives an invalid QColor, yet its text is kept in colourName as written.
    EXPECT_EQ(styleOf(styles, "L6")->colourName, "Pink");
}

TEST_P(BillTitleSettingsTest, RowsWithoutALabelAreIgnored)
{
    // Column ids 11, 0 and 26 of the header table, and a row of cqsalebill, must add no caption;
    // every returned style is checked because these rows have no label to look up.
    for (int colId : {11, 0, 26})
        InsertRow(db(), "picxGridsetting", {{"ftablename", kTable}, {"FCOLID", colId}, {"fshowname", "多余:"}, {"findex", 99}});
    InsertRow(db(), "picxGridsetting", {{"ftablename", "cqsalebill"}, {"FCOLID", 2}, {"fshowname", "别的表"}, {"findex", 99}});
    for (const HeaderLabelStyle &s : BillTitleSettings(db()).labelStyles()) {
        EXPECT_NE(s.caption, "多余:") << s.label.toStdString();
        EXPECT_NE(s.caption, "别的表") << s.label.toStdString();
    }
}

TEST_P(BillTitleSettingsTest, DialogWritesDefaultsForEmptyCells)
{
    // Hiding column 25 must keep it out of the dialog rows.
    db().exec("update picxGridsetting set fsethide=1 where ftablename=? and FCOLID=25", {kTable});
    BillTitleSettings settings(db());
    QList<TitleSettingRow> rows = settings.dialogRows();
    for (const TitleSettingRow &row : rows)
        EXPECT_NE(row.colId, 25);
    // The edits below rely on the first two dialog rows being columns 1 and 2.
    ASSERT_EQ(rows.at(0).colId, 1);
    ASSERT_EQ(rows.at(1).colId, 2);

    // Row fields in order: item id, column id, name, size, font, colour, style, default name.
    // Column 1 gets an empty name and size 1; column 2 gets padded text in every field.
    rows[0] = {rows[0].itemId, 1, "", "1", "", "", "", rows[0].defaultName};
    rows[1] = {rows[1].itemId, 2, " O'Neil 客户: ", " 14 ", " 微软雅黑 ", " red ", "fsBold,fsUnderline", rows[1].defaultName};
    // An item id of 0 marks the appended row as having no id.
    rows.append({0, 30, "无主行", "9", "", "", "", ""});  // a row without an id is not written
    settings.save(rows);

    // On save, an empty name becomes the default name, size 1 becomes 8, an empty font becomes
    // Tahoma and an empty colour becomes Black, while an empty style stays empty.
    EXPECT_EQ(stored("fshowname", 1), stored("FSTR1", 1));
    EXPECT_EQ(stored("FFONTSIZE", 1), "8");
    EXPECT_EQ(stored("FFONTNAME", 1), "Tahoma");
    EXPECT_EQ(stored("FFONTCOLOR", 1), "Black");
    EXPECT_EQ(stored("FFONTSTYLE", 1), "");
    // Padded values are trimmed and the colour is stored upper-cased, so " red " is saved as RED.
    EXPECT_EQ(stored("fshowname", 2), "O'Neil 客户:");
    EXPECT_EQ(stored("FFONTSIZE", 2), "14");
    EXPECT_EQ(stored("FFONTNAME", 2), "微软雅黑");
    EXPECT_EQ(stored("FFONTCOLOR", 2), "RED");
    EXPECT_EQ(stored("FFONTSTYLE", 2), "fsBold,fsUnderline");
    EXPECT_EQ(SelectValue(db(), "picxGridsetting", "fshowname", Where("fshowname=?", {"无主行"})), "");

    // Shown as written: the default caption at size 8, red bold underlined.
    const QList<HeaderLabelStyle> styles = settings.labelStyles();
    // Read back, column 1 shows its default name at size 8, and the stored RED parses as pure red.
    EXPECT_EQ(styleOf(styles, "L1")->caption, stored("FSTR1", 1));
    EXPECT_EQ(styleOf(styles, "L1")->fontSize, 8);
    EXPECT_EQ(styleOf(styles, "L2")->colour, QColor(255, 0, 0));
    EXPECT_TRUE(styleOf(styles, "L2")->underline);
}

TEST_P(BillTitleSettingsTest, RestoringDefaultNames)
{
    // Column 3 is given a name that differs from its default name. restoreDefaultNames only
    // changes the row list, so it is save that writes the default name to the table.
    setRow(3, "送到:", "客户地址:", "9", "", "Tahoma", "BLACK");
    BillTitleSettings settings(db());
    QList<TitleSettingRow> rows = settings.dialogRows();
    BillTitleSettings::restoreDefaultNames(rows);
    settings.save(rows);
    EXPECT_EQ(stored("fshowname", 3), "客户地址:");
    EXPECT_EQ(styleOf(settings.labelStyles(), "L3")->caption, "客户地址:");
}
