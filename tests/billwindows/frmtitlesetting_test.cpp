/*
 * Tests the dialog that renames and restyles the delivery-note header captions, opened from the
 * sale bill editor by action N5 or built on its own. whenDialogShows scripts the modal dialog, so
 * each test calls it before the trigger that opens it. rowOf and setCell find a grid row by its
 * FCOLID and edit one field through the grid model, as typing would. storedName reads back what
 * the dialog saved, so each check can compare the stored caption with the one the editor shows.
 */
#include "salebillwindow.h"
#include "testkit/answermodal.h"

#include "bills/frmtitlesetting.h"

#include <QPushButton>

class TitleSettingWindowTest : public SaleBillWindowTest
{
protected:
    // Runs fill on the label dialog once it shows modally, then presses 确定.
    void whenDialogShows(const std::function<void(Tfrmtitlesetting *)> &fill)
    {
        // The fill runs inside the shown dialog; pressing btnOK afterwards is what lets the modal
        // dialog return to the editor, so fill must not close it itself.
        AnswerModal<Tfrmtitlesetting>([fill](Tfrmtitlesetting *dialog) {
            fill(dialog);
            dialog->findChild<QPushButton *>("btnOK")->click();
        });
    }
    // Returns -1 when no row carries that FCOLID.
    static int rowOf(Tfrmtitlesetting *dialog, int colId)
    {
        const GridTable *t = dialog->findChild<TextGridView *>("advgrid")->gridModel()->table();
        // FCOLID is held as text in the table, so the id is compared as its decimal string.
        for (int r = 0; r < t->rowCount(); ++r)
            if (t->cell(r, "FCOLID") == QString::number(colId))
                return r;
        return -1;
    }
    static void setCell(Tfrmtitlesetting *dialog, int colId, const QString &field, const QString &text)
    {
        TextGridModel *m = dialog->findChild<TextGridView *>("advgrid")->gridModel();
        // The value goes in through setData with EditRole, so it takes the same path as a typed
        // cell rather than being written into the table behind the model.
        m->setData(m->index(rowOf(dialog, colId), m->table()->columnOf(field)), text, Qt::EditRole);
    }
    QString storedName(int colId)
    {
        // Reads the saved caption from picxGridsetting rather than from the dialog, so the check
        // covers what was written, not only what was shown.
        return SelectValue(db(), "picxGridsetting", "fshowname", Where("ftablename=? and FCOLID=?", {"送货单表头文字", colId}));
    }
};
VORDEX_INSTANTIATE_BACKENDS(TitleSettingWindowTest);

TEST_P(TitleSettingWindowTest, TheEditorShowsTheNewLabelsAtOnce)
{
    open();
    whenDialogShows([](Tfrmtitlesetting *dialog) {
        EXPECT_EQ(dialog->windowTitle(), "单据标题文字设置-销售(送货)单");
        setCell(dialog, 3, "fshowname", "收货地址:");
        setCell(dialog, 3, "FFONTCOLOR", "Red");
        setCell(dialog, 3, "FFONTSTYLE", "fsBold,fsItalic");
        setCell(dialog, 4, "FFONTSIZE", "1");
    });
    // The dialog runs while this trigger is handled; when it returns, the editor's labels already
    // carry the new captions, fonts and colours checked below.
    trigger("N5");
    EXPECT_EQ(shownTexts(), QStringList{"设置成功。点击确定按钮退出即可看到效果。"});
    auto *address = child<QLabel>("L3");
    EXPECT_EQ(address->text(), "收货地址:");
    EXPECT_TRUE(address->font().bold());
    EXPECT_TRUE(address->font().italic());
    EXPECT_EQ(address->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(child<QLabel>("L4")->font().pointSize(), 8);  // a size below 2 counts as 8
    // The fallback size is written back as well: 8 is stored, not the 1 that was typed.
    EXPECT_EQ(SelectValue(db(), "picxGridsetting", "FFONTSIZE", Where("ftablename=? and FCOLID=?", {"送货单表头文字", 4})), "8");
    EXPECT_EQ(storedName(3), "收货地址:");

    // Restoring the default names, and an emptied name, bring the captions back.
    whenDialogShows([](Tfrmtitlesetting *dialog) {
        // btnrestore puts every default caption back first; the emptied name for column 5 is then
        // entered over that, and it is saved as its default caption too.
        dialog->findChild<QPushButton *>("btnrestore")->click();
        setCell(dialog, 5, "fshowname", "");
    });
    trigger("N5");
    // Drops the success message of this second save so it is not left for later reads.
    Msg::takeShown();
    EXPECT_EQ(storedName(3), "客户地址:");
    EXPECT_EQ(storedName(5), "联  系  人:");
    EXPECT_EQ(child<QLabel>("L3")->text(), "客户地址:");
}

TEST_P(TitleSettingWindowTest, ColourCellsArePaintedInTheirColour)
{
    // Built without the editor, since only its grid is checked; it reads its rows from the same
    // database.
    Tfrmtitlesetting dialog(db());
    TextGridModel *m = dialog.findChild<TextGridView *>("advgrid")->gridModel();
    const int column = m->table()->columnOf("FFONTCOLOR");
    const int row = rowOf(&dialog, 2);
    const struct
    {
        const char *colour;
        QColor painted;
    } cases[] = {{"navy", QColor(0, 0, 128)}, {"", QColor(Qt::black)}, {"Pink", QColor()}};
    for (const auto &c : cases) {
        m->setData(m->index(row, column), c.colour, Qt::EditRole);
        EXPECT_EQ(m->data(m->index(row, column), Qt::BackgroundRole).value<QColor>(), c.painted) << c.colour;
    }
    // The default captions show on a double click.
    auto *grid = dialog.findChild<TextGridView *>("advgrid");
    const int defaults = m->table()->columnOf("FSTR1");
    EXPECT_TRUE(grid->isColumnHidden(defaults));
    // The double click goes to point (2,2) of the dialog itself, not to a grid cell, and it brings
    // out the hidden FSTR1 column at width 100.
    QTest::mouseDClick(&dialog, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_FALSE(grid->isColumnHidden(defaults));
    EXPECT_EQ(grid->columnWidth(defaults), 100);
}
