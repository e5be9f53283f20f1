/*
 * Writes files so that a failure keeps the system's reason: WriteAll loops over short writes until
 * one fails, SaveFileContent writes through QSaveFile and commits only after every byte went out,
 * and FolderWriteProblem tests a folder by creating a temporary file in it.
 */
#include "filesave.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

bool WriteAll(QIODevice &out, const QByteArray &data)
{
    qint64 done = 0;
    while (done < data.size()) {
        const qint64 n = out.write(data.constData() + done, data.size() - done);
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

bool SaveFileContent(const QString &file, const QByteArray &content, QString *reason)
{
    // A symbolic link at the target is deleted first, so the new file takes its place.
    if (QFileInfo(file).isSymLink())
        QFile::remove(file);
    QSaveFile out(file);
    const bool saved = out.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && WriteAll(out, content) && out.commit();
    if (!saved && reason)
        *reason = out.errorString();
    return saved;
}

QString FolderWriteProblem(const QString &folder)
{
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("文件夹不存在");
    QTemporaryFile probe(folder + QStringLiteral("/.vordex-probe-XXXXXX"));
    return probe.open() ? QString() : probe.errorString();
}
