#include "frmmain2.h"
#include "ui/session.h"
#include "core/appfolder.h"
#include "core/database.h"
#include "core/singleinstance.h"

#include <QApplication>
#include <QCommandLineParser>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vordex"));
    QApplication::setApplicationVersion(QStringLiteral("1.3"));

    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption home(QStringLiteral("home"), QStringLiteral("Folder that holds setting.ini and data/."), QStringLiteral("DIR"));
    parser.addOption(home);
    parser.process(app);
    if (parser.isSet(home) && !HomeArgumentRefusal(parser.value(home)).isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(HomeArgumentRefusal(parser.value(home))));
        return 1;
    }

    // A second start hands over to the running copy and ends before anything shows.
    SingleInstance instance(SingleInstance::keyForCurrentUser());
    if (!instance.claim()) {
        instance.handOver();
        return 0;
    }

    Database db;
    Session session{db, ResolveAppFolder(parser.value(home)), {}, {}};
    TfrmMain2 window(session);
    QObject::connect(&instance, &SingleInstance::activationRequested, &window, &TfrmMain2::comeToFront);
    if (!window.startUp())
        return 0;
    window.showMaximized();
    return app.exec();
}
