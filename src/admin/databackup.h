#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

class Database;
class SystemParameters;

// Backup, restore and the automatic backup at exit. A backup file (".vordex") is an SQLite
// database holding every table, whichever backend the data lives in, so a backup also moves
// data between SQLite and PostgreSQL.
// - SQLite: the copy is made with VACUUM INTO, a consistent snapshot taken while the program
//   keeps running; PostgreSQL: every table is read in one snapshot transaction into a new file.
// - A copy is written under a temporary name and renamed when complete, so a failed backup
//   never leaves a half-written file under the backup's name.
// - A restore first copies the file beside the data, checks that it is a Vordex database
//   this program can read and brings that copy up to date. Only the backup's rows are taken,
//   into tables this program creates: triggers, views, indexes and tables the file brings
//   along never reach the data. Only then does it keep the data it replaces as
//   data/before-restore-yyyyMMdd-HHmmss.vordex (one file per restore, never overwritten) and
//   replace the database file in one rename (SQLite) or load the rows in one transaction
//   (PostgreSQL).
// Every refusal and failure throws DatabaseError with a message for the user.
class DataBackup
{
public:
    DataBackup(Database &db, SystemParameters &params, const QString &appFolder);

    // "岚舟送货单管理软件-启程版" and the date, offered by the save dialog.
    static QString proposedFileName(const QDate &today);
    // yyyyMMddHHmmss.vordex
    static QString automaticFileName(const QDateTime &now);
    // The schema version of a backup file; refuses a file that is not a sound Vordex database
    // or that a newer program wrote.
    static int checkBackupFile(const QString &file);

    // Writes a backup; an existing file is refused ("文件已存在，备份失败。"). On success
    // "上次保存数据库的日期" becomes today.
    void backupToFile(const QString &file);
    // The automatic backup into a folder, replacing a file of the same name; returns its path.
    QString backupToFolder(const QString &folder, const QDateTime &now = QDateTime::currentDateTime());
    // Replaces the data with the backup's and reconnects; returns the copy of the replaced
    // data. Parameters in memory stay as loaded.
    QString restoreFromFile(const QString &file, const QDateTime &now = QDateTime::currentDateTime());

    // The copies of replaced data, by name (their date and time).
    QStringList safetyCopies() const;
    // True for a file the database or a restore keeps beside it (the database, its journal and
    // log files, the restore's working files, the copies of replaced data): a backup written
    // under such a name would be destroyed or would damage the data. Folders are compared
    // after following links, names without regard to case.
    bool ownsFile(const QString &path) const;

private:
    QString safetyCopyFolder() const;
    void refuseOwnedTarget(const QString &path) const;
    QString writeSafetyCopy(const QDateTime &now);
    // Copies a backup to staging, checks it and brings it up to date, or refuses it.
    static void stageBackup(const QString &file, const QString &staging);
    void writeCopy(const QString &target, bool replace);
    void snapshotInto(const QString &file);
    void recordBackupDate();

    Database &m_db;
    SystemParameters &m_params;
    QString m_appFolder;
};
