/*
 * Declares the fixture shared by the master-data window tests. SetUp starts the message and file
 * dialog scripts and opens a session. Helpers find widgets by object name in the current window
 * and read the grid, the class tree and the operation log. TearDown deletes the window before
 * stopping the scripts.
 */
#pragma once

#include "ui/session.h"
#include "core/queryhelpers.h"
#include "core/systemparameters.h"
#include "testkit/answermodal.h"
#include "testkit/sessionkit.h"
#include "ui/filedialog.h"
#include "ui/msg.h"
#include "ui/textgridmodel.h"
#include "ui/textgridview.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <memory>

// A seeded shop and a master-data window driven by object names; message boxes and file
// dialogs are scripted, modal dialogs are handled by callbacks run inside their loops.
class MasterWindowTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // A skipped backend returns before any script starts or any session opens; derived SetUps
        // check IsSkipped as well.
        if (IsSkipped())
            return;
        Msg::startScript();
        FileDialog::startScript({});
        session = OpenSession(folder());
    }
    void TearDown() override
    {
        // The window is deleted while the scripts still run and the session it was built on still
        // exists.
        window.reset();
        Msg::stopScript();
        FileDialog::stopScript();
        BackendTest::TearDown();
    }

    template<typename W>
    W *open()
    {
        auto *w = new W(*session, nullptr);
        window.reset(w);
        w->resize(1100, 640);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return w;
    }

    template<typename T = QWidget>
    T *child(const char *name, QWidget *in = nullptr)
    {
        // Searches the given widget, or by default the current window. A missing name fails the
        // test and yields null.
        T *w = (in ? in : window.get())->template findChild<T *>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    void click(const char *button, QWidget *in = nullptr) { child<QAbstractButton>(button, in)->click(); }
    TextGridView *grid() { return child<TextGridView>("advgrid"); }
    QStringList gridColumn(const QString &field)
    {
        QStringList values;
        const GridTable *table = grid()->gridModel()->table();
        for (int r = 0; r < table->rowCount(); ++r)
            values.append(table->cell(r, field));
        return values;
    }
    void selectRow(int row) { grid()->setCurrentIndex(grid()->gridModel()->index(row, 1)); }
    void doubleClickRow(int row)
    {
        selectRow(row);
        const QPoint at = grid()->visualRect(grid()->currentIndex()).center();
        // A single click first, then a double click, both at the centre of the current cell.
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, at);
    }
    void selectClass(const QString &name)
    {
        auto *tree = child<QTreeWidget>(treeName);
        const QList<QTreeWidgetItem *> found = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        // ASSERT_FALSE ends only this helper; the test goes on after the failure is recorded.
        ASSERT_FALSE(found.isEmpty()) << name.toStdString();
        tree->setCurrentItem(found.first());
    }
    void search(const QString &text)
    {
        child<QLineEdit>("edsearch")->setText(text);
        click("sbsearch");
    }
    QStringList shownTexts()
    {
        QStringList texts;
        // takeShown empties the record, so each call returns only the messages shown since the
        // last call.
        for (const Msg::Shown &s : Msg::takeShown())
            texts.append(s.text);
        return texts;
    }
    QStringList logFunctions()
    {
        QStringList out;
        // Ordered by FItemID, so last() is the newest log entry.
        QSqlQuery q = db().exec("select FFunction from piOperation order by FItemID");
        while (q.next())
            out.append(q.value(0).toString());
        return out;
    }

    const char *treeName = "tvproduct";
    std::unique_ptr<Session> session;
    std::unique_ptr<QWidget> window;
};
