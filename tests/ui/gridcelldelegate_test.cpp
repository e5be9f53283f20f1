/*
 * Tests GridCellDelegate on a four-column grid, using real key and mouse events in a shown view.
 * Column 0 opens a drop-down over a second table. Column 1 opens a combo box whose items a
 * callback supplies on every opening. Column 2 is a number editor, and column 3 a line edit that
 * may carry an ellipsis button. The fixture counts list requests, and the tests watch the
 * delegate's signals with QSignalSpy.
 */
#include "core/gridsettings.h"
#include "ui/gridcelldelegate.h"
#include "ui/textgridmodel.h"
#include "ui/textgridview.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

class GridCellDelegateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        lines = GridTable({FixedColumn("CODE", "编码", 80, -1, true), FixedColumn("NAME", "名称", 120, -1, true, "edComboEdit"),
                           FixedColumn("QTY", "数量", 60, 1, true, "edFloat"), FixedColumn("NOTE", "备注", 80, -1, true, "edEditBtn")});
        lines.setRowCount(2);
        // The drop-down's rows, sorted by their initials without regard to case.
        items = GridTable({FixedColumn("ID", "", 0), FixedColumn("PYM", "", 60), FixedColumn("NAME", "", 120)});
        // With rows in this order, the first row starting with the typed text is the one the first
        // test expects: jg gives row 1, JGD row 2 and l row 3.
        const char *rows[][3] = {{"7", "BS", "扳手"}, {"3", "jg", "角钢"}, {"9", "JGD", "角钢垫"}, {"4", "LS", "螺丝"}};
        items.setRowCount(4);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c)
                items.setCellAt(r, c, rows[r][c]);
        model = new TextGridModel(&lines, &view);
        model->setEditable(true);
        itemModel = new TextGridModel(&items, &view);
        view.setModel(model);
        cells = new GridCellDelegate(model, &view);
        // Only column 0 gets a drop-down, built on itemModel and its column 1, which holds the
        // initials the first test types.
        cells->setDropDownSource([this](int, int column) -> std::optional<GridCellDelegate::DropDown> {
            if (column != 0)
                return std::nullopt;
            return GridCellDelegate::DropDown{itemModel, 1};
        });
        // Only column 1 gets a list. Each call is counted and puts the row into the second item,
        // so a test can see that the list was built anew for that row.
        cells->setItemSource([this](int row, int column) -> std::optional<QStringList> {
            if (column != 1)
                return std::nullopt;
            ++listOpenings;
            return QStringList{QStringLiteral("角钢"), QStringLiteral("螺丝 %1").arg(row)};
        });
        view.setItemDelegate(cells);
        // Any key press opens an editor, which is how typeInto starts editing just by typing.
        view.setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked);
        view.show();
        // The view is made the active window so that key clicks reach the focused editor.
        QApplication::setActiveWindow(&view);
    }
    void typeInto(int row, int column, const QString &text)
    {
        view.setFocus();
        view.setCurrentIndex(model->index(row, column));
        // Each character goes to whatever has focus at that moment, because the first key opens
        // the editor and moves focus into it.
        for (const QChar c : text)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
    }

    TextGridView view;
    GridTable lines, items;
    TextGridModel *model = nullptr, *itemModel = nullptr;
    GridCellDelegate *cells = nullptr;
    int listOpenings = 0;
};

TEST_F(GridCellDelegateTest, EnterInTheDropDownTakesTheFirstRowStartingWithTheTypedText)
{
    QSignalSpy chosen(cells, &GridCellDelegate::dropDownChosen);
    QSignalSpy accepted(cells, &GridCellDelegate::editorAccepted);
    const struct
    {
        const char *typed;
        int row;  // -1: nothing chosen
    } cases[] = {{"jg", 1}, {"JGD", 2}, {"l", 3}, {"x", -1}};
    for (const auto &c : cases) {
        chosen.clear();
        accepted.clear();
        typeInto(0, 0, c.typed);
        ASSERT_TRUE(cells->hasOpenEditor()) << c.typed;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_FALSE(cells->hasOpenEditor()) << c.typed;
        // The cell keeps the typed text whatever is chosen; a choice is reported only through
        // dropDownChosen.
        EXPECT_EQ(lines.cellAt(0, 0), c.typed);
        if (c.row < 0) {
            EXPECT_TRUE(chosen.isEmpty()) << c.typed;
        } else {
            ASSERT_EQ(chosen.size(), 1) << c.typed;
            // The signal's third argument carries the chosen row of the item table.
            EXPECT_EQ(chosen[0][2].toInt(), c.row) << c.typed;
        }
        ASSERT_EQ(accepted.size(), 1) << c.typed;
        // editorAccepted reports the edited cell's row and column, both 0.
        EXPECT_EQ(accepted[0][0].toInt(), 0);
        EXPECT_EQ(accepted[0][1].toInt(), 0);
    }
}

