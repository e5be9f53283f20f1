/*
 * Drives the operation-log window end to end on each backend. SetUp empties piOperation and
 * inserts three rows on three consecutive days. The test searches by date range, then by user and
 * a word, and checks the caption count. It then tries a reversed range that is refused, and a CSV
 * export that is itself logged. Msg and FileDialog run scripted, so no real dialog blocks the
 * test.
 */
#include "admin/frmoperationlog.h"
#include "core/queryhelpers.h"
#include "testkit/sessionkit.h"
#include "ui/filedialog.h"
#include "ui/msg.h"
#include "ui/textgridmodel.h"
#include "ui/textgridview.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

class OperationLogWindowTest : public BackendTest
{
protected:
    // Returns early when the backend is skipped, leaving session null and the table untouched.
    void SetUp() override
    {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        Msg::startScript();
        session = OpenSession(folder());
        // Clearing the table first makes the counts in the caption depend only on the three rows
        // below.
        db().exec("delete from piOperation");
        InsertRow(db(), "piOperation", {{"FTime", "2026-12-01 08:00:00"}, {"FUserName", "系统管理员"}, {"FModule", "系统设置"}, {"FFunction", "保存"}});
        InsertRow(db(), "piOperation", {{"FTime", "2026-12-02 09:00:00"}, {"FUserName", "clerk"}, {"FModule", "销售(送货)单"}, {"FFunction", "打印"},
                                        {"FMemo", "XS-002"}});
        InsertRow(db(), "piOperation", {{"FTime", "2026-12-03 10:00:00"}, {"FUserName", "系统管理员"}, {"FModule", "销售(送货)单"}, {"FFunction", "删除"},
                                        {"FMemo", "XS-003"}});
    }
    // The window goes first, while the session and database it was built on still exist.
    void TearDown() override
    {
        window.reset();
        Msg::stopScript();
        BackendTest::TearDown();
    }
    // Reads one field from every row of the result grid in display order, as left by the last
    // search.
    QStringList column(const char *field)
    {
        const GridTable *t = window->findChild<TextGridView *>("advgrid")->gridModel()->table();
        QStringList out;
        for (int r = 0; r < t->rowCount(); ++r)
            out << t->cell(r, field);
        return out;
    }
    std::unique_ptr<Session> session;
    std::unique_ptr<TfrmOperationLog> window;
};
VORDEX_INSTANTIATE_BACKENDS(OperationLogWindowTest);

TEST_P(OperationLogWindowTest, FindsByPeriodUserAndWordsAndExports)
{
    window = std::make_unique<TfrmOperationLog>(*session);
    window->show();
    window->findChild<QDateEdit *>("dtpfrom")->setDate(QDate(2026, 12, 1));
    window->findChild<QDateEdit *>("dtpto")->setDate(QDate(2026, 12, 3));
    window->findChild<QToolButton *>("sbsearch")->click();
    // All three rows fall in the range and come back newest first.
    EXPECT_EQ(column("FTime"), QStringList({"2026-12-03 10:00:00", "2026-12-02 09:00:00", "2026-12-01 08:00:00"}));
    auto captionShown = [this](const QString &text) {
        for (QLabel *label : window->findChildren<QLabel *>())
            if (label->text() == text)
                return true;
        return false;
    };
    EXPECT_TRUE(captionShown("   操作日志（共 3 条）"));

    window->findChild<QComboBox *>("cbuser")->setCurrentText("系统管理员");
    // Two rows have 送货 in their module, and only XS-003 also belongs to 系统管理员, so one row remains.
    window->findChild<QLineEdit *>("edsearchcontent")->setText("送货");
    window->findChild<QToolButton *>("sbsearch")->click();
    EXPECT_EQ(column("FMemo"), QStringList({"XS-003"}));
    window->resize(1000, 500);
    SaveShot(window.get(), "operationlog");
    EXPECT_TRUE(captionShown("   操作日志（共 1 条）"));

    // With the end date before the start date, the search is refused with one warning and the grid
    // keeps its previous rows.
    window->findChild<QDateEdit *>("dtpto")->setDate(QDate(2026, 11, 1));
    window->findChild<QToolButton *>("sbsearch")->click();
    const QList<Msg::Shown> shown = Msg::takeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text, "开始日期不能晚于结束日期，请更正!");
    EXPECT_EQ(column("FMemo"), QStringList({"XS-003"}));  // the last result stays

    const QString file = folder().appFolder() + "log.csv";
    // The scripted file dialog answers the export's save prompt with this path.
    FileDialog::startScript({file});
    window->findChild<QToolButton *>("sbexcel")->click();
    FileDialog::stopScript();
    QFile csv(file);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(csv.readAll()).contains("XS-003"));
    // The export also adds exactly one piOperation entry of its own.
    EXPECT_EQ(CountRows(db(), "piOperation", "FItemID", Where("FModule=? and FFunction=?", {"操作日志", "导出"})), 1);
}
