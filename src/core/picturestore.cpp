/*
 * Keeps installation pictures as rows in cq_doc_photo and mirrors each one into a file under the
 * application folder's gif/ directory. load and store both build their file path through
 * cachePath, which refuses names that could leave that folder. Both also clear whatever sits at
 * the path before writing. load copies the database content out to the file. store writes the file
 * first and then the row. Names are matched case-insensitively by comparing upper() on both sides.
 */
#include "picturestore.h"

#include "database.h"
#include "databaseerror.h"
#include "filesave.h"
#include "pictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

PictureStore::PictureStore(Database &db, const QString &appFolder)
    : m_db(db), m_appFolder(appFolder)
{
}

bool PictureStore::isValidName(const QString &name)
{
    // Rejects blank names, either path separator, "..", NUL and a lone "." so that appending the
    // name to gif/ stays inside that folder; "../x.png" or "a/b" gives false.
    return !name.trimmed().isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QLatin1String("..")) && !name.contains(QChar(0)) && name != QLatin1String(".");
}

QString PictureStore::cachePath(const QString &name) const
{
    if (!isValidName(name))
        return {};
    // No separator is inserted, so m_appFolder must already end with one for the file to land in
    // gif/.
    return m_appFolder + QStringLiteral("gif/") + name;
}

namespace {

// A link left in place of the cache file is removed itself, never followed.
void removeCacheFile(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink() || info.isFile())
        QFile::remove(path);
    else if (info.isDir())
        QDir(path).removeRecursively();
}

} // namespace

QString PictureStore::load(const QString &name)
{
    const QString path = cachePath(name);
    if (path.isEmpty())
        return {};
    try {
        // A picture larger than any we take in (one restored from a backup, say) is not read.
        QSqlQuery size = m_db.exec(QStringLiteral("select length(FContent) from cq_doc_photo where upper(FName)=?"), {name.toUpper()});
        // The length is asked for first, so a blob over MaxBytes is never fetched into memory.
        if (!size.next() || size.isNull(0) || size.value(0).toLongLong() > Pictures::MaxBytes)
            return {};
        // Releases the first result before the second query on the same connection.
        size.finish();
        QSqlQuery q = m_db.exec(QStringLiteral("select FContent from cq_doc_photo where upper(FName)=?"), {name.toUpper()});
        if (!q.next() || q.isNull(0))
            return {};
        const QByteArray content = q.value(0).toByteArray();
        q.finish();
        QDir().mkpath(m_appFolder + QStringLiteral("gif"));
        removeCacheFile(path);
        return SaveFileContent(path, content) ? path : QString();
    } catch (const DatabaseError &) {
        return {};
    }
}

bool PictureStore::store(const QString &name, const QByteArray &content)
{
    const QString path = cachePath(name);
    if (path.isEmpty() || content.size() > Pictures::MaxBytes)
        return false;
    try {
        QDir().mkpath(m_appFolder + QStringLiteral("gif"));
        removeCacheFile(path);
        // The file is written before the database; if writing it fails, nothing is stored.
        if (!SaveFileContent(path, content))
            return false;
        // The insert-if-missing and the update run in one transaction, so a new name gets its row
        // and its content together. An existing row keeps the spelling of FName it was first
        // stored with.
        m_db.transaction([&] {
            QSqlQuery q = m_db.exec(QStringLiteral("select FName from cq_doc_photo where upper(FName)=?"), {name.toUpper()});
            const bool exists = q.next();
            q.finish();
            if (!exists)
                m_db.exec(QStringLiteral("insert into cq_doc_photo(FName) values(?)"), {name});
            m_db.exec(QStringLiteral("update cq_doc_photo set FContent=? where upper(FName)=?"), {content, name.toUpper()});
        });
        return true;
    } catch (const DatabaseError &) {
        return false;
    }
}
