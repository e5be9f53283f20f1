/*
 * Tests TextGridModel over a small GridTable: check boxes, edit confirmation through a validator,
 * row changes seen by a TextGridView, and cell colours. Each test builds a fresh table with
 * table() and checks both the model's data and the table's own cells, since model edits land in
 * that table.
 */
#include "core/gridsettings.h"
#include "ui/textgridmodel.h"
#include "ui/textgridview.h"

#include <QApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Three columns and four rows, with NAME holding the row number as text, so row r reads "r".
GridTable table()
{
    GridTable t({FixedColumn("NAME", "名称", 100, -1, true), FixedColumn("DONE", "完成", 40, 0, true),
                 FixedColumn("NOTE", "备注", 80, 1, false)});
    t.setRowCount(4);
    for (int r = 0; r < 4; ++r)
        t.setCell(r, "NAME", QString::number(r));
    return t;
}

} // namespace

TEST(TextGridModel, CheckBoxesOnlyForTheirTwoTexts)
{
    GridTable t = table();
    t.setCell(0, "DONE", "1");
    t.setCell(1, "DONE", "0");
    // "5" is neither check text, so row 2 gets no check state and refuses a check edit.
    t.setCell(2, "DONE", "5");
    TextGridModel m(&t);
    m.setEditable(true);
    m.setCheckColumn(1, true);
    EXPECT_EQ(m.data(m.index(0, 1), Qt::CheckStateRole), Qt::Checked);
    EXPECT_EQ(m.data(m.index(1, 1), Qt::CheckStateRole), Qt::Unchecked);
    EXPECT_FALSE(m.data(m.index(2, 1), Qt::CheckStateRole).isValid());
    EXPECT_FALSE(m.flags(m.index(2, 1)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(m.setData(m.index(2, 1), Qt::Checked, Qt::CheckStateRole));
    // Checking the unchecked row writes "1" back into the table.
    EXPECT_TRUE(m.setData(m.index(1, 1), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(t.cell(1, "DONE"), "1");
    // Read-only columns take no edits and are painted when asked.
    EXPECT_FALSE(m.flags(m.index(0, 2)) & Qt::ItemIsEditable);
    m.setPaintReadOnly(true);
    EXPECT_EQ(m.data(m.index(0, 2), Qt::BackgroundRole).value<QColor>(), TextGridModel::readOnlyColour());
}

TEST(TextGridModel, OnlyAChangedTextIsConfirmed)
{
    GridTable t = table();
    TextGridModel m(&t);
    m.setEditable(true);
    QStringList confirmed;
    m.setCellValidator([&](int row, int column, const QString &text) {
        confirmed.append(QStringLiteral("%1/%2/%3").arg(row).arg(column).arg(text));
        t.setCell(row, "NOTE", "算过");
        return text.trimmed();
    });
    // Row 1 already holds "1", so this succeeds without calling the validator; only the next edit
    // reaches it, spaces and all.
    EXPECT_TRUE(m.setData(m.index(1, 0), "1", Qt::EditRole));  // as it was
    EXPECT_TRUE(m.setData(m.index(1, 0), " 十 ", Qt::EditRole));
    EXPECT_EQ(confirmed, QStringList{"1/0/ 十 "});
    // The table keeps the validator's trimmed result and its own write to NOTE.
    EXPECT_EQ(t.cell(1, "NAME"), "十");
    EXPECT_EQ(t.cell(1, "NOTE"), "算过");
    EXPECT_EQ(t.cell(0, "NOTE"), "");
}

TEST(TextGridModel, RowChangesKeepTheViewsCurrentCell)
{
    GridTable t = table();
    TextGridModel m(&t);
    TextGridView view;
    view.setModel(&m);
    // Row 2 holds "2", and each step below runs on the result of the one before.
    view.setCurrentIndex(m.index(2, 0));
    const struct
    {
        const char *what;
        std::function<void()> change;
        QStringList names;
    } steps[] = {
        {"insert", [&] { m.insertTableRows(0, 1); }, {"", "0", "1", "2", "3"}},
        {"move down", [&] { m.moveTableRow(1, 4); }, {"", "1", "2", "3", "0"}},
        {"move up", [&] { m.moveTableRow(4, 0); }, {"0", "", "1", "2", "3"}},
        {"remove", [&] { m.removeTableRow(1); }, {"0", "1", "2", "3"}},
        {"shrink", [&] { m.setTableRowCount(3); }, {"0", "1", "2"}},
        {"grow", [&] { m.setTableRowCount(5); }, {"0", "1", "2", "", ""}},
    };
    // For example, moveTableRow(1, 4) sends the "0" at row 1 to the end, and moveTableRow(4, 0)
    // brings it back to the front.
    for (const auto &s : steps) {
        s.change();
        QStringList names;
        for (int r = 0; r < t.rowCount(); ++r)
            names.append(t.cell(r, "NAME"));
        EXPECT_EQ(names, s.names) << s.what;
        EXPECT_EQ(m.rowCount(), t.rowCount()) << s.what;
        // The current cell stays on its line wherever the line goes.
        EXPECT_EQ(view.currentIndex().data().toString(), "2") << s.what;
    }
}

TEST(TextGridModel, CellColoursAndReadableText)
{
    GridTable t = table();
    TextGridModel m(&t);
    m.setCellColour([](int row, int column) { return column == 2 ? (row == 0 ? QColor(Qt::black) : QColor(Qt::yellow)) : QColor(); });
    m.setRowColour(0, QColor(Qt::green));
    EXPECT_EQ(m.data(m.index(0, 2), Qt::BackgroundRole).value<QColor>(), QColor(Qt::black));
    // A black background gets white text, while yellow on row 1 gets no foreground.
    EXPECT_EQ(m.data(m.index(0, 2), Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
    EXPECT_FALSE(m.data(m.index(1, 2), Qt::ForegroundRole).isValid());
    // The row colour shows only where the cell colour is invalid; at (0, 2) black wins.
    EXPECT_EQ(m.data(m.index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(Qt::green));
}
