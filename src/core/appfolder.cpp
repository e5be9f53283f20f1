/*
 * These functions find the application folder and check the --home argument. ResolveAppFolder
 * falls back in order: the argument, the environment variable, a portable folder beside the
 * executable, then the standard data location. It creates the chosen folder and returns it
 * absolute, cleaned and ending in "/".
 */
#include "appfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString withSlash(const QString &folder)
{
    // For example, "data/../x" under /srv becomes "/srv/x/". "/" already ends in a slash and is
    // not doubled.
    QString f = QDir::cleanPath(QDir(folder).absolutePath());
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f;
}

} // namespace

QString ResolveAppFolder(const QString &homeArgument)
{
    QString folder;
    // An argument of only blanks counts as absent here. HomeArgumentRefusal lets the caller refuse
    // it instead.
    if (!homeArgument.trimmed().isEmpty()) {
        folder = homeArgument;
    } else if (!qEnvironmentVariable("VORDEX_HOME").trimmed().isEmpty()) {
        folder = qEnvironmentVariable("VORDEX_HOME");
    } else {
        const QString exeDir = QCoreApplication::applicationDirPath();
        const QFileInfo ini(exeDir + QStringLiteral("/setting.ini"));
        if (!exeDir.isEmpty() && ini.exists() && QFileInfo(exeDir).isWritable())
            folder = exeDir;
        else
            folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    }
    // mkpath also creates any missing parent folders.
    QDir().mkpath(folder);
    return withSlash(folder);
}

QString HomeArgumentRefusal(const QString &homeArgument)
{
    if (!homeArgument.trimmed().isEmpty())
        return {};
    return QStringLiteral("--home needs a folder; an empty one is refused (leave --home out to use VORDEX_HOME or the usual folder)");
}
