/*
 * Runs the gtest suites inside one QApplication on Qt's offscreen platform. The screenshot helpers
 * write into the VORDEX_SHOTS folder only when that variable is set.
 */
#include "testkit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QWidget>
#include <gtest/gtest.h>

void SaveShot(QWidget *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("VORDEX_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    window->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

void SaveShotFile(const QString &file, const QString &name)
{
    const QString folder = qEnvironmentVariable("VORDEX_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    const QString copy = QDir(folder).filePath(name);
    // QFile::copy refuses to overwrite, so an earlier copy is removed first.
    QFile::remove(copy);
    QFile::copy(file, copy);
}

int main(int argc, char **argv)
{
    // Windows are driven offscreen; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application exists before any test runs, so every test can create widgets.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
