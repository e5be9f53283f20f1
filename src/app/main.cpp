#include "core/appfolder.h"
#include "core/database.h"
#include "core/databaseerror.h"
#include "core/schemamigrator.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QStatusBar>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vordex"));
    QApplication::setApplicationDisplayName(QStringLiteral("Vordex 送货单管理"));
    QApplication::setApplicationVersion(QStringLiteral("1.3"));

    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption home(QStringLiteral("home"), QStringLiteral("Folder that holds setting.ini and data/."), QStringLiteral("DIR"));
    parser.addOption(home);
    parser.process(app);

    const QString appFolder = ResolveAppFolder(parser.value(home));
    Database db;
    try {
        db.open(DatabaseConfig::fromSettings(appFolder));
        SchemaMigrator::migrate(db);
    } catch (const DatabaseError &e) {
        QMessageBox::critical(nullptr, QStringLiteral("岚舟科技"), QStringLiteral("连接账套失败\n") + e.text());
        return 1;
    }

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Vordex 送货单管理"));
    auto *title = new QLabel(QStringLiteral("Vordex 送货单管理"));
    title->setAlignment(Qt::AlignCenter);
    QFont font = title->font();
    font.setPointSize(24);
    title->setFont(font);
    window.setCentralWidget(title);
    window.statusBar()->showMessage(db.config().location());
    window.resize(1000, 650);
    window.show();
    return app.exec();
}
