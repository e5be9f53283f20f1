/*
 * Fixture for the bill window tests. SetUp opens a session with fixed parameters and seeds the
 * shop; tests then open TfrmSaleBill and work it only through object names, focus and key events,
 * reading the line grid through its model and table. Messages shown on the way are recorded by the
 * Msg script and drained by shownTexts, so a test reads only what its own steps showed. open must
 * come before any other helper, because every lookup goes through window.
 */
#pragma once

#include "ui/session.h"
#include "bills/billdocument.h"
#include "bills/billstore.h"
#include "bills/frmsalebill.h"
#include "core/gridsettings.h"
#include "core/queryhelpers.h"
#include "core/systemparameters.h"
#include "testkit/clerkbill.h"
#include "testkit/sessionkit.h"
#include "ui/msg.h"
#include "ui/textgridmodel.h"
#include "ui/textgridview.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <memory>

// A seeded shop with two customers and three products, and the bill editor driven as a clerk
// drives it: by object names, keys and clicks. Message boxes are scripted.
class SaleBillWindowTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // When the base skipped this backend, nothing is seeded and session stays null.
        if (IsSkipped())
            return;
        Msg::startScript();
        // Fixed parameters make bill numbering, the unit price source, barcode handling and the
        // spec-derived quantity the same on every run, whatever the defaults are.
        session = OpenSession(folder(), {{"保存成功,自动开新单", "0"}, {"单据编号方式", "4"}, {"单据编号流水号位数", "3"},
                                         {"填充单据单价来源于", "出厂价"}, {"自动填充的客户资料来源", "客户资料"}, {"启用条码功能", "1"},
                                         {"条形码最短长度", "5"}, {"条码自动输入数量", "2"}, {"根据规格推导计算数量", "1"},
                                         {"规格推导计算数量分隔符", "*"}, {"规格推导计算数量后分母参数", "1000"}});

        // The customers go under the smallest top-level customer class (FParentID=0); its id comes
        // back as text and is converted for the insert.
        const QString customerClass = SelectValue(db(), "picuslink", "min(FItemID)", Where("FParentID=0"));
        InsertRow(db(), "picuslink", {{"FParentID", customerClass.toInt()}, {"FName", "深圳宏达五金"}, {"fbianma", "C001"},
                                      {"fphone", "0755-8888"}, {"faddress", "深圳宝安"}, {"FQUANPIN", "shenzhenhongdawujin"}});
        InsertRow(db(), "picuslink", {{"FParentID", customerClass.toInt()}, {"FName", "广州明珠贸易"}, {"fbianma", "C002"},
                                      {"fphone", "020-6666"}, {"faddress", "广州天河"}, {"FQUANPIN", "guangzhoumingzhumaoyi"}});
        addProduct(1, "P001", "不锈钢螺丝", "M6", "个", "BXGLS", 0.5, "6901234567890");
        addProduct(2, "P002", "角钢", "", "米", "JG", 12, "");
        addProduct(3, "P003", "膨胀螺栓", "M10", "套", "PZLS", 1.5, "6900000000011");
    }
    void TearDown() override
    {
        // The window is destroyed first, while the message script still records, and before the
        // base tears down the database the window uses.
        window.reset();
        Msg::stopScript();
        BackendTest::TearDown();
    }

    void addProduct(int id, const QString &code, const QString &name, const QString &guige, const QString &unit,
                    const QString &initials, double price, const QString &barcode)
    {
        InsertRow(db(), "cqproduct", {{"FModelID", id}, {"FClassID", 1}, {"FBianma", code}, {"FXinghao", name}, {"FGuige", guige},
                                      {"FUnit", unit}, {"FXINGHAOPYM", initials}, {"FFactoryPrice", price}, {"ftiaoma", barcode}});
    }

    // A bill saved as the editor would save it; returns its FInterID.
    // A bill typed and saved as a clerk does in the editor; returns its FInterID.
    QString saveBill(const QString &customer, const QList<ClerkLine> &lines)
    {
        // The bill is written through the same clerk path the editor uses, with the session's
        // parameters; an empty id means the save failed.
        const QString id = SaveClerkBill(db(), session->params, {customer, lines, "2026-01-15"});
        EXPECT_FALSE(id.isEmpty()) << customer.toStdString();
        // Whatever the save showed is taken off, so later message checks see only the test's own
        // steps.
        Msg::takeShown();
        return id;
    }
    // Logs in as a clerk holding exactly these grants.
    void loginClerk(const QList<int> &grants) { folder().loginClerk(grants); }

    // Opens the editor for a bill (or a new one) and makes it the active window.
    TfrmSaleBill *open(const QString &interId = "0")
    {
        // Each call replaces the previous window, which the unique_ptr then deletes; l_InterID is
        // set before show(), and "0" stands for a new bill.
        window = std::make_unique<TfrmSaleBill>(*session, nullptr);
        window->l_InterID = interId;
        window->show();
        // Keys and typing go to the focus widget, so the window has to be active; the wait records
        // a failure if it never becomes so.
        QApplication::setActiveWindow(window.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return window.get();
    }

    template<typename T = QWidget>
    T *child(const char *name)
    {
        // The lookup searches the whole window tree by object name; a miss records a failure that
        // names the object, and null is returned.
        T *w = window->findChild<T *>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    QString text(const char *name)
    {
        // Reads a QLineEdit when the object is one and otherwise takes it for a QLabel.
        if (auto *edit = qobject_cast<QLineEdit *>(child(name)))
            return edit->text();
        return child<QLabel>(name)->text();
    }
    void click(const char *button) { QTest::mouseClick(child<QToolButton>(button), Qt::LeftButton); }
    void trigger(const char *action) { child<QAction>(action)->trigger(); }
    void key(int k)
    {
        // With nothing focused, the key goes to the window itself.
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        QTest::keyClick(target, Qt::Key(k));
    }
    // Typing goes wherever the focus is, as a clerk's keys do.
    void type(const QString &text)
    {
        for (const QChar c : text) {
            QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
            // ASCII characters are sent as real key presses; any other character has no key code,
            // so it is sent as a key event that carries only its text.
            if (c.unicode() < 128)
                QTest::keyClicks(target, QString(c));
            else  // a character an input method would deliver
                QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }

    TextGridView *grid() { return child<TextGridView>("advgrid"); }
    TextGridModel *lines() { return grid()->gridModel(); }
    int columnOf(const QString &field) { return lines()->table()->columnOf(field); }
    QString cell(int row, const QString &field) { return lines()->table()->cell(row, field); }
    QString currentField()
    {
        const QModelIndex i = grid()->currentIndex();
        // Field names are upper-cased so callers compare against one spelling; with no current
        // cell the result is empty.
        return i.isValid() ? lines()->table()->columns()[i.column()].ffieldname.toUpper() : QString();
    }
    int currentRow() { return grid()->currentIndex().row(); }
    void goTo(int row, const QString &field)
    {
        // Focus comes first, so the typing that follows lands in the grid and not in whatever held
        // the focus.
        grid()->setFocus();
        grid()->setCurrentIndex(lines()->index(row, columnOf(field)));
    }
    // Types a cell's text and confirms it with Enter.
    void enterCell(int row, const QString &field, const QString &text)
    {
        goTo(row, field);
        type(text);
        key(Qt::Key_Return);
        // Lets the work queued by the Enter key run before the caller looks at the cell.
        QCoreApplication::processEvents();
    }
    QStringList shownTexts()
    {
        // Pending events run first, so a message posted by the last step is recorded before the
        // list is taken; taking it also empties it.
        QCoreApplication::processEvents();
        QStringList texts;
        for (const Msg::Shown &s : Msg::takeShown())
            texts.append(s.text);
        return texts;
    }
    QString stored(const QString &column, int interId, int entryId = 1)
    {
        // Reads one column of one stored line; entryId 1 is the bill's first line.
        return SelectValue(db(), "cqsalebill", column, Where("FInterID=? and FEntryID=?", {interId, entryId}));
    }

    std::unique_ptr<Session> session;
    std::unique_ptr<TfrmSaleBill> window;
};
