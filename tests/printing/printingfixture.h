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
