/*
 * Starts the program: names it and sets its icon, checks the --home option, lets only one copy run
 * per user key, and picks a Chinese font for the whole application. It then builds the database,
 * the session and the main window and runs the event loop. A refused --home ends with code 1; a
 * second copy or a failed start-up ends with code 0.
 */
#include "artwork.h"
#include "frmmain2.h"
#include "ui/session.h"
#include "core/appfolder.h"
#include "core/chinesefont.h"
#include "core/database.h"
#include "core/singleinstance.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFont>
#include <QIcon>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vordex"));
    QApplication::setApplicationVersion(QStringLiteral("1.3"));
    // The desktop entry vordex.desktop names the program's icon and its menu entry.
    QApplication::setDesktopFileName(QStringLiteral("vordex"));
    QIcon icon;
    for (int size : {48, 128, 256})
        icon.addPixmap(QPixmap::fromImage(Artwork::appIcon(size)));
    QApplication::setWindowIcon(icon);

    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption home(QStringLiteral("home"), QStringLiteral("Folder that holds setting.ini and data/."), QStringLiteral("DIR"));
    parser.addOption(home);
    parser.process(app);
    // A non-empty text from HomeArgumentRefusal is the reason the folder is refused; it goes to
    // stderr before any window exists.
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

    // Windows and printouts write Chinese in one font; the log says which.
    const QString chinese = ChineseFont::family();
    if (chinese.isEmpty()) {
        qWarning("Vordex found no font with Chinese characters; install fonts-wqy-microhei");
    } else {
        QFont font = QApplication::font();
        font.setFamilies({chinese});
        QApplication::setFont(font);
        qInfo("Vordex writes Chinese in the font \"%s\" on screen and in printouts", qUtf8Printable(chinese));
    }

    Database db;
    Session session{db, ResolveAppFolder(parser.value(home)), {}, {}};
    TfrmMain2 window(session);
    // Connected before startUp, so a hand-over that arrives during the login already reaches this
    // window.
    QObject::connect(&instance, &SingleInstance::activationRequested, &window, &TfrmMain2::comeToFront);
    if (!window.startUp())
        return 0;
    window.showMaximized();
    // Called after showMaximized so the guide opens over the main window that is already shown.
    window.offerFirstStartGuide();
    return app.exec();
}
