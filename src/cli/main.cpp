#include "commandline.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QStringDecoder>
#include <cstdio>
#include <QTemporaryDir>
#include <memory>

namespace {

// Printing needs fonts, hence a GUI application (never a window); the other commands stay
// free of the platform plugin.
bool printsPages(int argc, char *argv[])
{
    for (int i = 1; i + 1 < argc; ++i) {
        if ((qstrcmp(argv[i], "bill") == 0 && qstrcmp(argv[i + 1], "pdf") == 0)
            || (qstrcmp(argv[i], "report") == 0 && qstrcmp(argv[i + 1], "statement-pdf") == 0))
            return true;
    }
    return false;
}

// Standard error carries our messages to the user; Qt's own warnings (a picture it cannot
// decode, a font it cannot find) are for a developer, shown with VORDEX_DEBUG set.
void routeQtMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    static const bool debug = !qEnvironmentVariableIsEmpty("VORDEX_DEBUG");
    if (debug || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qUtf8Printable(qFormatLogMessage(type, context, message)));
}

} // namespace

int main(int argc, char *argv[])
{
    qInstallMessageHandler(routeQtMessages);
    std::unique_ptr<QTemporaryDir> runtime;
    std::unique_ptr<QCoreApplication> app;
    if (printsPages(argc, argv)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // Without a session (a script, cron) the platform plugin wants a runtime folder; a
        // private one keeps its complaint off stderr, which carries our messages.
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
            runtime = std::make_unique<QTemporaryDir>();
            if (runtime->isValid())
                qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime->path()));
        }
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("Vordex"));
    // A database failure reaches the user in Chinese; the driver's text and the statement
    // behind it are for whoever looks into it.
    if (qEnvironmentVariableIsEmpty("VORDEX_DEBUG"))
        QLoggingCategory::setFilterRules(QStringLiteral("vordex.database.warning=false"));
    // Bytes that are not UTF-8 would reach the data as replacement characters.
    for (int i = 1; i < argc; ++i) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        [[maybe_unused]] const QString text = utf8.decode(QByteArrayView(argv[i]));
        if (utf8.hasError()) {
            std::fprintf(stderr, "argument %d is not UTF-8 text; nothing was done\n", i);
            return 1;
        }
    }
    return CommandLine().run(QCoreApplication::arguments().mid(1));
}