TEST_F(GridCellDelegateTest, ListsAreAskedForAtEveryOpeningAndCommitsAreExplicit)
{
    // Row 0 is opened twice, so the third opening must build its list anew rather than reuse the
    // first.
    for (int row : {0, 1, 0}) {
        typeInto(row, 1, "a");
        // Focus may sit on the combo's line edit or on the combo itself, so both are tried.
        auto *combo = qobject_cast<QComboBox *>(QApplication::focusWidget()->parentWidget());
        if (!combo)
            combo = qobject_cast<QComboBox *>(QApplication::focusWidget());
        ASSERT_TRUE(combo);
        EXPECT_EQ(combo->itemText(1), QStringLiteral("螺丝 %1").arg(row));
        // Nothing is written until commitOpenEditor; after it the typed text is the cell's value.
        cells->commitOpenEditor();
        EXPECT_FALSE(cells->hasOpenEditor());
        EXPECT_EQ(lines.cellAt(row, 1), "a");
    }
    EXPECT_EQ(listOpenings, 3);

    // A number cell takes digits, separators and one point only.
    typeInto(1, 2, "1,2a.5");
    cells->commitOpenEditor();
    // The letter is dropped while the comma and the single point are kept: 1,2a.5 becomes 1,2.5.
    EXPECT_EQ(lines.cellAt(1, 2), "1,2.5");
}

TEST_F(GridCellDelegateTest, AListCellDropsItsListWhenItOpensAndTypingFiltersIt)
{
    view.setFocus();
    view.setCurrentIndex(model->index(0, 1));
    // edit opens the cell without a typed key, so the list drops at once with both items.
    view.edit(model->index(0, 1));
    QCoreApplication::processEvents();
    auto *combo = view.viewport()->findChild<QComboBox *>();
    ASSERT_TRUE(combo);
    QCompleter *completer = combo->completer();
    ASSERT_TRUE(completer->popup()->isVisible());
    EXPECT_EQ(completer->completionModel()->rowCount(), 2);
    // Typing 0 leaves only 螺丝 0, the item built for row 0.
    QTest::keyClicks(combo->lineEdit(), "0");
    QCoreApplication::processEvents();
    ASSERT_TRUE(completer->popup()->isVisible());
    ASSERT_EQ(completer->completionModel()->rowCount(), 1);
    EXPECT_EQ(completer->completionModel()->index(0, 0).data().toString(), "螺丝 0");
    cells->commitOpenEditor();
    // Deferred deletes are flushed so the closed editor is gone before findChild looks for the
    // next one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(lines.cellAt(0, 1), "0");

    // Opened by a typed key, the list shows what the key matches.
    typeInto(1, 1, "1");
    QCoreApplication::processEvents();
    combo = view.viewport()->findChild<QComboBox *>();
    ASSERT_TRUE(combo);
    ASSERT_TRUE(combo->completer()->popup()->isVisible());
    EXPECT_EQ(combo->completer()->completionModel()->rowCount(), 1);
    // The key stays as the editor's text and is not replaced by the item it matches.
    EXPECT_EQ(combo->currentText(), "1");
}

TEST_F(GridCellDelegateTest, TheEllipsisButtonShowsOnlyWhenSomeoneListens)
{
    for (const bool listening : {false, true}) {
        // In the pass without a listener, the default Connection is disconnected to no effect.
        QMetaObject::Connection c;
        if (listening)
            c = QObject::connect(cells, &GridCellDelegate::ellipsisClicked, [] {});
        typeInto(0, 3, "x");
        auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_TRUE(edit);
        // Any action on the line edit counts as the button being there.
        EXPECT_EQ(!edit->actions().isEmpty(), listening);
        cells->commitOpenEditor();
        QObject::disconnect(c);
    }
}

TEST_F(GridCellDelegateTest, ButtonCellsReportTheirClicks)
{
    // Only this test makes column 3 a button column, since gtest builds the fixture anew for each
    // test.
    model->setButtonColumn(3, true);
    lines.setCellAt(1, 3, "查看");
    QSignalSpy clicks(cells, &GridCellDelegate::buttonClicked);
    const QRect cell = view.visualRect(model->index(1, 3));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0][0].toInt(), 1);
    EXPECT_EQ(clicks[0][1].toInt(), 3);
    EXPECT_FALSE(cells->hasOpenEditor());  // a button cell is no text to edit
    EXPECT_EQ(lines.cellAt(1, 3), "查看");
    // Other cells are no buttons.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(model->index(1, 2)).center());
    // A click on the number cell in the same row must add no signal.
    EXPECT_EQ(clicks.size(), 1);
}
