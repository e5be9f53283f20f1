/*
 * Removes the files and links directly inside a cache folder, and leaves its subfolders alone.
 */
#include "cachefolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void ClearCacheFolder(const QString &folder)
{
    const QFileInfo info(folder);
    // A folder given as a link, or a path that is not a folder, is left untouched.
    if (info.isSymLink() || !info.isDir())
        return;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink() || !entry.isDir())
            QFile::remove(entry.absoluteFilePath());
    }
}
