/*
 * Checks GridTable, which holds string cells by row and by a column found from its field name in
 * any letter case. The test covers setting and reading cells, unit separators in text, padding of
 * short rows, and moving, inserting, removing and clearing rows.
 */
#include "core/gridtable.h"

#include <gtest/gtest.h>

namespace {
QList<TCols> columns(const QStringList &fields)
{
    QList<TCols> out;
    for (const QString &f : fields) {
        TCols c;
        c.ffieldname = f;
        out.append(c);
    }
    return out;
}
} // namespace

TEST(GridTable, CellsByFieldAndPosition)
{
    GridTable t(columns({"FQTY", "fname", "FPRICE"}));
    t.setRowCount(2);
    t.setCell(0, "fqty", "3");
    // The 0x1F unit separator is stored as a space, as the next reads show.
    t.setCell(0, "FNAME", QStringLiteral("螺丝\x1f刀"));  // a separator typed into a cell does not split it
    t.setCell(1, "FPRICE", "2.50");
    t.setCell(1, "NOSUCH", "x");  // a field without a column writes nowhere
    EXPECT_EQ(t.cell(0, "FQTY"), "3");
    EXPECT_EQ(t.cell(0, "fname"), QStringLiteral("螺丝 刀"));
    EXPECT_EQ(t.cell(0, "FPRICE"), "");
    EXPECT_EQ(t.cell(1, "fprice"), "2.50");
    EXPECT_EQ(t.cell(1, "NOSUCH"), "");
    EXPECT_EQ(t.rowCells(1), QStringList({"", "", "2.50"}));

    // Two values for three columns: the missing FPRICE cell is filled with "".
    t.appendRow({"9", QStringLiteral("a\x1f" "b")});  // short rows are padded
    EXPECT_EQ(t.rowCells(2), QStringList({"9", "a b", ""}));
    // The appended row moves to the top. Inserting and then removing a row leaves the count at 3.
    t.moveRow(2, 0);
    EXPECT_EQ(t.cell(0, "FQTY"), "9");
    t.insertRow(1);
    EXPECT_EQ(t.rowCells(1), QStringList({"", "", ""}));
    t.removeRow(1);
    t.clearRow(0);
    EXPECT_EQ(t.rowCells(0), QStringList({"", "", ""}));
    EXPECT_EQ(t.rowCount(), 3);
}
