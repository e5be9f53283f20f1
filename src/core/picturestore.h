#pragma once

#include <QByteArray>
#include <QString>

class Database;

// Pictures that belong to the installation (company logo, main-window logo) live in
// cq_doc_photo and are used through a cache file of the same name in AppFolder/gif/. Names
// match without regard to letter case. A name must be a plain file name: one holding a path
// separator or ".." is refused, so nothing is ever written outside gif/.
// Every operation swallows its errors and reports only success, as a background step should.
class PictureStore
{
public:
    PictureStore(Database &db, const QString &appFolder);

    static bool isValidName(const QString &name);
    QString cachePath(const QString &name) const;  // empty for an invalid name

    // Writes the stored picture to its cache file and returns its path; empty when there is
    // no stored picture (or its content is NULL or larger than Pictures::MaxBytes), in which
    // case the caller clears its control.
    QString load(const QString &name);
    // The same without a control to fill.
    bool refreshCacheFile(const QString &name) { return !load(name).isEmpty(); }
    // Saves the picture's bytes to the cache file and into the database under the name; false
    // for more than Pictures::MaxBytes.
    bool store(const QString &name, const QByteArray &content);

private:
    Database &m_db;
    QString m_appFolder;
};
