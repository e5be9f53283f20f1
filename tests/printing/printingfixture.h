#pragma once

#include "testkit/clerkbill.h"
#include "testkit/pdftext.h"
#include "testkit/testkit.h"
#include "core/database.h"
#include "core/queryhelpers.h"

#include <QFile>
#include <QGuiApplication>

// Painting text needs fonts, hence a GUI application (offscreen under ctest).
inline void EnsureGuiApplication()
{
    if (QCoreApplication::instance()) {
        // A test main that made a plain QCoreApplication leaves no fonts to print with.
        if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            throw std::runtime_error("printing tests need a QGuiApplication (a widgets test main)");
        return;
    }
    static int argc = 1;
    static char name[] = "printing_tests";
    static char *argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

inline QByteArray SeededTemplate(const char *file)
{
    Q_INIT_RESOURCE(seed);
    QFile f(QStringLiteral(":/seed/templates/") + QString::fromLatin1(file));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

#include "core/systemparameters.h"

// A seeded data folder with the parameters loaded, ready to print.
class PrintingTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        EnsureGuiApplication();
        LoadSystemParameters(db(), folder().appFolder(), params);
    }

    SystemParameters params;
};

// The same with a bill to print.
class PrintedBillTest : public PrintingTest
{
protected:
    void SetUp() override
    {
        PrintingTest::SetUp();
        if (IsSkipped())
            return;
        db().exec("update cqcompanyinfo set FCName=? where FItemID=1", {"岚舟五金机电"});
        billId = SaveClerkBill(db(), params, ClerkBill{"恒达建筑", {{"不锈钢六角螺栓", "M8", "个", "120", "0.85"}, {"铜球阀", "", "个", "3", "36.5"}}, "2026-12-10"});
        ASSERT_FALSE(billId.isEmpty());
    }

    QString path(const QString &name) { return folder().appFolder() + name; }

    QString billId;
};
